// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/simulator/simulatedboard.h"

#include "device/protocol/logging.h"
#include "device/protocol/models.h"
#include "device/protocol/protocol.h"
#include "device/protocol/statefolder.h"
#include "device/simulator/simulatedfirmware.h"
#include "keys/layouts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>

namespace {

constexpr int kFormat = 1;
using simfirmware::kMaxTravel;

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool readBytes(const QJsonValue &value, size_t count, int max, std::vector<int> &out)
{
    if (!value.isArray())
        return false;
    const QJsonArray a = value.toArray();
    if (size_t(a.size()) != count)
        return false;
    out.clear();
    for (const QJsonValue &x : a) {
        if (!x.isDouble())
            return false;
        const int n = x.toInt(-1);
        if (n < 0 || n > max)
            return false;
        out.push_back(n);
    }
    return true;
}

// The flash file is written as text directly: building it through QJsonObject cost about a
// millisecond per write, most of a command's time beyond its pauses. fromJson reads it back,
// and toJson parses this same text, so the text below is the one definition of the format.
using Field = std::pair<const char *, QByteArray>;

QByteArray jsonObject(std::initializer_list<Field> fields)
{
    QByteArray out("{");
    for (const Field &f : fields) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += f.first;
        out += "\":";
        out += f.second;
    }
    out += '}';
    return out;
}

void appendNumber(QByteArray &out, qint64 n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, int(end - digits));
}

QByteArray jsonNumber(qint64 n)
{
    QByteArray out;
    appendNumber(out, n);
    return out;
}

QByteArray jsonString(const QString &text)
{
    // Qt's own writer does the escaping; only the brackets of the one-element array go.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

template<typename Container>
QByteArray jsonNumbers(const Container &values)
{
    QByteArray out;
    out.reserve(int(values.size()) * 4 + 2);
    out += '[';
    for (const auto v : values) {
        if (out.size() > 1)
            out += ',';
        appendNumber(out, qint64(v));
    }
    out += ']';
    return out;
}

// A map keyed by scan code, as an object with the codes as decimal names.
template<typename Map, typename Value>
QByteArray jsonByCode(const Map &map, Value value)
{
    QByteArray out("{");
    for (const auto &[code, v] : map) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        appendNumber(out, code);
        out += "\":";
        out += value(v);
    }
    out += '}';
    return out;
}

QByteArray settingsText(const SimulatedBoard::Settings &s)
{
    return jsonObject({
        {"keyModes", jsonNumbers(s.keyModes)},
        {"travels", jsonNumbers(s.travels)},
        {"rapidTrigger", jsonByCode(s.rapidTrigger, [](const auto &v) { return jsonNumbers(v); })},
        {"deadZones", jsonByCode(s.deadZones, [](quint16 v) { return jsonNumber(v); })},
        {"multiCodes", jsonByCode(s.multiCodes, [](const auto &v) { return jsonNumbers(v); })},
        {"antiShake", jsonNumber(s.antiShake)},
        {"reportRate", jsonNumber(s.reportRate)},
        {"effect", jsonNumber(s.effect)},
        {"colour", jsonNumbers(s.colour)},
        {"brightness", jsonNumber(s.brightness)},
        {"speed", jsonNumber(s.speed)},
    });
}

QByteArray stateText(const SimulatedBoard::State &st, int format)
{
    QByteArray profiles("[");
    for (const SimulatedBoard::Settings &p : st.profiles) {
        if (profiles.size() > 1)
            profiles += ',';
        profiles += settingsText(p);
    }
    profiles += ']';
    return jsonObject({
        {"format", jsonNumber(format)},
        {"model", jsonString(st.model)},
        {"pid", jsonNumber(st.pid)},
        {"plugged", st.plugged ? QByteArray("true") : QByteArray("false")},
        {"version", jsonString(st.version)},
        {"activeProfile", jsonNumber(st.activeProfile)},
        {"calibrationMs", jsonNumber(st.calibrationMs)},
        {"calibration", jsonObject({{"keys", jsonNumbers(st.calibrationKeys)},
                                    {"endsAt", jsonNumber(st.calibrationEndsAt)}})},
        {"current", settingsText(st.current)},
        {"profiles", profiles},
    });
}

// A key code written as a JSON object's key: "0" to "255".
std::optional<uchar> scanKey(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n > 255)
        return std::nullopt;
    return uchar(n);
}

bool settingsFromJson(const QJsonValue &value, size_t keys, SimulatedBoard::Settings &s)
{
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    std::vector<int> v;
    if (!readBytes(o["keyModes"], keys, 255, v))
        return false;
    s.keyModes.assign(v.begin(), v.end());
    if (!readBytes(o["travels"], keys, kMaxTravel, v))
        return false;
    s.travels.assign(v.begin(), v.end());
    s.rapidTrigger.clear();
    const QJsonObject rt = o["rapidTrigger"].toObject();
    for (auto it = rt.begin(); it != rt.end(); ++it) {
        const auto code = scanKey(it.key());
        if (!code || !readBytes(it.value(), 2, kMaxTravel, v))
            return false;
        s.rapidTrigger[*code] = {quint16(v[0]), quint16(v[1])};
    }
    s.deadZones.clear();
    const QJsonObject dz = o["deadZones"].toObject();
    for (auto it = dz.begin(); it != dz.end(); ++it) {
        const auto code = scanKey(it.key());
        const int n = it.value().toInt(-1);
        if (!code || n < 0 || n > 0xFFFF)
            return false;
        s.deadZones[*code] = quint16(n);
    }
    s.multiCodes.clear();
    const QJsonObject mc = o["multiCodes"].toObject();
    for (auto it = mc.begin(); it != mc.end(); ++it) {
        const auto code = scanKey(it.key());
        if (!code || !readBytes(it.value(), SimulatedBoard::kSlots, 255, v))
            return false;
        std::array<uchar, SimulatedBoard::kSlots> codes{};
        for (int i = 0; i < SimulatedBoard::kSlots; ++i)
            codes[size_t(i)] = uchar(v[size_t(i)]);
        s.multiCodes[*code] = codes;
    }
    if (!readBytes(o["colour"], 3, 255, v))
        return false;
    s.colour = {uchar(v[0]), uchar(v[1]), uchar(v[2])};
    auto byte = [&](const char *name, uchar &out) {
        const int n = o[QLatin1String(name)].toInt(-1);
        if (n < 0 || n > 255)
            return false;
        out = uchar(n);
        return true;
    };
    return byte("antiShake", s.antiShake) && byte("reportRate", s.reportRate) && byte("effect", s.effect)
        && byte("brightness", s.brightness) && byte("speed", s.speed);
}

// Writings after a close still running in this process, by flash file: a reader of the same
// file through another board object waits for them, as the writing board's next call does.
struct PendingWrites
{
    std::mutex mutex;
    std::condition_variable done;
    std::map<QString, int> count;
};

PendingWrites &pendingWrites()
{
    static PendingWrites p;
    return p;
}

void waitForWritings(const QString &path)
{
    PendingWrites &p = pendingWrites();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.done.wait(lock, [&] { return p.count.find(path) == p.count.end(); });
}

} // namespace

SimulatedBoard::SimulatedBoard(const QString &model, const QString &flashPath)
    : m_model(model), m_path(flashPath), m_commandLock(flashPath + QStringLiteral(".lock")),
      m_writeLock(flashPath + QStringLiteral(".write.lock")), m_changes(flashPath + QStringLiteral(".write.lock")),
      m_unplugCountdown(qEnvironmentVariableIntValue("ORVANTA_BOARD_UNPLUG_AFTER")),
      m_ignoreWrites(qEnvironmentVariableIntValue("ORVANTA_BOARD_IGNORE_WRITES") == 1)
{
}

SimulatedBoard::~SimulatedBoard()
{
    // Dropped while open: what the command changed is kept, as at a close.
    if (m_openDepth > 0) {
        m_openDepth = 1;
        close();
    }
    waitUntilWritten();
}

void SimulatedBoard::waitUntilWritten() const
{
    if (m_writing.valid())
        m_writing.get();
}

QString SimulatedBoard::defaultFlashPath(const QString &model)
{
    return stateFolder() + QLatin1Char('/') + model + QStringLiteral(".json");
}

quint32 SimulatedBoard::pid() const
{
    const models::BoardModel *m = models::byName(m_model);
    return m ? m->pid : 0;
}

QJsonObject SimulatedBoard::toJson(const State &st)
{
    return QJsonDocument::fromJson(stateText(st, kFormat)).object();
}

bool SimulatedBoard::fromJson(const QJsonObject &o, const QString &model, State &st)
{
    if (o["format"].toInt() != kFormat || o["model"].toString() != model)
        return false;
    State out = freshState(model);
    const size_t keys = out.current.keyModes.size();
    out.plugged = o["plugged"].toBool(true);
    if (!o["version"].isString())
        return false;
    out.version = o["version"].toString();
    out.activeProfile = o["activeProfile"].toInt(1);
    out.calibrationMs = o["calibrationMs"].toInt(kDefaultCalibrationMs);
    const QJsonObject cal = o["calibration"].toObject();
    for (const QJsonValue &k : cal["keys"].toArray())
        out.calibrationKeys.push_back(uchar(k.toInt()));
    // A hand-edited file may say anything here: no calibration ends before it starts, nor later
    // than one started now would.
    const double endsAt = cal["endsAt"].toDouble();
    const qint64 latest = now() + qMax(out.calibrationMs, 0);
    out.calibrationEndsAt = !(endsAt > 0) ? 0 : endsAt >= double(latest) ? latest : qint64(endsAt);
    if (!settingsFromJson(o["current"], keys, out.current))
        return false;
    const QJsonArray profiles = o["profiles"].toArray();
    if (profiles.size() != kProfiles)
        return false;
    for (int i = 0; i < kProfiles; ++i)
        if (!settingsFromJson(profiles[i], keys, out.profiles[size_t(i)]))
            return false;
    st = std::move(out);
    return true;
}

SimulatedBoard::State SimulatedBoard::load() const
{
    // The version this object last read or wrote needs no second reading: a replacement is a
    // new file, and an edit in place changes the time or the size.
    if (m_known) {
        const quint64 changes = m_changes.value();
        const flashfile::Stamp now = flashfile::stamp(m_path);
        if (now == m_stamp && now.size >= 0) {
            m_seenChanges = changes;
            return m_knownState;
        }
    }
    State st;
    switch (read(st)) {
    case Read::Ok:
        return st;
    case Read::Damaged:
        setAside();
        break;
    case Read::Missing:
        break;
    }
    return freshState(m_model);
}

SimulatedBoard::Read SimulatedBoard::read(State &st) const
{
    // Count and stamp first: a write that lands between them and the reading is seen again at
    // the next check.
    m_known = false;
    m_seenChanges = m_changes.value();
    m_stamp = flashfile::stamp(m_path);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return Read::Missing;
    if (file.size() > kMaxFlashBytes)
        return Read::Damaged;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(kMaxFlashBytes), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !fromJson(doc.object(), m_model, st))
        return Read::Damaged;
    m_plugged = st.plugged;
    m_knownState = st;
    m_known = true;
    return Read::Ok;
}

namespace {

// stem + suffix, or with .1, .2 … before the suffix: a name no file has, so nothing kept is lost.
QString freeName(const QString &stem, const QString &suffix)
{
    QString name = stem + suffix;
    for (int n = 1; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = QStringLiteral("%1.%2%3").arg(stem).arg(n).arg(suffix);
    return name;
}

} // namespace

QString SimulatedBoard::otherModelIn(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFlashBytes)
        return {};
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    const QString model = o.value(QStringLiteral("model")).toString();
    State st;
    return model != m_model && models::byName(model) && fromJson(o, model, st) ? model : QString();
}

void SimulatedBoard::setAside() const
{
    // Under the write lock, and only if it is still damaged: a writer may have just replaced it.
    flashfile::Locker lock(m_writeLock, kLockWaitMs);
    State st;
    if (read(st) != Read::Damaged)
        return;
    // Another model's whole image is kept under that model's name, never over one kept before.
    const QString other = otherModelIn(m_path);
    const QString kept = other.isEmpty() ? freeName(m_path + QStringLiteral(".damaged"), QString())
                                         : freeName(m_path + QLatin1Char('.') + other, QStringLiteral(".json"));
    if (!other.isEmpty() && flashfile::replace(m_path, kept))
        qCWarning(lcSimulator, "simulated board: %s holds a %s flash image, not a %s one; kept it as %s and starting from a fresh board",
                  qPrintable(m_path), qPrintable(other), qPrintable(m_model), qPrintable(kept));
    else if (other.isEmpty() && flashfile::replace(m_path, kept))
        qCWarning(lcSimulator, "simulated board: %s is not a %s flash image; kept it as %s and starting from a fresh board",
                 qPrintable(m_path), qPrintable(m_model), qPrintable(kept));
    else
        qCWarning(lcSimulator, "simulated board: %s is not a %s flash image and cannot be kept as %s; starting from a fresh board",
                 qPrintable(m_path), qPrintable(m_model), qPrintable(kept));
    wrote(nullptr);
}

void SimulatedBoard::wrote(const State *written) const
{
    // Under the write lock: no other writer moves the count between the two. Every writer
    // moves it, also one that never opens the board (the cable, the flasher).
    m_changes.attach();
    m_changes.bump();
    m_seenChanges = m_changes.value();
    m_stamp = flashfile::stamp(m_path);
    m_known = written != nullptr;
    if (written) {
        m_knownState = *written;
        m_plugged = written->plugged;
    }
}

bool SimulatedBoard::store(const State &st) const
{
    QString error;
    const bool ok = flashfile::write(m_path, stateText(st, kFormat), &error);
    if (!ok) {
        qCWarning(lcSimulator, "simulated board: cannot write %s: %s", qPrintable(m_path), qPrintable(error));
        m_updateError = QStringLiteral("cannot write the simulated board's flash file %1: %2").arg(m_path, error);
    }
    wrote(ok ? &st : nullptr);
    return ok;
}

bool SimulatedBoard::cablePlugged() const
{
    // Unmoved, the file is the one last seen, and so is the cable: no system call.
    if (m_changes.attached()) {
        const quint64 changes = m_changes.value();
        if (changes == m_seenChanges)
            return m_plugged;
        m_seenChanges = changes;
    }
    if (flashfile::stamp(m_path) != m_stamp) {
        State onFile;
        read(onFile);  // keeps the last known cable when the file is gone or damaged
    }
    return m_plugged;
}

void SimulatedBoard::flush()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    const std::unique_ptr<flashfile::Replacement> pending = std::move(m_pending);
    flashfile::Locker lock(m_writeLock, kLockWaitMs);
    State st = m_cached;
    st.plugged = cablePlugged();  // a cable pulled meanwhile stays pulled
    const QByteArray text = stateText(st, kFormat);
    const bool ok = pending ? pending->stage(text) && pending->commit() : flashfile::write(m_path, text);
    if (!ok)
        qCWarning(lcSimulator, "simulated board: cannot write %s: %s", qPrintable(m_path),
                 qPrintable(pending ? pending->errorString() : QString()));
    wrote(ok ? &st : nullptr);
}

bool SimulatedBoard::update(const std::function<bool(State &)> &change, bool waitForCommand)
{
    // The contents wait for a running command (this object's own is held already); the cable
    // waits only for the brief write lock.
    waitUntilWritten();
    m_updateError.clear();
    std::optional<flashfile::Locker> command;
    if (waitForCommand) {
        command.emplace(m_commandLock, kLockWaitMs);
        if (command->result() == flashfile::Lock::Result::Busy) {
            qCWarning(lcSimulator, "simulated board: %s stayed busy for %d s", qPrintable(m_path), kLockWaitMs / 1000);
            m_updateError = QStringLiteral("the board stayed busy for %1 s").arg(kLockWaitMs / 1000);
            return false;
        }
    }
    flashfile::Locker write(m_writeLock, kLockWaitMs);
    const bool ownCommand = waitForCommand && m_openDepth > 0;
    State st = ownCommand ? m_cached : load();
    if (ownCommand)
        st.plugged = cablePlugged();
    if (!change(st) || !store(st))
        return false;
    if (ownCommand) {
        m_cached = st;
        m_before = st;
        m_dirty = false;
        m_pending.reset();
    }
    return true;
}

SimulatedBoard::State SimulatedBoard::state() const
{
    if (m_openDepth == 0) {
        waitUntilWritten();
        waitForWritings(m_path);
        return load();
    }
    State st = m_cached;
    st.plugged = cablePlugged();
    return st;
}

bool SimulatedBoard::setState(const State &st)
{
    return update([&st](State &s) { s = st; return true; }, true);
}

bool SimulatedBoard::setPlugged(bool plugged)
{
    // The cable does not wait for a running command: only for the brief write lock.
    return update([plugged](State &s) { s.plugged = plugged; return true; }, false);
}

bool SimulatedBoard::isPlugged() const
{
    return state().plugged;
}

bool SimulatedBoard::writeFirmware(const QString &version, QString *why)
{
    bool unplugged = false;
    const bool ok = update([&](State &s) {
        unplugged = !s.plugged;
        if (unplugged)
            return false;
        s.version = version;
        return true;
    }, true);
    if (!ok && why)
        *why = unplugged ? QStringLiteral("the board was unplugged while writing") : m_updateError;
    return ok;
}

void SimulatedBoard::open(quint32 vendorId, quint32 productId)
{
    // The board accepts an open while already open (the summary nests reads); only the
    // outermost open takes the lock, reads the flash and decides whether the board answers.
    if (m_openDepth++ > 0)
        return;
    waitUntilWritten();
    const flashfile::Lock::Result lock = m_commandLock.lock(kLockWaitMs);
    if (lock == flashfile::Lock::Result::Busy)
        qCWarning(lcSimulator, "simulated board: %s stayed busy for %d s", qPrintable(m_path), kLockWaitMs / 1000);
    // Before the file is read, so that no change after the reading goes unseen.
    if (!m_changes.attached() && m_changes.attach())
        m_known = false;
    // A folder where no lock can be made cannot be written either; reading it is still fine.
    m_cached = load();
    m_before = m_cached;
    m_opened = lock != flashfile::Lock::Result::Busy && vendorId == models::kVendorId && productId == m_cached.pid
        && m_refuseOpen == 0;
}

QString SimulatedBoard::openError() const
{
    return m_refuseOpen ? QStringLiteral("%1: %2").arg(location(), QString::fromLocal8Bit(std::strerror(m_refuseOpen))) : QString();
}

bool SimulatedBoard::findUnopenable(quint32 vendorId, const quint32 *productIds, quint32 count, OpenProblem *problem)
{
    if (!m_refuseOpen || !problem)
        return false;
    char name[kNameSize] = {};
    const quint32 pid = quint32(findKeyboard(vendorId, productIds, count, name));
    if (pid == 0)
        return false;
    *problem = {pid, location(), m_refuseOpen, QString::fromLocal8Bit(std::strerror(m_refuseOpen))};
    return true;
}

void SimulatedBoard::close()
{
    if (m_openDepth == 0)
        return;
    if (--m_openDepth == 0) {
        m_opened = false;
        // The board is closed for the command once its frames are done; the file is written
        // on a thread of its own, which keeps the board's lock until it is.
        const int lock = m_dirty ? m_commandLock.handOver() : -1;
        if (lock >= 0) {
            PendingWrites &p = pendingWrites();
            {
                std::lock_guard<std::mutex> guard(p.mutex);
                ++p.count[m_path];
            }
            auto write = [this, lock] {
                flush();
                m_pending.reset();
                flashfile::Lock::release(lock);
                PendingWrites &p = pendingWrites();
                {
                    std::lock_guard<std::mutex> guard(p.mutex);
                    if (--p.count[m_path] == 0)
                        p.count.erase(m_path);
                }
                p.done.notify_all();
            };
            try {
                m_writing = std::async(std::launch::async, write);
            } catch (const std::system_error &) {
                write();  // no thread to be had: written here, as before
            }
            return;
        }
        flush();
        m_pending.reset();
        m_commandLock.unlock();
    }
}

bool SimulatedBoard::exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength)
{
    m_gone = false;
    m_exchangeError.clear();
    if (m_openDepth > 0 && m_opened && (m_pulled || !cablePlugged())) {
        m_gone = true;
        return false;
    }
    if (m_openDepth == 0 || !m_opened || length == 0 || length > 255)
        return false;
    if (m_failCountdown > 0 && --m_failCountdown == 0)
        return false;
    const QByteArray f(reinterpret_cast<const char *>(frame), int(length));
    // The firmware checks a whole frame before it changes anything, so it works on the
    // command's contents in place; m_before is the same contents as they were, kept to tell
    // a change (and to take it back) without copying the contents at every frame. Once the
    // command has changed something, what later frames change needs no telling.
    QByteArray out;
    if (!simfirmware::apply(m_cached, m_model, f, out))
        return false;
    const bool told = m_dirty && !m_ignoreWrites;
    const bool changed = !told
        && (!(m_cached.current == m_before.current) || m_cached.profiles != m_before.profiles
            || m_cached.activeProfile != m_before.activeProfile || m_cached.calibrationEndsAt != m_before.calibrationEndsAt
            || m_cached.calibrationKeys != m_before.calibrationKeys);
    if (changed) {
        if (m_ignoreWrites) {
            m_cached = m_before;
        } else {
            if (!m_pending) {
                // The file for the next version is made at the command's first change: a flash
                // that cannot be written refuses it, as the board's own would. The close writes it.
                auto pending = std::make_unique<flashfile::Replacement>(m_path);
                if (!pending->create()) {
                    // The caller tells the user (exchangeError()); the line is for the console.
                    m_exchangeError = QStringLiteral("the simulated board's flash file %1 cannot be written: %2")
                                          .arg(m_path, pending->errorString());
                    qCDebug(lcSimulator, "simulated board: cannot write %s: %s", qPrintable(m_path), qPrintable(pending->errorString()));
                    m_cached = m_before;
                    return false;
                }
                m_pending = std::move(pending);
            }
            m_dirty = true;
        }
    }
    if (m_truncateTo >= 0 && out.size() > m_truncateTo)
        out.truncate(m_truncateTo);
    std::memcpy(reply, out.constData(), size_t(out.size()));
    *replyLength = uchar(out.size());
    if (m_unplugCountdown > 0 && --m_unplugCountdown == 0)
        m_pulled = true;
    return true;
}

qint32 SimulatedBoard::findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name)
{
    const State st = state();
    if (!st.plugged || vendorId != models::kVendorId)
        return 0;
    for (quint32 i = 0; i < count; ++i) {
        if (productIds[i] == st.pid) {
            const QByteArray text = st.model.toUtf8().left(kNameSize - 1);
            std::memcpy(name, text.constData(), size_t(text.size()));
            name[text.size()] = '\0';
            return qint32(st.pid);
        }
    }
    return 0;
}

void SimulatedBoard::getFirmwareVersion(char *version)
{
    if (m_openDepth == 0 || !m_opened || !cablePlugged())
        return;
    const QByteArray text = m_cached.version.toLocal8Bit().left(kVersionSize);
    std::memcpy(version, text.constData(), size_t(text.size()));
}
