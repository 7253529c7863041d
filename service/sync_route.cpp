/*
 * Answers the sync route. A body passes the size check, the parser and the join limit before its
 * key is hashed and the store runs, and the store's status then picks the HTTP reply.
 */
#include "service/routes.h"

#include "service/account_json.h"
#include "service/reply.h"
#include "service/sync_request.h"

namespace glintara::service {
namespace {

void handleSync(ServiceContext &context, const HttpRequest &req, HttpResponse &res) {
    // Comes before the first return, so that refusals carry it too.
    allowAnyOrigin(res);
    if (req.body.size() > kMaxBody) return replyError(res, 413, "body too large");
    auto parsed = parseSyncRequest(req.body);
    if (auto *reason = std::get_if<std::string>(&parsed)) return replyError(res, 400, *reason);
    SyncRequest &request = std::get<SyncRequest>(parsed);
    // Only a call with join set is put to this limiter.
    if (request.call.join && !context.joins.allow(req.client))
        return replyError(res, 429, "too many joins; try again in a minute");
    // Only a sync that turns out to make an account costs the address, so the store is told
    // whether it may, and says whether it did.
    request.call.mayCreate = context.creations.hasRoom(req.client);
    // Done after the refusals above, so a refused request costs no hash.
    request.call.keyHash = context.hasher.hash(request.player);
    SyncAnswer answer = context.store.sync(request.call);
    // Rests on created alone, whatever the status is.
    if (answer.created) context.creations.count(req.client);
    switch (answer.status) {
    case SyncStatus::Ok: return replyJson(res, 200, accountJson(answer.account));
    case SyncStatus::UnknownKey: return replyError(res, 404, "unknown key");
    case SyncStatus::Stale:
        return replyJson(res, 409, {{"error", "a later sync of this device came first"}, {"seq", answer.lastSeq}});
    case SyncStatus::Failed: return replyError(res, 500, "sync failed; try again");
    case SyncStatus::Unavailable: return replyError(res, 503, "the service cannot keep syncs right now");
    case SyncStatus::MayNotCreate:
        return replyError(res, 429, "too many new accounts from this address; try again in a minute");
    }
}

} // namespace

void addSyncRoute(Router &router, ServiceContext &context) {
    // The handler keeps a reference to context, which must therefore outlive every request the
    // router serves.
    router.add("POST", "/api/sync", [&](const HttpRequest &req, HttpResponse &res) { handleSync(context, req, res); });
}

} // namespace glintara::service
