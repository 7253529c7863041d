#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/ports/secure_random.h"
#include "base/ports/storage.h"

namespace nimbra {

constexpr std::string_view kPlayerKeyName = "nimbra.player";
constexpr std::string_view kKeyOnName = "nimbra.keyon";

// A stored form: "nk_" and 20 alphabet characters, or the legacy "np_" and 24 of a-z, 0-9.
bool isPlayerKey(std::string_view key);
// The stored key, made and stored when there is none; empty when storage fails.
std::string getPlayerKey(glintara::Storage &storage, glintara::SecureRandom &random);
// NIM- and the key without its prefix, upper case, in groups of 5 (20 characters) or 6.
std::string displayKey(std::string_view key);
// The stored form of a typed key, or nothing.
std::optional<std::string> normaliseKey(std::string_view text);
bool isKeyOn(glintara::Storage &storage);
void setKeyOn(glintara::Storage &storage);
// After a join the device uses the joined key.
void adoptKey(glintara::Storage &storage, std::string_view key);

} // namespace nimbra
