// Whole-board backup and restore.
#include "device/boardbackup.h"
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
    QString note;
    if (!boardbackup::fits(wanted, s.keyboard().mode(), &error, &note))
        return s.usage(QStringLiteral("%1 is refused: %2").arg(path, error));

    boardbackup::Snapshot now;
    QString failed;
    if (!boardbackup::read(s.keyboard(), &s.record(), now, &failed))
        return s.refused(failed);
    const QStringList changes = boardbackup::changes(now, wanted);
    QStringList notes;
    if (!note.isEmpty())
        notes << note;

    auto print = [&](const QString &outcome, const QStringList &mismatches) {
        if (s.json) {
            s.printJson({{QStringLiteral("outcome"), outcome},
                         {QStringLiteral("changes"), QJsonArray::fromStringList(changes)},
                         {QStringLiteral("notes"), QJsonArray::fromStringList(notes)},
                         {QStringLiteral("mismatches"), QJsonArray::fromStringList(mismatches)}});
            return;
        }
        for (const QString &n : qAsConst(notes))
            s.out << "note: " << n << "\n";
        for (const QString &c : changes)
            s.out << "  " << c << "\n";
        s.out << outcome << "\n";
    };

    if (p.isSet(kDryRun) || changes.isEmpty()) {
        print(changes.isEmpty() ? QStringLiteral("nothing to change")
                                : QStringLiteral("%1 change(s) would be made (dry run)").arg(changes.size()),
              {});
        return Done;
    }
    if (!boardbackup::write(s.keyboard(), now, wanted, &notes, &failed))
        return s.refused(failed);

    boardbackup::Snapshot after;
    if (!boardbackup::read(s.keyboard(), &s.record(), after, &failed))
        return s.refused(failed + QStringLiteral(" of the read-back"));
    const QStringList mismatches = boardbackup::mismatches(after, wanted);
    if (!mismatches.isEmpty()) {
        if (s.json)
            print(QStringLiteral("verification failed"), mismatches);
        for (const QString &m : mismatches)
            s.err << "orvanta-ctl: verification failed: " << m << "\n";
        return Failed;
    }
    print(QStringLiteral("restored %1 change(s) (read back)").arg(changes.size()), {});
    return Done;
}

} // namespace

extern const Command kBackupCommand{"backup", "FILE", "Writes every setting of the board to one JSON file.",
                                    setupBackup, runBackup};
extern const Command kRestoreCommand{"restore", "FILE [--dry-run]",
                                     "Puts a backup back on the board, then reads it back.", setupRestore, runRestore};

} // namespace ctl
