#include "service/routes.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>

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
// stands for, under no Content-Encoding.
bool serveFile(const fs::path &root, std::string_view urlPath, const httplib::Request &req, httplib::Response &res) {
    if (root.empty()) return false;
    std::optional<fs::path> file = fileInside(root, urlPath);
    if (!file || isStoredForm(*file)) return false;
    std::vector<StoredCoding> stored = storedCodings(root, *file);
    std::optional<StoredCoding> coding = chooseCoding(req.get_header_value("Accept-Encoding"), stored);
    fs::path served = *file;
    if (coding) served += coding->suffix;
    std::optional<std::string> content = readFile(served);
    if (!content) return false;
    // The type is the file's own: a compressed copy's first bytes would not tell it.
    std::optional<std::string> leading = coding ? readStart(*file) : content->substr(0, 16);
    if (!leading) return false;

    res.set_header("X-Content-Type-Options", "nosniff");
    if (!stored.empty()) res.set_header("Vary", "Accept-Encoding");
    if (coding) res.set_header("Content-Encoding", std::string(coding->name));
    const std::string tag = entityTag(*content);
    const std::time_t modified = modifiedTime(served);
    res.set_header("ETag", tag);
    res.set_header("Last-Modified", httpDate(modified));
    if (clientCopyIsCurrent(req.get_header_value("If-None-Match"), req.get_header_value("If-Modified-Since"), tag,
                            modified)) {
        res.status = 304;
        return true;
    }
    const std::string type = glintara::contentType(file->string(), *leading);
    if (content->empty()) {
        res.set_content("", type);
        return true;
    }
    // A sized provider, not a body: httplib would compress a text body once more on its own.
    auto body = std::make_shared<const std::string>(std::move(*content));
    res.set_content_provider(body->size(), type,
                             [body](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                 return sink.write(body->data() + offset, length);
                             });
    return true;
}

} // namespace

void addStaticRoutes(httplib::Server &server, ServiceContext &context) {
    server.Get(R"(/updates/.+)", [&](const httplib::Request &req, httplib::Response &res) {
        std::string_view inside = std::string_view(req.path).substr(std::string_view("/updates").size());
        if (!serveFile(context.releases, inside, req, res)) return replyError(res, 404, "not found");
        allowAnyOrigin(res);
        res.set_header("Cache-Control", "no-cache");
    });
    server.Get(R"(/.*)", [&](const httplib::Request &req, httplib::Response &res) {
        res.set_header("Content-Security-Policy", webPolicy());
        if (!serveFile(context.web, req.path, req, res)) return replyError(res, 404, "not found");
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
