// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-board backup and restore.
#include "device/backup/boardbackup.h"
#include "device/savefile.h"
#include "tools/ctl/session.h"

#include <QJsonArray>

namespace ctl {

namespace {

void setupBackup(QCommandLineParser &p)
{
    p.addPositionalArgument(QStringLiteral("file"),
                            QStringLiteral("Where to write the backup (JSON): a new file, a regular file to replace, or - for standard output."));
}

// The target is checked before the board is reached, and the whole snapshot is read into memory
// before the file is touched, so a refused read leaves an earlier backup at the same path as it
// was. Only then is the document written, either to standard output or through savefile.
int runBackup(Session &s, const QCommandLineParser &p)
{
    if (positionals(p).size() != 1)
        return s.usage(QStringLiteral("backup FILE"));
    const QString path = positionals(p)[0];
    // A lone "-" names standard output. There is no file to check in that case, so the test for an
    // unfit target is skipped and the reason stays empty.
    const bool toOutput = path == QLatin1String("-");
    // Refused before the board is read: a device node or FIFO would be replaced by a file.
    const QString unfit = toOutput ? QString() : savefile::unfitTarget(path);
    if (!unfit.isEmpty())
        return s.usage(QStringLiteral("cannot write the backup to %1: %2 (give a new file, a regular file, or - for standard output)").arg(path, unfit));
    if (!s.connect())
        return NoBoard;
    boardbackup::Snapshot snapshot;
    QString failed;
    if (!boardbackup::read(s.keyboard(), &s.record(), snapshot, &failed))
        return s.refused(failed);
    const QByteArray document = boardbackup::toDocument(snapshot);
    const QStringList unknown = boardbackup::unknowns(snapshot);
    // The notes on what the snapshot does not know go to the error stream. With "-" the standard
    // output has to stay one JSON document that can be piped into a file or a parser.
    for (const QString &u : unknown)
        s.err << "orvanta-ctl: note: " << u << "\n";
    if (toOutput) {
        // The document is the output, in text and JSON alike.
        s.printJson(boardbackup::toJson(snapshot));
        return Done;
    }
    QString why;
    // The message promises that the old file is unchanged. That rests on savefile::save replacing
    // the target only once the new content is complete, so a plain open-and-write must not take
    // its place here.
    if (!savefile::save(path, document, &why))
        return s.failed(QStringLiteral("cannot write the backup to %1: %2; the file there is unchanged").arg(path, why));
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

// The file is read and parsed before the board is reached, so a damaged backup is reported without
// a board attached. The outcome is then handled twice: the first switch leaves early on a refusal
// or prints mismatches, the second one words the summary.
int runRestore(Session &s, const QCommandLineParser &p)
{
    if (positionals(p).size() != 1)
        return s.usage(QStringLiteral("restore FILE [--dry-run]"));
    const QString path = positionals(p)[0];
    QByteArray data;
    QString error;
    if (!savefile::read(path, data, &error))
        return s.usage(QStringLiteral("cannot read %1: %2").arg(path, error));
    boardbackup::Snapshot wanted;
    if (!boardbackup::fromDocument(data, wanted, &error))
        return s.usage(QStringLiteral("%1 is refused: %2").arg(path, error));
    if (!s.connect())
        return NoBoard;

    using boardbackup::RestoreResult;
    // A dry run goes through the same call with the flag set, and its list comes from the plan in
    // the result, the same field that a real restore reports from.
    const RestoreResult r = boardbackup::restore(s.keyboard(), &s.record(), wanted, p.isSet(kDryRun));
    switch (r.outcome) {
    case RestoreResult::DoesNotFit:
        return s.usage(QStringLiteral("%1 is refused: %2").arg(path, r.reason));
    case RestoreResult::ReadFailed:
    case RestoreResult::WriteFailed:
        // Steps that were carried out before the failure have already changed the board, so they
        // are reported ahead of the refusal. The number performed is also the index of the step
        // that failed: after 3 of 5 steps, steps[3] is the fourth, the one that was refused. The
        // size test keeps that index inside the plan.
        for (const boardbackup::Step &done : r.performed)
            s.wrote(done.text);
        // Rapid trigger goes key by key: the keys the refused step got to before it stopped.
        if (r.outcome == RestoreResult::WriteFailed && r.performed.size() < r.plan.steps.size()
            && r.plan.steps[r.performed.size()].command == boardbackup::Step::Command::RapidTrigger
            && s.keyboard().progress().done > 0)
            s.wrote(QStringLiteral("part of %1: %2 of %3 keys").arg(r.plan.steps[r.performed.size()].text)
                        .arg(s.keyboard().progress().done).arg(s.keyboard().progress().total));
        return s.refused(r.reason);
    case RestoreResult::Mismatch:
        // A mismatch does not return here. It goes on to the summary so that a JSON caller still
        // gets the full object, and the exit code is set to Failed at the end.
        for (const QString &m : r.mismatches)
            s.err << "orvanta-ctl: verification failed: " << m << "\n";
        break;
    default:
        break;
    }

    for (const QString &u : r.unkept)
        s.err << "orvanta-ctl: warning: " << u << "\n";
    // The board took everything, but the file's descriptions are part of the restore.
    const bool incomplete = r.outcome == RestoreResult::Restored && r.descriptionsUnkept();

    QString outcome;
    // The failed reads and writes and the file that does not fit have returned above, so the
    // default words a finished restore, with or without its descriptions.
    switch (r.outcome) {
    case RestoreResult::NothingToDo: outcome = QStringLiteral("nothing to change"); break;
    case RestoreResult::DryRun: outcome = QStringLiteral("%1 change(s) would be made (dry run)").arg(r.plan.changes.size()); break;
    case RestoreResult::Mismatch: outcome = QStringLiteral("verification failed"); break;
    default:
        outcome = incomplete ? QStringLiteral("restored %1 change(s) on the board (read back), but not every profile description was written").arg(r.plan.changes.size())
                             : QStringLiteral("restored %1 change(s) (read back)").arg(r.plan.changes.size());
        break;
    }
    // JSON is printed for a mismatch too, with the mismatches as an array. The text form leaves
    // its summary out then, since the error stream has already told it.
    if (s.json) {
        s.printJson({{QStringLiteral("outcome"), outcome},
                     {QStringLiteral("changes"), QJsonArray::fromStringList(r.plan.changes)},
                     {QStringLiteral("notes"), QJsonArray::fromStringList(r.notes)},
                     {QStringLiteral("mismatches"), QJsonArray::fromStringList(r.mismatches)},
                     {QStringLiteral("unkept"), QJsonArray::fromStringList(r.unkept)}});
    } else if (r.outcome != RestoreResult::Mismatch) {
        for (const QString &n : r.notes)
            s.out << "note: " << n << "\n";
        for (const QString &c : r.plan.changes)
            s.out << "  " << c << "\n";
        s.out << outcome << "\n";
    }
    // The comparison and the || bind tighter than the ?:, so either condition gives Failed. Having
    // nothing to change and a dry run both count as Done.
    return r.outcome == RestoreResult::Mismatch || incomplete ? Failed : Done;
}

} // namespace

// A const object at namespace scope is private to its source file unless it is declared extern.
// The command list is built in another source file and refers to these two by name, so the keyword
// has to stay.
extern const Command kBackupCommand{"backup", "FILE", "Backs up every setting of the board to one JSON file.",
                                    setupBackup, runBackup};
extern const Command kRestoreCommand{"restore", "FILE [--dry-run]",
                                     "Restore from file: puts a backup back on the board, then reads it back.",
                                     setupRestore, runRestore};

} // namespace ctl
