// orvanta-board [--model MODEL] [--state FILE] plug|unplug|status
//
// The simulated board keeps its plugged flag in its flash file, which discovery and every
// open read; flipping it here is how a user plugs the board in while the program runs.
#include "device/models.h"
#include "device/simulatedboard.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: orvanta-board [--model MODEL] [--state FILE] plug|unplug|status\n"
    "Plugs the simulated keyboard in, pulls it out, or tells which it is.\n"
    "\n"
    "  --model MODEL  TX11A, TX11B, PL33 or NR22A (default: $ORVANTA_SIMULATE, else TX11A)\n"
    "  --state FILE   the board's flash file (default: $ORVANTA_BOARD_STATE,\n"
    "                 else $XDG_STATE_HOME/orvanta/MODEL.json)\n"
    "  --help         show this text and exit\n";

int usageError(const char *message)
{
    std::fprintf(stderr, "orvanta-board: %s\n%s", message, kUsage);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QString model = qEnvironmentVariable("ORVANTA_SIMULATE");
    QString path = qEnvironmentVariable("ORVANTA_BOARD_STATE");
    QString command;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (std::strcmp(a, "--model") == 0) {
            if (++i >= argc)
                return usageError("--model needs a value");
            model = QString::fromLocal8Bit(argv[i]);
        } else if (std::strcmp(a, "--state") == 0) {
            if (++i >= argc)
                return usageError("--state needs a value");
            path = QString::fromLocal8Bit(argv[i]);
        } else if (std::strncmp(a, "--model=", 8) == 0) {
            model = QString::fromLocal8Bit(a + 8);
        } else if (std::strncmp(a, "--state=", 8) == 0) {
            path = QString::fromLocal8Bit(a + 8);
        } else if (command.isEmpty() && a[0] != '-') {
            command = QString::fromLocal8Bit(a);
        } else {
            return usageError("unexpected argument");
        }
    }
    model = model.isEmpty() ? QStringLiteral("TX11A") : model.toUpper();
    if (!models::byName(model))
        return usageError("unknown model (choose TX11A, TX11B, PL33 or NR22A)");
    if (command != QLatin1String("plug") && command != QLatin1String("unplug") && command != QLatin1String("status"))
        return usageError("say plug, unplug or status");
    if (path.isEmpty())
        path = SimulatedBoard::defaultFlashPath(model);

    SimulatedBoard board(model, path);
    if (command == QLatin1String("status")) {
        std::printf("%s %s (%s)\n", qPrintable(model), board.isPlugged() ? "plugged" : "unplugged",
                    qPrintable(path));
        return 0;
    }
    const bool plug = command == QLatin1String("plug");
    board.setPlugged(plug);
    if (board.isPlugged() != plug) {
        std::fprintf(stderr, "orvanta-board: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s %s (%s)\n", qPrintable(model), plug ? "plugged" : "unplugged", qPrintable(path));
    return 0;
}
