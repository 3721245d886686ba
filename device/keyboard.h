#pragma once
// The one native object through which the interface reaches the board: which model is
// attached, its key objects, and every device command as an invokable method. The commands
// are spread over device/keyboard_*.cpp by subject.

#include "device/protocol.h"
#include "keys/singlekey.h"

class HostRecord;

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Keyboard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<SingleKey*> usKeyList READ usKeyList WRITE setUsKeyList NOTIFY usKeyListChanged)
    Q_PROPERTY(int pid READ pid WRITE setPid NOTIFY pidChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)

public:
    // HID usages of the keyboard page (4 to 164, 224 to 231) and the board family's own codes.
    enum KeyCode {
        KEY_A = 4,
        KEY_B = 5,
        KEY_C = 6,
        KEY_D = 7,
        KEY_E = 8,
        KEY_F = 9,
        KEY_G = 10,
        KEY_H = 11,
        KEY_I = 12,
        KEY_J = 13,
        KEY_K = 14,
        KEY_L = 15,
        KEY_M = 16,
        KEY_N = 17,
        KEY_O = 18,
        KEY_P = 19,
        KEY_Q = 20,
        KEY_R = 21,
        KEY_S = 22,
        KEY_T = 23,
        KEY_U = 24,
        KEY_V = 25,
        KEY_W = 26,
        KEY_X = 27,
        KEY_Y = 28,
        KEY_Z = 29,
        KEY_1 = 30,
        KEY_2 = 31,
        KEY_3 = 32,
        KEY_4 = 33,
        KEY_5 = 34,
        KEY_6 = 35,
        KEY_7 = 36,
        KEY_8 = 37,
        KEY_9 = 38,
        KEY_0 = 39,
        KEY_ENTER = 40,
        KEY_ESC = 41,
        KEY_BSP = 42,
        KEY_TAB = 43,
        KEY_SPACE = 44,
        KEY_MINUS = 45,
        KEY_EQUAL = 46,
        KEY_LBKT = 47,
        KEY_RBKT = 48,
        KEY_STROKE = 49,
        KEY_EUR1 = 50,
        KEY_COLON = 51,
        KEY_QUOTE = 52,
        KEY_TILDE = 53,
        KEY_COMMA = 54,
        KEY_DOT = 55,
        KEY_SLASH = 56,
        KEY_CAP = 57,
        KEY_F1 = 58,
        KEY_F2 = 59,
        KEY_F3 = 60,
        KEY_F4 = 61,
        KEY_F5 = 62,
        KEY_F6 = 63,
        KEY_F7 = 64,
        KEY_F8 = 65,
        KEY_F9 = 66,
        KEY_F10 = 67,
        KEY_F11 = 68,
        KEY_F12 = 69,
        KEY_PRTSCR = 70,
        KEY_SCROLL = 71,
        KEY_PAUSE = 72,
        KEY_INS = 73,
        KEY_HOME = 74,
        KEY_PGUP = 75,
        KEY_DEL = 76,
        KEY_END = 77,
        KEY_PGDOWN = 78,
        KEY_RIGHT = 79,
        KEY_LEFT = 80,
        KEY_DOWN = 81,
        KEY_UP = 82,
        KEY_NUM = 83,
        KEY_KSLASH = 84,
        KEY_KSTAR = 85,
        KEY_KMINUS = 86,
        KEY_KPLUS = 87,
        KEY_KENTER = 88,
        KEY_K1 = 89,
        KEY_K2 = 90,
        KEY_K3 = 91,
        KEY_K4 = 92,
        KEY_K5 = 93,
        KEY_K6 = 94,
        KEY_K7 = 95,
        KEY_K8 = 96,
        KEY_K9 = 97,
        KEY_K0 = 98,
        KEY_KDOT = 99,
        KEY_EUR2 = 100,
        KEY_APP = 101,
        KEY_KPOWER = 102,
        KEY_KEQUAL = 103,
        KEY_F13 = 104,
        KEY_F14 = 105,
        KEY_F15 = 106,
        KEY_F16 = 107,
        KEY_F17 = 108,
        KEY_F18 = 109,
        KEY_F19 = 110,
        KEY_F20 = 111,
        KEY_F21 = 112,
        KEY_F22 = 113,
        KEY_F23 = 114,
        KEY_F24 = 115,
        KEY_F25 = 116,
        KEY_F26 = 117,
        KEY_KEXE = 116,
        KEY_KHELP = 117,
        KEY_KMENU = 118,
        KEY_KSEL = 119,
        KEY_KSTOP = 120,
        KEY_KAGAIN = 121,
        KEY_KUNDO = 122,
        KEY_KCUT = 123,
        KEY_KCOPY = 124,
        KEY_KPASTE = 125,
        KEY_KFIND = 126,
        KEY_KMUTE = 127,
        KEY_KVOLUP = 128,
        KEY_KVOLDN = 129,
        KEY_KCAP = 130,
        KEY_KNUM = 131,
        KEY_KSLK = 132,
        KEY_KCOMMA = 133,
        KEY_KEQS = 134,
        KEY_INTL1 = 135,
        KEY_INTL2 = 136,
        KEY_INTL3 = 137,
        KEY_INTL4 = 138,
        KEY_INTL5 = 139,
        KEY_INTL6 = 140,
        KEY_INTL7 = 141,
        KEY_INTL8 = 142,
        KEY_INTL9 = 143,
        KEY_LANG1 = 144,
        KEY_LANG2 = 145,
        KEY_LANG3 = 146,
        KEY_LANG4 = 147,
        KEY_LANG5 = 148,
        KEY_LANG6 = 149,
        KEY_LANG7 = 150,
        KEY_LANG8 = 151,
        KEY_LANG9 = 152,
        KEY_KERASE = 153,
        KEY_KATT = 154,
        KEY_KCAN = 155,
        KEY_KCLEAR = 156,
        KEY_KPRIOR = 157,
        KEY_KRET = 158,
        KEY_KSEP = 159,
        KEY_KOUT = 160,
        KEY_KOPER = 161,
        KEY_KCLRAG = 162,
        KEY_KCRSEL = 163,
        KEY_KEXSEL = 164,
        KEY_BREAK = 165,
        KEY_SYSRQ = 166,
        KEY_ELSHIFT = 167,
        KEY_ERSHIFT = 168,
        KEY_TYINC = 169,
        KEY_TYDEC = 170,
        KEY_TYDEF = 171,
        KEY_TDINC = 172,
        KEY_TDDEC = 173,
        KEY_TDDEF = 174,
        KEY_WINLK = 175,
        KEY_LCTRL = 224,
        KEY_LSHIFT = 225,
        KEY_LALT = 226,
        KEY_LWIN = 227,
        KEY_RCTRL = 228,
        KEY_RSHIFT = 229,
        KEY_RALT = 230,
        KEY_RWIN = 231,
        KEY_LOPT = 226,
        KEY_LCMD = 227,
        KEY_ROPT = 230,
        KEY_RCMD = 231,
        KEY_FN = 240,
        KEY_NXTTK = 192,
        KEY_PRETK = 193,
        KEY_STOP = 194,
        KEY_PLAY = 195,
        KEY_MUTE = 196,
        KEY_BLUP = 197,
        KEY_BLDN = 198,
        KEY_VOLUP = 199,
        KEY_VOLDN = 200,
        KEY_BASSUP = 201,
        KEY_BASSDN = 202,
        KEY_TREUP = 203,
        KEY_TREDN = 204,
        KEY_MSEL = 205,
        KEY_MAIL = 206,
        KEY_CAL = 207,
        KEY_MYCOM = 208,
        KEY_W3SRCH = 209,
        KEY_W3HOME = 210,
        KEY_W3BWD = 211,
        KEY_W3FWD = 212,
        KEY_W3STOP = 213,
        KEY_W3RFSH = 214,
        KEY_W3FAV = 215,
    };
    Q_ENUM(KeyCode)

    explicit Keyboard(QObject *parent = nullptr);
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
    Q_INVOKABLE QString getFirmwareVer();
    // filePath: a local path, or a file URL such as the file dialog gives.
    Q_INVOKABLE bool updateFirmware(QString filePath, int pid);
    // Why the last update failed, in the flasher's words; empty after a success.
    Q_INVOKABLE QString firmwareUpdateError() const;
    Q_INVOKABLE void myFunction(QString msg);

    // Where accepted values the board cannot report are noted (none: not noted). The caller
    // keeps ownership.
    void setHostRecord(const HostRecord *record) { m_record = record; }
    const HostRecord *hostRecord() const { return m_record; }

    static constexpr const uchar (&kFactoryRestoreCode)[2] = protocol::kFactoryRestoreCode;

signals:
    void pidChanged();
    void usKeyListChanged();
    void modeChanged();

private:
    void appendKeys(int count);
    // One-frame command in its own open-exchange-close cycle; reply bytes go to *reply when given.
    bool sendOne(const QByteArray &frame, QByteArray *reply = nullptr);
    QByteArray keyModeFrame(uchar mode, bool keepMultiCode) const;
    void noteRapidTrigger(quint16 down, quint16 up, quint16 zone) const;
    // Runs the flasher on the image; empty when its log holds the success line, else why not.
    QString runFlasher(const QString &imagePath, int pid);

    QString m_mode;
    int m_pid = 0;
    QString m_firmwareUpdateError;
    QList<SingleKey*> m_usKeyList;
    const HostRecord *m_record = nullptr;
};
