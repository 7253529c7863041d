// The host's bridge: any message from any window gets exactly one answer, {"ok": ...} or
// {"error": "..."}, and a command runs only for a window granted it.
#include <cstdlib>

#include <fuzzer/FuzzedDataProvider.h>

#include "src/bridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using nlohmann::json;
    FuzzedDataProvider input(data, size);
    // A random label can itself spell "main", so the last check goes by the label's text and not
    // by this choice.
    const std::string label = input.ConsumeBool() ? "main" : input.ConsumeRandomLengthString(16);
    const std::string message = input.ConsumeRemainingBytesAsString();

    std::string ran;
    glintara::Bridge bridge;
    bridge.commands["echo"] = [&](const json &args, const glintara::Settle &settle) {
        ran = "echo";
        settle.resolve(args);
    };
    bridge.commands["refuse"] = [&](const json &, const glintara::Settle &settle) {
        ran = "refuse";
        settle.reject("no");
    };
    // Registered but not granted below, so not even "main" may run it.
    bridge.commands["hidden"] = [&](const json &, const glintara::Settle &settle) {
        ran = "hidden";
        settle.resolve(nullptr);
    };
    bridge.grants["main"] = {"echo", "refuse"};

    int answers = 0;
    glintara::bridgeReceive(bridge, label, message, [&](const std::string &reply) {
        ++answers;
        // With exceptions off, text that is not JSON parses to a discarded value, which is no
        // object and so aborts as well.
        const json answer = json::parse(reply, nullptr, false);
        if (!answer.is_object() || answer.size() != 1 || !(answer.contains("ok") || answer.contains("error")))
            std::abort();
    });
    // The three handlers settle before they return, so the answer is expected by the time
    // bridgeReceive is back.
    if (answers != 1) std::abort();
    if (ran == "hidden" || (!ran.empty() && label != "main")) std::abort();
    return 0;
}
