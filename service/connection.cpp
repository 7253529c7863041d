#include "service/connection.h"

#include <memory>
#include <optional>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "service/forwarded_for.h"
#include "service/head_checks.h"
#include "service/http_limits.h"
#include "service/reply.h"
#include "service/request_log.h"
#include "service/request_target.h"
#include "service/sync_request.h"

namespace glintara::service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Long enough to let a refused client's last bytes arrive, so closing does not reset the
// connection before it has read the refusal.
constexpr std::chrono::seconds kLinger{2};

const char *reasonFor(int status) {
    switch (status) {
    case 400: return "bad request";
    case 408: return "request timeout";
    case 413: return "body too large";
    case 414: return "request line too long";
    case 415: return "encoded bodies are not accepted";
    case 431: return "request head too large";
    default: return "request refused";
    }
}

std::string_view text(beast::string_view view) { return {view.data(), view.size()}; }

// The method and path of a request line that did not parse, for the log.
std::pair<std::string_view, std::string_view> requestLineOf(std::string_view buffered) {
    std::string_view line = buffered.substr(0, std::min(buffered.find("\r\n"), kMaxRequestLine));
    std::size_t space = std::min(line.find(' '), line.size());
    std::string_view rest = line.substr(std::min(space + 1, line.size()));
    return {line.substr(0, space), rest.substr(0, std::min(rest.find_first_of(" ?"), rest.size()))};
}

// The peer went away or the socket was closed: nothing to answer.
bool peerGone(const beast::error_code &ec) {
    return ec.category() != http::make_error_code(http::error::end_of_stream).category() ||
           ec == http::error::end_of_stream || ec == http::error::partial_message;
}

template <class Stream> class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    Connection(Stream stream, const ConnectionEnv &env, std::string peer)
        : stream_(std::move(stream)), env_(env), peer_(std::move(peer)) {}
    ~Connection() {
        if (id_) env_.table.remove(*id_);
    }

    void begin(ConnectionTable::Id id) {
        id_ = id;
        asio::dispatch(stream_.get_executor(), [self = this->shared_from_this()] { self->handshake(); });
    }

    // From any thread, for a stop: ends an idle connection now; one with a request under way
    // (arriving, being answered or already sent after the last answer) after that answer, within
    // the read deadline.
    void shutdown() {
        asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
            self->stopping_ = true;
            // Cancelled, not closed: a read that has already taken a request's first bytes from
            // the socket still hands them over, and that request is answered.
            if (!self->answering_ && !self->requestUnderWay()) self->lowest().cancel();
        });
    }

private:
    beast::tcp_stream &lowest() { return beast::get_lowest_layer(stream_); }

    void handshake() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            readHead();
        } else {
            lowest().expires_after(env_.readTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (!ec) self->readHead();
                                    });
        }
    }

    // Between requests: idle (and first to be closed when the caps are reached) until a byte comes.
    void waitForRequest() {
        if (buffer_.size() > 0) return readHead();
        if (stopping_ && !requestUnderWay()) return closeGently();
        env_.table.idle(*id_);
        lowest().expires_after(kIdleTimeout);
        stream_.async_read_some(buffer_.prepare(1024),
                                [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->buffer_.commit(n);
                                    if (ec) return;
                                    self->env_.table.busy(*self->id_);
                                    self->readHead();
                                });
    }

    void readHead() {
        parser_.emplace();
        parser_->header_limit(kMaxHead);
        parser_->body_limit(kMaxBody);
        lowest().expires_after(env_.readTimeout);
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
    }

    void onHead(beast::error_code ec) {
        started_ = Clock::now();
        if (ec) return onReadError(ec);
        const auto &head = parser_->get();
        if (int refusal = headRefusal(head)) return refuse(refusal);
        if (!readTarget(text(head.target()))) return refuse(400);
        lowest().expires_after(env_.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onBody(ec); });
    }

    void onReadError(beast::error_code ec) {
        if (ec == beast::error::timeout) {
            // The socket is closed already; only the log says what happened to a begun request.
            if (startLineRead()) return log(408);
            if (buffer_.size() > 0) logUnparsed(408);
            return;
        }
        if (peerGone(ec)) return;
        if (parser_->is_header_done()) return refuse(ec == http::error::body_limit ? 413 : 400);
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            // The parser takes the request line and each header line from the buffer as it
            // completes them, so which limit was met shows only in what it has read.
            return refuse(startLineRead() ? 431 : 414);
        refuse(ec == http::error::body_limit ? 413 : 400);
    }

    void onBody(beast::error_code ec) {
        if (ec) return onReadError(ec);
        started_ = Clock::now();
        http::request<http::string_body> message = parser_->release();
        parser_.reset();
        RequestTarget target = *readTarget(text(message.target()));
        HttpRequest request;
        request.method = text(message.method_string());
        request.path = std::move(target.path);
        request.query = std::move(target.query);
        for (const auto &field : message) request.headers.emplace_back(text(field.name_string()), text(field.value()));
        request.body = std::move(message.body());
        request.peer = peer_;
        request.client = env_.forwardedFor ? forwardedClient(request.header("X-Forwarded-For"), peer_) : peer_;
        keepAlive_ = message.keep_alive();
        version_ = message.version();
        headOnly_ = message.method() == http::verb::head;
        answering_ = true;
        if (!env_.router.atOnce(request)) return onWorker(std::move(request), std::nullopt);
        HttpResponse response = env_.router.answer(request);
        if (response.later) return onWorker(std::move(request), std::move(response));
        finished(request.method, request.path, response.status);
        write(std::move(response));
    }

    // The request answered on a worker, or the waiting part of an answer begun here; then written
    // back here.
    void onWorker(HttpRequest request, std::optional<HttpResponse> begun) {
        asio::post(env_.workers, [self = this->shared_from_this(), request = std::move(request),
                                  begun = std::move(begun)]() mutable {
            HttpResponse response = begun ? std::move(*begun) : self->env_.router.answer(request);
            Router::finish(response);
            self->finished(request.method, request.path, response.status);
            asio::post(self->stream_.get_executor(),
                       [self, response = std::move(response)]() mutable { self->write(std::move(response)); });
        });
    }

    // Refused by the layer itself: answered, then closed.
    void refuse(int status) {
        if (startLineRead()) {
            log(status);
            version_ = parser_->get().version();
        } else {
            logUnparsed(status);
            version_ = 11;
        }
        HttpResponse response;
        replyError(response, status, reasonFor(status));
        keepAlive_ = false;
        headOnly_ = false;
        answering_ = true;
        write(std::move(response));
    }

    void write(HttpResponse answer) {
        auto &message = response_.emplace();
        message.result(static_cast<unsigned>(answer.status));
        message.version(version_);
        for (const auto &[name, value] : answer.headers) message.insert(name, value);
        const bool bodiless = answer.status < 200 || answer.status == 204 || answer.status == 304;
        if (!bodiless && headOnly_) {
            message.content_length(answer.body.size());
        } else if (!bodiless) {
            message.body() = std::move(answer.body);
            message.prepare_payload();
        }
        message.keep_alive(keepAlive_ && !stopping_);
        serializer_.emplace(message);
        writeSome();
    }

    // Each piece of the answer must go within kWriteStall: a reader that stops is let go.
    void writeSome() {
        lowest().expires_after(kWriteStall);
        http::async_write_some(stream_, *serializer_,
                               [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                   if (ec) return;
                                   if (!self->serializer_->is_done()) return self->writeSome();
                                   self->afterWrite();
                               });
    }

    void afterWrite() {
        const bool keep = response_->keep_alive();
        serializer_.reset();
        response_.reset();
        answering_ = false;
        if (keep) return waitForRequest();
        closeGently();
    }

    // Half-closes, then reads and drops what the client still sends, for a while.
    void closeGently() {
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        lowest().expires_after(kLinger);
        drain();
    }

    void drain() {
        lowest().async_read_some(buffer_.prepare(1024),
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                     if (!ec) self->drain();
                                 });
    }

    std::string_view bufferText() const {
        auto data = buffer_.data();
        return {static_cast<const char *>(data.data()), data.size()};
    }

    // The request's one log line, and its count under its route.
    void finished(std::string_view method, std::string_view path, int status) {
        double ms = elapsedMs();
        logRequest(method, path, status, ms);
        env_.metrics.countRequest(routeLabel(path), status, ms / 1000);
    }

    // Bytes of a request read, parsed or still waiting in the socket.
    bool requestUnderWay() {
        beast::error_code ignored;
        return buffer_.size() > 0 || (parser_ && parser_->got_some()) || lowest().socket().available(ignored) > 0;
    }

    // Beast keeps the method and target once the request line has parsed, before the headers.
    bool startLineRead() const { return parser_ && !parser_->get().target().empty(); }

    double elapsedMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - started_).count(); }

    void log(int status) {
        const auto &head = parser_->get();
        std::optional<RequestTarget> target = readTarget(text(head.target()));
        finished(text(head.method_string()), target ? std::string_view(target->path) : text(head.target()), status);
    }

    // From the buffered bytes of a request line that did not parse.
    void logUnparsed(int status) {
        auto [method, path] = requestLineOf(bufferText());
        finished(method, path, status);
    }

    Stream stream_;
    const ConnectionEnv &env_;
    const std::string peer_;
    std::optional<ConnectionTable::Id> id_;
    beast::flat_buffer buffer_{2 * kMaxHead};
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    std::optional<http::response_serializer<http::string_body>> serializer_;
    Clock::time_point started_ = Clock::now();
    unsigned version_ = 11;
    bool keepAlive_ = false, headOnly_ = false;
    bool answering_ = false, stopping_ = false;
};

template <class Stream> void admit(Stream stream, const ConnectionEnv &env, std::string peer) {
    auto connection = std::make_shared<Connection<Stream>>(std::move(stream), env, peer);
    std::weak_ptr<Connection<Stream>> weak = connection;
    std::optional<ConnectionTable::Id> id = env.table.open(peer, [weak] {
        if (auto open = weak.lock()) open->shutdown();
    });
    if (id) connection->begin(*id);
}

} // namespace

void startConnection(tcp::socket socket, const ConnectionEnv &env) {
    beast::error_code ec;
    tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec) return;
    // Answers are small: without this, Nagle and delayed ACKs hold each one ~40 ms.
    socket.set_option(tcp::no_delay(true), ec);
    std::string peer = remote.address().to_string();
    if (env.tls) admit(beast::ssl_stream<beast::tcp_stream>(std::move(socket), *env.tls), env, std::move(peer));
    else admit(beast::tcp_stream(std::move(socket)), env, std::move(peer));
}

} // namespace glintara::service
