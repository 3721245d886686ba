// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/renderer.h"

#include "device/protocol/logging.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {

bool openGlContextCanBeMade()
{
    QOpenGLContext context;
    if (!context.create())
        return false;
    // Some drivers hand out a context that cannot be made current; Qt Quick fails on that too.
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current)
        context.doneCurrent();
    return current;
}

} // namespace

void chooseRenderer()
{
    // QMLSCENE_DEVICE is the older name of the same choice.
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        return;
    if (openGlContextCanBeMade())
        return;
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    qCDebug(lcUi) << "no OpenGL context can be created: Qt Quick draws with its software renderer";
}
