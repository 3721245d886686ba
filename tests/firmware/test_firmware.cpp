// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware path: reading the version, Keyboard starting the built flasher on sample images
// over a simulated board in a temporary flash file, the flasher's refusals and its log, the
// arguments it is given (through a recording stand-in), and where it is taken from.
#include "device/flasherlookup.h"
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"
#include "tools/flasher/firmwareimage.h"
#include "workers/updateworker.h"
#include "workers/updateworkerthread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace {

// The build passes the flasher's path in as a string literal macro, so these tests start the
// program just built. runFlasher() uses this path directly, while Keyboard does its own lookup.
const QString kFlasher = QStringLiteral(ORVANTA_FLASHER_PATH);
// Serves twice: as part of the sample files' names and as the version a board must report after a
// good update. The exact log text in LogsEachStepAndTheSuccessLine spells out V1.0.4 by hand, so a
// new sample version has to be changed there too.
const QString kNewVersion = QStringLiteral(ORVANTA_SAMPLE_FIRMWARE_VERSION);
const QString kFreshVersion = QStringLiteral("V1.0.3");

QString sample(const QString &name)
{
    return QStringLiteral(ORVANTA_FIRMWARE_DIR "/") + name + QStringLiteral(".bin");
}

// For "TX11A" and V1.0.4 the path ends in "/TX11A-V1.0.4.bin".
QString goodSample(const QString &model)
{
    return sample(model + QLatin1Char('-') + kNewVersion);
}

// A file that cannot be opened reads as empty, just like an empty one. Tests that must tell the
// two apart ask QFile::exists() as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held and returns the path, so a call can stand where a path is
// wanted. The data is flushed when f is destroyed on return. The check is an EXPECT because ASSERT
// needs a function returning void.
QString put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    return path;
}

// The owner's execute bit is the one thing that sets the result apart from put(). The lookup tests
// rely on this difference to tell a usable flasher from one to be skipped.
QString putScript(const QString &path, const QByteArray &text)
{
    put(path, text);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The header checksum made right again after a test changed a header field on purpose.
void reseal(QByteArray &image)
{
    // The checksum covers the first 60 bytes and is stored big-endian from byte 60 on, at the end
    // of the 64-byte header. The image must therefore hold a whole header.
    qToBigEndian(fwimage::crc32(image.left(60)), image.data() + 60);
}

// Environment changes for one test, undone afterwards.
class ScopedEnv
{
public:
    // Has to be spelled out: declaring the deleted copy constructor below suppresses the implicit
    // default one. Copies are barred because each copy would restore the same variables again, at
    // a time of its own.
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    ~ScopedEnv()
    {
        // A variable that was set gets its old value back, even an empty one; a variable that was
        // not set is removed again.
        for (const auto &[name, old] : m_saved) {
            if (old.first)
                qputenv(name.c_str(), old.second);
            else
                qunsetenv(name.c_str());
        }
    }
    void set(const char *name, const QString &value)
    {
        // Saving has to come before the change, or the new value would be restored as the old one.
        save(name);
        qputenv(name, QFile::encodeName(value));
    }
    void unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char *name)
    {
        // Only the first change of a name is recorded. Rig unsets ORVANTA_FLASHER and some tests
        // then set it, perhaps twice; the destructor must still go back to the value from before
        // the Rig.
        if (!m_saved.count(name))
            m_saved[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    }
    // Name to whether it was set and its value. The flag is needed because qgetenv() returns an
    // empty array both for an unset variable and for an empty one.
    std::map<std::string, std::pair<bool, QByteArray>> m_saved;
};

// A simulated board the flasher finds through the environment, as the application hands it
// down, and a shared temporary folder of this test's own in place of the system's.
struct Rig
{
    // The members are built before this body runs, so both temporary folders are made before
    // TMPDIR changes. That keeps work outside sharedTemp, which lets a test demand that sharedTemp
    // is empty after an update.
    explicit Rig(const QString &model = QStringLiteral("TX11A")) : fx(model)
    {
        env.set("ORVANTA_SIMULATE", model);
        env.set("ORVANTA_BOARD_STATE", fx.board().flashPath());
        env.set("TMPDIR", sharedTemp.path());
        // A value left in the shell that runs the tests would otherwise take the place of the
        // flasher beside the application.
        env.unset("ORVANTA_FLASHER");
    }
    // The raw bytes of the flash file, compared before and after a refused update to show that
    // nothing at all was written, not merely that the version stayed.
    QByteArray flash() { return readAll(fx.board().flashPath()); }
    QString version() { return fx.board().state().version; }

    BoardFixture fx;
    QTemporaryDir sharedTemp;
    QTemporaryDir work;
    // Declared last so that it is destroyed first: the environment stops pointing at the flash
    // file and the folders before those are removed.
    ScopedEnv env;
};

struct FlasherRun
{
    // Stays apart from the codes the tests expect, which are 0 for success, 1 for a refusal and 2
    // for a wrong call. A flasher that crashed is given -1 as well, so it cannot pass for a
    // refusal.
    int exitCode = -1;
    QString log;
};

FlasherRun runFlasher(const QStringList &args)
{
    QProcess p;
    p.start(kFlasher, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    FlasherRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // In an update call the second argument is the log's path. With --make-image it is the image
    // to be written, so log then holds image bytes, and those tests look only at exitCode.
    if (args.size() > 1)
        r.log = QString::fromUtf8(readAll(args[1]));
    return r;
}

// ---------------------------------------------------------------------------------------------
// Reading the version

TEST(FirmwareVersion, ReadsInsideOneOpenWithTheStoredPid)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    // Dropping what was recorded while Keyboard was constructed lets the exact list below cover
    // the version read alone: a single open, with NR22A's product 0c08, one read and one close.
    fx.clear();
    EXPECT_EQ(kb.getFirmwareVer(), kFreshVersion);
    EXPECT_EQ(fx.lines(), QStringList({"open 0f39 0c08", "version -> V1.0.3", "close"}));
}

TEST(FirmwareVersion, TextEndsAtTheFirstZeroByteOrAfterThirtyBytes)
{
    // The first text is exactly 30 characters long and comes back whole; the second has 33 and
    // loses its last three. The third stops at the zero byte, so "hidden" never shows, and an
    // empty text stays empty.
    const struct { QString stored; QString read; } cases[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")},
        {QStringLiteral("V2.0") + QChar(0) + QStringLiteral("hidden"), QStringLiteral("V2.0")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        BoardFixture fx;
        SimulatedBoard::State st = fx.board().state();
        st.version = c.stored;
        fx.board().setState(st);
        // If storing the text already cut it, the comparison below would pass without testing how
        // Keyboard reads it.
        ASSERT_EQ(fx.board().state().version, c.stored) << "the flash file must keep the text as given";
        Keyboard kb;
        EXPECT_EQ(kb.getFirmwareVer(), c.read) << c.stored.toStdString();
    }
}

TEST(FirmwareVersion, EmptyWhenTheBoardIsUnplugged)
{
    BoardFixture fx;
    Keyboard kb;
    // Unplugged only after Keyboard was constructed, so the product found then, 0d68, is still the
    // one it tries to open. The read yields nothing, and a close is still recorded.
    fx.board().setPlugged(false);
    fx.clear();
    EXPECT_EQ(kb.getFirmwareVer(), QString());
    EXPECT_EQ(fx.lines(), QStringList({"open 0f39 0d68", "version -> ", "close"}));
}

// ---------------------------------------------------------------------------------------------
// Updating with the real flasher

class GoodImage : public ::testing::TestWithParam<const char *> {};

TEST_P(GoodImage, ChangesTheVersionTheBoardReports)
{
    const QString model = QString::fromLatin1(GetParam());
    Rig rig(model);
    Keyboard kb;
    // Makes sure the board starts on the older version; otherwise the check after the update could
    // pass without anything having been flashed.
    ASSERT_EQ(kb.getFirmwareVer(), kFreshVersion);
    // As the file dialog hands it over: a file URL.
    EXPECT_TRUE(kb.updateFirmware(QStringLiteral("file://") + goodSample(model), kb.pid()));
    EXPECT_EQ(kb.getFirmwareVer(), kNewVersion);
    // The run's private log folder went with it; nothing is left in the shared one.
    EXPECT_TRUE(QDir(rig.sharedTemp.path()).isEmpty());
}

// The model name doubles as the test's name, which works because googletest accepts only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Models, GoodImage, ::testing::Values("TX11A", "TX11B", "PL33", "NR22A"),
                         [](const auto &info) { return std::string(info.param); });

// The file dialog's URL escapes what a URL cannot hold raw; every such name, and names with
// spaces or Chinese characters, reaches the flasher as the file's own path.
TEST(FirmwareUpdate, FileUrlsOfOddNamesReachTheFlasherAsTheirPaths)
{
    // Several names catch one particular slip. "100%41.bin" would turn into "100A.bin" if it were
    // decoded once too often, '#' and '?' would cut the path short if left raw in a URL, and
    // "file:.bin" has the scheme's text inside the name itself.
    const char *const names[] = {
        "fw #2.bin", "100%.bin", "100%41.bin", "why?.bin", "say \"hi\".bin", "{new}.bin", "a^b.bin",
        "a|b.bin", "two\nlines.bin", "my fw.bin", "固件 新.bin", "file:.bin",
    };
    Rig rig;
    Keyboard kb;
    const QByteArray image = readAll(goodSample("TX11A"));
    for (const char *name : names) {
        const QString path = put(rig.work.filePath(QString::fromUtf8(name)), image);
        const QUrl url = QUrl::fromLocalFile(path);
        // QML turns the dialog's URL into text in the first form; the second is the strictest.
        for (const QString &text : {url.toString(), url.toString(QUrl::FullyEncoded)}) {
            // Every pass starts from the fresh version again. Without this the new version left by
            // the pass before would satisfy the check even if this update had written nothing.
            SimulatedBoard::State st = rig.fx.board().state();
            st.version = kFreshVersion;
            rig.fx.board().setState(st);
            EXPECT_TRUE(kb.updateFirmware(text, 0x0D68)) << text.toStdString() << ": "
                                                           << kb.firmwareUpdateError().toStdString();
            EXPECT_EQ(rig.version(), kNewVersion) << text.toStdString();
        }
    }
}

// Reading pid for the update while the board is away (unplugged, or in its bootloader) keeps
// the board found before: once it is back, commands reach it again.
TEST(FirmwareUpdate, ABoardAwayDuringTheUpdateIsReachedAgainOnceBack)
{
    Rig rig(QStringLiteral("TX11B"));
    Keyboard kb;
    kb.createPL33Keys();
    rig.fx.board().setPlugged(false);
    // kb.pid() is evaluated here, with the board already unplugged, and the message below shows
    // that it still gives 0x0c68. The update then fails because no such board is attached, not
    // because the product was lost.
    EXPECT_FALSE(kb.updateFirmware(goodSample("TX11B"), kb.pid()));
    EXPECT_EQ(kb.firmwareUpdateError(), "no board with product 0x0c68 is attached");

    rig.fx.board().setPlugged(true);
    rig.fx.clear();
    kb.usKeyList()[0]->setAllowTouchConfig(true);
    kb.usKeyList()[0]->setDeep(QStringLiteral("1.50"));
    EXPECT_TRUE(kb.triggleDepthCommand());
    // The first line recorded after replugging must be an open of the same product. The depth
    // "1.50" then arrives in the board's state as 150, that is in hundredths.
    EXPECT_EQ(rig.fx.lines().first(), "open 0f39 0c68");
    EXPECT_EQ(rig.fx.board().state().current.travels[0], 150);
}

TEST(Flasher, LogsEachStepAndTheSuccessLine)
{
    Rig rig;
    const QString log = rig.work.filePath(QStringLiteral("log.txt"));
    // Old content in the log's place: the exact comparison below fails if the flasher appends to
    // the file instead of replacing it.
    put(log, "left from before\n");
    const FlasherRun r = runFlasher({goodSample("TX11A"), log, "0x0F39", "d68"});
    EXPECT_EQ(r.exitCode, 0);
    // Taken over the payload alone, so the 64-byte header is skipped, and padded to eight digits
    // as in the log.
    const QString crc = QStringLiteral("0x%1").arg(fwimage::crc32(readAll(goodSample("TX11A")).mid(64)), 8, 16, QLatin1Char('0'));
    // The first line repeats the arguments just as given, "0x0F39" and "d68"; the second shows the
    // product read from the image, as 0x0d68. The three texts go into a single arg() call, which
    // fills all places at once, so a '%' followed by a digit in a path would not be taken for a
    // place marker.
    EXPECT_EQ(r.log, QStringLiteral("RO_USB_FD %1: image %2, vendor 0x0F39, product d68\n"
                                    "Image: product 0x0d68, version V1.0.4, 32768 bytes, CRC-32 %3\n"
                                    "Board: simulated TX11A, product 0x0d68, firmware V1.0.3\n"
                                    "Writing 32768 bytes...\n"
                                    "Verifying...\n"
                                    "Board reports V1.0.4\n"
                                    "Update successfully!\n")
                         .arg(QStringLiteral(ORVANTA_VERSION), goodSample("TX11A"), crc));
    EXPECT_EQ(rig.version(), kNewVersion);
}

// One update that must be refused. The Refused test runs it through Keyboard and then by calling
// the flasher directly, and both must give the same reason.
struct Refusal
{
    const char *name;
    const char *model;   // the board attached
    int pid;             // what the update is given
    std::function<QString(const QString &dir)> image;   // writes the image, returns its path
    // Only the beginning is compared, which lets a case such as "payload is corrupt: CRC-32 0x"
    // leave out the checksums that follow.
    const char *error;   // the flasher's reason, after "Error: "
    // Runs before Keyboard is constructed, so a board unplugged here is never seen by it.
    std::function<void(SimulatedBoard &)> prepare = {};
};

QByteArray good()
{
    return readAll(goodSample("TX11A"));
}

// Resealing lets a changed header pass its own checksum, so the flasher gets as far as the check
// the case is about. Passing false leaves the checksum wrong, which is what the corruptHeader case
// needs.
QByteArray changed(std::function<void(QByteArray &)> change, bool resealed = true)
{
    QByteArray image = good();
    change(image);
    if (resealed)
        reseal(image);
    return image;
}

QString in(const QString &dir, const QByteArray &data, const char *name = "image.bin")
{
    return put(QDir(dir).filePath(QLatin1String(name)), data);
}

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, UpdateFailsAndTheBoardIsLeftAlone)
{
    const Refusal &c = GetParam();
    Rig rig(QString::fromLatin1(c.model));
    if (c.prepare)
        c.prepare(rig.fx.board());
    Keyboard kb;
    const QString image = c.image(rig.work.path());
    // Taken after the preparation and just before the update, so any later difference comes from
    // one of the two flasher runs.
    const QByteArray before = rig.flash();

    EXPECT_FALSE(kb.updateFirmware(image, c.pid));
    EXPECT_TRUE(kb.firmwareUpdateError().startsWith(QLatin1String(c.error))) << kb.firmwareUpdateError().toStdString();
    EXPECT_EQ(rig.flash(), before);

    // The flasher's own account of why.
    const QString log = rig.work.filePath(QStringLiteral("log.txt"));
    // Keyboard removes its run's folder together with the log, so the flasher is run once more
    // with a log the test can read. The product is passed the way Keyboard does it, as hex without
    // a prefix: 0x0D68 becomes "d68".
    const FlasherRun r = runFlasher({image, log, "0x0F39", QString::number(c.pid, 16)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.log.contains(QStringLiteral("\nError: ") + QLatin1String(c.error))) << r.log.toStdString();
    EXPECT_TRUE(r.log.endsWith(QLatin1String("Update failed.\n"))) << r.log.toStdString();
    // Keyboard takes this text anywhere in the log for a success, even in the middle of a line. A
    // path or a version echoed into the log must therefore not be able to produce it.
    EXPECT_FALSE(r.log.contains(QLatin1String("Update successfully!"))) << r.log.toStdString();
    EXPECT_EQ(rig.flash(), before);
}

// The sizes sit right at the limits. A payload of 1024 * 1024 + 1 bytes plus the 64-byte header
// makes 1048641, one more than the largest image. In headerClaimsTooMuch the length at byte 48
// becomes 2 << 20 = 2097152 while the file keeps its size, so the claim itself is refused. Cutting
// one byte from a good sample leaves 32767 of the 32768 announced.
INSTANTIATE_TEST_SUITE_P(Images, Refused, ::testing::Values(
    Refusal{"missing", "TX11A", 0x0D68, [](const QString &d) { return d + "/absent.bin"; }, "image file not found"},
    Refusal{"empty", "TX11A", 0x0D68, [](const QString &d) { return in(d, {}); }, "image is empty"},
    Refusal{"cutInHeader", "TX11A", 0x0D68, [](const QString &d) { return in(d, good().left(40)); },
            "image is truncated: 40 bytes, less than its 64-byte header"},
    Refusal{"cutInPayload", "TX11A", 0x0D68, [](const QString &d) { return in(d, good().chopped(1)); },
            "image is truncated: header announces 32768 payload bytes, the file holds 32767"},
    Refusal{"bytesAfterPayload", "TX11A", 0x0D68, [](const QString &d) { return in(d, good() + "x"); },
            "image is oversized: 1 bytes after the payload"},
    Refusal{"largerThanAnyImage", "TX11A", 0x0D68,
            [](const QString &d) { return in(d, fwimage::build(0x0F39, 0x0D68, "V9", QByteArray(1024 * 1024 + 1, 'x'))); },
            "image is oversized: 1048641 bytes, more than the largest image (1048640 bytes)"},
    Refusal{"headerClaimsTooMuch", "TX11A", 0x0D68,
            [](const QString &d) { return in(d, changed([](QByteArray &i) { qToBigEndian(quint32(2 << 20), i.data() + 48); })); },
            "payload of 2097152 bytes exceeds the limit of 1048576 bytes"},
    Refusal{"noPayload", "TX11A", 0x0D68, [](const QString &d) { return in(d, fwimage::build(0x0F39, 0x0D68, "V9", {})); },
            "image has no payload"},
    Refusal{"corruptPayload", "TX11A", 0x0D68, [](const QString &) { return sample("corrupt"); },
            "payload is corrupt: CRC-32 0x"},
    Refusal{"badMagic", "TX11A", 0x0D68, [](const QString &d) { return in(d, changed([](QByteArray &i) { i[0] = 'X'; })); },
            "not a firmware image: bad magic"},
    Refusal{"corruptHeader", "TX11A", 0x0D68,
            [](const QString &d) { return in(d, changed([](QByteArray &i) { i[17] = '9'; }, false)); },
            "image header is corrupt: CRC-32 0x"},
    Refusal{"laterFormat", "TX11A", 0x0D68, [](const QString &d) { return in(d, changed([](QByteArray &i) { i[9] = 2; })); },
            "unsupported image format version 2"},
    Refusal{"unprintableVersion", "TX11A", 0x0D68, [](const QString &d) { return in(d, changed([](QByteArray &i) { i[17] = char(0xE9); })); },
            "bad version text"},
    Refusal{"otherVendor", "TX11A", 0x0D68,
            [](const QString &d) { return in(d, fwimage::build(0x1234, 0x0D68, "V9", "payload")); },
            "image is for vendor 0x1234, not 0x0f39"},
    Refusal{"otherProduct", "TX11A", 0x0D68, [](const QString &) { return goodSample("NR22A"); },
            "image is for product 0x0c08, not 0x0d68"},
    // Text from outside never forms the success line in the log.
    Refusal{"successInPath", "TX11A", 0x0D68,
            [](const QString &d) { return in(d, readAll(sample("corrupt")), "Update successfully!.bin"); },
            "payload is corrupt: CRC-32 0x"},
    Refusal{"successAsVersion", "TX11A", 0x0D68,
            [](const QString &d) { return in(d, fwimage::build(0x0F39, 0x0C08, "Update successfully!", "payload")); },
            "image is for product 0x0c08, not 0x0d68"},
    Refusal{"unplugged", "TX11A", 0x0D68, [](const QString &) { return goodSample("TX11A"); },
            "no board with product 0x0d68 is attached", [](SimulatedBoard &b) { b.setPlugged(false); }},
    Refusal{"otherBoardAttached", "NR22A", 0x0D68, [](const QString &) { return goodSample("TX11A"); },
            "no board with product 0x0d68 is attached"}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadCall
{
    const char *name;
    QStringList args;            // after the image and the log
    // Applied on top of what Rig has set, through the same ScopedEnv, so these changes are undone
    // with the Rig's. It may be empty.
    std::function<void(ScopedEnv &)> environment;
    const char *error;
};

class FlasherRefuses : public ::testing::TestWithParam<BadCall> {};

// The flasher is called directly here because Keyboard always passes 0x0F39 and formats the
// product itself, so it could not produce most of these calls. The image is a good one and the log
// can be written, which leaves the arguments or the environment as the only reason to fail.
TEST_P(FlasherRefuses, ArgumentsOrEnvironmentItCannotUse)
{
    const BadCall &c = GetParam();
    Rig rig;
    if (c.environment)
        c.environment(rig.env);
    const QByteArray before = rig.flash();
    const QString log = rig.work.filePath(QStringLiteral("log.txt"));
    const FlasherRun r = runFlasher(QStringList{goodSample("TX11A"), log} + c.args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.log.contains(QStringLiteral("\nError: ") + QLatin1String(c.error))) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QLatin1String("Update successfully!")));
    EXPECT_EQ(rig.flash(), before);
    EXPECT_EQ(rig.version(), kFreshVersion);
}

// The space after "0x0F39 " appears in the log as %20, so a stray blank in an argument can be
// seen. "-d68" has to be turned down as a whole and not read as a negative number.
INSTANTIATE_TEST_SUITE_P(Calls, FlasherRefuses, ::testing::Values(
    BadCall{"otherVendor", {"0x0F3A", "d68"}, {}, "vendor identifier 0x0F3A is not 0x0F39"},
    BadCall{"vendorNotHex", {"0x0F39 ", "d68"}, {}, "vendor identifier 0x0F39%20 is not 0x0F39"},
    BadCall{"productNotHex", {"0x0F39", "-d68"}, {}, "product identifier -d68 is not a hexadecimal number from 1 to ffff"},
    BadCall{"productZero", {"0x0F39", "0"}, {}, "product identifier 0 is not a hexadecimal number from 1 to ffff"},
    BadCall{"realBoard", {"0x0F39", "d68"}, [](ScopedEnv &e) { e.unset("ORVANTA_SIMULATE"); },
            "no simulated board in the environment (ORVANTA_SIMULATE); real boards cannot be flashed"},
    BadCall{"unknownModel", {"0x0F39", "d68"}, [](ScopedEnv &e) { e.set("ORVANTA_SIMULATE", "ZX81"); },
            "unknown simulated model ZX81"}),
    [](const auto &info) { return std::string(info.param.name); });

#ifdef Q_OS_LINUX
// A flash that cannot be written is named as such, not as a board unplugged while writing.
TEST(Flasher, AFlashThatCannotBeWrittenIsNotCalledUnplugged)
{
    // A read-only mount is used because file permissions do not stop root, and root is needed for
    // mounting anyway.
    QTemporaryDir dir;
    const QString at = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(at));
    const QByteArray where = QFile::encodeName(at);
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): a read-only flash not tested";
    const QString flash = at + QStringLiteral("/TX11A.json");
    {
        // The flash has to be written while the mount still allows it. The inner block also ends
        // the board's life before the remount, which Linux refuses while a file there is open for
        // writing.
        SimulatedBoard board(QStringLiteral("TX11A"), flash);
        EXPECT_TRUE(board.setState(SimulatedBoard::freshState(QStringLiteral("TX11A"))));
    }
    // The result is only kept here and asserted after umount2(). An ASSERT at this point would
    // return at once and leave the mount in place, and QTemporaryDir could not remove its folder.
    const bool readOnly = ::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    ScopedEnv env;
    env.set("ORVANTA_SIMULATE", "TX11A");
    env.set("ORVANTA_BOARD_STATE", flash);
    const FlasherRun r = runFlasher({goodSample("TX11A"), dir.filePath(QStringLiteral("log.txt")), "0x0F39", "d68"});
    ::umount2(where.constData(), MNT_DETACH);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.log.contains("\nError: cannot write the simulated board's flash file " + flash + ": Read-only file system"))
        << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QLatin1String("unplugged"))) << r.log.toStdString();
}
#endif

TEST(Flasher, WrongNumberOfArgumentsWritesNoLog)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    // Three arguments and five both give 2, apart from the 1 of a refused update, and the log path
    // is left untouched even though it stands in its usual place.
    EXPECT_EQ(runFlasher({goodSample("TX11A"), log, "0x0F39"}).exitCode, 2);
    EXPECT_EQ(runFlasher({goodSample("TX11A"), log, "0x0F39", "d68", "extra"}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(log));
}

TEST(Flasher, MadeImagesAreChecked)
{
    QTemporaryDir dir;
    // The folder "fw" does not exist yet, so the flasher has to create it.
    const QString out = dir.filePath(QStringLiteral("fw/made.bin"));
    const QString payload = put(dir.filePath(QStringLiteral("payload")), "firmware bytes");
    EXPECT_EQ(runFlasher({"--make-image", out, "c68", "V2.0.0", payload}).exitCode, 0);
    fwimage::Image image;
    ASSERT_EQ(fwimage::readFile(out, image), QString());
    EXPECT_EQ(image.vendorId, 0x0F39);
    EXPECT_EQ(image.productId, 0x0C68);
    EXPECT_EQ(image.version, "V2.0.0");
    EXPECT_EQ(image.payload, "firmware bytes");

    const QString bad = dir.filePath(QStringLiteral("bad.bin"));
    // A version of 31 characters, one more than the 30 a version read returns, fails with 1; an
    // unknown product fails with 2. These calls also leave out the payload argument. Neither may
    // leave a file behind, which is checked once for both.
    EXPECT_EQ(runFlasher({"--make-image", bad, "TX11A", QString(31, 'v')}).exitCode, 1);
    EXPECT_EQ(runFlasher({"--make-image", bad, "NOPE", "V1"}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(bad));
}

// ---------------------------------------------------------------------------------------------
// The log decides, and only this run's log

TEST(FirmwareUpdate, AStaleSuccessLogInTheSharedTemporaryFolderCountsForNothing)
{
    Rig rig;
    const QString stale = rig.sharedTemp.filePath(QStringLiteral("log.txt"));
    put(stale, "Update successfully!\n");
    Keyboard kb;
    EXPECT_FALSE(kb.updateFirmware(sample("corrupt"), 0x0D68));
    // No flasher runs this time, so no new log is written and the old file is the only one that
    // reports a success. It must still not count.
    rig.env.set("ORVANTA_FLASHER", rig.work.filePath(QStringLiteral("absent/RO_USB_FD")));
    EXPECT_FALSE(kb.updateFirmware(goodSample("TX11A"), 0x0D68));
    EXPECT_EQ(readAll(stale), "Update successfully!\n");
    EXPECT_EQ(kb.getFirmwareVer(), kFreshVersion);
}

TEST(FirmwareUpdate, AFlasherThatCannotStartFailsAtOnce)
{
    Rig rig;
    Keyboard kb;
    const QByteArray before = rig.flash();
    // The override is used even though nothing exists there. If Keyboard fell back to the flasher
    // beside the application, this good image would be written and the update would succeed.
    rig.env.set("ORVANTA_FLASHER", rig.work.filePath(QStringLiteral("absent/RO_USB_FD")));
    EXPECT_FALSE(kb.updateFirmware(goodSample("TX11A"), 0x0D68));
    EXPECT_EQ(kb.firmwareUpdateError(), "the flashing program " + rig.work.filePath(QStringLiteral("absent/RO_USB_FD")) + " is missing");
    // Present but not executable: it cannot start either.
    const QString plain = put(rig.work.filePath(QStringLiteral("RO_USB_FD")), "#!/bin/sh\n");
    rig.env.set("ORVANTA_FLASHER", plain);
    EXPECT_FALSE(kb.updateFirmware(goodSample("TX11A"), 0x0D68));
    EXPECT_EQ(kb.firmwareUpdateError(), "could not start the flashing program");
    EXPECT_EQ(rig.flash(), before);
}

#ifdef Q_OS_UNIX

// Records what it was given, then writes the log the test asks for.
const QByteArray kRecordingFlasher =
    "#!/bin/sh\n"
    "{\n"
    "  echo \"argc $#\"\n"
    "  for a in \"$@\"; do echo \"arg $a\"; done\n"
    "  if [ -e \"$2\" ]; then echo 'log existed'; fi\n"
    "  echo \"dir $(dirname \"$2\")\"\n"
    "  echo \"mode $(stat -c %a \"$(dirname \"$2\")\")\"\n"
    "  echo \"mark $FAKE_FLASHER_MARK\"\n"
    "} > \"$FAKE_FLASHER_RECORD\"\n"
    "if [ -n \"$FAKE_FLASHER_LOG\" ]; then cat \"$FAKE_FLASHER_LOG\" > \"$2\"; fi\n"
    "exit ${FAKE_FLASHER_EXIT:-0}\n";

// A recording stand-in installed through ORVANTA_FLASHER; its record is parsed into lines.
struct Recording
{
    // Must come after the Rig is constructed, since Rig clears ORVANTA_FLASHER. The variables go
    // into the Rig's ScopedEnv and are undone there, so this type needs no clean-up of its own.
    explicit Recording(Rig &rig)
    {
        QDir(rig.work.path()).mkpath(QStringLiteral("fake"));
        program = putScript(rig.work.filePath(QStringLiteral("fake/RO_USB_FD")), kRecordingFlasher);
        record = rig.work.filePath(QStringLiteral("record.txt"));
        rig.env.set("ORVANTA_FLASHER", program);
        rig.env.set("FAKE_FLASHER_RECORD", record);
        rig.env.set("FAKE_FLASHER_MARK", QStringLiteral("inherited"));
    }
    QStringList lines() const { return QString::fromUtf8(readAll(record)).split('\n', Qt::SkipEmptyParts); }
    // Gives the rest of the first line that starts with the key and a space, or an empty string.
    // The space keeps keys apart: "arg" does not match the line "argc 4", and "argc" yields "4".
    QString value(const QString &key) const
    {
        for (const QString &l : lines())
            if (l.startsWith(key + QLatin1Char(' ')))
                return l.mid(key.size() + 1);
        return {};
    }

    QString program;
    QString record;
};

struct ArgsCase
{
    const char *name;
    const char *filePath;
    int pid;
    const char *file;
    const char *pidText;
};

class FlasherArguments : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(FlasherArguments, FileLogVendorAndPidInOrder)
{
    const ArgsCase &c = GetParam();
    Rig rig;
    Recording fake(rig);
    Keyboard kb;
    kb.updateFirmware(QString::fromUtf8(c.filePath), c.pid);

    QStringList args;
    for (const QString &l : fake.lines())
        if (l.startsWith(QLatin1String("arg ")))
            args << l.mid(4);
    // Has to stop the test when it fails, because args is indexed up to 3 below.
    ASSERT_EQ(fake.value("argc"), "4") << fake.lines().join('\n').toStdString();
    EXPECT_EQ(args[0], QString::fromUtf8(c.file));
    EXPECT_EQ(args[2], "0x0F39");
    EXPECT_EQ(args[3], QLatin1String(c.pidText));
    // The log is a fresh file in a folder of this run's own, inside the temporary folder.
    const QString dir = fake.value("dir");
    EXPECT_EQ(args[1], dir + "/log.txt");
    EXPECT_TRUE(dir.startsWith(rig.sharedTemp.path() + '/')) << dir.toStdString();
    // The folder is gone by the time the test looks, so the script notes these facts while it
    // runs: whether a log was already there, and the folder's mode. 700 keeps other users out of
    // it.
    EXPECT_FALSE(fake.lines().contains("log existed"));
    EXPECT_EQ(fake.value("mode"), "700");
    EXPECT_FALSE(QFileInfo::exists(dir)) << "the run's folder is removed afterwards";
    // Shows that the flasher inherits the application's environment, which is also how the real
    // one learns of the simulated board.
    EXPECT_EQ(fake.value("mark"), "inherited");
}

INSTANTIATE_TEST_SUITE_P(Calls, FlasherArguments, ::testing::Values(
    ArgsCase{"fileUrl", "file:///tmp/x.bin", 0x0D68, "/tmp/x.bin", "d68"},
    ArgsCase{"plainPath", "/srv/fw/board.bin", 0x0C08, "/srv/fw/board.bin", "c08"},
    ArgsCase{"relativePath", "fw/new.bin", 0x2201, "fw/new.bin", "2201"},
    ArgsCase{"spaces", "file:///home/u/my fw.bin", 0x0C68, "/home/u/my fw.bin", "c68"}),
    [](const auto &info) { return std::string(info.param.name); });

struct LogCase
{
    const char *name;
    const char *log;     // nullptr: the stand-in writes no log
    int exitCode;
    bool success;
    const char *reason;  // firmwareUpdateError() afterwards
};

class FlasherLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(FlasherLog, SuccessIsTheLineAnywhereInTheLog)
{
    const LogCase &c = GetParam();
    Rig rig;
    Recording fake(rig);
    // An empty text still makes an empty log, while nullptr makes none. The two end in different
    // reasons, "the log reports no success" and "no log".
    if (c.log)
        rig.env.set("FAKE_FLASHER_LOG", put(rig.work.filePath(QStringLiteral("wanted.txt")), c.log));
    rig.env.set("FAKE_FLASHER_EXIT", QString::number(c.exitCode));
    Keyboard kb;
    EXPECT_EQ(kb.updateFirmware(goodSample("TX11A"), 0x0D68), c.success);
    EXPECT_EQ(kb.firmwareUpdateError(), QString::fromUtf8(c.reason));
}

// The log alone decides: exit code 3 with the success line is a success, and exit code 0 without
// it is a failure. The reason is the first error line, trimmed, so "  Error: one\r" gives "one". A
// bare "Error:" still counts as the first and is reported as it stands; the search does not go on
// to "two".
INSTANTIATE_TEST_SUITE_P(Logs, FlasherLog, ::testing::Values(
    LogCase{"successLine", "Update successfully!\n", 0, true, ""},
    LogCase{"afterErrors", "Error: retry\nError: retry\nUpdate successfully!\n", 0, true, ""},
    LogCase{"insideALine", "...Update successfully!...", 0, true, ""},
    LogCase{"exitCodeIgnored", "Update successfully!\n", 3, true, ""},
    LogCase{"lowerCase", "update successfully!\n", 0, false, "the log reports no success"},
    LogCase{"otherCase", "Update Successfully!\n", 0, false, "the log reports no success"},
    LogCase{"failureLog", "Error: image is empty\nUpdate failed.\n", 0, false, "image is empty"},
    LogCase{"firstErrorCounts", "Board: x\n  Error: one\r\nError: two\n", 1, false, "one"},
    LogCase{"bareError", "Error:\nError: two\n", 1, false, "Error:"},
    LogCase{"emptyLog", "", 1, false, "the log reports no success"},
    LogCase{"noLog", nullptr, 0, false, "no log"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Where the flasher comes from

TEST(FlasherLookup, TheOneBesideTheApplicationWinsOverTheSearchPath)
{
    // The rest means nothing unless the built flasher really lies beside the test program, so this
    // is settled first.
    ASSERT_EQ(QFileInfo(firmware::locateFlasher(QCoreApplication::applicationDirPath())).canonicalFilePath(),
              QFileInfo(kFlasher).canonicalFilePath());
    Rig rig;
    const QString pathDir = rig.work.filePath(QStringLiteral("path"));
    QDir().mkpath(pathDir);
    putScript(pathDir + "/RO_USB_FD", "#!/bin/sh\necho used > \"$FAKE_FLASHER_RECORD\"\necho 'Update successfully!' > \"$2\"\n");
    const QString record = rig.work.filePath(QStringLiteral("record.txt"));
    rig.env.set("FAKE_FLASHER_RECORD", record);
    rig.env.set("PATH", pathDir + ':' + qEnvironmentVariable("PATH"));
    Keyboard kb;
    EXPECT_FALSE(kb.updateFirmware(sample("corrupt"), 0x0D68));
    EXPECT_FALSE(QFile::exists(record)) << "the stand-in on the search path ran";
}

TEST(FlasherLookup, AppFolderThenSearchPathThenNothing)
{
    QTemporaryDir root;
    ScopedEnv env;
    env.unset("ORVANTA_FLASHER");
    const QString app = root.filePath(QStringLiteral("app"));
    const QString bare = root.filePath(QStringLiteral("bare"));
    const QString path = root.filePath(QStringLiteral("path"));
    const QString plain = root.filePath(QStringLiteral("plain"));
    for (const QString &d : {app, bare, path, plain})
        QDir().mkpath(d);
    const QString inApp = putScript(app + "/RO_USB_FD", "#!/bin/sh\n");
    const QString onPath = putScript(path + "/RO_USB_FD", "#!/bin/sh\n");
    put(plain + "/RO_USB_FD", "#!/bin/sh\n");   // not executable

    env.set("PATH", path);
    EXPECT_EQ(firmware::locateFlasher(app), inApp);
    EXPECT_EQ(firmware::locateFlasher(bare), onPath);
    // The file in plain has no execute bit, so the lookup passes over it and goes on to the search
    // path.
    EXPECT_EQ(firmware::locateFlasher(plain), onPath);
    env.set("PATH", bare);
    EXPECT_EQ(firmware::locateFlasher(bare), QString());

    // The override counts only as an absolute path; a bare name is ignored.
    env.set("ORVANTA_FLASHER", root.filePath(QStringLiteral("elsewhere/RO_USB_FD")));
    // Nothing was created at that path, yet it is returned. The lookup does not check the
    // override, which is why Keyboard can name the missing program in its error.
    EXPECT_EQ(firmware::locateFlasher(app), root.filePath(QStringLiteral("elsewhere/RO_USB_FD")));
    env.set("ORVANTA_FLASHER", QStringLiteral("RO_USB_FD"));
    EXPECT_EQ(firmware::locateFlasher(app), inApp);
}

// An installed copy: the program in bin, the flasher in the private folder reached from it.
TEST(FlasherLookup, InstalledPrivateFolderComesAfterTheAppFolderBeforeTheSearchPath)
{
    QTemporaryDir root;
    ScopedEnv env;
    env.unset("ORVANTA_FLASHER");
    const QString bin = root.filePath(QStringLiteral("prefix/bin"));
    // The macro holds a path relative to bin. Cleaning it here gives the form the lookup is
    // expected to return, with no ".." left in it.
    const QString priv = QDir::cleanPath(bin + "/" ORVANTA_PRIVATE_PROGRAM_DIR);
    const QString path = root.filePath(QStringLiteral("path"));
    for (const QString &d : {bin, priv, path})
        QDir().mkpath(d);
    const QString onPath = putScript(path + "/RO_USB_FD", "#!/bin/sh\n");
    env.set("PATH", path);

    // From here on the files appear from the lowest rank to the highest, and each lookup must move
    // on to the newest usable one: search path, private folder, then the application's own folder.
    // Adding them in another order would hide a wrong ranking.
    put(priv + "/RO_USB_FD", "#!/bin/sh\n");   // not executable: skipped
    EXPECT_EQ(firmware::locateFlasher(bin), onPath);
    const QString installed = putScript(priv + "/RO_USB_FD", "#!/bin/sh\n");
    EXPECT_EQ(firmware::locateFlasher(bin), installed);
    EXPECT_FALSE(installed.contains(QStringLiteral("..")));
    const QString inBin = putScript(bin + "/RO_USB_FD", "#!/bin/sh\n");
    EXPECT_EQ(firmware::locateFlasher(bin), inBin);
}

#endif // Q_OS_UNIX

// ---------------------------------------------------------------------------------------------
// The worker thread type

QMutex messagesMutex;
// Has to be global because a Qt message handler is a plain function pointer and cannot carry
// state. The mutex is needed since Qt calls the handler on whichever thread writes the message.
QStringList messages;

void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&messagesMutex);
    messages << text;
}

TEST(UpdateWorkers, WriteTheirDebugLines)
{
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    // Called directly, so its line is written on this thread before the other thread starts. That
    // fixes the order of the two messages compared at the end.
    UpdateWorker().doWork(QStringLiteral("param"));
    UpdateWorkerThread thread;
    thread.start();
    // Waits for the thread's line for at most 500 times 10 ms, about five seconds. The lock is
    // released before each sleep; held through it, it would keep collect() from adding the very
    // line awaited.
    for (int i = 0; i < 500; ++i) {
        {
            QMutexLocker lock(&messagesMutex);
            if (messages.contains(QStringLiteral("run():")))
                break;
        }
        QThread::msleep(10);
    }
    thread.quit();
    // The thread must have ended before the old handler returns, or a late line would go
    // elsewhere. It also means that nothing else writes to messages when it is read below without
    // the lock.
    EXPECT_TRUE(thread.wait(5000));
    qInstallMessageHandler(previous);
    // The quotes around param are added by QDebug when it prints a QString.
    EXPECT_EQ(messages, QStringList({"doWork(): \"param\"", "run():"}));
}

} // namespace
