// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every subcommand shares: the parsed command line, the board once connected, the host
// record, and the one-line failure reports with their exit codes.

#include "device/hostrecord.h"
#include "device/keyboard.h"
#include "device/protocol/models.h"
#include "device/transport/commandcycle.h"
#include "keys/layouts.h"
#include "tools/ctl/ctl.h"

#include <QCommandLineParser>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>
#include <memory>
#include <vector>

namespace ctl {

// A command's outcome before it becomes an exit code.
struct Outcome
{
    int code = Done;
    static Outcome ok() { return {}; }
};

class Session
{
public:
    Session(QTextStream &out, QTextStream &err, bool json, const BoardSelection &selection,
            const BackendFactory &backend);
    ~Session();

    QTextStream &out;
    QTextStream &err;
    const bool json;
    const BoardSelection &selection() const { return m_selection; }

    // Installs the backend and discovers the board; false (after reporting) when none is there.
    // The board is then held open until the session ends (see BoardHold), unless hold is false:
    // the flasher needs it to itself.
    bool connect(bool hold = true);
    Keyboard &keyboard() { return *m_keyboard; }
    const models::BoardModel &model() const { return *m_model; }
    const std::vector<layouts::KeyDef> &layout() const { return *m_layout; }
    HostRecord &record() { return m_record; }
    UsbAccess *access() const { return UsbAccess::current(); }

    // Marks exactly the keys at these positions for the next command.
    void mark(const std::vector<int> &positions);

    // One line on the error stream, "orvanta-ctl: …", and the exit code that goes with it.
    int usage(const QString &message);
    // A command the board did not take: exit 3 when the board could not even be opened. One
    // line naming the cause (the board gone, or what the backend knows), then what was
    // written before it (see wrote()).
    int refused(const QString &what);
    int failed(const QString &message);
    // A part of the command that the board took, for the failure to list if one comes after.
    void wrote(const QString &what) { m_written << what; }
    QStringList written() const { return m_written; }
    // After a command the board accepted: one warning line when its values could not be noted
    // in the host record, so a later backup would lack them.
    void warnUnnoted();

    // Reads of what the board reports, false when the read failed or came back short.
    bool readModes();
    bool readTravels();

    void printJson(const QJsonObject &object);
    // Whether a JSON document went out; with --json a failure that printed none gets one
    // ({"error": {code, message, details}}) from run(), so scripts always read one document.
    bool printedJson() const { return m_printedJson; }
    // The first failure line of the command, without the program's name, and the lines that
    // detail it (verification differences).
    QString errorMessage() const { return m_error; }
    QStringList errorDetails() const { return m_details; }
    void addDetail(const QString &line) { m_details << line; }
    // Keeps message as the failure's name unless one came first; prints nothing.
    void noteError(const QString &message);

private:
    BoardSelection m_selection;
    BackendFactory m_backend;
    std::shared_ptr<void> m_installed;
    std::unique_ptr<Keyboard> m_keyboard;
    std::unique_ptr<BoardHold> m_hold;
    const models::BoardModel *m_model = nullptr;
    const std::vector<layouts::KeyDef> *m_layout = nullptr;
    HostRecord m_record;
    QStringList m_warned;
    bool m_printedJson = false;
    QString m_error;
    QStringList m_details;
    QStringList m_written;
    void listWritten();
};

// A subcommand: its options and arguments are set up on parser, then it runs.
struct Command
{
    const char *name;
    const char *synopsis;      // arguments after the name, for the overview
    const char *description;
    void (*setup)(QCommandLineParser &parser);
    int (*run)(Session &session, const QCommandLineParser &parser);
    // The help's usage line after "orvanta-ctl " for these arguments (null: name and synopsis).
    QString (*usage)(const QStringList &arguments) = nullptr;
};

const std::vector<Command> &commands();

// The command's arguments after its options. A negative number ("-1") is one of them, not an
// option: the parser is given it masked, and this gives it back.
QStringList positionals(const QCommandLineParser &parser);
QString optionValue(const QCommandLineParser &parser, const QString &name);

// Pieces the subcommands share.
QString travelText(quint16 count);
// A travel or sensitivity typed by the user: a number with at most two decimals within
// [min, max] hundredths; false with the reason otherwise.
bool parseTravel(const QString &text, int min, int max, const QString &what, quint16 &count, QString &error);
// A key name of the key-name table, whatever its case; empty when there is none.
QString canonicalCodeName(const QString &name);

} // namespace ctl
