// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/backup/backupservice.h"

#include "device/backup/boardbackup.h"
#include "device/keyboard.h"
#include "device/savefile.h"

namespace {

using boardbackup::RestoreResult;

// A dialog's file URL, or a plain path.
QString localPath(const QUrl &file)
{
    // A dialog gives a file: URL, which becomes a native path here. Text without that scheme, such
    // as /tmp/a.json, is not a local file to QUrl, so it is taken as it stands.
    return file.isLocalFile() ? file.toLocalFile() : file.toString();
}

// Each public method ends here, so the page finds the same three keys every time. A failure found
// before a plan exists keeps changes at 0.
QVariantMap answer(bool ok, const QString &text, int changes = 0)
{
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("text"), text}, {QStringLiteral("changes"), changes}};
}

// A long list is cut so the message box stays readable.
QString listed(const QStringList &lines, int most = 8)
{
    // The tail gives the full count, not the number left out: nine lines show eight and then a
    // total of 9.
    QString text = lines.mid(0, most).join(QLatin1Char('\n'));
    if (lines.size() > most)
        text += QStringLiteral("\n……共 %1 项").arg(lines.size());
    return text;
}

bool load(const QString &path, boardbackup::Snapshot &backup, QString *error)
{
    // Parsing is tried only after a good read, so error tells of the first step that failed.
    QByteArray data;
    return savefile::read(path, data, error) && boardbackup::fromDocument(data, backup, error);
}

} // namespace

BackupService::BackupService(Keyboard *keyboard, QObject *parent) : QObject(parent), m_keyboard(keyboard) {}

QVariantMap BackupService::backup(const QUrl &file)
{
    const QString path = localPath(file);
    // The target is checked before the board is asked for anything, so a bad path is refused
    // without the long read.
    QString why = savefile::unfitTarget(path);
    if (!why.isEmpty())
        return answer(false, tr("备份失败：无法写入 %1（%2）").arg(path, why));
    boardbackup::Snapshot snapshot;
    QString failed;
    if (!boardbackup::read(*m_keyboard, m_keyboard->hostRecord(), snapshot, &failed))
        return answer(false, tr("备份失败：键盘没有回应（%1）").arg(failed));
    if (!savefile::save(path, boardbackup::toDocument(snapshot), &why))
        return answer(false, tr("备份失败：无法写入 %1（%2）").arg(path, why));
    QString text = tr("配置已备份到 %1").arg(path);
    // Values nobody could supply do not make the backup fail; they are listed below the success
    // text so the user knows what the file lacks.
    const QStringList unknown = boardbackup::unknowns(snapshot);
    if (!unknown.isEmpty())
        text += QLatin1Char('\n') + unknown.join(QLatin1Char('\n'));
    return answer(true, text);
}

QVariantMap BackupService::preview(const QUrl &file)
{
    boardbackup::Snapshot backup;
    QString error;
    if (!load(localPath(file), backup, &error))
        return answer(false, tr("无法恢复：%1").arg(error));
    // The last argument makes this a dry run of the very function that restore() uses, so the
    // changes shown come from the same comparison as the later writes.
    const RestoreResult r = boardbackup::restore(*m_keyboard, m_keyboard->hostRecord(), backup, true);
    switch (r.outcome) {
    case RestoreResult::DoesNotFit:
        return answer(false, tr("无法恢复：%1").arg(r.reason));
    case RestoreResult::ReadFailed:
        return answer(false, tr("无法读取键盘的配置（%1）").arg(r.reason));
    case RestoreResult::NothingToDo:
        return answer(true, tr("键盘的配置与备份相同，无需恢复。"));
    default:
        break;
    }
    QString text = tr("将按备份恢复以下设置：") + QLatin1Char('\n') + listed(r.plan.changes);
    if (!r.notes.isEmpty())
        text += QLatin1Char('\n') + r.notes.join(QLatin1Char('\n'));
    // The count is of the whole plan, while the text may show just the first eight changes.
    return answer(true, text + QLatin1Char('\n') + tr("确定要恢复吗？"), r.plan.changes.size());
}

QVariantMap BackupService::restore(const QUrl &file)
{
    boardbackup::Snapshot backup;
    QString error;
    if (!load(localPath(file), backup, &error))
        return answer(false, tr("无法恢复：%1").arg(error));
    const RestoreResult r = boardbackup::restore(*m_keyboard, m_keyboard->hostRecord(), backup, false);
    switch (r.outcome) {
    case RestoreResult::DoesNotFit:
        return answer(false, tr("无法恢复：%1").arg(r.reason));
    // ReadFailed can also come from the read-back, when the settings have already been sent, so
    // the message speaks of the restore and not of reading.
    case RestoreResult::ReadFailed:
    case RestoreResult::WriteFailed:
        return answer(false, tr("恢复配置失败：%1").arg(r.reason));
    case RestoreResult::Mismatch:
        return answer(false, tr("恢复配置后核对不符：") + QLatin1Char('\n') + listed(r.mismatches), r.plan.changes.size());
    case RestoreResult::NothingToDo:
        return answer(true, tr("键盘的配置与备份相同，无需恢复。"));
    default:
        break;
    }
    QString text = tr("恢复配置完成");
    if (!r.notes.isEmpty())
        text += QLatin1Char('\n') + r.notes.join(QLatin1Char('\n'));
    if (!r.unkept.isEmpty())
        text += QLatin1Char('\n') + tr("以下内容未能保存在本机：") + QLatin1Char('\n') + listed(r.unkept);
    // A description that could not be stored turns ok to false although the board was restored.
    // Values merely not noted in the host record are listed in the text and leave ok true.
    return answer(!r.descriptionsUnkept(), text, r.plan.changes.size());
}
