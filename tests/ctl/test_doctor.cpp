// SPDX-License-Identifier: GPL-3.0-or-later
// doctor over the fake HID bus: interfaces that open, one refused for lack of permission, one
// busy, one gone; the udev rule found or not; the exit code telling whether a board can be used.
#include "device/transport/boardaccess.h"
#include "device/transport/hidapiboard.h"
#include "device/simulator/simulatedboard.h"
#include "tests/ctl/ctlrun.h"
#include "tests/support/fakehidapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>

namespace {

// Runs the doctor command in-process against a fake HID bus and checks its text, JSON and exit
// code, then the boot page's one-line form of the same diagnosis. The fixture owns a temporary
// folder, two simulated boards and the bus. A test attaches boards, giving the error number an
// interface should fail with, activates the bus, and only then asks for the diagnosis. The udev
// rule search is pointed into the temporary folder through an environment variable, so a rule on
// the machine itself does not decide the result.
class Doctor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BoardFixture::throughHidapi())
            GTEST_SKIP() << "doctor looks at the HID bus only";
        // Two folders joined by a colon, in search order. Neither exists yet, so a test starts
        // with no rule unless it creates one.
        qputenv("ORVANTA_UDEV_RULES_DIRS", (dir.path() + "/etc:" + dir.path() + "/lib").toUtf8());
        // A node the permission case points at, so owner and mode come from a real file.
        node = dir.filePath("hidraw4");
        QFile f(node);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Owner read and write only gives the "mode 0600" that the permission line must print.
        ASSERT_TRUE(QFile::setPermissions(node, QFile::ReadOwner | QFile::WriteOwner));
    }
    // The environment belongs to the whole process, so the variable would otherwise reach tests
    // that run later.
    void TearDown() override { qunsetenv("ORVANTA_UDEV_RULES_DIRS"); }

    CtlRun doctor(bool json = false)
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        QStringList args{"orvanta-ctl"};
        if (json)
            args << "--json";
        // The command name goes last, after --json if that was asked for.
        const int code = ctl::run(args << "doctor", o, e, {});
        // QTextStream buffers, so without both flushes the strings copied into the result could
        // lack the end of the output.
        o.flush();
        e.flush();
        return {code, out, err};
    }
    // Puts the rule in lib, the second folder of the search list, so finding it also shows that
    // the search goes past a missing first folder.
    void installRule()
    {
        QDir().mkpath(dir.filePath("lib"));
        QFile rule(dir.filePath("lib/70-orvanta.rules"));
        ASSERT_TRUE(rule.open(QIODevice::WriteOnly));
        rule.write("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0f39\", TAG+=\"uaccess\"\n");
    }

    // Must stay above tx and nr: members are built in declaration order and their initialisers
    // call dir.filePath(). Destruction runs backwards, so the folder outlives the boards' files.
    QTemporaryDir dir;
    QString node;
    SimulatedBoard tx{QStringLiteral("TX11A"), dir.filePath("tx.json")};
    SimulatedBoard nr{QStringLiteral("NR22A"), dir.filePath("nr.json")};
    // Declared after the boards whose addresses it is given, so it is destroyed before them.
    fakehid::Bus bus;
};

TEST_F(Doctor, NamesWhyEachInterfaceDoesNotOpenAndHowToFixIt)
{
    // The error number is what opening that interface fails with. The node path replaces the name
    // the fake bus would give, so doctor can read owner and mode from a real file.
    bus.attach(&tx, 0x0D68, "TX11A Keyboard", {{0x0001, 0x06, false}, {0xFF60, 0x61, true, EACCES, node.toUtf8()}});
    bus.attach(&nr, 0x0C08, "NR22A Keyboard", {{0x0001, 0x06, false}, {0xFF60, 0x61, true, EBUSY}});
    bus.activate();

    const CtlRun r = doctor();
    // The TX11A's first interface does open, but only usage page 0xff60 is used by Orvanta and
    // neither board's opens, hence 3.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "orvanta-ctl: no board can be used (see above)\n");
    // Blank lines are dropped, so the indexes count printed lines: two per interface, four
    // interfaces in 0 to 7, which puts the NR22A's second interface at 6 and 7.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 15) << r.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith("  0f39:0d68 TX11A \"TX11A Keyboard\", usage page 0x0001, interface 0")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "    opens");
    EXPECT_EQ(lines[2], node + "  0f39:0d68 TX11A \"TX11A Keyboard\", usage page 0xff60, interface 1, used by Orvanta");
    // Owner and group are read from the file, so the expected line fits whichever user runs the
    // test.
    const QFileInfo info(node);
    EXPECT_EQ(lines[3], "    cannot be opened: permission (owner " + info.owner() + ":" + info.group() + ", mode 0600, ACL none)");
    EXPECT_TRUE(lines[6].endsWith("  0f39:0c08 NR22A \"NR22A Keyboard\", usage page 0xff60, interface 1, used by Orvanta"));
    EXPECT_EQ(lines[7], "    cannot be opened: busy (another program holds it)");
    EXPECT_EQ(lines[8], "udev rule: not installed (70-orvanta.rules in " + dir.path() + "/etc, " + dir.path() + "/lib)");
    // The machine's fonts (scripts/deps installs both faces).
    EXPECT_EQ(lines[9], "CJK font: Noto Sans CJK SC");
    EXPECT_EQ(lines.mid(10), (QStringList{
        "to fix:",
        "  sudo install -m 0644 " ORVANTA_UDEV_RULE_SOURCE " /etc/udev/rules.d/",
        "  sudo udevadm control --reload-rules",
        "  sudo udevadm trigger",
        "  then unplug the keyboard and plug it in again",
        "  sudo fuser -v " + lines[6].section(' ', 0, 0) + "   # which program holds it; close that program",
        "no board can be used"}));
    // Doctor opens interfaces to try them and must close the ones that opened.
    EXPECT_EQ(bus.openHandles, 0);
}

TEST_F(Doctor, ExitsZeroWhenOneBoardCanBeUsed)
{
    installRule();
    // The failures are swapped against the first test: the TX11A's 0x0001 interface is refused
    // while its 0xFF60 one opens, which is enough for exit code 0.
    bus.attach(&tx, 0x0D68, "TX11A Keyboard", {{0x0001, 0x06, false, EACCES}, {0xFF60, 0x61, true}});
    bus.attach(&nr, 0x0C08, "NR22A Keyboard", {{0xFF60, 0x61, true, ENOENT}});
    bus.activate();

    const CtlRun r = doctor(true);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    // Parsing the whole output also checks that nothing but JSON was printed: stray text would
    // give an empty object and fail the checks below.
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_TRUE(o.value("usable").toBool());
    EXPECT_EQ(o.value("udevRule").toString(), dir.filePath("lib/70-orvanta.rules"));
    const QJsonArray rows = o.value("interfaces").toArray();
    // Rows follow the order of attaching: the TX11A's two interfaces, then the NR22A's one.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toObject().value("cause").toString(), "permission");
    EXPECT_FALSE(rows[0].toObject().value("usedByOrvanta").toBool());
    EXPECT_TRUE(rows[1].toObject().value("opens").toBool());
    EXPECT_EQ(rows[2].toObject().value("cause").toString(), "vanished");
    // Only the vanished interface gets a step. The permission failure is on an interface Orvanta
    // does not use, so it adds none.
    EXPECT_EQ(o.value("fixes").toArray(),
              QJsonArray{"plug the keyboard in again and run orvanta-ctl doctor once more"});
}

// An empty rule file (a copy that failed) is no rule; the rule to install is the one this
// install keeps beside its programs, else the source tree's.
TEST_F(Doctor, AnEmptyRuleIsMissingAndTheFixNamesTheInstalledRule)
{
    QDir().mkpath(dir.filePath("etc"));
    QFile empty(dir.filePath("etc/70-orvanta.rules"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    bus.attach(&tx, 0x0D68, "TX11A Keyboard", {{0xFF60, 0x61, true, EACCES, node.toUtf8()}});
    bus.activate();

    // cleanPath folds any ".." in the path, since the text is later compared with the path doctor
    // prints.
    const QString kept = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" ORVANTA_UDEV_RULES_FROM_BIN "/70-orvanta.rules");
    // The round without a kept rule comes first, so the second shows that the copy alone changes
    // which path is named.
    for (const bool installed : {false, true}) {
        if (installed) {
            // This test deletes the file at that path afterwards, so it must stop if a real rule
            // is there already.
            ASSERT_FALSE(QFile::exists(kept)) << "a rule is installed beside the test program already";
            ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).path()));
            ASSERT_TRUE(QFile::copy(ORVANTA_UDEV_RULE_SOURCE, kept));
        }
        const CtlRun r = doctor();
        // Removed straight after the run, so that the copy is not found by a later test.
        if (installed)
            QFile::remove(kept);
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.out.contains("udev rule: not installed (70-orvanta.rules in ")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("\n    " + dir.filePath("etc/70-orvanta.rules") + " is empty: counted as not installed\n"));
        const QString from = installed ? kept : QStringLiteral(ORVANTA_UDEV_RULE_SOURCE);
        EXPECT_TRUE(r.out.contains("\n  sudo install -m 0644 " + from + " /etc/udev/rules.d/\n")) << r.out.toStdString();
    }
}

TEST_F(Doctor, NoInterfaceAtAll)
{
    bus.activate();
    const CtlRun r = doctor();
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.out.startsWith("no HID interface of vendor 0x0f39 found\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  plug the keyboard in (no interface of vendor 0x0f39 is present)\n"));
    // There is no "(see above)" here, unlike the first test, where interfaces were listed.
    EXPECT_EQ(r.err, "orvanta-ctl: no board can be used\n");
}

// The boot page's line: the first supported board that is there but does not open, and why.
TEST_F(Doctor, TheBootPageLineNamesTheBoardAndTheCause)
{
    bus.attach(&tx, 0x0D68, "TX11A Keyboard", {{0x0001, 0x06, false, EACCES}, {0xFF60, 0x61, true, EACCES, node.toUtf8()}});
    bus.attach(&nr, 0x0C08, "NR22A Keyboard", {{0xFF60, 0x61, true, EBUSY}});
    bus.activate();
    HidapiBoard hid;
    // Registers a pointer to a local object, so it has to be cleared before the test returns.
    UsbAccess::setCurrent(&hid);
    const QString readme = "。请参阅 README 的“Real boards on Linux”一节，或运行 orvanta-ctl doctor。";
    // Both boards fail on the interface that counts, and the one attached first is named.
    EXPECT_EQ(BoardAccess().openProblem(), "已连接 TX11A，但无法打开：没有打开 " + node + " 的权限" + readme);

    // Only the interface the backend talks to counts; the TX11A's opens now.
    fakehid::Bus second;
    second.attach(&tx, 0x0D68, "TX11A Keyboard", {{0x0001, 0x06, false, EACCES}, {0xFF60, 0x61, true}});
    second.attach(&nr, 0x0C08, "NR22A Keyboard", {{0xFF60, 0x61, true, EBUSY}});
    second.activate();
    const QString busy = BoardAccess().openProblem();
    // The NR22A was given no node path, so the fake bus's own naming shows and only its beginning
    // is checked.
    EXPECT_TRUE(busy.startsWith("已连接 NR22A，但无法打开：fake-hid/")) << busy.toStdString();
    EXPECT_TRUE(busy.endsWith(" 被其他程序占用" + readme)) << busy.toStdString();

    fakehid::Bus fine;
    fine.attach(&tx, 0x0D68);
    fine.activate();
    // An empty string means there is nothing to report.
    EXPECT_EQ(BoardAccess().openProblem(), "");
    EXPECT_EQ(fine.openHandles, 0);
    UsbAccess::setCurrent(nullptr);
}

} // namespace
