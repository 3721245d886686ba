// SPDX-License-Identifier: GPL-3.0-or-later
// The window's command runner: commands on its worker thread with the frames the synchronous
// methods send, in the order asked, progress while they run, input dropped and a close held
// meanwhile, and a pulled cable ending a long command.
#include "device/keyboard.h"
#include "device/transport/pause.h"
#include "tests/support/boardfixture.h"
#include "workers/commandrunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Waits, with the event loop running, until the runner has nothing left to do.
bool waitIdle(const CommandRunner &runner, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (!runner.idle() && clock.elapsed() < ms);
    QCoreApplication::processEvents();
    return runner.idle();
}

// The fixture's record of pauses, and a real sleep of each, as on a board.
struct SlowPauses
{
    SlowPauses() : recording(device::setSleeper({}))
    {
        device::setSleeper([this](int ms) {
            recording(ms);
            QThread::msleep(ulong(ms));
        });
    }
    ~SlowPauses() { device::setSleeper(recording); }
    device::Sleeper recording;
};

class CountingWindow : public QWindow
{
public:
    int input = 0;
    int moves = 0;
    int closes = 0;

protected:
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
            ++input;
            return true;
        case QEvent::MouseMove:
            ++moves;
            return true;
        case QEvent::Close:
            ++closes;
            break;
        default:
            break;
        }
        return QWindow::event(e);
    }
};

// A filter put on the window after the runner's guard, as Qt Quick Controls' overlay puts one
// there to hand the pointer to an open dialog: it must not see what the runner drops.
class LaterFilter : public QObject
{
public:
    int input = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
            || e->type() == QEvent::KeyPress) {
            ++input;
            return true;
        }
        return false;
    }
};

void selectAll(Keyboard &kb)
{
    for (SingleKey *k : kb.usKeyList())
        k->setAllowTouchConfig(true);
}

// A PL33 with every key selected and real pauses, and a window its runner guards.
class GuardedWindow : public ::testing::Test
{
protected:
    GuardedWindow()
    {
        kb.createPL33Keys();
        selectAll(kb);
        window.resize(200, 100);
        window.show();
        runner.guard(&window);
    }

    BoardFixture fx;
    Keyboard kb;
    SlowPauses slow;
    CommandRunner runner{&kb};
    CountingWindow window;
};

TEST(CommandRunner, SendsTheFramesOfTheSynchronousCallsInTheOrderAsked)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    kb.usKeyList()[3]->setAllowTouchConfig(true);
    kb.usKeyList()[3]->setDeep(QStringLiteral("1.20"));
    fx.clear();
    EXPECT_TRUE(kb.triggleDepthCommand());
    kb.getKeyDepthValue();
    EXPECT_TRUE(kb.setAntiShake(0x22));
    const QStringList synchronous = fx.lines();
    fx.board().setState(SimulatedBoard::freshState(QStringLiteral("TX11A")));
    kb.usKeyList()[3]->setDeep(QStringLiteral("1.20"));

    CommandRunner runner(&kb);
    QStringList order;
    fx.clear();
    runner.run(QStringLiteral("triggleDepthCommand"), {}, [&](const QVariant &r) { order << "travel " + r.toString(); });
    // The page may set the keys again for the next command at once: the first keeps its own.
    kb.usKeyList()[3]->setAllowTouchConfig(false);
    runner.run(QStringLiteral("getKeyDepthValue"), {}, [&](const QVariant &) {
        order << "read " + kb.usKeyList()[3]->deep();
    });
    runner.run(QStringLiteral("setAntiShake"), {0x22}, [&](const QVariant &r) { order << "anti-shake " + r.toString(); });
    EXPECT_TRUE(runner.busy());
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(order, QStringList({"travel true", "read 1.20", "anti-shake true"}));
    EXPECT_EQ(fx.lines(), synchronous);
    EXPECT_FALSE(kb.usKeyList()[3]->allowTouchConfig());
}

TEST(CommandRunner, ReportsProgressAndLeavesTheEventLoopFree)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    kb.createNR22AKeys();
    selectAll(kb);
    SlowPauses slow;
    CommandRunner runner(&kb);
    std::vector<int> counts;
    QObject::connect(&runner, &CommandRunner::progressChanged, [&] {
        if (runner.total() == 104)
            counts.push_back(runner.done());
    });
    int ticks = 0;
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    timer.start(10);
    sinceTick.start();
    QVariant result;
    QElapsedTimer clock;
    clock.start();
    runner.run(QStringLiteral("setRtModeCommand"), {"0.50", "0.50", "1.00"}, [&](const QVariant &r) { result = r; });
    ASSERT_TRUE(waitIdle(runner));
    const qint64 took = clock.elapsed();
    timer.stop();

    EXPECT_TRUE(result.toBool());
    EXPECT_GE(took, 2180);
    EXPECT_EQ(fx.frames().size(), 1 + 2 * 104);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 104);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    // Every key's step reaches this thread, and its timers kept firing meanwhile. How often is
    // the machine's business; the longest wait is recorded, not judged.
    EXPECT_EQ(counts.size(), size_t(1 + 104));
    EXPECT_GE(ticks, 20);
    RecordProperty("longest_timer_gap_ms", int(longestGap));
}

TEST_F(GuardedWindow, DropsInputWhileBusyAndHoldsTheCloseUntilTheEnd)
{
    LaterFilter later;
    window.installEventFilter(&later);

    bool finished = false;
    runner.run(QStringLiteral("setRtModeCommand"), {"0.50", "0.50", "1.00"}, [&](const QVariant &) { finished = true; });
    const auto clickAndType = [this] {
        const QPointF at(10, 10);
        QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton,
                                                             Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton,
                                                             Qt::NoButton, Qt::NoModifier));
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    };
    clickAndType();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(finished);
    ASSERT_TRUE(waitIdle(runner));
    QCoreApplication::processEvents();
    EXPECT_TRUE(finished);
    EXPECT_EQ(later.input, 0);
    EXPECT_EQ(window.input, 0);
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(window.isVisible());

    window.removeEventFilter(&later);
    window.show();
    clickAndType();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.input, 3);
}

// A question that reaches no board (was the host record written?) waits its turn behind the
// command, but shows no cue and holds no input: a key pressed meanwhile is the user's.
TEST_F(GuardedWindow, AQuietAskComesInItsTurnAndLetsInputThrough)
{
    QStringList order;
    runner.run(QStringLiteral("setRtModeCommand"), {"0.50", "0.50", "1.00"}, [&](const QVariant &) { order << "command"; });
    runner.ask(QStringLiteral("hostRecordError"), {}, [&](const QVariant &) { order << "ask"; });
    EXPECT_TRUE(runner.busy());
    EXPECT_FALSE(runner.idle());
    int keysDuringAsk = -1;
    QObject::connect(&runner, &CommandRunner::busyChanged, [&] {
        if (runner.busy() || runner.idle())
            return;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &key);
        keysDuringAsk = window.input;
    });
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(order, QStringList({"command", "ask"}));
    EXPECT_EQ(keysDuringAsk, 1);
    EXPECT_FALSE(runner.busy());
}

// A drag begun before the command (the colour ring) goes on and ends; a bare move does not.
TEST_F(GuardedWindow, ADragBegunBeforeTheCommandGoesOnAndEnds)
{
    const QPointF at(10, 10), on(20, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(window.input, 1);
    runner.run(QStringLiteral("setRtModeCommand"), {"0.50", "0.50", "1.00"}, [](const QVariant &) {});
    QMouseEvent drag(QEvent::MouseMove, on, on, on, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent hover(QEvent::MouseMove, on, on, on, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, on, on, on, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drag);
    QCoreApplication::sendEvent(&window, &release);
    QCoreApplication::sendEvent(&window, &hover);
    ASSERT_TRUE(runner.busy());
    EXPECT_EQ(window.input, 2);  // the press before, the release during
    EXPECT_EQ(window.moves, 1);  // the drag's step; the bare move after the release never
    ASSERT_TRUE(waitIdle(runner));
}

TEST(CommandRunner, APulledCableEndsTheCommandAndItsResultSaysHowFar)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    kb.createNR22AKeys();
    selectAll(kb);
    SlowPauses slow;
    CommandRunner runner(&kb);
    QVariantMap progress;
    runner.run(QStringLiteral("setRtModeCommand"), {"0.50", "0.50", "1.00"},
               [&](const QVariant &) { progress = kb.lastProgress(); });
    // The cable is pulled as orvanta-board pulls it: from outside, through the flash file.
    SimulatedBoard cable(QStringLiteral("NR22A"), fx.board().flashPath());
    QObject::connect(&runner, &CommandRunner::progressChanged, [&] {
        if (runner.done() == 42)
            cable.setPlugged(false);
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(progress.value("boardGone").toBool());
    EXPECT_EQ(progress.value("total").toInt(), 104);
    EXPECT_GE(progress.value("done").toInt(), 42);
    EXPECT_LT(progress.value("done").toInt(), 104);
    EXPECT_EQ(fx.lines().last(), "close");
    // The cable may go between a key's two frames: the failed one is the last sent.
    const int done = progress.value("done").toInt();
    EXPECT_GE(fx.frames().size(), 1 + 2 * done + 1);
    EXPECT_LE(fx.frames().size(), 1 + 2 * done + 2);
    EXPECT_TRUE(fx.lines()[fx.lines().size() - 2].endsWith("-> fail"));
}

} // namespace
