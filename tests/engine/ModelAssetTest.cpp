/*
 * Checks that ModelAsset::Load refuses a faulty model with an error text holding both the file's
 * path and the key at fault. Each case is written to a file of its own, loaded into a fresh
 * ModelAsset, and the returned text is searched for the two.
 */
#include "platform/engine/ModelAsset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace ringside {
namespace {

TEST(ModelAsset, BrokenModelsNameTheFileAndTheKey) {
    // Valid pieces shared by the later cases, so that each of those has a single fault. The first
    // bone has no parent, and each bone after it must name one.
    const std::string bones = R"("bones": [{"name": "Root"}, {"name": "Arm", "parent": "Root"}])";
    const std::string materials = R"("materials": {"Skin": [1, 0.8, 0.6]})";
    // Each pair is the JSON and the text its error must contain. List entries count from 0, so
    // "bones.1.parent" is the second bone's parent. Mesh names are case-sensitive: "Sphere" passes
    // in the cases that fail on a material or a bone, while "sphere" is itself the fault.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"materials": {}, "bones": []})", "\"bones\""},
        {R"({"materials": {}, "bones": [{"name": "Root"}, {"name": "Root", "parent": "Root"}]})",
         "bones.1.name"},
        {R"({"materials": {}, "bones": [{"name": "Root"}, {"name": "Arm", "parent": "Leg"}]})",
         "bones.1.parent"},
        {R"({"materials": {}, "bones": [{"name": "Root"}, {"name": "Arm"}]})", "bones.1.parent"},
        {"{" + materials + "," + bones +
             R"(, "bodies": [{"bone": "Arm", "shape": "cone", "size": [1, 1, 1], "mass": 1}]})",
         "bodies.0.shape"},
        {"{" + materials + "," + bones +
             R"(, "bodies": [{"bone": "Arm", "shape": "box", "size": [1, 1, 1], "mass": 0}]})",
         "bodies.0.mass"},
        {"{" + materials + "," + bones +
             R"(, "bodies": [{"bone": "Arm", "shape": "box", "size": [1, 1, 1], "mass": 1, "joint": {"type": "hinge", "connectedTo": "Nope"}}]})",
         "bodies.0.joint.connectedTo"},
        {"{" + materials + "," + bones +
             R"(, "parts": {"gloves": [{"name": "G", "bone": "Arm", "mesh": "Sphere", "materials": ["Gold"]}]}})",
         "parts.gloves.0.materials.0"},
        {"{" + materials + "," + bones +
             R"(, "parts": {"gloves": [{"name": "G", "bone": "Leg", "mesh": "Sphere", "materials": ["Skin"]}]}})",
         "parts.gloves.0.bone"},
        {"{" + materials + "," + bones +
             R"(, "parts": {"gloves": [{"name": "G", "bone": "Arm", "mesh": "sphere", "materials": ["Skin"]}]}})",
         "parts.gloves.0.mesh"},
        {"{" + materials + "," + bones + R"(, "ragdoll": {"angularDamping": 1.5}})",
         "ragdoll.angularDamping"},
        {"{" + materials + "," + bones + R"(, "ragdoll": {"sleepDelay": 0}})", "ragdoll.sleepDelay"},
        {"{" + materials + "," + bones + R"(, "ragdoll": {"rollingFriction": -0.1}})",
         "ragdoll.rollingFriction"},
    };
    // One folder per process: ctest runs the tests of this program side by side.
    const auto dir =
        std::filesystem::temp_directory_path() / ("ringside_model_test-" + std::to_string(::getpid()));
    // A folder that already exists is no error here, so a process number used before does no harm.
    std::filesystem::create_directories(dir);
    int index = 0;
    for (const auto& [json, key] : cases) {
        // The running index gives each case its own path, so an error naming an earlier case's
        // file would not match.
        const std::string path = (dir / fmt::format("model{}.json", index++)).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it. A named stream could still hold the text in its buffer.
        std::ofstream(path) << json;
        ModelAsset model;
        const std::string error = ModelAsset::Load(path, model);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(key), std::string::npos) << "want " << key << " in: " << error;
    }
}

} // namespace
} // namespace ringside
