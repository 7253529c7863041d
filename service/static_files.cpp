#include "service/static_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <regex>

#include <sodium.h>

namespace glintara::service {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, not characters, so /srv/web-old is not inside /srv/web. Both
// paths must already be canonical, or a symbolic link or ".." could make the comparison
// meaningless.
bool inside(const fs::path &root, const fs::path &real) {
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Coding names compare without regard to case, so "GZIP" matches "gzip". The casts matter because
// tolower is undefined for negative char values.
bool sameCoding(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

// Calls `each` with every comma-separated element, trimmed, empty ones left out.
template <typename Each> void forEachElement(std::string_view list, Each each) {
    for (std::size_t start = 0; start <= list.size();) {
        // Without a further comma, find gives npos and min turns it into the list's end; start
        // then becomes size + 1, which ends the loop.
        std::size_t end = std::min(list.find(',', start), list.size());
        std::string_view element = trimmed(list.substr(start, end - start));
        if (!element.empty()) each(element);
        start = end + 1;
    }
}

// A qvalue ("0", "0.5", "1.000") in thousandths; nothing when malformed.
std::optional<int> thousandths(std::string_view q) {
    if (q.empty() || (q[0] != '0' && q[0] != '1')) return std::nullopt;
    int value = (q[0] - '0') * 1000;
    if (q.size() > 1) {
        // Five characters are the longest form, a digit, the point and three decimals, so scale
        // never has to go below one thousandth.
        if (q[1] != '.' || q.size() > 5) return std::nullopt;
        int scale = 100;
        for (char digit : q.substr(2)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            // For "0.25" this adds 2 * 100 and then 5 * 10, giving 250.
            value += (digit - '0') * scale;
            scale /= 10;
        }
    }
    // Catches values such as "1.001", which pass the digit checks but come to 1001.
    if (value > 1000) return std::nullopt;
    return value;
}

// The weight an Accept-Encoding element gives its coding; a malformed one refuses it.
int weight(std::string_view parameters) {
    // An element without a q parameter has full weight. If q appears more than once, the last one
    // counts.
    int weight = 1000;
    for (std::size_t start = 0; start < parameters.size();) {
        std::size_t end = std::min(parameters.find(';', start), parameters.size());
        std::string_view parameter = trimmed(parameters.substr(start, end - start));
        if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=')
            weight = thousandths(parameter.substr(2)).value_or(0);
        start = end + 1;
    }
    return weight;
}

// Empty text gives 0 and there is no overflow check; parseHttpDate passes fixed slices of two or
// four characters, so the value stays below 10000.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

// In the order of tm_wday and tm_mon, both counted from 0, since httpDate indexes these tables
// directly. The entries are literals, so their data() ends in NUL as %s needs.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

std::optional<fs::path> fileInside(const fs::path &root, std::string_view urlPath) {
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    if (urlPath.find('\0') != std::string_view::npos || urlPath.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::string_view rest = urlPath.substr(1);
    if (rest.empty()) rest = "index.html";
    fs::path relative;
    // The bound includes rest.size() so that a trailing slash yields a last, empty part: "a/"
    // splits into "a" and "" and is refused.
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        relative /= std::string(part);
        start = end + 1;
    }
    std::error_code error;
    // canonical follows symbolic links and fails when the path does not exist. The check against
    // the root has to come after it, because a link inside the folder may point out of it.
    fs::path real = fs::canonical(root / relative, error);
    if (error || !fs::is_regular_file(real, error)) return std::nullopt;
    if (!inside(root, real)) return std::nullopt;
    return real;
}

std::string webCacheControl(std::string_view relativePath) {
    // Compiled once and matched against the whole path. "assets/app-0123abcd.js" qualifies; a name
    // with fewer than eight lowercase hex digits after the dash does not.
    static const std::regex hashed(R"(assets/(.*/)?[^/]*-[0-9a-f]{8,}\.[a-z0-9]+)");
    if (std::regex_match(relativePath.begin(), relativePath.end(), hashed))
        return "public, max-age=31536000, immutable";
    return "no-cache";
}

bool isStoredForm(const fs::path &file) {
    const std::string extension = file.extension().string();
    for (const StoredCoding &coding : kStoredCodings) {
        std::error_code error;
        // Dropping the last extension turns x.js.br into x.js. If no such file is there, the .br
        // file stands for nothing else and may be served under its own name.
        if (extension == coding.suffix && fs::is_regular_file(fs::path(file).replace_extension(), error)) return true;
    }
    return false;
}

std::vector<StoredCoding> storedCodings(const fs::path &root, const fs::path &file) {
    std::vector<StoredCoding> stored;
    std::error_code error;
    const fs::file_time_type fileTime = fs::last_write_time(file, error);
    if (error) return stored;
    for (const StoredCoding &coding : kStoredCodings) {
        fs::path form = file;
        // += appends to the file name, giving x.js.br, where /= would start a new path component.
        form += coding.suffix;
        // The form may itself be a link, so it is resolved and checked against the root separately
        // from its file.
        fs::path real = fs::canonical(form, error);
        if (error || !fs::is_regular_file(real, error) || !inside(root, real)) continue;
        // brotli and gzip give a form its file's time, to the second.
        fs::file_time_type formTime = fs::last_write_time(real, error);
        // The file's time is cut to the second before comparing: a file written at 10.7 s has a
        // form stamped 10 s, which would otherwise look older and be skipped.
        if (!error && formTime >= std::chrono::floor<std::chrono::seconds>(fileTime)) stored.push_back(coding);
    }
    return stored;
}

std::optional<StoredCoding> chooseCoding(std::string_view acceptEncoding, const std::vector<StoredCoding> &stored) {
    // Runs parallel to `stored`. The -1 keeps "not named" apart from q=0, which is a refusal that
    // "*" must not override.
    std::vector<int> named(stored.size(), -1); // -1: not named
    int rest = -1;
    forEachElement(acceptEncoding, [&](std::string_view element) {
        std::size_t semicolon = std::min(element.find(';'), element.size());
        std::string_view coding = trimmed(element.substr(0, semicolon));
        int q = weight(element.substr(semicolon));
        if (coding == "*") rest = q;
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (sameCoding(coding, stored[i].name)) named[i] = q;
    });
    std::optional<StoredCoding> best;
    int bestWeight = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        int q = named[i] >= 0 ? named[i] : rest;
        // Strictly greater, starting from 0, so refused and unnamed codings never win and a tie
        // keeps the earlier one. With br and gzip stored, "br;q=0, *;q=0.5" gives br 0 and gzip
        // 500, so gzip is chosen.
        if (q > bestWeight) {
            best = stored[i];
            bestWeight = q;
        }
    }
    return best;
}

std::string entityTag(std::string_view content) {
    unsigned char hash[16];
    // Hashed without a key, so the same bytes get the same tag after a restart too.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(content.data()), content.size(),
                       nullptr, 0);
    // Two hex digits a byte and the NUL that sodium_bin2hex writes; the quotes added below are
    // part of the tag and are compared with it.
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return '"' + std::string(hex) + '"';
}

std::string httpDate(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    // A date with a four-digit year takes 29 characters and the NUL.
    char text[32];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday].data(), utc.tm_mday,
                  kMonths[utc.tm_mon].data(), utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<std::time_t> parseHttpDate(std::string_view text) {
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    if (std::find(kDays.begin(), kDays.end(), text.substr(0, 3)) == kDays.end()) return std::nullopt;
    auto month = std::find(kMonths.begin(), kMonths.end(), text.substr(8, 3));
    std::optional<int> day = digits(text.substr(5, 2)), year = digits(text.substr(12, 4)),
                       hour = digits(text.substr(17, 2)), minute = digits(text.substr(20, 2)),
                       second = digits(text.substr(23, 2));
    if (month == kMonths.end() || !day || !year || !hour || !minute || !second) return std::nullopt;
    // Second 60 is let through for leap seconds.
    if (*day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
    std::tm utc{};
    // tm counts years from 1900 and months from 0, so November 1994 becomes 94 and 10.
    utc.tm_year = *year - 1900;
    utc.tm_mon = int(month - kMonths.begin());
    utc.tm_mday = *day;
    utc.tm_hour = *hour;
    utc.tm_min = *minute;
    utc.tm_sec = *second;
    // timegm reads the fields as UTC; mktime would shift them by the server's time zone.
    return timegm(&utc);
}

std::optional<std::time_t> lastModified(std::time_t modified, std::time_t now) {
    if (modified >= now) return std::nullopt;
    return modified;
}

bool clientCopyIsCurrent(std::string_view ifNoneMatch, std::string_view ifModifiedSince, std::string_view tag,
                         std::optional<std::time_t> modified) {
    if (!ifNoneMatch.empty()) {
        bool match = false;
        forEachElement(ifNoneMatch, [&](std::string_view element) {
            if (element.starts_with("W/")) element.remove_prefix(2); // If-None-Match compares weakly
            match = match || element == "*" || element == tag;
        });
        return match;
    }
    std::optional<std::time_t> since = parseHttpDate(trimmed(ifModifiedSince));
    return modified && since && *modified <= *since;
}

} // namespace glintara::service
