// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/vendorlibraries.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vendor {

// Loads the two libraries, resolves their five functions into one table and forwards each call
// through it; an empty entry gives the answer for no board. load() drops whatever was held before
// and fills the table, handles and paths only once every function is resolved, so a failed load
// leaves the table empty. unload() empties the table and frees the libraries, and the destructor
// relies on it. Functions handed to this constructor need no library and are called the same way
// on any platform.
Libraries::Libraries(const Functions &functions) : m_functions(functions)
{
}

Libraries::~Libraries()
{
    unload();
}

#ifdef _WIN32

namespace {

// The first conversion call only measures and the second writes. The length is passed explicitly,
// so no terminator is counted in n. Empty text returns early because the Windows call treats a
// length of 0 as an error.
std::wstring widen(const std::string &text)
{
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}

std::wstring modulePath(HMODULE module)
{
    // A path that does not fit is cut and the buffer size returned, so only a result below the
    // size is known to be whole. Otherwise the buffer doubles and the call is repeated: 260, 520,
    // 1040 characters. Empty text means that the call itself failed.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring programFolder()
{
    // A null module stands for the running program's own file. "C:\App\tool.exe" gives "C:\App",
    // without the trailing separator, which loadLibrary() adds again.
    const std::wstring path = modulePath(nullptr);
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::string describe(DWORD code)
{
    switch (code) {
    case ERROR_MOD_NOT_FOUND:
        return "not found";
    case ERROR_BAD_EXE_FORMAT:
        // The usual cause: a 32-bit library beside a 64-bit program, or the other way round.
        return "not a library for this program's architecture";
    default:
        return "error " + std::to_string(code);
    }
}

// From folder only; with no folder, from the program's folder, or, when it is not there, from
// the system folder. Libraries that these depend on are looked for beside them and in the
// system folders.
HMODULE loadLibrary(const std::string &folder, const char *name, std::string *error)
{
    const std::wstring file = widen(name);
    const std::wstring dir = folder.empty() ? programFolder() : widen(folder);
    const std::wstring path = dir + L'\\' + file;
    // An empty dir must not count: the path would then be "\name", at the root of the current
    // drive.
    const bool present = !dir.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    HMODULE module = nullptr;
    // This value stands when a folder was given but the file is not in it: no load is tried then,
    // so GetLastError() would report some earlier, unrelated call.
    DWORD code = ERROR_MOD_NOT_FOUND;
    // The first flag makes Windows look beside the library for what it depends on, and it requires
    // a full path, so a folder given by the caller has to be absolute. The fallback passes the
    // bare name but limits the search to the system folder, which keeps the current directory out
    // of it.
    if (present)
        module = LoadLibraryExW(path.c_str(), nullptr,
                                LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    else if (folder.empty())
        module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The code is fetched before the message is built, since later calls may overwrite the
    // thread's last error.
    if (!module && (present || folder.empty()))
        code = GetLastError();
    if (!module) {
        // The file is there, so what was not found is a library it needs (often a C runtime).
        const std::string reason = present && code == ERROR_MOD_NOT_FOUND
                                       ? "a library it needs was not found"
                                       : describe(code);
        *error = std::string("cannot load ") + name
                 + (folder.empty() ? std::string() : " from " + folder) + ": " + reason;
    }
    return module;
}

template <typename Fn>
Fn resolve(HMODULE module, const char *symbol)
{
    // Through a plain function pointer type, which any function pointer may be cast to.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, symbol)));
}

// GetProcAddress takes an ordinal in place of a name as a pointer whose value is the number
// itself, so 77 becomes the address 77. The result must never be read as text.
const char *ordinal(int n)
{
    return MAKEINTRESOURCEA(n);
}

} // namespace

bool Libraries::load(const std::string &folder)
{
    // Unloading comes first, so a failed load never leaves functions of an earlier one callable.
    // It also drops functions that were given to the constructor.
    unload();
    m_error.clear();
    HMODULE production = loadLibrary(folder, kProductionLibrary, &m_error);
    // The query library is not tried after the first one failed, so m_error keeps the reason for
    // the first failure.
    HMODULE query = production ? loadLibrary(folder, kQueryLibrary, &m_error) : nullptr;
    if (!production || !query) {
        if (production)
            FreeLibrary(production);
        return false;
    }

    Functions f;
    f.open = resolve<OpenFn>(production, ordinal(kOpenOrdinal));
    f.exchange = resolve<ExchangeFn>(production, ordinal(kExchangeOrdinal));
    f.close = resolve<CloseFn>(production, ordinal(kCloseOrdinal));
    f.find = resolve<FindFn>(query, kFindName);
    f.version = resolve<VersionFn>(query, kVersionName);

    std::string missing;
    // Collects every missing function, separated by commas, so that one error names them all
    // instead of just the first.
    auto note = [&missing](bool present, const std::string &what) {
        if (!present)
            missing += (missing.empty() ? "" : ", ") + what;
    };
    note(f.open, std::string(kProductionLibrary) + " ordinal " + std::to_string(kOpenOrdinal));
    note(f.exchange, std::string(kProductionLibrary) + " ordinal " + std::to_string(kExchangeOrdinal));
    note(f.close, std::string(kProductionLibrary) + " ordinal " + std::to_string(kCloseOrdinal));
    note(f.find, std::string(kQueryLibrary) + " " + kFindName);
    note(f.version, std::string(kQueryLibrary) + " " + kVersionName);
    if (!missing.empty()) {
        m_error = "functions missing: " + missing;
        FreeLibrary(query);
        FreeLibrary(production);
        return false;
    }

    // Members change only from here on, when nothing can be missing any more. The handles now
    // belong to this object and unload() frees them.
    m_production = production;
    m_query = query;
    m_functions = f;
    m_productionPath = narrow(modulePath(production));
    m_queryPath = narrow(modulePath(query));
    return true;
}

void Libraries::unload()
{
    // The table is emptied before the libraries go, so no pointer into freed code stays behind.
    // Handles are reset too, which makes a second unload() harmless. m_error is left as it is.
    m_functions = Functions();
    if (m_query)
        FreeLibrary(static_cast<HMODULE>(m_query));
    if (m_production)
        FreeLibrary(static_cast<HMODULE>(m_production));
    m_query = m_production = nullptr;
    m_productionPath.clear();
    m_queryPath.clear();
}

#else

bool Libraries::load(const std::string &)
{
    // This clears functions given to the constructor as well: after a call to load() the object
    // answers as with no board.
    unload();
    m_error = "the vendor libraries exist only on Windows";
    return false;
}

void Libraries::unload()
{
    m_functions = Functions();
}

#endif

void Libraries::open(std::uint32_t vendorId, std::uint32_t productId)
{
    if (m_functions.open)
        m_functions.open(vendorId, productId);
}

bool Libraries::exchange(const std::uint8_t *frame, std::uint32_t length, std::uint8_t *reply,
                         std::uint8_t *replyLength)
{
    // Any non-zero byte counts as success. Without a function the answer is false, and reply and
    // replyLength are not touched.
    return m_functions.exchange && m_functions.exchange(frame, length, reply, replyLength) != 0;
}

void Libraries::close()
{
    if (m_functions.close)
        m_functions.close();
}

std::int32_t Libraries::findKeyboard(std::uint32_t vendorId, const std::uint32_t *productIds,
                                     std::uint32_t count, char *name)
{
    // 0 is the answer for no keyboard found, the same as from a search without result.
    return m_functions.find ? m_functions.find(vendorId, productIds, count, name) : 0;
}

void Libraries::getFirmwareVersion(char *version)
{
    if (m_functions.version)
        m_functions.version(version);
}

} // namespace vendor
