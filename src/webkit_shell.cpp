// The WebKitGTK backend of the shell: a GTK 3 window holding a WebKitGTK 4.1
// web view, the private origin as a custom URI scheme and the bridge as a
// script message handler with replies. Everything WebKitGTK-specific lives here.
#include "src/shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "src/bridge.h"
#include "src/host_names.h"

#ifdef GLINTARA_PROBE
#include "src/probe.h"
#endif

namespace glintara {
namespace {

// The page posts message texts to this handler; the answer comes back as the
// promise postMessage returns.
constexpr const char *kHandler = "glintara";
constexpr const char *kPost = "(m) => window.webkit.messageHandlers.glintara.postMessage(m)";

struct Shell {
    const ShellSetup *setup = nullptr;
    GtkWidget *window = nullptr;
    WebKitWebView *view = nullptr;
    bool committed = false;             // the entry page has started to load
    std::string failure;                // why the start failed, if it did
    gint64 lastReload = G_MININT64 / 2; // after a crash of the web view's process
};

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
    // Only pages of the private origin speak for the window; anything else the
    // view may have navigated to holds no grants.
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

void onWebProcessTerminated(WebKitWebView *view, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto *shell = static_cast<Shell *>(data);
    if (!shell->committed) {
        // Never got going: a start failure, not a crash to recover from.
        shell->failure = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the web view ran out of memory"
                                                                            : "the web view's process ended";
        gtk_widget_destroy(shell->window);
        return;
    }
    // Progress lives in local storage, so a fresh page picks up where it was;
    // but a page that keeps crashing at once is not reloaded forever.
    gint64 now = g_get_monotonic_time();
    if (now - shell->lastReload < 10 * G_USEC_PER_SEC) return;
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

void addPageScript(WebKitUserContentManager *content, const std::string &source) {
    std::string pattern = originPrefix() + "*";
    const char *allow[] = {pattern.c_str(), nullptr};
    WebKitUserScript *script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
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

// The persistent profile: local storage must survive restarts and updates, so
// it lives in the user's data folder, never next to the program.
WebKitWebContext *makeContext(const std::string &id) {
    char *data = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
    char *cache = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
    WebKitWebsiteDataManager *manager =
        webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache, nullptr);
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    g_free(data);
    g_free(cache);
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

} // namespace

bool runShell(const ShellSetup &setup, std::string &error) {
    // The window's class and Wayland app id: desktops match it to the desktop entry.
    g_set_prgname(setup.config.identity.id.c_str());
    g_set_application_name(setup.config.identity.productName.c_str());
    avoidDmabufWithoutGpu();
    if (!gtk_init_check(nullptr, nullptr)) {
        error = "cannot open the display";
        return false;
    }
    const WindowSettings &settings = setup.config.window;
    Rgb rgb;
    parseRgb(settings.background, rgb);
    GdkRGBA background = {rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, 1.0};

    Shell shell;
    shell.setup = &setup;

    WebKitWebContext *context = makeContext(setup.config.identity.id);
    std::string scheme(host_names::kScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), onSchemeRequest, &shell, nullptr);
    WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    WebKitUserContentManager *content = webkit_user_content_manager_new();
    g_signal_connect(content, (std::string("script-message-with-reply-received::") + kHandler).c_str(),
                     G_CALLBACK(onMessage), &shell);
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandler, nullptr)) {
        error = "the script bridge could not be registered";
        return false;
    }
    addPageScript(content, bridgeScript(kPost));
    for (const std::string &script : setup.pageScripts) addPageScript(content, script);

    shell.view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    g_object_unref(content);
    g_object_unref(context);
    if (!shell.view) {
        error = "the web view could not be created";
        return false;
    }
    webkit_web_view_set_background_color(shell.view, &background);
    gtk_widget_set_size_request(GTK_WIDGET(shell.view), settings.minWidth, settings.minHeight);
    g_signal_connect(shell.view, "load-changed", G_CALLBACK(onLoadChanged), &shell);
    g_signal_connect(shell.view, "load-failed", G_CALLBACK(onLoadFailed), &shell);
    g_signal_connect(shell.view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), &shell);

    shell.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow *window = GTK_WINDOW(shell.window);
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, settings.width, settings.height);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, settings.resizable);
    GtkCssProvider *css = gtk_css_provider_new();
    std::string rule = "window { background-color: " + settings.background + "; }"; // checked as #rrggbb
    gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(shell.window), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    setIcons(window, setup.icons);
    g_signal_connect(shell.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell.view));

#ifdef GLINTARA_PROBE
    probeAttach(window, shell.view);
#endif
    webkit_web_view_load_uri(shell.view, std::string(host_names::kEntryUrl).c_str());
    gtk_widget_show_all(shell.window);
    gtk_main();

    if (!shell.failure.empty()) {
        error = shell.failure;
        return false;
    }
    return true;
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
