#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/holdings.h"

namespace nimbra {

// Reward and spend amounts beyond this are refused, so no sum can overflow.
constexpr std::int64_t kMaxAmount = 1'000'000'000;
// The largest integer the page's numbers hold exactly; stored counts beyond it are not trusted.
constexpr std::int64_t kMaxCount = 9'007'199'254'740'992;

// The meta layer's holdings for one game, as stored under "nimbra.nm.<game>".
struct WalletRecord {
    std::int64_t gems = 0;
    std::vector<std::string> inv;          // owned items, acquisition order, no duplicates
    std::map<std::string, std::string> eq; // slot -> worn item
    std::string fx = "auto";
    DailyCycle daily;
    std::map<std::string, SeasonProgress> seasons;
    std::int64_t pend = 0; // gem change not yet reported to the service
    bool synced = false;
    std::int64_t seq = 0;
    nlohmann::json extra = nlohmann::json::object();
};

// The fields a wallet of this build reads; past the stored-record size limit only these are kept.
inline constexpr std::string_view kWalletFields[] = {"v",     "gems",    "inv",  "eq",     "fx",
                                                     "daily", "seasons", "pend", "synced", "seq"};

// A count as the record stores it: an integer within kMaxCount; false, out untouched, otherwise.
bool readCount(const nlohmann::json &value, std::int64_t &out);

// The record a stored value describes: the default record unless it is an object with v 1;
// a field of the wrong type keeps its default, fields not known here are carried along.
WalletRecord walletFromJson(const nlohmann::json &stored);
// The same from stored text; of a damaged or absurdly nested text, what still parses is used.
WalletRecord parseWallet(const std::string &text);
// The inv, seasons and daily an object carries, read as leniently as a stored wallet's.
Holdings holdingsFromJson(const nlohmann::json &object);
nlohmann::json seasonProgressJson(const SeasonProgress &progress);
nlohmann::json walletJson(const WalletRecord &record);
std::string walletText(const WalletRecord &record);

} // namespace nimbra
