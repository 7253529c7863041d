/*
 * Recognises an installer by its leading bytes and builds the program and parameter text that run
 * it. nsisCommand and msiCommand collect arguments in order and join them with spaces, so an
 * argument that may hold blanks has to go through one of the two quoting functions before it is
 * joined. No state is kept between calls.
 */
#include "src/update/installer.h"

namespace glintara::update {

InstallerKind installerKindOf(std::string_view f) {
    if (f.size() >= 4 && f.substr(0, 2) == "PK") {
        std::string_view mark = f.substr(2, 2);
        if (mark == "\x03\x04" || mark == "\x05\x06" || mark == "\x07\x08") return InstallerKind::Zip;
        if (f.size() >= 8 && f.substr(0, 8) == std::string_view("PK00PK\x03\x04", 8)) return InstallerKind::Zip;
    }
    if (f.size() >= 2 && f.substr(0, 2) == "MZ") return InstallerKind::Nsis;
    if (f.size() >= 8 && f.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") return InstallerKind::Msi;
    return InstallerKind::Invalid;
}

// `mode` keeps its previous value when the text is not recognised.
bool parseInstallMode(std::string_view text, InstallMode &mode) {
    if (text == "basicUi") mode = InstallMode::BasicUi;
    else if (text == "quiet") mode = InstallMode::Quiet;
    else if (text == "passive") mode = InstallMode::Passive;
    else return false;
    return true;
}

std::string quoteWindowsArgument(std::string_view arg) {
    // An empty argument must be enclosed or it would vanish from the joined line.
    bool enclose = arg.empty() || arg.find_first_of(" \t/") != std::string_view::npos;
    std::string out;
    // Backslashes are held back until the next character shows whether they stand before a quote.
    // `C:\my dir\` becomes `"C:\my dir\\"`, and `a"b` becomes `a\"b`.
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes are doubled before a closing quote, else kept.
    out.append(enclose ? backslashes * 2 : backslashes, '\\');
    return enclose ? "\"" + out + "\"" : out;
}

// The result lands inside the quoted LAUNCHAPPARGS value, where a doubled quote stands for one
// literal quote. Enclosing quotes are therefore written as two, and a quote within the argument as
// four.
std::string quoteMsiPropertyArgument(std::string_view arg) {
    if (arg.empty()) return "\"\"\"\"";
    if (arg.find_first_of(" \"") == std::string_view::npos) return std::string(arg);
    auto escape = [](std::string_view s) {
        std::string out;
        for (char c : s) out += c == '"' ? std::string("\"\"\"\"") : std::string(1, c);
        return out;
    };
    // For an option with a value only the value is enclosed: `--name=a b` becomes `--name=""a
    // b""`.
    size_t equals = arg.find('=');
    if (arg[0] == '-' && equals != std::string_view::npos)
        return escape(arg.substr(0, equals + 1)) + "\"\"" + escape(arg.substr(equals + 1)) + "\"\"";
    return "\"\"" + escape(arg) + "\"\"";
}

static std::string join(const std::vector<std::string> &parts) {
    std::string text;
    for (const std::string &part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

ShellCommand nsisCommand(InstallMode mode, const std::string &installer, const std::vector<std::string> &programArgs,
                         bool relaunch) {
    std::vector<std::string> args;
    if (mode == InstallMode::Quiet) args.push_back("/S");
    if (mode == InstallMode::Passive) args.push_back("/P");
    args.push_back("/UPDATE");
    if (relaunch) {
        if (mode != InstallMode::BasicUi) args.push_back("/R");
        // Comes after the installer's own switches, as the program's arguments follow it. Quiet
        // mode with the argument `a b` gives `/S /UPDATE /R /ARGS "a b"`.
        args.push_back("/ARGS");
        for (const std::string &a : programArgs) args.push_back(quoteWindowsArgument(a));
    }
    return {installer, join(args)};
}

ShellCommand msiCommand(InstallMode mode, const std::string &package, const std::vector<std::string> &programArgs,
                        bool relaunch, const std::string &systemRoot) {
    const char *modeArg = mode == InstallMode::BasicUi ? "/qb+" : mode == InstallMode::Quiet ? "/quiet" : "/passive";
    std::vector<std::string> args = {"/i", quoteWindowsArgument(package), modeArg, "/promptrestart"};
    if (relaunch) {
        std::vector<std::string> launch;
        launch.reserve(programArgs.size());
        for (const std::string &a : programArgs) launch.push_back(quoteMsiPropertyArgument(a));
        args.push_back("AUTOLAUNCHAPP=True");
        // The arguments `a b` and `c` give `LAUNCHAPPARGS="""a b"" c"`. This part is already
        // quoted, so passing it through quoteWindowsArgument would escape its quotes again.
        args.push_back("LAUNCHAPPARGS=\"" + join(launch) + "\"");
    }
    std::string program = systemRoot.empty() ? "msiexec.exe" : systemRoot + "\\System32\\msiexec.exe";
    return {program, join(args)};
}

} // namespace glintara::update
