// Installing an update on Linux: the downloaded file is the program itself
// (its assets are embedded), written over the running program's file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glintara::update {

// The running program's file and its arguments (without the program), as the
// kernel knows them; read before the file is replaced.
std::string runningProgramPath();
std::vector<std::string> runningProgramArgs();

// Writes `file` (an ELF program) beside `programPath`, makes it executable and
// renames it over the program in one step. Empty on success, else why not. A
// program the Debian package installed (`packaged`), or one the user cannot
// write, is left to the system's package manager.
std::string replaceProgram(std::string_view file, const std::string &programPath, bool packaged);

// Starts `programPath` with `args` in place of this process. Returns only when
// that fails, with the reason.
std::string restartProgram(const std::string &programPath, const std::vector<std::string> &args);

} // namespace glintara::update
