#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glintara {

// The page's local key-value storage. Storage may be missing, full or refused
// by the platform at any moment, so nothing here ever fails loudly.
class Storage {
public:
    virtual ~Storage() = default;
    // The stored text, or nothing when the key is missing or storage cannot be read.
    virtual std::optional<std::string> read(std::string_view key) = 0;
    // False when the value could not be stored; most callers ignore it.
    virtual bool write(std::string_view key, std::string_view value) = 0;
    // Every stored key, or nothing when storage cannot be read. The meta layer finds its debug flag
    // (any key ending in ".debug") through it.
    virtual std::optional<std::vector<std::string>> keys() = 0;
};

} // namespace glintara
