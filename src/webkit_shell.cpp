// The WebKitGTK backend of the shell: a GTK 3 application with one window
// holding a WebKitGTK 4.1 web view, the private origin as a custom URI scheme
// and the bridge as a script message handler with replies, reachable only from
// an isolated script world. Everything WebKitGTK-specific lives here.
#include "src/shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>

#include "src/bridge.h"
#include "base/host_names.h"
#include "src/navigation.h"
#include "src/profile_dirs.h"
#include "src/sandbox_trial.h"

#ifdef GLINTARA_PROBE
#include "src/probe.h"
#endif

namespace glintara {
namespace {

// The bridge's message handler lives in this script world only: page scripts
// and every frame run in the main world and never see it. A relay placed in
// the top frame of the private origin passes the page's messages on.
constexpr const char *kHandler = "glintara";
constexpr const char *kWorld = "glintara-bridge";

// The page's side (main world): a message text goes out as a request event on
// the document, its answer comes back as an answer event with the same number.
constexpr const char *kPost = R"JS((() => {
  const waiting = new Map();
  let next = 1;
  document.addEventListener("glintara-bridge-answer", (e) => {
    if (typeof e.detail !== "string") return;
    const at = e.detail.indexOf(" ");
    const id = Number(e.detail.slice(0, at));
    const settle = waiting.get(id);
    if (!settle) return;
    waiting.delete(id);
    settle(e.detail.slice(at + 1));
  });
  return (m) => new Promise((settle) => {
    const id = next++;
    waiting.set(id, settle);
    document.dispatchEvent(new CustomEvent("glintara-bridge-request", { detail: id + " " + m }));
  });
})())JS";

// The relay (isolated world). Oversized messages are answered here, before the
// host copies anything.
constexpr const char *kRelay = R"JS((() => {
  const handler = window.webkit.messageHandlers.glintara;
  document.addEventListener("glintara-bridge-request", (e) => {
    if (typeof e.detail !== "string") return;
    const at = e.detail.indexOf(" ");
    const id = e.detail.slice(0, at);
    const message = e.detail.slice(at + 1);
    const answer = (text) =>
      document.dispatchEvent(new CustomEvent("glintara-bridge-answer", { detail: id + " " + text }));
    if (message.length > @MAX@) return answer(JSON.stringify({ error: "message too large" }));
    handler.postMessage(message).then(answer, (error) => answer(JSON.stringify({ error: String(error) })));
  });
})();
)JS";

// What the window shows when the web process keeps dying: constant text only.
constexpr const char *kStoppedMarkup = "<span size=\"x-large\">glintara stopped unexpectedly</span>";

struct Shell {
    const ShellSetup *setup = nullptr;
    GtkApplication *app = nullptr;
    GtkWidget *window = nullptr;
    GtkStack *stack = nullptr; // "game" (the view) or "stopped"
    WebKitWebView *view = nullptr;
    SandboxTrial sandboxTrial;          // running beside GTK's start
    bool sandboxed = false;             // decided before the window opens
    std::string sandboxProblem;         // why not, if not
    bool committed = false;             // the entry page has started to load
    std::string failure;                // why the start failed, if it did
    gint64 lastReload = G_MININT64 / 2; // after a crash of the web view's process
};

// The running shell, for the functions that reach it from host components.
Shell *running = nullptr;

std::string originPrefix() { return std::string(host_names::kOrigin) + "/"; }

bool onPrivateOrigin(const char *uri) {
    return uri && std::string_view(uri).substr(0, originPrefix().size()) == originPrefix();
}

void onSchemeRequest(WebKitURISchemeRequest *request, gpointer data) {
    auto *shell = static_cast<Shell *>(data);
    if (!onPrivateOrigin(webkit_uri_scheme_request_get_uri(request))) {
        GError *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown host");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const char *method = webkit_uri_scheme_request_get_http_method(request);
    AssetResponse answer = shell->setup->serve(method ? method : "GET", webkit_uri_scheme_request_get_path(request));

    gsize size = answer.body.size();
    GBytes *bytes = g_bytes_new(answer.body.data(), size);
    GInputStream *stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse *response = webkit_uri_scheme_response_new(stream, gint64(size));
    webkit_uri_scheme_response_set_status(response, guint(answer.status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.contentType.c_str());
    SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // With headers given, WebKit takes the type from them (WebAssembly streaming needs it).
    soup_message_headers_set_content_type(headers, answer.contentType.c_str(), nullptr);
    for (const auto &[name, value] : answer.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

gboolean onMessage(WebKitUserContentManager *, JSCValue *value, WebKitScriptMessageReply *reply, gpointer data) {
    auto *shell = static_cast<Shell *>(data);
    std::string message;
    if (jsc_value_is_string(value)) {
        char *text = jsc_value_to_string(value);
        message = text;
        g_free(text);
    }
    // Only the private origin speaks for the window; the relay is placed nowhere
    // else, and this holds even if it were.
    std::string label = onPrivateOrigin(webkit_web_view_get_uri(shell->view)) ? shell->setup->config.window.label : "";
    JSCContext *context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    webkit_script_message_reply_ref(reply);
    shell->setup->receive(label, message, [context, reply](const std::string &answer) {
        JSCValue *result = jsc_value_new_string(context, answer.c_str());
        webkit_script_message_reply_return_value(reply, result);
        g_object_unref(result);
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    });
    return TRUE;
}

void onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<Shell *>(data)->committed = true;
}

// Navigations stay on the private origin; a link the player clicked to the
// outside goes to the URL opener; nothing opens a new window.
gboolean onDecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision, WebKitPolicyDecisionType type, gpointer data) {
    auto *shell = static_cast<Shell *>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Whatever WebKit would only save to disk is not shown either.
        if (!webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }
    WebKitNavigationAction *action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string target = uri ? uri : "";
    bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
                   webkit_navigation_action_is_user_gesture(action);
    NavigationVerdict verdict = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                    ? judgeNewWindow(target, clicked)
                                    : judgeNavigation(target, clicked);
    if (verdict == NavigationVerdict::Stay) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    if (verdict == NavigationVerdict::OpenOutside) shell->setup->openOutside(target);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The game needs no downloads; none is ever written.
void onDownloadStarted(WebKitWebContext *, WebKitDownload *download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(+[](WebKitDownload *d, char *, gpointer) -> gboolean {
                         webkit_download_cancel(d);
                         return TRUE;
                     }),
                     nullptr);
    webkit_download_cancel(download);
}

const char *terminationText(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "ran out of memory";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "was ended by the program";
    }
    return "ended";
}

void onWebProcessTerminated(WebKitWebView *view, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto *shell = static_cast<Shell *>(data);
    std::fprintf(stderr, "glintara: the web view's process %s\n", terminationText(reason));
    if (!shell->committed) {
        // Never got going: a start failure, not a crash to recover from.
        shell->failure = std::string("the web view's process ") + terminationText(reason);
        gtk_widget_destroy(shell->window);
        return;
    }
    // Progress lives in local storage, so a fresh page picks up where it was;
    // a page that keeps crashing at once is not reloaded forever, and the player
    // chooses instead.
    gint64 now = g_get_monotonic_time();
    if (now - shell->lastReload < 10 * G_USEC_PER_SEC) {
        gtk_stack_set_visible_child_name(shell->stack, "stopped");
        return;
    }
    shell->lastReload = now;
    webkit_web_view_reload(view);
}

gboolean onLoadFailed(WebKitWebView *, WebKitLoadEvent, char *uri, GError *error, gpointer data) {
    auto *shell = static_cast<Shell *>(data);
    if (!shell->committed && uri && std::string_view(uri) == host_names::kEntryUrl) {
        shell->failure = std::string("the entry page did not load: ") + error->message;
        gtk_widget_destroy(shell->window);
    }
    return FALSE;
}

void addPageScript(WebKitUserContentManager *content, const std::string &source, const char *world = nullptr) {
    std::string pattern = originPrefix() + "*";
    const char *allow[] = {pattern.c_str(), nullptr};
    WebKitUserScript *script =
        world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, allow, nullptr)
              : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

void setIcons(GtkWindow *window, const std::vector<std::string> &icons) {
    GList *list = nullptr;
    for (const std::string &png : icons) {
        GdkPixbufLoader *loader = gdk_pixbuf_loader_new();
        bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar *>(png.data()), png.size(), nullptr) &&
                  gdk_pixbuf_loader_close(loader, nullptr);
        GdkPixbuf *pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
        if (pixbuf) list = g_list_append(list, g_object_ref(pixbuf));
        g_object_unref(loader);
    }
    gtk_window_set_icon_list(window, list);
    g_list_free_full(list, g_object_unref);
}

// Local storage and the cache in the profile folders.
WebKitWebContext *makeContext(const ProfileDirs &profile) {
    WebKitWebsiteDataManager *manager = webkit_website_data_manager_new(
        "base-data-directory", profile.data.c_str(), "base-cache-directory", profile.cache.c_str(), nullptr);
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context;
}

// Without a GPU render node (virtual and remote displays) WebKit's DMA-BUF
// renderer leaves the window empty; its shared-memory path paints everywhere.
void avoidDmabufWithoutGpu() {
    bool renderNode = false;
    if (GDir *dri = g_dir_open("/dev/dri", 0, nullptr)) {
        while (const char *name = g_dir_read_name(dri))
            if (g_str_has_prefix(name, "renderD")) renderNode = true;
        g_dir_close(dri);
    }
    if (!renderNode) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

void addCss(GtkWidget *widget, const std::string &rule) {
    GtkCssProvider *css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

// The way out when the web process keeps dying: Reload (the entry page, in a
// new web process) or Quit.
GtkWidget *stoppedPage(Shell *shell) {
    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 18);
    gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
    GtkWidget *label = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(label), kStoppedMarkup);
    addCss(label, "label { color: #f2f4f8; }");
    GtkWidget *buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_widget_set_halign(buttons, GTK_ALIGN_CENTER);
    GtkWidget *reload = gtk_button_new_with_label("Reload");
    GtkWidget *quit = gtk_button_new_with_label("Quit");
    g_signal_connect(reload, "clicked", G_CALLBACK(+[](GtkButton *, Shell *s) {
                         s->lastReload = g_get_monotonic_time();
                         gtk_stack_set_visible_child_name(s->stack, "game");
                         webkit_web_view_load_uri(s->view, std::string(host_names::kEntryUrl).c_str());
                     }),
                     shell);
    g_signal_connect_swapped(quit, "clicked", G_CALLBACK(gtk_window_close), shell->window);
    gtk_container_add(GTK_CONTAINER(buttons), reload);
    gtk_container_add(GTK_CONTAINER(buttons), quit);
    gtk_container_add(GTK_CONTAINER(box), label);
    gtk_container_add(GTK_CONTAINER(box), buttons);
    return box;
}

// The main window and its web view; on failure, shell->failure says why.
void openWindow(Shell *shell) {
    const ShellSetup &setup = *shell->setup;
    const WindowSettings &settings = setup.config.window;
    Rgb rgb;
    parseRgb(settings.background, rgb);
    GdkRGBA background = {rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, 1.0};

    WebKitWebContext *context = makeContext(userProfileDirs(setup.config.identity.id));
    // Before the first web process starts, or not at all.
    webkit_web_context_set_sandbox_enabled(context, shell->sandboxed);
    g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
    std::string scheme(host_names::kScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), onSchemeRequest, shell, nullptr);
    WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    WebKitUserContentManager *content = webkit_user_content_manager_new();
    g_signal_connect(content, (std::string("script-message-with-reply-received::") + kHandler).c_str(),
                     G_CALLBACK(onMessage), shell);
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandler, kWorld)) {
        shell->failure = "the script bridge could not be registered";
        g_object_unref(content);
        g_object_unref(context);
        return;
    }
    std::string relay = kRelay;
    relay.replace(relay.find("@MAX@"), 5, std::to_string(kMaxBridgeMessage));
    addPageScript(content, relay, kWorld);
    addPageScript(content, bridgeScript(kPost, setup.config.serviceOrigin));
    for (const std::string &script : setup.pageScripts) addPageScript(content, script);

    shell->view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    g_object_unref(content);
    g_object_unref(context);
    if (!shell->view) {
        shell->failure = "the web view could not be created";
        return;
    }
    webkit_web_view_set_background_color(shell->view, &background);
    gtk_widget_set_size_request(GTK_WIDGET(shell->view), settings.minWidth, settings.minHeight);
    g_signal_connect(shell->view, "load-changed", G_CALLBACK(onLoadChanged), shell);
    g_signal_connect(shell->view, "load-failed", G_CALLBACK(onLoadFailed), shell);
    g_signal_connect(shell->view, "decide-policy", G_CALLBACK(onDecidePolicy), shell);
    g_signal_connect(shell->view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), shell);

    shell->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow *window = GTK_WINDOW(shell->window);
    gtk_window_set_application(window, shell->app);
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, settings.width, settings.height);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, settings.resizable);
    addCss(shell->window, "window { background-color: " + settings.background + "; }"); // checked as #rrggbb

    shell->stack = GTK_STACK(gtk_stack_new());
    gtk_stack_add_named(shell->stack, GTK_WIDGET(shell->view), "game");
    gtk_stack_add_named(shell->stack, stoppedPage(shell), "stopped");
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell->stack));

#ifdef GLINTARA_PROBE
    probeAttach(window, shell->view);
#endif
    webkit_web_view_load_uri(shell->view, std::string(host_names::kEntryUrl).c_str());
    setIcons(window, setup.icons); // decoded while the web process starts
    gtk_widget_show_all(shell->window);
    gtk_stack_set_visible_child_name(shell->stack, "game");
}

// The first launch opens the window; every later one (a second start of the
// program, through the session bus) brings it to the front.
void onActivate(GtkApplication *, gpointer data) {
    auto *shell = static_cast<Shell *>(data);
    if (shell->window) {
        gtk_window_present(GTK_WINDOW(shell->window));
        return;
    }
    finishSandboxTrial(shell->sandboxTrial);
    shell->sandboxProblem = shell->sandboxTrial.problem;
    shell->sandboxed = shell->sandboxProblem.empty();
    if (!shell->sandboxProblem.empty())
        std::fprintf(stderr, "glintara: the web view runs without its sandbox: %s\n", shell->sandboxProblem.c_str());
    // A sandboxed web process reaches the accessibility bus through a proxy of the
    // session bus; with no session bus there is none, and WebKit is told so rather
    // than have the web process warn that it cannot connect.
    if (shell->sandboxed && !g_application_get_dbus_connection(G_APPLICATION(shell->app)))
        g_setenv("WEBKIT_A11Y_BUS_ADDRESS", "", FALSE);
    openWindow(shell);
}

} // namespace

bool runShell(const ShellSetup &setup, std::string &error) {
    // The window's class and Wayland app id: desktops match it to the desktop entry.
    g_set_prgname(setup.config.identity.id.c_str());
    g_set_application_name(setup.config.identity.productName.c_str());
    if (std::string problem = prepareProfile(userProfileDirs(setup.config.identity.id)); !problem.empty()) {
        error = problem;
        return false;
    }
    avoidDmabufWithoutGpu();
    Shell shell;
    shell.sandboxTrial = startSandboxTrial();
    if (!gtk_init_check(nullptr, nullptr)) {
        finishSandboxTrial(shell.sandboxTrial);
        error = "cannot open the display";
        return false;
    }

    shell.setup = &setup;
    running = &shell;
    // Without a session bus GLib runs the application on its own, unguarded.
    shell.app = gtk_application_new(setup.config.identity.id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(shell.app, "activate", G_CALLBACK(onActivate), &shell);
    g_application_run(G_APPLICATION(shell.app), 0, nullptr);
    finishSandboxTrial(shell.sandboxTrial); // a later launch hands over without opening a window
    g_object_unref(shell.app);
    running = nullptr;

    if (!shell.failure.empty()) {
        error = shell.failure;
        return false;
    }
    return true;
}

void runOnWindowThread(std::function<void()> work) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()> *>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
}

void runInPage(const std::string &script) {
    // Only the game's own page gets host callbacks.
    if (!running || !running->view || !onPrivateOrigin(webkit_web_view_get_uri(running->view))) return;
    webkit_web_view_evaluate_javascript(running->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void launchDefaultHandler(const std::string &url, std::function<void(const std::string &)> done) {
    auto *pending = new std::function<void(const std::string &)>(std::move(done));
    GdkAppLaunchContext *launch = gdk_display_get_app_launch_context(gdk_display_get_default());
    g_app_info_launch_default_for_uri_async(
        url.c_str(), G_APP_LAUNCH_CONTEXT(launch), nullptr,
        [](GObject *, GAsyncResult *result, gpointer data) {
            std::unique_ptr<std::function<void(const std::string &)>> finish(
                static_cast<std::function<void(const std::string &)> *>(data));
            GError *error = nullptr;
            if (g_app_info_launch_default_for_uri_finish(result, &error)) {
                (*finish)("");
            } else {
                (*finish)(error->message);
                g_error_free(error);
            }
        },
        pending);
    g_object_unref(launch);
}

} // namespace glintara
