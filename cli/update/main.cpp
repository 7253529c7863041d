// glintara-update: the updater's check, signature verification and installer
// command lines, for the maker checking a release before and after publishing it.
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/args.h"
#include "base/help_answer.h"
#include "cli/quote_input.h"
#include "src/update/build_facts.h"
#include "src/update/installer.h"
#include "src/update/minisign.h"
#include "src/update/updater.h"

namespace glintara::updatecli {
namespace {

using nlohmann::json;

// --help, and the manual page (help2man reads it).
constexpr std::string_view kHelp =
    "Usage: glintara-update check --endpoint URL --pubkey TEXT --current VERSION [--ca FILE] [--os windows|linux] "
    "[--kind K]\n"
    "  or:  glintara-update verify FILE --signature TEXT --pubkey TEXT --version V\n"
    "  or:  glintara-update command nsis|msi --mode basicUi|quiet|passive --file PATH [--no-restart] [-- ARGS...]\n"
    "Runs the desktop updater of glintara from the command line, for the maker checking a release\n"
    "before and after publishing it. Prints one JSON document on standard output.\n"
    "\n"
    "Commands:\n"
    "  check                         asks the release manifest at URL whether a version newer\n"
    "                                than VERSION is offered; prints null or the update record\n"
    "  verify                        checks FILE against its minisign signature (base64 of the\n"
    "                                .minisig) and the signed version\n"
    "  command                       prints the Windows installer's program and parameters,\n"
    "                                with ARGS as the relaunched program's own arguments\n"
    "\n"
    "Options:\n"
    "      --endpoint=URL            the release manifest's https address\n"
    "      --pubkey=TEXT             the maker's minisign public key, base64 of the .pub file\n"
    "      --current=VERSION         the version the check compares against\n"
    "      --ca=FILE                 trust the certificates in FILE for the check\n"
    "      --os=windows|linux        the system the check is for\n"
    "      --kind=K                  the installer kind the check is for (nsis, msi, bin, ...)\n"
    "      --signature=TEXT          the signature to verify\n"
    "      --version=V               the version the release announces\n"
    "      --mode=MODE               the installer's mode: basicUi, quiet or passive\n"
    "      --file=PATH               the installer file on Windows\n"
    "      --no-restart              the installer does not start the program again\n"
    "  -h, --help                    show this help and exit\n"
    "      --version                 alone: show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the check or the verification fails (the JSON names\n"
    "the error), 2 on bad input (one line on standard error).\n";

// Thrown for a mistake on the command line. run catches it, writes the line to standard error and
// returns 2, so the commands need no error path of their own for it; a failed check or
// verification goes through failWith instead and ends with 1.
struct BadArgs {
    std::string line;
};

using Args = std::span<const std::string_view>;

// The flags read, and after "--" (where the set allows it) the installer's own arguments.
struct Options {
    // Keyed by the flag with its dashes, as in "--mode". A flag without a value is stored with an
    // empty text, so its presence has to be asked with has.
    std::map<std::string, std::string> values;
    std::vector<std::string> positional, rest;
    bool has(const std::string &name) const { return values.count(name) > 0; }
    // For required flags: absence throws BadArgs. Callers ask has first when a flag is optional.
    std::string get(const std::string &name) const {
        auto it = values.find(name);
        if (it == values.end()) throw BadArgs{"missing " + name};
        return it->second;
    }
};

// Throws at the first argument that readArgs marks as faulty, so a command never sees a half-read
// set. Positional words are only collected here; each command decides how many it accepts and
// which flags it requires.
Options readOptions(Args args, const FlagSet &set) {
    Options o;
    for (const Arg &arg : readArgs(args, set)) {
        std::string word(arg.word);
        // This word is whatever was typed, so it is quoted before it enters the one-line error.
        if (arg.kind == Arg::Kind::Unknown) throw BadArgs{"unknown option " + quoteInput(word)};
        if (arg.kind == Arg::Kind::Repeated) throw BadArgs{word + " given twice"};
        if (arg.kind == Arg::Kind::Missing) throw BadArgs{word + " needs a value"};
        if (arg.kind == Arg::Kind::Positional) o.positional.push_back(word);
        else if (arg.kind == Arg::Kind::Rest) o.rest.assign(arg.values.begin(), arg.values.end());
        else o.values[word] = arg.values.empty() ? "" : std::string(arg.values[0]);
    }
    return o;
}

constexpr Flag kCheckFlags[] = {{"--endpoint"}, {"--pubkey"}, {"--current"}, {"--ca"}, {"--os"}, {"--kind"}};
constexpr Flag kVerifyFlags[] = {{"--signature"}, {"--pubkey"}, {"--version"}};
constexpr Flag kCommandFlags[] = {{"--mode"}, {"--file"}, {"--no-restart", 0}};

// Compact output on one line. The replace handler puts U+FFFD where a text is not valid UTF-8; the
// default handler would throw, and a path with such bytes would end in run's exit 2 instead of a
// JSON document.
void print(const json &value) {
    std::printf("%s\n", value.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
}

int failWith(const std::string &error) {
    print({{"error", error}});
    return 1;
}

// Finding an update and finding none both return 0, so a script has to look at the JSON, a record
// or null, to tell them apart.
int check(Args args) {
    Options o = readOptions(args, {.flags = kCheckFlags, .once = true});
    if (!o.positional.empty()) throw BadArgs{"unexpected " + quoteInput(o.positional[0])};
    // Starts from this build's own facts and overwrites those given as flags, so one build can ask
    // on behalf of another version, system or installer kind.
    update::BuildFacts facts = update::buildFacts();
    facts.version = o.get("--current");
    if (!update::parseVersion(facts.version)) throw BadArgs{"--current must be a version like 0.3.3"};
    if (o.has("--os")) facts.os = o.get("--os");
    // Tested after the override, so the build's own system must pass too when --os is left out.
    if (facts.os != "windows" && facts.os != "linux") throw BadArgs{"--os must be windows or linux"};
    if (o.has("--kind")) facts.kind = o.get("--kind");
    update::UpdateSettings settings;
    settings.endpoints = {o.get("--endpoint")};
    settings.publicKey = o.get("--pubkey");
    if (o.has("--ca")) settings.caFile = o.get("--ca");
    // A problem found in the settings is reported as JSON with exit 1, while the empty key tested
    // next counts as bad input with exit 2.
    if (std::string problem = update::checkUpdateSettings(settings); !problem.empty()) return failWith(problem);
    if (settings.publicKey.empty()) throw BadArgs{"--pubkey must not be empty"};
    update::CheckResult r = update::checkForUpdate(settings, facts, {});
    // The error has to be looked at before the update: a missing update means "nothing newer" only
    // when the check itself succeeded.
    if (!r.error.empty()) return failWith(r.error);
    if (!r.update) {
        print(nullptr);
        return 0;
    }
    // No program holds the update here, so the record has no handle; the address is the maker's to check.
    json record = update::updateRecord(*r.update, 0);
    record.erase("rid");
    record["url"] = r.update->download.url;
    print(record);
    return 0;
}

int verify(Args args) {
    Options o = readOptions(args, {.flags = kVerifyFlags, .once = true});
    if (o.positional.size() != 1) throw BadArgs{"verify takes one FILE"};
    // Binary mode matters on Windows, where text mode would translate line endings and the
    // signature would be checked against different bytes.
    std::FILE *in = std::fopen(o.positional[0].c_str(), "rb");
    if (!in) throw BadArgs{"cannot read " + quoteInput(o.positional[0])};
    std::string file;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) file.append(buffer, n);
    std::fclose(in);
    // The whole file is in memory by now, and the required flags are first asked for here, so an
    // unreadable FILE is reported ahead of a missing --signature. An empty result means the file
    // passed.
    std::string problem = update::verifySignature(file, o.get("--signature"), o.get("--pubkey"), o.get("--version"));
    if (!problem.empty()) return failWith(problem);
    print({{"ok", true}});
    return 0;
}

int command(Args args) {
    // With dashesEndFlags, words after "--" land in rest instead of being read as flags, so the
    // relaunched program can be given options this tool does not know.
    Options o = readOptions(args, {.flags = kCommandFlags, .once = true, .dashesEndFlags = true});
    if (o.positional.size() != 1 || (o.positional[0] != "nsis" && o.positional[0] != "msi"))
        throw BadArgs{"command takes nsis or msi"};
    // Left unset until parseInstallMode accepts the text; a refusal throws before anything reads
    // it.
    update::InstallMode mode;
    if (!update::parseInstallMode(o.get("--mode"), mode)) throw BadArgs{"--mode must be basicUi, quiet or passive"};
    bool relaunch = !o.has("--no-restart");
    // Only builds and prints the command. The Windows directory for msi is a fixed text, not asked
    // from the system, so the tool can run on Linux as well.
    update::ShellCommand c = o.positional[0] == "nsis"
                                 ? update::nsisCommand(mode, o.get("--file"), o.rest, relaunch)
                                 : update::msiCommand(mode, o.get("--file"), o.rest, relaunch, "C:\\Windows");
    print({{"program", c.program}, {"parameters", c.parameters}});
    return 0;
}

int run(Args args) {
    // verify has a --version flag of its own, so the program's version is asked by a lone "--version".
    if (args.size() == 1 || askedFor(args) == Asked::Help)
        if (auto answered = answerHelpOrVersion(args, "glintara-update", update::buildFacts().version, kHelp))
            return *answered;
    // The commands print only as their last step, so when BadArgs is caught here standard output
    // is still empty.
    try {
        // Must precede args[0] and the subspan calls, which need at least one word.
        if (args.empty()) throw BadArgs{"missing command"};
        std::string_view name = args[0];
        if (name == "check") return check(args.subspan(1));
        if (name == "verify") return verify(args.subspan(1));
        if (name == "command") return command(args.subspan(1));
        throw BadArgs{"unknown command " + quoteInput(name)};
    } catch (const BadArgs &bad) {
        std::fprintf(stderr, "glintara-update: %s\n", bad.line.c_str());
        return 2;
    } catch (const std::exception &e) {
        // Exceptions from the libraries or the updater also become one line and exit 2 rather than
        // ending the process abruptly.
        std::fprintf(stderr, "glintara-update: %s\n", e.what());
        return 2;
    }
}

} // namespace
} // namespace glintara::updatecli

// Args only views the words. The result of argWords is a temporary that lasts until run has
// returned, so nothing may keep an Args beyond that.
int main(int argc, char **argv) { return glintara::updatecli::run(glintara::argWords(argc, argv)); }
