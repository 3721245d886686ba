// The profile store ./UserFavourite.ini: fresh, saved, emptied, unreadable, and in the escaped
// form existing installations have.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

const QString kNotSet = QStringLiteral("未设定");

class Favourites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QByteArray file() const
    {
        QFile f(dir.filePath("UserFavourite.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QVariantMap slot(const QString &perform, const QString &adv)
    {
        return {{"perform", perform}, {"adv", adv}};
    }

    QTemporaryDir dir;
    QString previous;
    BoardFixture fx;
    Keyboard kb;
};

TEST_F(Favourites, FreshInstallationReadsNotSetEverywhere)
{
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
    for (char c : text)
        ASSERT_GE(int(c), 0) << "non-ASCII written raw:\n" << text.constData();
    EXPECT_TRUE(text.contains("\\xff1a")) << "the full-width colon in the format's escape";

    // Readable by the no-codec reader every installation uses.
    QSettings plain(dir.filePath("UserFavourite.ini"), QSettings::IniFormat);
    EXPECT_EQ(plain.value("favourite3/perform").toString(), perform);
    EXPECT_EQ(plain.value("favourite3/adv").toString(), adv);
}

TEST_F(Favourites, ReadsTheFileAnExistingInstallationLeft)
{
    QFile f(dir.filePath("UserFavourite.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[favourite2]\n"
            "perform=<b>1.50mm\\xff1a</b>Esc\\xff0c\\x31<br/>\n"
            "adv=\n"
            "[favourite4]\n"
            "perform=\\x672a\\x8bbe\\x5b9a\n");
    f.close();
    EXPECT_EQ(kb.getUserFavourite(2), slot("<b>1.50mm：</b>Esc，1<br/>", kNotSet));
    EXPECT_EQ(kb.getUserFavourite(4), slot(kNotSet, kNotSet));
}

TEST_F(Favourites, SavingReplacesAndNotSetIsStoredAsIs)
{
    EXPECT_TRUE(kb.saveUserFavourite(2, "old", "old"));
    EXPECT_TRUE(kb.saveUserFavourite(2, kNotSet, "new"));
    EXPECT_EQ(kb.getUserFavourite(2), slot(kNotSet, "new"));
}

TEST_F(Favourites, DeleteEmptiesTheSlotAndKeepsItsSection)
{
    kb.saveUserFavourite(1, "<b>1.50mm：</b>Q<br/>", "<b>A：</b><br/>");
    kb.saveUserFavourite(2, "two", "2");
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
    ASSERT_TRUE(QDir(dir.path()).mkdir("UserFavourite.ini"));
    EXPECT_FALSE(kb.saveUserFavourite(1, "lost", "lost"));
    EXPECT_EQ(kb.getUserFavourite(1), slot(kNotSet, kNotSet));
}

// A store that cannot be written says so, and what it held before is left as it was.
TEST_F(Favourites, WritesThatCannotReachTheFileReportFailure)
{
    ASSERT_TRUE(kb.saveUserFavourite(2, "kept", "kept"));
    const QByteArray before = file();
    const QString store = dir.filePath("UserFavourite.ini");
    const QString aside = dir.filePath("aside.ini");
    const QFile::Permissions writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const struct { const char *name; std::function<void()> spoil, repair; } cases[] = {
        {"folder of that name",
         [&] { QFile::rename(store, aside); QDir().mkdir(store); },
         [&] { QDir().rmdir(store); QFile::rename(aside, store); }},
        {"read-only folder",
         [&] { QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(dir.path(), writable); }},
#ifdef Q_OS_LINUX
        // Not even root may write here.
        {"read-only file system",
         [&] { QDir::setCurrent(QStringLiteral("/proc")); },
         [&] { QDir::setCurrent(dir.path()); }},
#endif
    };
    for (const auto &c : cases) {
        c.spoil();
        if (QFileInfo(QStringLiteral(".")).isWritable() && QFileInfo(QStringLiteral("UserFavourite.ini")).isFile()) {
            c.repair();  // running as root: the folder's mode does not stop a write
            continue;
        }
        EXPECT_FALSE(kb.saveUserFavourite(2, "lost", "lost")) << c.name;
        EXPECT_FALSE(kb.saveUserFavourite(3, "lost", "lost")) << c.name;
        EXPECT_FALSE(kb.delUserFavourite(2)) << c.name;
        c.repair();
        EXPECT_EQ(file(), before) << c.name;
        EXPECT_EQ(kb.getUserFavourite(2), slot("kept", "kept")) << c.name;
    }
}

} // namespace
