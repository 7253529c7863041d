#include "src/open_url.h"

namespace glintara {

bool urlAllowed(std::string_view url) {
    for (unsigned char ch : url)
        if (ch < 0x20 || ch == 0x7f) return false;
    for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"})
        if (url.substr(0, prefix.size()) == prefix) return true;
    return false;
}

Command openUrlCommand(UrlLauncher launch) {
    return [launch](const nlohmann::json &args, const Settle &settle) {
        auto url = args.find("url");
        if (url == args.end() || !url->is_string()) {
            settle.reject("open_url needs a url text");
            return;
        }
        std::string text = *url;
        if (!urlAllowed(text)) {
            settle.reject("not allowed to open this address: " + text);
            return;
        }
        launch(text, [settle](const std::string &error) {
            if (error.empty()) settle.resolve(nullptr);
            else settle.reject(error);
        });
    };
}

} // namespace glintara
