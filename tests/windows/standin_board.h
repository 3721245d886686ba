// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project's stand-in for the board maker's two libraries: one scripted board shared by the
// production stand-in (ordinals 1, 77, 2) and the query stand-in (Varn_FindKB,
// Varn_GetFirmwareVersion), which forward every call here. It records each call with the
// arguments as received, so a test can compare them with what the caller meant to pass.
//
// The record, one line per call:
//   find 0f39 [0d68 2201 0c68 0c08] 4
//   open 0f39 0d68
//   xfer 59 00 | preset 255
//   version
//   close
// with " | name not zeroed", " | reply not zeroed", " | buffer not zeroed" or
// " | board not open" appended where the caller broke what the libraries expect.
//
// Replay, for trying a whole program against the libraries: with STANDIN_REPLAY naming a
// protocol trace (ORVANTA_TRACE) of the same run on the simulated board, the board is the one
// found there, reports its version and answers each frame with the reply traced for it, in
// order; a frame other than the next traced one fails, recorded as "not as traced". STANDIN_RECORD
// names a file the record is appended to as it grows.

#include <cstdint>

#if defined(_WIN32) && defined(STANDIN_BUILDING)
#define STANDIN_API __declspec(dllexport)
#elif defined(_WIN32)
#define STANDIN_API __declspec(dllimport)
#else
#define STANDIN_API
#endif

extern "C" {

// Scripting, for the test.
STANDIN_API void standin_reset();                       // no board, no scripts, empty record
STANDIN_API void standin_plug(std::uint32_t pid, const char *name);  // pid 0: unplugged
// The answer to every frame with this opcode; frames of other opcodes fail.
STANDIN_API void standin_script(std::uint8_t opcode, const std::uint8_t *reply, std::uint32_t length);
STANDIN_API void standin_set_version(const char *version);
// Copies the record NUL-terminated into buffer and clears it; returns its full length.
STANDIN_API std::uint32_t standin_take_record(char *buffer, std::uint32_t size);

// The five calls of the two libraries.
STANDIN_API void standin_open(std::uint32_t vendorId, std::uint32_t productId);
STANDIN_API std::uint8_t standin_exchange(const std::uint8_t *frame, std::uint32_t length,
                                          std::uint8_t *reply, std::uint8_t *replyLength);
STANDIN_API void standin_close();
STANDIN_API std::int32_t standin_find(std::uint32_t vendorId, const std::uint32_t *productIds,
                                      std::uint32_t count, char *name);
STANDIN_API void standin_version(char *version);

}
