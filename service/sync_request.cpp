/*
 * Turns the body of a sync request into a checked SyncRequest, or into a one-line reason for
 * refusing it. parseSyncRequest bounds and parses the text, then readHeader takes the fields that
 * identify the call and readHoldings the inventory, seasons and daily cycle. Inside, each reader
 * returns nothing on success and a reason on failure, and the first reason ends the work, so
 * partly filled results are dropped. The player key is left in request.player; the call's keyHash
 * and mayCreate are not set here.
 */
#include "service/sync_request.h"

#include <algorithm>

#include "meta/json_text.h"
#include "meta/player_key.h"
#include "meta/wallet_record.h"

namespace glintara::service {
namespace {

using nlohmann::json;
using Reason = std::string;

// Compares ranges directly instead of using isalnum, so the locale cannot let other characters in.
bool isLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool isDevice(const json &value) {
    if (!value.is_string()) return false;
    // get_ref throws on a value of another type, which is why the type is tested first here and in
    // the other readers.
    const std::string &text = value.get_ref<const std::string &>();
    return text.size() == 12 && std::all_of(text.begin(), text.end(), isLowerAlnum);
}

// The pointer reaches into `object` and is good only while that lives. A field holding JSON null
// is present, not missing, so it goes on to fail its type check.
const json *field(const json &object, const char *name) {
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

bool isIntegerIn(const json &value, std::int64_t low, std::int64_t high) {
    // Non-negative numbers parse as unsigned and may not fit a signed count.
    if (value.is_number_unsigned()) {
        std::uint64_t n = value.get<std::uint64_t>();
        // The upper bound is tested first, as unsigned, so the cast only sees values that fit:
        // 2^63 is refused before it could turn negative. `high` must not be negative.
        return n <= static_cast<std::uint64_t>(high) && static_cast<std::int64_t>(n) >= low;
    }
    // Negative integers get this far; fractions, strings and other types are refused.
    if (!value.is_number_integer()) return false;
    std::int64_t n = value.get<std::int64_t>();
    return n >= low && n <= high;
}

// A count the wallet may hold: 0 to kMaxCount; missing counts as 0.
std::optional<Reason> readCountField(const json &object, const char *name, std::int64_t &out, const char *what) {
    const json *value = field(object, name);
    // `out` is left untouched, so the caller's starting value stands for a missing field.
    if (!value) return std::nullopt;
    if (!isIntegerIn(*value, 0, nimbra::kMaxCount)) return std::string(what) + " " + name + " must be a count";
    out = value->get<std::int64_t>();
    return std::nullopt;
}

// Reads one list of claimed tiers, appending in the order sent and keeping duplicates. A missing
// list leaves `out` as it was, and the length is checked before any element is read.
std::optional<Reason> readTiers(const json &progress, const char *name, std::vector<std::int64_t> &out) {
    const json *tiers = field(progress, name);
    if (!tiers) return std::nullopt;
    if (!tiers->is_array() || tiers->size() > kMaxClaimedTiers)
        return std::string("season ") + name + " must be a list";
    for (const json &tier : *tiers) {
        if (!isIntegerIn(tier, 0, 1'000'000)) return std::string("season ") + name + " must hold tier numbers";
        out.push_back(tier.get<std::int64_t>());
    }
    return std::nullopt;
}

std::optional<Reason> readInventory(const json &body, std::vector<std::string> &inv) {
    const json *value = field(body, "inv");
    if (!value) return std::nullopt;
    if (!value->is_array()) return "inv must be a list";
    // Checked before reserve, so the client's list cannot make it set aside more than
    // kMaxInventory entries.
    if (value->size() > kMaxInventory) return "inv has too many items";
    inv.reserve(value->size());
    for (const json &item : *value) {
        if (!item.is_string() || !isId(item.get_ref<const std::string &>())) return "inv holds a bad item id";
        inv.push_back(item.get<std::string>());
    }
    return std::nullopt;
}

// Only the fields the account keeps; anything else a client adds is dropped.
std::optional<Reason> readSeasons(const json &body, std::map<std::string, nimbra::SeasonProgress> &seasons) {
    const json *value = field(body, "seasons");
    if (!value) return std::nullopt;
    if (!value->is_object()) return "seasons must be an object";
    if (value->size() > kMaxSeasons) return "seasons has too many keys";
    for (const auto &[key, progress] : value->items()) {
        if (!isId(key)) return "seasons has a bad season key";
        if (!progress.is_object()) return "season progress must be an object";
        // Creates the entry before its fields are read, so a season sent as {} is still kept. The
        // references handed to the readers below fill it in place.
        nimbra::SeasonProgress &read = seasons[key];
        if (auto reason = readCountField(progress, "pts", read.pts, "season")) return reason;
        if (auto reason = readTiers(progress, "free", read.free)) return reason;
        if (auto reason = readTiers(progress, "prem", read.prem)) return reason;
    }
    return std::nullopt;
}

std::optional<Reason> readDaily(const json &body, nimbra::DailyCycle &daily) {
    const json *value = field(body, "daily");
    if (!value) return std::nullopt;
    if (!value->is_object()) return "daily must be an object";
    const json *last = field(*value, "last");
    if (last && !last->is_string()) return "daily last must be text";
    std::string lastText = last ? last->get<std::string>() : std::string();
    if (lastText.size() > 64) return "daily last is too long";
    // Read into locals first, so `daily` changes only after every field has passed.
    std::int64_t step = 0, total = 0;
    if (auto reason = readCountField(*value, "step", step, "daily")) return reason;
    if (auto reason = readCountField(*value, "total", total, "daily")) return reason;
    // Without a `last` text the cycle counts as not started: {"step": 3} is checked but leaves
    // `daily` unchanged.
    if (!lastText.empty()) daily = {lastText, step, total};
    return std::nullopt;
}

// Fills the call's own fields in a fixed order, so a body with several faults gets the reason for
// the first. All are required except join.
std::optional<Reason> readHeader(const json &body, SyncRequest &request) {
    SyncCall &call = request.call;
    const json *game = field(body, "game");
    if (!game || !game->is_string() || !isId(game->get_ref<const std::string &>())) return "game must be a game id";
    call.game = game->get<std::string>();
    const json *player = field(body, "player");
    if (!player || !player->is_string() || !nimbra::isPlayerKey(player->get_ref<const std::string &>()))
        return "player must be a player key";
    request.player = player->get<std::string>();
    const json *device = field(body, "device");
    if (!device || !isDevice(*device)) return "device must be 12 of a-z and 0-9";
    call.device = device->get<std::string>();
    const json *delta = field(body, "delta");
    // Both signs are allowed, since a delta may lower a balance as well as raise it.
    if (!delta || !isIntegerIn(*delta, -kMaxDelta, kMaxDelta)) return "delta must be an integer within 1,000,000,000";
    call.delta = delta->get<std::int64_t>();
    const json *seq = field(body, "seq");
    if (!seq || !isIntegerIn(*seq, 1, nimbra::kMaxCount)) return "seq must be a positive integer";
    call.seq = seq->get<std::int64_t>();
    const json *join = field(body, "join");
    if (join && !join->is_boolean()) return "join must be true or false";
    // A missing join is false; the pointer test must come first.
    call.join = join && join->get<bool>();
    return std::nullopt;
}

} // namespace

// Used for game ids, item ids and season keys alike. As "*" is not allowed, no client can send a
// game that collides with kOtherGames.
bool isId(std::string_view text) {
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return isLowerAlnum(c) || c == '-'; });
}

// Looks only at inv, seasons and daily, so it can be given the whole request body and ignores the
// header fields in it. Missing parts stay at their defaults.
std::variant<nimbra::Holdings, std::string> readHoldings(const json &object) {
    nimbra::Holdings holdings;
    if (auto reason = readInventory(object, holdings.inv)) return *reason;
    if (auto reason = readSeasons(object, holdings.seasons)) return *reason;
    if (auto reason = readDaily(object, holdings.daily)) return *reason;
    return holdings;
}

std::variant<SyncRequest, std::string> parseSyncRequest(std::string_view body) {
    // Comes before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMaxBody) return Reason("body too large");
    json value = nimbra::parseJsonText(body);
    // A parse failure shows up as a discarded value, and must be told apart before the value is
    // used.
    if (value.is_discarded()) return Reason("body is not JSON");
    if (!value.is_object()) return Reason("body must be an object");
    SyncRequest request;
    if (auto reason = readHeader(value, request)) return *reason;
    auto holdings = readHoldings(value);
    // get_if gives null when the variant holds Holdings, which makes the std::get below certain to
    // succeed.
    if (auto *reason = std::get_if<Reason>(&holdings)) return *reason;
    request.call.sent = std::move(std::get<nimbra::Holdings>(holdings));
    return request;
}

} // namespace glintara::service
