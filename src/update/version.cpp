/*
 * Parses version text into a SemVer and orders two of them. parseVersion cuts the text from its
 * end: build metadata, then pre-release, then the three numbers. compareVersions takes the numbers
 * first and leaves the two identifier lists to compareLists, which lets the first differing
 * identifier decide.
 */
#include "src/update/version.h"

#include <algorithm>
#include <tuple>

#include "base/whole_number.h"

namespace glintara::update {
namespace {

bool isDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isIdentifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// "0" passes, "01" does not.
std::optional<std::uint64_t> number(std::string_view s) {
    if (s.size() > 1 && s[0] == '0') return std::nullopt; // a version's numbers have no leading zeros
    return wholeNumber<std::uint64_t>(s);
}

// Yields at least one part, and keeps empty ones: "1..2" gives "1", "" and "2". The callers'
// checks then refuse the empty part.
std::vector<std::string_view> split(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        size_t next = s.find(by, at);
        // For the last part `next` is npos; the count is then far too large and substr cuts it to
        // the end of the text.
        parts.push_back(s.substr(at, next - at));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

// Numeric identifiers as numbers and below text ones; text by its bytes.
std::strong_ordering compareIdentifier(const std::string &a, const std::string &b) {
    bool an = isDigits(a), bn = isDigits(b);
    if (an && bn) {
        // "9" sorts below "10" by length alone. Equal lengths compare as text, so no conversion
        // can overflow.
        if (a.size() != b.size()) return a.size() <=> b.size(); // no leading zeros in numbers
        return a.compare(b) <=> 0;
    }
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

std::strong_ordering compareLists(const std::vector<std::string> &a, const std::vector<std::string> &b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (auto c = compareIdentifier(a[i], b[i]); c != 0) return c;
    // With all shared positions equal the shorter list is lower: "alpha" comes before "alpha.1".
    return a.size() <=> b.size();
}

} // namespace

std::optional<SemVer> parseVersion(std::string_view text) {
    while (!text.empty() && text[0] == 'v') text.remove_prefix(1);
    SemVer v;
    // Build metadata goes first because it may contain "-": in "1.2.3+a-b" the dash must not start
    // a pre-release.
    if (size_t plus = text.find('+'); plus != std::string_view::npos) {
        for (std::string_view id : split(text.substr(plus + 1), '.')) {
            if (!isIdentifier(id)) return std::nullopt;
            v.build.emplace_back(id);
        }
        text = text.substr(0, plus);
    }
    // Only the first dash separates; "1.0.0-x-y" has the single identifier "x-y".
    if (size_t dash = text.find('-'); dash != std::string_view::npos) {
        for (std::string_view id : split(text.substr(dash + 1), '.')) {
            // "01" is refused as a number with a leading zero, while "0a" is text and passes.
            if (!isIdentifier(id) || (isDigits(id) && !number(id))) return std::nullopt;
            v.pre.emplace_back(id);
        }
        text = text.substr(0, dash);
    }
    std::vector<std::string_view> core = split(text, '.');
    if (core.size() != 3) return std::nullopt;
    auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

std::strong_ordering compareVersions(const SemVer &a, const SemVer &b) {
    if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0) return c;
    // Exactly one side has a pre-release here, so 1.0.0 ranks above 1.0.0-rc.
    if (a.pre.empty() != b.pre.empty())
        return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    if (auto c = compareLists(a.pre, b.pre); c != 0) return c;
    // An empty list is the shorter one, which puts 1.0.0 below 1.0.0+1.
    return compareLists(a.build, b.build);
}

} // namespace glintara::update
