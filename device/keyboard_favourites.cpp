// Descriptions of the four profile slots, kept in ./UserFavourite.ini.
#include "device/keyboard.h"

#include <QFileInfo>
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

namespace {

// Whether the settings class can replace the file: it writes a new file beside it and renames it
// into place. Checked first because a write the class fails to make stays pending in its
// process-wide cache, and the next access to the file, even a read, would write it after all.
bool storeWritable()
{
    const QFileInfo file(storePath());
    if (!QFileInfo(file.absolutePath()).isWritable())
        return false;
    return !file.exists() || (file.isFile() && file.isWritable());
}

// Writes both values of a slot; false when the file could not be written (a folder of that
// name, a folder the user may not write), so the caller can say the description was not kept.
bool writeSlot(int index, const QString &perform, const QString &adv)
{
    if (!storeWritable())
        return false;
    QSettings store(storePath(), QSettings::IniFormat);
    store.setValue(performKey(index), perform);
    store.setValue(advKey(index), adv);
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace

bool Keyboard::saveUserFavourite(int index, QString perform, QString adv)
{
    return writeSlot(index, perform, adv);
}

bool Keyboard::delUserFavourite(int index)
{
    // The slot's keys stay in the file, empty.
    return writeSlot(index, QStringLiteral(""), QStringLiteral(""));
}

QVariantMap Keyboard::getUserFavourite(int index)
{
    QSettings store(storePath(), QSettings::IniFormat);
    QVariantMap slot;
    slot.insert(QStringLiteral("perform"), orNotSet(store.value(performKey(index), QString()).toString()));
    slot.insert(QStringLiteral("adv"), orNotSet(store.value(advKey(index), QString()).toString()));
    return slot;
}
