#include "app/registrations.h"

#include "device/keyboard.h"
#include "workers/updateworkerthread.h"

#include <QFont>
#include <QGuiApplication>
#include <QMetaType>
#include <QQmlEngine>

Q_DECLARE_METATYPE(QList<SingleKey*>)

void setUpInterface(const KeyboardForEngine &keyboard)
{
    // "Microsoft YaHei" exists only on Windows; elsewhere let it resolve to a CJK face in
    // Simplified Chinese forms whatever the locale.
    const QStringList cjk{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), cjk);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), cjk);
    QGuiApplication::setFont(QFont(QStringLiteral("Microsoft YaHei")));

    qmlRegisterSingletonType<Keyboard>("com.velmora.keyboard", 1, 0, "Keyboard",
                                       [keyboard](QQmlEngine *, QJSEngine *) -> QObject * {
                                           Keyboard *k = keyboard();
                                           QQmlEngine::setObjectOwnership(k, QQmlEngine::CppOwnership);
                                           return k;
                                       });
    qmlRegisterType<UpdateWorkerThread>("com.velmora.UpdateWorkerThread", 1, 0, "UpdateWorkerThread");
    qRegisterMetaType<QList<SingleKey*>>("QList<SingleKey>");
    QMetaType::registerConverter<QList<SingleKey*>, QVariantList>([](const QList<SingleKey*> &list) {
        QVariantList out;
        out.reserve(list.size());
        for (SingleKey *key : list)
            out.append(QVariant::fromValue(key));
        return out;
    });
}
