// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/boardfixture.h"

#include "device/transport/pause.h"

// Puts a simulated board on a flash file in a temporary folder, wraps it, or the hidapi path over
// it, in a trace, and installs the trace as the current backend, with pauses recorded as lines.
BoardFixture::BoardFixture(const QString &model)
{
    m_board = std::make_unique<SimulatedBoard>(model, m_dir.filePath(QStringLiteral("flash.json")));
    UsbAccess *below = m_board.get();
    if (throughHidapi()) {
        m_path = makeHidapiPath(m_board.get());
        Q_ASSERT_X(m_path, "BoardFixture", "no hidapi path in this build");
        below = m_path.get();
    }
    m_trace = std::make_unique<TracingUsbAccess>(below, [this](const QString &line) {
        m_lines << line;
        if (m_hook)
            m_hook(line);
    });
    UsbAccess::setCurrent(m_trace.get());
    device::setSleeper([this](int ms) { m_lines << QStringLiteral("pause %1").arg(ms); });
}

BoardFixture::~BoardFixture()
{
    // The sleeper captures this fixture and the current backend is its trace, so both are
    // withdrawn before the members are destroyed.
    device::setSleeper({});
    UsbAccess::setCurrent(nullptr);
}

QStringList BoardFixture::frames() const
{
    QStringList out;
    for (const QString &l : m_lines)
        if (l.startsWith(QLatin1String("xfer ")))
            out << l.mid(5, l.indexOf(QLatin1String(" ->")) - 5);
    return out;
}

bool BoardFixture::throughHidapi()
{
    return qEnvironmentVariable("ORVANTA_TEST_BOARD_PATH") == QLatin1String("hidapi");
}
