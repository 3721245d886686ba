// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a QML test sees of the simulated board: the trace of every call that crossed the wire,
// the board's flash contents, and its faults. Exposed to every test as the context property
// "TestBoard".

#include "device/hostrecord.h"
#include "device/simulator/cablemonitor.h"
#include "device/simulator/simulatedboard.h"
#include "tests/support/fakeudevmonitor.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

class TestBoard : public QObject
{
    Q_OBJECT
public:
    TestBoard(SimulatedBoard *board, QStringList *lines, QStringList *messages, FakeUdevMonitor *monitor,
              QObject *parent = nullptr);
    ~TestBoard() override;

    // Every trace line since the last clear(), with "pause N" for each pause between frames.
    Q_INVOKABLE QStringList lines() const;
    // Only the frames sent, as hex ("59 00"), in order.
    Q_INVOKABLE QStringList frames() const;
    // Debug and warning output of the program since the last clear(), one message per entry
    // (console.log's and qDebug's alike). Qt Test takes the output over when a test case
    // starts, so recording starts with the first call of recordMessages(), lines(),
    // messages() or clear() from the test: call one at the top of initTestCase().
    Q_INVOKABLE QStringList messages() const;
    Q_INVOKABLE static void recordMessages();
    Q_INVOKABLE void clear();

    Q_INVOKABLE QString model() const;
    Q_INVOKABLE void setPlugged(bool plugged);
    Q_INVOKABLE void failExchange(int nth);
    Q_INVOKABLE void truncateReplies(int maxLength);
    // The board stays listed but cannot be opened: an errno (13 no permission, 16 busy), 0 opens.
    Q_INVOKABLE void refuseOpen(int error);

    // The flash file as JSON (see SimulatedBoard::toJson); setState() writes such an object
    // back and returns false when the board refuses it.
    Q_INVOKABLE QVariantMap state() const;
    Q_INVOKABLE bool setState(const QVariantMap &state);

    // Shortcuts for the settings tests set most often; index is the position in the key list.
    Q_INVOKABLE void setKeyMode(int index, int mode);
    Q_INVOKABLE void setTravel(int index, int hundredths);
    // codes: up to seven key codes, by depth slot; missing slots are 0 (none).
    Q_INVOKABLE void setMultiCodes(int scanCode, const QVariantList &codes);
    // A file URL in the board's private folder, for files a test has the program write.
    Q_INVOKABLE QString fileUrl(const QString &name) const;

    // false: the profile store becomes a folder, the file (if any) put aside; true: the file
    // is back as it was. Returns whether that worked.
    Q_INVOKABLE static bool setStoreWritable(bool writable);
    // false: the host record's file cannot be written: a folder takes its name (root ignores
    // a read-only folder), the file put aside; true: the file is back as it was.
    Q_INVOKABLE bool setHostRecordWritable(bool writable);
    void setStateFolder(const QString &folder) { m_stateFolder = folder; }

    // Board commands run on the command runner's thread. Every call above first waits, with
    // the event loop running, until the runner has ended what it was asked (callbacks
    // included), so the tests read the wire and the board as the user would after the command;
    // settle() waits the same way by itself.
    Q_INVOKABLE void settle() const;
    // Whether each input event to a window first waits the same way (default true).
    Q_PROPERTY(bool waitsBeforeInput READ waitsBeforeInput WRITE setWaitsBeforeInput)
    bool waitsBeforeInput() const { return m_waitsBeforeInput; }
    void setWaitsBeforeInput(bool on) { m_waitsBeforeInput = on; }
    // Pauses between frames take their real time (default false: recorded only).
    Q_PROPERTY(bool realPauses READ realPauses WRITE setRealPauses)
    bool realPauses() const { return m_realPauses; }
    void setRealPauses(bool on) { m_realPauses = on; }
    // The cable pulled from outside, as orvanta-board pulls it, without waiting for a command.
    Q_INVOKABLE void pullCable();
    // The window's DeviceMonitor is a fake udev monitor: udevEvent() sends it an event as udev
    // would ("add", "hidraw", "0003:00000F39:00000D68"). With watchesCable the simulated
    // board's cable is watched too, as the program watches it (off by default: most tests
    // pull the cable only to fail a command).
    Q_INVOKABLE void udevEvent(const QString &action, const QString &subsystem, const QString &hidId = QString());
    Q_PROPERTY(bool watchesCable READ watchesCable WRITE setWatchesCable)
    // The host record of what this computer set: lighting {effect, colour "r,g,b", brightness
    // 0-6, speed 0-2}, each member optional, written as the record's own note would; an empty
    // map leaves no record of this model at all.
    Q_INVOKABLE bool setRecordedLighting(const QVariantMap &lighting);
    void setHostRecord(const HostRecord *record) { m_record = record; }
    bool watchesCable() const { return m_cable != nullptr; }
    void setWatchesCable(bool on);
    void setIdle(std::function<bool()> idle) { m_idle = std::move(idle); }

private:
    SimulatedBoard *m_board;
    QStringList *m_lines;
    QStringList *m_messages;
    std::function<bool()> m_idle;
    QString m_stateFolder;
    FakeUdevMonitor *m_monitor;
    const HostRecord *m_record = nullptr;
    std::unique_ptr<CableMonitor> m_cable;
    bool m_waitsBeforeInput = true;
    std::atomic<bool> m_realPauses{false};   // read on the runner's thread
};
