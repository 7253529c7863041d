// The Windows install: the installer handed to the Windows shell, then this
// program ends so that the installer can replace it. Built on Windows only.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "src/update/install.h"
#include "src/update/temp_files.h"
#include "src/update/windows_text.h"
#include "src/update/zip_extract.h"

namespace glintara::update {
namespace {

std::string systemMessage(DWORD code) {
    char *text = nullptr;
    // With ALLOCATE_BUFFER Windows allocates the text and stores its address in `text`, hence the
    // cast and the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
    // arguments are given for them. If the lookup fails, `text` stays null and the message is
    // empty.
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string message = text ? text : "";
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}

// The shell's refusal as text, by its result code.
std::string shellResultText(INT_PTR code) {
    switch (code) {
    case 0: return "the system is out of memory or resources";
    case SE_ERR_SHARE: return "a sharing violation occurred";
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC: return "no application is associated with the installer";
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY: return "the DDE transaction failed";
    case SE_ERR_DLLNOTFOUND: return "the specified DLL was not found";
    // These results share their values with ordinary system error codes, so the system's own text
    // fits them.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_BAD_FORMAT: return systemMessage(DWORD(code));
    }
    return "ShellExecuteW failed with code " + std::to_string(code);
}

// This process's arguments as UTF-8, read from its command line; index 0, the program itself, is
// left out.
std::vector<std::string> programArgs() {
    int count = 0;
    LPWSTR *args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i) out.push_back(narrow(args[i]));
    // The argument array and its strings are one block, released by one call.
    LocalFree(args);
    return out;
}

} // namespace

// Finds out what the bytes are, puts an installer on disk and starts it. When the shell accepts it
// the process exits here, so returning at all means that no installer was started.
std::string installHere(const std::string &file, bool restart, const std::string &version, InstallMode mode) {
    InstallerKind kind = installerKindOf(file);
    if (kind == InstallerKind::Invalid) return "invalid updater binary format";
    TempFolder folder = makeUpdaterFolder();
    if (!folder.error.empty()) return folder.error;
    std::string installer;
    if (kind == InstallerKind::Zip) {
        Unpacked unpacked = extractInstaller(file, folder.path);
        if (!unpacked.error.empty()) return unpacked.error;
        installer = unpacked.installer;
        // A successful unpack names an .exe or .msi file, so there are at least four characters to
        // take.
        std::string ext = installer.substr(installer.size() - 4);
        kind = (ext == ".msi" || ext == ".MSI") ? InstallerKind::Msi : InstallerKind::Nsis;
    } else {
        installer = folder.path + "\\" + installerFileName(version, kind == InstallerKind::Msi);
        // CREATE_NEW fails if the name is already taken, and share mode 0 keeps other programs
        // from opening the file while it is being written.
        HANDLE out = CreateFileW(wide(installer).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE) return systemMessage(GetLastError());
        DWORD written = 0;
        BOOL ok = WriteFile(out, file.data(), DWORD(file.size()), &written, nullptr);
        // The handle has to be closed before the shell starts the file, because its share mode
        // would lock the installer out.
        CloseHandle(out);
        if (!ok || written != file.size()) return systemMessage(GetLastError());
    }
    // Read wide: the narrow environment is in the ANSI code page, not the UTF-8 the paths are kept in.
    const wchar_t *root = _wgetenv(L"SYSTEMROOT");
    ShellCommand command = kind == InstallerKind::Msi
                               ? msiCommand(mode, installer, programArgs(), restart, root ? narrow(root) : "")
                               : nsisCommand(mode, installer, programArgs(), restart);
    // The returned handle is really a number: above 32 the start succeeded, anything else is the
    // code that shellResultText explains.
    INT_PTR result = INT_PTR(ShellExecuteW(nullptr, L"open", wide(command.program).c_str(),
                                           wide(command.parameters).c_str(), nullptr, SW_SHOW));
    // exit runs static destructors and atexit handlers, but not the destructors of locals still on
    // the stack.
    if (result > 32) std::exit(0);
    return shellResultText(result);
}

} // namespace glintara::update
