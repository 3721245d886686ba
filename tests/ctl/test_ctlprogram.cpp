// SPDX-License-Identifier: GPL-3.0-or-later
// The built orvanta-ctl as a user runs it: global options, help, exit codes, and the trace of a
// simulated board it selects by itself.
#include "device/simulator/simulatedboard.h"
#include "tests/ctl/ctlrun.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one run left behind. code is the program's exit code, or -1 when it crashed or did not
// finish in time, a value that none of the expectations below accepts.
struct ProgramRun
{
    int code;
    QString out;
    QString err;
};

// Runs the built program in a temporary directory that is new for each test. The flash file, the
// trace and the settings lie in there, so the runs within a test build on each other while the
// tests stay apart.
class CtlProgram : public ::testing::Test
{
protected:
    // extra: more environment; stdoutFile: where standard output goes instead of a pipe;
    // limitKiB: a file-size limit.
    ProgramRun run(const QStringList &args, bool simulated = true, const QProcessEnvironment &extra = {},
                   const QString &stdoutFile = QString(), int limitKiB = 0)
    {
        // The order matters: the machine's variables come first, extra goes over them, and the
        // lines below win over both, so extra cannot redirect the settings or the trace.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        // The model has to come from the command line alone. Logging rules from the machine could
        // put debug lines on standard error, which some tests compare as a whole.
        env.remove("ORVANTA_SIMULATE");
        env.remove("QT_LOGGING_RULES");
        env.insert("XDG_STATE_HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.path());
        env.insert("ORVANTA_TRACE", dir.filePath("trace"));
        if (simulated)
            env.insert("ORVANTA_BOARD_STATE", dir.filePath("board.json"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        if (!stdoutFile.isEmpty())
            p.setStandardOutputFile(stdoutFile);
        // The limit has to be set inside the new process, so bash sets it in KiB and exec then
        // replaces bash with the program, whose own exit status comes back. After the script text,
        // the first argument becomes $0 and the rest "$@".
        if (limitKiB)
            p.start(QStringLiteral("bash"), QStringList{"-c", QStringLiteral("ulimit -f %1 && exec \"$0\" \"$@\"").arg(limitKiB),
                                                        QStringLiteral(ORVANTA_CTL_PATH)} + args);
        else
            p.start(QStringLiteral(ORVANTA_CTL_PATH), args);
        if (!p.waitForFinished(20000))
            return {-1, {}, QStringLiteral("did not finish")};
        // An exit code has no meaning after a crash or a fatal signal, so such an end is given as
        // -1.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // A trace that was not written reads as an empty list.
    QStringList trace() const
    {
        QFile f(dir.filePath("trace"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }

    QTemporaryDir dir;
};

TEST_F(CtlProgram, SetsAndReadsTheSimulatedBoardItSelects)
{
    // The model name is accepted in lower case, and the trace shows it resolved to NR22A; 3080
    // there is the product id 0x0c08 in decimal.
    const ProgramRun set = run({"--simulate=nr22a", "set", "antishake", "high"});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_EQ(set.out, "debounce high (read back)\n");
    EXPECT_EQ(set.err, "");   // the core's debug lines stay out of the way
    // The board is held from the write to the end of the read-back: the commands nest inside.
    EXPECT_EQ(trace(), (QStringList{"find -> 3080 NR22A", "open 0f39 0c08",
                                    "open 0f39 0c08", "xfer 59 23 -> ok 2 00 00", "close",
                                    "open 0f39 0c08", "xfer 59 00 -> ok 3 00 00 03", "close", "close"}));

    const ProgramRun info = run({"--simulate=NR22A", "--json", "info"});
    ASSERT_EQ(info.code, 0);
    EXPECT_TRUE(info.out.contains("\"firmware\": \"V1.0.3\"")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("\"location\": \"simulated " + dir.filePath("board.json") + "\"")) << info.out.toStdString();
}

TEST_F(CtlProgram, HelpUsageAndMissingBoards)
{
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: orvanta-ctl [--simulate[=MODEL]] [--json] COMMAND")) << help.out.toStdString();

    const ProgramRun setHelp = run({"set", "--help"});
    EXPECT_EQ(setHelp.code, 0);
    EXPECT_TRUE(setHelp.out.contains("--no-verify")) << setHelp.out.toStdString();
    EXPECT_TRUE(setHelp.out.contains("--colour, --color <#RRGGBB>")) << setHelp.out.toStdString();

    const struct { QStringList args; int code; const char *err; } cases[] = {
        {{}, 2, "orvanta-ctl: no command given\n"},
        {{"--simulate=XY1", "info"}, 2, "orvanta-ctl: unknown model \"XY1\" (choose TX11A, TX11B, PL33 or NR22A)\n"},
        {{"--verbose", "info"}, 2, "orvanta-ctl: unknown option --verbose (global options come before the command)\n"},
        {{"info", "extra"}, 2, "orvanta-ctl: expected no arguments (see --help)\n"},
    };
    for (const auto &c : cases) {
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
    }

    // The simulated board unplugged: no board, nothing sent.
    ASSERT_EQ(run({"--simulate", "reset"}).code, 0);
    // Pulls the plug from outside, through the flash file that the next run opens. The same
    // command succeeded just before, so its failure comes from the plug.
    SimulatedBoard(QStringLiteral("TX11A"), dir.filePath("board.json")).setPlugged(false);
    // Without this the lines of the run before would stand in front of the single one expected
    // below.
    QFile::remove(dir.filePath("trace"));
    const ProgramRun none = run({"--simulate", "reset"});
    EXPECT_EQ(none.code, 3);
    EXPECT_EQ(none.err, "orvanta-ctl: no supported keyboard found\n");
    EXPECT_EQ(trace(), QStringList{"find -> 0"});
}

// doctor on a machine where no face covers Chinese: a font configuration of DejaVu alone.
TEST_F(CtlProgram, DoctorNamesAMissingCjkFace)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("fontcache"));
    QFile conf(dir.filePath("fonts.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>"
               "/usr/share/fonts/truetype/dejavu</dir><cachedir>" + dir.filePath("fontcache").toUtf8() +
               "</cachedir></fontconfig>\n");
    // Closed before the run, so that the text has left the buffer when the other process reads the
    // file.
    conf.close();
    QProcessEnvironment fonts;
    fonts.insert("FONTCONFIG_FILE", conf.fileName());

    // The exit code is not checked, since without a simulated board it depends on what is plugged
    // into the machine.
    const ProgramRun r = run({"doctor"}, false, fonts);
    EXPECT_TRUE(r.out.contains("\nCJK font: none, the window's Chinese texts are drawn as boxes\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\n  sudo apt install fonts-noto-cjk   # (or fonts-wqy-microhei) a face for the window's Chinese texts\n"))
        << r.out.toStdString();
    const ProgramRun json = run({"--json", "doctor"}, false, fonts);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(o.value("cjkFont"), QJsonValue(""));

    // With the machine's own font configuration the answer is an installed face, so this part
    // needs Noto Sans CJK SC on the machine that runs the tests.
    const ProgramRun installed = run({"--json", "doctor"}, false);
    EXPECT_EQ(QJsonDocument::fromJson(installed.out.toUtf8()).object().value("cjkFont"), QJsonValue("Noto Sans CJK SC"));
}

TEST_F(CtlProgram, OutputThatCannotBeWrittenFailsAndABackupPastTheSizeLimitKeepsTheOldOne)
{
    const ProgramRun toOutput = run({"--simulate", "backup", "-"});
    ASSERT_EQ(toOutput.code, 0) << toOutput.err.toStdString();
    EXPECT_TRUE(toOutput.out.startsWith("{\n")) << "the document alone";
    EXPECT_TRUE(toOutput.out.contains("\"format\": \"orvanta-backup\""));

    for (const QStringList &args : {QStringList{"--simulate", "get", "rate"}, QStringList{"--simulate", "backup", "-"}}) {
        // /dev/full refuses writes for lack of space. Output can sit in a buffer until the end, so
        // the program must check that it really went out before it exits with 0.
        const ProgramRun full = run(args, true, {}, "/dev/full");
        EXPECT_EQ(full.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(full.err.endsWith("orvanta-ctl: cannot write the output\n")) << full.err.toStdString();
    }

    const QString target = dir.filePath("board-backup.json");
    ASSERT_EQ(run({"--simulate", "backup", target}).code, 0);
    QFile good(target);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray before = good.readAll();
    // The limit below is 4 KiB, which is 4096 bytes. A smaller backup would fit and be written in
    // full.
    ASSERT_GT(before.size(), 4096);
    // Changes the board, so that a new backup would differ from the old one.
    ASSERT_EQ(run({"--simulate", "set", "travel", "Q", "1.25"}).code, 0);
    const ProgramRun limited = run({"--simulate", "backup", target}, true, {}, QString(), 4);
    // Writing past the limit raises SIGXFSZ, which ends a process by default and would show here
    // as -1. Exit code 1 means that the program lived on and reported a failed write.
    EXPECT_EQ(limited.code, 1) << "not ended by the signal: " << limited.err.toStdString();
    EXPECT_TRUE(limited.err.contains("orvanta-ctl: cannot write the backup to " + target + ": ")) << limited.err.toStdString();
    good.seek(0);
    EXPECT_EQ(good.readAll(), before);
}

TEST_F(CtlProgram, SwitchingModelOnOneFlashFileKeepsEveryImageUnderANameOfItsOwn)
{
    // Each run sets a rate on one model, putting the other model's image aside.
    const struct { const char *model; const char *rate; } runs[] = {
        {"TX11A", "2k"}, {"NR22A", "4k"}, {"TX11A", "8k"}, {"NR22A", "2k"}};
    // The second run puts TX11A's image with rate 2 aside, the third NR22A's with 4. The fourth
    // finds the TX11A name taken and stores the image with 8 under .1, which leaves NR22A with 2
    // in board.json.
    for (const auto &r : runs) {
        const ProgramRun set = run({QStringLiteral("--simulate=%1").arg(r.model), "set", "rate", r.rate});
        ASSERT_EQ(set.code, 0) << set.err.toStdString();
    }
    // Gives -1 for a file that cannot be opened, which matches no rate.
    const auto rateIn = [&](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll())["current"]["reportRate"].toInt() : -1;
    };
    EXPECT_EQ(rateIn("board.json.TX11A.json"), 2);
    EXPECT_EQ(rateIn("board.json.NR22A.json"), 4);
    EXPECT_EQ(rateIn("board.json.TX11A.1.json"), 8);
    EXPECT_EQ(rateIn("board.json"), 2);

    // Damaged files are numbered too.
    for (int i = 0; i < 2; ++i) {
        // Opening with WriteOnly truncates, so the whole image gives way to text that is not JSON.
        // The run after it puts that file aside and starts a new image, which the second round
        // damages in turn.
        QFile f(dir.filePath("board.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("damaged " + QByteArray::number(i));
        f.close();
        ASSERT_EQ(run({"--simulate", "set", "rate", "2k"}).code, 0);
    }
    // The first damaged file gets the plain name and the second a number, so neither overwrites
    // the other.
    QFile first(dir.filePath("board.json.damaged")), second(dir.filePath("board.json.damaged.1"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "damaged 0");
    EXPECT_EQ(second.readAll(), "damaged 1");
}

} // namespace
