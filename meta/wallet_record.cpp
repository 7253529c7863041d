/*
 * Turns stored wallet JSON into a WalletRecord and back, forgiving bad input on the way in.
 * Reading walks the fields of an object: known names go through small typed readers that leave the
 * default on a mismatch, and unknown names are gathered in the extra of their own level. Writing
 * starts from that extra and lays the known fields over it, so unknown fields survive a round
 * trip. holdingsFromJson uses the same readers for an object that needs no version.
 */
#include "meta/wallet_record.h"

#include <algorithm>

#include "base/stored_record.h"

namespace nimbra {
namespace {

using nlohmann::json;

bool readText(const json &value, std::string &out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

// Keeps the order and drops only what readCount refuses: [0, "x", 2] gives [0, 2]. Duplicates and
// negative numbers stay in.
std::vector<std::int64_t> readIndices(const json &value) {
    std::vector<std::int64_t> list;
    if (!value.is_array()) return list;
    for (const json &entry : value) {
        std::int64_t i = 0;
        if (readCount(entry, i)) list.push_back(i);
    }
    return list;
}

// Expects an object, which readSeasons checks first. A refused pts stays 0 and is not put in
// extra, since its name is known.
SeasonProgress readProgress(const json &stored) {
    SeasonProgress progress;
    for (const auto &[name, value] : stored.items()) {
        if (name == "pts") readCount(value, progress.pts);
        else if (name == "free") progress.free = readIndices(value);
        else if (name == "prem") progress.prem = readIndices(value);
        else progress.extra[name] = value;
    }
    return progress;
}

std::map<std::string, SeasonProgress> readSeasons(const json &stored) {
    std::map<std::string, SeasonProgress> seasons;
    if (!stored.is_object()) return seasons;
    // A season whose value is not an object is dropped whole, while its neighbours are still read.
    for (const auto &[key, progress] : stored.items())
        if (progress.is_object()) seasons[key] = readProgress(progress);
    return seasons;
}

// Both callers check for an object first, so a daily of another type leaves the default cycle in
// place.
DailyCycle readDaily(const json &stored) {
    DailyCycle daily;
    for (const auto &[name, value] : stored.items()) {
        if (name == "last") readText(value, daily.last);
        else if (name == "step") readCount(value, daily.step);
        else if (name == "total") readCount(value, daily.total);
        else daily.extra[name] = value;
    }
    return daily;
}

std::vector<std::string> readInventory(const json &stored) {
    std::vector<std::string> inv;
    if (!stored.is_array()) return inv;
    for (const json &entry : stored) {
        if (!entry.is_string()) continue;
        std::string id = entry.get<std::string>();
        // The first occurrence wins, which keeps acquisition order: ["a", "b", "a"] gives a, b.
        // The search is linear, so the cost grows with the square of the list.
        if (std::find(inv.begin(), inv.end(), id) == inv.end()) inv.push_back(std::move(id));
    }
    return inv;
}

// The type is tested before the value, so a "1" stored as text does not pass; a stored 1.0 does,
// as JSON numbers compare by value.
bool isVersionOne(const json &stored) {
    auto v = stored.find("v");
    return v != stored.end() && v->is_number() && *v == 1;
}

} // namespace

// A stored count of the wrong type, or beyond what the page holds exactly, counts as missing.
bool readCount(const json &value, std::int64_t &out) {
    // Floating-point values are refused even when whole, so 5.0 does not count as 5.
    if (!value.is_number_integer()) return false;
    // Large unsigned values must be compared as unsigned: converted first, 18446744073709551615
    // would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxCount)) return false;
    } else if (std::int64_t n = value.get<std::int64_t>(); n < -kMaxCount || n > kMaxCount) {
        return false;
    }
    out = value.get<std::int64_t>();
    return true;
}

WalletRecord walletFromJson(const json &stored) {
    WalletRecord record;
    if (!stored.is_object() || !isVersionOne(stored)) return record;
    for (const auto &[name, value] : stored.items()) {
        // Skipped so that it does not land in extra; walletJson writes the version itself.
        if (name == "v") continue;
        if (name == "gems") {
            // A negative balance is raised to 0. pend below keeps its sign, because a change can
            // go either way.
            if (readCount(value, record.gems)) record.gems = std::max<std::int64_t>(0, record.gems);
        } else if (name == "inv") {
            record.inv = readInventory(value);
        } else if (name == "eq") {
            if (!value.is_object()) continue;
            for (const auto &[slot, item] : value.items())
                if (item.is_string()) record.eq[slot] = item.get<std::string>();
        } else if (name == "fx") {
            readText(value, record.fx);
        } else if (name == "daily") {
            if (value.is_object()) record.daily = readDaily(value);
        } else if (name == "seasons") {
            record.seasons = readSeasons(value);
        } else if (name == "pend") {
            readCount(value, record.pend);
        } else if (name == "synced") {
            if (value.is_boolean()) record.synced = value.get<bool>();
        } else if (name == "seq") {
            readCount(value, record.seq);
        } else {
            record.extra[name] = value;
        }
    }
    return record;
}

WalletRecord parseWallet(const std::string &text) {
    return walletFromJson(glintara::parseStoredRecord(text, kWalletFields).value);
}

Holdings holdingsFromJson(const json &object) {
    Holdings holdings;
    if (!object.is_object()) return holdings;
    // An absent field leaves the default; a present one of the wrong type reads as empty.
    if (auto inv = object.find("inv"); inv != object.end()) holdings.inv = readInventory(*inv);
    if (auto seasons = object.find("seasons"); seasons != object.end()) holdings.seasons = readSeasons(*seasons);
    if (auto daily = object.find("daily"); daily != object.end() && daily->is_object())
        holdings.daily = readDaily(*daily);
    return holdings;
}

json seasonProgressJson(const SeasonProgress &progress) {
    // Starting from extra and assigning afterwards lets the known fields win should a name appear
    // in both.
    json doc = progress.extra;
    doc["pts"] = progress.pts;
    doc["free"] = progress.free;
    doc["prem"] = progress.prem;
    return doc;
}

json walletJson(const WalletRecord &record) {
    json daily = record.daily.extra;
    daily["last"] = record.daily.last;
    daily["step"] = record.daily.step;
    daily["total"] = record.daily.total;
    json seasons = json::object();
    for (const auto &[key, progress] : record.seasons) seasons[key] = seasonProgressJson(progress);

    json doc = record.extra;
    doc["v"] = 1;
    doc["gems"] = record.gems;
    doc["inv"] = record.inv;
    doc["eq"] = record.eq;
    doc["fx"] = record.fx;
    doc["daily"] = daily;
    doc["seasons"] = seasons;
    doc["pend"] = record.pend;
    doc["synced"] = record.synced;
    doc["seq"] = record.seq;
    return doc;
}

std::string walletText(const WalletRecord &record) {
    // Stored text may hold anything; a bad byte must never stop the save.
    return walletJson(record).dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace nimbra
