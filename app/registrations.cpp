// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/registrations.h"

#include "app/cjkfont.h"
#include "app/keyfield.h"
#include "app/protocolnames.h"
#include "app/screenarea.h"
#include "app/settingtables.h"
#include "device/backup/backupservice.h"
#include "device/transport/boardaccess.h"
#include "device/transport/devicemonitor.h"
#include "device/keyboard.h"
#include "device/protocol/logging.h"
#include "workers/commandrunner.h"
#include "workers/updateworkerthread.h"

#include <QFont>
#include <QGuiApplication>
#include <QMetaType>
#include <QQmlEngine>
#include <QTranslator>

Q_DECLARE_METATYPE(QList<SingleKey*>)

std::unique_ptr<QTranslator> setUpInterface(const KeyboardForEngine &keyboard, Language language)
{
    // "Microsoft YaHei" exists only on Windows; elsewhere let it resolve to a CJK face in
    // Simplified Chinese forms whatever the locale.
    const QStringList cjk = cjkfont::preferredFaces();
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), cjk);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), cjk);
    if (const std::optional<QString> face = cjkfont::installedFace(); face && face->isEmpty())
        qCDebug(lcUi) << qPrintable(cjkfont::missingText());
    // The pages' sizes were drawn for Windows' default of 9 pt, 12 pixels at 96 dpi; the font
    // without a size would take the platform's default, larger on Linux, and texts given no
    // size of their own would spill out of their boxes.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    // Hinted, as Windows draws these faces. Linux's usual light hinting also places glyphs at
    // fractional positions, so each glyph is rendered again for every position it lands on:
    // about half the text work of the main page's first frame.
    font.setHintingPreference(QFont::PreferFullHinting);
    QGuiApplication::setFont(font);

    auto translator = installTranslation(language);

    qmlRegisterSingletonType<Keyboard>("com.velmora.keyboard", 1, 0, "Keyboard",
                                       [keyboard](QQmlEngine *, QJSEngine *) -> QObject * {
                                           Keyboard *k = keyboard();
                                           QQmlEngine::setObjectOwnership(k, QQmlEngine::CppOwnership);
                                           return k;
                                       });
    // One per engine, over the engine's Keyboard; the engine owns it.
    qmlRegisterSingletonType<BackupService>("com.velmora.keyboard", 1, 0, "BoardBackup",
                                            [keyboard](QQmlEngine *, QJSEngine *) -> QObject * {
                                                return new BackupService(keyboard());
                                            });
    // One per engine, over the engine's Keyboard: every board command of the window goes
    // through it. The backup service is made again on its worker, over the worker's keyboard.
    static const bool backupOnWorker = [] {
        CommandRunner::addTarget([](Keyboard &k) -> QObject * { return new BackupService(&k); });
        return true;
    }();
    Q_UNUSED(backupOnWorker)
    qmlRegisterSingletonType<CommandRunner>("com.velmora.keyboard", 1, 0, "CommandRunner",
                                            [keyboard](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                                return new CommandRunner(keyboard(), engine);
                                            });
    // Tells the window when a board may have come or gone; the program (or the test) chose it.
    qmlRegisterSingletonType<DeviceMonitor>("com.velmora.keyboard", 1, 0, "DeviceMonitor",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                DeviceMonitor *monitor = DeviceMonitor::current();
                                                QQmlEngine::setObjectOwnership(monitor, QQmlEngine::CppOwnership);
                                                return monitor;
                                            });
    qmlRegisterSingletonType<BoardAccess>("com.velmora.keyboard", 1, 0, "BoardAccess",
                                          [](QQmlEngine *, QJSEngine *) -> QObject * { return new BoardAccess; });
    qmlRegisterUncreatableMetaObject(protocolnames::staticMetaObject, "com.velmora.keyboard", 1, 0, "Protocol",
                                     QStringLiteral("Protocol only names the board's values"));
    qmlRegisterSingletonType<SettingTables>("com.velmora.keyboard", 1, 0, "SettingValues",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new SettingTables; });
    qmlRegisterType<ScreenArea>("com.velmora.keyboard", 1, 0, "ScreenArea");
    // The key view's keys, drawn as one item; the buttons are made by it, never by a document.
    qmlRegisterType<KeyField>("com.velmora.keyboard", 1, 0, "KeyField");
    qmlRegisterUncreatableType<KeyButton>("com.velmora.keyboard", 1, 0, "KeyButton",
                                          QStringLiteral("made by KeyField"));
    qmlRegisterType<UpdateWorkerThread>("com.velmora.UpdateWorkerThread", 1, 0, "UpdateWorkerThread");
    qRegisterMetaType<QList<SingleKey*>>("QList<SingleKey>");
    QMetaType::registerConverter<QList<SingleKey*>, QVariantList>([](const QList<SingleKey*> &list) {
        QVariantList out;
        out.reserve(list.size());
        for (SingleKey *key : list)
            out.append(QVariant::fromValue(key));
        return out;
    });
    return translator;
}
