/*
 * Keeps saved values in a map and lets a test switch reading and writing to failure separately. A
 * failed read looks the same as a missing key, while a failed write leaves the old value in place.
 */
#pragma once
#include <map>
#include <string>

#include "base/ports/storage.h"

namespace glintara {

// In-memory local storage that can be told to fail like a full or locked-down browser.
class FakeStorage : public Storage {
public:
    std::map<std::string, std::string, std::less<>> values;
    bool failRead = false;
    bool failWrite = false;
    // Counts successful writes only, including those that store the same value again.
    int writes = 0;

    std::optional<std::string> read(std::string_view key) override {
        if (failRead) return std::nullopt;
        auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }

    bool write(std::string_view key, std::string_view value) override {
        if (failWrite) return false;
        values[std::string(key)] = std::string(value);
        ++writes;
        return true;
    }

    std::optional<std::vector<std::string>> keys() override {
        if (failRead) return std::nullopt;
        std::vector<std::string> list;
        // The map is ordered, so keys come out sorted rather than in the order written.
        for (const auto &[key, value] : values) list.push_back(key);
        return list;
    }
};

} // namespace glintara
