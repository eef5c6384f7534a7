/*
 * Checks how Settings finds its data folder and where each value comes from. Load takes an
 * optional folder, makes sure it exists and reads the settings file in it; a missing file is no
 * error. A value then comes from the command line, the environment or the file, in that order, and
 * the key "store_key" is looked up in the environment as RINGSIDE_STORE_KEY. Variables belong to
 * the whole process, so the tests change them only through guards.
 */
#include "platform/services/Settings.h"
#include "services/ServiceTestSupport.h"

#include <gmock/gmock.h>

namespace ringside {
namespace {

using servicetest::EnvironmentGuard;
using servicetest::TempFolder;
using servicetest::WriteBytes;
using ::testing::HasSubstr;

TEST(Settings, DataFolderComesFromOverrideThenXdgThenHomeAndIsCreated) {
    TempFolder root;
    const struct {
        const char* name;
        std::optional<std::string> override, xdg, home;
        std::string expected;
    } cases[] = {
        {"override wins", root.File("given/deep"), root.File("xdg"), root.File("home"),
         root.File("given/deep")},
        {"XDG_DATA_HOME", std::nullopt, root.File("xdg"), root.File("home"), root.File("xdg/ringside")},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative", root.File("home"),
         root.File("home/.local/share/ringside")},
        {"HOME", std::nullopt, std::nullopt, root.File("home"), root.File("home/.local/share/ringside")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These guards end with each round, so one case's variables don't reach the next.
        EnvironmentGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvironmentGuard home("HOME", c.home);
        Settings settings;
        ASSERT_EQ(settings.Load(c.override), "");
        EXPECT_EQ(settings.DataFolder(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
    EnvironmentGuard xdg("XDG_DATA_HOME", std::nullopt);
    EnvironmentGuard home("HOME", std::nullopt);
    Settings settings;
    // With no source left, the error must name the option by which the user can give a folder.
    EXPECT_THAT(settings.Load(std::nullopt), HasSubstr("--data-dir"));
}

TEST(Settings, EnvironmentOverridesTheFileAndAbsentMeansNoSetting) {
    TempFolder folder;
    // Clears a value that the shell running the tests may have set, which would otherwise be found
    // below.
    EnvironmentGuard none("RINGSIDE_AD_GAME_ID", std::nullopt);
    Settings settings;
    ASSERT_EQ(settings.Load(folder.Path()), "");
    // Nothing has written a settings file yet, so this also covers a load without one.
    EXPECT_EQ(settings.Get("ad_game_id"), std::nullopt);

    WriteBytes(folder.File(Settings::FileName), R"({"store_key": "from file", "ad_game_id": "g-1"})");
    EnvironmentGuard key("RINGSIDE_STORE_KEY", "from environment");
    EnvironmentGuard empty("RINGSIDE_AD_GAME_ID", ""); // empty counts as unset
    EnvironmentGuard extra("RINGSIDE_ATTRIBUTION_KEY", "only here");
    // Loads again into the same object, which must now show the file written since the first load.
    ASSERT_EQ(settings.Load(folder.Path()), "");
    EXPECT_EQ(settings.Get("store_key"), "from environment");
    EXPECT_EQ(settings.Get("ad_game_id"), "g-1");
    EXPECT_EQ(settings.Get("attribution_key"), "only here");
    EXPECT_EQ(settings.Get("unknown"), std::nullopt);
    EXPECT_EQ(settings.SourceOf("store_key"), "environment variable RINGSIDE_STORE_KEY");
    // The empty variable must not be named as the source either; the value came from the file.
    EXPECT_THAT(settings.SourceOf("ad_game_id"), HasSubstr(folder.File(Settings::FileName)));
}

TEST(Settings, SwitchesReadYesAndNoWordsAndTheCommandLineWins) {
    TempFolder folder;
    EnvironmentGuard none("RINGSIDE_DEVELOPER_MODE", std::nullopt);
    // Where the file has a value, absentValue is the opposite of expected, so falling back to the
    // default can't pass for reading the word. The mixed-case entries show that case doesn't
    // matter.
    const struct {
        const char* file; // the value in settings.json, or null for none
        bool absentValue;
        bool expected;
    } cases[] = {
        {nullptr, false, false}, {nullptr, true, true}, {"true", false, true},  {"ON", false, true},
        {"Yes", false, true},    {"1", false, true},    {"false", true, false}, {"off", true, false},
        {"NO", true, false},     {"0", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "absent");
        WriteBytes(folder.File(Settings::FileName),
                   c.file ? std::string(R"({"developer_mode": ")") + c.file + "\"}" : std::string("{}"));
        Settings settings;
        ASSERT_EQ(settings.Load(folder.Path()), "");
        // Starts as the wrong answer, so a GetSwitch that returns no error but leaves it unwritten
        // fails.
        bool on = !c.expected;
        EXPECT_EQ(settings.GetSwitch("developer_mode", c.absentValue, on), "");
        EXPECT_EQ(on, c.expected);
    }

    WriteBytes(folder.File(Settings::FileName), R"({"developer_mode": "maybe"})");
    Settings settings;
    ASSERT_EQ(settings.Load(folder.Path()), "");
    // Differs from the absent value passed below, so the later check tells an untouched result
    // from one set to the default.
    bool on = true;
    const std::string error = settings.GetSwitch("developer_mode", false, on);
    EXPECT_THAT(error, HasSubstr(folder.File(Settings::FileName)));
    EXPECT_THAT(error, HasSubstr("expected true or false, got \"maybe\""));
    EXPECT_TRUE(on); // untouched

    // A command-line value beats the environment and the file, and survives a later load.
    EnvironmentGuard variable("RINGSIDE_DEVELOPER_MODE", "false");
    settings.Override("developer_mode", "true");
    ASSERT_EQ(settings.Load(folder.Path()), "");
    EXPECT_EQ(settings.GetSwitch("developer_mode", false, on), "");
    EXPECT_TRUE(on);
    // A value from the command line belongs to no file, so the file name is empty.
    EXPECT_EQ(settings.FileOf("developer_mode"), "");
    // Takes effect without another Load. The word is not a valid switch, and the error must point
    // to the command line and not to the file, which holds a bad word as well.
    settings.Override("developer_mode", "never");
    EXPECT_THAT(settings.GetSwitch("developer_mode", false, on), HasSubstr("command-line"));
}

// Uses a new Settings for each broken file, so the empty data folder checked at the end can't be
// left over from an earlier load.
TEST(Settings, BrokenInputIsAnErrorNamingThePathAndTheProblem) {
    const struct {
        const char* name;
        const char* contents;
        const char* problem;
    } files[] = {
        {"not JSON", "{\"store_key\": ", "not valid JSON"},
        {"not an object", "[\"a\"]", "one object of named texts, found array"},
        {"a value that is no text", "{\"store_key\": 5}", "\"store_key\" must be a text, found number"},
        {"a number beyond any double", "{\"store_key\": 1e400}", "number overflow parsing '1e400'"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TempFolder folder;
        WriteBytes(folder.File(Settings::FileName), f.contents);
        Settings settings;
        const std::string error = settings.Load(folder.Path());
        EXPECT_THAT(error, HasSubstr(folder.File(Settings::FileName)));
        EXPECT_THAT(error, HasSubstr(f.problem));
        // A failed load gives no folder, even though the folder itself exists and only the file in
        // it is bad.
        EXPECT_EQ(settings.DataFolder(), "");
    }

    TempFolder root;
    WriteBytes(root.File("plain-file"), "x");
    Settings settings;
    const std::string error = settings.Load(root.File("plain-file"));
    EXPECT_THAT(error, HasSubstr(root.File("plain-file")));
    EXPECT_THAT(error, HasSubstr("not a folder"));
    // A folder can't be created below a plain file, so this path fails at creation, while the one
    // above fails because it exists as something else.
    EXPECT_THAT(settings.Load(root.File("plain-file/below")), HasSubstr(root.File("plain-file/below")));
}

} // namespace
} // namespace ringside
