// SPDX-License-Identifier: GPL-3.0-or-later
// The translation as the program loads it: looked for only when English is wanted, from the
// resources; and the summary's own texts in English, with the board's answers unchanged.
#include "app/language.h"
#include "device/keyboard.h"
#include "device/protocol/settingvalues.h"
#include "tests/support/boardfixture.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

QStringList g_messages;

void keep(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// The debug lines and the translator of one installTranslation() call.
struct Loaded
{
    std::unique_ptr<QTranslator> translator;
    QStringList messages;
};

Loaded load(Language language, const QString &file = kTranslationFile)
{
    g_messages.clear();
    const QtMessageHandler before = qInstallMessageHandler(keep);
    Loaded loaded;
    loaded.translator = installTranslation(language, file);
    qInstallMessageHandler(before);
    loaded.messages = g_messages;
    return loaded;
}

QString tab()
{
    return QCoreApplication::translate("RightFunction", "性能");
}

TEST(Translation, LoadedOnlyWhenEnglishIsWanted)
{
    struct Case
    {
        const char *name;
        Language language;
        QString file;
        QString tab;
        QStringList messages;
    };
    const QString missing = QStringLiteral(":/translations/no-such-file.qm");
    const Case cases[] = {
        {"English", Language::English, kTranslationFile, "Performance", {}},
        {"Chinese", Language::Chinese, kTranslationFile, "性能", {}},
        {"Chinese, file missing", Language::Chinese, missing, "性能", {}},
        {"English, file missing", Language::English, missing, "性能", {"failed to load translation file"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = load(c.language, c.file);
        EXPECT_EQ(loaded.messages, c.messages);
        EXPECT_EQ(tab(), c.tab);
    }
    // Removed with its owner: the window goes back to the texts as written.
    EXPECT_EQ(tab(), "性能");
}

// Qt's own texts, those of the file dialog, follow the window's language.
TEST(Translation, QtsOwnTextsFollowTheLanguage)
{
    const QString lookIn = QStringLiteral("Look in:");
    {
        const Loaded chinese = load(Language::Chinese);
        EXPECT_EQ(chinese.messages, QStringList());
        const QString shown = QCoreApplication::translate("QFileDialog", "Look in:");
        EXPECT_NE(shown, lookIn);
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")))) << qPrintable(shown);
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
    const Loaded english = load(Language::English);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
}

// The core's texts that reach the window are English beneath, in the pages' words (orvanta-ctl
// prints them so), and Chinese in the Chinese window.
TEST(Translation, CoreTextsInTheWindowsLanguage)
{
    const char *change = "actuation point %1 -> %2 mm";
    EXPECT_EQ(QCoreApplication::translate("BoardBackup", change), QString::fromLatin1(change));
    {
        const Loaded chinese = load(Language::Chinese);
        EXPECT_EQ(QCoreApplication::translate("BoardBackup", change), QStringLiteral("键程 %1 → %2 mm"));
        EXPECT_EQ(QCoreApplication::translate("BoardBackup", "debounce %1 -> %2"), QStringLiteral("防抖等级 %1 → %2"));
        EXPECT_EQ(QCoreApplication::translate("BoardBackup", "not an Orvanta backup"), QStringLiteral("不是 Orvanta 的备份文件"));
    }
    const Loaded english = load(Language::English);
    EXPECT_EQ(QCoreApplication::translate("BoardBackup", change), QString::fromLatin1(change));
    EXPECT_EQ(QCoreApplication::translate("BoardBackup", "fixed"), QStringLiteral("fixed"));
}

// The panels translate the value tables' labels in the context the tables name; one marked in
// another context would stay Chinese in the English window.
TEST(Translation, ValueTableLabelsTranslateInTheirContext)
{
    const Loaded english = load(Language::English);
    QStringList labels;
    for (const auto &e : settingvalues::kEffects)
        labels << QString::fromUtf8(e.label);
    for (const auto &c : settingvalues::kAntiShake)
        labels << QString::fromUtf8(c.label);
    for (const QString &label : labels)
        EXPECT_NE(QCoreApplication::translate(settingvalues::kLabelContext, label.toUtf8().constData()), label) << label.toStdString();
    EXPECT_EQ(QCoreApplication::translate(settingvalues::kLabelContext, "全亮"), "Static");
}

class EnglishSummary : public ::testing::Test
{
protected:
    BoardFixture fx;
    Keyboard kb;
    QObject owner;
};

TEST_F(EnglishSummary, LabelsAndSeparatorsAreTranslated)
{
    QList<SingleKey *> keys;
    for (const auto &[legend, code, deep] : {std::tuple{"Esc", 0x29, "1.50"}, {"1", 0x1E, "1.50"},
                                             {"2", 0x1F, "1.50"}, {"Q", 0x14, "2.00"}, {"A", 0x04, "2.00"}}) {
        auto *key = new SingleKey(&owner);
        key->setLegend(QString::fromLatin1(legend));
        key->setScanCode(uchar(code));
        key->setDeep(QString::fromLatin1(deep));
        keys << key;
    }
    kb.setUsKeyList(keys);
    SimulatedBoard::State st = fx.board().state();
    st.current.keyModes[4] = 3;
    st.current.multiCodes[0x04] = {0x05, 0x00, 0x06, 0, 0, 0, 0};
    fx.board().setState(st);

    const Loaded english = load(Language::English);
    EXPECT_EQ(kb.getConfigurationInfo().value(0).toMap(),
              QVariantMap({{"1.50", "Esc · 1 · 2"}, {"2.00", "Q · A"}, {"A", "0.5 mm (B) 1.5 mm (C) "}}));
}

} // namespace
