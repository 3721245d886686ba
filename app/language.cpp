// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/language.h"

#include "device/protocol/logging.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

std::optional<Language> languageNamed(const QString &name)
{
    if (name == QLatin1String("en"))
        return Language::English;
    if (name == QLatin1String("zh"))
        return Language::Chinese;
    return std::nullopt;
}

QString languageName(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

namespace {

// The language part of a tag as Qt or the system writes it: "en-US", "zh_CN.UTF-8", "C".
QString languageOf(const QString &tag)
{
    static const QRegularExpression separators(QStringLiteral("[-_.@]"));
    return tag.section(separators, 0, 0).toLower();
}

#ifdef Q_OS_UNIX
// Only Unix systems name their locales in the environment.
bool isCLocale(const QString &name)
{
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")
        || name.startsWith(QLatin1String("C."));
}
#endif

} // namespace

Language chooseLanguage(const QString &option, const QString &environment,
                        const QStringList &uiLanguages, bool cLocale)
{
    if (const auto chosen = languageNamed(option))
        return *chosen;
    if (const auto chosen = languageNamed(environment))
        return *chosen;
    if (cLocale)
        return Language::Chinese;
    for (const QString &tag : uiLanguages) {
        const QString language = languageOf(tag);
        if (language == QLatin1String("en"))
            return Language::English;
        if (language == QLatin1String("zh") || language == QLatin1String("c")
            || language == QLatin1String("posix"))
            return Language::Chinese;
    }
    return Language::Chinese;
}

bool messagesLocaleIsC()
{
#ifdef Q_OS_UNIX
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return isCLocale(value);
    }
    return true;
#else
    return false;
#endif
}

std::unique_ptr<QTranslator> installTranslation(Language language, const QString &file)
{
    auto translator = std::make_unique<QTranslator>();
    if (language == Language::English && !translator->load(file))
        qCDebug(lcUi) << "failed to load translation file";
    QCoreApplication::installTranslator(translator.get());
    // Qt's own texts (the file dialog's) are English; the Chinese window has them in Chinese
    // from Qt's translations, or from a translations folder beside the program (Windows). The
    // child goes, and is uninstalled, with the translator.
    if (language == Language::Chinese) {
        // The core's texts (a restore's changes, a backup's refusal) are English beneath.
        auto *core = new QTranslator(translator.get());
        if (core->load(QStringLiteral(":/translations/Orvanta_ZH.qm")))
            QCoreApplication::installTranslator(core);
        else
            qCDebug(lcUi) << "failed to load translation file" << core->filePath();
        auto *qt = new QTranslator(translator.get());
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
        if (qt->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::location(QLibraryInfo::TranslationsPath))
            || qt->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), beside))
            QCoreApplication::installTranslator(qt);
        else
            qCDebug(lcUi) << "no Qt translation for Chinese; Qt's own texts stay English";
    }
    return translator;
}
