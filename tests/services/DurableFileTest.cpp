/*
 * Compares the folder that FolderOf gives for a path with a fixed table and with the standard
 * filesystem library, so that the two cannot drift apart unnoticed.
 */
#include "platform/services/DurableFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ringside::testing {
namespace {

TEST(DurableFile, FolderOfAPathIsItsParentAsTheFilesystemLibrarySeesIt) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // A trailing slash counts as an empty last name, so "data/" gives "data" and not ".". Inner
    // dots stay as written: "a/./b" gives "a/.".
    const Case cases[] = {
        {"/data/ringside/prefs.json", "/data/ringside"},
        {"prefs.json", "."},
        {"", "."},
        {"/prefs.json", "/"},
        {"//prefs.json", "/"},
        {"data//prefs.json", "data"},
        {"data/", "data"},
        {"data/sub//", "data/sub"},
        {"./prefs.json", "."},
        {"../prefs.json", ".."},
        {"a/./b", "a/."},
        {"/", "/"},
        {"//", "//"},
        {"//a//b", "//a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DurableFile::FolderOf(c.path), c.folder) << c.path;
        // The one difference from the library: where it gives an empty parent, as for
        // "prefs.json", FolderOf gives ".".
        const std::filesystem::path parent = std::filesystem::path(c.path).parent_path();
        EXPECT_EQ(DurableFile::FolderOf(c.path), parent.empty() ? std::string(".") : parent.string()) << c.path;
    }
}

} // namespace
} // namespace ringside::testing
