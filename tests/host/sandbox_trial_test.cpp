// The sandbox trial against stand-ins for bwrap on PATH.
#include "src/sandbox_trial.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "tests/host/update/update_fixture.h"

namespace glintara {
namespace {

// PATH is one folder, holding the stand-in when there is one, while the object lives.
class StandIn {
public:
    explicit StandIn(const std::optional<std::string> &script) {
        if (const char *path = std::getenv("PATH")) saved_ = path;
        if (script) {
            std::filesystem::path bwrap = dir_.path() / "bwrap";
            writeFile(bwrap, *script);
            chmod(bwrap.c_str(), 0755);
        }
        setenv("PATH", dir_.path().c_str(), 1);
    }
    ~StandIn() {
        if (saved_) setenv("PATH", saved_->c_str(), 1);
        else unsetenv("PATH");
    }

private:
    TempDir dir_;
    std::optional<std::string> saved_;
};

std::string trialProblem(const std::optional<std::string> &script) {
    StandIn standIn(script);
    SandboxTrial trial = startSandboxTrial();
    finishSandboxTrial(trial);
    EXPECT_EQ(trial.pid, 0);
    return trial.problem;
}

TEST(SandboxTrial, TheProblemSaysWhyBwrapCannotBeUsed) {
    const std::string cannot = "bwrap cannot make its namespaces here: ";
    struct {
        const char *name;
        std::optional<std::string> script;
        std::string problem;
    } cases[] = {
        {"missing", std::nullopt, "bubblewrap (bwrap) is not installed"},
        {"works", "#!/bin/sh\nexit 0\n", ""},
        {"refused", "#!/bin/sh\necho 'bwrap: No permissions to create new namespace' >&2\necho more >&2\nexit 1\n",
         cannot + "bwrap: No permissions to create new namespace"},
        {"killed", "#!/bin/sh\nkill -9 $$\n", cannot},
        // More than a pipe holds: read while it runs, or the trial would never end.
        {"talkative", "#!/bin/sh\n/usr/bin/head -c 200000 /dev/zero | /usr/bin/tr '\\0' x >&2\nexit 1\n",
         cannot + std::string(200000, 'x')},
    };
    for (const auto &c : cases) EXPECT_EQ(trialProblem(c.script), c.problem) << c.name;
}

TEST(SandboxTrial, ABwrapThatCannotStartIsAProblemAtOnce) {
    StandIn standIn("#!/nonexistent/interpreter\n");
    SandboxTrial trial = startSandboxTrial();
    EXPECT_EQ(trial.pid, 0);
    EXPECT_EQ(trial.problem.rfind("bwrap did not run: ", 0), 0u) << trial.problem;
    finishSandboxTrial(trial); // nothing to wait for
    EXPECT_EQ(trial.problem.rfind("bwrap did not run: ", 0), 0u) << trial.problem;
}

TEST(SandboxTrial, FinishingAgainKeepsTheAnswer) {
    StandIn standIn("#!/bin/sh\necho refused >&2\nexit 1\n");
    SandboxTrial trial = startSandboxTrial();
    EXPECT_NE(trial.pid, 0);
    finishSandboxTrial(trial);
    finishSandboxTrial(trial); // the shell finishes once more when a later launch hands over
    EXPECT_EQ(trial.problem, "bwrap cannot make its namespaces here: refused");
}

} // namespace
} // namespace glintara
