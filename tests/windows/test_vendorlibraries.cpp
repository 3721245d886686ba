// SPDX-License-Identifier: GPL-3.0-or-later
// The vendor-library loader against the project's stand-in libraries, under Wine: the calls the
// program makes (discovery, a one-shot command, a travel command, a version read) reach the
// stand-in with exactly the arguments meant, and libraries that are missing or export the wrong
// functions are refused with a clear reason and answer as no board.

#include "device/transport/vendorlibraries.h"
#include "standin_board.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

int failures = 0;
std::string currentCase;

void fail(const std::string &what, const char *file, int line)
{
    std::fprintf(stderr, "FAIL %s (%s:%d): %s\n", currentCase.c_str(), file, line, what.c_str());
    ++failures;
}

// An expression rather than a statement, so it can stand alone under an if; the condition's own
// text becomes the message.
#define CHECK(cond) ((cond) ? void() : fail(#cond, __FILE__, __LINE__))
#define CHECK_EQ(actual, expected) checkEq((actual), (expected), #actual, __FILE__, __LINE__)

std::string show(const std::string &s) { return "\"" + s + "\""; }
std::string show(long long v) { return std::to_string(v); }

template <typename A, typename E>
void checkEq(const A &actual, const E &expected, const char *what, const char *file, int line)
{
    // Both values are shown through one type: numbers of any width as long long, everything else
    // as a string.
    if (!(actual == expected)) {
        using T = std::conditional_t<std::is_arithmetic_v<A>, long long, std::string>;
        fail(std::string(what) + "\n  actual:   " + show(T(actual)) + "\n  expected: " + show(T(expected)),
             file, line);
    }
}

// Taking the record also clears it, so each comparison covers only the calls made since the last
// one.
std::string record()
{
    std::vector<char> buffer(1 << 16);
    standin_take_record(buffer.data(), std::uint32_t(buffer.size()));
    return buffer.data();
}

std::string programFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    // Cuts at the last separator of either kind: "C:\t\x.exe" gives "C:\t".
    return folder.substr(0, folder.find_last_of("\\/"));
}

bool moduleLoaded(const std::string &path)
{
    // Only asks: the module is neither loaded nor given another reference. The full path keeps a
    // library of the same name in another folder from counting.
    return GetModuleHandleA(path.c_str()) != nullptr;
}

constexpr std::uint32_t kVendorId = 0x0F39;
const std::uint32_t kPids[] = {0x0D68, 0x2201, 0x0C68, 0x0C08};
// Lists the identifiers in the order of kPids; a change to one needs the other changed too.
const char *const kFindLine = "find 0f39 [0d68 2201 0c68 0c08] 4\n";

// What Keyboard does around every command: zeroed 255-byte reply, preset length.
struct Exchange
{
    std::uint8_t reply[255] = {};
    std::uint8_t length = 255;
    bool ok = false;

    Exchange(vendor::Libraries &libs, std::vector<std::uint8_t> frame, std::uint8_t preset = 255)
        : length(preset)
    {
        ok = libs.exchange(frame.data(), std::uint32_t(frame.size()), reply, &length);
    }
};

// Must match the record's form exactly, two lowercase digits per byte with single spaces between,
// since the result is compared as text.
std::string hexFrame(const std::vector<std::uint8_t> &frame)
{
    std::string out;
    char b[4];
    for (size_t i = 0; i < frame.size(); ++i) {
        std::snprintf(b, sizeof b, i ? " %02x" : "%02x", frame[i]);
        out += b;
    }
    return out;
}

void discovery(vendor::Libraries &libs)
{
    struct Model { const char *name; std::uint32_t pid; };
    for (const Model &m : {Model{"TX11A", 0x0D68}, Model{"PL33", 0x2201}, Model{"TX11B", 0x0C68},
                           Model{"NR22A", 0x0C08}}) {
        standin_reset();
        standin_plug(m.pid, m.name);
        char name[32] = {};
        CHECK_EQ(libs.findKeyboard(kVendorId, kPids, 4, name), std::int32_t(m.pid));
        CHECK_EQ(std::string(name), std::string(m.name));
        CHECK_EQ(record(), std::string(kFindLine));
    }

    standin_reset();
    char name[32] = {};
    // With nothing plugged in the search still reaches the library and is recorded, but the name
    // stays empty.
    CHECK(libs.findKeyboard(kVendorId, kPids, 4, name) <= 0);
    CHECK_EQ(std::string(name), std::string());
    CHECK_EQ(record(), std::string(kFindLine));
}

void oneShot(vendor::Libraries &libs)
{
    standin_reset();
    standin_plug(0x0D68, "TX11A");
    const std::uint8_t answer[] = {0x00, 0x00, 0x02};
    standin_script(0x59, answer, 3);

    libs.open(kVendorId, 0x0D68);
    const Exchange query(libs, {0x59, 0x00});
    libs.close();
    CHECK(query.ok);
    // The preset of 255 has been replaced by the size of the scripted answer.
    CHECK_EQ(int(query.length), 3);
    CHECK_EQ(int(query.reply[2]), 2);
    CHECK_EQ(record(), std::string("open 0f39 0d68\nxfer 59 00 | preset 255\nclose\n"));

    // A frame the board refuses fails, and the one query that presets the length 0 passes it on.
    libs.open(kVendorId, 0x0D68);
    CHECK(!Exchange(libs, {0x68, 0x04}, 0).ok);
    libs.close();
    CHECK_EQ(record(), std::string("open 0f39 0d68\nxfer 68 04 | preset 0\nclose\n"));

    // Another board's product identifier: open "succeeds" as far as anyone looks, the exchange fails.
    libs.open(kVendorId, 0x0C08);
    CHECK(!Exchange(libs, {0x59, 0x00}).ok);
    libs.close();
    CHECK_EQ(record(), std::string("open 0f39 0c08\nxfer 59 00 | preset 255\nclose\n"));
}

void travel(vendor::Libraries &libs)
{
    standin_reset();
    standin_plug(0x0D68, "TX11A");
    const std::uint8_t ok[] = {0x00, 0x00};
    standin_script(0x56, ok, 2);
    standin_script(0x57, ok, 2);

    // Keys 0 and 67 at 1.50 mm, the others untouched, as triggleDepthCommand sends them.
    std::vector<std::uint8_t> modes(69, 0xFF);
    // The opcode, then one byte for each of 68 keys: key k is at 1 + k, so key 67 is at 68.
    modes[0] = 0x56;
    modes[1] = 0x01;
    modes[68] = 0x01;
    std::vector<std::uint8_t> depths(1 + 2 * 68, 0x00);
    // Two bytes a key, high byte first, in hundredths of a millimetre: 1.50 mm is 150, or 0x0096.
    // Key k starts at 1 + 2k, so key 67 takes bytes 135 and 136.
    depths[0] = 0x57;
    depths[1] = 0x00, depths[2] = 0x96;
    depths[135] = 0x00, depths[136] = 0x96;

    libs.open(kVendorId, 0x0D68);
    CHECK(Exchange(libs, modes).ok);
    CHECK(Exchange(libs, depths).ok);
    libs.close();
    CHECK_EQ(record(), "open 0f39 0d68\nxfer " + hexFrame(modes) + " | preset 255\nxfer "
                           + hexFrame(depths) + " | preset 255\nclose\n");
}

void version(vendor::Libraries &libs)
{
    standin_reset();
    standin_plug(0x0C08, "NR22A");
    standin_set_version("V2.1.7");
    char text[30] = {};
    libs.open(kVendorId, 0x0C08);
    libs.getFirmwareVersion(text);
    libs.close();
    // The scan is bounded because a version of 30 characters would fill the buffer and leave no
    // terminator.
    CHECK_EQ(std::string(text, strnlen(text, sizeof text)), std::string("V2.1.7"));
    CHECK_EQ(record(), std::string("open 0f39 0c08\nversion\nclose\n"));
}

// Refused libraries leave nothing loaded and answer as no board, whatever the stand-in holds.
void answersAsNoBoard(vendor::Libraries &libs)
{
    // The board is plugged in and scripted to answer, so a call that got through would succeed and
    // leave a line; the empty record at the end proves that none did.
    standin_reset();
    standin_plug(0x0D68, "TX11A");
    const std::uint8_t answer[] = {0x00, 0x00, 0x02};
    standin_script(0x59, answer, 3);
    char name[32] = {};
    CHECK(libs.findKeyboard(kVendorId, kPids, 4, name) <= 0);
    libs.open(kVendorId, 0x0D68);
    CHECK(!Exchange(libs, {0x59, 0x00}).ok);
    libs.close();
    char text[30] = {};
    libs.getFirmwareVersion(text);
    CHECK_EQ(record(), std::string());
}

void refused(const std::string &base)
{
    // In error, {} stands for the folder tried. leftLoaded names a library that is present in that
    // folder and must not remain loaded after the refusal; null skips that check.
    struct Case { const char *folder; const char *error; const char *leftLoaded; };
    const Case cases[] = {
        {"missing", "cannot load RoUsbProductionApi.dll from {}: not found", nullptr},
        {"onlyproduction", "cannot load VarnUSBDll.dll from {}: not found", "RoUsbProductionApi.dll"},
        {"missingdependency", "cannot load RoUsbProductionApi.dll from {}: a library it needs was not found",
         nullptr},
        {"noordinals", "functions missing: RoUsbProductionApi.dll ordinal 1, RoUsbProductionApi.dll "
                       "ordinal 77, RoUsbProductionApi.dll ordinal 2", "RoUsbProductionApi.dll"},
        {"nonames", "functions missing: VarnUSBDll.dll Varn_FindKB, VarnUSBDll.dll "
                    "Varn_GetFirmwareVersion", "VarnUSBDll.dll"},
    };
    for (const Case &c : cases) {
        currentCase = std::string("refused ") + c.folder;
        const std::string folder = base + "\\" + c.folder;
        // A fresh loader for each folder, so no state or error carries over from the case before.
        vendor::Libraries libs;
        CHECK(!libs.load(folder));
        CHECK(!libs.loaded());
        std::string error = c.error;
        const size_t at = error.find("{}");
        if (at != std::string::npos)
            error.replace(at, 2, folder);
        CHECK_EQ(libs.error(), error);
        if (c.leftLoaded)
            CHECK(!moduleLoaded(folder + "\\" + c.leftLoaded));
        answersAsNoBoard(libs);
    }
}

} // namespace

int main()
{
    const std::string base = programFolder();

    // Runs before the working libraries are loaded below, so none of them is in the process yet.
    refused(base);

    currentCase = "load";
    vendor::Libraries libs;
    CHECK(libs.load());
    CHECK_EQ(libs.error(), std::string());
    CHECK_EQ(libs.productionPath(), base + "\\RoUsbProductionApi.dll");
    CHECK_EQ(libs.queryPath(), base + "\\VarnUSBDll.dll");
    // The remaining cases need working libraries, so the run ends here with a failure rather than
    // a string of misleading ones.
    if (!libs.loaded()) {
        std::fprintf(stderr, "stand-in libraries not loaded: %s\n", libs.error().c_str());
        return 1;
    }

    // The cases share one loader but not their board: each begins with standin_reset, which also
    // drops any record left over.
    const std::pair<const char *, void (*)(vendor::Libraries &)> cases[] = {
        {"discovery", discovery}, {"one-shot", oneShot}, {"travel", travel}, {"version", version}};
    for (const auto &c : cases) {
        currentCase = c.first;
        c.second(libs);
    }

    std::printf("%s\n", failures ? "FAILED" : "all passed");
    return failures ? 1 : 0;
}
