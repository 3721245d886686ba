// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenarea.h"

#include <QScreen>

// A new window leads to a screen lookup and that to a size comparison, so windowChanged goes out
// once the screen and size are current, and availableChanged only when the size differs.
void ScreenArea::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window)
        connect(m_window, &QWindow::screenChanged, this, &ScreenArea::followScreen);
    followScreen();
    emit windowChanged();
}

void ScreenArea::followScreen()
{
    // Otherwise the screen left behind would still trigger update() whenever its panels change.
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = m_window ? m_window->screen() : nullptr;
    if (m_screen)
        connect(m_screen, &QScreen::availableGeometryChanged, this, &ScreenArea::update);
    update();
}

void ScreenArea::update()
{
    const QSize size = m_screen ? m_screen->availableGeometry().size() : QSize();
    if (size == m_available)
        return;
    m_available = size;
    emit availableChanged();
}
