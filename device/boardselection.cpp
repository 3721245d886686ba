#include "device/boardselection.h"

#include "device/simulatedboard.h"
#include "device/tracingusbaccess.h"

BoardSelection BoardSelection::fromEnvironment()
{
    BoardSelection s;
    s.simulatedModel = qEnvironmentVariable("ORVANTA_SIMULATE");
    s.flashPath = qEnvironmentVariable("ORVANTA_BOARD_STATE");
    s.tracePath = qEnvironmentVariable("ORVANTA_TRACE");
    return s;
}

void BoardSelection::exportToEnvironment() const
{
    if (simulatedModel.isEmpty()) {
        qunsetenv("ORVANTA_SIMULATE");
        return;
    }
    qputenv("ORVANTA_SIMULATE", simulatedModel.toUtf8());
    const QString path = flashPath.isEmpty() ? SimulatedBoard::defaultFlashPath(simulatedModel) : flashPath;
    qputenv("ORVANTA_BOARD_STATE", path.toUtf8());
}

BoardBackend::BoardBackend(const BoardSelection &s, const RealBoards &realBoards)
{
    if (s.simulatedModel.isEmpty()) {
        m_board = realBoards();
    } else {
        const QString path = s.flashPath.isEmpty() ? SimulatedBoard::defaultFlashPath(s.simulatedModel) : s.flashPath;
        m_board = std::make_unique<SimulatedBoard>(s.simulatedModel, path);
    }
    m_top = m_board.get();
    if (!s.tracePath.isEmpty()) {
        m_trace = TracingUsbAccess::toFile(m_board.get(), s.tracePath);
        m_top = m_trace.get();
    }
    UsbAccess::setCurrent(m_top);
}

BoardBackend::~BoardBackend()
{
    if (UsbAccess::current() == m_top)
        UsbAccess::setCurrent(nullptr);
}
