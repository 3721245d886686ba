#include "device/hostrecord.h"

#include "device/protocol/logging.h"
#include "device/protocol/settingvalues.h"
#include "device/protocol/statefolder.h"
#include "keys/traveltext.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

QString hexByte(uchar v)
{
    return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0'));
}

std::optional<uchar> byteFrom(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    bool ok = false;
    const int n = text.startsWith(QLatin1String("0x")) ? text.mid(2).toInt(&ok, 16) : -1;
    if (!ok || n < 0 || n > 0xFF)
        return std::nullopt;
    return uchar(n);
}

std::optional<std::array<uchar, 3>> colourFrom(const QJsonValue &v)
{
    settingvalues::Colour c;
    if (!settingvalues::parseColour(v.toString(), c))
        return std::nullopt;
    return c;
}

bool countFrom(const QJsonValue &v, quint16 &out)
{
    const QString text = v.toString();
    if (text.isEmpty() || travel::toText(travel::toCount(text)) != text)
        return false;
    out = travel::toCount(text);
    return true;
}

thread_local bool onNoteWriter = false;

// The record is saved with a sync, a millisecond or more: one thread does it while the commands
// go on. Started at the first note, ended (after the last note) when the process ends.
class NoteWriter
{
public:
    static NoteWriter &instance()
    {
        static NoteWriter writer;
        return writer;
    }

    void post(std::function<void()> job)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_jobs.push_back(std::move(job));
        m_wake.notify_all();
    }

    void waitIdle()
    {
        if (onNoteWriter)
            return;  // a note reading the record before it writes
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

    ~NoteWriter()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        onNoteWriter = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;  // stopping, and every note is written
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            job();
            lock.lock();
            m_busy = false;
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

HostRecord::HostRecord(const QString &folder) : m_folder(folder.isEmpty() ? defaultFolder() : folder) {}

HostRecord::~HostRecord()
{
    waitForNotes();
}

void HostRecord::waitForNotes()
{
    NoteWriter::instance().waitIdle();
}

QString HostRecord::defaultFolder()
{
    return stateFolder();
}

QString HostRecord::filePath(const QString &model) const
{
    return QDir(m_folder).filePath(QStringLiteral("last-set-%1.json").arg(model));
}

HostRecord::Values HostRecord::load(const QString &model) const
{
    waitForNotes();
    Values out;
    QFile file(filePath(model));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject rt = root.value(QStringLiteral("rapidTrigger")).toObject();
    for (auto it = rt.begin(); it != rt.end(); ++it) {
        const std::optional<uchar> code = byteFrom(it.key());
        const QJsonObject v = it.value().toObject();
        RapidTrigger r;
        if (code && countFrom(v.value(QStringLiteral("press")), r.press)
            && countFrom(v.value(QStringLiteral("release")), r.release)
            && countFrom(v.value(QStringLiteral("deadZone")), r.deadZone))
            out.rapidTrigger[*code] = r;
    }
    const QJsonObject light = root.value(QStringLiteral("lighting")).toObject();
    out.lighting.effect = byteFrom(light.value(QStringLiteral("effect")));
    out.lighting.colour = colourFrom(light.value(QStringLiteral("colour")));
    out.lighting.brightness = byteFrom(light.value(QStringLiteral("brightness")));
    out.lighting.speed = byteFrom(light.value(QStringLiteral("speed")));
    return out;
}

bool HostRecord::store(const QString &model, const Values &values) const
{
    QJsonObject rt;
    for (const auto &[code, r] : values.rapidTrigger)
        rt.insert(hexByte(code), QJsonObject{{QStringLiteral("press"), travel::toText(r.press)},
                                             {QStringLiteral("release"), travel::toText(r.release)},
                                             {QStringLiteral("deadZone"), travel::toText(r.deadZone)}});
    QJsonObject light;
    const Lighting &l = values.lighting;
    if (l.effect)
        light.insert(QStringLiteral("effect"), hexByte(*l.effect));
    if (l.colour)
        light.insert(QStringLiteral("colour"), settingvalues::colourText(*l.colour));
    if (l.brightness)
        light.insert(QStringLiteral("brightness"), hexByte(*l.brightness));
    if (l.speed)
        light.insert(QStringLiteral("speed"), hexByte(*l.speed));
    const QJsonObject root{{QStringLiteral("model"), model},
                           {QStringLiteral("rapidTrigger"), rt},
                           {QStringLiteral("lighting"), light}};

    if (!QDir().mkpath(m_folder)) {
        qCDebug(lcUsb) << "cannot make the state folder" << m_folder;
        return false;
    }
    QSaveFile file(filePath(model));
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcUsb) << "cannot write" << file.fileName() << file.errorString();
        return false;
    }
    file.write(QJsonDocument(root).toJson());
    return file.commit();
}

void HostRecord::noteRapidTrigger(const QString &model, const std::vector<uchar> &scanCodes,
                                  const RapidTrigger &values) const
{
    if (scanCodes.empty())
        return;
    NoteWriter::instance().post([folder = m_folder, model, scanCodes, values] {
        const HostRecord record(folder);
        Values v = record.load(model);
        for (uchar code : scanCodes)
            v.rapidTrigger[code] = values;
        record.store(model, v);
    });
}

void HostRecord::noteEffect(const QString &model, uchar effect, const std::array<uchar, 3> &colour) const
{
    NoteWriter::instance().post([folder = m_folder, model, effect, colour] {
        const HostRecord record(folder);
        Values v = record.load(model);
        v.lighting.effect = effect;
        // The "off" effect goes out with a black colour that nobody picked.
        if (effect != settingvalues::kEffectOff)
            v.lighting.colour = colour;
        record.store(model, v);
    });
}

void HostRecord::noteBrightnessSpeed(const QString &model, uchar brightness, uchar speed) const
{
    if (!brightness && !speed)
        return;
    NoteWriter::instance().post([folder = m_folder, model, brightness, speed] {
        const HostRecord record(folder);
        Values v = record.load(model);
        if (brightness)
            v.lighting.brightness = brightness;
        if (speed)
            v.lighting.speed = speed;
        record.store(model, v);
    });
}

void HostRecord::forget(const QString &model) const
{
    NoteWriter::instance().post([folder = m_folder, model] {
        const HostRecord record(folder);
        if (QFile::exists(record.filePath(model)))
            record.store(model, Values{});
    });
}
