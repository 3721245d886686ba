// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the panels send for anti-shake, report rate and lighting, with the words a user
// types for them on the command line. The board reports anti-shake and report rate back as
// the low nibble of what was sent. The labels are translated in the one context below.

#include <QString>
#include <QtGlobal>
#include <array>

namespace settingvalues {

// The context every label below is marked in; QT_TRANSLATE_NOOP needs it spelled out.
inline constexpr char kLabelContext[] = "SettingValues";

struct Choice
{
    const char *word;   // command line, backups
    const char *label;  // the window's text
    uchar code;         // what the set command sends
    uchar reported;     // what the query gives back
};

inline constexpr std::array<Choice, 3> kAntiShake{{
    {"low", QT_TRANSLATE_NOOP("SettingValues", "低"), 0x21, 1},
    {"mid", QT_TRANSLATE_NOOP("SettingValues", "中"), 0x22, 2},
    {"high", QT_TRANSLATE_NOOP("SettingValues", "高"), 0x23, 3},
}};

inline constexpr std::array<Choice, 4> kReportRates{{
    {"1k", QT_TRANSLATE_NOOP("SettingValues", "1K"), 0x21, 1},
    {"2k", QT_TRANSLATE_NOOP("SettingValues", "2K"), 0x22, 2},
    {"4k", QT_TRANSLATE_NOOP("SettingValues", "4K"), 0x24, 4},
    {"8k", QT_TRANSLATE_NOOP("SettingValues", "8K"), 0x28, 8},
}};

template <size_t N>
const Choice *byWord(const std::array<Choice, N> &table, const QString &word)
{
    for (const Choice &c : table)
        if (word.compare(QLatin1String(c.word), Qt::CaseInsensitive) == 0 || word == QString::fromUtf8(c.label))
            return &c;
    return nullptr;
}

template <size_t N>
const Choice *byReported(const std::array<Choice, N> &table, int reported)
{
    for (const Choice &c : table)
        if (c.reported == reported)
            return &c;
    return nullptr;
}

enum class ColourUse { None, Taken, Sent };

struct Effect
{
    const char *word;
    const char *label;
    uchar code;
    ColourUse colour;   // None: sent as 0, 0, 0; Sent: goes along but the effect ignores it
};

inline constexpr uchar kEffectOff = 0x30;

inline constexpr std::array<Effect, 13> kEffects{{
    {"off", QT_TRANSLATE_NOOP("SettingValues", "没有效果"), 0x30, ColourUse::None},
    {"static", QT_TRANSLATE_NOOP("SettingValues", "全亮"), 0x20, ColourUse::Taken},
    {"flash", QT_TRANSLATE_NOOP("SettingValues", "全闪"), 0x21, ColourUse::Taken},
    {"breathing", QT_TRANSLATE_NOOP("SettingValues", "单色呼吸"), 0x22, ColourUse::Taken},
    {"cycle", QT_TRANSLATE_NOOP("SettingValues", "彩色循环"), 0x23, ColourUse::Sent},
    {"rainbow", QT_TRANSLATE_NOOP("SettingValues", "彩虹"), 0x24, ColourUse::Sent},
    {"raindrops", QT_TRANSLATE_NOOP("SettingValues", "彩色雨滴"), 0x25, ColourUse::Sent},
    {"jitter", QT_TRANSLATE_NOOP("SettingValues", "彩色抖动"), 0x26, ColourUse::Sent},
    {"carousel", QT_TRANSLATE_NOOP("SettingValues", "旋转木马"), 0x27, ColourUse::Sent},
    {"scroll", QT_TRANSLATE_NOOP("SettingValues", "彩色卷动"), 0x28, ColourUse::Sent},
    {"rain", QT_TRANSLATE_NOOP("SettingValues", "单色下雨"), 0x29, ColourUse::Taken},
    {"diagonal", QT_TRANSLATE_NOOP("SettingValues", "单色对角来回"), 0x2A, ColourUse::Taken},
    {"explosion", QT_TRANSLATE_NOOP("SettingValues", "爆炸"), 0x2B, ColourUse::Taken},
}};

inline const Effect *effectByWord(const QString &word)
{
    for (const Effect &e : kEffects)
        if (word.compare(QLatin1String(e.word), Qt::CaseInsensitive) == 0 || word == QString::fromUtf8(e.label))
            return &e;
    return nullptr;
}

inline const Effect *effectByCode(int code)
{
    for (const Effect &e : kEffects)
        if (e.code == code)
            return &e;
    return nullptr;
}

using Colour = std::array<uchar, 3>;

// "#RRGGBB", as the lighting panel's swatch writes it.
inline QString colourText(const Colour &c)
{
    return QStringLiteral("#%1").arg((c[0] << 16) | (c[1] << 8) | c[2], 6, 16, QLatin1Char('0')).toUpper();
}

// Hex digits only: none of the sign, blanks or "0x" that QString::toUInt lets through.
inline bool hexDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

inline bool parseColour(const QString &text, Colour &colour)
{
    if (text.size() != 7 || !text.startsWith(QLatin1Char('#')) || !hexDigits(text.mid(1)))
        return false;
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    if (ok)
        colour = {{uchar(rgb >> 16), uchar(rgb >> 8), uchar(rgb)}};
    return ok;
}

// The colour the lighting panel starts with.
inline constexpr std::array<uchar, 3> kStartColour{{0, 255, 128}};

// Brightness positions 0 to 6 go out as 0x30 to 0x36; speed has three positions.
inline constexpr uchar kBrightnessBase = 0x30;
inline constexpr int kMaxBrightness = 6;
inline constexpr std::array<uchar, 3> kSpeedCodes{{0x21, 0x22, 0x24}};

inline int speedPosition(int code)
{
    for (size_t i = 0; i < kSpeedCodes.size(); ++i)
        if (kSpeedCodes[i] == code)
            return int(i);
    return -1;
}

// The simulated board's lighting when new and after a factory restore: off, the middle
// brightness and speed, as the panel shows a first start.
struct FactoryLighting
{
    uchar effect;
    Colour colour;
    uchar brightness;
    uchar speed;
};
inline constexpr FactoryLighting kFactoryLighting{kEffectOff, {{0, 255, 128}}, kBrightnessBase + 3, kSpeedCodes[1]};

} // namespace settingvalues
