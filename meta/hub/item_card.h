#pragma once
#include <optional>
#include <string>
#include <vector>

#include "meta/catalogue.h"
#include "meta/wallet_record.h"

namespace nimbra {

bool ownsItem(const WalletRecord &wallet, const std::string &id);
// Worn: the item of its slot, or for an effect the effect choice.
bool wearsItem(const WalletRecord &wallet, const CatalogueItem &item);

// One item of the shop: its tile, name, note while not owned, and what can be done with it.
// `running` is the id of the running season, if any.
std::string itemCardHtml(const CatalogueItem &item, const WalletRecord &wallet,
                         const std::optional<std::string> &running);
// A grid of item cards.
std::string itemGridHtml(const std::vector<const CatalogueItem *> &items, const WalletRecord &wallet,
                         const std::optional<std::string> &running);

} // namespace nimbra
