#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "base/ports/secure_random.h"

namespace nimbra {

// Digits and lower-case letters without the look-alikes i, l, o and u.
constexpr std::string_view kKeyAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";

// n characters of the alphabet from the cryptographic source (32 divides 256: no bias).
std::string randomKeyText(glintara::SecureRandom &random, std::size_t n);
// Whether the text is exactly n characters of the alphabet.
bool isKeyText(std::string_view text, std::size_t n);
// Whether the text is exactly n characters of a-z and 0-9.
bool isLowerAlnum(std::string_view text, std::size_t n);

} // namespace nimbra
