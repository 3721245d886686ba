// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin_board.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays a USB keyboard for tests: one shared board holds what is plugged in, its prepared answers
// and a text record, and the exported functions read or change it. A test resets, plugs and
// scripts the board, lets the caller find, open, exchange, ask the version and close, then takes
// the record. Those five calls write their line before deciding on an answer, so refused calls
// show up too. An exchange needs an open board and is answered from a table keyed by opcode or, in
// replay, from a queue used up in trace order.
constexpr std::uint32_t kVendorId = 0x0F39;
constexpr std::uint32_t kReplySize = 255;
constexpr std::uint32_t kNameSize = 32;
constexpr std::uint32_t kVersionSize = 30;

struct Board
{
    std::uint32_t pid = 0;
    std::string name;
    std::string version = "V1.0.3";
    bool open = false;
    std::map<std::uint8_t, std::vector<std::uint8_t>> replies;
    std::string record;
    // Replay: the traced frames still to come, each with its reply (none: the exchange failed).
    bool replaying = false;
    struct Exchange
    {
        std::vector<std::uint8_t> frame;
        bool ok = false;
        std::vector<std::uint8_t> reply;
    };
    std::deque<Exchange> script;
    std::string recordFile;
};

// Reads hex tokens until count bytes are held or, with a negative count, until "->" or the end of
// the line. The arrow is consumed: "59 00 -> ok" gives {0x59, 0x00} and leaves the stream before
// "ok".
std::vector<std::uint8_t> bytesOf(std::istringstream &in, int count)
{
    std::vector<std::uint8_t> bytes;
    std::string token;
    while ((count < 0 || int(bytes.size()) < count) && in >> token && token != "->")
        bytes.push_back(std::uint8_t(std::strtoul(token.c_str(), nullptr, 16)));
    return bytes;
}

// The trace's lines: "find -> 3080 NR22A", "version -> V1.0.3",
// "xfer 59 00 -> ok 3 59 00 01", "xfer 59 00 -> fail".
void loadReplay(Board &b, const char *path)
{
    b.replaying = true;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // With CRLF line ends the carriage return would otherwise stay in the version text, which
        // is read to the end of the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream in(line);
        std::string word, arrow;
        in >> word;
        if (word == "find") {
            std::uint32_t pid = 0;
            std::string name;
            in >> arrow >> pid >> name;
            // The identifier is decimal here: 3080 is 0x0C08. A search that found nothing (0)
            // keeps the board of an earlier line.
            if (pid != 0) {
                b.pid = pid;
                b.name = name;
            }
        } else if (word == "version") {
            in >> arrow;
            std::getline(in >> std::ws, b.version);
        } else if (word == "xfer") {
            Board::Exchange e;
            e.frame = bytesOf(in, -1);
            std::string result;
            in >> result;
            e.ok = result == "ok";
            // A failed exchange has no length to read and keeps an empty reply.
            int length = 0;
            if (e.ok && in >> length)
                e.reply = bytesOf(in, length);
            b.script.push_back(std::move(e));
        }
    }
}

Board &board()
{
    // Built on first use, once per process; the two environment variables are read only then.
    static Board b = [] {
        Board fresh;
        if (const char *path = std::getenv("STANDIN_REPLAY"))
            loadReplay(fresh, path);
        if (const char *path = std::getenv("STANDIN_RECORD"))
            fresh.recordFile = path;
        return fresh;
    }();
    return b;
}

std::string hex(const std::uint8_t *bytes, std::uint32_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (i)
            out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string hex16(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x", unsigned(value));
    return text;
}

bool zeroed(const void *buffer, std::uint32_t size)
{
    const auto *bytes = static_cast<const std::uint8_t *>(buffer);
    return std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; });
}

void note(const std::string &line)
{
    board().record += line;
    board().record += '\n';
    // Opened and closed for each line, so the file is up to date after every call even if the
    // program ends abruptly.
    if (!board().recordFile.empty())
        std::ofstream(board().recordFile, std::ios::app) << line << '\n';
}

} // namespace

extern "C" {

void standin_reset()
{
    // The replay script and the record file's name go too, and the environment is not read again.
    board() = Board();
}

void standin_plug(std::uint32_t pid, const char *name)
{
    board().pid = pid;
    board().name = name ? name : "";
}

void standin_script(std::uint8_t opcode, const std::uint8_t *reply, std::uint32_t length)
{
    // Cut to 255 bytes, the most that the one-byte reply length can express.
    board().replies[opcode].assign(reply, reply + std::min(length, kReplySize));
}

void standin_set_version(const char *version)
{
    board().version = version ? version : "";
}

std::uint32_t standin_take_record(char *buffer, std::uint32_t size)
{
    // The record is cleared even if the buffer was too small for it; a returned length of size or
    // more means the text was cut.
    const std::string record = board().record;
    board().record.clear();
    if (size > 0) {
        const size_t n = std::min<size_t>(record.size(), size - 1);
        std::memcpy(buffer, record.data(), n);
        buffer[n] = '\0';
    }
    return std::uint32_t(record.size());
}

void standin_open(std::uint32_t vendorId, std::uint32_t productId)
{
    note("open " + hex16(vendorId) + " " + hex16(productId));
    Board &b = board();
    // Nothing is returned, so a wrong identifier shows only when an exchange fails. The check for
    // 0 keeps an unplugged board from matching product 0.
    b.open = b.pid != 0 && vendorId == kVendorId && productId == b.pid;
}

std::uint8_t standin_exchange(const std::uint8_t *frame, std::uint32_t length, std::uint8_t *reply,
                              std::uint8_t *replyLength)
{
    Board &b = board();
    note("xfer " + hex(frame, length) + " | preset " + std::to_string(*replyLength)
         + (zeroed(reply, kReplySize) ? "" : " | reply not zeroed"));
    if (!b.open || length == 0)
        return 0;
    if (b.replaying) {
        // Only a match advances the script: after a stray frame the same traced one is still
        // awaited.
        if (b.script.empty() || b.script.front().frame != std::vector<std::uint8_t>(frame, frame + length)) {
            note("not as traced");
            return 0;
        }
        const Board::Exchange e = b.script.front();
        b.script.pop_front();
        std::copy(e.reply.begin(), e.reply.end(), reply);
        *replyLength = std::uint8_t(e.reply.size());
        return e.ok ? 1 : 0;
    }
    const auto it = b.replies.find(frame[0]);
    if (it == b.replies.end())
        return 0;
    std::copy(it->second.begin(), it->second.end(), reply);
    *replyLength = std::uint8_t(it->second.size());
    return 1;
}

void standin_close()
{
    note("close");
    board().open = false;
}

std::int32_t standin_find(std::uint32_t vendorId, const std::uint32_t *productIds, std::uint32_t count,
                          char *name)
{
    Board &b = board();
    std::string pids;
    for (std::uint32_t i = 0; i < count; ++i)
        pids += (i ? " " : "") + hex16(productIds[i]);
    note("find " + hex16(vendorId) + " [" + pids + "] " + std::to_string(count)
         + (zeroed(name, kNameSize) ? "" : " | name not zeroed"));
    if (vendorId != kVendorId || b.pid == 0)
        return 0;
    if (std::find(productIds, productIds + count, b.pid) == productIds + count)
        return 0;
    // Writes at most 31 characters and leaves the 32nd byte alone, so a long name is terminated
    // only if the caller zeroed the buffer.
    std::strncpy(name, b.name.c_str(), kNameSize - 1);
    return std::int32_t(b.pid);
}

void standin_version(char *version)
{
    const Board &b = board();
    note(std::string("version") + (b.open ? "" : " | board not open")
         + (zeroed(version, kVersionSize) ? "" : " | buffer not zeroed"));
    if (b.open)
        std::strncpy(version, b.version.c_str(), kVersionSize);
}

}
