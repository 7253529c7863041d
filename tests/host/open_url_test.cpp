#include "src/open_url.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(OpenUrl, OnlyMailTelephoneAndWebAddresses) {
    struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://nimbra.example/games", true},
        {"http://nimbra.example", true},
        {"mailto:hello@nimbra.example?subject=glintara", true},
        {"tel:+4930123456", true},
        {"https://example.com/a b", true}, // the handler gets it as one argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"glintara://glintara.localhost/", false},
        {"ftp://example.com", false},
        {" https://example.com", false},
        {"\thttps://example.com", false},
        {"HTTPS://example.com", false},
        {"Mailto:a@b.example", false},
        {"https:example.com", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(urlAllowed(c.url), c.allowed) << c.url;
}

struct Outcome {
    bool settled = false;
    nlohmann::json result;
    std::string error;
};

Settle recorder(Outcome &o) {
    return {[&o](const nlohmann::json &r) { o.settled = true, o.result = r; },
            [&o](const std::string &e) { o.settled = true, o.error = e; }};
}

TEST(OpenUrl, HandsAllowedAddressesToTheLauncherOnly) {
    std::vector<std::string> launched;
    std::string system_error;
    Command open = openUrlCommand([&](const std::string &url, std::function<void(const std::string &)> done) {
        launched.push_back(url);
        done(system_error);
    });

    Outcome ok;
    open({{"url", "https://nimbra.example"}}, recorder(ok));
    EXPECT_TRUE(ok.settled);
    EXPECT_TRUE(ok.result.is_null());
    EXPECT_EQ(ok.error, "");

    Outcome refused;
    open({{"url", "file:///etc/passwd"}}, recorder(refused));
    EXPECT_NE(refused.error.find("not allowed"), std::string::npos);

    system_error = "no handler for this scheme";
    Outcome failed;
    open({{"url", "tel:123"}}, recorder(failed));
    EXPECT_EQ(failed.error, "no handler for this scheme");

    EXPECT_EQ(launched, (std::vector<std::string>{"https://nimbra.example", "tel:123"}));
}

TEST(OpenUrl, RejectsMissingOrNonTextAddresses) {
    int launches = 0;
    Command open = openUrlCommand([&](const std::string &, std::function<void(const std::string &)> done) {
        ++launches;
        done("");
    });
    for (const nlohmann::json &args :
         {nlohmann::json::object(), nlohmann::json{{"url", 42}}, nlohmann::json{{"url", nullptr}},
          nlohmann::json{{"href", "https://a.example"}}}) {
        Outcome o;
        open(args, recorder(o));
        EXPECT_TRUE(o.settled && !o.error.empty()) << args.dump();
    }
    EXPECT_EQ(launches, 0);
}

} // namespace
} // namespace glintara
