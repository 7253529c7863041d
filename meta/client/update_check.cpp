/*
 * Runs the update check for the platform the game is on and reports through one `done` callback.
 * The desktop path leaves the check and the install to the host's updater. The mobile path fetches
 * an update file, compares versions, then looks for a bundle already on the device before
 * downloading one. Both continue in callbacks after the call has returned, so what they need is
 * copied or shared, while the ports behind pointers and references must outlive them.
 */
#include "meta/client/update_check.h"

#include <memory>
#include <optional>
#include <vector>

#include "meta/json_text.h"
#include "meta/version.h"

namespace nimbra {
namespace {

using Done = std::function<void(const std::string &)>;

std::string failed(const std::string &message) { return "error: " + message; }

// The title is copied into the callback because `target` is only a reference, while `host` is held
// as a plain pointer.
void desktop(const UpdateTarget &target, glintara::HostUpdater *host, const UpdateUi &ui, Done done) {
    if (!host) {
        done(failed("no updater"));
        return;
    }
    host->check([host, title = target.title, ui,
                 done = std::move(done)](const std::optional<glintara::UpdateOffer> &offer, const std::string &error) {
        if (!error.empty()) done(failed(error));
        else if (!offer) done("current");
        else {
            if (ui.notice) ui.notice("Updating " + title + " to version " + offer->version + "…");
            done("installing");
            // `done` is copied rather than moved, since a failure here calls it a second time
            // after "installing".
            host->downloadAndInstall(offer->rid, [done](const std::string &why) { done(failed(why)); });
        }
    });
}

// The mobile update file's fields; empty when absent or not text.
std::string textField(const nlohmann::json &file, const char *name) {
    auto it = file.find(name);
    return it != file.end() && it->is_string() ? it->get<std::string>() : "";
}

// One mobile check, kept alive by the callbacks still to come.
struct MobileCheck {
    UpdateTarget target;
    glintara::Storage &storage;
    glintara::BundleUpdater &bundles;
    UpdateUi ui;
    Done done;
    std::string version, url, sha256; // of the update file
};
using Check = std::shared_ptr<MobileCheck>;

// Sets the bundle to start at the next launch; the toast appears only once the updater has
// accepted it, so a refused bundle is not announced as ready.
void queue(const Check &c, const std::string &id) {
    c->bundles.next(id, [c](const std::string &error) {
        if (!error.empty()) {
            c->done(failed(error));
            return;
        }
        if (c->ui.toast)
            c->ui.toast(c->target.title + " " + c->version + " is ready. It starts next time you open the game.");
        c->done("queued");
    });
}

// Chooses between three ways on: switch to a bundle already present, queue it if that version was
// tried before, or download it and then queue it.
void pick(const Check &c, const std::optional<std::vector<glintara::Bundle>> &list) {
    std::optional<glintara::Bundle> ready;
    // A missing list counts as an empty one and leads to the download. A bundle marked "error" is
    // passed over, so a broken copy does not block a new download of the same version.
    for (const glintara::Bundle &b : list.value_or(std::vector<glintara::Bundle>{}))
        if (b.version == c->version && b.status != "error") {
            ready = b;
            break;
        }
    std::string triedName = "nimbra.update.tried." + c->target.game;
    // Switched to at once only the first time: a start that came back on the old bundle only queues it.
    if (ready && c->storage.read(triedName).value_or("") != c->version) {
        // Written before the switch, so the mark is already there if the old bundle comes back:
        // with "1.4.0" stored, a ready 1.4.0 is queued below instead of switched to again.
        c->storage.write(triedName, c->version);
        c->bundles.set(ready->id,
                       [c](const std::string &error) { c->done(error.empty() ? "switching" : failed(error)); });
        return;
    }
    if (ready) {
        queue(c, ready->id);
        return;
    }
    c->bundles.download(c->url, c->version, c->sha256, [c](const glintara::Bundle &bundle, const std::string &error) {
        if (!error.empty()) c->done(failed(error));
        else queue(c, bundle.id);
    });
}

void mobile(const UpdateTarget &target, UpdatePorts ports, const UpdateUi &ui, Done done) {
    if (!ports.bundles) {
        done("no-plugin");
        return;
    }
    // Comes before the request, so it happens even when the update file cannot be had or nothing
    // is newer.
    ports.bundles->notifyAppReady();
    auto check = std::make_shared<MobileCheck>(
        MobileCheck{target, ports.storage, *ports.bundles, ui, std::move(done), {}, {}, {}});
    glintara::HttpRequest request;
    request.url = target.base + "/updates/" + target.game + "/android.json";
    request.noStore = true;
    ports.http.send(request, [check](const glintara::HttpResponse &response) {
        if (response.status < 200 || response.status >= 300) {
            check->done("no-manifest");
            return;
        }
        nlohmann::json file = parseJsonText(response.body);
        if (file.is_discarded() || !file.is_object()) {
            check->done(failed("the update file is not a JSON object"));
            return;
        }
        check->version = textField(file, "version");
        check->url = textField(file, "url");
        check->sha256 = textField(file, "sha256");
        // A file without a text version ends here as "current", not as an error.
        if (check->version.empty() || !isNewer(check->version, check->target.version)) {
            check->done("current");
            return;
        }
        check->bundles.list([check](const std::optional<std::vector<glintara::Bundle>> &list) { pick(check, list); });
    });
}

} // namespace

void checkForUpdate(const UpdateTarget &target, UpdatePorts ports, const UpdateUi &ui, Done done) {
    switch (target.platform) {
    case Platform::Desktop: desktop(target, ports.host, ui, std::move(done)); return;
    case Platform::Android: mobile(target, ports, ui, std::move(done)); return;
    case Platform::Web: done("web"); return;
    }
}

} // namespace nimbra
