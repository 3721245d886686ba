// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that fail are failures and leave the old file as it was: backups, the host record and
// the profile store on a full or read-only disk, targets that are not regular files, and
// inputs too large to be a backup.
#include "device/backup/backupservice.h"
#include "device/keyboard.h"
#include "device/simulator/simulatedboard.h"
#include "tests/ctl/ctlrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes writes fail on purpose and checks that the program reports the failure and leaves the
// earlier file byte for byte as it was. FailingDisk mounts a small tmpfs, lets a test write good
// files, then fills it or turns it read-only before trying again. Further tests give the commands
// targets and inputs that are not regular files or are too large, and a simulated board whose
// flash file cannot be written. Several cases go through both the command line and BackupService,
// so that both give the same reason.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A short write would otherwise leave a truncated input and make the test fail for the wrong
    // reason.
    ASSERT_EQ(f.write(data), data.size());
}

// A small tmpfs of its own, to be filled up or made read-only. Mounting needs root (or the
// right capability); without it the tests that need one are skipped.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &at) : m_path(at)
    {
        // The mount point has to exist before mount() is called.
        QDir().mkpath(at);
        // Failure is only remembered, not raised, so the tests can skip themselves. The size of
        // 256k holds the small files used here and is quickly filled.
        m_mounted = ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    // Has to run before the surrounding temporary folder is deleted. MNT_DETACH takes the mount
    // out of the tree even if a file on it is still open.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    // What is left of the folder's names, the filler's aside.
    QStringList names() const
    {
        // Hidden and System are included so that a leftover scratch file shows even if its name
        // starts with a dot.
        QStringList n = QDir(m_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        n.removeAll(QStringLiteral("filler"));
        return n;
    }

    void fill() const
    {
        QFile f(file(QStringLiteral("filler")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers writes, so it is the flush that meets the full disk. At most 64 blocks of
        // 4096 bytes fit into 256k, so the loop ends soon.
        while (f.write(block) == block.size() && f.flush()) {
        }
    }
    // A remount changes the flags of the existing mount and keeps its files, so the old contents
    // can still be read and compared.
    bool readOnly() const
    {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
    }

private:
    QString m_path;
    bool m_mounted = false;
};

// On a full disk a file can still be opened but new data is refused; on a read-only one opening
// for writing fails already. Both also stop root, whom file permissions would not, and mounting
// usually needs root.
enum class Fault { FullDisk, ReadOnly };

class FailingDisk : public CtlTest, public ::testing::WithParamInterface<Fault>
{
protected:
    // fx comes from the base class, so it is built before disk and destroyed after it: the folder
    // exists for the mount and outlives it.
    FailingDisk() : disk(fx.dir() + QStringLiteral("/disk")) {}

    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): full and read-only disks not tested";
    }
    // There is no way back, so whatever a test needs on the disk must be written before this call.
    void breakDisk()
    {
        if (GetParam() == Fault::FullDisk)
            disk.fill();
        else
            ASSERT_TRUE(disk.readOnly());
    }

    SmallDisk disk;
};

TEST_P(FailingDisk, ABackupThatCannotBeWrittenFailsAndKeepsTheOldOne)
{
    const QString target = disk.file(QStringLiteral("board.json"));
    ASSERT_EQ(ctl({"backup", target}).code, 0);
    const QByteArray good = contents(target);
    ASSERT_TRUE(good.contains("orvanta-backup"));
    ASSERT_EQ(ctl({"set", "travel", "Q", "1.25"}).code, 0);   // the next backup would differ
    breakDisk();

    const CtlRun r = ctl({"backup", target});
    // A write that fails gives 1; a target refused beforehand gives 2, as in the regular-file test
    // below.
    EXPECT_EQ(r.code, 1);
    // The leading newline ties the message to the start of a line, with other text allowed before
    // it on the error stream.
    EXPECT_TRUE(r.err.contains("\norvanta-ctl: cannot write the backup to " + target + ": ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("; the file there is unchanged\n")) << r.err.toStdString();
    EXPECT_EQ(r.out, "");

    // The same target through the service the interface uses: its failure must leave the file
    // alone too, which is why the contents are compared only after both attempts.
    Keyboard kb;
    kb.createPL33Keys();
    BackupService service(&kb);
    const QVariantMap answer = service.backup(QUrl::fromLocalFile(target));
    EXPECT_FALSE(answer.value("ok").toBool());
    EXPECT_TRUE(answer.value("text").toString().startsWith("备份失败：无法写入 " + target + "（"))
        << answer.value("text").toString().toStdString();

    EXPECT_EQ(contents(target), good);
    EXPECT_EQ(disk.names(), QStringList{"board.json"}) << "no scratch file is left behind";
}

TEST_P(FailingDisk, AHostRecordThatCannotBeWrittenIsReportedAndKept)
{
    // Moves the host record onto the small disk. The first set creates it while writing still
    // works.
    qputenv("XDG_STATE_HOME", disk.path().toUtf8());
    ASSERT_EQ(ctl({"set", "rt", "S", "0.20", "0.30"}).code, 0);
    const QString record = disk.file(QStringLiteral("orvanta/last-set-TX11A.json"));
    const QByteArray before = contents(record);
    ASSERT_TRUE(before.contains("0x16"));
    breakDisk();

    // Rapid trigger and lighting are both kept in the record, so a change of either has to warn.
    for (const QStringList &args : {QStringList{"set", "rt", "D", "0.50", "0.40"},
                                    QStringList{"set", "light", "static", "--colour", "#102030"}}) {
        const CtlRun r = ctl(args);
        // The change itself reached the board, so a lost record is only a warning and the exit
        // code stays 0.
        EXPECT_EQ(r.code, 0) << "the board took it: " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("orvanta-ctl: warning: host record " + record + " not written: "))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("; a backup will not hold these values\n")) << r.err.toStdString();
        EXPECT_EQ(contents(record), before);
    }
}

TEST_P(FailingDisk, ADescriptionTheStoreRefusesFailsRestoreAndFactoryRestore)
{
    ASSERT_EQ(ctl({"backup", "board.json"}).code, 0);   // outside the small disk
    QJsonObject backup = QJsonDocument::fromJson(contents(fx.dir() + "/board.json")).object();
    QJsonArray profiles = backup.value("profiles").toArray();
    // Index 1 is the second profile, the one the warnings below call profile 2.
    QJsonObject two = profiles[1].toObject();
    two.insert("perform", "two");
    profiles[1] = two;
    backup.insert("profiles", profiles);
    put(fx.dir() + "/changed.json", QJsonDocument(backup).toJson());

    // Set only after the backup was taken, so the store on the small disk starts without a
    // description.
    qputenv("XDG_CONFIG_HOME", disk.path().toUtf8());
    const QString storePath = Keyboard::profileStorePath();
    // Makes sure the store really lies on the disk about to be broken; elsewhere the writes would
    // succeed.
    ASSERT_EQ(storePath, disk.file("orvanta/UserFavourite.ini"));
    {
        // The inner block ends this Keyboard's life before the disk is broken, so it cannot write
        // later.
        Keyboard kb;
        ASSERT_TRUE(kb.saveUserFavourite(1, "one", "adv"));
    }
    const QByteArray store = contents(storePath);
    ASSERT_TRUE(store.contains("one"));
    breakDisk();

    const CtlRun restore = ctl({"restore", fx.dir() + "/changed.json"});
    EXPECT_EQ(restore.code, 1);
    // The backup predates "one" in the store and carries "two" for the second profile, so both
    // descriptions need writing and both are refused.
    EXPECT_TRUE(restore.out.endsWith("restored 2 change(s) on the board (read back), but not every profile description was written\n"))
        << restore.out.toStdString();
    EXPECT_EQ(restore.err, "orvanta-ctl: warning: description of profile 1 not written: " + storePath + " cannot be written\n"
                           "orvanta-ctl: warning: description of profile 2 not written: " + storePath + " cannot be written\n");

    const CtlRun factory = ctl({"factory-restore", "--yes"});
    // The board was reset, but "one" could not be emptied, so the command as a whole counts as
    // failed and prints nothing on standard output.
    EXPECT_EQ(factory.code, 1);
    EXPECT_EQ(factory.err, "orvanta-ctl: factory settings restored on the board, but the description of profile 1 was not "
                           "emptied: " + storePath + " cannot be written\n");
    EXPECT_EQ(factory.out, "");

    EXPECT_EQ(contents(storePath), store);
    EXPECT_EQ(QDir(disk.file("orvanta")).entryList(QDir::Files | QDir::Hidden), QStringList{"UserFavourite.ini"});
}

// The last argument names the runs FullDisk and ReadOnly in the test output, where gtest would
// otherwise number them.
INSTANTIATE_TEST_SUITE_P(Faults, FailingDisk, ::testing::Values(Fault::FullDisk, Fault::ReadOnly),
                         [](const auto &info) { return info.param == Fault::FullDisk ? "FullDisk" : "ReadOnly"; });

using Writes = CtlTest;

TEST_F(Writes, TargetsAndInputsThatAreNotRegularFilesAreRefusedUntouchedWithNothingSent)
{
    const QString fifo = fx.dir() + "/fifo";
    // Nobody holds the other end of this fifo, so simply opening it would block; the kind of file
    // has to be checked first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(fx.dir() + "/folder");
    // 1 << 20 is 1048576 bytes, exactly 1 MiB, so this file is one byte too large.
    put(fx.dir() + "/large.json", QByteArray((1 << 20) + 1, ' '));

    struct Case
    {
        QStringList args;
        QString err;
    };
    // /dev/null would swallow a backup without an error, and reading /dev/zero would never reach
    // an end.
    const Case cases[] = {
        {{"backup", "/dev/null"}, "cannot write the backup to /dev/null: not a regular file (give a new file, a regular file, or - for standard output)"},
        {{"backup", fifo}, "cannot write the backup to " + fifo + ": not a regular file (give a new file, a regular file, or - for standard output)"},
        {{"backup", fx.dir() + "/folder"}, "cannot write the backup to " + fx.dir() + "/folder: a folder (give a new file, a regular file, or - for standard output)"},
        {{"restore", "/dev/zero"}, "cannot read /dev/zero: not a regular file"},
        {{"restore", fifo}, "cannot read " + fifo + ": not a regular file"},
        {{"restore", fx.dir() + "/large.json"}, "cannot read " + fx.dir() + "/large.json: larger than 1 MiB"},
    };
    for (const Case &c : cases) {
        fx.clear();
        const CtlRun r = ctl(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, "orvanta-ctl: " + c.err + "\n");
        // Even a backup sends nothing, so the target is checked before the board is read.
        EXPECT_EQ(fx.frames(), QStringList());
    }
    // Replacing a target by renaming a new file over it would leave a regular file, so the kinds
    // are checked again after the commands.
    struct stat st{};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    Keyboard kb;
    kb.createPL33Keys();
    BackupService service(&kb);
    EXPECT_EQ(service.backup(QUrl::fromLocalFile(fifo)).value("text").toString(), "备份失败：无法写入 " + fifo + "（not a regular file）");
    EXPECT_EQ(service.preview(QUrl::fromLocalFile("/dev/zero")).value("text").toString(), "无法恢复：not a regular file");
    EXPECT_EQ(service.restore(QUrl::fromLocalFile(fx.dir() + "/large.json")).value("text").toString(), "无法恢复：larger than 1 MiB");
}

// A flash that cannot be written makes the simulated board refuse the change: one line with
// that cause, not a second one blaming the board.
class RefusedWrite : public CtlTest
{
};

TEST_F(RefusedWrite, NamesTheRealCauseInOneLine)
{
    if (BoardFixture::throughHidapi())
        GTEST_SKIP() << "the hidapi path reports what a real board's refusal tells: nothing more";
    SmallDisk disk(fx.dir() + QStringLiteral("/flash"));
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): a read-only flash not tested";
    const QString flash = disk.file(QStringLiteral("flash.json"));
    {
        // Writes the flash file while the disk still accepts it. The second board below then
        // starts from that file.
        SimulatedBoard before(QStringLiteral("TX11A"), flash);
        ASSERT_TRUE(before.setState(SimulatedBoard::freshState(QStringLiteral("TX11A"))));
    }
    ASSERT_TRUE(disk.readOnly());
    SimulatedBoard board(QStringLiteral("TX11A"), flash);
    // The fixture's own board is put back at the end, before the local one goes out of scope.
    UsbAccess *previous = UsbAccess::current();
    UsbAccess::setCurrent(&board);
    // With --json the cause appears in the JSON on standard output, and the same single line still
    // goes to the error stream.
    for (const bool json : {false, true}) {
        const CtlRun r = ctl(json ? QStringList{"--json", "set", "rate", "8k"} : QStringList{"set", "rate", "8k"});
        EXPECT_EQ(r.code, 1);
        const QString message = "the polling rate failed: the simulated board's flash file " + flash
            + " cannot be written: Read-only file system";
        if (json) {
            EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8())["error"]["message"].toString(), message);
        }
        EXPECT_EQ(r.err, "orvanta-ctl: " + message + "\n");
    }
    UsbAccess::setCurrent(previous);
    // A refused change must not linger in the board's state in memory either.
    EXPECT_EQ(board.state().current.reportRate, 1);
}

} // namespace
