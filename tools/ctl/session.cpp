// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ctl/session.h"

#include "device/backup/boardbackup.h"
#include "keys/keynames.h"
#include "keys/traveltext.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace ctl {

namespace {

// Turns a command line into one subcommand run and an exit code. run() reads the global options,
// finds the command in commands(), parses its own arguments and hands its run function a Session.
// The session carries the board, the output streams and the record of what went wrong; a command
// has to call connect() before it uses the keyboard, model or layout. Failure helpers print to the
// error stream, keep the first message and return the exit code, from which run() builds the JSON
// error document if the command printed none.
const char kProgram[] = "orvanta-ctl";

QString overview()
{
    QString text = QStringLiteral(
        "Usage: orvanta-ctl [--simulate[=MODEL]] [--json] COMMAND [ARGUMENTS]\n"
        "Reads and changes a TX11A, TX11B, PL33 or NR22A keyboard.\n"
        "\n"
        "Global options (before the command):\n"
        "  --simulate[=MODEL]  the simulated board (TX11A unless MODEL is given) instead of\n"
        "                      real boards through hidapi\n"
        "  --json              print results as JSON\n"
        "  --help              show this text; COMMAND --help explains one command\n"
        "  --version           show the version\n"
        "\n"
        "Commands:\n");
    for (const Command &c : commands())
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.synopsis), QString::fromUtf8(c.description));
    text += QStringLiteral(
        "\n"
        "KEYS: legends as on the board view (Esc, A, \"Caps Lock\"), scan codes (0x29), ranges of\n"
        "the key order (Q..P) or all, separated by commas.\n"
        "\n"
        "The words are the window's: actuation point, debounce, polling rate; travel, antishake\n"
        "and rate are taken too.\n"
        "\n"
        "Exit codes: 0 done, 1 the board refused or a verification failed, 2 usage,\n"
        "3 no board, or the board cannot be opened.\n"
        "\n"
        "Environment: ORVANTA_SIMULATE=MODEL, ORVANTA_BOARD_STATE=FILE, ORVANTA_TRACE=FILE.\n");
    return text;
}

// What a negative number is given to the parser as: no option starts with it.
const QChar kNegative(0xE000);

// Accepts "-1", "-1." and "-0.25", but not "-.5" or "-1,2", which stay options to the parser.
bool negativeNumber(const QString &arg)
{
    static const QRegularExpression number(QStringLiteral("^-\\d+(\\.\\d*)?$"));
    return number.match(arg).hasMatch();
}

const Command *findCommand(const QString &name)
{
    for (const Command &c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

} // namespace

Session::Session(QTextStream &o, QTextStream &e, bool j, const BoardSelection &selection, const BackendFactory &backend)
    : out(o), err(e), json(j), m_selection(selection), m_backend(backend)
{
}

Session::~Session()
{
    // The order matters: the hold and the keyboard go while the backend is still installed.
    // Resetting here also ends the keyboard before m_record, whose address it was given; left to
    // member destruction, m_record would go first because it is declared later.
    m_hold.reset();
    m_keyboard.reset();
    m_installed.reset();
}

bool Session::connect(bool hold)
{
    if (m_keyboard)
        return true;
    // The backend has to be in place before the Keyboard is made and asked for its mode, since
    // board access goes through whatever is installed.
    if (m_backend)
        m_installed = m_backend(m_selection);
    m_keyboard = std::make_unique<Keyboard>();
    m_keyboard->setHostRecord(&m_record);
    m_model = models::byName(m_keyboard->mode());
    if (!m_model) {
        // The hint about doctor is left out for a simulated board.
        const QString message = QStringLiteral("no supported keyboard found")
            + (m_selection.simulatedModel.isEmpty() ? QStringLiteral(" (try orvanta-ctl doctor)") : QString());
        noteError(message);
        err << kProgram << ": " << message << "\n";
        return false;
    }
    m_layout = &layouts::forModel(m_keyboard->mode());
    // Taken after the model is known, because the hold is made for that model's pid.
    if (hold)
        m_hold = std::make_unique<BoardHold>(m_model->pid);
    // The 104-key model gets its own key set; the other models share the PL33 one.
    if (m_model->keyCount == 104)
        m_keyboard->createNR22AKeys();
    else
        m_keyboard->createPL33Keys();
    return true;
}

// Clears the flag on the whole key list first, so marks from an earlier call don't leak into the
// next command. Positions index usKeyList() unchecked: the caller must pass valid ones, after
// connect(). An empty list leaves no key marked.
void Session::mark(const std::vector<int> &positions)
{
    const QList<SingleKey *> keys = m_keyboard->usKeyList();
    for (SingleKey *key : keys)
        key->setAllowTouchConfig(false);
    for (int i : positions)
        keys[i]->setAllowTouchConfig(true);
}

void Session::noteError(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

int Session::usage(const QString &message)
{
    noteError(message);
    err << kProgram << ": " << message << "\n";
    return Usage;
}

// Causes are tried from the most specific to the least. An open error wins and gives NoBoard,
// without the list of written parts; then a vanished board, then the backend's exchange error,
// then a plain refusal, all three giving Failed. With no access installed, the plain refusal is
// what remains.
int Session::refused(const QString &what)
{
    const QString why = access() ? access()->openError() : QString();
    if (!why.isEmpty()) {
        const QString message = QStringLiteral("cannot open the board: %1 (see orvanta-ctl doctor)").arg(why);
        noteError(message);
        err << kProgram << ": " << message << "\n";
        return NoBoard;
    }
    const QString cause = access() ? access()->exchangeError() : QString();
    QString message;
    if (access() && access()->boardGone())
        message = QStringLiteral("the board went away (unplugged) during %1").arg(what);
    else if (!cause.isEmpty())
        message = QStringLiteral("%1 failed: %2").arg(what, cause);
    else
        message = QStringLiteral("the board refused ") + what;
    noteError(message);
    err << kProgram << ": " << message << "\n";
    listWritten();
    return Failed;
}

int Session::failed(const QString &message)
{
    noteError(message);
    err << kProgram << ": " << message << "\n";
    listWritten();
    return Failed;
}

// For the reader of the error stream; with --json, run() puts the same list in the error document
// under "written".
void Session::listWritten()
{
    for (const QString &w : qAsConst(m_written))
        err << kProgram << ": written before the failure: " << w << "\n";
}

void Session::warnUnnoted()
{
    const QString why = m_keyboard->hostRecordError();
    // Each distinct reason is warned about once per session, so a command that makes many writes
    // doesn't repeat the same line.
    if (why.isEmpty() || m_warned.contains(why))
        return;
    m_warned << why;
    err << kProgram << ": warning: host record " << why << "; a backup will not hold these values\n";
}

bool Session::readModes()
{
    return boardbackup::readModes(*m_keyboard);
}

bool Session::readTravels()
{
    return boardbackup::readTravels(*m_keyboard);
}

void Session::printJson(const QJsonObject &object)
{
    if (m_printedJson)
        return;   // one document, whatever a command tries
    m_printedJson = true;
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

namespace {

// "details" and "written" appear only when they have entries, so a script must treat both keys as
// optional.
QJsonObject errorDocument(int code, const QString &message, const QStringList &details = {},
                          const QStringList &written = {})
{
    QJsonObject e{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    if (!details.isEmpty())
        e.insert(QStringLiteral("details"), QJsonArray::fromStringList(details));
    // What the board took before the failure: a partial change, for a script to undo or finish.
    if (!written.isEmpty())
        e.insert(QStringLiteral("written"), QJsonArray::fromStringList(written));
    return {{QStringLiteral("error"), e}};
}

} // namespace

QStringList positionals(const QCommandLineParser &parser)
{
    QStringList out = parser.positionalArguments();
    // Undoes the masking done in run(): one leading marker is dropped, so the masked form of "-1"
    // reads "-1" again. Commands should take arguments through here or optionValue(), not straight
    // from the parser.
    for (QString &a : out)
        if (a.startsWith(kNegative))
            a.remove(0, 1);
    return out;
}

QString optionValue(const QCommandLineParser &parser, const QString &name)
{
    QString v = parser.value(name);
    if (v.startsWith(kNegative))
        v.remove(0, 1);
    return v;
}

QString travelText(quint16 count)
{
    return travel::toText(count);
}

// Works in hundredths of a millimetre: "1.5" gives 1 * 100 + 50 = 150, and "0.05" gives 5. The
// caller must keep min at 0 or above, because -1 stands for out of range, and max within quint16.
// On failure count is left untouched and error holds the reason.
bool parseTravel(const QString &text, int min, int max, const QString &what, quint16 &count, QString &error)
{
    // A sign is allowed so that "-1" is refused as out of range rather than as no number.
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d{1,2}))?$"));
    const auto limits = QStringLiteral("%1 to %2 mm").arg(travel::toText(min), travel::toText(max));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) {
        error = QStringLiteral("%1 \"%2\" is not a number of millimetres with at most two decimals (%3)")
                    .arg(what, text, limits);
        return false;
    }
    // Digits, not a double: no rounding, and no overflow however long the number.
    QString whole = m.captured(2);
    // Leading zeros go first so they don't count towards the length limit below: "000001" becomes
    // "1".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // More than five whole digits becomes -1 and is refused by the range check; the largest value
    // computed, 99999.99, gives 9999999 and fits an int. The fraction is padded on the right, so
    // "5" means 50 hundredths and a missing one means 0.
    const int magnitude = whole.size() > 5 ? -1 : whole.toInt() * 100 + m.captured(3).leftJustified(2, QLatin1Char('0')).toInt();
    // "-0" and "-0.00" count as zero, not as negative.
    const bool negative = !m.captured(1).isEmpty() && magnitude != 0;
    const int hundredths = negative ? -1 : magnitude;
    if (hundredths < min || hundredths > max) {
        error = QStringLiteral("%1 %2 mm is outside %3").arg(what, text, limits);
        return false;
    }
    count = quint16(hundredths);
    return true;
}

QString canonicalCodeName(const QString &name)
{
    // Code 0 needs its own comparison, since a result of 0 from keyNameToCode() can't confirm a
    // name. The loop below starts at 1, so the name of code 0 must be typed in its exact case.
    if (keyNameToCode(name) != 0 || name == keyCodeToName(0))
        return name;
    for (int code = 1; code < 256; ++code) {
        const QString candidate = keyCodeToName(code);
        if (!candidate.isEmpty() && candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

int run(const QStringList &args, QTextStream &out, QTextStream &err, const BackendFactory &backend)
{
    BoardSelection selection = BoardSelection::fromEnvironment();
    // Known before any failure below, wherever among the global options it stands.
    bool json = false;
    // Looks ahead so that "--bogus --json" still reports its error as JSON. It stops at the first
    // argument without a dash, so a --json after the command isn't seen here.
    for (int k = 1; k < args.size() && args[k].startsWith(QLatin1Char('-')); ++k)
        json = json || args[k] == QLatin1String("--json");
    // The extra text goes to the error stream alone; the JSON document carries just the message.
    const auto refuse = [&](const QString &message, const QString &more = QString()) {
        err << kProgram << ": " << message << "\n" << more;
        if (json)
            out << QJsonDocument(errorDocument(Usage, message)).toJson(QJsonDocument::Indented);
        return int(Usage);
    };
    int i = 1;
    for (; i < args.size() && args[i].startsWith(QLatin1Char('-')); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << overview();
            return Done;
        } else if (a == QLatin1String("--version")) {
            out << kProgram << " " << ORVANTA_VERSION << "\n";
            return Done;
        } else if (a == QLatin1String("--json")) {
            json = true;
        } else if (a == QLatin1String("--simulate")) {
            selection.simulatedModel = QStringLiteral("TX11A");
        } else if (a.startsWith(QLatin1String("--simulate="))) {
            // 11 is the length of "--simulate=", so "--simulate=pl33" selects "PL33". The last
            // --simulate given wins over earlier ones and over the environment.
            selection.simulatedModel = a.mid(11).toUpper();
        } else {
            return refuse(QStringLiteral("unknown option %1 (global options come before the command)").arg(a));
        }
    }
    // Checked after the loop, so a model name already in the initial selection is tested too.
    if (!selection.simulatedModel.isEmpty() && !models::byName(selection.simulatedModel))
        return refuse(QStringLiteral("unknown model \"%1\" (choose TX11A, TX11B, PL33 or NR22A)").arg(selection.simulatedModel));
    if (i >= args.size())
        return refuse(QStringLiteral("no command given"), overview());
    const Command *command = findCommand(args[i]);
    if (!command)
        return refuse(QStringLiteral("unknown command \"%1\" (see orvanta-ctl --help)").arg(args[i]));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(command->description));
    // Without this mode "-abc" would be read as the three options a, b and c.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this text."));
    parser.addOption(help);
    command->setup(parser);
    // The parser takes the first entry as the program's name and skips it, so the command's
    // arguments must start at the second.
    QStringList sub{QStringLiteral("orvanta-ctl %1").arg(QString::fromLatin1(command->name))};
    for (const QString &a : args.mid(i + 1))
        sub << (negativeNumber(a) ? kNegative + a : a);
    // parse() reports failure to the caller, whereas process() would print and end the program
    // itself, bypassing the JSON error and the exit code.
    if (!parser.parse(sub)) {
        err << kProgram << " " << command->name << ": " << parser.errorText() << "\n";
        if (json)
            out << QJsonDocument(errorDocument(Usage, parser.errorText())).toJson(QJsonDocument::Indented);
        return Usage;
    }
    // Answered before a Session exists, so help needs no board.
    if (parser.isSet(help)) {
        // Qt names the program by its path and the arguments by their placeholders: the
        // first line becomes this command's own ("Usage: orvanta-ctl set travel KEYS MM").
        QString text = parser.helpText();
        const QString usage = command->usage ? command->usage(positionals(parser))
                                             : QStringLiteral("%1 %2").arg(QLatin1String(command->name), QLatin1String(command->synopsis));
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: orvanta-ctl ") + usage.trimmed());
        out << text;
        return Done;
    }

    Session session(out, err, json, selection, backend);
    // The session starts unconnected; the command decides whether to connect, and with or without
    // the hold.
    const int code = command->run(session, parser);
    if (json && code != Done && !session.printedJson())
        session.printJson(errorDocument(code, session.errorMessage(), session.errorDetails(), session.written()));
    // Output is buffered, so a full disk or closed pipe may show only after the flush. Such a
    // failure turns Done into Failed, but doesn't hide a code the command had already returned.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        err << kProgram << ": cannot write the output\n";
        return code == Done ? Failed : code;
    }
    return code;
}

} // namespace ctl
