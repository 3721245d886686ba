// SPDX-License-Identifier: GPL-3.0-or-later
// The profile store, UserFavourite.ini in the configuration folder: fresh, saved, emptied,
// unreadable, in the escaped form existing installations have, and taken along from the
// current folder where earlier versions kept it.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"
#include "tests/support/wirebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Exercises Keyboard's saving, reading and deleting of profile descriptions on a real ini file
// inside a temporary folder. The fixture points XDG_CONFIG_HOME and the current folder into it and
// restores both afterwards, so the user's own store stays out of reach. Tests either save through
// Keyboard and examine the bytes, or write bytes and read them through Keyboard. The text held
// here is what a reader gets for a slot, or half of one, that is absent or empty.
const QString kNotSet = QStringLiteral("未设定");

class Favourites : public ::testing::Test
{
protected:
    // Keyboard is already constructed when this runs, so the tests depend on it looking up the
    // store's path at the time of a call and not in its constructor.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(QDir(dir.path()).mkpath("cwd"));
        // The folder has to exist before it can become the current one, and it is apart from the
        // configuration folder so that the two locations can be told apart.
        ASSERT_TRUE(QDir::setCurrent(dir.filePath("cwd")));
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    }
    void TearDown() override
    {
        // Steps out of the temporary folder before its member object removes it.
        QDir::setCurrent(previous);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    // Spelled out here instead of asking Keyboard, so a store that moved would make the tests
    // fail.
    QString store() const { return dir.filePath("config/orvanta/UserFavourite.ini"); }
    QByteArray file() const { return read(store()); }
    // A file that is missing or cannot be opened gives the same empty array as an empty file.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Makes the parent folders first. It returns void because ASSERT_TRUE needs that, and a failed
    // assertion leaves only this helper, not the test that called it.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Builds the map getUserFavourite returns, so that both halves are compared at once.
    static QVariantMap slot(const QString &perform, const QString &adv)
    {
        return {{"perform", perform}, {"adv", adv}};
    }

    // Declared first and so destroyed last, after the board and the Keyboard.
    QTemporaryDir dir;
    QString previous;
    QByteArray previousConfig;
    BoardFixture fx;
    Keyboard kb;
};

TEST_F(Favourites, FreshInstallationReadsNotSetEverywhere)
{
    // Even -1 reads as a slot with nothing set.
    for (int index : {0, 1, 2, 3, 4, 5, -1})
        EXPECT_EQ(kb.getUserFavourite(index), slot(kNotSet, kNotSet)) << index;
    fx.clear();
    kb.saveUserFavourite(1, "a", "b");
    kb.getUserFavourite(1);
    kb.delUserFavourite(1);
    EXPECT_TRUE(fx.lines().isEmpty()) << "the store never touches the board";
}

TEST_F(Favourites, SavedRichTextReadsBackAndStaysEscapedAscii)
{
    const QString perform = QStringLiteral("<b>1.50mm：</b>Esc，1，2<br/><b>2.00mm：</b>Q<br/>");
    const QString adv = QStringLiteral("<b>A：</b>0.5mm（B）1.5mm（C）<br/><font color=\"#999\">a, b; c</font>");
    kb.saveUserFavourite(3, perform, adv);
    EXPECT_EQ(kb.getUserFavourite(3), slot(perform, adv));
    EXPECT_EQ(kb.getUserFavourite(1), slot(kNotSet, kNotSet));

    const QByteArray text = file();
    EXPECT_TRUE(text.startsWith("[favourite3]\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nperform=") && text.contains("\nadv="));
    // As a signed char, a UTF-8 byte above 0x7f is negative, so this finds any character that was
    // written without its escape.
    for (char c : text)
        ASSERT_GE(int(c), 0) << "non-ASCII written raw:\n" << text.constData();
    EXPECT_TRUE(text.contains("\\xff1a")) << "the full-width colon in the format's escape";

    // Readable by the no-codec reader every installation uses.
    QSettings plain(store(), QSettings::IniFormat);
    // A separate QSettings reads the file from disk, so the check does not depend on Keyboard
    // undoing its own encoding.
    EXPECT_EQ(plain.value("favourite3/perform").toString(), perform);
    EXPECT_EQ(plain.value("favourite3/adv").toString(), adv);
}

TEST_F(Favourites, ReadsTheFileAnExistingInstallationLeft)
{
    // The digit 1 after the full-width comma is written as \x31: a plain 1 there would be taken as
    // one more hex digit of the escape before it.
    write(store(), "[favourite2]\n"
                   "perform=<b>1.50mm\\xff1a</b>Esc\\xff0c\\x31<br/>\n"
                   "adv=\n"
                   "[favourite4]\n"
                   "perform=\\x672a\\x8bbe\\x5b9a\n");
    // The empty adv of slot 2 and the missing adv of slot 4 both read as not set.
    EXPECT_EQ(kb.getUserFavourite(2), slot("<b>1.50mm：</b>Esc，1<br/>", kNotSet));
    EXPECT_EQ(kb.getUserFavourite(4), slot(kNotSet, kNotSet));
}

TEST_F(Favourites, SavingReplacesAndNotSetIsStoredAsIs)
{
    EXPECT_TRUE(kb.saveUserFavourite(2, "old", "old"));
    // The not-set text is saved like any other, so a reader cannot tell it from an emptied half.
    EXPECT_TRUE(kb.saveUserFavourite(2, kNotSet, "new"));
    EXPECT_EQ(kb.getUserFavourite(2), slot(kNotSet, "new"));
}

TEST_F(Favourites, DeleteEmptiesTheSlotAndKeepsItsSection)
{
    kb.saveUserFavourite(1, "<b>1.50mm：</b>Q<br/>", "<b>A：</b><br/>");
    kb.saveUserFavourite(2, "two", "2");
    // Deleting writes empty values and keeps the keys, so the section stays in the file while its
    // slot reads as not set. The neighbouring slot must be untouched.
    EXPECT_TRUE(kb.delUserFavourite(1));
    EXPECT_EQ(kb.getUserFavourite(1), slot(kNotSet, kNotSet));
    EXPECT_EQ(kb.getUserFavourite(2), slot("two", "2"));
    const QByteArray text = file();
    EXPECT_TRUE(text.contains("[favourite1]\nadv=\nperform=\n")) << text.constData();

    kb.delUserFavourite(7);  // a slot never saved gets its empty section too
    EXPECT_TRUE(file().contains("[favourite7]\nadv=\nperform=\n"));
}

TEST_F(Favourites, UnreadableStoreReadsNotSet)
{
    // A folder with the store's own name can be neither read nor written as a file, even by root.
    ASSERT_TRUE(QDir().mkpath(store()));
    EXPECT_FALSE(kb.saveUserFavourite(1, "lost", "lost"));
    EXPECT_EQ(kb.getUserFavourite(1), slot(kNotSet, kNotSet));
}

// A store that cannot be written says so, and what it held before is left as it was.
TEST_F(Favourites, WritesThatCannotReachTheFileReportFailure)
{
    ASSERT_TRUE(kb.saveUserFavourite(2, "kept", "kept"));
    const QByteArray before = file();
    // The local name hides the method, hence the this->. The lambdas below capture it.
    const QString store = this->store();
    const QString folder = QFileInfo(store).absolutePath();
    const QString aside = dir.filePath("aside.ini");
    // The execute bit is needed to enter the folder and reach the file.
    const QFile::Permissions writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Each case pairs a way to make the store unwritable with the step that undoes it, so the
    // cases can follow one another on the same file.
    const struct { const char *name; std::function<void()> spoil, repair; } cases[] = {
        {"folder of that name",
         [&] { QFile::rename(store, aside); QDir().mkdir(store); },
         [&] { QDir().rmdir(store); QFile::rename(aside, store); }},
        {"read-only folder",
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(folder, writable); }},
#ifdef Q_OS_LINUX
        // Not even root may write here.
        {"read-only file system",
         [&] { qputenv("XDG_CONFIG_HOME", "/proc"); },
         [&] { qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8()); }},
#endif
    };
    for (const auto &c : cases) {
        c.spoil();
        const QFileInfo now(Keyboard::profileStorePath());
        // Skips a case only when its spoiling had no effect. With a folder in the store's place
        // isFile is false, and under /proc the parent folder does not exist and so is not
        // writable; both therefore run as root too.
        if (QFileInfo(now.absolutePath()).isWritable() && now.isFile()) {
            c.repair();  // running as root: the folder's mode does not stop a write
            continue;
        }
        EXPECT_FALSE(kb.saveUserFavourite(2, "lost", "lost")) << c.name;
        // Slot 3 was never saved, so this covers adding a section as well as replacing one.
        EXPECT_FALSE(kb.saveUserFavourite(3, "lost", "lost")) << c.name;
        EXPECT_FALSE(kb.delUserFavourite(2)) << c.name;
        // Repaired before the comparison, since the original file may be under another name or out
        // of Keyboard's sight until then.
        c.repair();
        // Compares bytes, so even a rewrite with equal values but another layout would fail.
        EXPECT_EQ(file(), before) << c.name;
        EXPECT_EQ(kb.getUserFavourite(2), slot("kept", "kept")) << c.name;
    }
}

// Earlier versions kept the file in the current folder: the first start that finds one there,
// with none in the configuration folder, copies it there; later starts, from any folder, use
// the copy, and the old files stay as they were.
TEST_F(Favourites, TheOldFileOfTheCurrentFolderIsCopiedOnce)
{
    const QByteArray first = "[favourite2]\nperform=<b>1.50mm\\xff1a</b>Esc<br/>\nadv=A\n";
    const QByteArray second = "[favourite2]\nperform=other\nadv=other\n";
    write(dir.filePath("cwd/UserFavourite.ini"), first);
    write(dir.filePath("elsewhere/UserFavourite.ini"), second);

    // Starts capturing before the first read, because that read makes the copy.
    DebugLines debug;
    EXPECT_EQ(kb.getUserFavourite(2), slot("<b>1.50mm：</b>Esc<br/>", "A"));
    EXPECT_EQ(file(), first);
    EXPECT_EQ(debug.startingWith("profile descriptions:"),
              QStringList{"profile descriptions: copied " + dir.filePath("cwd/UserFavourite.ini") + " to " + store()});

    // A different old file lies here. Reading must still give the first one's text, or the copy
    // would have been replaced.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("elsewhere")));
    EXPECT_EQ(kb.getUserFavourite(2), slot("<b>1.50mm：</b>Esc<br/>", "A"));
    EXPECT_TRUE(kb.saveUserFavourite(3, "three", "3"));
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("cwd")));
    EXPECT_EQ(kb.getUserFavourite(3), slot("three", "3"));
    // Still the single message from the first read: no later call copied again.
    EXPECT_EQ(debug.startingWith("profile descriptions:").size(), 1);
    EXPECT_EQ(read(dir.filePath("cwd/UserFavourite.ini")), first);
    EXPECT_EQ(read(dir.filePath("elsewhere/UserFavourite.ini")), second);
}

// A copy that cannot be made says why and leaves the old file alone; the next start tries again.
TEST_F(Favourites, ACopyThatCannotBeMadeLeavesTheOldFile)
{
    const QByteArray old = "[favourite1]\nperform=kept\nadv=kept\n";
    write(dir.filePath("cwd/UserFavourite.ini"), old);
    qputenv("XDG_CONFIG_HOME", "/proc");
    DebugLines debug;
    // The old file's text is not shown in place of the missing copy; the slot reads as not set.
    EXPECT_EQ(kb.getUserFavourite(1), slot(kNotSet, kNotSet));
    const QStringList lines = debug.startingWith("profile descriptions:");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("profile descriptions: cannot copy " + dir.filePath("cwd/UserFavourite.ini") +
                                    " to /proc/orvanta/UserFavourite.ini"))
        << lines[0].toStdString();
    EXPECT_EQ(read(dir.filePath("cwd/UserFavourite.ini")), old);

    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    // The same Keyboard succeeds once the folder is usable, so a failed copy is not remembered as
    // done.
    EXPECT_EQ(kb.getUserFavourite(1), slot("kept", "kept"));
    EXPECT_EQ(file(), old);
}

} // namespace
