/*
 * Makes random key text and checks the form of text by exact length and character set.
 */
#include "meta/key_alphabet.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nimbra {

std::string randomKeyText(glintara::SecureRandom &random, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    random.fill(bytes);
    std::string text;
    // Each byte picks one character: 42 modulo 32 is 10, which is "a".
    for (std::uint8_t b : bytes) text += kKeyAlphabet[b % kKeyAlphabet.size()];
    return text;
}

bool isKeyText(std::string_view text, std::size_t n) {
    // Upper-case letters fail, since nothing is folded here.
    return text.size() == n &&
           std::all_of(text.begin(), text.end(), [](char c) { return kKeyAlphabet.find(c) != std::string_view::npos; });
}

bool isLowerAlnum(std::string_view text, std::size_t n) {
    return text.size() == n && std::all_of(text.begin(), text.end(),
                                           [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

} // namespace nimbra
