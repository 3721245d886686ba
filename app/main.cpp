#include "app/options.h"
#include "device/keyboard.h"
#include "workers/adjustaxoplastworker.h"
#include "workers/updateworkerthread.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QIcon>
#include <QMetaType>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QThread>
#include <QTranslator>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <memory>

Q_DECLARE_METATYPE(QList<SingleKey*>)

namespace {

// Pictures decode on a thread of their own; a frame drawn while one is still loading lacks it.
bool picturePending(const QQuickItem *item)
{
    constexpr int loading = 2; // QQuickImageBase::Loading
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == loading)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), picturePending);
}

// ORVANTA_EXIT_AFTER_FIRST_FRAME=1: print the time to the root window's first complete frame
// (every picture shown) and close the window, the way a user would, so start-up can be tested
// and measured without a person.
void closeAfterFirstFrame(QQmlApplicationEngine &engine, const QElapsedTimer &sinceStart)
{
    for (QObject *root : engine.rootObjects()) {
        auto *window = qobject_cast<QQuickWindow *>(root);
        if (!window)
            continue;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, &sinceStart] {
            static bool done = false;
            if (done || picturePending(window->contentItem()))
                return;
            done = true;
            std::fprintf(stderr, "first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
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
    BoardBackend backend(options.board);

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    int qtArgc = int(options.qtArgs.size()) - 1;
    // QApplication rather than QGuiApplication: the native file dialog needs widgets on Linux.
    auto app = std::make_unique<QApplication>(qtArgc, options.qtArgs.data());

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icons/orvanta.png")));

    auto keyboard = std::make_unique<Keyboard>();

    // "Microsoft YaHei" exists only on Windows; elsewhere let it resolve to a CJK face in
    // Simplified Chinese forms whatever the locale.
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    auto font = std::make_unique<QFont>(QStringLiteral("Microsoft YaHei"));
    QApplication::setFont(*font);

    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/Orvanta_EN.qm")))
        qDebug() << "failed to load translation file";
    QApplication::installTranslator(translator.get());

    auto engine = std::make_unique<QQmlApplicationEngine>();

    qmlRegisterSingletonInstance("com.velmora.keyboard", 1, 0, "Keyboard", keyboard.get());
    qmlRegisterType<UpdateWorkerThread>("com.velmora.UpdateWorkerThread", 1, 0, "UpdateWorkerThread");
    qRegisterMetaType<QList<SingleKey*>>("QList<SingleKey>");
    QMetaType::registerConverter<QList<SingleKey*>, QVariantList>([](const QList<SingleKey*> &list) {
        QVariantList out;
        out.reserve(list.size());
        for (SingleKey *key : list)
            out.append(QVariant::fromValue(key));
        return out;
    });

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
    engine->load(*url);
    if (qEnvironmentVariableIntValue("ORVANTA_EXIT_AFTER_FIRST_FRAME"))
        closeAfterFirstFrame(*engine, sinceStart);

    QObject::connect(worker, &AdjustAxoplastWorker::finished, workerThread, &QThread::quit);
    QObject::connect(worker, &AdjustAxoplastWorker::finished, worker, &QObject::deleteLater);
    QObject::connect(workerThread, &QThread::finished, workerThread, &QObject::deleteLater);

    const int result = app->exec();

    url.reset();
    engine.reset();
    translator.reset();
    font.reset();
    keyboard.reset();
    app.reset();
    return result;
}
