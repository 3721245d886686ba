// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/qml/testboard.h"

#include "device/keyboard.h"
#include "device/protocol/settingvalues.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QJsonObject>

namespace {

// Lets a QML test read and change a simulated board. Most calls first run the event loop until
// pending commands have ended, then read the shared trace and message lists, or copy the board's
// state, edit it and write it back. Program output reaches the message list through one
// process-wide handler, so these two globals are shared by all instances and g_messages belongs to
// the one constructed last.
QStringList *g_messages = nullptr;
QtMessageHandler g_next = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A fatal message is only passed on, since Qt ends the program after it.
    if (g_messages && type != QtFatalMsg)
        g_messages->append(message);
    // Passing the message on keeps the output of the handler that was installed before, such as Qt
    // Test's own.
    if (g_next)
        g_next(type, context, message);
}

} // namespace

TestBoard::TestBoard(SimulatedBoard *board, QStringList *lines, QStringList *messages, FakeUdevMonitor *monitor,
                     QObject *parent)
    : QObject(parent), m_board(board), m_lines(lines), m_messages(messages), m_monitor(monitor)
{
    g_messages = m_messages;
}

TestBoard::~TestBoard()
{
    // A later instance may have pointed the global at its own list, which must stay in place.
    if (g_messages == m_messages)
        g_messages = nullptr;
}

void TestBoard::recordMessages()
{
    // Qt Test installs its own handler when a test case starts logging and forwards nothing,
    // so ours goes on top of whatever is there at the first call from a test.
    const QtMessageHandler current = qInstallMessageHandler(recordMessage);
    // From the second call on, the handler found is usually recordMessage itself. Storing it as
    // g_next would make it call itself without end.
    if (current != recordMessage)
        g_next = current;
}

QStringList TestBoard::lines() const
{
    settle();
    recordMessages();
    return *m_lines;
}

QStringList TestBoard::frames() const
{
    settle();
    QStringList out;
    // In "xfer 59 00 -> ok" the frame starts at 5 and " ->" at 10, so mid(5, 5) gives "59 00".
    // Lines for other calls and for pauses are skipped.
    for (const QString &l : *m_lines)
        if (l.startsWith(QLatin1String("xfer ")))
            out << l.mid(5, l.indexOf(QLatin1String(" ->")) - 5);
    return out;
}

QStringList TestBoard::messages() const
{
    settle();
    recordMessages();
    return *m_messages;
}

void TestBoard::clear()
{
    // Waiting first keeps the lines of a command still running from landing in the emptied lists.
    settle();
    recordMessages();
    m_lines->clear();
    m_messages->clear();
}

QString TestBoard::fileUrl(const QString &name) const
{
    return QUrl::fromLocalFile(QFileInfo(m_board->flashPath()).absoluteDir().filePath(name)).toString();
}

QString TestBoard::model() const
{
    return m_board->model();
}

void TestBoard::setPlugged(bool plugged)
{
    settle();
    m_board->setPlugged(plugged);
}

void TestBoard::failExchange(int nth)
{
    settle();
    m_board->failExchange(nth);
}

void TestBoard::refuseOpen(int error)
{
    settle();
    m_board->refuseOpen(error);
}

void TestBoard::truncateReplies(int maxLength)
{
    settle();
    m_board->truncateReplies(maxLength);
}

QVariantMap TestBoard::state() const
{
    settle();
    return SimulatedBoard::toJson(m_board->state()).toVariantMap();
}

bool TestBoard::setState(const QVariantMap &state)
{
    settle();
    SimulatedBoard::State st;
    // The state is parsed into a local copy first, so a refused map leaves the board as it was.
    if (!SimulatedBoard::fromJson(QJsonObject::fromVariantMap(state), m_board->model(), st))
        return false;
    m_board->setState(st);
    return true;
}

void TestBoard::setKeyMode(int index, int mode)
{
    settle();
    // The board hands out its whole state, so one key is changed in a copy and the rest is written
    // back as read. A bad index warns and writes nothing.
    SimulatedBoard::State st = m_board->state();
    if (index < 0 || size_t(index) >= st.current.keyModes.size()) {
        qWarning("TestBoard.setKeyMode: no key %d", index);
        return;
    }
    st.current.keyModes[size_t(index)] = uchar(mode);
    m_board->setState(st);
}

void TestBoard::setTravel(int index, int hundredths)
{
    settle();
    SimulatedBoard::State st = m_board->state();
    if (index < 0 || size_t(index) >= st.current.travels.size()) {
        qWarning("TestBoard.setTravel: no key %d", index);
        return;
    }
    st.current.travels[size_t(index)] = quint16(hundredths);
    m_board->setState(st);
}

void TestBoard::setMultiCodes(int scanCode, const QVariantList &codes)
{
    settle();
    SimulatedBoard::State st = m_board->state();
    // The braces zero every slot: codes 4 and 5 give 4, 5, 0 and so on. Codes beyond kSlots are
    // ignored.
    std::array<uchar, SimulatedBoard::kSlots> bySlot{};
    for (int i = 0; i < codes.size() && i < SimulatedBoard::kSlots; ++i)
        bySlot[size_t(i)] = uchar(codes[i].toInt());
    st.current.multiCodes[uchar(scanCode)] = bySlot;
    m_board->setState(st);
}

bool TestBoard::setStoreWritable(bool writable)
{
    const QString store = Keyboard::profileStorePath();
    const QString aside = store + QStringLiteral(".aside");
    // A folder under the store's name makes opening it as a file fail. The file has to move aside
    // first, because mkpath cannot create a folder where a file exists.
    if (!writable)
        return (!QFile::exists(store) || QFile::rename(store, aside)) && QDir().mkpath(store);
    // No folder here means the store was not blocked, so there is nothing to undo.
    if (!QFileInfo(store).isDir())
        return true;
    // The folder must go before the file can take its name back. rmdir removes only an empty
    // folder, so anything written inside makes this return false.
    return QDir().rmdir(store) && (!QFile::exists(aside) || QFile::rename(aside, store));
}

bool TestBoard::setHostRecordWritable(bool writable)
{
    const QString record = QDir(m_stateFolder).filePath(QStringLiteral("last-set-%1.json").arg(model()));
    const QString aside = record + QStringLiteral(".aside");
    // Testing for a file, not mere existence, lets a second call with false succeed: the folder
    // already there is not renamed and mkpath accepts it.
    if (!writable)
        return QDir().mkpath(m_stateFolder) && (!QFileInfo(record).isFile() || QFile::rename(record, aside))
            && QDir().mkpath(record);
    if (!QFileInfo(record).isDir())
        return true;
    return QDir().rmdir(record) && (!QFileInfo(aside).isFile() || QFile::rename(aside, record));
}

void TestBoard::settle() const
{
    // Without an idle test there is nothing to wait for.
    if (!m_idle)
        return;
    QElapsedTimer clock;
    clock.start();
    // Events are processed in slices of up to 5 ms, so callbacks queued for this thread can run.
    // The wait ends after 30 seconds at the latest, idle or not.
    while (!m_idle() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void TestBoard::pullCable()
{
    // A second, temporary board over the same flash file changes the plug state, so m_board itself
    // is not called while a command may be using it.
    SimulatedBoard(m_board->model(), m_board->flashPath()).setPlugged(false);
}

void TestBoard::udevEvent(const QString &action, const QString &subsystem, const QString &hidId)
{
    m_monitor->send(action.toUtf8(), subsystem.toUtf8(), hidId.toUtf8());
}

bool TestBoard::setRecordedLighting(const QVariantMap &lighting)
{
    settle();
    HostRecord::waitForNotes();
    if (!m_record)
        return false;
    // QFile::remove also returns false for a file that was never there; the second test counts
    // that as success.
    if (lighting.isEmpty())
        return QFile::remove(m_record->filePath(m_board->model())) || !QFile::exists(m_record->filePath(m_board->model()));
    // Members missing from the map keep the defaults of a new Values; nothing is taken over from
    // an earlier record.
    HostRecord::Values values;
    HostRecord::Lighting &l = values.lighting;
    if (lighting.contains(QStringLiteral("effect")))
        l.effect = uchar(lighting.value(QStringLiteral("effect")).toInt());
    if (lighting.contains(QStringLiteral("colour"))) {
        const QStringList parts = lighting.value(QStringLiteral("colour")).toString().split(QLatin1Char(','));
        // "255,0,16" splits into three parts; any other number of parts returns false before
        // anything is stored.
        if (parts.size() != 3)
            return false;
        l.colour = std::array<uchar, 3>{uchar(parts[0].toInt()), uchar(parts[1].toInt()), uchar(parts[2].toInt())};
    }
    // Brightness is stored as an offset, so 3 becomes kBrightnessBase + 3, while speed below is an
    // index into kSpeedCodes.
    if (lighting.contains(QStringLiteral("brightness")))
        l.brightness = uchar(settingvalues::kBrightnessBase + lighting.value(QStringLiteral("brightness")).toInt());
    if (lighting.contains(QStringLiteral("speed")))
        l.speed = settingvalues::kSpeedCodes[size_t(lighting.value(QStringLiteral("speed")).toInt())];
    return m_record->store(m_board->model(), values);
}

void TestBoard::setWatchesCable(bool on)
{
    if (on == watchesCable())
        return;
    // Switching off destroys the monitor, and its connection goes with it. While on, its signal is
    // re-emitted by the fake udev monitor, so listeners need only that one object.
    m_cable.reset(on ? new CableMonitor(m_board->flashPath()) : nullptr);
    if (m_cable)
        connect(m_cable.get(), &DeviceMonitor::devicesChanged, m_monitor, &DeviceMonitor::devicesChanged);
}
