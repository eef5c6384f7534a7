/*
 * Writes a recording as one line of JSON and reads it back, checking each value's type and range
 * before using it. The small readers (Count, Integer, Number and the like) throw BadRecording with
 * a label of the field, and Load turns that into its one-line error. Load works in a fixed order:
 * format and version first, then the start state, then the frame total, the steps that must add up
 * to it, and last the events, whose frames are checked against that total. FrameSteps keeps the
 * time steps as runs with cumulative ends, which Save turns back into counts.
 */
#include "app/Recording.h"

#include "platform/engine/FileReader.h"
#include "platform/engine/JsonReader.h"
#include "platform/services/DurableFile.h"
#include "platform/services/OutputFile.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <stdexcept>

namespace ringside {
namespace {

using nlohmann::json;
constexpr const char* kFormatName = "ringside-recording";

std::string ToBase64(const std::string& bytes) {
    // The length libsodium gives includes room for a terminating zero: 3 bytes ask for 5
    // characters, four digits and the zero that the resize below drops.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

// Decoded bytes are fewer than the characters they come from, so a buffer of the text's size is
// enough, and length then cuts it to what was decoded. No characters to ignore and no end pointer
// are passed, so a space, a line break or anything else left over makes the whole text fail.
bool FromBase64(const std::string& text, std::string& bytes) {
    bytes.assign(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return false;
    }
    bytes.resize(length);
    return true;
}

// Thrown by the reader with what is wrong; Load adds the file's name. Only the reader throws it: every
// value is checked before it is read, so the JSON library never throws.
struct BadRecording : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Returns a reference into object, so the result is good only as long as the parsed document
// lives. The where argument is the parent's quoted name and only shapes the error: a missing
// "music" looked up with where "switches" is reported as "switches"."music" is missing.
const json& Field(const json& object, const std::string& name, const std::string& where = "") {
    const std::string label = where.empty() ? Quoted(name) : where + "." + Quoted(name);
    if (!object.is_object()) {
        throw BadRecording(where + " must be an object, found " + JsonReader::Excerpt(object));
    }
    const auto it = object.find(name);
    if (it == object.end()) {
        throw BadRecording(label + " is missing");
    }
    return *it;
}

[[noreturn]] void Wrong(const std::string& label, const char* expected, const json& value) {
    throw BadRecording(label + ": expected " + expected + ", found " + JsonReader::Excerpt(value));
}

std::uint64_t Count(const json& value, const std::string& label, std::uint64_t max) {
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
        Wrong(label, ("a whole number from 0 to " + std::to_string(max)).c_str(), value);
    }
    return value.get<std::uint64_t>();
}

int Integer(const json& value, const std::string& label, int min, int max) {
    // A number beyond the signed 64-bit range turns negative in this conversion. The callers pass
    // a min of 0 or 1, so it is refused like any other negative number. The cast to int below
    // relies on this range test.
    if (!value.is_number_integer() || value.get<std::int64_t>() < min || value.get<std::int64_t>() > max) {
        Wrong(label, ("a whole number from " + std::to_string(min) + " to " + std::to_string(max)).c_str(),
              value);
    }
    return static_cast<int>(value.get<std::int64_t>());
}

double Number(const json& value, const std::string& label, double min, double max) {
    // The range test is a negated "inside" rather than an "outside", so that NaN, which fails both
    // comparisons, is refused too. Whole numbers are accepted, so an inset written as 0 is as good
    // as 0.0.
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max)) {
        Wrong(label, fmt::format("a number from {} to {}", min, max).c_str(), value);
    }
    return value.get<double>();
}

bool Flag(const json& value, const std::string& label) {
    if (!value.is_boolean()) {
        Wrong(label, "true or false", value);
    }
    return value.get<bool>();
}

std::string Text(const json& value, const std::string& label) {
    if (!value.is_string()) {
        Wrong(label, "a text", value);
    }
    return value.get<std::string>();
}

const json& List(const json& value, const std::string& label) {
    if (!value.is_array()) {
        Wrong(label, "a list", value);
    }
    return value;
}

// An entry of a list of fixed-length lists ("pointer" entry 3 of [frame, action, x, y]).
const json& Entry(const json& list, std::size_t index, const std::string& label, std::size_t size,
                  const char* form) {
    // The index must be below the list's size, as the operator on a constant array does not check
    // it; the loops in Load run up to size() and keep to this.
    const json& entry = list[index];
    if (!entry.is_array() || entry.size() != size) {
        Wrong(label + " entry " + std::to_string(index), form, entry);
    }
    return entry;
}

} // namespace

// Each run stores the total of frames up to its end, not its own count. Appending 3 frames of
// 0.02, 2 of 0.02 and 1 of 0.5 leaves the runs {5, 0.02} and {6, 0.5}. A count of 0 is dropped,
// since it would add a run with the same end as the one before and the ends must keep rising for
// At to search them.
void FrameSteps::AppendRun(std::uint64_t count, double seconds) {
    if (count == 0) {
        return;
    }
    // The comparison is exact on purpose: steps that are merely close stay in separate runs, so At
    // gives back the very number that was appended.
    if (!runs_.empty() && runs_.back().Seconds == seconds) {
        runs_.back().End += count;
    } else {
        runs_.push_back({Size() + count, seconds});
    }
}

// Finds the first run whose end lies beyond the index by binary search. With the runs {5, 0.02}
// and {6, 0.5}, index 4 gives 0.02 and index 5 gives 0.5, while index 6 is past the last frame and
// gives 0.
double FrameSteps::At(std::uint64_t index) const {
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                      [](std::uint64_t i, const Run& r) { return i < r.End; });
    return run == runs_.end() ? 0.0 : run->Seconds;
}

std::string Recording::Save(const std::string& path) const {
    json steps = json::array(); // run-length coded: [count, seconds]; headless runs are one pair
    std::uint64_t begin = 0;
    for (const FrameSteps::Run& run : Steps.Runs()) {
        // The file holds counts, so the previous end is taken off: ends 5 and 6 are written as
        // counts 5 and 1. Load adds them up again through AppendRun.
        steps.push_back({run.End - begin, run.Seconds});
        begin = run.End;
    }
    json pointer = json::array();
    for (const Pointer& p : PointerEvents) {
        pointer.push_back(
            {p.Frame, static_cast<int>(p.Event.Action), p.Event.Position.x, p.Event.Position.y});
    }
    json screens = json::array();
    for (const ScreenChange& s : ScreenChanges) {
        screens.push_back({s.Frame, s.Width, s.Height});
    }
    json videos = json::array();
    for (const Video& v : Videos) {
        videos.push_back({v.Frame, v.Finished ? "finished" : "started", v.Placement, v.Outcome});
    }
    // The names and the order inside each list must match what Load asks for, since Load refuses a
    // file in which one of these fields is missing. The progress store is raw bytes, which JSON
    // text cannot carry, hence the base64; null stands for a fresh start. "frames" repeats the sum
    // of the step counts, so that Load can tell when steps are missing.
    json doc = {
        {"format", kFormatName},
        {"version", FormatVersion},
        {"seed", Seed},
        {"screen", {ScreenWidth, ScreenHeight}},
        {"safe_area_insets", {InsetLeft, InsetBottom, InsetRight, InsetTop}},
        {"settings", {{"social_network", SocialNetwork}}},
        {"preferences", Preferences},
        {"progress_store", ProgressStore.empty() ? json(nullptr) : json(ToBase64(ProgressStore))},
        {"switches", {{"music", MusicOn}, {"sounds", SoundsOn}, {"vibration", VibrationOn}}},
        {"developer_console", ConsoleShown},
        {"assets", AssetHash},
        {"ads", {{"service", AdService}, {"ready", AdsReady}, {"outcome", AdsOutcome}}},
        {"frames", Steps.Size()},
        {"steps", steps},
        {"screen_changes", screens},
        {"pointer", pointer},
        {"videos", videos},
        {"final_hash", FinalHash},
    };
    return OutputFile::WriteWhole(path, doc.dump() + "\n");
}

std::string Recording::Load(const std::string& path, Recording& out) {
    std::string text, error;
    switch (FileReader::Read(path, MaxFileBytes, text, error)) {
    case FileReader::Status::Missing:
        return "recording " + path + ": no such file";
    case FileReader::Status::Failed:
        return "recording " + path + ": " + error;
    case FileReader::Status::Ok:
        break;
    }
    try {
        json doc;
        if (std::string reason = JsonReader::Parse(text, doc); !reason.empty()) {
            throw BadRecording("not a whole JSON document (truncated or corrupt?): " + reason);
        }
        // The presence test has to come first: on a document that is not constant, the index
        // operator would add a missing "format" as null. Checking format and version before the
        // rest gives a foreign file a plain answer instead of a complaint about some missing
        // field.
        if (!doc.is_object() || !doc.contains("format") || !doc["format"].is_string() ||
            doc["format"].get<std::string>() != kFormatName) {
            throw BadRecording("not a Ringside recording");
        }
        // The bound is far above the current version so that a file with a higher version number
        // still gets the message naming both versions, not a range error.
        const int version = Integer(Field(doc, "version"), "\"version\"", 0, 1 << 30);
        if (version != FormatVersion) {
            throw BadRecording("format version " + std::to_string(version) + ", this game reads version " +
                               std::to_string(FormatVersion));
        }
        // All values go into this local recording, and out is assigned only at the very end, so a
        // file that fails halfway leaves the caller's recording as it was.
        Recording r;
        r.Seed = Count(Field(doc, "seed"), "\"seed\"", std::numeric_limits<std::uint64_t>::max());
        const json& screen = List(Field(doc, "screen"), "\"screen\"");
        if (screen.size() != 2) {
            Wrong("\"screen\"", "[width, height]", screen);
        }
        r.ScreenWidth = Integer(screen[0], "\"screen\" width", 1, MaxScreenPixels);
        r.ScreenHeight = Integer(screen[1], "\"screen\" height", 1, MaxScreenPixels);
        const json& insets = List(Field(doc, "safe_area_insets"), "\"safe_area_insets\"");
        if (insets.size() != 4) {
            Wrong("\"safe_area_insets\"", "[left, bottom, right, top]", insets);
        }
        // The order of the pointers is the order in which Save writes the insets: left, bottom,
        // right, top.
        float* const inset[] = {&r.InsetLeft, &r.InsetBottom, &r.InsetRight, &r.InsetTop};
        for (std::size_t i = 0; i < 4; ++i) {
            *inset[i] = static_cast<float>(
                Number(insets[i], "\"safe_area_insets\" entry " + std::to_string(i), 0.0, MaxScreenPixels));
        }
        r.SocialNetwork = Text(Field(Field(doc, "settings"), "social_network", "\"settings\""),
                               "\"settings\".\"social_network\"");
        r.Preferences = Text(Field(doc, "preferences"), "\"preferences\"");
        // Null means the run started without progress. An empty text is refused, because an empty
        // ProgressStore already has that meaning and Save writes null for it.
        if (const json& store = Field(doc, "progress_store"); !store.is_null()) {
            if (!store.is_string() || !FromBase64(store.get<std::string>(), r.ProgressStore) ||
                r.ProgressStore.empty()) {
                throw BadRecording("\"progress_store\" is not base64 data");
            }
        }
        const json& switches = Field(doc, "switches");
        r.MusicOn = Flag(Field(switches, "music", "\"switches\""), "\"switches\".\"music\"");
        r.SoundsOn = Flag(Field(switches, "sounds", "\"switches\""), "\"switches\".\"sounds\"");
        r.VibrationOn = Flag(Field(switches, "vibration", "\"switches\""), "\"switches\".\"vibration\"");
        r.ConsoleShown = Flag(Field(doc, "developer_console"), "\"developer_console\"");
        r.AssetHash = Text(Field(doc, "assets"), "\"assets\"");
        const json& ads = Field(doc, "ads");
        r.AdService = Text(Field(ads, "service", "\"ads\""), "\"ads\".\"service\"");
        // UsesLocalAds only asks whether the service is "local", so any other word would silently
        // count as scripted if it got past this point.
        if (r.AdService != "scripted" && r.AdService != "local") {
            throw BadRecording("\"ads\".\"service\" must be scripted or local");
        }
        r.AdsReady = Flag(Field(ads, "ready", "\"ads\""), "\"ads\".\"ready\"");
        r.AdsOutcome = Text(Field(ads, "outcome", "\"ads\""), "\"ads\".\"outcome\"");
        // The list is closed here because ScriptedAds takes whatever is not Skipped or Failed as
        // Finished; a misspelt outcome would otherwise replay as a finished video.
        if (r.AdsOutcome != "Finished" && r.AdsOutcome != "Skipped" && r.AdsOutcome != "Failed" &&
            r.AdsOutcome != "Drawn") {
            throw BadRecording("\"ads\".\"outcome\" must be Finished, Skipped, Failed or Drawn");
        }
        const std::uint64_t frames = Count(Field(doc, "frames"), "\"frames\"", MaxFrames);
        const json& steps = List(Field(doc, "steps"), "\"steps\"");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const json& run = Entry(steps, i, "\"steps\"", 2, "[count, seconds]");
            const std::uint64_t count =
                Count(run[0], "\"steps\" entry " + std::to_string(i) + " count", frames);
            const double seconds =
                Number(run[1], "\"steps\" entry " + std::to_string(i) + " seconds", 0.0, 1e9);
            // The steps read so far never exceed frames, so the subtraction cannot wrap, whereas
            // adding count to the size could. With 10 frames of which 8 are covered, a run of 2
            // fits and a run of 3 is refused. A zero count is refused here because AppendRun would
            // skip it without a word.
            if (count == 0 || count > frames - r.Steps.Size()) {
                throw BadRecording("\"steps\" holds a run that does not fit " + std::to_string(frames) +
                                   " frames of non-negative seconds");
            }
            r.Steps.AppendRun(count, seconds);
        }
        // Too many steps were refused in the loop, so the only case left is too few.
        if (r.Steps.Size() != frames) {
            throw BadRecording("\"steps\" covers " + std::to_string(r.Steps.Size()) + " of " +
                               std::to_string(frames) + " frames");
        }
        // Frames of the events must rise and lie within the run.
        std::uint64_t last = 0;
        // Shared by the three event lists through last, which holds the previous frame of the
        // current list. Equal frames are allowed, since one frame can deliver several events: 5,
        // 5, 7 passes, while 5, 4 fails, and so does frame 0, as frames count from 1.
        auto frameOf = [&](const json& value, const std::string& what, std::size_t index) {
            const std::string label = Quoted(what) + " entry " + std::to_string(index);
            const std::uint64_t frame = Count(value, label + " frame", MaxFrames);
            if (frame < 1 || frame > frames || frame < last) {
                throw BadRecording(Quoted(what) + " holds frame " + std::to_string(frame) +
                                   " out of order or outside frames 1.." + std::to_string(frames));
            }
            last = frame;
            return frame;
        };
        const json& screens = List(Field(doc, "screen_changes"), "\"screen_changes\"");
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const json& e = Entry(screens, i, "\"screen_changes\"", 3, "[frame, width, height]");
            const std::string label = "\"screen_changes\" entry " + std::to_string(i);
            ScreenChange change;
            change.Frame = frameOf(e[0], "screen_changes", i);
            change.Width = Integer(e[1], label + " width", 1, MaxScreenPixels);
            change.Height = Integer(e[2], label + " height", 1, MaxScreenPixels);
            r.ScreenChanges.push_back(change);
        }
        // Each list rises on its own, so the check starts over; without this, a touch in frame 3
        // would be refused after a screen change in frame 50.
        last = 0;
        const json& pointer = List(Field(doc, "pointer"), "\"pointer\"");
        for (std::size_t i = 0; i < pointer.size(); ++i) {
            const json& e = Entry(pointer, i, "\"pointer\"", 4, "[frame, action, x, y]");
            const std::string label = "\"pointer\" entry " + std::to_string(i);
            Pointer p;
            p.Frame = frameOf(e[0], "pointer", i);
            // The cast to PointerAction accepts any number, so the range has to be tested before
            // it: 3 is reported as unknown rather than becoming an action with no name.
            if (!e[1].is_number_integer() || e[1].get<std::int64_t>() < 0 || e[1].get<std::int64_t>() > 2) {
                throw BadRecording("\"pointer\" holds an unknown action " + JsonReader::Excerpt(e[1]));
            }
            p.Event.Action = static_cast<PointerAction>(e[1].get<int>());
            // Any place a pointer can be, off the screen too.
            constexpr double reach = 1e9;
            p.Event.Position = {static_cast<float>(Number(e[2], label + " x", -reach, reach)),
                                static_cast<float>(Number(e[3], label + " y", -reach, reach))};
            r.PointerEvents.push_back(p);
        }
        last = 0;
        const json& videos = List(Field(doc, "videos"), "\"videos\"");
        for (std::size_t i = 0; i < videos.size(); ++i) {
            const json& e =
                Entry(videos, i, "\"videos\"", 4, "[frame, started or finished, placement, outcome]");
            const std::string label = "\"videos\" entry " + std::to_string(i);
            Video v;
            v.Frame = frameOf(e[0], "videos", i);
            v.Finished = Text(e[1], label + " event") == "finished";
            v.Placement = Text(e[2], label + " placement");
            v.Outcome = Text(e[3], label + " outcome");
            r.Videos.push_back(std::move(v));
        }
        r.FinalHash = Text(Field(doc, "final_hash"), "\"final_hash\"");
        if (r.FinalHash.empty()) {
            throw BadRecording("\"final_hash\" is empty: the recorded run did not finish");
        }
        out = std::move(r);
    } catch (const BadRecording& e) {
        // This handler stands before the one for std::exception, its base class; the other way
        // round, every known fault would be reported as "cannot be read".
        return "recording " + path + ": " + e.what();
    } catch (const std::exception& e) {
        // No memory left for what the file holds.
        return "recording " + path + ": cannot be read (" + JsonReader::QuoteText(e.what()) + ")";
    }
    return {};
}

} // namespace ringside
