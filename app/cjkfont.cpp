// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cjkfont.h"

#ifdef ORVANTA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace cjkfont {

// Asks fontconfig which installed fonts cover Simplified Chinese, picks one, and words the message
// for when there is none. The order of the list here decides the choice in installedFace().
QStringList preferredFaces()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};
}

std::optional<QString> installedFace()
{
#ifdef ORVANTA_HAVE_FONTCONFIG
    // Qt takes its fallback for Han text from the same configuration, by language.
    if (!FcInit())
        return std::nullopt;
    FcPattern *pattern = FcPatternCreate();
    FcLangSet *languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8 *>("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    // The pattern holds its own copy of the language set, so this one can go.
    FcLangSetDestroy(languages);
    FcObjectSet *fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, fields);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    QStringList families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *family = nullptr;
        // The name belongs to the font set, so it is copied into a QString before the set is
        // destroyed.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families << QString::fromUtf8(reinterpret_cast<const char *>(family));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    for (const QString &face : preferredFaces())
        if (families.contains(face))
            return face;
    // Sorting makes the choice independent of the order in which fontconfig lists the fonts;
    // value(0) of an empty list is an empty string.
    families.sort();
    return families.value(0);
#else
    return std::nullopt;
#endif
}

QStringList packages()
{
    return QStringLiteral(ORVANTA_CJK_FONT_PACKAGES).split(QLatin1Char(' '));
}

QString missingText()
{
    return QStringLiteral("no CJK font found: every Chinese text is drawn as boxes; install %1")
        .arg(packages().join(QStringLiteral(" or ")));
}

} // namespace cjkfont
