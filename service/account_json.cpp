/*
 * Converts an account to the JSON of a sync's answer and to the text columns of a stored row, and
 * back. accountRow takes its columns from accountJson, so both forms share one shape.
 * accountFromRow gathers the columns into one object for readHoldings, and gives nothing as soon
 * as one step fails.
 */
#include "service/account_json.h"

#include <utility>

#include "base/whole_number.h"
#include "meta/json_text.h"
#include "meta/wallet_record.h"
#include "service/sync_request.h"

namespace glintara::service {
namespace {

using nlohmann::json;

json dailyJson(const nimbra::DailyCycle &daily) {
    // An empty last marks a cycle without a claim, so step and total are left out too.
    if (daily.last.empty()) return json::object();
    return {{"last", daily.last}, {"step", daily.step}, {"total", daily.total}};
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
    // This plain dump throws on invalid UTF-8, where walletText replaces the bad bytes.
    return {std::to_string(account.gems), doc["inv"].dump(), doc["seasons"].dump(), doc["daily"].dump()};
}

std::optional<Account> accountFromRow(const AccountRow &row) {
    std::optional<std::int64_t> gems = wholeNumber<std::int64_t>(row.gems, 0, nimbra::kMaxCount);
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
    // Any alternative other than Holdings means the columns parsed as JSON but were refused as
    // holdings.
    if (!std::holds_alternative<nimbra::Holdings>(holdings)) return std::nullopt;
    return Account{*gems, std::move(std::get<nimbra::Holdings>(holdings))};
}

} // namespace glintara::service
