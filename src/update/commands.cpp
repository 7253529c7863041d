/*
 * Answers the page's update commands over the bridge: a check, a download, an install, and a
 * download with install in one. Checks and downloads run on detached threads, which hand results
 * back through the host's toMain, so the held updates and files need no lock. A check that finds
 * an update stores it under a numeric handle; a download takes that handle and, when it is not to
 * install at once, stores its file under another; a separate install needs both. One shared
 * context stays alive as long as a command or thread refers to it.
 */
#include "src/update/commands.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "base/host_names.h"

namespace glintara::update {
namespace {

using nlohmann::json;

// Updates found and files downloaded, by handle; touched on the main thread only.
struct Held {
    // One counter serves both maps, so no number is a handle for both an update and a file.
    std::int64_t next = 1;
    std::map<std::int64_t, Update> updates;
    std::map<std::int64_t, std::string> files;
};

// Shared by the commands and the worker threads; workers read it without a lock, so settings,
// facts and host must not change after set-up.
struct Context {
    UpdateSettings settings;
    BuildFacts facts;
    UpdaterHost host;
    Held held;
};

// The optional request arguments; "" when they are usable, else what is wrong.
std::string readOptions(const json &args, RequestOptions &out) {
    // A null counts as absent here, as it does for the other options.
    if (args.contains("headers") && !args["headers"].is_null()) {
        if (!args["headers"].is_array()) return "`headers` must be a list of [name, value] pairs";
        for (const json &h : args["headers"]) {
            if (!h.is_array() || h.size() != 2 || !h[0].is_string() || !h[1].is_string())
                return "`headers` must be a list of [name, value] pairs";
            std::string name = h[0], value = h[1];
            // A line break could start a header of its own, and a colon would end the name early,
            // so neither gets through.
            if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
                return "a header name or value holds a line break";
            out.headers.emplace_back(name, value);
        }
    }
    if (args.contains("timeout") && !args["timeout"].is_null()) {
        // Negative and fractional numbers fail this test too.
        if (!args["timeout"].is_number_unsigned()) return "`timeout` must be a number of milliseconds";
        // The minimum is taken in 64 bits, before the cast: 5000000000 would not fit a 32-bit
        // long.
        out.timeoutMs = long(std::min<std::uint64_t>(args["timeout"].get<std::uint64_t>(), kOverallTimeoutMs));
    }
    if (args.contains("proxy") && !args["proxy"].is_null()) {
        if (!args["proxy"].is_string()) return "`proxy` must be an address";
        out.proxy = args["proxy"];
    }
    return {};
}

// Leaves `out` alone when the argument is missing or no integer.
bool readHandle(const json &args, const char *name, std::int64_t &out) {
    if (!args.contains(name) || !args[name].is_number_integer()) return false;
    out = args[name].get<std::int64_t>();
    return true;
}

// False only for a value that is neither boolean nor null; absent or null means restart.
bool readRestart(const json &args, bool &restart) {
    restart = true;
    if (!args.contains("restartAfterInstall") || args["restartAfterInstall"].is_null()) return true;
    if (!args["restartAfterInstall"].is_boolean()) return false;
    restart = args["restartAfterInstall"].get<bool>();
    return true;
}

// Downloads and verifies on a worker thread; `done` runs on the main thread.
void download(const std::shared_ptr<Context> &c, const Update &update, const RequestOptions &options,
              std::optional<std::int64_t> channel, std::function<void(Downloaded)> done) {
    // The thread owns copies of its arguments: the caller's references may be gone before it ends.
    std::thread([c, update, options, channel, done = std::move(done)] {
        auto emit = [c, channel](const json &event) {
            // Without a channel the event is dropped; with one, a copy is posted to the main
            // thread.
            if (channel) c->host.toMain([c, channel = *channel, event] { c->host.emit(channel, event); });
        };
        DownloadEvents events;
        events.started = [emit](std::optional<std::uint64_t> length) {
            emit({{"event", "Started"}, {"data", {{"contentLength", length ? json(*length) : json(nullptr)}}}});
        };
        events.progress = [emit](size_t chunk) { emit({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}}); };
        events.finished = [emit] { emit({{"event", "Finished"}}); };
        Downloaded result = downloadUpdate(update, c->settings, c->facts, options, events);
        c->host.toMain([done, result = std::move(result)]() mutable { done(std::move(result)); });
    }).detach();
}

} // namespace

void addUpdaterCommands(Bridge &bridge, UpdateSettings settings, BuildFacts facts, UpdaterHost host) {
    auto c = std::make_shared<Context>(Context{std::move(settings), std::move(facts), std::move(host), {}});

    bridge.commands.emplace(host_names::kUpdateCheck, [c](const json &args, const Settle &settle) {
        RequestOptions options;
        if (std::string problem = readOptions(args, options); !problem.empty()) return settle.reject(problem);
        std::optional<std::string> target;
        if (args.contains("target") && !args["target"].is_null()) {
            if (!args["target"].is_string()) return settle.reject("`target` must be a target key");
            target = args["target"].get<std::string>();
        }
        std::thread([c, options, target, settle] {
            CheckResult result = checkForUpdate(c->settings, c->facts, options, target);
            c->host.toMain([c, settle, result = std::move(result)]() mutable {
                if (!result.error.empty()) return settle.reject(result.error);
                // Finding no update is not an error: the page gets null.
                if (!result.update) return settle.resolve(nullptr);
                std::int64_t rid = c->held.next++;
                // The record is built before the move below empties the update.
                settle.resolve(updateRecord(*result.update, rid));
                c->held.updates.emplace(rid, std::move(*result.update));
            });
        }).detach();
    });

    // Shared by both download commands. A bad argument rejects through `settle` here, and `done`
    // is then not called.
    auto startDownload = [c](const json &args, const Settle &settle, std::function<void(Downloaded)> done) {
        RequestOptions options;
        std::int64_t rid = 0, channel = 0;
        if (std::string problem = readOptions(args, options); !problem.empty()) return settle.reject(problem);
        if (!readHandle(args, "rid", rid) || !c->held.updates.count(rid))
            return settle.reject("no update is held under `rid`");
        std::optional<std::int64_t> events;
        // A missing or non-integer `onEvent` is no error: the download just sends no events.
        if (readHandle(args, "onEvent", channel)) events = channel;
        download(c, c->held.updates.at(rid), options, events, std::move(done));
    };

    bridge.commands.emplace(host_names::kUpdateDownloadAndInstall,
                            [c, startDownload](const json &args, const Settle &settle) {
                                bool restart = true;
                                // Checked before the download, so a wrong flag costs no traffic.
                                if (!readRestart(args, restart))
                                    return settle.reject("`restartAfterInstall` must be true or false");
                                startDownload(args, settle, [c, settle, restart](const Downloaded &d) {
                                    if (!d.error.empty()) return settle.reject(d.error);
                                    // install returns only when it fails, so whatever comes back
                                    // is a reason to reject; after success there is no answer to
                                    // give.
                                    settle.reject(c->host.install(d.file, restart));
                                });
                            });

    bridge.commands.emplace(host_names::kUpdateDownload, [c, startDownload](const json &args, const Settle &settle) {
        startDownload(args, settle, [c, settle](Downloaded d) {
            if (!d.error.empty()) return settle.reject(d.error);
            std::int64_t handle = c->held.next++;
            c->held.files.emplace(handle, std::move(d.file));
            settle.resolve(handle);
        });
    });

    bridge.commands.emplace(host_names::kUpdateInstall, [c](const json &args, const Settle &settle) {
        std::int64_t rid = 0, bytes = 0;
        bool restart = true;
        if (!readHandle(args, "updateRid", rid) || !c->held.updates.count(rid))
            return settle.reject("no update is held under `updateRid`");
        if (!readHandle(args, "bytesRid", bytes) || !c->held.files.count(bytes))
            return settle.reject("no downloaded file is held under `bytesRid`");
        if (!readRestart(args, restart)) return settle.reject("`restartAfterInstall` must be true or false");
        // The file stays held after a failed install, so the page can try again with the same
        // handles.
        settle.reject(c->host.install(c->held.files.at(bytes), restart));
    });
}

} // namespace glintara::update
