#include "tools/ctl/session.h"

#include "device/backup/boardbackup.h"
#include "keys/keynames.h"
#include "keys/traveltext.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRegularExpression>

namespace ctl {

namespace {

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
        "Exit codes: 0 done, 1 the board refused or a verification failed, 2 usage,\n"
        "3 no board, or the board cannot be opened.\n"
        "\n"
        "Environment: ORVANTA_SIMULATE=MODEL, ORVANTA_BOARD_STATE=FILE, ORVANTA_TRACE=FILE.\n");
    return text;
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
    m_keyboard.reset();
    m_installed.reset();
}

bool Session::connect()
{
    if (m_keyboard)
        return true;
    if (m_backend)
        m_installed = m_backend(m_selection);
    m_keyboard = std::make_unique<Keyboard>();
    m_keyboard->setHostRecord(&m_record);
    m_model = models::byName(m_keyboard->mode());
    if (!m_model) {
        err << kProgram << ": no supported keyboard found"
            << (m_selection.simulatedModel.isEmpty() ? QStringLiteral(" (try orvanta-ctl doctor)") : QString())
            << "\n";
        return false;
    }
    m_layout = &layouts::forModel(m_keyboard->mode());
    if (m_model->keyCount == 104)
        m_keyboard->createNR22AKeys();
    else
        m_keyboard->createPL33Keys();
    return true;
}

void Session::mark(const std::vector<int> &positions)
{
    const QList<SingleKey *> keys = m_keyboard->usKeyList();
    for (SingleKey *key : keys)
        key->setAllowTouchConfig(false);
    for (int i : positions)
        keys[i]->setAllowTouchConfig(true);
}

int Session::usage(const QString &message)
{
    err << kProgram << ": " << message << "\n";
    return Usage;
}

int Session::refused(const QString &what)
{
    const QString why = access()->openError();
    if (!why.isEmpty()) {
        err << kProgram << ": cannot open the board: " << why << " (see orvanta-ctl doctor)\n";
        return NoBoard;
    }
    err << kProgram << ": the board refused " << what << "\n";
    return Failed;
}

int Session::failed(const QString &message)
{
    err << kProgram << ": " << message << "\n";
    return Failed;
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
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString travelText(quint16 count)
{
    return travel::toText(count);
}

bool parseTravel(const QString &text, int min, int max, const QString &what, quint16 &count, QString &error)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d{1,2})?$"));
    const auto limits = QStringLiteral("%1 to %2 mm").arg(travel::toText(min), travel::toText(max));
    if (!number.match(text).hasMatch()) {
        error = QStringLiteral("%1 \"%2\" is not a number of millimetres with at most two decimals (%3)")
                    .arg(what, text, limits);
        return false;
    }
    const int hundredths = qRound(text.toDouble() * 100);
    if (hundredths < min || hundredths > max) {
        error = QStringLiteral("%1 %2 mm is outside %3").arg(what, text, limits);
        return false;
    }
    count = quint16(hundredths);
    return true;
}

QString canonicalCodeName(const QString &name)
{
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
    bool json = false;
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
            selection.simulatedModel = a.mid(11).toUpper();
        } else {
            err << kProgram << ": unknown option " << a << " (global options come before the command)\n";
            return Usage;
        }
    }
    if (!selection.simulatedModel.isEmpty() && !models::byName(selection.simulatedModel)) {
        err << kProgram << ": unknown model \"" << selection.simulatedModel
            << "\" (choose TX11A, TX11B, PL33 or NR22A)\n";
        return Usage;
    }
    if (i >= args.size()) {
        err << kProgram << ": no command given\n" << overview();
        return Usage;
    }
    const Command *command = findCommand(args[i]);
    if (!command) {
        err << kProgram << ": unknown command \"" << args[i] << "\" (see orvanta-ctl --help)\n";
        return Usage;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(command->description));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this text."));
    parser.addOption(help);
    command->setup(parser);
    QStringList sub{QStringLiteral("orvanta-ctl %1").arg(QString::fromLatin1(command->name))};
    sub += args.mid(i + 1);
    if (!parser.parse(sub)) {
        err << kProgram << " " << command->name << ": " << parser.errorText() << "\n";
        return Usage;
    }
    if (parser.isSet(help)) {
        out << parser.helpText();
        return Done;
    }

    Session session(out, err, json, selection, backend);
    return command->run(session, parser);
}

} // namespace ctl
