// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the board accepted but cannot report back: rapid-trigger sensitivities and dead zones
// per key, and the lighting. Kept per model in the user's state folder
// ($XDG_STATE_HOME/orvanta/last-set-MODEL.json, else ~/.local/state/orvanta/…), so that a
// backup can carry them. Written only after the board accepted the value, and off the command's
// clock: the notes go to one writer thread of the process, in order, and every read (load) and
// the record's end wait for the notes before it, so no reader sees the record behind the board.

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <vector>

class HostRecord
{
public:
    struct RapidTrigger
    {
        quint16 press = 0;      // hundredths of a millimetre
        quint16 release = 0;
        quint16 deadZone = 0;
        bool operator==(const RapidTrigger &o) const
        {
            return press == o.press && release == o.release && deadZone == o.deadZone;
        }
        bool operator!=(const RapidTrigger &o) const { return !(*this == o); }
    };
    // Codes as sent; absent until first set.
    struct Lighting
    {
        std::optional<uchar> effect;
        std::optional<std::array<uchar, 3>> colour;
        std::optional<uchar> brightness;   // 0x30 to 0x36
        std::optional<uchar> speed;        // 0x21, 0x22, 0x24
        bool empty() const { return !effect && !colour && !brightness && !speed; }
    };
    // What one configuration holds: the board's current one, or a profile slot's.
    struct Configuration
    {
        std::map<uchar, RapidTrigger> rapidTrigger;   // by scan code
        Lighting lighting;
    };
    struct Values : Configuration
    {
        // What each profile slot held when it was last saved from here (1 to 4); a slot
        // missing was never saved from here.
        std::map<int, Configuration> profiles;
    };

    // folder: where the files live; empty for the default state folder.
    explicit HostRecord(const QString &folder = QString());
    // Waits for the notes still being written.
    ~HostRecord();
    HostRecord(const HostRecord &) = default;
    HostRecord &operator=(const HostRecord &) = default;

    static QString defaultFolder();
    QString filePath(const QString &model) const;

    // A missing or damaged file reads as nothing recorded; a value outside the model's limits
    // is ignored with a warning.
    Values load(const QString &model) const;
    // Writes the whole record at once; false when the file cannot be written, the old one kept
    // (errorString() says why).
    bool store(const QString &model, const Values &values) const;
    QString errorString() const;

    // The note* and forget calls return at once and are written in order; this waits for them.
    static void waitForNotes();

    void noteRapidTrigger(const QString &model, const std::vector<uchar> &scanCodes, const RapidTrigger &values) const;
    void noteEffect(const QString &model, uchar effect, const std::array<uchar, 3> &colour) const;
    // 0 in a field leaves that setting alone, as on the board.
    void noteBrightnessSpeed(const QString &model, uchar brightness, uchar speed) const;
    // The board stored its current values in profile slot: the slot now holds what is noted.
    void noteProfileSave(const QString &model, int slot) const;
    // The board switched to profile slot: its values are what the slot held when saved from
    // here, or unknown.
    void noteProfileApply(const QString &model, int slot) const;
    // The board went back to its factory settings, the slots' included: all of it is unknown.
    void noteFactoryRestore(const QString &model) const;

    // Waits for the notes, then tells why the last one that could not be written failed (the
    // old record was kept), once; empty when every note was written.
    static QString takeNoteFailure();

private:
    static void keep(const HostRecord &record, const QString &model, const Values &values);

    QString m_folder;
    mutable QString m_error;
};
