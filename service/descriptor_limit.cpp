/*
 * Turns the process's descriptor limit into a connection cap, raising the soft limit first where
 * it can.
 */
#include "service/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace glintara::service {

namespace {

constexpr rlim_t kMostDescriptors = 65'536;
constexpr rlim_t kKept = 64;

} // namespace

std::size_t connectionsTheDescriptorsAllow() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1'000;
    rlim_t wanted = std::min(limit.rlim_max, kMostDescriptors);
    if (limit.rlim_cur < wanted) {
        rlimit raised = {wanted, limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit.rlim_cur = wanted;
    }
    // 1,024 gives 960; anything under 128 is taken as 128, so the unsigned subtraction cannot
    // wrap.
    return std::size_t(std::max<rlim_t>(limit.rlim_cur, 2 * kKept) - kKept);
}

} // namespace glintara::service
