// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The usable area of the screen a window is on: the screen less the panels and task bars the
// desktop keeps for itself, in the window's (device-independent) pixels. QML's Screen tells
// only the whole virtual desktop's, which on two screens side by side is far larger than
// either. Follows the window to another screen and the screen's panels as they change.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWindow>

class QScreen;

class ScreenArea : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // Empty while there is no window or screen.
    Q_PROPERTY(QSize available READ available NOTIFY availableChanged)

public:
    using QObject::QObject;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    QSize available() const { return m_available; }

signals:
    void windowChanged();
    void availableChanged();

private:
    void followScreen();
    void update();

    QPointer<QWindow> m_window;
    QPointer<QScreen> m_screen;
    QSize m_available;
};
