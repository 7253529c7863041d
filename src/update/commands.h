// The updater's bridge commands: check, download_and_install, download, install.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/bridge.h"
#include "src/update/updater.h"

namespace glintara::update {

// What the commands need from the program around them.
struct UpdaterHost {
    // Runs `work` on the thread commands answer on; requests run on their own threads.
    std::function<void(std::function<void()>)> toMain;
    // Delivers one event to the page's callback `channel`.
    std::function<void(std::int64_t channel, const nlohmann::json &event)> emit;
    // Puts the verified file in place and, when `restart`, starts it in place of
    // this program. Returns only on failure, with the reason.
    std::function<std::string(const std::string &file, bool restart)> install;
};

// Adds the four commands (host_names::kUpdate*) to `bridge`.
void addUpdaterCommands(Bridge &bridge, UpdateSettings settings, BuildFacts facts, UpdaterHost host);

} // namespace glintara::update
