#include "meta/version.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

TEST(Version, IsNewer) {
    struct Case {
        const char *a, *b;
        bool newer;
    };
    const Case cases[] = {
        {"0.3.10", "0.3.9", true},
        {"0.4", "0.3.9", true},
        {"0.3.3", "0.3.3", false},
        {"1.0.0.1", "1.0.0", false}, // a fourth part is ignored
        {"1.0.0", "1.0.0.9", false},
        {"0.3.9", "0.3.10", false},
        {"1", "0.9.9", true},
        {"1.0", "1", false},
        {"2.x.1", "2.0.0", true}, // a part that is not all digits counts as 0
        {"2.1a.0", "2.0.9", false},
        {"2.-1.0", "2.0.0", false},
        {"2. 1.0", "2.0.0", false},
        {"", "0.0.0", false},
        {"0.0.1", "", true},
        {"1.007.0", "1.7.0", false}, // leading zeros do not count
        {"1.99999999999999999999.0", "1.99999999999999999998.0", true},
    };
    for (const Case &c : cases) EXPECT_EQ(isNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

} // namespace
} // namespace nimbra
