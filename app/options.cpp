// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include "app/language.h"
#include "device/protocol/models.h"

#include <QCommandLineParser>

namespace {

// Bare --simulate means the TX11A; the parser knows no option whose value may be left out.
QString spelledOut(const QString &arg)
{
    // Only the exact text matches, so --simulate=PL33 passes unchanged. Left bare, the option
    // would fail the one-argument parse below for want of a value and end up with Qt's arguments.
    return arg == QLatin1String("--simulate") ? QStringLiteral("--simulate=TX11A") : arg;
}

} // namespace

// Sorts the arguments into ours and Qt's, then parses ours together. Nothing is printed here:
// main() looks at showHelp, then showVersion, then error. qtArgs holds argv's own pointers, so
// argv must outlive the result.
Options Options::parse(int argc, char **argv)
{
    QCommandLineParser parser;
    // The descriptions stay empty because the help shown is usageText(), not the parser's.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString(), QStringLiteral("MODEL"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("LANGUAGE"));
    parser.addOptions({help, version, simulate, language});

    Options o;
    // Read first, so that a --simulate on the command line replaces the environment's model.
    o.board = BoardSelection::fromEnvironment();
    if (argc > 0)
        o.qtArgs.push_back(argv[0]);
    // Qt takes every argument that is not wholly one of ours, as it stands (-platform NAME,
    // -qwindowgeometry …), so each is offered to the parser on its own.
    QStringList ours{QString()};
    for (int i = 1; i < argc; ++i) {
        const QString arg = spelledOut(QString::fromLocal8Bit(argv[i]));
        // --language takes its value as the next argument too.
        if (arg == QLatin1String("--language")) {
            if (i + 1 < argc)
                ours << arg << QString::fromLocal8Bit(argv[++i]);
            else
                o.error = QStringLiteral("--language needs a value (en or zh)");
            continue;
        }
        // A plain word parses without error but names no option, hence the second test. With
        // "--simulate PL33" the board is therefore TX11A and PL33 goes to Qt.
        if (parser.parse({QString(), arg}) && !parser.optionNames().isEmpty())
            ours << arg;
        else
            o.qtArgs.push_back(argv[i]);
    }
    // Counted in size(), which is why main() passes size() - 1 as the argument count.
    o.qtArgs.push_back(nullptr);

    // Replaces what the trial parses in the loop left in the parser. The empty first entry of
    // `ours` stands where the program's name would.
    parser.parse(ours);
    o.showHelp = parser.isSet(help);
    o.showVersion = parser.isSet(version);
    // The last of several wins, and "pl33" becomes PL33 before the check below.
    if (parser.isSet(simulate))
        o.board.simulatedModel = parser.values(simulate).constLast().toUpper();
    if (!o.board.simulatedModel.isEmpty() && !models::byName(o.board.simulatedModel))
        o.error = QStringLiteral("unknown model \"%1\" (choose TX11A, TX11B, PL33 or NR22A)").arg(o.board.simulatedModel);
    // An earlier error is kept, and the language then stays empty. Unlike the model, the value is
    // matched as typed: "EN" is refused.
    if (parser.isSet(language) && o.error.isEmpty()) {
        o.language = parser.values(language).constLast();
        if (!languageNamed(o.language))
            o.error = QStringLiteral("unknown language \"%1\" (choose en or zh)").arg(o.language);
    }
    return o;
}

#ifdef Q_OS_WIN
// Must remain a plain literal, since usageText() joins it to its neighbours at compile time; the
// variable is shown, not expanded.
#define ORVANTA_DEFAULT_FLASH_FILE "%LOCALAPPDATA%\\orvanta\\MODEL.json"
#else
#define ORVANTA_DEFAULT_FLASH_FILE "$XDG_STATE_HOME/orvanta/MODEL.json"
#endif

QString usageText()
{
    // Printed to standard output for --help, and to standard error after an error message.
    return QStringLiteral(
        "Usage: orvanta [--simulate[=MODEL]] [--language en|zh] [Qt options]\n"
        "Configures a TX11A, TX11B, PL33 or NR22A keyboard.\n"
        "\n"
        "  --simulate[=MODEL]  use the simulated board (TX11A unless MODEL is given)\n"
        "                      instead of real boards through hidapi\n"
        "  --language en|zh    the window in English or in Chinese (default: English when\n"
        "                      the interface languages of the system prefer it to Chinese)\n"
        "  --help              show this text and exit\n"
        "  --version           show the version and exit\n"
        "\n"
        "Environment:\n"
        "  ORVANTA_SIMULATE=MODEL     same as --simulate=MODEL\n"
        "  ORVANTA_BOARD_STATE=FILE   the simulated board's flash file\n"
        "                             (default: " ORVANTA_DEFAULT_FLASH_FILE ")\n"
        "  ORVANTA_TRACE=FILE         append every call to the board to FILE\n"
        "  ORVANTA_LANGUAGE=en|zh     same as --language (the option wins)\n"
        "\n"
        "Diagnostics go to standard error under the logging categories orvanta.usb (discovery,\n"
        "commands, the backends), orvanta.firmware, orvanta.simulator and orvanta.ui (start-up,\n"
        "the interface); all are shown. QT_LOGGING_RULES switches them, for example\n"
        "  QT_LOGGING_RULES=\"orvanta.*.debug=false;orvanta.firmware.debug=true\"\n");
}
