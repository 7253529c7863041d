#pragma once
#include "service/metrics.h"
#include "service/store.h"

namespace glintara::service {

// A store that counts, for /metrics, what its calls came to: syncs by outcome, hellos, and the
// calls the database failed. Everything else is the wrapped store's.
class CountedStore final : public Store {
public:
    CountedStore(Store &store, Metrics &metrics) : store_(store), metrics_(metrics) {}

    SyncAnswer sync(const SyncCall &call) override;
    bool hello(std::string_view utcDay, std::string_view game, std::string_view platform, bool first) override;
    std::optional<bool> helloAtOnce(std::string_view utcDay, std::string_view game, std::string_view platform,
                                    bool first) override;
    std::optional<nlohmann::json> stats() override;
    std::optional<SecretBinding> bindSecret(const SecretOffer &offer) override { return store_.bindSecret(offer); }
    bool answers() override { return store_.answers(); }
    std::size_t queued() override { return store_.queued(); }

private:
    Store &store_;
    Metrics &metrics_;
};

} // namespace glintara::service
