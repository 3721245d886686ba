// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole board as one versioned JSON document: what the board reports (every key's mode,
// travel and multi-code codes, anti-shake, report rate), what only this computer knows (the
// host record's sensitivities and lighting, marked "last set here", and the profile store's
// four descriptions), and the commands that put it back, the same the panels send.

#include "device/hostrecord.h"
#include "device/protocol/settingvalues.h"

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
    // Seven names, "NoEvent" for none: a multi-code key's codes, or the binding a key in another
    // mode still holds from when it was one (the board keeps it, and uses it again should the
    // key go back to mode 3); empty for none.
    QVariantList codes;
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
// How a mode reads to a user ("fixed", "rapid-trigger"), translated where a translator is.
QString modeText(int mode);
QString slotDepthText(int slot);         // 0-based slot: "0.5" … "3.5"
QJsonObject codesJson(const QVariantList &names);   // depth -> name, empty slots left out
QString codesText(const QVariantList &names);       // "0.5=A 2.0=Escape"

// Per-key reads that tell a short or failed reply from a good one.
bool readModes(Keyboard &kb);
bool readTravels(Keyboard &kb);

// What a backup of snapshot cannot hold because this computer does not know it, one line each
// ("rapid-trigger sensitivities unknown for 68 keys"), said before the user relies on it.
QStringList unknowns(const Snapshot &snapshot);

QJsonObject toJson(const Snapshot &snapshot);
QByteArray toDocument(const Snapshot &snapshot);
// Checks a whole document; false with the reason. Nothing about the board is asked.
bool fromDocument(const QByteArray &data, Snapshot &out, QString *error);

// Whether a backup fits a board of model: the same layout. A note when the model differs.
bool fits(const Snapshot &backup, const QString &model, QString *refusal, QString *note);

// One command of a restore, in the order the restore sends it, with what it sends.
struct Step
{
    enum class Command {
        Travels,          // the travel frame: mode 1 and a travel for keys
        Shake,            // anti-shake mode for keys
        RapidTrigger,     // rapid trigger with one set of values for keys
        MultiCode,        // one key's codes (the key modes are read first, as the advanced tab does)
        Binding,          // the codes a key in another mode holds, its mode left as it is
        AntiShake,        // the board's anti-shake level
        ReportRate,
        LightEffect,
        LightBrightness,
        LightSpeed,
        Description,      // a profile slot's description in the profile store; no frame
    };
    Command command = Command::Travels;
    std::vector<int> keys;            // the key positions the command selects
    std::vector<quint16> travels;     // Travels: the wanted travel of every key
    HostRecord::RapidTrigger rapidTrigger;
    QVariantList codes;               // MultiCode: seven names
    uchar code = 0;                   // the level's, rate's, effect's, brightness's or speed's code
    settingvalues::Colour colour{};   // LightEffect: as sent, black for an effect without colour
    int slot = 0;                     // Description: 1 to 4
    Profile description;              // Description: both blocks "未设定" clears the slot
    QString text;                     // what it does, for the user
    QString failure;                  // what a refusal names: "the travels"

    bool operator==(const Step &o) const;
    bool operator!=(const Step &o) const { return !(*this == o); }
};

// What restoring target over current does: the changes a user reads, one line each, and the
// steps that make them, computed once; the dry run and the confirmation show it, the restore
// carries it out.
struct Plan
{
    QStringList changes;
    std::vector<Step> steps;
    QStringList notes;   // what the steps cannot put back exactly, said when they are carried out
};
Plan plan(const Snapshot &current, const Snapshot &target);

// Carries out plan's steps in order on kb. performed gets each step once it has been sent and
// accepted. False at the first refused step, with its failure in *failed. What this computer
// could not keep (a description the profile store refused, a host-record note) goes to
// *unkept, one line each, and does not stop the steps after it.
bool carryOut(Keyboard &kb, const Plan &plan, std::vector<Step> *performed, QString *failed,
              QStringList *unkept = nullptr);

// What the board reports that differs from target, one line each (empty: matches).
QStringList mismatches(const Snapshot &board, const Snapshot &target);

// A checked backup put back on kb's board: fit, read, what changes, write, read back.
struct RestoreResult
{
    enum Outcome {
        DoesNotFit,   // reason; nothing was sent
        ReadFailed,   // reason names the query; nothing was written
        NothingToDo,
        DryRun,       // plan holds what a restore would do
        WriteFailed,  // reason names the command the board refused
        Mismatch,     // written, but the read-back differs: mismatches
        Restored,
    };
    Outcome outcome = DoesNotFit;
    QString reason;
    Plan plan;
    std::vector<Step> performed;   // the plan's steps carried out, in order
    QStringList notes;
    QStringList mismatches;
    QStringList unkept;            // what this computer could not keep (see carryOut)
    // Whether a description of the backup is missing from the profile store.
    bool descriptionsUnkept() const;
};
RestoreResult restore(Keyboard &kb, const HostRecord *record, const Snapshot &backup, bool dryRun);

} // namespace boardbackup
