// SPDX-License-Identifier: GPL-3.0-or-later
// orvanta-ctl: see ctl.h and the README.
#ifdef ORVANTA_HAVE_HIDAPI
#include "device/transport/hidapiboard.h"
#endif
#include "tools/ctl/ctl.h"

#include <QCoreApplication>
#include <csignal>
#include <QLoggingCategory>

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Past a file-size limit a write should fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    // The core's debug lines are for the window's console; QT_LOGGING_RULES brings them back.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");
    return ctl::run(QCoreApplication::arguments(), out, err, [](const BoardSelection &selection) {
        // The flasher finds a simulated board through the environment.
        selection.exportToEnvironment();
#ifdef ORVANTA_HAVE_HIDAPI
        const BoardBackend::RealBoards hidapi = []() -> std::unique_ptr<UsbAccess> {
            return std::make_unique<HidapiBoard>();
        };
#else
        const BoardBackend::RealBoards hidapi;
#endif
        return std::shared_ptr<void>(std::make_shared<BoardBackend>(selection, hidapi));
    });
}
