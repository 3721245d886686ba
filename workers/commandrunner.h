// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Carries out the window's board commands on one worker thread, one at a time, in the order
// they were asked for, so the window keeps painting while the board is busy.
//
// The key objects stay on the GUI thread, where QML binds to them. A command takes a snapshot
// of the keyboard when it is asked for; the worker's own copy of the keyboard takes that
// snapshot and carries the command out with the same synchronous method orvanta-ctl calls, so
// the frames and pauses are the same; what the command changed comes back to the GUI thread's
// keyboard through the event loop, and then the caller's callback runs.
//
// While a command runs the guarded window drops pointer and key input (a click made meanwhile
// never acts afterwards) and holds a close request until the command has ended.

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QThread>
#include <QVariant>
#include <functional>
#include <memory>

class Keyboard;
class QWindow;

class CommandRunner : public QObject
{
    Q_OBJECT
    // A board command is running: the cue shows and the window's input is held off.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Nothing asked for is still waiting or running, quiet asks included.
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)
    // The command running now (the method's name), empty when idle.
    Q_PROPERTY(QString command READ command NOTIFY busyChanged)
    // Steps of the running command done of all; total 0 while it has told none.
    Q_PROPERTY(int done READ done NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)

public:
    // Objects besides the keyboard whose invokables the runner carries out (the backup service):
    // made on the worker thread, over the worker's copy of the keyboard.
    using TargetMaker = std::function<QObject *(Keyboard &)>;
    static void addTarget(TargetMaker make);

    explicit CommandRunner(Keyboard *keyboard, QObject *parent = nullptr);
    // Waits for the running command.
    ~CommandRunner() override;

    bool busy() const { return m_busy; }
    bool idle() const { return !m_running && m_queue.isEmpty(); }
    QString command() const { return m_command; }
    int done() const { return m_done; }
    int total() const { return m_total; }

    // Runs the invokable method `name` of the keyboard (or of a target) with args after every
    // command asked for before; `then` is called on this thread with its result once the
    // keyboard on this thread holds what the command read.
    Q_INVOKABLE void run(const QString &name, const QVariantList &args = {}, const QJSValue &then = QJSValue());
    void run(const QString &name, const QVariantList &args, std::function<void(const QVariant &)> then);
    // As run(), for a question that reaches no board (whether the host record took the notes
    // of the commands before): in its turn, but with no cue and with the window's input let
    // through, since nothing it does can be disturbed by a click.
    Q_INVOKABLE void ask(const QString &name, const QVariantList &args = {}, const QJSValue &then = QJSValue());
    void ask(const QString &name, const QVariantList &args, std::function<void(const QVariant &)> then);

    // Drops pointer and key input to the window while busy, and holds its close until idle.
    Q_INVOKABLE void guard(QObject *window);

signals:
    void busyChanged();
    void idleChanged();
    void progressChanged();
    // After each command, its callback done.
    void finished(const QString &name, const QVariant &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Job;
    class Worker;
    bool filterWindowEvent(QEvent *event);
    static std::shared_ptr<Job> makeJob(const QString &name, const QVariantList &args, bool quiet);
    void enqueue(std::shared_ptr<Job> job);
    void startNext();
    void finish(quint64 id, const QVariant &result);
    void setProgress(int done, int total);
    void setBusy(bool busy, const QString &command);

    Keyboard *m_keyboard;
    QThread m_thread;
    Worker *m_worker;
    QQueue<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_running;
    quint64 m_nextId = 1;
    bool m_busy = false;
    QString m_command;
    int m_done = 0;
    int m_total = 0;
    QList<QPointer<QWindow>> m_windows;
    bool m_closeAsked = false;
    Qt::MouseButtons m_heldAtStart;   // pressed in the window before the command: their release still goes through
};
