// Options from the environment: each flag's variable becomes its words, read before the command
// line so that a flag given there wins (tested through the program in service_config_test.cpp).
#include "service/option_environment.h"

#include <map>

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

constexpr Flag kFlags[] = {{"--help", 0}, {"--forwarded-for", 0}, {"--db"}, {"--max-connections-per-address"}};

TEST(OptionEnvironment, EachVariableStandsForItsFlag) {
    using Words = std::vector<std::string>;
    struct Case {
        std::map<std::string, std::string> env;
        std::variant<Words, std::string> expected;
    };
    const Case cases[] = {
        {{}, Words{}},
        {{{"GLINTARA_DB", "/var/lib/g.db"}, {"GLINTARA_MAX_CONNECTIONS_PER_ADDRESS", "8"}},
         Words{"--db", "/var/lib/g.db", "--max-connections-per-address", "8"}},
        // A value is handed on as it is, even one the option will refuse or one like a flag.
        {{{"GLINTARA_DB", ""}}, Words{"--db", ""}},
        {{{"GLINTARA_DB", "--help"}}, Words{"--db", "--help"}},
        {{{"GLINTARA_FORWARDED_FOR", "1"}}, Words{"--forwarded-for"}},
        {{{"GLINTARA_FORWARDED_FOR", "yes"}}, Words{"--forwarded-for"}},
        {{{"GLINTARA_FORWARDED_FOR", "0"}}, Words{}},
        {{{"GLINTARA_FORWARDED_FOR", ""}}, Words{}},
        {{{"GLINTARA_FORWARDED_FOR", "on"}}, std::string("GLINTARA_FORWARDED_FOR must be 1 or 0")},
        // --help is asked for on the command line only.
        {{{"GLINTARA_HELP", "1"}}, Words{}},
        {{{"glintara_db", "/x"}, {"DB", "/y"}}, Words{}},
    };
    for (const Case &c : cases) {
        auto lookup = [&](const char *name) {
            auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(environmentWords(kFlags, lookup), c.expected) << ::testing::PrintToString(c.env);
    }
}

TEST(OptionEnvironment, HelpNamesEveryVariableButHelps) {
    const std::string help = environmentHelp(kFlags);
    for (const char *name : {"GLINTARA_FORWARDED_FOR", "GLINTARA_DB", "GLINTARA_MAX_CONNECTIONS_PER_ADDRESS"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_EQ(help.find("GLINTARA_HELP"), std::string::npos);
}

} // namespace
} // namespace glintara::service
