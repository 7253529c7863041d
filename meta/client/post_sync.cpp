#include "meta/client/post_sync.h"

#include "meta/device_id.h"
#include "meta/json_text.h"
#include "meta/player_key.h"

namespace nimbra {

using nlohmann::json;
using nlohmann::ordered_json;

SyncRequest syncRequest(const WalletRecord &wallet, std::string_view game, const std::optional<std::string> &join) {
    SyncRequest call;
    // Gems an account already holds stay there: a join carries only what no account has seen.
    call.sent.delta = wallet.synced ? wallet.pend : wallet.gems;
    // A join continues the device's count too: coming back to a key, a reused seq would read as a
    // retry of that key's last sync.
    call.sent.seq = wallet.seq + 1;
    call.sent.pend = wallet.pend;
    json seasons = json::object();
    for (const auto &[key, progress] : wallet.seasons) seasons[key] = seasonProgressJson(progress);
    ordered_json &b = call.body;
    b["game"] = game;
    b["delta"] = call.sent.delta;
    b["seq"] = call.sent.seq;
    b["inv"] = wallet.inv;
    b["seasons"] = seasons;
    b["daily"] = ordered_json{{"last", wallet.daily.last}, {"step", wallet.daily.step}, {"total", wallet.daily.total}};
    b["join"] = join.has_value();
    if (join) b["player"] = *join;
    return call;
}

namespace {

// Without the service's seq the next sync could be stale again; then it is no answer at all.
void stale(PostSyncAnswer &answer, std::string_view body) {
    json parsed = parseJsonText(body);
    auto seq = parsed.find("seq");
    std::int64_t n = 0;
    if (seq == parsed.end() || !readCount(*seq, n) || n < 1) return;
    answer.kind = PostSyncAnswer::Kind::Stale;
    answer.lastSeq = n;
}

} // namespace

void postSync(SyncPorts ports, std::string_view base, ordered_json body, bool keepalive,
              std::function<void(const PostSyncAnswer &)> done) {
    auto given = body.find("player");
    std::string player = given != body.end() && given->is_string() ? given->get<std::string>()
                                                                   : getPlayerKey(ports.storage, ports.random);
    if (player.empty()) {
        done({});
        return;
    }
    body["player"] = player;
    body["device"] = getDeviceId(ports.storage, ports.random);
    glintara::HttpRequest request;
    request.method = "POST";
    request.url = std::string(base) + "/api/sync";
    request.contentType = "application/json";
    request.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    request.keepalive = keepalive;
    ports.http.send(request, [done = std::move(done)](const glintara::HttpResponse &response) {
        PostSyncAnswer answer;
        if (response.status == 404) answer.kind = PostSyncAnswer::Kind::Unknown;
        else if (response.status == 409) stale(answer, response.body);
        else if (response.status >= 200 && response.status < 300) {
            answer.body = parseJsonText(response.body);
            if (!answer.body.is_discarded()) answer.kind = PostSyncAnswer::Kind::Answer;
        }
        done(answer);
    });
}

} // namespace nimbra
