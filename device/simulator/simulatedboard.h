// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A model of one board of the family, answering every opcode the way the firmware does. Its
// flash memory is a JSON file that other processes (the flasher, orvanta-board, a second
// program) share:
// - a command (outermost open to close) holds the board's lock, so another program's change
//   waits until the command has closed and then lands on top of what the command did;
// - the file is read at the outermost open (unless it is still the version this object last
//   read or wrote) and written back after the close when the command changed something:
//   nothing of the file's is done between frames but what the first change needs, a file made
//   for the next version, so that a flash that cannot be written refuses the frame that would
//   change it. The close hands the writing, with the board's lock, to a thread of its own and
//   returns; whatever comes next to the file waits for it (this object's next call, a reader
//   in this process, another program's command through the lock);
// - every write replaces the file in one step, so a reader never sees half a file;
// - the cable (the plugged flag) is written without waiting for a running command. Every
//   writer moves a shared change count on (flashfile::ChangeCount), which the command reads
//   from memory at each exchange: the file is looked at again only when it moved.

#include "device/simulator/flashfile.h"
#include "device/simulator/flashstate.h"
#include "device/transport/usbaccess.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <array>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <vector>

class SimulatedBoard final : public UsbAccess
{
public:
    static constexpr int kSlots = flashstate::kSlots;
    static constexpr int kProfiles = flashstate::kProfiles;
    static constexpr int kDefaultCalibrationMs = flashstate::kDefaultCalibrationMs;

    using Settings = flashstate::Settings;
    using State = flashstate::State;

    // model is one of TX11A, TX11B, PL33, NR22A. A missing file reads as a fresh board; one
    // that holds another model is first kept as FILE.MODEL.json, a damaged one as FILE.damaged,
    // each numbered (FILE.damaged.1) rather than replacing one kept before.
    SimulatedBoard(const QString &model, const QString &flashPath);
    ~SimulatedBoard() override;

    static State freshState(const QString &model) { return flashstate::fresh(model); }
    static QString defaultFlashPath(const QString &model);
    static QString defaultVersion(const QString &model) { return flashstate::defaultVersion(model); }

    // UsbAccess
    void open(quint32 vendorId, quint32 productId) override;
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override;
    void close() override;
    bool boardGone() const override { return m_gone; }
    QString exchangeError() const override { return m_exchangeError; }
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override;
    void getFirmwareVersion(char *version) override;
    QString location() const override { return QStringLiteral("simulated ") + m_path; }

    QString model() const { return m_model; }
    QString flashPath() const { return m_path; }
    quint32 pid() const;

    // The flash contents: as the file holds them now, or while open, as the open command has
    // made them so far.
    State state() const;
    // Replaces the flash contents (waiting for another program's command); false when the file
    // cannot be written.
    bool setState(const State &state);

    // Plugging is a flag in the flash file, so another process can flip it; it takes effect at
    // the next exchange of a running command. False when the file cannot be written.
    bool setPlugged(bool plugged);
    bool isPlugged() const;
    // What the flasher writes: the version the new image reports. Fails when unplugged, when
    // another program's command holds the board too long, or when the file cannot be written;
    // *why (when given) then says which.
    bool writeFirmware(const QString &version, QString *why = nullptr);

    // Fault injection for tests: the nth exchange from now fails (1 = the next one, 0 = none);
    // replies are cut to at most maxLength bytes (-1 = whole).
    void failExchange(int nth) { m_failCountdown = nth; }
    void truncateReplies(int maxLength) { m_truncateTo = maxLength; }
    // A board that accepts every well-formed frame but keeps nothing a frame changes, for
    // read-back checks. Also on when ORVANTA_BOARD_IGNORE_WRITES=1 is set at construction.
    void ignoreWrites(bool on) { m_ignoreWrites = on; }
    // The cable is pulled after the nth exchange from now that the board answers (0 = never),
    // for this object only: a partial command. Also set by ORVANTA_BOARD_UNPLUG_AFTER=N at
    // construction, for a board made in another process.
    void unplugAfter(int nth) { m_unplugCountdown = nth; }

    // The board stays listed but its opens fail with this errno (EACCES: no permission on the
    // node, EBUSY: held by another program), as a real one without the udev rule; 0 opens.
    void refuseOpen(int error) { m_refuseOpen = error; }
    QString openError() const override;
    bool findUnopenable(quint32 vendorId, const quint32 *productIds, quint32 count, OpenProblem *problem) override;

    // Number of currently nested opens; 0 when closed.
    int openDepth() const { return m_openDepth; }
    // Waits until what the last command changed is in the file (every other call waits too).
    void waitUntilWritten() const;

    static QJsonObject toJson(const State &state);
    static bool fromJson(const QJsonObject &json, const QString &model, State &state);

    // How long a command or a writer waits for another program's command.
    static constexpr int kLockWaitMs = 10'000;
    // A larger flash file is damaged, not read: the largest image is a few KiB.
    static constexpr qint64 kMaxFlashBytes = 1 << 20;

private:
    enum class Read { Ok, Missing, Damaged };
    // The file as it is now; a damaged one is kept aside (under the write lock) and reads fresh.
    State load() const;
    Read read(State &state) const;
    // The model of a whole flash image of another model in path; empty for anything else.
    QString otherModelIn(const QString &path) const;
    void setAside() const;
    bool store(const State &state) const;
    // Whether the cable is in now, read again only when the file has been replaced.
    bool cablePlugged() const;
    // Read, change and write the file under the board's lock (held already while open).
    bool update(const std::function<bool(State &)> &change, bool waitForCommand);
    // Writes what the open command changed.
    void flush();

    QString m_model;
    QString m_path;
    mutable flashfile::Lock m_commandLock;  // held by a command, and by writers of the contents
    mutable flashfile::Lock m_writeLock;    // held by every writer of the file, briefly
    mutable flashfile::Stamp m_stamp;       // the file as this object last read or wrote it
    mutable bool m_plugged = true;          // the cable, as of m_stamp
    mutable flashfile::ChangeCount m_changes;  // moved on by every writer of the file
    mutable quint64 m_seenChanges = 0;      // the count as of m_stamp
    mutable bool m_known = false;           // m_knownState is what the file at m_stamp holds
    mutable State m_knownState;
    // After a writer of this object replaced (or failed to replace) the file.
    void wrote(const State *written) const;
    int m_openDepth = 0;
    bool m_opened = false;   // the outermost open named this board and got its lock
    State m_cached;          // the state read at the outermost open, with the command's changes
    State m_before;          // m_cached before the frame now handled
    bool m_dirty = false;    // m_cached holds changes the file does not have yet
    std::unique_ptr<flashfile::Replacement> m_pending;  // the next file, from the first change
    // The writing after a close; while it runs it alone touches the members above.
    mutable std::future<void> m_writing;
    bool m_gone = false;     // the last exchange found the cable pulled
    QString m_exchangeError; // why the last exchange failed, when the flash file was the cause
    int m_failCountdown = 0;
    int m_unplugCountdown = 0;
    bool m_pulled = false;   // unplugAfter() has run out
    int m_truncateTo = -1;
    bool m_ignoreWrites = false;
    mutable QString m_updateError;   // why the last update() failed, when not the change's own doing
    int m_refuseOpen = 0;
};
