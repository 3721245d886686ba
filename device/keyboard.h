// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one native object through which the interface reaches the board: which model is
// attached, its key objects, and every device command as an invokable method. The commands
// are spread over device/keyboard_*.cpp by subject.

#include "device/protocol/protocol.h"
#include "keys/keycode.h"
#include "keys/singlekey.h"

class HostRecord;

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <vector>

class Keyboard : public KeyCodes
{
    Q_OBJECT
    Q_PROPERTY(QList<SingleKey*> usKeyList READ usKeyList WRITE setUsKeyList NOTIFY usKeyListChanged)
    Q_PROPERTY(int pid READ pid WRITE setPid NOTIFY pidChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    // Whether the last read of the keys (travels, modes, the summary) got the board's answer
    // in full; a page fills nothing from a read that failed.
    Q_PROPERTY(bool lastReadOk READ lastReadOk NOTIFY lastReadOkChanged)

public:
    explicit Keyboard(QObject *parent = nullptr);
    // A keyboard that looks for no board at construction: a copy that carries out commands for
    // another one, taking its state from a snapshot (see CommandRunner).
    struct NoDiscovery {};
    explicit Keyboard(NoDiscovery, QObject *parent = nullptr);
    ~Keyboard() override;

    QList<SingleKey*> usKeyList() const;
    void setUsKeyList(const QList<SingleKey*> &list);
    // Reading pid runs a discovery first, so QML always sees the board attached now. A
    // discovery that finds nothing keeps the identifier of the board found before.
    int pid();
    void setPid(int pid);
    QString mode() const;
    void setMode(const QString &mode);

    Q_INVOKABLE void createPL33Keys();
    Q_INVOKABLE void createNR22AKeys();
    // The board went away: the key list empties before a layout is built for the board found
    // next. Its key objects live on (QML may still hold them) and the next build takes them
    // again, blank.
    Q_INVOKABLE void releaseKeys();
    bool lastReadOk() const { return m_lastReadOk; }
    // What this computer last set this model's lighting to (or the factory's, after a factory
    // restore from here), as the host record holds it: {effect, colour "r,g,b", brightness 0-6,
    // speed position 0-2}, each member only when recorded; empty without a record or for a
    // model without lighting.
    Q_INVOKABLE QVariantMap recordedLighting() const;
    Q_INVOKABLE bool getCurrentKeyboard();
    Q_INVOKABLE bool triggleDepthCommand();
    Q_INVOKABLE bool multiCodeCommand(QVariantMap map);
    Q_INVOKABLE bool setRtModeCommand(QString downDeep, QString upDeep, QString deadZone);
    Q_INVOKABLE bool shakeCommand();
    Q_INVOKABLE bool setBacklitEffect(uchar effect, uchar r, uchar g, uchar b);
    Q_INVOKABLE bool setLampBrightnessSpeed(uchar brightness, uchar speed);
    Q_INVOKABLE bool setAntiShake(uchar v);
    Q_INVOKABLE bool setReportRate(uchar v);
    Q_INVOKABLE bool setAdjustAxoplast();
    Q_INVOKABLE bool setFavorite(uchar index, uchar cmd);
    Q_INVOKABLE bool setFactoryMode();
    Q_INVOKABLE bool setDeadZone(uchar v);
    Q_INVOKABLE void getKeyDepthValue();
    Q_INVOKABLE QVariantList getMultiCodeValue(int index);
    Q_INVOKABLE QVariantList getConfigurationInfo();
    Q_INVOKABLE void getPressKeyModel();
    Q_INVOKABLE uchar getAntiShake();
    Q_INVOKABLE uchar getReportRate();
    Q_INVOKABLE bool getAdjustAxoplastState();
    Q_INVOKABLE bool reset();
    // Both return false when the profile store could not be written.
    Q_INVOKABLE bool saveUserFavourite(int index, QString perform, QString adv);
    Q_INVOKABLE bool delUserFavourite(int index);
    Q_INVOKABLE QVariantMap getUserFavourite(int index);
    // The profile store, UserFavourite.ini in the configuration folder of a program named
    // orvanta, shared by the window and orvanta-ctl (on Windows the program folder's file while
    // there is one).
    static QString profileStorePath();
    Q_INVOKABLE QString getFirmwareVer();
    // filePath: a local path, or a file URL such as the file dialog gives.
    Q_INVOKABLE bool updateFirmware(QString filePath, int pid);
    // Why the last update failed, in the flasher's words (translated where the translator knows
    // them); empty after a success.
    Q_INVOKABLE QString firmwareUpdateError() const;
    // What the flasher reads in an image before writing it: {ok, productId, model (empty for
    // a product no model has), version; or ok false and error, in the flasher's words}.
    Q_INVOKABLE QVariantMap firmwareImageInfo(QString filePath);
    Q_INVOKABLE void myFunction(QString msg);
    // Why a value the board accepted since the last call could not be noted in the host record
    // (so a backup will lack it); empty when every note was written. Waits for the notes.
    Q_INVOKABLE QString hostRecordError() const;

    // How far the last command of many frames got: keys (or frames) done of all it meant to
    // send, and whether it stopped early because the board went away. {done, total, boardGone}
    Q_INVOKABLE QVariantMap lastProgress() const;
    struct Progress
    {
        int done = 0;
        int total = 0;
        bool boardGone = false;
    };
    Progress progress() const { return m_progress; }
    void setProgress(const Progress &progress) { m_progress = progress; }
    // Told each step of a command of many frames, on the thread that runs the command.
    using ProgressSink = std::function<void(int done, int total)>;
    void setProgressSink(ProgressSink sink) { m_progressSink = std::move(sink); }

    // Everything a command reads or writes, as a plain value another thread may hold.
    struct KeyValues
    {
        uchar index, slot, scanCode;
        QString deep, rtDownDeep, rtUpDeep, legend;
        bool allowMacro, allowTouchConfig;
        int keyMode;
        bool operator==(const KeyValues &o) const;
        bool operator!=(const KeyValues &o) const { return !(*this == o); }
    };
    struct Snapshot
    {
        int pid = 0;
        QString mode;
        QString firmwareUpdateError;
        Progress progress;
        bool lastReadOk = true;
        std::vector<KeyValues> keys;
    };
    Snapshot snapshot() const;
    // Takes the whole snapshot (making key objects as needed).
    void restore(const Snapshot &state);
    // Takes what differs between before and after, field by field: the results of a command
    // carried out elsewhere, leaving alone what changed here meanwhile.
    void applyChanges(const Snapshot &before, const Snapshot &after);

    // Where accepted values the board cannot report are noted (none: not noted). The caller
    // keeps ownership.
    void setHostRecord(const HostRecord *record) { m_record = record; }
    const HostRecord *hostRecord() const { return m_record; }

    static constexpr const uchar (&kFactoryRestoreCode)[2] = protocol::kFactoryRestoreCode;

signals:
    void pidChanged();
    void usKeyListChanged();
    void modeChanged();
    void lastReadOkChanged();

private:
    void appendKeys(int count);
    void setLastReadOk(bool ok);
    // One-frame command in its own open-exchange-close cycle; reply bytes go to *reply when given.
    bool sendOne(const QByteArray &frame, QByteArray *reply = nullptr);
    QByteArray keyModeFrame(uchar mode, bool keepMultiCode) const;
    void adoptModes(const QByteArray &modeFrame);
    void beginProgress(int total);
    void step(int done);
    void noteRapidTrigger(quint16 down, quint16 up, quint16 zone) const;
    // Runs the flasher on the image; empty when its log holds the success line, else why not.
    QString runFlasher(const QString &imagePath, int pid);

    QString m_mode;
    int m_pid = 0;
    QString m_firmwareUpdateError;
    QList<SingleKey*> m_usKeyList;
    QList<SingleKey*> m_releasedKeys;
    bool m_lastReadOk = true;
    const HostRecord *m_record = nullptr;
    Progress m_progress;
    ProgressSink m_progressSink;
};
