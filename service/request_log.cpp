#include "service/request_log.h"

#include <cstdio>
#include <string>

namespace glintara::service {

namespace {

std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 300)) {
        if (c >= 0x21 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

void logRequest(std::string_view method, std::string_view path, int status, double ms) {
    std::fprintf(stderr, "%s %s %d %.1fms\n", printable(method).c_str(), printable(path).c_str(), status, ms);
}

} // namespace glintara::service
