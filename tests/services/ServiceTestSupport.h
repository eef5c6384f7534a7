/*
 * Helpers for the service tests that tie outside state to a scope: a temporary folder, an
 * environment variable and a log sink are set up in a constructor and undone in the destructor.
 * They can't be copied, since a second owner would undo the same thing twice. Two free functions
 * read and write whole files as raw bytes.
 */
#pragma once

#include "platform/engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ringside::servicetest {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/ringside-XXXXXX";
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and
        // pattern holds the real folder name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary folder";
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code reports a failed removal there and not by an exception,
        // which would end the program if it left a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Names in the folder that start with prefix.
    std::vector<std::string> Named(const std::string& prefix) const {
        // These are bare names in no fixed order; File() turns one into a path.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) {
                names.push_back(name);
            }
        }
        return names;
    }

private:
    std::string path_;
};

// Sets (or with nullopt removes) an environment variable for the scope of a test.
class EnvironmentGuard {
public:
    EnvironmentGuard(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            // Copies the text, because the pointer from getenv may no longer be valid after the
            // setenv below. A variable that was set but empty is kept as an empty text and so
            // differs from one that was not set.
            old_ = old;
        }
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    // Guards on the same variable must end in reverse order of creation, as locals do, so that the
    // outermost one puts back the first value.
    ~EnvironmentGuard() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so the object must stay in place until the
        // destructor has removed the sink.
        token_ = Log::AddSink([this](const LogLine& line) { Lines.push_back({line.Type, line.Message}); });
    }
    ~LogCapture() { Log::RemoveSink(token_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& [type, message] : Lines) {
            if (type == LogType::Error) {
                errors.push_back(message);
            }
        }
        return errors;
    }

    // Public so that a test can look at lines of every type, or clear them between cases.
    std::vector<std::pair<LogType, std::string>> Lines;

private:
    int token_ = 0;
};

// A file that is missing or can't be opened gives an empty text, the same as an empty file.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Replaces the contents but keeps the mode of an existing file. A new file gets the process's
// default mode, so a test that needs 0600 has to set it afterwards.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace ringside::servicetest
