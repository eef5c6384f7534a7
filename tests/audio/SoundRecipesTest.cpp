/*
 * Checks the way from sounds.json to usable recipes: the shipped file must cover the game's sound
 * names and playlists, note text must turn into timed pitches, and broken files must yield an
 * error that names file, key and expectation. Most tests call SoundRecipes::Load directly, on the
 * shipped file or on one written to a temporary folder. The last runs the whole game on a damaged
 * copy of the assets to see the same error reach the user.
 */
#include "platform/services/SoundRecipes.h"
#include "core/GameEnums.h"
#include "platform/engine/AssetFile.h"
#include "platform/services/AudioManager.h"
#include "platform/services/SoundSynth.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ringside {
namespace {

using testing::TempFolder;

SoundRecipes Shipped() {
    SoundRecipes recipes;
    // Load reports success as an empty string and failure as a message, so a failed comparison
    // prints the reason.
    const std::string error = SoundRecipes::Load("audio/sounds.json", recipes);
    EXPECT_EQ(error, "");
    return recipes;
}

TEST(SoundRecipes, ShippedFileHasAGroupPerSoundNameAndTheThreePlaylists) {
    const SoundRecipes recipes = Shipped();
    // A separate manager, so the groups registered here do not reach the one other code gets from
    // AudioManager::Current().
    AudioManager audio;
    recipes.Register(audio);
    // Walks the enum by number and treats Fanfar as its last value; a name added after Fanfar
    // would go unchecked until this bound moves.
    for (int i = 0; i <= static_cast<int>(SoundNames::Fanfar); ++i) {
        const std::string name(ToSoundName(static_cast<SoundNames>(i)));
        // Fatal, because the lines below look the same name up and dereference the recipe found.
        ASSERT_TRUE(audio.HasGroup(name)) << name;
        const AudioManager::Clip clip = audio.FirstClip(name);
        EXPECT_EQ(clip.Name, name);
        // The length the music fade waits for is the rendered clip's, to the sample.
        EXPECT_EQ(clip.Length, static_cast<float>(SoundSynth::Render(*recipes.FindSound(name)).size() /
                                                  static_cast<double>(SoundSynth::kSampleRate)))
            << name;
    }
    for (const char* playlist : {"Menu", "Battle", "BattleBoss"}) {
        EXPECT_TRUE(audio.HasPlaylist(playlist)) << playlist;
    }
}

TEST(SoundRecipes, MusicLoopsAreQuieterThanTheBlowsAndAsLongAsALoop) {
    const SoundRecipes recipes = Shipped();
    const float blow = recipes.FindSound("FistHit")->Volume;
    // Playlists are stored as the same SoundRecipe type as sounds, so their volumes compare
    // directly with a blow's.
    for (const SoundRecipe& music : recipes.Playlists) {
        EXPECT_LT(music.Volume, blow) << music.Name;
        EXPECT_GE(music.Length, 8.0f) << music.Name;
        EXPECT_LE(music.Length, 16.0f) << music.Name;
    }
    for (const char* hit : {"FistHit", "Click", "Swoosh", "MaleAttack"}) {
        EXPECT_LE(recipes.FindSound(hit)->Length, 0.3f) << hit;
    }
}

TEST(SoundRecipes, NotesBecomeTimedPitches) {
    const std::string folder = TempFolder("recipes-notes");
    const std::string path = folder + "/sounds.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load opens it.
    std::ofstream(path) << R"({"sounds": {"Tune": {"volume": 1, "length": 4, "bpm": 120, "layers": [
        {"wave": "sine", "notes": "A4:2 -:1 C4+E4 Bb3:0.5 x"}]}}, "playlists": {}})";
    SoundRecipes recipes;
    ASSERT_EQ(SoundRecipes::Load(path, recipes), "");
    const auto& notes = recipes.Sounds.at(0).Layers.at(0).Notes;
    struct Expected {
        float Start, Length, Frequency;
    };
    // At 120 bpm a beat lasts 0.5 s. A4:2 fills 0 to 1 s, the rest moves the time to 1.5 s, and
    // both chord notes start there for the default single beat. Bb3:0.5 then takes 0.25 s from 2.0
    // s, so x starts at 2.25 s. The rest leaves no entry and the chord leaves two, hence five.
    const std::vector<Expected> expected{
        {0.0f, 1.0f, 440.0f},   {1.5f, 0.5f, 261.63f}, {1.5f, 0.5f, 329.63f},
        {2.0f, 0.25f, 233.08f}, {2.25f, 0.5f, 0.0f}, // a hit at the layer's own pitch
    };
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_FLOAT_EQ(notes[i].Start, expected[i].Start) << i;
        EXPECT_FLOAT_EQ(notes[i].Length, expected[i].Length) << i;
        // The expected pitches are rounded to two decimals, so an exact comparison would fail.
        EXPECT_NEAR(notes[i].Frequency, expected[i].Frequency, 0.01f) << i;
    }
    std::filesystem::remove_all(folder);
}

TEST(SoundRecipes, BrokenFilesNameTheFileTheKeyAndWhatWasExpected) {
    // A valid layer, wrapped in a valid clip, for snippets that break one thing.
    const std::string okLayer = R"({"wave": "sine", "freq": 440, "decay": 0.1})";
    // Supplies volume and length and ends in a comma, so a body must start with a key and bring
    // its own layers.
    auto clip = [](const std::string& body) {
        return R"({"sounds": {"Hit": {"volume": 1, "length": 0.2, )" + body + R"(}}, "playlists": {}})";
    };
    // Adds no bpm, which is what makes the plain "C4" case fail; cases about the note text itself
    // go through clip and set one.
    auto layer = [&](const std::string& l) { return clip(R"("layers": [)" + l + "]"); };
    // Key is the dotted path to the offending value, with layers counted from 0. It is empty when
    // the text cannot be parsed at all, and the key check is then skipped.
    struct Case {
        std::string Text;
        std::string Key;
        std::string Expected;
    };
    const std::vector<Case> cases{
        {"{ not json", "", "not valid JSON"},
        {R"({"playlists": {}})", "sounds", "an object (missing)"},
        {R"({"sounds": {}})", "playlists", "an object (missing)"},
        {R"({"sounds": {"Hit": {"length": 0.2, "layers": [)" + okLayer + "]}}, \"playlists\": {}}",
         "sounds.Hit.volume", "a number (missing)"},
        {R"({"sounds": {"Hit": {"volume": 1.5, "length": 0.2, "layers": [)" + okLayer +
             "]}}, \"playlists\": {}}",
         "sounds.Hit.volume", "from 0 to 1"},
        {R"({"sounds": {"Hit": {"volume": 1, "length": 0, "layers": [)" + okLayer + "]}}, \"playlists\": {}}",
         "sounds.Hit.length", "seconds from 0.01"},
        {clip(R"("layers": [])"), "sounds.Hit.layers", "at least one layer"},
        {clip(R"("layers": [)" + okLayer + R"(], "loudness": 2)"), "sounds.Hit.loudness", "one of the keys"},
        {layer(R"({"wave": "sinus"})"), "sounds.Hit.layers.0.wave", "found \"sinus\""},
        {layer(R"({"wave": "sine", "attak": 0.01})"), "sounds.Hit.layers.0.attak", "one of the keys"},
        {layer(R"({"wave": "sine", "freq": [100, 30000]})"), "sounds.Hit.layers.0.freq", "below 22050"},
        {layer(R"({"wave": "sine", "freq": -5})"), "sounds.Hit.layers.0.freq", "above 0"},
        {layer(R"({"wave": "sine", "attack": 0, "decay": 0})"), "sounds.Hit.layers.0.decay",
         "longer than 0 s"},
        {layer(R"({"wave": "noise", "filter": "notch", "cutoff": 500})"), "sounds.Hit.layers.0.filter",
         "found \"notch\""},
        {layer(R"({"wave": "noise", "filter": "lowpass"})"), "sounds.Hit.layers.0.cutoff", "(missing)"},
        {layer(R"({"wave": "noise", "cutoff": 500})"), "sounds.Hit.layers.0.filter", "where a cutoff"},
        {layer(R"({"wave": "noise", "tremolo": [5, 2]})"), "sounds.Hit.layers.0.tremolo", "depth 0..1"},
        {layer(R"({"wave": "noise", "voices": 0})"), "sounds.Hit.layers.0.voices", "a count from 1"},
        {layer(R"({"wave": "sine", "notes": "C4"})"), "sounds.Hit.layers.0.notes", "with \"bpm\""},
        {clip(R"("bpm": 120, "layers": [{"wave": "sine", "notes": "C4 H4"}])"), "sounds.Hit.layers.0.notes",
         "found \"H4\""},
        {clip(R"("bpm": 120, "layers": [{"wave": "sine", "notes": "C4:fast"}])"), "sounds.Hit.layers.0.notes",
         "the length in \"C4:fast\""},
        {clip(R"("bpm": 120, "layers": [{"wave": "sine", "notes": "-:4"}])"), "sounds.Hit.layers.0.notes",
         "at least one note"},
        {R"({"sounds": {}, "playlists": {"Menu": {"volume": 0.3, "length": 10, "layers": [{"wave": 3}]}}})",
         "playlists.Menu.layers.0.wave", "a text"},
    };
    const std::string folder = TempFolder("recipes-broken");
    const std::string path = folder + "/sounds.json";
    for (const Case& c : cases) {
        // Each case overwrites the last one's file, and the temporary stream closes it before the
        // load.
        std::ofstream(path, std::ios::trunc) << c.Text;
        SoundRecipes recipes;
        // A marker entry: a load that cleared or filled the list before finding the error would
        // change the count checked below.
        recipes.Sounds.push_back({"Kept", 1.0f, 0.1f, false, {}});
        const std::string error = SoundRecipes::Load(path, recipes);
        SCOPED_TRACE(c.Text);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        if (!c.Key.empty()) {
            // The closing quote matters: without it "sounds.Hit.layers" would also match an error
            // about "sounds.Hit.layers.0.wave".
            EXPECT_NE(error.find("key \"" + c.Key + "\""), std::string::npos) << error;
        }
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
        ASSERT_EQ(recipes.Sounds.size(), 1u) << "a failed load leaves the recipes as they were";
    }
    std::filesystem::remove_all(folder);
}

TEST(SoundRecipes, TheAppStopsWithOneLineOnABrokenFile) {
    const std::string folder = TempFolder("recipes-app");
    // The game gets a full copy of the assets, so only the sound file differs and the shipped one
    // stays untouched.
    std::filesystem::copy(AssetFile::AssetsFolder(), folder + "/assets",
                          std::filesystem::copy_options::recursive);
    // The text has no "playlists" either, yet the wave is the error expected below, so this test
    // relies on sounds being checked before a missing playlist section.
    std::ofstream(folder + "/assets/audio/sounds.json", std::ios::trunc)
        << R"({"sounds": {"FistHit": {"volume": 1, "length": 0.2, "layers": [{"wave": "sawtooth"}]}}})";
    const testing::GameRun run = testing::RunGame("--headless --seconds 1 --assets-dir " + folder +
                                                  "/assets --data-dir " + folder + "/data");
    EXPECT_EQ(run.Status, 2);
    // One newline in the whole output means that the error is the only thing printed, with no
    // second message after it.
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    EXPECT_NE(run.Output.find("sounds.json: key \"sounds.FistHit.layers.0.wave\""), std::string::npos)
        << run.Output;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace ringside
