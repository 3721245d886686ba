// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board maker's two Windows libraries, loaded at run time: the production library (open,
// exchange, close; exported by ordinal only) and the query library (find, firmware version; by
// name). Plain C++ without Qt, so it builds with a bare MinGW toolchain and is tested under Wine
// without a Windows Qt; VendorUsbAccess puts it behind UsbAccess.

#include <cstdint>
#include <string>

namespace vendor {

constexpr const char *kProductionLibrary = "RoUsbProductionApi.dll";
constexpr const char *kQueryLibrary = "VarnUSBDll.dll";
constexpr int kOpenOrdinal = 1;
constexpr int kExchangeOrdinal = 77;
constexpr int kCloseOrdinal = 2;
constexpr const char *kFindName = "Varn_FindKB";
constexpr const char *kVersionName = "Varn_GetFirmwareVersion";

// The functions as the libraries export them. Results nobody examines are declared void so they
// are never read; the exchange result is one byte, so only that byte is read. The calling
// convention is the platform default (64-bit Windows has only one).
using OpenFn = void (*)(std::uint32_t vendorId, std::uint32_t productId);
using ExchangeFn = std::uint8_t (*)(const std::uint8_t *frame, std::uint32_t length,
                                    std::uint8_t *reply, std::uint8_t *replyLength);
using CloseFn = void (*)();
using FindFn = std::int32_t (*)(std::uint32_t vendorId, const std::uint32_t *productIds,
                                std::uint32_t count, char *name);
using VersionFn = void (*)(char *version);

struct Functions
{
    OpenFn open = nullptr;
    ExchangeFn exchange = nullptr;
    CloseFn close = nullptr;
    FindFn find = nullptr;
    VersionFn version = nullptr;

    bool complete() const { return open && exchange && close && find && version; }
};

class Libraries
{
public:
    // Nothing loaded: every call answers as with no board attached.
    Libraries() = default;
    // Calls the given functions instead of loaded ones (tests; a host that links them itself).
    explicit Libraries(const Functions &functions);
    ~Libraries();
    Libraries(const Libraries &) = delete;
    Libraries &operator=(const Libraries &) = delete;

    // Loads both libraries from folder (UTF-8), or, when folder is empty, from the program's
    // folder and then the system folders; never from the current directory, which the user
    // chooses. Succeeds only when both load and all five functions resolve; otherwise nothing
    // stays loaded and error() says what was missing. Always fails off Windows.
    bool load(const std::string &folder = {});
    bool loaded() const { return m_functions.complete(); }
    const std::string &error() const { return m_error; }
    // The files loaded (UTF-8), for the debug output.
    const std::string &productionPath() const { return m_productionPath; }
    const std::string &queryPath() const { return m_queryPath; }

    // The five calls, arguments passed through unchanged: the caller zeroes the buffers and sets
    // the reply-length byte, as the libraries expect.
    void open(std::uint32_t vendorId, std::uint32_t productId);
    bool exchange(const std::uint8_t *frame, std::uint32_t length, std::uint8_t *reply,
                  std::uint8_t *replyLength);
    void close();
    std::int32_t findKeyboard(std::uint32_t vendorId, const std::uint32_t *productIds,
                              std::uint32_t count, char *name);
    void getFirmwareVersion(char *version);

private:
    void unload();

    Functions m_functions;
    void *m_production = nullptr;  // module handles
    void *m_query = nullptr;
    std::string m_error;
    std::string m_productionPath;
    std::string m_queryPath;
};

} // namespace vendor
