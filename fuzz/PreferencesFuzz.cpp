// The readers of the player's own files in the data folder: the first byte picks preferences.json or
// settings.json, the rest is the file.
#include "FuzzTarget.h"

#include "platform/services/PlainPreferences.h"
#include "platform/services/Settings.h"

namespace {

using namespace ringside;

void Preferences(const std::string& folder) {
    PlainPreferences preferences;
    if (preferences.Open(folder).empty()) {
        // Reading back what was accepted, and writing it out again, must work too.
        preferences.SetInt("Level", preferences.GetInt("Level") + 1);
        preferences.GetFloat("Volume");
        preferences.GetText("Name");
    }
}

void SettingsFile(const std::string& folder) {
    Settings settings;
    if (settings.Load(folder).empty()) {
        settings.Get("store_key");
        settings.SourceOf("store_key");
    }
}

struct Reader {
    const char* FileName;
    void (*Read)(const std::string& folder);
};
const Reader kReaders[] = {{PlainPreferences::FileName, Preferences}, {Settings::FileName, SettingsFile}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Reader& reader = kReaders[data[0] % std::size(kReaders)];
    ringside::fuzz::ClearScratch();
    ringside::fuzz::WriteScratch(reader.FileName, data + 1, size - 1);
    reader.Read(ringside::fuzz::ScratchFolder());
    return 0;
}

// Nothing of these files ships with the game; the seeds are files as the game writes them.
std::vector<std::string> FuzzSeeds() {
    return {
        std::string("\0", 1) + R"({"Level": 3, "Volume": 0.5, "Name": "Player", "SoundsOn": 1})",
        std::string("\0", 1) + "{}",
        std::string("\1", 1) + R"({"store_key": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", )"
                               R"("ad_game_id": "3871604"})",
        std::string("\1", 1) + "{}",
    };
}
