// SPDX-License-Identifier: GPL-3.0-or-later
// orvanta-board [--model MODEL] [--state FILE] plug|unplug|status
//
// The simulated board keeps its plugged flag in its flash file, which discovery reads and every
// exchange checks; flipping it here is how a user plugs the board in while the program runs.
#include "device/protocol/models.h"
#include "device/simulator/simulatedboard.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

namespace {

const char kUsage[] =
    "Usage: orvanta-board [--model MODEL] [--state FILE] plug|unplug|status\n"
    "Plugs the simulated keyboard in, pulls it out, or tells which it is.\n"
    "\n"
    "  --model MODEL  TX11A, TX11B, PL33 or NR22A (default: $ORVANTA_SIMULATE, else TX11A)\n"
    "  --state FILE   the board's flash file (default: $ORVANTA_BOARD_STATE,\n"
#ifdef Q_OS_WIN
    "                 else %LOCALAPPDATA%\\orvanta\\MODEL.json)\n"
#else
    "                 else $XDG_STATE_HOME/orvanta/MODEL.json)\n"
#endif
    "  --help         show this text and exit\n";

int usageError(const QString &message)
{
    std::fprintf(stderr, "orvanta-board: %s\n%s", qPrintable(message), kUsage);
    return 2;
}

// The parser's complaint in our words: a missing value names its option, anything else is
// an argument we do not take.
QString parseError(const QCommandLineParser &parser, const QStringList &valued)
{
    for (const QString &name : valued)
        if (parser.errorText().contains(QLatin1String("'--") + name + QLatin1Char('\'')))
            return QStringLiteral("--%1 needs a value").arg(name);
    return QStringLiteral("unexpected argument");
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption modelOption(QStringLiteral("model"), QString(), QStringLiteral("MODEL"));
    const QCommandLineOption stateOption(QStringLiteral("state"), QString(), QStringLiteral("FILE"));
    parser.addOptions({help, modelOption, stateOption});
    if (!parser.parse(args))
        return usageError(parseError(parser, {QStringLiteral("model"), QStringLiteral("state")}));
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError(QStringLiteral("unexpected argument"));

    // The last --model or --state given wins; the environment gives the defaults.
    QString model = parser.isSet(modelOption) ? parser.values(modelOption).constLast()
                                              : qEnvironmentVariable("ORVANTA_SIMULATE");
    QString path = parser.isSet(stateOption) ? parser.values(stateOption).constLast()
                                             : qEnvironmentVariable("ORVANTA_BOARD_STATE");
    const QString command = positional.value(0);
    model = model.isEmpty() ? QStringLiteral("TX11A") : model.toUpper();
    if (!models::byName(model))
        return usageError(QStringLiteral("unknown model (choose TX11A, TX11B, PL33 or NR22A)"));
    if (command != QLatin1String("plug") && command != QLatin1String("unplug") && command != QLatin1String("status"))
        return usageError(QStringLiteral("say plug, unplug or status"));
    if (path.isEmpty())
        path = SimulatedBoard::defaultFlashPath(model);

    SimulatedBoard board(model, path);
    if (command == QLatin1String("status")) {
        std::printf("%s %s (%s)\n", qPrintable(model), board.isPlugged() ? "plugged" : "unplugged",
                    qPrintable(path));
        return 0;
    }
    const bool plug = command == QLatin1String("plug");
    if (!board.setPlugged(plug)) {
        std::fprintf(stderr, "orvanta-board: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s %s (%s)\n", qPrintable(model), plug ? "plugged" : "unplugged", qPrintable(path));
    return 0;
}
