/*
 * Checks that bad data files and odd paths end in a readable error text rather than a crash or a
 * hang. Most tests write JSON into a TempFolder, load it with AssetFile::Load, make typed reads
 * such as Number or Vec2, and only then look at Ok and Error. Load hands back an object even for
 * text that does not parse, so the reads go ahead unchecked and the problem is found afterwards.
 * The last test calls FileReader::Read directly, with a byte cap and several kinds of path.
 */
#include "platform/engine/AssetFile.h"
#include "platform/engine/FileReader.h"
#include "services/ServiceTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace ringside {
namespace {

using servicetest::TempFolder;
using servicetest::WriteBytes;
using ::testing::HasSubstr;
using ::testing::Not;

// Opening and closing brackets match, so the text is valid JSON at any depth: Nested(2) gives
// {"speed": [[]]}. Depth 60 plus the enclosing object stays under the limit of 64 and reaches the
// type check, while 200000 is refused for its nesting.
std::string Nested(int depth) {
    return "{\"speed\": " + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

// Zero times gives an empty text. In the huge list, "[1" followed by 20000 times ",1" makes the
// 20001 entries the message must count.
std::string Repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// Every way a data file can be wrong ends in one short line naming the file and the problem; none
// crashes, overflows the stack or prints the whole wrong value.
TEST(AssetFile, BrokenFilesGiveOneShortLineNamingTheFileAndTheProblem) {
    // Two layers refuse numbers here: 1e400 fits no double and fails in parsing, while 1e300
    // parses and is refused only when Number needs a float, whose largest value is about 3.4e38.
    const struct {
        const char* name;
        std::string contents;
        const char* problem;
    } files[] = {
        {"empty", "", "not valid JSON"},
        {"cut short", "{\"speed\": ", "not valid JSON"},
        {"a number beyond any double", "{\"speed\": 1e400}", "number overflow parsing '1e400'"},
        {"a number beyond float", "{\"speed\": 1e300}", "expected a number, found 1e+300"},
        {"nesting far past the limit", Nested(200000), "nested deeper than 64 levels at line 1"},
        {"a deep wrong value", Nested(60), "expected a number, found a list of 1 entries"},
        {"a huge wrong value", "{\"speed\": \"" + std::string(100000, 'x') + "\"}", "found \"xxxx"},
        {"a huge wrong list", "{\"speed\": [1" + Repeated(",1", 20000) + "]}",
         "found a list of 20001 entries"},
        {"a huge number", "{\"speed\": " + std::string(20000, '9') + "}", "number overflow parsing '9999"},
        {"brackets inside texts do not count", "{\"speed\": \"" + std::string(100, '[') + "\", \"x\": 1}",
         "expected a number, found \"[[[["},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TempFolder folder;
        const std::string path = folder.File("tuning.json");
        WriteBytes(path, f.contents);
        AssetFile file = AssetFile::Load(path);
        // The value is ignored. For files that parse, this read raises the error; for the others,
        // the parse error must still be there after it.
        file.Number("speed");
        EXPECT_FALSE(file.Ok());
        EXPECT_THAT(file.Error(), HasSubstr(path));
        EXPECT_THAT(file.Error(), HasSubstr(f.problem));
        // The bound is relative to the path because the temporary folder's length varies. A
        // message quoting all 100000 x's would break it, so long values have to be cut.
        EXPECT_LT(file.Error().size(), path.size() + 200);
    }
}

TEST(AssetFile, NumbersOutsideWhatTheGameReadsAreRefused) {
    TempFolder folder;
    const std::string path = folder.File("tuning.json");
    // 4294967296 is 2^32 and -2147483649 is one below the lowest 32-bit integer, so both miss the
    // range of Integer; 1e39 is a valid double but too large for a float.
    WriteBytes(path,
               R"({"count": 4294967296, "negative": -2147483649, "ok": -2147483648, "far": [1, 1e39]})");
    AssetFile file = AssetFile::Load(path);
    // The lowest allowed value is accepted, and Ok stays true although other keys hold bad
    // numbers: a range is checked when its key is read, not at load.
    EXPECT_EQ(file.Integer("ok"), -2147483648);
    EXPECT_TRUE(file.Ok());
    for (const char* key : {"count", "negative"}) {
        // A fresh object for each key, so the error can only come from this one read.
        AssetFile again = AssetFile::Load(path);
        again.Integer(key);
        EXPECT_THAT(again.Error(), HasSubstr(std::string("\"") + key + "\": expected an integer"));
    }
    AssetFile far = AssetFile::Load(path);
    far.Vec2("far");
    EXPECT_THAT(far.Error(), HasSubstr("expected [x, y], entry 1 is 1e+39, outside the range of a float"));
}

// A wrong list names the entry and what it should be; colours are 0..1; a key given twice is refused
// wherever it stands, instead of the last one winning.
TEST(AssetFile, ListEntriesColoursAndRepeatedKeysAreCheckedWithWhereAndWhat) {
    TempFolder folder;
    // The reader is stored with the JSON because the same key "v" is judged differently by Vec2,
    // Vec3 and Colour.
    struct Case {
        std::string json;
        std::function<void(AssetFile&)> read;
        std::string expected;
    };
    const auto vec2 = [](AssetFile& f) { f.Vec2("v"); };
    const auto vec3 = [](AssetFile& f) { f.Vec3("v"); };
    const auto colour = [](AssetFile& f) { f.Colour("v"); };
    // In a dotted key a number picks a list entry, counted from 0. In the case using this reader
    // a.0.b is itself fine, so the error must come from the repeat deeper in the file, at
    // a.1.c.1.d.
    const auto number = [](AssetFile& f) { f.Number("a.0.b"); };
    // 3e38 still fits a float, so those two rows reach the colour range check instead of the float
    // one.
    const std::vector<Case> cases = {
        {R"({"v": [1, "2"]})", vec2, R"(key "v": expected [x, y], entry 1 is "2", not a number)"},
        {R"({"v": [1, 2, null]})", vec3, "key \"v\": expected [x, y, z], entry 2 is null, not a number"},
        {R"({"v": [1, 2]})", vec3, "expected [x, y, z], found a list of 2 entries"},
        {R"({"v": [3e38, 0, 0]})", colour, "entry 0 is 3e+38, not from 0 to 1"},
        {R"({"v": [0, -3e38, 0]})", colour, "entry 1 is -3e+38, not from 0 to 1"},
        {R"({"v": [0, 0, 1, 1.5]})", colour,
         "key \"v\": expected [r, g, b] or [r, g, b, a] of 0 to 1, entry 3 is 1.5"},
        {R"({"v": [0, 0, 0, 1, 1]})", colour, "found a list of 5 entries"},
        {R"({"v": 1, "w": 2, "v": 3})", vec2, R"(not valid JSON (the key "v" appears twice in one object))"},
        {R"({"a": [{"b": 1}, {"c": [1, {"d": 1, "d": 1}]}]})", number,
         R"(the key "a.1.c.1.d" appears twice)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string path = folder.File("lists.json");
        WriteBytes(path, c.json);
        AssetFile file = AssetFile::Load(path);
        c.read(file);
        EXPECT_THAT(file.Error(), HasSubstr(c.expected));
    }
    // The same keys in different objects are no repeat, and 0 and 1 are colours.
    const std::string path = folder.File("fine.json");
    WriteBytes(path, R"({"a": {"x": 1}, "b": {"x": 2}, "c": [{"x": 3}, {"x": 4}], "v": [0, 1, 0.5, 1]})");
    AssetFile file = AssetFile::Load(path);
    EXPECT_EQ(file.Number("c.1.x"), 4.0f);
    EXPECT_EQ(file.Colour("v").g, 1.0f);
    EXPECT_TRUE(file.Ok()) << file.Error();
}

// Lookups in any order find what their own key names: one made right after a sibling, a cousin, a
// key whose text only starts like the last one's holder, or the holder itself.
TEST(AssetFile, EveryLookupFindsItsOwnKeyWhateverWasLookedUpBefore) {
    TempFolder folder;
    const std::string path = folder.File("clip.json");
    // The names are made to be confused: "a.bc" starts with the text of "a.b", and "c" exists at
    // the top, in "b" and in "a.b", with a different value each time.
    WriteBytes(path, R"({"a": {"b": {"c": 1, "d": 2, "e": {"f": 3}}, "bc": 4, "list": [5, {"g": 6}, [7, 8]]},
                         "b": {"c": 9}, "c": 10})");
    // One object serves the whole table, so anything it keeps from one lookup is carried into the
    // next. The order of the rows is therefore part of the test.
    AssetFile file = AssetFile::Load(path);
    const struct {
        const char* key;
        float value; // 0: absent
    } lookups[] = {
        {"a.b.c", 1},      {"a.b.d", 2},    {"a.b.e.f", 3},    {"a.b.c", 1},      {"a.bc", 4},
        {"b.c", 9},        {"c", 10},       {"a.list.0", 5},   {"a.list.1.g", 6}, {"a.list.2.1", 8},
        {"a.list.2.0", 7}, {"a.list.3", 0}, {"a.list.1.c", 0}, {"a.b.f", 0},      {"a.b.e.c", 0},
        {"a.b.c.d", 0},    {"e.f", 0},      {"a.b.e.f", 3},    {"list.1.g", 0},   {"a.list.1.g", 6},
        {"g", 0},          {"b.c", 9},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.key);
        // No value in the file is 0, so 0 can stand for absent. These rows ask Has, which must
        // leave no error behind, or the Ok check of a later row would fail.
        if (lookup.value == 0) {
            EXPECT_FALSE(file.Has(lookup.key));
            continue;
        }
        EXPECT_EQ(file.Number(lookup.key), lookup.value);
        EXPECT_TRUE(file.Ok()) << file.Error();
    }
}

// Whatever sits at a data file's path is read without hanging or exhausting memory.
TEST(FileReader, OnlyRegularFilesWithinTheCapAreRead) {
    TempFolder folder;
    WriteBytes(folder.File("small"), "12345");
    WriteBytes(folder.File("large"), std::string(2000, 'x'));
    // Opening a pipe for reading normally blocks until someone writes, so a reader that did not
    // check the kind of file would hang here.
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    // /dev/zero never ends, and "small/below" treats a regular file as a folder, which counts as
    // Failed and not as Missing.
    const struct {
        std::string path;
        FileReader::Status status;
        const char* problem;
    } cases[] = {
        {folder.File("small"), FileReader::Status::Ok, ""},
        {folder.File("absent"), FileReader::Status::Missing, ""},
        {folder.File("large"), FileReader::Status::Failed, "more than 1000 bytes"},
        {folder.File("pipe"), FileReader::Status::Failed, "not a regular file"},
        {"/dev/zero", FileReader::Status::Failed, "not a regular file"},
        {folder.Path(), FileReader::Status::Failed, "not a regular file"},
        {folder.File("small/below"), FileReader::Status::Failed, "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts filled so that an untouched result shows: a missing or failed read must empty it.
        std::string contents = "stale";
        std::string error;
        EXPECT_EQ(FileReader::Read(c.path, 1000, contents, error), c.status);
        EXPECT_THAT(error, HasSubstr(c.problem));
        if (c.status == FileReader::Status::Ok) {
            EXPECT_EQ(contents, "12345");
        } else {
            EXPECT_EQ(contents, "");
        }
        if (c.status == FileReader::Status::Failed) {
            EXPECT_THAT(error, HasSubstr(c.path));
        }
    }
}

} // namespace
} // namespace ringside
