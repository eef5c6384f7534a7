/*
 * Saves what made an output folder as JSON and reads it back, so that folders can be compared
 * before they are combined. Write computes the sweep digest afresh from the parameters, while the
 * other digests are stored as the caller set them. Read rebuilds the object, computes the digests
 * of the sweep and of the constants again and refuses the file when either disagrees. Difference
 * works on two such objects and words the first mismatch it meets.
 */
#include "app/SimulationManifest.h"

#include "platform/services/DurableFile.h"

#include <fmt/format.h>
#include <sodium.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace ringside {
namespace {

namespace fs = std::filesystem;

// Read compares this text exactly, so a changed value makes existing manifests unreadable.
constexpr const char* kFormat = "ringside simulate 1";

std::string Hex(const unsigned char* digest, std::size_t size) {
    // sodium_bin2hex also writes a terminating zero, hence the extra byte that pop_back drops: 32
    // bytes need 65 and leave 64 digits.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest, size);
    hex.pop_back();
    return hex;
}

// For messages alone; comparisons use the whole digest.
std::string Short(const std::string& digest) {
    return digest.substr(0, 12);
}

} // namespace

std::string DigestOf(const std::string& bytes) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    return Hex(digest.data(), digest.size());
}

std::string DigestOfFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    std::array<char, 1 << 16> buffer{};
    // The last read usually comes up short and ends the loop, yet still delivers bytes, so gcount
    // and not the buffer's size tells how much to hash. Hashing block by block gives the same
    // digest as DigestOf over the whole content.
    while (in) {
        in.read(buffer.data(), buffer.size());
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    // Reaching the end sets eofbit and failbit but not badbit, so a normal end does not count as
    // an error.
    if (in.bad()) {
        error = "cannot read " + path;
        return {};
    }
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    return Hex(digest.data(), digest.size());
}

std::string SimulationManifest::SweepDigest() const {
    // An array of [name, value] pairs keeps the order of Sweep, so the same parameters in another
    // order give another digest.
    nlohmann::json sweep = nlohmann::json::array();
    for (const auto& [name, value] : Sweep) {
        sweep.push_back({name, value});
    }
    return DigestOf(sweep.dump());
}

std::string SimulationManifest::Write(const std::string& folder) const {
    // Written in the order above; nlohmann's plain json would sort the keys.
    nlohmann::ordered_json sweep = nlohmann::ordered_json::object();
    for (const auto& [name, value] : Sweep) {
        sweep[name] = value;
    }
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["sweep"] = sweep;
    j["sweep_digest"] = SweepDigest();
    j["binary_digest"] = BinaryDigest;
    j["assets_digest"] = AssetsDigest;
    j["balance"] = {{"file", BalanceFile},
                    {"file_digest", BalanceDigest},
                    {"constants_digest", ConstantsDigest},
                    {"constants", Constants}};
    j["shard"] = fmt::format("{}/{}", ShardK, ShardN);
    j["campaigns"] = CampaignsInShard;
    j["target_win"] = TargetWin;
    // Read takes a missing key as an empty list.
    if (!MissingShards.empty()) {
        j["missing_shards"] = MissingShards;
    }
    return DurableFile::Replace((fs::path(folder) / File).string(), j.dump(2) + "\n", 0644);
}

std::string SimulationManifest::Read(const std::string& folder, SimulationManifest& out) {
    const std::string path = (fs::path(folder) / File).string();
    std::string text, error;
    switch (DurableFile::Read(path, text, error)) {
    case DurableFile::ReadStatus::Missing:
        return path + ": no such file (not the output folder of a ringside simulate run)";
    case DurableFile::ReadStatus::Failed:
        return path + ": " + error;
    case DurableFile::ReadStatus::Ok:
        break;
    }
    // Filled apart from `out`, which keeps its old value on every error return.
    SimulationManifest m;
    // at() throws on a missing key and get() on a wrong type; the catch below turns both into a
    // text that names the file.
    try {
        // Keeps the keys in file order. A plain json would sort them, and SweepDigest, which
        // depends on the order, could then fail to match.
        const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
        if (j.at("format") != kFormat) {
            return fmt::format("{}: format {} is not this program's ({})", path, j.at("format").dump(),
                               kFormat);
        }
        for (const auto& [name, value] : j.at("sweep").items()) {
            m.Sweep.emplace_back(name, value.get<std::string>());
        }
        m.BinaryDigest = j.at("binary_digest").get<std::string>();
        m.AssetsDigest = j.at("assets_digest").get<std::string>();
        const auto& balance = j.at("balance");
        m.BalanceFile = balance.at("file").get<std::string>();
        m.BalanceDigest = balance.at("file_digest").get<std::string>();
        m.ConstantsDigest = balance.at("constants_digest").get<std::string>();
        // Going through text turns the ordered value into a plain json with sorted keys, the form
        // whose dump is hashed below.
        m.Constants = nlohmann::json::parse(balance.at("constants").dump());
        const std::string shard = j.at("shard").get<std::string>();
        if (std::sscanf(shard.c_str(), "%d/%d", &m.ShardK, &m.ShardN) != 2 || m.ShardK < 1 ||
            m.ShardK > m.ShardN) {
            return path + ": shard " + shard + " is not K/N";
        }
        m.CampaignsInShard = j.at("campaigns").get<int>();
        m.TargetWin = j.at("target_win").get<std::string>();
        if (j.contains("missing_shards")) {
            m.MissingShards = j.at("missing_shards").get<std::vector<std::string>>();
        }
        if (j.at("sweep_digest").get<std::string>() != m.SweepDigest()) {
            return path + ": the sweep's digest does not match its parameters (edited by hand?)";
        }
        if (m.ConstantsDigest != DigestOf(m.Constants.dump())) {
            return path + ": the balance constants' digest does not match them (edited by hand?)";
        }
    } catch (const nlohmann::json::exception& e) {
        return path + ": " + e.what();
    }
    out = std::move(m);
    return {};
}

// BalanceFile and BalanceDigest are not compared: equal constants from two different files count
// as the same. ShardK is left out too, since the shards of one sweep differ in it.
std::string SimulationManifest::Difference(const SimulationManifest& other) const {
    if (BinaryDigest != other.BinaryDigest) {
        return fmt::format("another build of ringside (program digest {} here, {} there)",
                           Short(BinaryDigest), Short(other.BinaryDigest));
    }
    if (AssetsDigest != other.AssetsDigest) {
        return fmt::format("other data files (assets digest {} here, {} there)", Short(AssetsDigest),
                           Short(other.AssetsDigest));
    }
    if (ConstantsDigest != other.ConstantsDigest) {
        for (const auto& [group, values] : Constants.items()) {
            for (const auto& [name, value] : values.items()) {
                // A group or name that the other side lacks becomes null here and is shown as such
                // in the message.
                const auto there =
                    other.Constants.value(group, nlohmann::json::object()).value(name, nlohmann::json());
                if (there != value) {
                    return fmt::format("other balance constants ({}.{} {} here, {} there)", group, name,
                                       value.dump(), there.dump());
                }
            }
        }
        // Reached, for instance, when the other side has a constant that this one lacks, since the
        // loops walk this side's names alone.
        return "other balance constants";
    }
    // The shorter list is padded with empty pairs, so an extra parameter on either side is a
    // mismatch. Its name comes from the side that has it, and the other side shows as "unset".
    for (std::size_t i = 0; i < std::max(Sweep.size(), other.Sweep.size()); ++i) {
        const auto here = i < Sweep.size() ? Sweep[i] : std::pair<std::string, std::string>();
        const auto there = i < other.Sweep.size() ? other.Sweep[i] : std::pair<std::string, std::string>();
        if (here != there) {
            return fmt::format(
                "another sweep (--{} {} here, {} there)", here.first.empty() ? there.first : here.first,
                here.second.empty() ? "unset" : here.second, there.second.empty() ? "unset" : there.second);
        }
    }
    // The count alone must agree: 1/3 and 2/3 belong together, 1/3 and 1/4 do not.
    if (ShardN != other.ShardN) {
        return fmt::format("another split of the sweep (shard {}/{} here, {}/{} there)", ShardK, ShardN,
                           other.ShardK, other.ShardN);
    }
    return {};
}

std::vector<std::string> SimulationManifest::ParameterLines() const {
    std::vector<std::string> lines;
    for (const auto& [name, value] : Sweep) {
        if (!value.empty()) {
            lines.push_back("--" + name + " " + value);
        }
    }
    lines.push_back(BalanceFile.empty()
                        ? std::string("balance: the game's own constants")
                        : "--balance " + BalanceFile + " (constants " + Short(ConstantsDigest) + ")");
    lines.push_back("program " + Short(BinaryDigest) + ", assets " + Short(AssetsDigest));
    return lines;
}

} // namespace ringside
