#pragma once
#include <functional>
#include <optional>
#include <string>

namespace nimbra {

enum class SyncResult { Ok, Offline, Unknown };

struct SyncOptions {
    std::optional<std::string> join; // a typed key to join
    bool keepalive = false;          // the page may be closing
};

// What the notice and toasts the update check may show go through.
struct UpdateUi {
    std::function<void(const std::string &)> notice, toast;
};

// The hub's calls to the game service and the updater. Until those are wired in, nothing is
// sent: a sync gives "offline" (no request was made), no season file arrives, and the update
// check ends without a result.
class MetaService {
public:
    virtual ~MetaService() = default;
    virtual void sync(const SyncOptions &, std::function<void(SyncResult)> done) { done(SyncResult::Offline); }
    // Hands over the body of a downloaded season file; the hub validates and adopts it.
    virtual void downloadSeasons(std::function<void(const std::string &body)>) {}
    // Ends with a result text: "current", "installing", ... or "error: <message>".
    virtual void checkForUpdate(const UpdateUi &, std::function<void(const std::string &result)>) {}
};

} // namespace nimbra
