/*
 * Makes, checks, shows and reads back the player's key. A stored key is a prefix and a body:
 * getPlayerKey fills the body of a new one from the random source, displayKey turns a key into
 * grouped text for people, and normaliseKey strips that grouping from typed text and puts the
 * prefix back. Whether a key is on is a separate record in the same storage.
 */
#include "meta/player_key.h"

#include <algorithm>

#include "base/stored_record.h"
#include "meta/key_alphabet.h"

namespace nimbra {
namespace {

constexpr std::size_t kKeyLength = 20;
constexpr std::size_t kLegacyLength = 24;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

bool isPlayerKey(std::string_view key) {
    return (key.starts_with("nk_") && isKeyText(key.substr(3), kKeyLength)) ||
           (key.starts_with("np_") && isLowerAlnum(key.substr(3), kLegacyLength));
}

std::string getPlayerKey(glintara::Storage &storage, glintara::SecureRandom &random) {
    std::optional<std::string> stored = storage.read(kPlayerKeyName);
    if (stored && isPlayerKey(*stored)) return *stored;
    // What is there may still be the player's key to their gems, damaged: kept before it is replaced.
    if (stored) glintara::keepBadCopy(storage, kPlayerKeyName, *stored);
    std::string key = "nk_" + randomKeyText(random, kKeyLength);
    // A key that could not be written is not handed out, since the next call would make a
    // different one.
    return storage.write(kPlayerKeyName, key) ? key : std::string();
}

std::string displayKey(std::string_view key) {
    std::string rest;
    // The min keeps substr from throwing on a key shorter than its prefix; such a key shows as
    // "NIM-" alone.
    for (char c : key.substr(std::min<std::size_t>(3, key.size()))) rest += upper(c);
    // Both lengths end up as four groups: 20 / 5 and 24 / 6.
    const std::size_t group = rest.size() == kKeyLength ? 5 : 6;
    std::string shown = "NIM-";
    for (std::size_t at = 0; at < rest.size(); at += group) {
        if (at > 0) shown += '-';
        shown += rest.substr(at, group);
    }
    return shown;
}

std::optional<std::string> normaliseKey(std::string_view text) {
    std::string lowered;
    for (char c : text) lowered += lower(c);
    std::string_view rest = lowered;
    std::size_t start = 0;
    while (start < rest.size() && isSpace(rest[start])) ++start;
    // Spaces before the prefix go with it: " nim-ab" leaves "-ab", and the loop below drops the
    // dash.
    if (rest.substr(start).starts_with("nim")) rest.remove_prefix(start + 3);

    std::string key;
    for (char c : rest) {
        if (isSpace(c) || c == '-' || c == '_' || c == '.') continue;
        // Look-alike letters; the alphabet has none of them.
        if (c == 'o') c = '0';
        else if (c == 'i' || c == 'l') c = '1';
        else if (c == 'u') c = 'v';
        key += c;
    }
    // The length left after cleaning tells the two forms apart, so the typed text needs no nk_ or
    // np_.
    if (isKeyText(key, kKeyLength)) return "nk_" + key;
    if (isLowerAlnum(key, kLegacyLength)) return "np_" + key;
    return std::nullopt;
}

bool isKeyOn(glintara::Storage &storage) { return storage.read(kKeyOnName) == "1"; }

void setKeyOn(glintara::Storage &storage) { storage.write(kKeyOnName, "1"); }

void adoptKey(glintara::Storage &storage, std::string_view key) {
    storage.write(kPlayerKeyName, key);
    setKeyOn(storage);
}

} // namespace nimbra
