#include "src/open_url.h"

#include <algorithm>
#include <cctype>

namespace glintara {
namespace {

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// %XX escapes decoded; anything else as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (text[i] == '%' && high >= 0 && low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069 in UTF-8.
bool hasDirectionControl(std::string_view text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        auto b0 = (unsigned char)text[i], b1 = (unsigned char)text[i + 1], b2 = (unsigned char)text[i + 2];
        if (b0 != 0xe2) continue;
        if (b1 == 0x80 && (b2 == 0x8e || b2 == 0x8f || (b2 >= 0xaa && b2 <= 0xae))) return true;
        if (b1 == 0x81 && b2 >= 0xa6 && b2 <= 0xa9) return true;
    }
    return false;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A mail address with, at most, a subject and a body: some mail programs attach
// local files named by other fields.
bool mailAllowed(std::string_view url) {
    size_t query = url.find('?');
    if (query == std::string_view::npos) return true;
    std::string_view fields = url.substr(query + 1);
    for (size_t start = 0; start <= fields.size();) {
        size_t end = std::min(fields.find('&', start), fields.size());
        std::string_view field = fields.substr(start, end - start);
        size_t equals = field.find('=');
        if (equals == std::string_view::npos) return false;
        std::string name = percentDecoded(field.substr(0, equals));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (name != "subject" && name != "body") return false;
        start = end + 1;
    }
    return true;
}

// One of the build's own addresses: the same origin, or below the same folder,
// with no way to step out of it.
bool webAllowed(std::string_view url, const std::vector<std::string> &own) {
    std::string decoded = percentDecoded(url);
    if (decoded.find('\\') != std::string::npos || decoded.find("/..") != std::string::npos ||
        decoded.find("/./") != std::string::npos)
        return false;
    for (const std::string &address : own) {
        if (address.empty() || !startsWith(url, address)) continue;
        // A share link ending in "?text=": the rest is that one parameter's value, no other.
        if (address.back() == '=') return url.find_first_of("&#", address.size()) == std::string_view::npos;
        if (address.back() == '/' || url.size() == address.size()) return true;
        char next = url[address.size()];
        if (next == '/' || next == '?' || next == '#') return true;
    }
    return false;
}

} // namespace

bool urlAllowed(std::string_view url, const std::vector<std::string> &webAddresses) {
    if (url.size() > kMaxOpenUrl) return false;
    for (unsigned char ch : url)
        if (ch < 0x20 || ch == 0x7f) return false;
    if (hasDirectionControl(url) || hasDirectionControl(percentDecoded(url))) return false;
    if (startsWith(url, "tel:")) return true;
    if (startsWith(url, "mailto:")) return mailAllowed(url);
    if (startsWith(url, "https://")) return webAllowed(url, webAddresses);
    return false;
}

Command openUrlCommand(UrlLauncher launch, std::vector<std::string> webAddresses) {
    return [launch = std::move(launch), webAddresses = std::move(webAddresses)](const nlohmann::json &args,
                                                                                const Settle &settle) {
        auto url = args.find("url");
        if (url == args.end() || !url->is_string()) {
            settle.reject("open_url needs a url text");
            return;
        }
        const std::string &text = url->get_ref<const std::string &>();
        if (!urlAllowed(text, webAddresses)) {
            // Quote a little of it: the page may send anything.
            settle.reject("not allowed to open this address: " + text.substr(0, 200));
            return;
        }
        launch(text, [settle](const std::string &error) {
            if (error.empty()) settle.resolve(nullptr);
            else settle.reject(error);
        });
    };
}

} // namespace glintara
