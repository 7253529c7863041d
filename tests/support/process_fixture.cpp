/*
 * Starts a program in a child process with both output streams on pipes, and reads the two
 * together until both close. Reading them in one loop keeps the child from blocking on a full
 * pipe. Past the deadline the child's process group is killed, and the exit status is collected
 * last.
 */
#include "tests/support/process_fixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace glintara {

ProcessResult runProcess(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
                         int timeoutS) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // The child leads its own process group, which lets kill(-pid) reach its descendants too.
        setpgid(0, 0);
        for (const auto &[name, value] : env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; 127 is the shell's status for a command not found.
        _exit(127);
    }
    // The parent must drop its write ends, or read() would never report the end of the output.
    close(out[1]), close(err[1]);

    ProcessResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *sinks[2] = {&result.out, &result.err};
    time_t deadline = time(nullptr) + timeoutS;
    int open = 2;
    bool killed = false;
    while (open > 0) {
        // Whole seconds: started at second 100 with a timeout of 5, the kill comes at second 106.
        // The 200 ms poll below lets a silent child be checked too.
        if (!killed && time(nullptr) > deadline) {
            kill(-pid, SIGKILL);
            killed = true;
        }
        if (poll(fds, 2, 200) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, size_t(n));
            } else {
                close(fds[i].fd);
                // poll() skips negative descriptors, so a finished stream no longer wakes the
                // loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace glintara
