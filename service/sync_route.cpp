#include "service/routes.h"

#include "service/account_json.h"
#include "service/reply.h"
#include "service/sync_request.h"

namespace glintara::service {
namespace {

// The balancer appends the address it saw last; anything before it the client could have written.
std::string clientAddress(const ServiceContext &context, const httplib::Request &req) {
    std::string forwarded = context.forwardedFor ? req.get_header_value("X-Forwarded-For") : std::string();
    if (forwarded.empty()) return req.remote_addr;
    std::size_t comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    std::size_t start = last.find_first_not_of(' ');
    return start == std::string::npos ? req.remote_addr : last.substr(start);
}

void handleSync(ServiceContext &context, const httplib::Request &req, httplib::Response &res) {
    allowAnyOrigin(res);
    if (req.body.size() > kMaxBody) return replyError(res, 413, "body too large");
    auto parsed = parseSyncRequest(req.body);
    if (auto *reason = std::get_if<std::string>(&parsed)) return replyError(res, 400, *reason);
    SyncRequest &request = std::get<SyncRequest>(parsed);
    if (request.call.join && !context.joins.allow(clientAddress(context, req)))
        return replyError(res, 429, "too many joins; try again in a minute");
    request.call.keyHash = context.hasher.hash(request.player);
    SyncAnswer answer = context.store.sync(request.call);
    switch (answer.status) {
    case SyncStatus::Ok: return replyJson(res, 200, accountJson(answer.account));
    case SyncStatus::UnknownKey: return replyError(res, 404, "unknown key");
    case SyncStatus::Stale:
        return replyJson(res, 409, {{"error", "a later sync of this device came first"}, {"seq", answer.lastSeq}});
    case SyncStatus::Failed: return replyError(res, 500, "sync failed; try again");
    case SyncStatus::Unavailable: return replyError(res, 503, "the service cannot keep syncs right now");
    }
}

} // namespace

void addSyncRoute(httplib::Server &server, ServiceContext &context) {
    server.Post("/api/sync",
                [&](const httplib::Request &req, httplib::Response &res) { handleSync(context, req, res); });
}

} // namespace glintara::service
