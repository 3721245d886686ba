// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt Quick Test program for the interface: every tst_*.qml runs against the real Keyboard
// and a simulated board, and reads what crossed the wire.
//
// For each test engine (one per tst_*.qml file) this makes a fresh SimulatedBoard in a
// temporary flash file, traced; then a real Keyboard, which looks for the board at
// construction exactly as at start-up. It sets up what the program does (setUpInterface():
// the font, the "Keyboard" singleton of com.velmora.keyboard 1.0, UpdateWorkerThread, the
// key-list type; the "adjustAxoplastWorker" context property) plus the context property "TestBoard"
// (tests/qml/testboard.h): lines(), frames(), messages(), clear(), setPlugged(), failExchange(),
// state()/setState(), setKeyMode(), setTravel(), setMultiCodes(), setStoreWritable(),
// setHostRecordWritable(); recordMessages() and messages() for the debug output.
//
// Environment, read when the engine is made:
//   ORVANTA_TEST_MODEL       TX11A (default), TX11B, PL33 or NR22A
//   ORVANTA_TEST_UNPLUGGED   1: the board is unplugged when Keyboard looks for it
//   ORVANTA_TEST_LANGUAGE    zh (default) or en, read once: the window's language, whatever the
//                            machine's locale
// Pauses between frames are recorded as "pause N" and do not wait. The program runs in a
// temporary current directory, which is also its configuration folder (XDG_CONFIG_HOME), so the
// profile store (orvanta/UserFavourite.ini there) starts empty.
//
// A test loads documents from the resources, e.g.
//     var window = Qt.createComponent("qrc:/App.qml").createObject(null)
// and finds items by objectName with findChild(). tests/qml/CMakeLists.txt runs each
// tst_*.qml as its own ctest (orvanta_qml_test()), once per model where it says so.
//
// The same as QUICK_TEST_MAIN_WITH_SETUP except that it makes a QApplication first, as the
// program does: the native file dialog needs the widget module on Linux.

#include "app/registrations.h"
#include "device/hostrecord.h"
#include "device/keyboard.h"
#include "device/transport/pause.h"
#include "device/simulator/simulatedboard.h"
#include "device/transport/tracingusbaccess.h"
#include "tests/qml/testboard.h"
#include "workers/adjustaxoplastworker.h"
#include "workers/commandrunner.h"

#include <QApplication>
#include <QDir>
#include <QMutex>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtQuickTest>
#include <memory>

namespace {

// One test engine's world: its board, the trace around it, and the Keyboard that found it.
struct Bench
{
    QTemporaryDir flashDir;
    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<TracingUsbAccess> trace;
    std::unique_ptr<HostRecord> record;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<AdjustAxoplastWorker> worker;
    std::unique_ptr<FakeUdevMonitor> monitor;
    std::unique_ptr<TestBoard> testBoard;
    QStringList lines;
    QStringList messages;
};

std::unique_ptr<Bench> g_bench;
QObject *g_waitBeforeInput = nullptr;

// A test's next click or key waits for the board command its last one started, as a user
// waits for the busy cue to go: the window drops input while a command runs. Off while
// TestBoard.waitsBeforeInput is false, for the tests of that dropping.
class WaitBeforeInput : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (g_bench && g_bench->testBoard && g_bench->testBoard->waitsBeforeInput() && watched->isWindowType())
                g_bench->testBoard->settle();
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

class Setup : public QObject
{
    Q_OBJECT

public:
    std::unique_ptr<QTranslator> translator;

public slots:
    void applicationAvailable()
    {
        // As the program does; each test engine gets the Keyboard made for it.
        const auto language = languageNamed(qEnvironmentVariable("ORVANTA_TEST_LANGUAGE", QStringLiteral("zh")));
        if (!language)
            qFatal("ORVANTA_TEST_LANGUAGE must be en or zh");
        translator = setUpInterface([] { return g_bench->keyboard.get(); }, *language);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        const QString model = qEnvironmentVariable("ORVANTA_TEST_MODEL", QStringLiteral("TX11A"));
        device::setSleeper({});
        UsbAccess::setCurrent(nullptr);
        DeviceMonitor::setCurrent(nullptr);
        g_bench.reset();

        auto bench = std::make_unique<Bench>();
        bench->board = std::make_unique<SimulatedBoard>(model, bench->flashDir.filePath(QStringLiteral("flash.json")));
        bench->board->setPlugged(qEnvironmentVariableIntValue("ORVANTA_TEST_UNPLUGGED") == 0);
        Bench *b = bench.get();
        bench->trace = std::make_unique<TracingUsbAccess>(bench->board.get(), [b](const QString &line) { b->lines << line; });
        UsbAccess::setCurrent(bench->trace.get());
        device::setSleeper([b](int ms) {
            b->lines << QStringLiteral("pause %1").arg(ms);
            if (b->testBoard && b->testBoard->realPauses())
                device::sleepUntilElapsed(ms);
        });
        // After the board: the constructor's discovery is the start-up's.
        bench->keyboard = std::make_unique<Keyboard>();
        // A folder of its own beside the board's flash file.
        bench->record = std::make_unique<HostRecord>(bench->flashDir.filePath(QStringLiteral("state")));
        bench->keyboard->setHostRecord(bench->record.get());
        bench->worker = std::make_unique<AdjustAxoplastWorker>();
        bench->monitor = std::make_unique<FakeUdevMonitor>();
        bench->testBoard = std::make_unique<TestBoard>(bench->board.get(), &bench->lines, &bench->messages,
                                                       bench->monitor.get());
        bench->testBoard->setStateFolder(bench->flashDir.filePath(QStringLiteral("state")));
        bench->testBoard->setHostRecord(bench->record.get());
        DeviceMonitor::setCurrent(bench->monitor.get());
        g_bench = std::move(bench);

        engine->rootContext()->setContextProperty(QStringLiteral("adjustAxoplastWorker"), g_bench->worker.get());
        engine->rootContext()->setContextProperty(QStringLiteral("TestBoard"), g_bench->testBoard.get());
        const int runnerType = qmlTypeId("com.velmora.keyboard", 1, 0, "CommandRunner");
        // The runner judges input from a filter on the application made with it; the wait
        // must come before that, or the input would be dropped before it waited.
        engine->singletonInstance<CommandRunner *>(runnerType);
        QCoreApplication::instance()->installEventFilter(g_waitBeforeInput);
        g_bench->testBoard->setIdle([engine, runnerType] {
            const auto *runner = engine->singletonInstance<CommandRunner *>(runnerType);
            return !runner || runner->idle();
        });
    }

    void cleanupTestCase()
    {
        // The engine is gone by now; nothing may reach the board or the trace any more.
        device::setSleeper({});
        UsbAccess::setCurrent(nullptr);
        DeviceMonitor::setCurrent(nullptr);
    }
};

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    // The core's resources (the key-name table) sit in a static library; pull them in.
    Q_INIT_RESOURCE(data);
    QApplication app(argc, argv);
    QTemporaryDir workDir;
    QDir::setCurrent(workDir.path());
    qputenv("XDG_CONFIG_HOME", workDir.path().toUtf8());
    Setup setup;
    WaitBeforeInput waitBeforeInput;
    g_waitBeforeInput = &waitBeforeInput;
    app.installEventFilter(&waitBeforeInput);
    const int result = quick_test_main_with_setup(argc, argv, "orvanta_qml", nullptr, &setup);
    g_bench.reset();
    QDir::setCurrent(QDir::rootPath());
    return result;
}

#include "main.moc"
