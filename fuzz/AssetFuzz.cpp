// The game's data-file loaders. The first byte picks the loader, the rest is the file it reads.
#include "FuzzTarget.h"

#include "fighters/FighterClipCheck.h"
#include "platform/engine/AssetFile.h"
#include "fighters/FighterConstitutionConfig.h"
#include "minigames/AimMiniGame_difficulty.h"
#include "minigames/CircleMiniGame_difficulty.h"
#include "minigames/LeftToRightMiniGame_difficulty.h"
#include "minigames/SwipeMiniGame_difficulty.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/ModelAsset.h"
#include "platform/services/Localization.h"
#include "platform/services/SoundRecipes.h"
#include "scenes/FightSceneTuning.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace ringside;

// One row of the table: Shipped supplies the seeds, Load receives the fuzzed file.
struct Loader {
    // Shipped files this loader reads: paths under the assets folder, or a folder of them.
    std::vector<std::string> Shipped;
    // A plain function pointer, so the lambdas can't capture. Error texts are dropped: refusing a
    // malformed file is a normal outcome, and only a fault counts.
    void (*Load)(const std::string& path);
};

// Adapter for loaders that fill an output object and return an error text. T is deduced from the
// function passed, and a fresh object per call keeps one input's data out of the next.
template <typename T> void Into(std::string (*load)(const std::string&, T&), const std::string& path) {
    T out;
    load(path, out);
}

// A row's position is the selector byte of every seed and stored input. Reordering rows or
// inserting one in the middle would send existing corpus files to a different loader; a row added
// at the end leaves the current seeds' bytes valid.
const Loader kLoaders[] = {
    {{"animators/fighter"},
     [](const std::string& path) {
         // Every input arrives under the same file name, so a clip cached from the previous input
         // could be returned without the new bytes being parsed.
         AnimationClip::ClearCache();
         std::shared_ptr<const AnimationClip> clip;
         AnimationClip::Load(path, clip);
     }},
    {{"animators/fighter.json", "animators/crowd.json", "animators/phrase.json", "animators/glove.json",
      "animators/camera_shake.json"},
     [](const std::string& path) {
         AnimatorController::ClearCache();
         std::shared_ptr<const AnimatorController> controller;
         // The clip check runs only on a controller that loaded without error and has this
         // parameter. The name must match the data files exactly, spelling included.
         if (AnimatorController::Load(path, controller).empty() && controller->FindParameter("AttakingNow") >= 0) {
             CheckFighterClips(*controller);
         }
     }},
    {{"fighters/fighter_model.json"}, [](const std::string& path) { Into(&ModelAsset::Load, path); }},
    {{"fighters/constitution.json"}, [](const std::string& path) { Into(&FighterConstitutionConfig::Load, path); }},
    {{"minigames/aim_difficulty.json"}, [](const std::string& path) { Into(&LoadAimMiniGameDifficulties, path); }},
    {{"minigames/swipe_difficulty.json"},
     [](const std::string& path) { Into(&LoadSwipeMiniGameDifficulties, path); }},
    {{"minigames/circle_difficulty.json"},
     [](const std::string& path) { Into(&LoadCircleMiniGameDifficulties, path); }},
    {{"minigames/leftright_difficulty.json"},
     [](const std::string& path) { Into(&LoadLeftToRightMiniGameDifficulties, path); }},
    {{"localization.json"}, [](const std::string& path) { Localization::Instance().LoadTable(path); }},
    {{"audio/sounds.json"}, [](const std::string& path) { Into(&SoundRecipes::Load, path); }},
    // Reads the scene file given, then the shipped files it names (cached after the first input).
    {{"scenes/fight.json"}, [](const std::string& path) { Into(&FightSceneTuning::Load, path); }},
};
constexpr std::size_t kLoaderCount = std::size(kLoaders);

} // namespace

// Writes everything after the selector byte to a scratch file and runs the chosen loader on it.
// Any byte is valid: with 11 rows, 13 selects row 2. Empty input has no selector and is ignored,
// while a single byte gives the loader an empty file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t selector = data[0] % kLoaderCount;
    const std::string path = ringside::fuzz::WriteScratch("input.json", data + 1, size - 1);
    kLoaders[selector].Load(path);
    return 0;
}

// Builds inputs in the form LLVMFuzzerTestOneInput takes apart: the row number as one byte, then a
// shipped file's contents. animators/fighter.json in row 1 becomes byte 1 plus its text, so each
// shipped file reaches its own loader. The row number has to fit in that byte.
std::vector<std::string> FuzzSeeds() {
    std::vector<std::string> seeds;
    for (std::size_t selector = 0; selector < kLoaderCount; ++selector) {
        for (const std::string& shipped : kLoaders[selector].Shipped) {
            const std::filesystem::path full = std::filesystem::path(AssetFile::AssetsFolder()) / shipped;
            std::vector<std::string> files;
            if (std::filesystem::is_directory(full)) {
                for (const auto& entry : std::filesystem::directory_iterator(full)) {
                    // Stays relative to the assets folder, because ReadAsset adds that prefix
                    // itself.
                    files.push_back(shipped + "/" + entry.path().filename().string());
                }
            } else {
                files.push_back(shipped);
            }
            // Directory order is unspecified; sorting keeps the seeds in the same order from run
            // to run.
            std::sort(files.begin(), files.end());
            for (const std::string& file : files) {
                seeds.push_back(std::string(1, static_cast<char>(selector)) + ringside::fuzz::ReadAsset(file));
            }
        }
    }
    return seeds;
}
