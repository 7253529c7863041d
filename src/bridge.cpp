/*
 * Runs the host side of the script bridge and builds the page side as JavaScript text. A message
 * passes the checks for size, nesting, shape, command name and window grant, and then its command
 * runs with a Settle pair that leads back to reply. On the page, invoke turns the answer text into
 * a resolved or rejected promise, and callbackScript makes the call that reaches a registered
 * callback. The link click script uses the same invoke, so the bridge script has to run in the
 * page before it is needed.
 */
#include "src/bridge.h"

#include <algorithm>
#include <memory>

#include "base/host_names.h"

namespace glintara {

using nlohmann::json;

static std::string answer(const json &body) {
    // Texts from the page may hold broken UTF-8; never let that throw.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

static bool granted(const Bridge &bridge, std::string_view label, std::string_view command) {
    auto it = bridge.grants.find(label);
    // A window label without an entry may call nothing.
    return it != bridge.grants.end() && std::find(it->second.begin(), it->second.end(), command) != it->second.end();
}

// The message parsed with nothing built below the allowed depth: the message
// object is depth 0, its args depth 1.
static json parseMessage(std::string_view message, bool &tooDeep) {
    tooDeep = false;
    auto limit = [&tooDeep](int depth, json::parse_event_t event, json &) {
        bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        // With a limit of 16, args is at depth 1 and may hold 15 more levels; an object or array
        // opening at depth 17 sets the flag, which then stays set.
        if (opens && depth > kMaxBridgeArgsDepth) tooDeep = true;
        return !tooDeep;
    };
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value.
    return json::parse(message, limit, false);
}

void bridgeReceive(const Bridge &bridge, std::string_view label, std::string_view message,
                   std::function<void(const std::string &)> reply) {
    if (message.size() > kMaxBridgeMessage) {
        reply(answer({{"error", "message too large"}}));
        return;
    }
    bool tooDeep = false;
    json m = parseMessage(message, tooDeep);
    // Tested before the shape, since a message cut off for its depth can come back discarded and
    // would be reported as malformed.
    if (tooDeep) {
        reply(answer({{"error", "arguments nested too deeply"}}));
        return;
    }
    // The order matters: operator[] throws on an array or a string, and would insert a null for a
    // missing key.
    if (m.is_discarded() || !m.is_object() || !m.contains("cmd") || !m["cmd"].is_string() ||
        (m.contains("args") && !m["args"].is_object())) {
        reply(answer({{"error", "malformed message"}}));
        return;
    }
    std::string name = m["cmd"];
    auto command = bridge.commands.find(name);
    if (command == bridge.commands.end()) {
        reply(answer({{"error", "unknown command: " + name}}));
        return;
    }
    if (!granted(bridge, label, name)) {
        reply(answer({{"error", "command " + name + " is not allowed in window " + std::string(label)}}));
        return;
    }
    // The page's promise settles once, whatever the command does afterwards.
    auto open = std::make_shared<bool>(true);
    // Both Settle functions hold a copy of this closure and share one flag through the pointer, so
    // a reject after a resolve does nothing. The copies also keep reply alive for a command that
    // answers later.
    auto once = [open, reply = std::move(reply)](const json &body) {
        if (!*open) return;
        *open = false;
        reply(answer(body));
    };
    Settle settle{[once](const json &result) {
                      once({{"ok", result}});
                  },
                  [once](const std::string &error) {
                      once({{"error", error}});
                  }};
    static const json kNoArgs = json::object();
    // args refers into m or to the static empty object, and m and settle end with this call, so a
    // command that answers later must copy what it needs.
    command->second(m.contains("args") ? m["args"] : kNoArgs, settle);
}

std::string bridgeScript(std::string_view post, std::string_view service) {
    // A second run in the same page keeps the first host object. A callback registered with once
    // is removed before it runs, so a nested call with its id finds nothing.
    std::string script = R"JS((() => {
  if (Object.prototype.hasOwnProperty.call(window, "@GLOBAL@")) return;
  const post = @POST@;
  const callbacks = new Map();
  let nextId = 1;
  const host = Object.freeze({
    service: @SERVICE@,
    invoke(cmd, args = {}) {
      return Promise.resolve(post(JSON.stringify({ cmd, args }))).then((text) => {
        const answer = JSON.parse(text);
        if ("error" in answer) throw answer.error;
        return answer.ok;
      });
    },
    registerCallback(fn, once = false) {
      const id = nextId++;
      callbacks.set(id, { fn, once });
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    runCallback(id, payload) {
      const c = callbacks.get(id);
      if (!c) return;
      if (c.once) callbacks.delete(id);
      c.fn(payload);
    },
  });
  Object.defineProperty(window, "@GLOBAL@", { value: host });
})();
)JS";
    auto replaceAll = [&](std::string_view key, std::string_view value) {
        // The search resumes behind the inserted value, so a value that contains its own key
        // cannot loop forever.
        for (size_t at = script.find(key); at != std::string::npos; at = script.find(key, at + value.size()))
            script.replace(at, key.size(), value);
    };
    replaceAll("@GLOBAL@", host_names::kBridgeGlobal);
    replaceAll("@POST@", post);
    // dump adds the quotes and escapes that make the origin a JavaScript string literal. It goes
    // in last, so its text is not searched for the other keys.
    replaceAll("@SERVICE@", json(std::string(service)).dump(-1, ' ', true, json::error_handler_t::replace));
    return script;
}

// For id 7 and payload {"a":1} the call ends in runCallback(7, {"a":1}); an id the page has
// already removed is ignored there.
std::string callbackScript(std::int64_t id, const json &payload) {
    // JSON text is a script expression; U+2028 and U+2029 are escaped by dump's ASCII mode.
    return "window[\"" + std::string(host_names::kBridgeGlobal) + "\"].runCallback(" + std::to_string(id) + ", " +
           payload.dump(-1, ' ', true, json::error_handler_t::replace) + ");";
}

std::string linkClickScript() {
    // Takes over a plain left click only when the link asks for a new window, through a _blank
    // target of its own or of the base element, or when Ctrl or Shift is held. Other clicks and
    // schemes keep their default handling.
    std::string script = R"JS((() => {
  // Listening on the window lets every page handler see the click first.
  window.addEventListener("click", (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e.composedPath().find((el) => el instanceof HTMLAnchorElement && el.href);
    if (!a) return;
    const base = document.querySelector("base[target]");
    const target = a.getAttribute("target") || (base ? base.getAttribute("target") : "");
    if (target !== "_blank" && !e.ctrlKey && !e.shiftKey) return;
    const url = new URL(a.href, document.baseURI);
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    e.preventDefault();
    window["@GLOBAL@"].invoke("@OPEN_URL@", { url: url.href }).catch(() => {});
  });
})();
)JS";
    for (auto [key, value] : {std::pair<std::string_view, std::string_view>{"@GLOBAL@", host_names::kBridgeGlobal},
                              {"@OPEN_URL@", host_names::kOpenUrl}}) {
        // Replaces one match, as each key stands once in the script; a missing key would make
        // replace throw.
        size_t at = script.find(key);
        script.replace(at, key.size(), value);
    }
    return script;
}

} // namespace glintara
