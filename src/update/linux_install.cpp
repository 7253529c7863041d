/*
 * Swaps the running program's file for a downloaded one and, on request, continues as the new
 * program in the same process. installHere takes the path and arguments from /proc, lets
 * replaceProgram write and rename a temporary file, then exits or calls restartProgram. Failures
 * travel back as text.
 */
#include "src/update/linux_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "src/update/build_facts.h"
#include "src/update/install.h"

namespace glintara::update {

std::string runningProgramPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path, which replaceProgram refuses.
    return n > 0 ? std::string(path, size_t(n)) : "";
}

std::vector<std::string> runningProgramArgs() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    // Each argument ends in a zero byte, so empty ones survive: "app\0\0x\0" splits into "app", ""
    // and "x".
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\0', at);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    if (!args.empty()) args.erase(args.begin());
    return args;
}

std::string replaceProgram(std::string_view file, const std::string &programPath, bool packaged) {
    // The literal is split because "\x7fE" would be read as one longer hex escape.
    if (file.size() < 4 || file.substr(0, 4) != "\x7f"
                                                "ELF")
        return "invalid updater binary format";
    std::string folder = programPath.substr(0, programPath.rfind('/') + 1);
    if (packaged || programPath.empty() || access(programPath.c_str(), W_OK) != 0 ||
        access(folder.c_str(), W_OK | X_OK) != 0)
        return "glintara was installed by the system's package manager; update it there";

    // The temporary file shares the program's folder because rename cannot cross file systems.
    std::string temp = folder + ".glintara-update-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    // A short write advances `at` by what was written; an interrupted one is repeated from the
    // same place.
    for (size_t at = 0; problem.empty() && at < file.size();) {
        ssize_t n = write(fd, file.data() + at, file.size() - at);
        if (n < 0 && errno != EINTR) problem = std::strerror(errno);
        if (n > 0) at += size_t(n);
    }
    // mkstemp creates the file without execute permission. Syncing before the rename keeps a crash
    // from leaving the program's name on unwritten data.
    if (problem.empty() && (fchmod(fd, 0755) != 0 || fsync(fd) != 0)) problem = std::strerror(errno);
    if (close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    // The rename replaces the name only: the running process keeps its old file.
    if (problem.empty() && std::rename(temp.c_str(), programPath.c_str()) != 0) problem = std::strerror(errno);
    // On failure the old program is still in place, and only the temporary file has to go.
    if (!problem.empty()) unlink(temp.c_str());
    return problem;
}

std::string restartProgram(const std::string &programPath, const std::vector<std::string> &args) {
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(programPath.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(programPath.c_str(), argv.data());
    return std::string("the new version could not be started: ") + std::strerror(errno);
}

std::string installHere(const std::string &file, bool restart, const std::string &, InstallMode) {
    // Must be read before the replacement: afterwards the link names the old, deleted file.
    std::string program = runningProgramPath();
    std::vector<std::string> args = runningProgramArgs();
    bool packaged = buildFacts().kind == "deb";
    if (std::string problem = replaceProgram(file, program, packaged); !problem.empty()) return problem;
    if (!restart) std::exit(0);
    return restartProgram(program, args);
}

} // namespace glintara::update
