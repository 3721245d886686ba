// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which language the window speaks. The texts are written in Chinese; English comes from the
// translation in the resources, loaded only when it is wanted.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QTranslator;

enum class Language { Chinese, English };

// "en" or "zh", as --language and ORVANTA_LANGUAGE take them; anything else is no language.
std::optional<Language> languageNamed(const QString &name);
QString languageName(Language language);

// `option` (--language) before `environment` (ORVANTA_LANGUAGE) before the user's interface
// languages, in their order of preference: English only where an English entry comes before
// any Chinese one. Under the C or POSIX locale (`cLocale`) the interface languages say nothing.
// Values already checked with languageNamed(); an empty text means not given.
Language chooseLanguage(const QString &option, const QString &environment,
                        const QStringList &uiLanguages, bool cLocale);

// Whether the messages locale is C or POSIX (LC_ALL, LC_MESSAGES, LANG, the first set; none set
// is C too). Qt's interface languages come from LANGUAGE even then, which the C library ignores.
bool messagesLocaleIsC();

// The translator for `language`, installed into the application: loaded from `file` for
// English, empty for Chinese. A wanted file that does not load is reported and the window
// stays Chinese.
inline const QString kTranslationFile = QStringLiteral(":/translations/Orvanta_EN.qm");
std::unique_ptr<QTranslator> installTranslation(Language language, const QString &file = kTranslationFile);
