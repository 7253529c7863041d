/*
 * Writes a request to stderr as one line of space-separated fields, escaping the method and path
 * first.
 */
#include "service/request_log.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace glintara::service {

namespace {

std::string printable(std::string_view text) {
    std::string out;
    // The cut comes before escaping, so 300 bytes can grow to 900 characters. The loop variable is
    // unsigned because a negative char would widen and print as FFFFFFC3 instead of C3.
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
    // RFC 3339 in UTC, so lines from journald and from a file read the same.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char time[40];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S", &utc);
    // The nanoseconds become three padded digits: 7,000,000 gives .007.
    std::fprintf(stderr, "%s.%03ldZ %s %s %d %.1fms\n", time, now.tv_nsec / 1'000'000, printable(method).c_str(),
                 printable(path).c_str(), status, ms);
}

} // namespace glintara::service
