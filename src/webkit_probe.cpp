/*
 * Drives the program's window from inside for tests and prints what it finds as one line of JSON.
 * probeAttach connects a Probe to the web view, and the rest runs as main loop callbacks. A
 * finished load either triggers the next kill of the web process or, once no kills are left, leads
 * to a resize, a wait and the test's script, after which finish completes the report and closes
 * the window. After the last kill the visible texts are recorded, and a button press may start
 * another load that reaches the script. A single Probe is the data pointer of every step.
 */
#include "src/probe.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glintara {
namespace {

struct Probe {
    // Both pointers are borrowed without a reference, so the probe relies on the window and view
    // staying alive until finish.
    GtkWindow *window;
    WebKitWebView *view;
    // Set by the first load that goes on to the script, so that later loads do not run it again.
    bool started = false;
    // Filled step by step and printed by finish.
    nlohmann::json report;
    int kills = 0;       // web processes still to kill (GLINTARA_PROBE_KILLS)
    int activations = 1; // the one that opened the window, then each later launch
};

std::string env(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

// When this process was launched, in ms since the epoch (from its start time in
// /proc, which is counted from boot in clock ticks).
double launchEpochMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name in field 2 stands in parentheses and may itself hold spaces or ")". Reading
    // therefore starts two characters after the last ")", at field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    // Twenty reads, from field 3 to field 22, leave the start time in `field`.
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    double startedAfterBoot = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    timespec boot{}, real{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    clock_gettime(CLOCK_REALTIME, &real);
    double nowMs = real.tv_sec * 1e3 + real.tv_nsec / 1e6;
    // With 100 ticks a second, a start at tick 500000 is 5000 s after boot; if the boot clock now
    // shows 5002.5 s, the process is 2500 ms old. CLOCK_BOOTTIME also counts time spent suspended.
    double ageMs = (boot.tv_sec + boot.tv_nsec / 1e9 - startedAfterBoot) * 1e3;
    return nowMs - ageMs;
}

// This process and all its descendants (the web view's own processes).
std::vector<pid_t> processTree(pid_t root) {
    std::vector<pid_t> tree{root};
    // The list grows while it is walked, so children of children are reached too. It is walked by
    // index because push_back may move the elements. A process that has ended has no file to read
    // and adds nothing.
    for (size_t i = 0; i < tree.size(); ++i) {
        std::ifstream children("/proc/" + std::to_string(tree[i]) + "/task/" + std::to_string(tree[i]) + "/children");
        for (pid_t child; children >> child;) tree.push_back(child);
    }
    return tree;
}

// The kernel cuts this name to 15 characters; it is empty once the process is gone.
std::string processName(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The namespaces a process lives in, as the kernel names them ("mnt:[4026531841]").
nlohmann::json namespaces(pid_t pid) {
    nlohmann::json ns = nlohmann::json::object();
    for (const char *kind : {"mnt", "pid", "net", "user", "ipc", "uts"}) {
        char target[128] = {};
        std::string link = "/proc/" + std::to_string(pid) + "/ns/" + kind;
        // readlink adds no terminating null, so the text is built from the returned length. A link
        // that cannot be read gives an empty text. Equal texts for two processes mean that they
        // share that namespace.
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        ns[kind] = n > 0 ? std::string(target, size_t(n)) : "";
    }
    return ns;
}

// Proportional set size in kB of this process and all its descendants, so
// shared libraries count once.
long treePssKb(pid_t root) {
    std::vector<pid_t> tree = processTree(root);
    long total = 0;
    for (pid_t pid : tree) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        // Takes the first word of each line and drops the rest. "Pss: 1200 kB" adds 1200, while
        // keys such as "Pss_Anon:" do not match. Memory of 400 kB shared by four processes counts
        // 100 in each.
        for (std::string key; rollup >> key;) {
            long kb = 0;
            if (key == "Pss:" && rollup >> kb) total += kb;
            rollup.ignore(1 << 20, '\n');
        }
    }
    return total;
}

// The texts a player sees: labels, and buttons by their label.
void collectTexts(GtkWidget *widget, nlohmann::json &labels, nlohmann::json &buttons) {
    // An unmapped widget is skipped together with everything inside it.
    if (!gtk_widget_get_mapped(widget)) return;
    if (GTK_IS_BUTTON(widget)) {
        const char *label = gtk_button_get_label(GTK_BUTTON(widget));
        buttons.push_back(label ? label : "");
        // Stopping here keeps the label inside the button from being listed a second time among
        // the labels.
        return;
    }
    if (GTK_IS_LABEL(widget)) labels.push_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget) && !WEBKIT_IS_WEB_VIEW(widget)) {
        // gtk_container_forall takes a plain function and one pointer, so the lambda cannot
        // capture; Sink carries both lists through that pointer. It can live on the stack because
        // the call visits all children before returning.
        struct Sink {
            nlohmann::json &labels, &buttons;
        } sink{labels, buttons};
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget *child, gpointer data) {
                auto *s = static_cast<Sink *>(data);
                collectTexts(child, s->labels, s->buttons);
            },
            &sink);
    }
}

// Searches depth first for a mapped button with exactly this label and returns the first one, or
// null.
GtkWidget *findButton(GtkWidget *widget, const std::string &label) {
    if (GTK_IS_BUTTON(widget) && gtk_widget_get_mapped(widget)) {
        const char *text = gtk_button_get_label(GTK_BUTTON(widget));
        return text && label == text ? widget : nullptr;
    }
    if (!GTK_IS_CONTAINER(widget) || WEBKIT_IS_WEB_VIEW(widget)) return nullptr;
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget *found = nullptr;
    for (GList *c = children; c && !found; c = c->next) found = findButton(GTK_WIDGET(c->data), label);
    // Only the list belongs to the caller; the widgets in it stay with their container.
    g_list_free(children);
    return found;
}

// The last step, reached from onScriptDone or, when no button was pressed, from afterKills.
void finish(Probe *probe) {
    GtkWidget *widget = GTK_WIDGET(probe->window);
    int x = 0, y = 0, w = 0, h = 0;
    gtk_window_get_position(probe->window, &x, &y);
    gtk_window_get_size(probe->window, &w, &h);
    GdkRectangle screen{};
    gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &screen);
    probe->report["x"] = x;
    probe->report["y"] = y;
    probe->report["width"] = w;
    probe->report["height"] = h;
    probe->report["viewWidth"] = gtk_widget_get_allocated_width(GTK_WIDGET(probe->view));
    probe->report["viewHeight"] = gtk_widget_get_allocated_height(GTK_WIDGET(probe->view));
    probe->report["screenWidth"] = screen.width;
    probe->report["screenHeight"] = screen.height;
    probe->report["title"] = gtk_window_get_title(probe->window);
    GList *icons = gtk_window_get_icon_list(probe->window);
    probe->report["icons"] = g_list_length(icons);
    // Frees the list alone; the icons still belong to the window.
    g_list_free(icons);
    probe->report["pssKb"] = treePssKb(getpid());
    probe->report["ns"] = namespaces(getpid());
    probe->report["processes"] = nlohmann::json::array();
    // This process is left out because its namespaces are already in "ns".
    for (pid_t pid : processTree(getpid()))
        if (pid != getpid())
            probe->report["processes"].push_back({{"pid", pid}, {"name", processName(pid)}, {"ns", namespaces(pid)}});
    int windows = 0;
    GList *toplevels = gtk_window_list_toplevels();
    // Counts visible top-level windows; popups such as menus have another window type and are
    // passed over.
    for (GList *t = toplevels; t; t = t->next)
        if (gtk_window_get_window_type(GTK_WINDOW(t->data)) == GTK_WINDOW_TOPLEVEL &&
            gtk_widget_get_visible(GTK_WIDGET(t->data)))
            ++windows;
    g_list_free(toplevels);
    probe->report["windows"] = windows;
    probe->report["activations"] = probe->activations;
    probe->report["uri"] = webkit_web_view_get_uri(probe->view) ? webkit_web_view_get_uri(probe->view) : "";

    std::string shot = env("GLINTARA_PROBE_SHOT");
    if (!shot.empty()) {
        GdkPixbuf *pixbuf = gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), 0, 0, w, h);
        // Without a picture the report is still printed.
        if (pixbuf) {
            gdk_pixbuf_save(pixbuf, shot.c_str(), "png", nullptr, nullptr);
            g_object_unref(pixbuf);
        }
    }
    // -1 keeps the JSON on one line, and `replace` substitutes invalid UTF-8, for instance in a
    // process name, where dump would otherwise throw.
    std::printf("%s\n", probe->report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    // Flushed first, since closing the window may end the program.
    std::fflush(stdout);
    gtk_window_close(probe->window);
}

void onPageResult(Probe *probe) {
    // Unwrap { paintEpoch, result } into the report.
    nlohmann::json page = probe->report.value("result", nlohmann::json());
    if (page.is_object()) {
        // With launchEpochMs 1000, a page value of {paintEpoch: 1500, result: 7} becomes result 7
        // and firstPaintMs 500. A missing result becomes null.
        probe->report["result"] = page.value("result", nlohmann::json());
        // paintEpoch is null when the page has recorded no first paint; firstPaintMs is then left
        // out.
        if (page["paintEpoch"].is_number())
            probe->report["firstPaintMs"] =
                page["paintEpoch"].get<double>() - probe->report["launchEpochMs"].get<double>();
    }
}

void onScriptDone(GObject *view, GAsyncResult *result, gpointer data) {
    auto *probe = static_cast<Probe *>(data);
    GError *error = nullptr;
    JSCValue *value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (error) {
        probe->report["error"] = error->message;
        g_error_free(error);
    } else {
        char *text = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
        // Parsing with exceptions off turns bad text into a discarded value instead of throwing
        // through GLib's C code.
        probe->report["result"] = text ? nlohmann::json::parse(text, nullptr, false) : nullptr;
        g_free(text);
        g_object_unref(value);
        onPageResult(probe);
    }
    // Runs after an error too, so a failing script still yields a report, with "error" in it.
    finish(probe);
}

// What the page reports about itself, then the test's own script.
void runScript(Probe *probe) {
    // The test's script becomes the body of an async function, so it may use `return` and `await`.
    // The newline after it keeps a trailing line comment from swallowing the closing brace.
    // timeOrigin plus startTime is in ms since the epoch, the same scale as launchEpochMs.
    std::string body = "const firstPaint = performance.getEntriesByName('first-contentful-paint')[0];\n"
                       "const paintEpoch = firstPaint ? performance.timeOrigin + firstPaint.startTime : null;\n"
                       "const result = await (async () => {\n" +
                       env("GLINTARA_PROBE_SCRIPT") +
                       "\n})();\n"
                       "return { paintEpoch, result };";
    webkit_web_view_call_async_javascript_function(probe->view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                   onScriptDone, probe);
}

// What the window shows once the last kill had time to take effect; then the
// button GLINTARA_PROBE_CLICK is pressed, or the probe ends.
gboolean afterKills(gpointer data) {
    auto *probe = static_cast<Probe *>(data);
    nlohmann::json labels = nlohmann::json::array(), buttons = nlohmann::json::array();
    collectTexts(GTK_WIDGET(probe->window), labels, buttons);
    probe->report["afterKills"] = {{"labels", labels}, {"buttons", buttons}};
    // `started` is still false here, because loads that led to a kill returned before setting it.
    // The load that follows the click can therefore reach the script.
    if (GtkWidget *button = findButton(GTK_WIDGET(probe->window), env("GLINTARA_PROBE_CLICK")))
        gtk_button_clicked(GTK_BUTTON(button)); // the page loads again and the script runs
    else finish(probe);
    return G_SOURCE_REMOVE;
}

// Kills the web process as a crash would.
gboolean killWebProcess(gpointer data) {
    auto *probe = static_cast<Probe *>(data);
    // The name lacks its last letter because the kernel keeps only 15 characters of it.
    for (pid_t pid : processTree(getpid()))
        if (processName(pid) == "WebKitWebProces") kill(pid, SIGKILL);
    // With two kills, the first load to finish leads to the first kill, and the next waits for
    // another finished load. That one brings the count to 0 and schedules afterKills three seconds
    // later.
    if (--probe->kills == 0) g_timeout_add(3000, afterKills, probe);
    return G_SOURCE_REMOVE;
}

void onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer data) {
    auto *probe = static_cast<Probe *>(data);
    if (event != WEBKIT_LOAD_FINISHED) return;
    if (probe->kills > 0) {
        g_timeout_add(500, killWebProcess, probe);
        return;
    }
    if (probe->started) return;
    probe->started = true;
    // Kept in a variable because `x` and `end` point into its characters.
    const std::string size = env("GLINTARA_PROBE_RESIZE"); // WxH
    char *x = nullptr, *end = nullptr;
    const long w = std::strtol(size.c_str(), &x, 10);
    const long h = *x == 'x' ? std::strtol(x + 1, &end, 10) : 0;
    // Resizes only when both numbers are there: "1280x720" does, but "1280x" leaves `end` at x +
    // 1, and without an "x" `end` stays null.
    if (x != size.c_str() && end && end != x + 1) gtk_window_resize(probe->window, int(w), int(h));
    // An unset variable gives 0, and the script then runs on a coming turn of the main loop.
    guint wait = guint(std::strtoul(env("GLINTARA_PROBE_WAIT_MS").c_str(), nullptr, 10));
    g_timeout_add(
        wait,
        [](gpointer data) -> gboolean {
            runScript(static_cast<Probe *>(data));
            return G_SOURCE_REMOVE;
        },
        probe);
}

} // namespace

void probeAttach(GtkWindow *window, WebKitWebView *view) {
    // The report starts as null and becomes an object when its first key is set.
    auto *probe = new Probe{window, view, false, {}};
    probe->report["launchEpochMs"] = launchEpochMs();
    // Unset gives 0, so the first finished load goes straight on to the script.
    probe->kills = int(std::strtol(env("GLINTARA_PROBE_KILLS").c_str(), nullptr, 10));
    // The swapped connection passes the probe as first argument. The plus turns the lambda into
    // the function pointer that G_CALLBACK can cast.
    if (GApplication *app = g_application_get_default())
        g_signal_connect_swapped(app, "activate", G_CALLBACK(+[](Probe *p) { ++p->activations; }), probe);
    // Nothing starts without a finished load, so this has to be connected before the page is done
    // loading.
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), probe);
}

} // namespace glintara
