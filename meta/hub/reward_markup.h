#pragma once
#include <optional>
#include <string>
#include <vector>

#include "meta/catalogue.h"
#include "meta/reward.h"

namespace nimbra {

// The catalogue item with that id, or none.
const CatalogueItem *findItem(const std::vector<CatalogueItem> &items, std::string_view id);

// A reward as shown in the daily grid and on the track; nothing for an item the catalogue lacks.
std::string rewardHtml(const Reward &reward, const std::vector<CatalogueItem> &items);
// The toast of a reward just given: "+20 gems", "+1,000 <coinName>", "New: <item name>".
std::string rewardToast(const Reward &reward, const std::vector<CatalogueItem> &items,
                        const std::optional<std::string> &coinName);

} // namespace nimbra
