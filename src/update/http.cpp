/*
 * Performs one blocking HTTPS GET through libcurl and gathers status, reason phrase and body into
 * one HttpResponse. httpGet builds the header list and the options, then curl_easy_perform calls
 * onHeader for header lines and onBody for pieces of the body; both work on one Transfer that
 * lives on httpGet's stack. The callbacks leave flags there that say why they stopped a transfer,
 * and httpGet reads them afterwards to tell an oversized answer, a non-2xx status and a transport
 * error apart.
 */
#include "src/update/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/whole_number.h"

namespace glintara::update {
namespace {

// Borrows its pointers, so the handle, request and response must stay alive until
// curl_easy_perform returns.
struct Transfer {
    CURL *curl;
    const HttpRequest *request;
    HttpResponse *response;
    std::optional<std::uint64_t> contentLength;
    bool started = false;
    bool tooLarge = false;
    bool otherStatus = false;
    std::uint64_t received = 0;
};

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be, hence the cast.
    for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t at = s.find_first_not_of(" \t");
    return at == std::string::npos ? "" : s.substr(at);
}

// Header lines of every answer on the way (redirects too): the last status line
// and Content-Length count.
size_t onHeader(char *data, size_t size, size_t count, void *user) {
    auto *t = static_cast<Transfer *>(user);
    std::string line(data, size * count);
    // A status line opens a new answer, so the length kept from the one before it is dropped. In
    // "HTTP/1.1 404 Not Found" the second space is at index 12 and the reason is "Not Found";
    // without a second space the reason is empty.
    if (line.rfind("HTTP/", 0) == 0) {
        size_t code = line.find(' ');
        size_t reason = code == std::string::npos ? std::string::npos : line.find(' ', code + 1);
        t->response->reason = reason == std::string::npos ? "" : trim(line.substr(reason + 1));
        t->contentLength.reset();
    } else if (size_t colon = line.find(':'); colon != std::string::npos) {
        if (lower(trim(line.substr(0, colon))) == "content-length")
            t->contentLength = parseContentLength(trim(line.substr(colon + 1)));
    }
    return size * count;
}

size_t onBody(char *data, size_t size, size_t count, void *user) {
    auto *t = static_cast<Transfer *>(user);
    size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        // Returning 0 makes curl_easy_perform end with CURLE_WRITE_ERROR. This flag lets httpGet
        // treat that as a deliberate stop and still hand back the status and reason without an
        // error.
        t->otherStatus = true;
        return 0; // such a body is never read
    }
    if (!t->started) {
        t->started = true;
        if (t->request->onStart) t->request->onStart(t->contentLength);
    }
    // Counted before appending, so the body stays within maxBytes even when no length was
    // announced. With a limit of 10, pieces of 6 and 5 bytes leave 6 in the body and stop the
    // transfer.
    t->received += n;
    if (t->received > t->request->maxBytes) {
        t->tooLarge = true;
        return 0; // ends the transfer
    }
    t->response->body.append(data, n);
    if (t->request->onChunk) t->request->onChunk(data, n);
    return n;
}

struct EasyCloser {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct ListCloser {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

std::optional<std::uint64_t> parseContentLength(const std::string &value) {
    // A '+' before the digits is read too, which wholeNumber alone refuses.
    std::string_view digits = value;
    // Only one sign is removed: "+42" reads as 42, while "++42" leaves "+42", which is refused.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    return wholeNumber<std::uint64_t>(digits);
}

HttpResponse httpGet(const HttpRequest &request) {
    // Runs once per process, on the first call; a failure is remembered, so later calls report the
    // same error.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    HttpResponse response;
    std::unique_ptr<CURL, EasyCloser> curl(ready ? curl_easy_init() : nullptr);
    if (!curl) {
        response.error = "the HTTP client could not start";
        return response;
    }

    std::unique_ptr<curl_slist, ListCloser> headers;
    auto add = [&headers](const std::string &line) {
        // The text is copied into the list, so temporary strings may be passed. Null means the
        // append failed, and the old list then stays owned by `headers`.
        curl_slist *next = curl_slist_append(headers.get(), line.c_str());
        if (next) {
            static_cast<void>(headers.release()); // `next` begins with the same list
            headers.reset(next);
        }
    };
    bool namesAccept = std::any_of(request.headers.begin(), request.headers.end(),
                                   [](const auto &h) { return lower(h.first) == "accept"; });
    if (!namesAccept) add("Accept: " + request.accept);
    // A User-Agent among the caller's headers is skipped in any letter case, so the one added
    // below is the only one sent.
    for (const auto &[name, value] : request.headers)
        if (lower(name) != "user-agent") add(std::string(name).append(": ").append(value));
    add("User-Agent: " + request.userAgent);

    CURL *c = curl.get();
    Transfer transfer{c, &request, &response, std::nullopt};
    char problem[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // A caller's time-out only shortens the limit (0 would mean none to libcurl).
    long timeoutMs = request.timeoutMs.value_or(kOverallTimeoutMs);
    // 5000 stays 5000, 900000 is cut to 600000, and zero, a negative value or no value gives
    // 600000.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? std::min(timeoutMs, kOverallTimeoutMs) : kOverallTimeoutMs);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, problem);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // Only 2xx bodies are read; other statuses end the transfer after their headers.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 0L);
    if (!request.proxy.empty()) curl_easy_setopt(c, CURLOPT_PROXY, request.proxy.c_str());
    if (!request.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());

    CURLcode code = curl_easy_perform(c);
    // Read even when the transfer failed, because a refused non-2xx body ends in a write error
    // although its status did arrive.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    bool success = response.status >= 200 && response.status <= 299;
    // An empty 2xx body brings no call to onBody, so onStart gets its one call here.
    if (code == CURLE_OK && success && !transfer.started && request.onStart) request.onStart(transfer.contentLength);
    // Tested first because onBody's stop for size also shows up as CURLE_WRITE_ERROR, which the
    // next branch would report as a plain transport error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the answer is larger than the " + std::to_string(request.maxBytes) +
                         " bytes the updater accepts from " + request.url;
    } else if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.otherStatus)) {
        response.error = std::string("error sending request for url (") + request.url +
                         "): " + (problem[0] ? problem : curl_easy_strerror(code));
    }
    // onChunk may already have passed on pieces of a body that is dropped here, so a caller
    // collecting them must still check `error`.
    if (!response.error.empty()) response.body.clear();
    if (!success) response.body.clear();
    return response;
}

} // namespace glintara::update
