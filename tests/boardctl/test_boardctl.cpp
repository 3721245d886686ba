// SPDX-License-Identifier: GPL-3.0-or-later
// The plug command flips the simulated board's plugged flag so that discovery in another
// process sees it go and come back, and a running command at its next exchange.
#include "device/keyboard.h"
#include "device/simulator/simulatedboard.h"
#include "tests/support/boardfixture.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Outcome of one run of the tool. An exitCode of -1 stands for a run that did not finish or did
// not exit normally. The tests expect 0 or 2, so such a run fails their checks.
struct ToolRun
{
    int exitCode;
    QString out;
    QString err;
};

// Runs the tool as a separate process and blocks for up to ten seconds. What it shares with a
// SimulatedBoard in this process is the state file, so a test has to pass the same path to both.
ToolRun boardctl(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVANTA_BOARD_TOOL), args);
    // waitForFinished() also returns false when the program could not be started, so a wrong tool
    // path ends here too.
    if (!p.waitForFinished(10000))
        return {-1, {}, QStringLiteral("did not finish")};
    // exitCode() has no meaning after a crash, so a run without a normal exit is mapped to -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Asks the board directly, without a Keyboard, which of four ids it answers to. The tests read 0
// as no board found and any other value as the id that matched, for example 0x0C08 for the NR22A.
qint32 find(SimulatedBoard &board)
{
    char name[UsbAccess::kNameSize] = {};
    const quint32 ids[] = {0x0D68, 0x2201, 0x0C68, 0x0C08};
    return board.findKeyboard(0x0F39, ids, 4, name);
}

// One Keyboard object lives through the whole test, so its mode has to empty after the unplug and
// fill again after the plug, not keep the name it got at construction.
TEST(BoardCtl, UnplugAndPlugAreSeenByTheNextDiscovery)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nr.json"));
    SimulatedBoard board(QStringLiteral("NR22A"), file);
    // Must come before the Keyboard is built, because its mode is expected to be known right after
    // construction.
    UsbAccess::setCurrent(&board);
    Keyboard kb;
    ASSERT_EQ(kb.mode(), "NR22A");

    const ToolRun unplug = boardctl({"--model", "NR22A", "--state", file, "unplug"});
    ASSERT_EQ(unplug.exitCode, 0) << unplug.err.toStdString();
    EXPECT_EQ(find(board), 0);
    EXPECT_FALSE(kb.getCurrentKeyboard());
    EXPECT_TRUE(kb.mode().isEmpty());
    EXPECT_EQ(boardctl({"--model", "NR22A", "--state", file, "status"}).out, "NR22A unplugged (" + file + ")\n");

    // The same board is addressed with the --name=value form and a lower-case model name, and both
    // have to reach the state written above.
    ASSERT_EQ(boardctl({"--model=nr22a", "--state=" + file, "plug"}).exitCode, 0);
    EXPECT_EQ(find(board), 0x0C08);
    EXPECT_TRUE(kb.getCurrentKeyboard());
    EXPECT_EQ(kb.mode(), "NR22A");
    // The current access is process-wide and board is a local, so the pointer is dropped before
    // board goes out of scope.
    UsbAccess::setCurrent(nullptr);
}

// Exchanges in this process alternate with runs of the tool, while the board stays open here. No
// --model is given, yet the status line must name the TX11A.
TEST(BoardCtl, TheCableActsBetweenTwoExchangesOfARunningCommandAndStaysSo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tx.json"));
    SimulatedBoard board(QStringLiteral("TX11A"), file);
    board.open(0x0F39, 0x0D68);
    // This frame leaves antiShake at 3, the value looked for after the cable has gone.
    ASSERT_TRUE(exchangeFrame(board, {0x59, 0x23}));
    ASSERT_EQ(boardctl({"--state", file, "unplug"}).exitCode, 0) << "the cable does not wait for the command";
    EXPECT_FALSE(exchangeFrame(board, {0x59, 0x00}));
    EXPECT_FALSE(exchangeFrame(board, {0x60, 0x28}));
    board.close();
    EXPECT_EQ(boardctl({"--state", file, "status"}).out, "TX11A unplugged (" + file + ")\n");
    EXPECT_EQ(find(board), 0);
    EXPECT_EQ(board.state().current.antiShake, 3) << "what the board took before the cable went is kept";

    // Opened while still unplugged and kept open over the plug. The second exchange can succeed
    // only if the flag is looked at for each exchange and not just when the board is opened.
    board.open(0x0F39, 0x0D68);
    EXPECT_FALSE(exchangeFrame(board, {0x59, 0x00}));
    ASSERT_EQ(boardctl({"--state", file, "plug"}).exitCode, 0);
    EXPECT_TRUE(exchangeFrame(board, {0x60, 0x28}));
    board.close();
    EXPECT_EQ(boardctl({"--state", file, "status"}).out, "TX11A plugged (" + file + ")\n");
    EXPECT_EQ(board.state().current.reportRate, 8);
}

// Guards against lost updates. The tool and the commands here each read, change and write one
// shared file, so a writer holding an old copy would put back an earlier dead zone.
TEST(BoardCtl, CableWritesFromOtherProcessesLoseNoCommandsChange)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tx.json"));
    SimulatedBoard board(QStringLiteral("TX11A"), file);
    board.setState(board.state());
    // Many plug commands at once, each rewriting the file while commands here write it too.
    std::vector<std::unique_ptr<QProcess>> plugs;
    for (int i = 0; i < 16; ++i) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        plugs.push_back(std::make_unique<QProcess>());
        plugs.back()->start(QStringLiteral(ORVANTA_BOARD_TOOL), {"--state", file, "plug"});
    }
    int commands = 0;
    int lost = 0;  // commands that found an earlier command's value in place of the last one's
    // No event loop runs here, so waitForFinished(0) is what lets a QProcess notice that its
    // program has ended. It polls without blocking, and the first program still running settles
    // the answer.
    auto running = [&plugs] {
        for (const auto &p : plugs)
            if (p->state() != QProcess::NotRunning && !p->waitForFinished(0))
                return true;
        return false;
    };
    // Goes on while any plug process is alive, and for at least 20 commands should they all end
    // early.
    do {
        board.open(0x0F39, 0x0D68);
        const std::map<uchar, quint16> zones = board.state().current.deadZones;
        // Looked at after open() and before the next write, so it shows what the previous round
        // left behind. The first round has nothing to compare with.
        if (commands > 0 && (!zones.count(0x29) || zones.at(0x29) != commands % 400))
            ++lost;
        // Raised before the frame is built: the first command writes 1, and the second round then
        // expects to find 1.
        ++commands;
        ASSERT_TRUE(exchangeFrame(board, {0x70, 0x29, 0, uchar(commands % 400), 0, 0}));
        board.close();
    } while (running() || commands < 20);
    for (const auto &p : plugs) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(lost, 0) << "of " << commands << " commands";
    // A second board built from the file, so the last checks see what was stored and not what the
    // first object holds in memory.
    const SimulatedBoard::State st = SimulatedBoard(QStringLiteral("TX11A"), file).state();
    EXPECT_TRUE(st.plugged);
    EXPECT_EQ(st.current.deadZones.at(0x29), commands % 400) << "after " << commands << " commands";
}

// The folder sub does not exist either, so the tool has to create it along with the file.
TEST(BoardCtl, StartsWithNoBoardWhenTheFileDoesNotExistYet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/tx.json"));
    ASSERT_EQ(boardctl({"--state", file, "unplug"}).exitCode, 0);
    SimulatedBoard board(QStringLiteral("TX11A"), file);
    EXPECT_EQ(find(board), 0);
    // only the flag changed: the rest is a fresh board
    SimulatedBoard::State expected = SimulatedBoard::freshState(QStringLiteral("TX11A"));
    expected.plugged = false;
    // Compared as JSON, which covers every field that is stored and shows the difference when the
    // test fails.
    EXPECT_EQ(SimulatedBoard::toJson(board.state()), SimulatedBoard::toJson(expected));
}

// The variables go into a copy of the environment that the tool alone receives. The boards in this
// process are given their model and path outright.
TEST(BoardCtl, ModelAndFileDefaultToTheEnvironmentOfTheProgram)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTA_SIMULATE"), QStringLiteral("PL33"));
    env.insert(QStringLiteral("ORVANTA_BOARD_STATE"), dir.filePath(QStringLiteral("pl.json")));
    ASSERT_EQ(boardctl({"unplug"}, env).exitCode, 0);
    SimulatedBoard pl(QStringLiteral("PL33"), dir.filePath(QStringLiteral("pl.json")));
    EXPECT_EQ(find(pl), 0);

    // without ORVANTA_BOARD_STATE: the model's file under XDG_STATE_HOME
    env.remove(QStringLiteral("ORVANTA_BOARD_STATE"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.path());
    ASSERT_EQ(boardctl({"unplug"}, env).exitCode, 0);
    // A different file from pl.json, which is already unplugged, so this check depends on the
    // second run having written the default path.
    SimulatedBoard byDefault(QStringLiteral("PL33"), dir.filePath(QStringLiteral("orvanta/PL33.json")));
    EXPECT_EQ(find(byDefault), 0);
    ASSERT_EQ(boardctl({"plug"}, env).exitCode, 0);
    EXPECT_EQ(find(byDefault), 0x2201);
}

// Each bad command line must give exit code 2, an empty standard output and its own message
// followed by the usage text.
TEST(BoardCtl, BadArgumentsChangeNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tx.json"));
    // Several rows hold a valid unplug next to the mistake, one of them before it, so the whole
    // line has to be checked before the tool acts.
    const struct { QStringList args; const char *message; } cases[] = {
        {{"--state", file, "--model", "K99", "unplug"}, "unknown model (choose TX11A, TX11B, PL33 or NR22A)"},
        {{"--state", file, "eject"}, "say plug, unplug or status"},
        {{"--state", file}, "say plug, unplug or status"},
        {{"--state", file, "unplug", "plug"}, "unexpected argument"},
        {{"--state", file, "-x", "unplug"}, "unexpected argument"},
        {{"--state", file, "--force", "unplug"}, "unexpected argument"},
        {{"--state", file, "-model", "TX11A", "unplug"}, "unexpected argument"},
        {{"--state"}, "--state needs a value"},
        {{"--state", file, "unplug", "--model"}, "--model needs a value"},
    };
    for (const auto &c : cases) {
        const ToolRun run = boardctl(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("orvanta-board: %1\nUsage: orvanta-board ").arg(c.message)))
            << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // Looked at once after the loop: a single row that had acted would have left the file behind.
    EXPECT_FALSE(QFile::exists(file));

    // Help is asked for ahead of a valid unplug. It goes to standard output with exit code 0,
    // unlike the usage text after a mistake.
    for (const char *help : {"--help", "-h"}) {
        const ToolRun run = boardctl({"--state", file, help, "unplug"});
        EXPECT_EQ(run.exitCode, 0) << help;
        EXPECT_TRUE(run.out.startsWith(QLatin1String("Usage: orvanta-board [--model MODEL] [--state FILE] plug|unplug|status\n")))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.endsWith(QLatin1String("  --help         show this text and exit\n")));
    }
    EXPECT_FALSE(QFile::exists(file)) << "--help does nothing else";
}

// Model and file are each given twice, mixing the two spellings. The file named first must not
// even be created, so nothing may be written while the options are still being read.
TEST(BoardCtl, ALaterOptionWinsOverAnEarlierOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tx.json"));
    const ToolRun run = boardctl({"--model", "NR22A", "--state", dir.filePath("other.json"), "--model=pl33", "--state=" + file, "unplug"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "PL33 unplugged (" + file + ")\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("other.json")));
}

} // namespace
