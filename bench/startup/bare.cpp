// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: the least a Qt Quick program of this kind does before its first
// frame (one window, one button, one Chinese text, the same font set-up), with the same
// first-frame mark as orvanta, taken in the frame's own signal.
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication app(argc, argv);
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    QGuiApplication::setFont(QFont(QStringLiteral("Microsoft YaHei")));

    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral(R"QML(
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
Window {
    visible: true
    width: 1600
    height: 870
    color: "#17171A"
    Button { x: 10; y: 10; width: 100; height: 30; text: "刷新" }
    Text { anchors.centerIn: parent; color: "white"; font.pixelSize: 24; text: "请连接设备" }
}
)QML"), QUrl(QStringLiteral("bare.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, &sinceStart] {
        static bool done = false;
        if (done)
            return;
        done = true;
        std::fprintf(stderr, "first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    return app.exec();
}
