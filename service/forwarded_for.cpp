/*
 * Picks the text after the last comma and trims spaces and tabs, so "a, b " gives "b".
 */
#include "service/forwarded_for.h"

namespace glintara::service {

std::string forwardedClient(std::string_view joined, const std::string &peer) {
    std::size_t comma = joined.rfind(',');
    std::string_view last = comma == std::string_view::npos ? joined : joined.substr(comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    // A trailing comma, as in "a,", also ends here with the peer.
    return last.empty() ? peer : std::string(last);
}

} // namespace glintara::service
