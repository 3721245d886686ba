#pragma once
// A whole board as one versioned JSON document: what the board reports (every key's mode,
// travel and multi-code codes, anti-shake, report rate), what only this computer knows (the
// host record's sensitivities and lighting, marked "last set here", and the profile store's
// four descriptions), and the commands that put it back, the same the panels send.

#include "device/hostrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

class Keyboard;

namespace boardbackup {

constexpr int kFormatVersion = 1;
extern const char kFormatName[];    // "orvanta-backup"
extern const char kLastSetHere[];   // "last set here"

struct KeyState
{
    QString legend;
    uchar scanCode = 0;
    int mode = 0;
    quint16 travel = 0;
    QVariantList codes;                                   // mode 3 only: seven names, "NoEvent" for none
    std::optional<HostRecord::RapidTrigger> rapidTrigger; // from the host record
};

struct Profile
{
    QString perform;
    QString adv;
};

struct Snapshot
{
    QString model;
    quint32 pid = 0;
    QString firmware;
    QDateTime date;
    std::vector<KeyState> keys;
    uchar antiShake = 0;     // as the board reports it: 1 to 3
    uchar reportRate = 0;    // 1, 2, 4 or 8
    HostRecord::Lighting lighting;
    std::array<Profile, 4> profiles;
};

// Reads the board through kb (which must have its layout built), the host record (may be null)
// and the profile store. False with what failed in *failed.
bool read(Keyboard &kb, const HostRecord *record, Snapshot &out, QString *failed);

// How modes and multi-code codes are written, in backups and on the command line.
QString modeName(int mode);
int modeFromName(const QString &name);   // 0 for none
QString slotDepthText(int slot);         // 0-based slot: "0.5" … "3.5"
QJsonObject codesJson(const QVariantList &names);   // depth -> name, empty slots left out
QString codesText(const QVariantList &names);       // "0.5=A 2.0=Escape"

// Per-key reads that tell a short or failed reply from a good one.
bool readModes(Keyboard &kb);
bool readTravels(Keyboard &kb);

QJsonObject toJson(const Snapshot &snapshot);
QByteArray toDocument(const Snapshot &snapshot);
// Checks a whole document; false with the reason. Nothing about the board is asked.
bool fromDocument(const QByteArray &data, Snapshot &out, QString *error);

// Whether a backup fits a board of model: the same layout. A note when the model differs.
bool fits(const Snapshot &backup, const QString &model, QString *refusal, QString *note);

// What restoring target over current would change, one line each.
QStringList changes(const Snapshot &current, const Snapshot &target);

// Writes what differs with the panels' commands. Notes say what could not be put back exactly.
// False with the command that failed.
bool write(Keyboard &kb, const Snapshot &current, const Snapshot &target, QStringList *notes, QString *failed);

// What the board reports that differs from target, one line each (empty: matches).
QStringList mismatches(const Snapshot &board, const Snapshot &target);

// A checked backup put back on kb's board: fit, read, what changes, write, read back.
struct RestoreResult
{
    enum Outcome {
        DoesNotFit,   // reason; nothing was sent
        ReadFailed,   // reason names the query; nothing was written
        NothingToDo,
        DryRun,       // changes lists what a restore would write
        WriteFailed,  // reason names the command the board refused
        Mismatch,     // written, but the read-back differs: mismatches
        Restored,
    };
    Outcome outcome = DoesNotFit;
    QString reason;
    QStringList changes;
    QStringList notes;
    QStringList mismatches;
};
RestoreResult restore(Keyboard &kb, const HostRecord *record, const Snapshot &backup, bool dryRun);

} // namespace boardbackup
