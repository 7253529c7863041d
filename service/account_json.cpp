#include "service/account_json.h"

#include <charconv>
#include <utility>

#include "meta/json_text.h"
#include "meta/wallet_record.h"
#include "service/sync_request.h"

namespace glintara::service {
namespace {

using nlohmann::json;

json dailyJson(const nimbra::DailyCycle &daily) {
    if (daily.last.empty()) return json::object();
    return {{"last", daily.last}, {"step", daily.step}, {"total", daily.total}};
}

std::optional<std::int64_t> gemsOf(const std::string &text) {
    std::int64_t gems = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), gems);
    if (error != std::errc() || end != text.data() + text.size() || gems < 0 || gems > nimbra::kMaxCount)
        return std::nullopt;
    return gems;
}

} // namespace

json accountJson(const Account &account) {
    json seasons = json::object();
    for (const auto &[key, progress] : account.holdings.seasons) seasons[key] = nimbra::seasonProgressJson(progress);
    return {{"gems", account.gems},
            {"inv", account.holdings.inv},
            {"seasons", std::move(seasons)},
            {"daily", dailyJson(account.holdings.daily)}};
}

AccountRow accountRow(const Account &account) {
    json doc = accountJson(account);
    return {std::to_string(account.gems), doc["inv"].dump(), doc["seasons"].dump(), doc["daily"].dump()};
}

std::optional<Account> accountFromRow(const AccountRow &row) {
    std::optional<std::int64_t> gems = gemsOf(row.gems);
    if (!gems) return std::nullopt;
    const std::pair<const char *, const std::string *> columns[] = {
        {"inv", &row.inv}, {"seasons", &row.seasons}, {"daily", &row.daily}};
    json parts = json::object();
    for (const auto &[name, text] : columns) {
        json part = nimbra::parseJsonText(*text);
        if (part.is_discarded()) return std::nullopt;
        parts[name] = std::move(part);
    }
    auto holdings = readHoldings(parts);
    if (!std::holds_alternative<nimbra::Holdings>(holdings)) return std::nullopt;
    return Account{*gems, std::move(std::get<nimbra::Holdings>(holdings))};
}

} // namespace glintara::service
