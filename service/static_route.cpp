#include "service/routes.h"

#include <chrono>
#include <ctime>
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

// Enough of a file's start to tell a binary's kind.
std::optional<std::string> readStart(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string start(16, '\0');
    in.read(start.data(), std::streamsize(start.size()));
    start.resize(std::size_t(in.gcount()));
    return start;
}

// Whole seconds, as HTTP dates carry them.
std::time_t modifiedTime(const fs::path &path) {
    std::error_code error;
    auto time = std::chrono::file_clock::to_sys(fs::last_write_time(path, error));
    if (error) return 0;
    return std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
}

// False when the folder has no such file. The build's compressed forms answer for their file,
// never as files of their own: a stray copy of one would be cached apart from the file it
// stands for, under no Content-Encoding. Range is not read: every answer is the whole file, so a
// list of ranges cannot multiply an answer.
bool serveFile(const fs::path &root, std::string_view urlPath, const HttpRequest &req, HttpResponse &res) {
    if (root.empty()) return false;
    std::optional<fs::path> file = fileInside(root, urlPath);
    if (!file || isStoredForm(*file)) return false;
    std::vector<StoredCoding> stored = storedCodings(root, *file);
    std::optional<StoredCoding> coding = chooseCoding(req.header("Accept-Encoding"), stored);
    fs::path served = *file;
    if (coding) served += coding->suffix;
    std::optional<std::string> content = readFile(served);
    if (!content) return false;
    // The type is the file's own: a compressed copy's first bytes would not tell it.
    std::optional<std::string> leading = coding ? readStart(*file) : content->substr(0, 16);
    if (!leading) return false;

    res.setHeader("X-Content-Type-Options", "nosniff");
    if (!stored.empty()) res.setHeader("Vary", "Accept-Encoding");
    if (coding) res.setHeader("Content-Encoding", coding->name);
    const std::string tag = entityTag(*content);
    const std::optional<std::time_t> modified = lastModified(modifiedTime(served), std::time(nullptr));
    res.setHeader("ETag", tag);
    if (modified) res.setHeader("Last-Modified", httpDate(*modified));
    if (clientCopyIsCurrent(req.header("If-None-Match"), req.header("If-Modified-Since"), tag, modified)) {
        res.status = 304;
        return true;
    }
    res.setContent(std::move(*content), glintara::contentType(file->string(), *leading));
    return true;
}

} // namespace

void addStaticRoutes(Router &router, ServiceContext &context) {
    router.add("GET", "/updates/*", [&](const HttpRequest &req, HttpResponse &res) {
        std::string_view inside = std::string_view(req.path).substr(std::string_view("/updates").size());
        if (inside == "/" || !serveFile(context.releases, inside, req, res)) return replyError(res, 404, "not found");
        allowAnyOrigin(res);
        res.setHeader("Cache-Control", "no-cache");
    });
    router.add("GET", "/*", [&](const HttpRequest &req, HttpResponse &res) {
        res.setHeader("Content-Security-Policy", webPolicy());
        if (!serveFile(context.web, req.path, req, res)) return replyError(res, 404, "not found");
        std::string_view relative = req.path == "/" ? "index.html" : std::string_view(req.path).substr(1);
        res.setHeader("Cache-Control", webCacheControl(relative));
    });
    // Static files are only read.
    auto readOnly = [](const HttpRequest &, HttpResponse &res) {
        res.setHeader("Allow", "GET, HEAD");
        replyError(res, 405, "method not allowed");
    };
    for (const char *method : {"POST", "PUT", "PATCH", "DELETE"}) router.add(method, "/*", readOnly);
}

} // namespace glintara::service
