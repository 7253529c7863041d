// The host side of the script bridge: a table of commands, which window may
// call which, and one message in -> one answer out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace glintara {

// How a command answers; exactly one of the two is called, now or later.
struct Settle {
    std::function<void(const nlohmann::json &result)> resolve;
    std::function<void(const std::string &error)> reject;
};

using Command = std::function<void(const nlohmann::json &args, const Settle &settle)>;

struct Bridge {
    std::map<std::string, Command, std::less<>> commands;
    std::map<std::string, std::vector<std::string>, std::less<>> grants; // window label -> commands
};

// The largest message text the host reads, and how deep the arguments may nest
// (the arguments object itself is one level).
inline constexpr size_t kMaxBridgeMessage = 64 * 1024;
inline constexpr int kMaxBridgeArgsDepth = 16;

// Handles one message the page of window `label` sent: the JSON text
// {"cmd": name, "args": {...}}. `reply` receives the answer text once:
// {"ok": result} or {"error": text}.
void bridgeReceive(const Bridge &bridge, std::string_view label, std::string_view message,
                   std::function<void(const std::string &)> reply);

// The script, placed in every page before its own scripts, that defines the
// bridge global. `post` is a script expression for a function that sends a
// message text to the host and returns a promise of the answer text. The global's
// read-only `service` is the game service's origin.
std::string bridgeScript(std::string_view post, std::string_view service);

// The script that hands `payload` to the page's callback `id` (registerCallback).
std::string callbackScript(std::int64_t id, const nlohmann::json &payload);

// The script that hands clicks on outside links to `open_url`.
std::string linkClickScript();

} // namespace glintara
