// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which udev events concern a supported board: the udev monitor's decision, kept apart from
// libudev so that the tests' fake monitor makes the same one.

#include <QByteArray>

namespace udevevent {

struct Event
{
    QByteArray action;      // "add", "remove", "change", "bind" …
    QByteArray subsystem;   // "hidraw" for the nodes the backend opens
    // HID_ID of the node's hid parent, "BUS:VENDOR:PRODUCT" in hex ("0003:00000F39:00000D68");
    // empty when it could not be read (always on removal: the parent is gone with it).
    QByteArray hidId;
};

// An added hidraw node of a supported board, or one whose board cannot be told; any removed
// hidraw node (a look shows whether the board went). Everything else is not a board's.
bool concernsBoard(const Event &event);

} // namespace udevevent
