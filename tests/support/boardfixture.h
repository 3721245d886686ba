// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated board in a fresh flash file, installed as the current backend with a trace that
// records every call (and every pause between frames) as lines the tests can compare.
//
// With ORVANTA_TEST_BOARD_PATH=hidapi in the environment the same board is reached through the
// hidapi backend and the fake HID device instead of directly, so every test that uses this
// fixture runs on both paths (ctest runs the suite once per path).

#include "device/simulator/simulatedboard.h"
#include "device/transport/tracingusbaccess.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class BoardFixture
{
public:
    explicit BoardFixture(const QString &model = QStringLiteral("TX11A"));
    ~BoardFixture();
    BoardFixture(const BoardFixture &) = delete;
    BoardFixture &operator=(const BoardFixture &) = delete;

    SimulatedBoard &board() { return *m_board; }
    QString dir() const { return m_dir.path(); }

    // Every line since the last clear: "find -> …", "open 0f39 0d68", "xfer … -> ok …",
    // "xfer … -> fail", "version -> …", "close", and "pause N" for each pause.
    QStringList lines() const { return m_lines; }
    // Only the frames sent, as hex ("59 00"), in order.
    QStringList frames() const;
    void clear() { m_lines.clear(); }
    // Called with each line as it is traced, on the thread that makes the call (none: no hook).
    void onLine(std::function<void(const QString &line)> hook) { m_hook = std::move(hook); }

    static bool throughHidapi();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SimulatedBoard> m_board;
    std::unique_ptr<UsbAccess> m_path;   // the hidapi path, when used
    std::unique_ptr<TracingUsbAccess> m_trace;
    QStringList m_lines;
    std::function<void(const QString &line)> m_hook;
};

// One exchange straight with the board, for tests that hold it open themselves.
inline bool exchangeFrame(SimulatedBoard &board, std::initializer_list<uchar> frame)
{
    const std::vector<uchar> bytes(frame);
    uchar reply[255] = {};
    uchar length = 255;
    return board.exchange(bytes.data(), quint32(bytes.size()), reply, &length);
}

// The hidapi path over a simulated board; defined with the fake HID device.
std::unique_ptr<UsbAccess> makeHidapiPath(SimulatedBoard *board);
