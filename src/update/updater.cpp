/*
 * Takes an update from the first question to verified bytes. checkForUpdate asks the endpoints in
 * turn until one gives a readable manifest, compares its version with this build and picks a
 * download; downloadUpdate fetches that file and hands it out once its signature verifies. Both
 * build their requests through updaterGet, and both return failures as text. checkForUpdate does
 * not repeat the https test of checkUpdateSettings, so that has to run on the settings first.
 */
#include "src/update/updater.h"

#include "src/update/endpoint.h"
#include "src/update/minisign.h"

namespace glintara::update {

// A GET as the updater sends every one: its own User-Agent, the caller's headers and limits.
static HttpRequest updaterGet(std::string url, std::string accept, std::uint64_t maxBytes,
                              const UpdateSettings &settings, const BuildFacts &facts, const RequestOptions &options) {
    HttpRequest request;
    request.url = std::move(url);
    request.accept = std::move(accept);
    request.headers = options.headers;
    request.userAgent = "glintara-updater/" + facts.version;
    request.timeoutMs = options.timeoutMs;
    request.proxy = options.proxy;
    request.caFile = settings.caFile;
    request.maxBytes = maxBytes;
    return request;
}

std::string checkUpdateSettings(const UpdateSettings &settings) {
    // An empty list passes here; checkForUpdate reports it.
    for (const std::string &endpoint : settings.endpoints)
        if (!isHttpsUrl(endpoint)) return "The configured updater endpoint must use a secure protocol like `https`.";
    return {};
}

CheckResult checkForUpdate(const UpdateSettings &settings, const BuildFacts &facts, const RequestOptions &options,
                           const std::optional<std::string> &target) {
    if (settings.endpoints.empty()) return {std::nullopt, "Updater does not have any endpoints set."};
    // A build without a key could verify nothing it downloads, so it offers nothing.
    if (settings.publicKey.empty()) return {};
    std::optional<Manifest> manifest;
    // Holds the latest transport or manifest error; a later endpoint with a readable manifest
    // clears it.
    std::string failure;
    for (const std::string &endpoint : settings.endpoints) {
        HttpResponse response = httpGet(
            updaterGet(fillEndpoint(endpoint, facts), "application/json", kMaxManifestBytes, settings, facts, options));
        if (!response.error.empty()) {
            failure = response.error;
            continue;
        }
        // 204 settles the whole check as nothing newer, even after an earlier endpoint failed, and
        // the remaining ones are not asked.
        if (response.status == 204) return {};
        // Other statuses leave `failure` as it was: after a connection error and then a 404, the
        // connection error is what gets returned.
        if (response.status < 200 || response.status > 299) continue;
        ManifestRead read = readManifest(response.body);
        if (read.manifest) {
            manifest = std::move(read.manifest);
            failure.clear();
            break;
        }
        failure = read.error;
    }
    if (!failure.empty()) return {std::nullopt, failure};
    if (!manifest) return {std::nullopt, "Could not fetch a valid release JSON from the remote"};

    auto current = parseVersion(facts.version);
    // An equal version is not greater, so 1.2.3 is not offered to 1.2.3. When this build's own
    // version does not parse, the comparison is skipped and the manifest's version counts as
    // newer.
    if (current && compareVersions(manifest->semver, *current) != std::strong_ordering::greater) return {};
    DownloadPick pick = pickDownload(*manifest, targetKeys(facts), target);
    if (!pick.download) return {std::nullopt, pick.error};
    return {Update{facts.version, std::move(*manifest), *pick.download}, ""};
}

nlohmann::json updateRecord(const Update &update, std::int64_t rid) {
    nlohmann::json record = {{"rid", rid},
                             {"currentVersion", update.currentVersion},
                             {"version", update.manifest.version},
                             {"rawJson", update.manifest.raw}};
    // An absent date or text leaves its key out of the record instead of setting it to null.
    if (update.manifest.pubDate) record["date"] = *update.manifest.pubDate;
    if (update.manifest.notes) record["body"] = *update.manifest.notes;
    return record;
}

Downloaded downloadUpdate(const Update &update, const UpdateSettings &settings, const BuildFacts &facts,
                          const RequestOptions &options, const DownloadEvents &events) {
    // The signature is what protects the file, but a plain-text download would
    // still show everyone on the way what is being installed.
    if (!isHttpsUrl(update.download.url))
        return {"", "the download address must use a secure protocol like `https`: " + update.download.url};
    HttpRequest request =
        updaterGet(update.download.url, "application/octet-stream", kMaxDownloadBytes, settings, facts, options);
    request.onStart = events.started;
    // Listeners get the size of each chunk, not a running total. `events` is held by reference,
    // which works because it outlives the local request.
    request.onChunk = [&events](const char *, size_t size) {
        if (events.progress) events.progress(size);
    };
    HttpResponse response = httpGet(request);
    if (!response.error.empty()) return {"", response.error};
    if (response.status < 200 || response.status > 299) {
        std::string status = std::to_string(response.status) + (response.reason.empty() ? "" : " " + response.reason);
        return {"", "`Download request failed with status: " + status + "`"};
    }
    // Marks the end of the transfer, before the signature is checked, so an error can still follow
    // it.
    if (events.finished) events.finished();
    std::string problem =
        verifySignature(response.body, update.download.signature, settings.publicKey, update.manifest.version);
    if (!problem.empty()) return {"", problem};
    // The body leaves this function only here; the error returns above carry an empty file.
    return {std::move(response.body), ""};
}

} // namespace glintara::update
