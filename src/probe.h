// Test builds only: lets the window tests observe the running program.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace glintara {

// Reads GLINTARA_PROBE_* from the environment. Once the entry page has loaded
// it asks for the size GLINTARA_PROBE_RESIZE ("<w>x<h>") as a player dragging
// the frame would; once GLINTARA_PROBE_WAIT_MS passed, runs GLINTARA_PROBE_SCRIPT (the body of
// an async function) in the page, saves the window to GLINTARA_PROBE_SHOT (a
// PNG) if set, prints one JSON line with the window's geometry and icons, the
// script's result, the page's first paint and the memory of the program's
// processes (with the namespaces each runs in), and closes the window as a
// player would. With GLINTARA_PROBE_KILLS=<n> it first kills the web process
// after each of n loads, then reports the window's labels and buttons and
// presses GLINTARA_PROBE_CLICK if the window offers it.
void probeAttach(GtkWindow *window, WebKitWebView *view);

} // namespace glintara
