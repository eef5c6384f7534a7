/*
 * Converts a Recording to one JSON document and back. Save and Load name the same keys, so a field
 * added to one needs its counterpart in the other, and Load accepts just the current
 * FormatVersion. Load fills a local Recording and checks it as it goes; a problem is thrown as
 * BadRecording or a JSON exception and turned into error text with the path at the end. The
 * caller's object is assigned only after the last check, so a failed load leaves it as it was.
 */
#include "app/Recording.h"

#include "platform/services/DurableFile.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <stdexcept>

namespace ringside {
namespace {

using nlohmann::json;
constexpr const char* kFormatName = "ringside-recording";

std::string ToBase64(const std::string& bytes) {
    // The length sodium gives includes a terminating zero: 3 bytes need 4 characters plus that
    // zero, so 5.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

// Decoded data is shorter than its text, so a buffer of the text's size is enough, and it is cut
// to the real length afterwards. With no characters to ignore and no end pointer, a stray
// character or line break anywhere makes the decoding fail.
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

// Thrown by the reader with what is wrong; Load adds the file's name.
struct BadRecording : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reference points into the given object, so the document must outlive it. A parent that is
// not a JSON object finds nothing and is reported as a missing key too.
const json& Field(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        throw BadRecording(std::string("\"") + key + "\" is missing");
    }
    return *it;
}

// Field's BadRecording is not a JSON exception, so a missing key passes this handler with its own
// message and just a failed conversion becomes "wrong type".
template <typename T> T Read(const json& object, const char* key) {
    try {
        return Field(object, key).get<T>();
    } catch (const json::exception&) {
        throw BadRecording(std::string("\"") + key + "\" has the wrong type");
    }
}

} // namespace

std::string Recording::Save(const std::string& path) const {
    json steps = json::array(); // run-length coded: [count, seconds]; headless runs are one pair
    // Each turn covers one run of equal steps and jumps to its end: 0.02, 0.02, 0.05 becomes [2,
    // 0.02], [1, 0.05]. Values are compared exactly, so expanding the runs gives back the same
    // sequence.
    for (std::size_t i = 0; i < Steps.size();) {
        std::size_t j = i;
        while (j < Steps.size() && Steps[j] == Steps[i]) {
            ++j;
        }
        steps.push_back({j - i, Steps[i]});
        i = j;
    }
    json pointer = json::array();
    for (const Pointer& p : PointerEvents) {
        // The action is stored as its enum number, so renumbering PointerAction would change the
        // meaning of existing recordings.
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
    // The JSON library turns a brace list into an object when every entry is a pair starting with
    // a string, and into an array otherwise. That is why "settings" needs its double braces and
    // "screen" becomes a plain array. A null progress store marks a fresh start.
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
        {"frames", Steps.size()},
        {"steps", steps},
        {"screen_changes", screens},
        {"pointer", pointer},
        {"videos", videos},
        {"final_hash", FinalHash},
    };
    return DurableFile::Replace(path, doc.dump() + "\n", 0644);
}

std::string Recording::Load(const std::string& path, Recording& out) {
    std::string text, error;
    switch (DurableFile::Read(path, text, error)) {
    case DurableFile::ReadStatus::Missing:
        return "recording " + path + ": no such file";
    case DurableFile::ReadStatus::Failed:
        return "recording " + path + ": " + error;
    case DurableFile::ReadStatus::Ok:
        break;
    }
    try {
        json doc;
        // Parse errors are rethrown as BadRecording so that the outer handler adds the path to
        // them as well.
        try {
            doc = json::parse(text);
        } catch (const json::parse_error& e) {
            throw BadRecording(std::string("not a whole JSON document (truncated or corrupt?): ") + e.what());
        }
        // The object test must come first, because value() throws on any other kind of JSON.
        if (!doc.is_object() || doc.value("format", "") != kFormatName) {
            throw BadRecording("not a Ringside recording");
        }
        // Checked before the other fields, so that a file with another layout is reported by its
        // version and not by whichever key happens to be missing.
        if (Read<int>(doc, "version") != FormatVersion) {
            throw BadRecording("format version " + std::to_string(Read<int>(doc, "version")) +
                               ", this game reads version " + std::to_string(FormatVersion));
        }
        Recording r;
        r.Seed = Read<std::uint64_t>(doc, "seed");
        const auto screen = Read<std::vector<int>>(doc, "screen");
        if (screen.size() != 2 || screen[0] <= 0 || screen[1] <= 0) {
            throw BadRecording("\"screen\" must be two positive pixel counts");
        }
        r.ScreenWidth = screen[0];
        r.ScreenHeight = screen[1];
        const auto insets = Read<std::vector<float>>(doc, "safe_area_insets");
        if (insets.size() != 4) {
            throw BadRecording("\"safe_area_insets\" must hold four numbers");
        }
        r.InsetLeft = insets[0];
        r.InsetBottom = insets[1];
        r.InsetRight = insets[2];
        r.InsetTop = insets[3];
        r.SocialNetwork = Read<std::string>(Field(doc, "settings"), "social_network");
        r.Preferences = Read<std::string>(doc, "preferences");
        // Empty text is refused although it decodes without error: an empty ProgressStore means a
        // fresh start, which the file must express as null.
        if (const json& store = Field(doc, "progress_store"); !store.is_null()) {
            if (!store.is_string() || !FromBase64(store.get<std::string>(), r.ProgressStore) ||
                r.ProgressStore.empty()) {
                throw BadRecording("\"progress_store\" is not base64 data");
            }
        }
        const json& switches = Field(doc, "switches");
        r.MusicOn = Read<bool>(switches, "music");
        r.SoundsOn = Read<bool>(switches, "sounds");
        r.VibrationOn = Read<bool>(switches, "vibration");
        r.ConsoleShown = Read<bool>(doc, "developer_console");
        r.AssetHash = Read<std::string>(doc, "assets");
        const json& ads = Field(doc, "ads");
        r.AdService = Read<std::string>(ads, "service");
        if (r.AdService != "scripted" && r.AdService != "local") {
            throw BadRecording("\"ads\".\"service\" must be scripted or local");
        }
        r.AdsReady = Read<bool>(ads, "ready");
        r.AdsOutcome = Read<std::string>(ads, "outcome");
        // RecordingSession::ScriptedAds takes any name it does not know for Finished, so an
        // unknown outcome has to stop here.
        if (r.AdsOutcome != "Finished" && r.AdsOutcome != "Skipped" && r.AdsOutcome != "Failed" &&
            r.AdsOutcome != "Drawn") {
            throw BadRecording("\"ads\".\"outcome\" must be Finished, Skipped, Failed or Drawn");
        }
        const auto frames = Read<std::uint64_t>(doc, "frames");
        for (const auto& run : Read<std::vector<std::pair<std::uint64_t, double>>>(doc, "steps")) {
            // Steps never holds more than frames here, so the subtraction cannot wrap, while
            // adding a huge count to the size could. With 10 frames and 8 expanded, a run of 3
            // exceeds the 2 left and is refused. The negated comparison also rejects NaN, which a
            // plain "less than zero" would let through.
            if (run.first == 0 || run.first > frames - r.Steps.size() || !(run.second >= 0.0)) {
                throw BadRecording("\"steps\" holds a run that does not fit " + std::to_string(frames) +
                                   " frames of non-negative seconds");
            }
            r.Steps.insert(r.Steps.end(), run.first, run.second);
        }
        // The loop refuses too many steps; this catches too few.
        if (r.Steps.size() != frames) {
            throw BadRecording("\"steps\" covers " + std::to_string(r.Steps.size()) + " of " +
                               std::to_string(frames) + " frames");
        }
        // Frames of the events must rise and lie within the run.
        std::uint64_t last = 0;
        // Equal frames are allowed, since one frame can receive several events: 3, 3, 5 passes, 5
        // followed by 4 does not. Each list is ordered by itself, so last returns to 0 before the
        // next one.
        auto checkFrame = [&](std::uint64_t frame, const char* what) {
            if (frame < 1 || frame > frames || frame < last) {
                throw BadRecording(std::string("\"") + what + "\" holds frame " + std::to_string(frame) +
                                   " out of order or outside frames 1.." + std::to_string(frames));
            }
            last = frame;
        };
        for (const json& e : Field(doc, "screen_changes")) {
            // at() throws on an entry that is too short or not an array, which ends in the
            // "malformed entry" text below.
            ScreenChange s{e.at(0).get<std::uint64_t>(), e.at(1).get<int>(), e.at(2).get<int>()};
            checkFrame(s.Frame, "screen_changes");
            r.ScreenChanges.push_back(s);
        }
        last = 0;
        for (const json& e : Field(doc, "pointer")) {
            Pointer p;
            p.Frame = e.at(0).get<std::uint64_t>();
            const int action = e.at(1).get<int>();
            // Tested before the cast, so no number outside the three accepted actions becomes a
            // PointerAction.
            if (action < 0 || action > 2) {
                throw BadRecording("\"pointer\" holds an unknown action " + std::to_string(action));
            }
            p.Event.Action = static_cast<PointerAction>(action);
            p.Event.Position = {e.at(2).get<float>(), e.at(3).get<float>()};
            checkFrame(p.Frame, "pointer");
            r.PointerEvents.push_back(p);
        }
        last = 0;
        for (const json& e : Field(doc, "videos")) {
            Video v{e.at(0).get<std::uint64_t>(), e.at(1).get<std::string>() == "finished",
                    e.at(2).get<std::string>(), e.at(3).get<std::string>()};
            checkFrame(v.Frame, "videos");
            r.Videos.push_back(std::move(v));
        }
        r.FinalHash = Read<std::string>(doc, "final_hash");
        // RecordingSession::Finish sets the hash right before saving, and a replay has nothing to
        // compare with if it is empty.
        if (r.FinalHash.empty()) {
            throw BadRecording("\"final_hash\" is empty: the recorded run did not finish");
        }
        out = std::move(r);
    } catch (const BadRecording& e) {
        return "recording " + path + ": " + e.what();
    } catch (const json::exception& e) {
        return "recording " + path + ": malformed entry (" + e.what() + ")";
    }
    return {};
}

} // namespace ringside
