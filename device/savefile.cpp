// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace savefile {

namespace {

// Always returns false, so a caller can record the reason and leave in one statement; a null error
// drops the reason.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString sizeText(qint64 bytes)
{
    // The C locale keeps the text the same on every system: 1048576 bytes gives "1 MiB".
    return QLocale::c().formattedDataSize(bytes, 0, QLocale::DataSizeIecFormat);
}

} // namespace

QString unfitTarget(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link looks like a new path here until isSymLink()
    // tells them apart.
    if (!info.exists())
        return info.isSymLink() ? QStringLiteral("a link to nothing") : QString();
    if (info.isDir())
        return QStringLiteral("a folder");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    return {};
}

bool save(const QString &path, const QByteArray &contents, QString *error)
{
    const QString unfit = unfitTarget(path);
    if (!unfit.isEmpty())
        return fail(error, unfit);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    // The order matters: flush() pushes buffered bytes out, so only after it can error() and
    // size() reveal a full disk.
    const bool written = file.write(contents) == contents.size() && file.flush()
        && file.error() == QFileDevice::NoError && file.size() == contents.size();
    if (!written) {
        // The reason is taken before cancelWriting(); "short write" covers a size mismatch that
        // set no error.
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("short write");
        file.cancelWriting();
        return fail(error, why);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

bool read(const QString &path, QByteArray &contents, QString *error, qint64 limit)
{
    const QFileInfo info(path);
    // A missing path skips these checks and fails in open(), which supplies the reason.
    if (info.exists()) {
        if (info.isDir())
            return fail(error, QStringLiteral("a folder"));
        if (!info.isFile())
            return fail(error, QStringLiteral("not a regular file"));
        if (info.size() > limit)
            return fail(error, QStringLiteral("larger than %1").arg(sizeText(limit)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    // A file that grew since the check is still read only to the bound.
    contents = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    // The extra byte requested tells a full file from an oversized one: with a limit of 4, four
    // bytes pass and five are refused.
    if (contents.size() > limit) {
        contents.clear();
        return fail(error, QStringLiteral("larger than %1").arg(sizeText(limit)));
    }
    return true;
}

} // namespace savefile
