// SPDX-License-Identifier: GPL-3.0-or-later
#include "workers/commandrunner.h"

#include "device/keyboard.h"
#include "device/protocol/logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QWindow>
#include <vector>

namespace {

std::vector<CommandRunner::TargetMaker> &targetMakers()
{
    static std::vector<CommandRunner::TargetMaker> makers;
    return makers;
}

// Calls the invokable `name` of one of the objects with the arguments converted to its
// parameter types; false when none has it.
bool invoke(const std::vector<QObject *> &objects, const QString &name, const QVariantList &args, QVariant *result)
{
    const QByteArray wanted = name.toLatin1();
    for (QObject *object : objects) {
        const QMetaObject *meta = object->metaObject();
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
            const QMetaMethod method = meta->method(m);
            if (method.name() != wanted || method.parameterCount() != args.size() || method.parameterCount() > 4)
                continue;
            QVariant values[4];
            QGenericArgument arguments[4];
            for (int i = 0; i < method.parameterCount(); ++i) {
                values[i] = args[i];
                const int type = method.parameterType(i);
                if (type != QMetaType::QVariant && !values[i].convert(type))
                    values[i] = QVariant(type, nullptr);
                arguments[i] = type == QMetaType::QVariant ? QGenericArgument("QVariant", &values[i])
                                                           : QGenericArgument(QMetaType::typeName(type), values[i].constData());
            }
            const int returnType = method.returnType();
            QVariant returned = returnType == QMetaType::Void ? QVariant() : QVariant(returnType, nullptr);
            const QGenericReturnArgument back = returnType == QMetaType::Void
                ? QGenericReturnArgument()
                : QGenericReturnArgument(QMetaType::typeName(returnType), returned.data());
            if (!method.invoke(object, Qt::DirectConnection, back, arguments[0], arguments[1], arguments[2], arguments[3]))
                return false;
            *result = returned;
            return true;
        }
    }
    return false;
}

} // namespace

struct CommandRunner::Job
{
    quint64 id;
    QString name;
    QVariantList args;
    Keyboard::Snapshot input;
    QJSValue jsThen;
    std::function<void(const QVariant &)> then;
    bool quiet = false;
};

// Lives on the worker thread with its own copy of the keyboard; touches nothing of the GUI's.
class CommandRunner::Worker : public QObject
{
public:
    Worker() : m_keyboard(Keyboard::NoDiscovery{}, this) {}

    Keyboard &keyboard() { return m_keyboard; }

    // Runs one job; gives back the copy's state before and after, and the result.
    QVariant carryOut(const QString &name, const QVariantList &args, const Keyboard::Snapshot &input,
                      Keyboard::Snapshot *before, Keyboard::Snapshot *after)
    {
        if (m_targets.empty()) {
            m_targets.push_back(&m_keyboard);
            for (const TargetMaker &make : targetMakers())
                if (QObject *target = make(m_keyboard)) {
                    target->setParent(this);
                    m_targets.push_back(target);
                }
        }
        m_keyboard.restore(input);
        *before = m_keyboard.snapshot();
        QVariant result;
        if (!invoke(m_targets, name, args, &result))
            qCWarning(lcUi, "no board command %s taking %d arguments", qPrintable(name), int(args.size()));
        *after = m_keyboard.snapshot();
        return result;
    }

private:
    Keyboard m_keyboard;
    std::vector<QObject *> m_targets;
};

void CommandRunner::addTarget(TargetMaker make)
{
    targetMakers().push_back(std::move(make));
}

CommandRunner::CommandRunner(Keyboard *keyboard, QObject *parent)
    : QObject(parent), m_keyboard(keyboard), m_worker(new Worker)
{
    m_thread.setObjectName(QStringLiteral("board commands"));
    m_worker->keyboard().setHostRecord(keyboard->hostRecord());
    m_worker->keyboard().setProgressSink([this](int done, int total) {
        QMetaObject::invokeMethod(this, [this, done, total] { setProgress(done, total); }, Qt::QueuedConnection);
    });
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    // The guarded windows' input is judged on the application, not on each window: a filter
    // on the window made later runs before this one, and Qt Quick Controls' overlay puts one
    // there that hands the pointer to an open dialog itself. Shortcuts (Ctrl+Tab) reach their
    // handlers without passing the window.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CommandRunner::~CommandRunner()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void CommandRunner::run(const QString &name, const QVariantList &args, const QJSValue &then)
{
    auto job = makeJob(name, args, false);
    job->jsThen = then;
    enqueue(std::move(job));
}

void CommandRunner::run(const QString &name, const QVariantList &args, std::function<void(const QVariant &)> then)
{
    auto job = makeJob(name, args, false);
    job->then = std::move(then);
    enqueue(std::move(job));
}

void CommandRunner::ask(const QString &name, const QVariantList &args, const QJSValue &then)
{
    auto job = makeJob(name, args, true);
    job->jsThen = then;
    enqueue(std::move(job));
}

void CommandRunner::ask(const QString &name, const QVariantList &args, std::function<void(const QVariant &)> then)
{
    auto job = makeJob(name, args, true);
    job->then = std::move(then);
    enqueue(std::move(job));
}

std::shared_ptr<CommandRunner::Job> CommandRunner::makeJob(const QString &name, const QVariantList &args, bool quiet)
{
    auto job = std::make_shared<Job>();
    job->name = name;
    job->args = args;
    job->quiet = quiet;
    return job;
}

void CommandRunner::enqueue(std::shared_ptr<Job> job)
{
    const bool wasIdle = idle();
    job->id = m_nextId++;
    m_queue.enqueue(std::move(job));
    if (wasIdle)
        emit idleChanged();
    if (!m_running)
        startNext();
}

void CommandRunner::startNext()
{
    if (m_queue.isEmpty()) {
        setBusy(false, QString());
        emit idleChanged();
        return;
    }
    m_running = m_queue.dequeue();
    // The keys as the page set them for this command, taken now: the page may set them again
    // for the next one while this one waits or runs.
    m_running->input = m_keyboard->snapshot();
    // The record may have been set after the runner was made.
    m_worker->keyboard().setHostRecord(m_keyboard->hostRecord());
    m_done = 0;
    m_total = 0;
    emit progressChanged();
    if (m_running->quiet)
        setBusy(false, QString());
    else
        setBusy(true, m_running->name);
    const quint64 id = m_running->id;
    const QString name = m_running->name;
    const QVariantList args = m_running->args;
    const Keyboard::Snapshot input = m_running->input;
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [this, worker, id, name, args, input] {
        auto before = std::make_shared<Keyboard::Snapshot>();
        auto after = std::make_shared<Keyboard::Snapshot>();
        const QVariant result = worker->carryOut(name, args, input, before.get(), after.get());
        QMetaObject::invokeMethod(this, [this, id, result, before, after] {
            m_keyboard->applyChanges(*before, *after);
            finish(id, result);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void CommandRunner::finish(quint64 id, const QVariant &result)
{
    const std::shared_ptr<Job> job = m_running;
    if (!job || job->id != id)
        return;
    if (job->then)
        job->then(result);
    if (job->jsThen.isCallable()) {
        QJSEngine *engine = qjsEngine(this);
        if (!engine)
            engine = qobject_cast<QJSEngine *>(parent());
        const QJSValue value = engine ? engine->toScriptValue(result) : QJSValue();
        const QJSValue thrown = QJSValue(job->jsThen).call({value});
        if (thrown.isError())
            qCWarning(lcUi, "after %s: %s", qPrintable(job->name), qPrintable(thrown.toString()));
    }
    m_running.reset();
    emit finished(job->name, result);
    // A callback that asked for the next command keeps the runner busy without a gap.
    startNext();
}

void CommandRunner::setProgress(int done, int total)
{
    if (!m_running || (done == m_done && total == m_total))
        return;
    m_done = done;
    m_total = total;
    emit progressChanged();
}

void CommandRunner::setBusy(bool busy, const QString &command)
{
    const bool changed = busy != m_busy || command != m_command;
    m_busy = busy;
    m_command = command;
    if (changed)
        emit busyChanged();
    if (!busy && m_closeAsked) {
        m_closeAsked = false;
        for (const QPointer<QWindow> &w : qAsConst(m_windows))
            if (w)
                QMetaObject::invokeMethod(w.data(), &QWindow::close, Qt::QueuedConnection);
    }
}

void CommandRunner::guard(QObject *object)
{
    QWindow *window = qobject_cast<QWindow *>(object);
    if (!window || m_windows.contains(window))
        return;
    m_windows.append(window);
}

bool CommandRunner::eventFilter(QObject *watched, QEvent *event)
{
    if (m_busy && (event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride))
        return true;
    if (watched->isWindowType()) {
        for (const QPointer<QWindow> &w : qAsConst(m_windows))
            if (w == watched)
                return filterWindowEvent(event);
    }
    return QObject::eventFilter(watched, event);
}

bool CommandRunner::filterWindowEvent(QEvent *event)
{
    // Which buttons the window saw go down, so that their release still reaches it.
    if (!m_busy) {
        if (event->type() == QEvent::MouseButtonPress)
            m_heldAtStart |= static_cast<QMouseEvent *>(event)->button();
        else if (event->type() == QEvent::MouseButtonRelease)
            m_heldAtStart &= ~static_cast<QMouseEvent *>(event)->button();
        return false;
    }
    switch (event->type()) {
    case QEvent::Close:
        // The command ends first (a pulled cable ends it at once), then the window closes.
        event->ignore();
        m_closeAsked = true;
        return true;
    case QEvent::MouseButtonRelease: {
        // A drag begun before the command still ends, or its control would stay held.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_heldAtStart & mouse->button()) {
            m_heldAtStart &= ~mouse->button();
            return false;
        }
        return true;
    }
    case QEvent::MouseMove:
        // A drag begun before the command goes on (the colour ring sends each step in order),
        // or its end would be lost; a pointer merely moving over the window is not let through.
        return !(m_heldAtStart & static_cast<QMouseEvent *>(event)->buttons());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}
