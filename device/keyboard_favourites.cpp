// SPDX-License-Identifier: GPL-3.0-or-later
// Descriptions of the four profile slots, kept in UserFavourite.ini in the user's configuration
// folder.
#include "device/keyboard.h"
#include "device/protocol/logging.h"
#include "device/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString kStoreName = QStringLiteral("UserFavourite.ini");

// Earlier versions kept the file in the current folder, so a start that finds one there while
// the configuration folder has none takes it along, once; the old file stays as it was.
void adoptOldStore(const QString &store)
{
    if (QFileInfo::exists(store))
        return;
    const QString old = QDir::current().absoluteFilePath(kStoreName);
    if (!QFileInfo(old).isFile())
        return;
    QFile in(old);
    if (!in.open(QIODevice::ReadOnly)) {
        qCDebug(lcUsb).noquote() << "profile descriptions: cannot read" << old << "to copy it:" << in.errorString();
        return;
    }
    const QByteArray bytes = in.readAll();
    QSaveFile out(store);
    const bool written = QDir().mkpath(QFileInfo(store).absolutePath()) && out.open(QIODevice::WriteOnly) &&
                         out.write(bytes) == bytes.size() && out.flush() && out.error() == QFileDevice::NoError &&
                         out.commit();
    // A full disk can cut the file while every call reports success.
    if (!written || QFileInfo(store).size() != bytes.size()) {
        if (written)
            QFile::remove(store);
        qCDebug(lcUsb).noquote() << "profile descriptions: cannot copy" << old << "to" << store
                                 << (written ? QStringLiteral("(the copy came out short)") : out.errorString());
        return;
    }
    qCDebug(lcUsb).noquote() << "profile descriptions: copied" << old << "to" << store;
}

// No codec is set on purpose: every installation's file holds non-ASCII text in the INI
// format's escaped form, and it must stay readable both ways.
QString storePath()
{
    const QString store = Keyboard::profileStorePath();
    adoptOldStore(store);
    return store;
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
    if (!QDir().mkpath(file.absolutePath()) || !QFileInfo(file.absolutePath()).isWritable())
        return false;
    return !file.exists() || (file.isFile() && file.isWritable());
}

// Writes both values of a slot; false when the file could not be written (a folder of that
// name, a folder the user may not write, a full disk), so the caller can say the description
// was not kept. The settings class can report success for a file it cut short, so it writes a
// scratch copy beside the store, which is read back from disk and only then put in its place.
bool writeSlot(int index, const QString &perform, const QString &adv)
{
    if (!storeWritable())
        return false;
    const QString path = storePath();
    QString scratch;
    {
        QTemporaryFile reserve(path + QStringLiteral(".XXXXXX"));
        if (!reserve.open())
            return false;
        reserve.setAutoRemove(false);
        scratch = reserve.fileName();
    }
    // Read back under a name the settings class has not seen, so it parses the file afresh.
    const QString check = scratch + QStringLiteral(".check");
    const auto cleanUp = [&] {
        QFile::remove(scratch);
        QFile::remove(check);
    };
    QMap<QString, QVariant> wanted;
    {
        const QSettings store(path, QSettings::IniFormat);
        for (const QString &key : store.allKeys())
            wanted.insert(key, store.value(key));
    }
    wanted.insert(performKey(index), perform);
    wanted.insert(advKey(index), adv);
    {
        QSettings next(scratch, QSettings::IniFormat);
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            next.setValue(it.key(), it.value());
        next.sync();
        if (next.status() != QSettings::NoError) {
            cleanUp();
            return false;
        }
    }
    QByteArray contents;
    bool same = QFile::rename(scratch, check);
    if (same) {
        const QSettings written(check, QSettings::IniFormat);
        same = written.allKeys().size() == wanted.size();
        for (auto it = wanted.cbegin(); same && it != wanted.cend(); ++it)
            same = written.value(it.key()) == it.value();
    }
    same = same && savefile::read(check, contents, nullptr) && savefile::save(path, contents, nullptr);
    cleanUp();
    return same;
}

} // namespace

QString Keyboard::profileStorePath()
{
#ifdef Q_OS_WIN
    // Users of the earlier Windows program have the file beside it.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kStoreName);
        if (QFileInfo(beside).isFile())
            return beside;
    }
#endif
    // AppConfigLocation of the window (no organisation, application orvanta) on every platform,
    // named here so that orvanta-ctl, another application, finds the same file.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("orvanta/") + kStoreName);
}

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
