/*
 * Runs `true` under bwrap with its namespaces unshared and judges by the exit status. The start
 * leaves the child's pid and the read end of its stderr in the trial; the finish drains, closes
 * and reaps them.
 */
#include "src/sandbox_trial.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace glintara {

SandboxTrial startSandboxTrial() {
    SandboxTrial trial;
    char *bwrap = g_find_program_in_path("bwrap");
    if (!bwrap) {
        trial.problem = "bubblewrap (bwrap) is not installed";
        return trial;
    }
    const char *argv[] = {
        bwrap,  "--unshare-all", "--die-with-parent", "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev",
        "true", nullptr};
    // Without DO_NOT_REAP_CHILD, GLib would detach the child and waitpid could not get its status.
    GError *error = nullptr;
    auto flags = GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL);
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char **>(argv), nullptr, flags, nullptr, nullptr, &trial.pid,
                                  nullptr, nullptr, &trial.errors, &error)) {
        trial.problem = std::string("bwrap did not run: ") + error->message;
        g_error_free(error);
    }
    g_free(bwrap);
    return trial;
}

void finishSandboxTrial(SandboxTrial &trial) {
    if (!trial.pid) return;
    std::string text;
    char buffer[512];
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(trial.errors, buffer, sizeof buffer)) != 0;)
        if (n > 0) text.append(buffer, size_t(n));
        else if (errno != EINTR) break;
    close(trial.errors);
    int status = 0;
    while (waitpid(trial.pid, &status, 0) < 0 && errno == EINTR) {}
    g_spawn_close_pid(trial.pid);
    trial.pid = 0;
    // Only the first line of stderr is quoted; with no newline, substr keeps the whole text.
    if (!g_spawn_check_wait_status(status, nullptr))
        trial.problem = "bwrap cannot make its namespaces here: " + text.substr(0, text.find('\n'));
}

} // namespace glintara
