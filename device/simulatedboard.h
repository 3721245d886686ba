#pragma once
// A model of one board of the family, answering every opcode the way the firmware does. Its
// flash memory is a JSON file: read at every (outermost) open and by find, written back at the
// outermost close when a command changed something, so a restarted program finds what was set
// and other processes (the flasher, the plug command) can change the board between two
// commands. Writing once per command rather than once per frame keeps a command of a few hundred
// frames from spending its time rewriting the file.

#include "device/protocol.h"
#include "device/usbaccess.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <array>
#include <map>
#include <vector>

class SimulatedBoard final : public UsbAccess
{
public:
    static constexpr int kSlots = protocol::kMultiCodeSlots;
    static constexpr int kProfiles = protocol::kProfileSlots;
    static constexpr int kDefaultCalibrationMs = 3000;

    // Everything the board keeps, as stored in its flash file.
    struct Settings
    {
        std::vector<uchar> keyModes;        // per key in layout order, a protocol::KeyMode
        std::vector<quint16> travels;       // per key, hundredths of a millimetre
        std::map<uchar, std::array<quint16, 2>> rapidTrigger;  // scan code -> press, release sensitivity
        std::map<uchar, quint16> deadZones;                    // scan code -> dead zone
        std::map<uchar, std::array<uchar, kSlots>> multiCodes; // scan code -> code per depth slot
        uchar antiShake = 1;                // level 1 to 3
        uchar reportRate = 1;               // 1, 2, 4 or 8 (kHz)
        uchar effect = 0x30;                // backlight effect code (0x30: off)
        std::array<uchar, 3> colour{{0, 255, 128}};
        uchar brightness = 0x33;
        uchar speed = 0x22;

        bool operator==(const Settings &o) const;
    };

    struct State
    {
        QString model;
        quint32 pid = 0;
        bool plugged = true;
        QString version;                    // what the query library reports
        Settings current;
        std::array<Settings, kProfiles> profiles;
        int activeProfile = 1;
        std::vector<uchar> calibrationKeys;
        qint64 calibrationEndsAt = 0;       // ms since the epoch; 0 when not calibrating
        int calibrationMs = kDefaultCalibrationMs;
    };

    // model is one of TX11A, TX11B, PL33, NR22A. A missing or damaged file, or one that holds
    // another model, reads as a fresh board.
    SimulatedBoard(const QString &model, const QString &flashPath);
    ~SimulatedBoard() override;

    static State freshState(const QString &model);
    static QString defaultFlashPath(const QString &model);
    static QString defaultVersion(const QString &model);

    // UsbAccess
    void open(quint32 vendorId, quint32 productId) override;
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override;
    void close() override;
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override;
    void getFirmwareVersion(char *version) override;
    QString location() const override { return QStringLiteral("simulated ") + m_path; }

    QString model() const { return m_model; }
    QString flashPath() const { return m_path; }
    quint32 pid() const;

    // The flash contents: as the file holds them now, or while open, as the open command has
    // made them so far.
    State state() const;
    void setState(const State &state);

    // Plugging is a flag in the flash file, so another process can flip it.
    void setPlugged(bool plugged);
    bool isPlugged() const;
    // What the flasher writes: the version the new image reports. Fails when unplugged.
    bool writeFirmware(const QString &version);

    // Fault injection for tests: the nth exchange from now fails (1 = the next one, 0 = none);
    // replies are cut to at most maxLength bytes (-1 = whole).
    void failExchange(int nth) { m_failCountdown = nth; }
    void truncateReplies(int maxLength) { m_truncateTo = maxLength; }
    // A board that accepts every well-formed frame but keeps nothing a frame changes, for
    // read-back checks. Also on when ORVANTA_BOARD_IGNORE_WRITES=1 is set at construction.
    void ignoreWrites(bool on) { m_ignoreWrites = on; }

    // Number of currently nested opens; 0 when closed.
    int openDepth() const { return m_openDepth; }

    static QJsonObject toJson(const State &state);
    static bool fromJson(const QJsonObject &json, const QString &model, State &state);

private:
    State load() const;
    void store(const State &state) const;
    // Writes what the open command changed.
    void flush();
    // One frame as the firmware handles it: false, with state untouched, for a malformed or
    // unknown frame.
    bool apply(State &state, const QByteArray &frame, QByteArray &reply) const;

    QString m_model;
    QString m_path;
    int m_openDepth = 0;
    bool m_opened = false;   // the outermost open named this board
    State m_cached;          // the state read at the outermost open, with the command's changes
    bool m_dirty = false;    // m_cached holds changes the file does not have yet
    int m_failCountdown = 0;
    int m_truncateTo = -1;
    bool m_ignoreWrites = false;
};
