// Whole-board backup and restore.
#include "device/backup/boardbackup.h"
#include "tools/ctl/session.h"

#include <QFile>
#include <QJsonArray>
#include <QSaveFile>

namespace ctl {

namespace {

void setupBackup(QCommandLineParser &p)
{
    p.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Where to write the backup (JSON)."));
}

int runBackup(Session &s, const QCommandLineParser &p)
{
    if (p.positionalArguments().size() != 1)
        return s.usage(QStringLiteral("backup FILE"));
    const QString path = p.positionalArguments()[0];
    if (!s.connect())
        return NoBoard;
    boardbackup::Snapshot snapshot;
    QString failed;
    if (!boardbackup::read(s.keyboard(), &s.record(), snapshot, &failed))
        return s.refused(failed);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(boardbackup::toDocument(snapshot)) < 0 || !file.commit())
        return s.failed(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    if (s.json)
        s.printJson({{QStringLiteral("backup"), path}, {QStringLiteral("model"), snapshot.model}});
    else
        s.out << "backup of the " << snapshot.model << " written to " << path << "\n";
    return Done;
}

const QCommandLineOption kDryRun(QStringLiteral("dry-run"), QStringLiteral("Only show what would change."));

void setupRestore(QCommandLineParser &p)
{
    p.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A backup written by orvanta-ctl backup or the window."));
    p.addOption(kDryRun);
}

int runRestore(Session &s, const QCommandLineParser &p)
{
    if (p.positionalArguments().size() != 1)
        return s.usage(QStringLiteral("restore FILE [--dry-run]"));
    const QString path = p.positionalArguments()[0];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return s.usage(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    boardbackup::Snapshot wanted;
    QString error;
    if (!boardbackup::fromDocument(file.readAll(), wanted, &error))
        return s.usage(QStringLiteral("%1 is refused: %2").arg(path, error));
    if (!s.connect())
        return NoBoard;

    using boardbackup::RestoreResult;
    const RestoreResult r = boardbackup::restore(s.keyboard(), &s.record(), wanted, p.isSet(kDryRun));
    switch (r.outcome) {
    case RestoreResult::DoesNotFit:
        return s.usage(QStringLiteral("%1 is refused: %2").arg(path, r.reason));
    case RestoreResult::ReadFailed:
    case RestoreResult::WriteFailed:
        return s.refused(r.reason);
    case RestoreResult::Mismatch:
        for (const QString &m : r.mismatches)
            s.err << "orvanta-ctl: verification failed: " << m << "\n";
        break;
    default:
        break;
    }

    QString outcome;
    switch (r.outcome) {
    case RestoreResult::NothingToDo: outcome = QStringLiteral("nothing to change"); break;
    case RestoreResult::DryRun: outcome = QStringLiteral("%1 change(s) would be made (dry run)").arg(r.plan.changes.size()); break;
    case RestoreResult::Mismatch: outcome = QStringLiteral("verification failed"); break;
    default: outcome = QStringLiteral("restored %1 change(s) (read back)").arg(r.plan.changes.size()); break;
    }
    if (s.json) {
        s.printJson({{QStringLiteral("outcome"), outcome},
                     {QStringLiteral("changes"), QJsonArray::fromStringList(r.plan.changes)},
                     {QStringLiteral("notes"), QJsonArray::fromStringList(r.notes)},
                     {QStringLiteral("mismatches"), QJsonArray::fromStringList(r.mismatches)}});
    } else if (r.outcome != RestoreResult::Mismatch) {
        for (const QString &n : r.notes)
            s.out << "note: " << n << "\n";
        for (const QString &c : r.plan.changes)
            s.out << "  " << c << "\n";
        s.out << outcome << "\n";
    }
    return r.outcome == RestoreResult::Mismatch ? Failed : Done;
}

} // namespace

extern const Command kBackupCommand{"backup", "FILE", "Writes every setting of the board to one JSON file.",
                                    setupBackup, runBackup};
extern const Command kRestoreCommand{"restore", "FILE [--dry-run]",
                                     "Puts a backup back on the board, then reads it back.", setupRestore, runRestore};

} // namespace ctl
