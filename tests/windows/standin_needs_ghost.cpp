// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into a production stand-in so that it imports standin_ghost.dll.
extern "C" __declspec(dllimport) int standin_ghost();

namespace {
[[maybe_unused]] const int ghost = standin_ghost();
}
