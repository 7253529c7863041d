#pragma once
#include <string>

#include "service/health_probe.h"
#include "service/metrics.h"
#include "service/store.h"

namespace glintara::service {

// What the operator watches the service by: its counters, its health, its version.
struct Operations {
    Operations(Store &store, std::string version)
        : health([&store] { return store.answers(); }), version(std::move(version)) {}

    Metrics metrics;
    HealthProbe health;
    std::string version;
};

} // namespace glintara::service
