// Whether WebKit's web-process sandbox can run here. The sandbox is
// bubblewrap, and it cannot make its namespaces in some containers or without
// bwrap; a trial run of bwrap says which, once, at start.
#pragma once

#include <glib.h>

#include <string>

namespace glintara {

// The trial: its child and stderr while it runs, then why the sandbox cannot be used.
struct SandboxTrial {
    GPid pid = 0;
    int errors = -1;
    std::string problem;
};

// Starts bwrap from PATH in a child without waiting for it, so it runs while
// GTK starts; the problem is set at once when bwrap is missing or does not run.
SandboxTrial startSandboxTrial();

// Waits for the trial's child; afterwards the problem is empty when the
// sandbox can be used, else why not. Does nothing once finished.
void finishSandboxTrial(SandboxTrial &trial);

} // namespace glintara
