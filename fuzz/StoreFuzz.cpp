// The progress store's readers. First byte 0: the entries of a slot as they lie behind the
// authentication (what an attacker who holds the key could write); the payload that reads must
// write back as the same entries. First byte 1: a whole progress.store file opened under a fixed key.
#include "FuzzTarget.h"

#include "platform/services/Settings.h"
#include "platform/services/StorePayload.h"
#include "platform/services/TamperStore.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using namespace ringside;

// The key of the stored test stores (tests/data/store-format-1).
constexpr const char* kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

void Payload(const std::uint8_t* data, std::size_t size) {
    StorePayload::Map read;
    if (!StorePayload::Read(data, size, read).empty()) {
        return;
    }
    // Read takes every byte, so the entries it found write back in as many bytes, and read again
    // they are the same entries.
    if (StorePayload::Size(read) != size) {
        std::abort();
    }
    std::vector<unsigned char> written(size);
    StorePayload::Write(read, written.data());
    StorePayload::Map again;
    if (!StorePayload::Read(written.data(), written.size(), again).empty() || again != read) {
        std::abort();
    }
}

void StoreFile(const std::uint8_t* data, std::size_t size) {
    ringside::fuzz::ClearScratch();
    ringside::fuzz::WriteScratch(TamperStore::FileName, data, size);
    Settings settings;
    if (!settings.Load(ringside::fuzz::ScratchFolder()).empty()) {
        return;
    }
    TamperStore store;
    if (store.Open(settings).empty()) {
        store.GetInt("Coins");
        store.GetText("UserName");
        store.SetInt("Coins", store.GetInt("Coins") + 1);
    }
}

std::string Stored(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            text.append(buffer, got);
        }
        std::fclose(f);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool keySet = ::setenv("RINGSIDE_STORE_KEY", kKey, 1) == 0;
    (void)keySet;
    if (size == 0) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        Payload(data + 1, size - 1);
    } else {
        StoreFile(data + 1, size - 1);
    }
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    ::setenv("RINGSIDE_STORE_KEY", kKey, 1);
    std::vector<std::string> seeds;
    const StorePayload::Map values = {
        {"Coins", 250}, {"UserName", std::string("Player")}, {"MusicOn", true}, {"CompanyLevel", 7}};
    std::string payload(StorePayload::Size(values), '\0');
    StorePayload::Write(values, reinterpret_cast<unsigned char*>(payload.data()));
    seeds.push_back(std::string(1, '\0') + payload);
    // Stores of the first file format, kept with the tests, and one written now in today's.
    const std::filesystem::path stored = std::filesystem::path(RINGSIDE_SOURCE_DIR) / "tests/data/store-format-1";
    for (const char* name : {"one-sector.store", "multi-sector.store"}) {
        seeds.push_back(std::string(1, '\1') + Stored((stored / name).string()));
    }
    ringside::fuzz::ClearScratch();
    Settings settings;
    if (settings.Load(ringside::fuzz::ScratchFolder()).empty()) {
        TamperStore store;
        if (store.Open(settings).empty()) {
            for (const auto& [key, value] : values) {
                if (const auto* number = std::get_if<std::int32_t>(&value)) {
                    store.SetInt(key, *number);
                } else if (const auto* text = std::get_if<std::string>(&value)) {
                    store.SetText(key, *text);
                } else {
                    store.SetFlag(key, std::get<bool>(value));
                }
            }
            store.Close();
            seeds.push_back(std::string(1, '\1') +
                            Stored(ringside::fuzz::ScratchFolder() + "/" + TamperStore::FileName));
        }
    }
    ringside::fuzz::ClearScratch();
    return seeds;
}
