// Runs a program to its end with a changed environment, collecting its output.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace glintara {

struct ProcessResult {
    int status = -1; // exit status, or -1 when it did not exit by itself
    std::string out, err;
};

// `env` sets variables (an empty value removes the variable). The program and
// everything it started are killed after `timeoutS` seconds.
ProcessResult runProcess(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
                         int timeoutS);

} // namespace glintara
