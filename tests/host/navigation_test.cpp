/*
 * Runs a table of addresses through judgeNavigation, for a load in the window itself, and
 * judgeNewWindow, for a request to open another. Both take the address and whether the player
 * clicked, and answer Stay, OpenOutside or Drop. The two differ for the window's own pages alone:
 * these stay in place but do not get a second window.
 */
#include "src/navigation.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

using V = NavigationVerdict;

TEST(Navigation, TheWindowStaysOnThePrivateOrigin) {
    // A click matters for web, mail and telephone addresses, which go outside with it and are
    // dropped without it. It does not rescue other schemes. The private origin has to match whole:
    // a longer host or an added port is dropped.
    struct {
        const char *uri;
        bool clicked;
        V verdict, newWindow;
    } cases[] = {
        {"glintara://glintara.localhost/", false, V::Stay, V::Drop},
        {"glintara://glintara.localhost/?look=zoo", true, V::Stay, V::Drop},
        {"about:srcdoc", false, V::Stay, V::Drop},
        {"about:blank", false, V::Stay, V::Drop},
        {"https://nimbra.example/", true, V::OpenOutside, V::OpenOutside},
        {"http://nimbra.example/", true, V::OpenOutside, V::OpenOutside},
        {"mailto:hello@nimbra.example", true, V::OpenOutside, V::OpenOutside},
        {"tel:+4930123456", true, V::OpenOutside, V::OpenOutside},
        {"https://nimbra.example/", false, V::Drop, V::Drop}, // a script, not the player
        {"mailto:hello@nimbra.example", false, V::Drop, V::Drop},
        {"glintara://glintara.localhost.evil.example/", false, V::Drop, V::Drop},
        {"glintara://glintara.localhost:8080/", false, V::Drop, V::Drop},
        {"glintara://other.localhost/", true, V::Drop, V::Drop},
        {"file:///etc/passwd", true, V::Drop, V::Drop},
        {"data:text/html,<p>x</p>", true, V::Drop, V::Drop},
        {"blob:glintara://glintara.localhost/1", true, V::Drop, V::Drop},
        {"javascript:alert(1)", true, V::Drop, V::Drop},
        {"ftp://nimbra.example/", true, V::Drop, V::Drop},
        {"", true, V::Drop, V::Drop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.uri) + (c.clicked ? " clicked" : ""));
        EXPECT_EQ(judgeNavigation(c.uri, c.clicked), c.verdict);
        EXPECT_EQ(judgeNewWindow(c.uri, c.clicked), c.newWindow);
    }
}

} // namespace
} // namespace glintara
