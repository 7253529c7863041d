#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/catalogue.h"
#include "meta/wallet_record.h"

namespace nimbra {

// What a sync request carried, kept until its answer arrives.
struct SentSync {
    std::int64_t delta = 0; // gems the request added to the account
    std::int64_t seq = 0;   // the request's number
    std::int64_t pend = 0;  // the wallet's pend when the request was sent
};

// Lays the service's answer over the wallet as it is when the answer arrives: the balance
// becomes the account's plus what is still pending, items the catalogue knows are added,
// season progress and the daily cycle merge. False, and nothing changes, for an answer
// without a usable gem balance.
bool mergeSync(WalletRecord &wallet, const SentSync &sent, const nlohmann::json &response,
               const std::vector<CatalogueItem> &catalogue);

} // namespace nimbra
