// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startupclock.h"

#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

namespace {

void printMark(const char *what, const QElapsedTimer &clock)
{
    std::fprintf(stderr, "%s after %lld ms\n", what, static_cast<long long>(clock.elapsed()));
}

// The peak resident size so far, for the benchmark to set beside that of the whole start.
void printPeakMemory()
{
#ifdef Q_OS_LINUX
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::fprintf(stderr, "peak memory at the first frame %ld KiB\n", usage.ru_maxrss);
#endif
}

// Pictures decode on a thread of their own; a frame drawn while one is still loading lacks it.
// So does a frame drawn before a shown canvas has painted (those that say so by "drawn").
bool picturePending(const QQuickItem *item)
{
    constexpr int loading = 2; // QQuickImageBase::Loading
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == loading)
        return true;
    if (item->inherits("QQuickCanvasItem") && item->isVisible() && item->width() > 0 && item->height() > 0) {
        const QVariant drawn = item->property("drawn");
        if (drawn.isValid() && !drawn.toBool())
            return true;
    }
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), picturePending);
}

// Watches one window. The frame is judged while the scene is synchronised (the GUI thread
// holds still then) and marked when it has been swapped, both on the thread that renders, so
// the mark is the frame's own time and not that of a later event on the GUI thread.
class FirstFrameWatch : public QObject
{
    Q_OBJECT

public:
    FirstFrameWatch(QQuickWindow *window, StartupClock::Exit exit, const QElapsedTimer &clock)
        : QObject(window), m_window(window), m_exit(exit), m_clock(clock)
    {
        connect(window, &QQuickWindow::afterSynchronizing, this, [this] {
            if (!m_frameMarked)
                m_frameComplete = !picturePending(m_window->contentItem());
        }, Qt::DirectConnection);
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_frameMarked || !m_frameComplete)
                return;
            m_frameMarked = true;
            printMark("first frame", m_clock);
            printPeakMemory();
            QMetaObject::invokeMethod(this, &FirstFrameWatch::firstFrameShown, Qt::QueuedConnection);
        }, Qt::DirectConnection);
        watchPages();
    }

public slots:
    void checkPages()
    {
        if (m_pagesBuilt || !m_functionArea || !m_functionArea->property("pagesBuilt").toBool())
            return;
        m_pagesBuilt = true;
        printMark("hidden pages built", m_clock);
        closeWhenDone();
    }

private:
    // The function area says when its hidden pages exist; one without the property builds
    // them with itself. A window without it (the boot page) has none to wait for.
    void watchPages()
    {
        m_functionArea = m_window->findChild<QObject *>(QStringLiteral("rightFunction"));
        if (!m_functionArea) {
            m_pagesBuilt = true;
            return;
        }
        const QMetaObject *meta = m_functionArea->metaObject();
        const int index = meta->indexOfProperty("pagesBuilt");
        if (index < 0) {
            m_pagesBuilt = true;
            printMark("hidden pages built", m_clock);
            return;
        }
        connect(m_functionArea, meta->property(index).notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSlot("checkPages()")));
        checkPages();
    }

    void firstFrameShown()
    {
        m_firstFrameShown = true;
        closeWhenDone();
    }

    void closeWhenDone()
    {
        const bool done = m_exit == StartupClock::Exit::AtFirstFrame
                              ? m_firstFrameShown
                              : m_firstFrameShown && m_pagesBuilt;
        if (done && !m_closing) {
            m_closing = true;
            QMetaObject::invokeMethod(m_window, &QWindow::close, Qt::QueuedConnection);
        }
    }

    QQuickWindow *const m_window;
    const StartupClock::Exit m_exit;
    const QElapsedTimer &m_clock;
    QObject *m_functionArea = nullptr;
    // Touched only on the rendering thread.
    bool m_frameComplete = false;
    bool m_frameMarked = false;
    // Touched only on the GUI thread.
    bool m_firstFrameShown = false;
    bool m_pagesBuilt = false;
    bool m_closing = false;
};

} // namespace

StartupClock::StartupClock()
{
    m_sinceStart.start();
}

StartupClock::Exit StartupClock::exitFromEnvironment()
{
    const QByteArray value = qgetenv("ORVANTA_EXIT_AFTER_FIRST_FRAME");
    if (value == "pages")
        return Exit::WhenPagesBuilt;
    return value.toInt() ? Exit::AtFirstFrame : Exit::Never;
}

void StartupClock::markSetUp()
{
    printMark("set-up done", m_sinceStart);
}

void StartupClock::watch(QQmlApplicationEngine &engine, Exit exit)
{
    printMark("visible page built", m_sinceStart);
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root))
            new FirstFrameWatch(window, exit, m_sinceStart);
    }
}

#include "startupclock.moc"
