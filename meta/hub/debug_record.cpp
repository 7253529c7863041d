/*
 * Copies the hub's state into one JSON object, using each type's own serialiser. The view holds
 * references, so what they name must live through the call.
 */
#include "meta/hub/debug_record.h"

namespace nimbra {

nlohmann::json debugJson(const DebugView &view) {
    nlohmann::json out = nlohmann::json::object();
    out["store"] = walletJson(view.store);
    // Without a season the field is null, not absent.
    out["season"] = view.season ? activeSeasonJson(*view.season) : nlohmann::json(nullptr);
    out["track"] = nlohmann::json::array();
    for (const TrackTier &t : view.track) out["track"].push_back(trackTierJson(t));
    out["items"] = nlohmann::json::array();
    for (const CatalogueItem &i : view.items) out["items"].push_back(catalogueItemJson(i));
    out["file"] = seasonFileJson(view.file);
    out["platform"] = view.platform;
    out["updateStatus"] = view.updateStatus;
    out["dayKey"] = view.dayKey;
    return out;
}

} // namespace nimbra
