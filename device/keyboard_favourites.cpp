// Descriptions of the four profile slots, kept in ./UserFavourite.ini.
#include "device/keyboard.h"

#include <QSettings>

namespace {

// No codec is set on purpose: every installation's file holds non-ASCII text in the INI
// format's escaped form, and it must stay readable both ways.
QString storePath()
{
    return QStringLiteral("./UserFavourite.ini");
}

QString performKey(int index)
{
    return QStringLiteral("favourite%1/perform").arg(index);
}

QString advKey(int index)
{
    return QStringLiteral("favourite%1/adv").arg(index);
}

QString orNotSet(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("未设定") : text;
}

} // namespace

void Keyboard::saveUserFavourite(int index, QString perform, QString adv)
{
    QSettings store(storePath(), QSettings::IniFormat);
    store.setValue(performKey(index), perform);
    store.setValue(advKey(index), adv);
}

void Keyboard::delUserFavourite(int index)
{
    // The slot's keys stay in the file, empty.
    QSettings store(storePath(), QSettings::IniFormat);
    store.setValue(performKey(index), QStringLiteral(""));
    store.setValue(advKey(index), QStringLiteral(""));
}

QVariantMap Keyboard::getUserFavourite(int index)
{
    QSettings store(storePath(), QSettings::IniFormat);
    QVariantMap slot;
    slot.insert(QStringLiteral("perform"), orNotSet(store.value(performKey(index), QString()).toString()));
    slot.insert(QStringLiteral("adv"), orNotSet(store.value(advKey(index), QString()).toString()));
    return slot;
}
