// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hostrecord.h"

#include "device/protocol/logging.h"
#include "device/protocol/models.h"
#include "device/protocol/protocol.h"
#include "device/savefile.h"
#include "device/protocol/settingvalues.h"
#include "device/protocol/statefolder.h"
#include "keys/traveltext.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Pads to two digits, so 5 becomes "0x05" and every scan code has one spelling as a JSON key.
QString hexByte(uchar v)
{
    return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0'));
}

// Takes only a string of "0x" and one or two hex digits: "0x30" gives 48, while the JSON number 48
// and a bare "0x" give nothing.
std::optional<uchar> byteFrom(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    bool ok = false;
    // The digits are checked separately because toInt alone would also take a sign, as in "0x+5".
    const int n = text.startsWith(QLatin1String("0x")) && text.size() <= 4 && settingvalues::hexDigits(text.mid(2))
        ? text.mid(2).toInt(&ok, 16) : -1;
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

// Accepts only text that survives the trip to a count and back unchanged, so other spellings of
// the same travel are refused. out is left alone on failure.
bool countFrom(const QJsonValue &v, quint16 &out)
{
    const QString text = v.toString();
    if (text.isEmpty() || travel::toText(travel::toCount(text)) != text)
        return false;
    out = travel::toCount(text);
    return true;
}

// True on the writer thread alone. Jobs call load(), which waits for the writer to be idle;
// without this flag a job would wait for itself to finish.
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

    // Jobs run in the order posted. The thread is started under the lock, so two first callers
    // cannot both start one. One condition variable serves the writer and the threads in
    // waitIdle(), hence notify_all: notify_one might wake only a waiter that has nothing to do.
    void post(std::function<void()> job)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_jobs.push_back(std::move(job));
        m_wake.notify_all();
    }

    // A note that could not be written, kept until asked for.
    void failed(const QString &why)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = why;
    }
    QString takeFailure()
    {
        // Must come before the lock, because waitIdle() takes the same mutex and it is not
        // recursive. The exchange then empties m_failure, so a failure is told once.
        waitIdle();
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_failure, QString());
    }

    void waitIdle()
    {
        if (onNoteWriter)
            return;  // a note reading the record before it writes
        std::unique_lock<std::mutex> lock(m_mutex);
        // An empty queue is not enough: the last job has left the queue while it is still writing,
        // and m_busy covers that time.
        m_wake.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

    // Setting m_stop does not drop jobs: run() empties the queue before it returns, and join waits
    // for that. If nothing was ever posted there is no thread to join.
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
            // The job runs unlocked so that other threads can post while the file is written, and
            // because keep() may call failed(), which takes this mutex.
            lock.unlock();
            job();
            lock.lock();
            m_busy = false;
            // Wakes the threads in waitIdle(), which can go on once the queue is empty too.
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    QString m_failure;
    std::thread m_thread;
};

// Fills out from one configuration object, the root's or a profile slot's, and calls ignored with
// a description of each entry it refuses. Absent entries are simply left unset.
template <typename Ignored>
void readConfiguration(const QJsonObject &root, const models::BoardModel &limits, const Ignored &ignored,
                       HostRecord::Configuration &out)
{
    const QJsonObject rt = root.value(QStringLiteral("rapidTrigger")).toObject();
    for (auto it = rt.begin(); it != rt.end(); ++it) {
        const std::optional<uchar> code = byteFrom(it.key());
        const QJsonObject v = it.value().toObject();
        HostRecord::RapidTrigger r;
        // A key's three values stand or fall together: if one is missing or outside the limits,
        // the whole entry is dropped, so no key is recorded with a leftover zero.
        if (code && countFrom(v.value(QStringLiteral("press")), r.press)
            && countFrom(v.value(QStringLiteral("release")), r.release)
            && countFrom(v.value(QStringLiteral("deadZone")), r.deadZone)
            && limits.sensitivity.contains(r.press) && limits.sensitivity.contains(r.release)
            && limits.deadZone.contains(r.deadZone))
            out.rapidTrigger[*code] = r;
        else
            ignored(QStringLiteral("rapid trigger of %1").arg(it.key()));
    }
    const QJsonObject light = root.value(QStringLiteral("lighting")).toObject();
    // A model without lighting gets none, even if the file holds some.
    if (!limits.lighting) {
        if (!light.isEmpty())
            ignored(QStringLiteral("lighting"));
        return;
    }
    // Unlike the sensitivities, each light value is judged alone: a bad speed leaves a good
    // brightness in place. An absent value is no error, so only one that is present and invalid is
    // reported.
    const auto field = [&](const char *name, auto valid) {
        const QJsonValue v = light.value(QLatin1String(name));
        std::optional<uchar> b = byteFrom(v);
        if (!v.isUndefined() && (!b || !valid(*b))) {
            ignored(QStringLiteral("light %1").arg(QLatin1String(name)));
            b.reset();
        }
        return b;
    };
    out.lighting.effect = field("effect", [](uchar c) { return settingvalues::effectByCode(c) != nullptr; });
    out.lighting.brightness = field("brightness", [](uchar c) {
        return c >= settingvalues::kBrightnessBase && c <= settingvalues::kBrightnessBase + settingvalues::kMaxBrightness;
    });
    out.lighting.speed = field("speed", [](uchar c) { return settingvalues::speedPosition(c) >= 0; });
    out.lighting.colour = colourFrom(light.value(QStringLiteral("colour")));
    if (!out.lighting.colour && light.contains(QStringLiteral("colour")))
        ignored(QStringLiteral("light colour"));
}

// Values never set are left out instead of written as 0, so that load() finds them absent again.
QJsonObject configurationJson(const HostRecord::Configuration &values)
{
    QJsonObject rt;
    for (const auto &[code, r] : values.rapidTrigger)
        rt.insert(hexByte(code), QJsonObject{{QStringLiteral("press"), travel::toText(r.press)},
                                             {QStringLiteral("release"), travel::toText(r.release)},
                                             {QStringLiteral("deadZone"), travel::toText(r.deadZone)}});
    QJsonObject light;
    const HostRecord::Lighting &l = values.lighting;
    if (l.effect)
        light.insert(QStringLiteral("effect"), hexByte(*l.effect));
    if (l.colour)
        light.insert(QStringLiteral("colour"), settingvalues::colourText(*l.colour));
    if (l.brightness)
        light.insert(QStringLiteral("brightness"), hexByte(*l.brightness));
    if (l.speed)
        light.insert(QStringLiteral("speed"), hexByte(*l.speed));
    return {{QStringLiteral("rapidTrigger"), rt}, {QStringLiteral("lighting"), light}};
}

} // namespace

HostRecord::HostRecord(const QString &folder) : m_folder(folder.isEmpty() ? defaultFolder() : folder) {}

// Waits for every note of the process, not only those of this record. The records that the jobs
// make end on the writer thread, where the wait returns at once.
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

// Damaged JSON parses to an empty object, so it ends as an empty record with no special case. A
// missing file is normal and is not logged.
HostRecord::Values HostRecord::load(const QString &model) const
{
    waitForNotes();
    Values out;
    QByteArray data;
    QString why;
    if (!QFile::exists(filePath(model)))
        return out;
    if (!savefile::read(filePath(model), data, &why)) {
        qCDebug(lcUsb) << "host record not read:" << why;
        return out;
    }
    const QJsonObject root = QJsonDocument::fromJson(data).object();
    // Only what the model takes: anything else did not come from here, and a backup of it
    // would be refused by its own restore.
    const models::BoardModel *limits = models::byName(model);
    // Without the model's limits no value can be checked, so nothing is taken.
    if (!limits)
        return out;
    const auto ignored = [&](const QString &what) {
        qCWarning(lcUsb, "host record %s: %s ignored", qPrintable(filePath(model)), qPrintable(what));
    };
    readConfiguration(root, *limits, ignored, out);
    const QJsonObject profiles = root.value(QStringLiteral("profiles")).toObject();
    // Only slots 1 to kProfileSlots are looked up; entries under other names are passed over
    // without a warning, and the next store() leaves them out.
    for (int slot = 1; slot <= protocol::kProfileSlots; ++slot) {
        const QJsonValue p = profiles.value(QString::number(slot));
        if (p.isObject())
            readConfiguration(p.toObject(), *limits, ignored, out.profiles[slot]);
    }
    return out;
}

// Replaces the whole file, so callers load, change and store the full Values; anything missing
// from values is gone afterwards.
bool HostRecord::store(const QString &model, const Values &values) const
{
    QJsonObject root = configurationJson(values);
    root.insert(QStringLiteral("model"), model);
    if (!values.profiles.empty()) {
        QJsonObject profiles;
        for (const auto &[slot, c] : values.profiles)
            profiles.insert(QString::number(slot), configurationJson(c));
        root.insert(QStringLiteral("profiles"), profiles);
    }

    // why carries the outcome: empty at the end means saved. m_error is set anew each time, so a
    // success clears an earlier failure.
    QString why;
    if (!QDir().mkpath(m_folder))
        why = QStringLiteral("cannot make the folder %1").arg(m_folder);
    else if (savefile::save(filePath(model), QJsonDocument(root).toJson(), &why))
        why.clear();
    m_error = why.isEmpty() ? QString() : QStringLiteral("%1 not written: %2").arg(filePath(model), why);
    if (!m_error.isEmpty())
        qCDebug(lcUsb) << "host record" << m_error;
    return m_error.isEmpty();
}

void HostRecord::noteRapidTrigger(const QString &model, const std::vector<uchar> &scanCodes,
                                  const RapidTrigger &values) const
{
    if (scanCodes.empty())
        return;
    // The job holds copies and makes its own record, so it depends on nothing of the caller's.
    // Loading and storing inside one job on one thread keeps two notes from overwriting each
    // other's changes.
    NoteWriter::instance().post([folder = m_folder, model, scanCodes, values] {
        const HostRecord record(folder);
        Values v = record.load(model);
        for (uchar code : scanCodes)
            v.rapidTrigger[code] = values;
        keep(record, model, v);
    });
}

void HostRecord::noteEffect(const QString &model, uchar effect, const std::array<uchar, 3> &colour) const
{
    // With red noted and the light then turned off, the record holds the "off" effect and still
    // red.
    NoteWriter::instance().post([folder = m_folder, model, effect, colour] {
        const HostRecord record(folder);
        Values v = record.load(model);
        v.lighting.effect = effect;
        // The "off" effect goes out with a black colour that nobody picked.
        if (effect != settingvalues::kEffectOff)
            v.lighting.colour = colour;
        keep(record, model, v);
    });
}

void HostRecord::noteBrightnessSpeed(const QString &model, uchar brightness, uchar speed) const
{
    // With both at 0 nothing was changed, so no job is posted and the file is not rewritten.
    if (!brightness && !speed)
        return;
    NoteWriter::instance().post([folder = m_folder, model, brightness, speed] {
        const HostRecord record(folder);
        Values v = record.load(model);
        if (brightness)
            v.lighting.brightness = brightness;
        if (speed)
            v.lighting.speed = speed;
        keep(record, model, v);
    });
}

void HostRecord::noteProfileSave(const QString &model, int slot) const
{
    NoteWriter::instance().post([folder = m_folder, model, slot] {
        const HostRecord record(folder);
        Values v = record.load(model);
        // The slot takes only the Configuration part of v: the assignment cuts off v.profiles, so
        // a slot never holds slots of its own.
        v.profiles[slot] = v;
        keep(record, model, v);
    });
}

void HostRecord::noteProfileApply(const QString &model, int slot) const
{
    NoteWriter::instance().post([folder = m_folder, model, slot] {
        const HostRecord record(folder);
        // With no file nothing is recorded, so there is nothing to forget and no file is made.
        if (!QFile::exists(record.filePath(model)))
            return;
        Values v = record.load(model);
        const auto it = v.profiles.find(slot);
        // The cast replaces the current values only and leaves the slots as they are. If slot 2
        // was saved from here, its values become current; if not, the current values become
        // unknown, as the old ones no longer hold.
        static_cast<Configuration &>(v) = it != v.profiles.end() ? it->second : Configuration{};
        keep(record, model, v);
    });
}

void HostRecord::noteFactoryRestore(const QString &model) const
{
    // What a real board's factory settings are (its lighting included) is not known here: the
    // record forgets the board and its slots rather than claim values the board may not hold.
    NoteWriter::instance().post([folder = m_folder, model] {
        const HostRecord record(folder);
        if (QFile::exists(record.filePath(model)))
            keep(record, model, Values{});
    });
}

// Runs on the writer thread, where no caller is left to take an error, so the reason is parked for
// takeNoteFailure(). A later failure replaces an earlier one.
void HostRecord::keep(const HostRecord &record, const QString &model, const Values &values)
{
    if (!record.store(model, values))
        NoteWriter::instance().failed(record.errorString());
}

QString HostRecord::takeNoteFailure()
{
    return NoteWriter::instance().takeFailure();
}

QString HostRecord::errorString() const
{
    return m_error;
}
