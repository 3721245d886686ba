#include "app/options.h"

#include "device/models.h"

#include <cstring>

Options Options::parse(int argc, char **argv)
{
    Options o;
    o.board = BoardSelection::fromEnvironment();
    if (argc > 0)
        o.qtArgs.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            o.showHelp = true;
        } else if (std::strcmp(a, "--version") == 0) {
            o.showVersion = true;
        } else if (std::strcmp(a, "--simulate") == 0) {
            o.board.simulatedModel = QStringLiteral("TX11A");
        } else if (std::strncmp(a, "--simulate=", 11) == 0) {
            o.board.simulatedModel = QString::fromUtf8(a + 11).toUpper();
        } else {
            o.qtArgs.push_back(argv[i]);
        }
    }
    if (!o.board.simulatedModel.isEmpty() && !models::byName(o.board.simulatedModel))
        o.error = QStringLiteral("unknown model \"%1\" (choose TX11A, TX11B, PL33 or NR22A)").arg(o.board.simulatedModel);
    o.qtArgs.push_back(nullptr);
    return o;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: orvanta [--simulate[=MODEL]] [Qt options]\n"
        "Configures a TX11A, TX11B, PL33 or NR22A keyboard.\n"
        "\n"
        "  --simulate[=MODEL]  use the simulated board (TX11A unless MODEL is given)\n"
        "                      instead of real boards through hidapi\n"
        "  --help              show this text and exit\n"
        "  --version           show the version and exit\n"
        "\n"
        "Environment:\n"
        "  ORVANTA_SIMULATE=MODEL     same as --simulate=MODEL\n"
        "  ORVANTA_BOARD_STATE=FILE   the simulated board's flash file\n"
        "                             (default: $XDG_STATE_HOME/orvanta/MODEL.json)\n"
        "  ORVANTA_TRACE=FILE         append every call to the board to FILE\n");
}
