// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingtables.h"

#include "device/protocol/models.h"
#include "device/protocol/settingvalues.h"

namespace {

// Turns the settings tables into lists and maps that QML reads by string key. The getters keep no
// state: each call builds its result afresh in table order, so a list index in QML matches the
// table's. Two helpers hold the shared conversions, one for tables of choices and one for the
// colour words, and limits() alone depends on an argument, the model name.
template <size_t N>
QVariantList choices(const std::array<settingvalues::Choice, N> &table)
{
    QVariantList out;
    for (const settingvalues::Choice &c : table)
        out.append(QVariantMap{{QStringLiteral("word"), QString::fromUtf8(c.word)},
                               {QStringLiteral("label"), QString::fromUtf8(c.label)},
                               {QStringLiteral("code"), int(c.code)},
                               {QStringLiteral("reported"), int(c.reported)}});
    return out;
}

QString colourUse(settingvalues::ColourUse use)
{
    switch (use) {
    case settingvalues::ColourUse::None:
        return QStringLiteral("none");
    case settingvalues::ColourUse::Taken:
        return QStringLiteral("taken");
    // Leaves the switch instead of returning, so a value outside the enumerators also ends as
    // "sent". With no default label, a compiler can still warn about an enumerator that is not
    // handled.
    case settingvalues::ColourUse::Sent:
        break;
    }
    return QStringLiteral("sent");
}

} // namespace

QString SettingTables::labelContext() const
{
    return QString::fromLatin1(settingvalues::kLabelContext);
}

QVariantList SettingTables::effects() const
{
    QVariantList out;
    for (const settingvalues::Effect &e : settingvalues::kEffects)
        out.append(QVariantMap{{QStringLiteral("word"), QString::fromUtf8(e.word)},
                               {QStringLiteral("label"), QString::fromUtf8(e.label)},
                               {QStringLiteral("code"), int(e.code)},
                               {QStringLiteral("colour"), colourUse(e.colour)}});
    return out;
}

int SettingTables::brightnessBase() const
{
    return settingvalues::kBrightnessBase;
}

int SettingTables::maxBrightness() const
{
    return settingvalues::kMaxBrightness;
}

QVariantList SettingTables::speedCodes() const
{
    QVariantList out;
    for (uchar code : settingvalues::kSpeedCodes)
        out.append(int(code));
    return out;
}

QVariantList SettingTables::antiShake() const
{
    return choices(settingvalues::kAntiShake);
}

QVariantList SettingTables::reportRates() const
{
    return choices(settingvalues::kReportRates);
}

// Falls back to the front of kModels, which therefore must not be empty. Dividing by 100.0 keeps
// the fraction: a table value of 15 gives 0.15, where integer division would give 0.
QVariantMap SettingTables::limits(const QString &model) const
{
    const models::BoardModel *m = models::byName(model);
    if (!m)
        m = &models::kModels.front();
    // The tables count hundredths of a millimetre; the sliders show millimetres.
    return {{QStringLiteral("maxTravel"), m->travel.max / 100.0},
            {QStringLiteral("minTravel"), m->travel.min / 100.0},
            {QStringLiteral("minSensitivity"), m->sensitivity.min / 100.0},
            {QStringLiteral("maxSensitivity"), m->sensitivity.max / 100.0}};
}
