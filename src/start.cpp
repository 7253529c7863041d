#include "src/start.h"

#include <cstdio>
#include <memory>

#include "src/bridge.h"
#include "src/host_names.h"
#include "src/open_url.h"
#include "src/policy.h"
#include "src/shell.h"

namespace glintara {

static int fail(const std::string& reason) {
  std::fprintf(stderr, "glintara could not start: %s\n", reason.c_str());
  return 1;
}

int start(const AssetMap& assets, const AssetMap& icons) {
  // 1. Configuration and the asset set.
  HostConfig config = make_config();
  if (std::string error = check_config(config); !error.empty()) return fail(error);
  if (!find_asset(assets, "index.html")) return fail("the embedded assets hold no index.html");
  auto server = std::make_shared<AssetServer>(
      AssetServer{assets, std::string(host_names::kOrigin), content_security_policy(config.connect_origins)});

  // 2. Host components add their commands: the URL opener, then the updater,
  // which checks its settings here and may stop the start.
  auto bridge = std::make_shared<Bridge>();
  bridge->grants = {config.grants.begin(), config.grants.end()};
  bridge->commands.emplace(host_names::kOpenUrl, open_url_command(launch_default_handler));

  // 3 and 4. The main window, its web view with the bridge and the link-click
  // script in every page, on the entry page.
  ShellSetup setup;
  setup.config = config;
  setup.serve = [server](std::string_view method, std::string_view path) {
    return serve_asset(*server, method, path);
  };
  setup.receive = [bridge](std::string_view label, std::string_view message,
                           std::function<void(const std::string&)> reply) {
    bridge_receive(*bridge, label, message, std::move(reply));
  };
  setup.page_scripts = {link_click_script()};
  for (size_t i = 0; i < icons.count; ++i)
    if (std::string png; decompress_asset(icons, icons.entries[i], png)) setup.icons.push_back(std::move(png));

  std::string error;
  if (!run_shell(setup, error)) return fail(error);
  return 0;
}

}  // namespace glintara
