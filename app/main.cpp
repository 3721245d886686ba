// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"
#include "app/fileicon.h"
#include "app/language.h"
#include "app/options.h"
#include "app/registrations.h"
#include "app/renderer.h"
#include "app/startupclock.h"
#ifdef ORVANTA_HAVE_HIDAPI
#include "device/transport/hidapiboard.h"
#endif
#include "device/hostrecord.h"
#include "device/keyboard.h"
#include "device/simulator/cablemonitor.h"
#include "device/transport/devicemonitor.h"
#ifdef ORVANTA_HAVE_UDEV
#include "device/transport/udevmonitor.h"
#endif
#include "device/protocol/logging.h"
#include "workers/adjustaxoplastworker.h"

#include <QApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QThread>
#include <QTranslator>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Past a file-size limit a write should fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    StartupClock clock;
    Options options = Options::parse(argc, argv);
    if (options.showHelp) {
        std::fputs(qPrintable(usageText()), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("orvanta %s\n", ORVANTA_VERSION);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "orvanta: %s\n%s", qPrintable(options.error), qPrintable(usageText()));
        return 2;
    }
    options.board.exportToEnvironment();
#ifdef ORVANTA_HAVE_HIDAPI
    BoardBackend backend(options.board, []() -> std::unique_ptr<UsbAccess> {
        qCDebug(lcUsb) << "USB backend: hidapi";
        return std::make_unique<HidapiBoard>();
    });
#else
    BoardBackend backend(options.board, {});
#endif

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    int qtArgc = int(options.qtArgs.size()) - 1;
    // QApplication rather than QGuiApplication: the native file dialog needs widgets on Linux.
    auto app = std::make_unique<QApplication>(qtArgc, options.qtArgs.data());

    QApplication::setWindowIcon(fileIcon(QStringLiteral(":/images/icons/orvanta.png")));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANTA_APP_ID));
    chooseRenderer();

    // Boards coming and going: the simulated board's cable, udev on Linux; on Windows the boot
    // page looks once a second.
    std::unique_ptr<DeviceMonitor> monitor;
    if (!options.board.simulatedModel.isEmpty())
        monitor = std::make_unique<CableMonitor>(backend.flashPath());
#ifdef ORVANTA_HAVE_UDEV
    else
        monitor = std::make_unique<UdevMonitor>();
#elif defined(Q_OS_WIN)
    else
        monitor = std::make_unique<DeviceMonitor>(true);
#endif
    DeviceMonitor::setCurrent(monitor.get());

    auto keyboard = std::make_unique<Keyboard>();
    // Sensitivities and lighting the board accepted are noted for backups (orvanta-ctl).
    HostRecord hostRecord;
    keyboard->setHostRecord(&hostRecord);

    const QString languageVariable = qEnvironmentVariable("ORVANTA_LANGUAGE");
    if (!languageVariable.isEmpty() && !languageNamed(languageVariable))
        qCDebug(lcUi) << "ORVANTA_LANGUAGE is neither en nor zh; ignored:" << languageVariable;
    const Language language = chooseLanguage(options.language, languageVariable,
                                             QLocale::system().uiLanguages(), messagesLocaleIsC());
    qCDebug(lcUi) << "interface language:" << qPrintable(languageName(language));

    Keyboard *const theKeyboard = keyboard.get();
    auto translator = setUpInterface([theKeyboard] { return theKeyboard; }, language);

    auto engine = std::make_unique<QQmlApplicationEngine>();
    installAccessibleEnabledState(*engine);

    // Created and wired, never started: nothing in the program asks it to work.
    auto *worker = new AdjustAxoplastWorker;
    auto *workerThread = new QThread;
    worker->moveToThread(workerThread);
    engine->rootContext()->setContextProperty(QStringLiteral("adjustAxoplastWorker"), worker);

    auto url = std::make_unique<QUrl>(qEnvironmentVariableIsSet("ORVANTA_ROOT_URL")
                                          ? QUrl(qEnvironmentVariable("ORVANTA_ROOT_URL"))
                                          : QUrl(QStringLiteral("qrc:/App.qml")));
    const QUrl rootUrl = *url;
    QObject::connect(
        engine.get(), &QQmlApplicationEngine::objectCreated, app.get(),
        [rootUrl](QObject *obj, const QUrl &objUrl) {
            if (!obj && rootUrl == objUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    const StartupClock::Exit exitAfterStart = StartupClock::exitFromEnvironment();
    if (exitAfterStart != StartupClock::Exit::Never)
        clock.markSetUp();
    engine->load(*url);
    if (exitAfterStart != StartupClock::Exit::Never)
        clock.watch(*engine, exitAfterStart);

    QObject::connect(worker, &AdjustAxoplastWorker::finished, workerThread, &QThread::quit);
    QObject::connect(worker, &AdjustAxoplastWorker::finished, worker, &QObject::deleteLater);
    QObject::connect(workerThread, &QThread::finished, workerThread, &QObject::deleteLater);

    const int result = app->exec();
    // Pages whose building the closing window called off were handed to deleteLater; without
    // this they would meet the engine's end half made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    url.reset();
    engine.reset();
    translator.reset();
    keyboard.reset();
    DeviceMonitor::setCurrent(nullptr);
    monitor.reset();
    app.reset();
    return result;
}
