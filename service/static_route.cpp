#include "service/routes.h"

#include <fstream>
#include <iterator>

#include "service/reply.h"
#include "service/static_files.h"
#include "base/page_policy.h"
#include "base/content_type.h"

namespace glintara::service {
namespace {

namespace fs = std::filesystem;

// The page's own policy; on the web build the game service is the page's own origin ('self').
const std::string &webPolicy() {
    static const std::string policy = glintara::contentSecurityPolicy({});
    return policy;
}

std::optional<std::string> readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// False when the folder has no such file.
bool serveFile(const fs::path &root, std::string_view urlPath, httplib::Response &res) {
    if (root.empty()) return false;
    std::optional<fs::path> file = fileInside(root, urlPath);
    if (!file) return false;
    std::optional<std::string> content = readFile(*file);
    if (!content) return false;
    std::string type = glintara::contentType(file->string(), *content);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(std::move(*content), type);
    return true;
}

} // namespace

void addStaticRoutes(httplib::Server &server, ServiceContext &context) {
    server.Get(R"(/updates/.+)", [&](const httplib::Request &req, httplib::Response &res) {
        std::string_view inside = std::string_view(req.path).substr(std::string_view("/updates").size());
        if (!serveFile(context.releases, inside, res)) return replyError(res, 404, "not found");
        allowAnyOrigin(res);
        res.set_header("Cache-Control", "no-cache");
    });
    server.Get(R"(/.*)", [&](const httplib::Request &req, httplib::Response &res) {
        res.set_header("Content-Security-Policy", webPolicy());
        if (!serveFile(context.web, req.path, res)) return replyError(res, 404, "not found");
        std::string_view relative = req.path == "/" ? "index.html" : std::string_view(req.path).substr(1);
        res.set_header("Cache-Control", webCacheControl(relative));
    });
    // Static files are only read.
    auto readOnly = [](const httplib::Request &, httplib::Response &res) {
        res.set_header("Allow", "GET, HEAD");
        replyError(res, 405, "method not allowed");
    };
    server.Post(R"(/.*)", readOnly);
    server.Put(R"(/.*)", readOnly);
    server.Patch(R"(/.*)", readOnly);
    server.Delete(R"(/.*)", readOnly);
}

} // namespace glintara::service
