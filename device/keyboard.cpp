// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/keyboard.h"

#include "device/transport/commandcycle.h"
#include "device/hostrecord.h"
#include "device/protocol/logging.h"
#include "device/protocol/models.h"
#include "device/transport/pause.h"
#include "device/protocol/settingvalues.h"
#include "keys/layouts.h"


// Looks for a board at once, so the identifier and the name are set before the first command.
Keyboard::Keyboard(QObject *parent) : KeyCodes(parent)
{
    getCurrentKeyboard();
}

// Sends nothing over USB; the identity has to come from elsewhere, for example restore().
Keyboard::Keyboard(NoDiscovery, QObject *parent) : KeyCodes(parent) {}

// The key objects are shared with QML for the whole run and never freed (see createPL33Keys).
Keyboard::~Keyboard() = default;

QList<SingleKey*> Keyboard::usKeyList() const
{
    return m_usKeyList;
}

// isSharedWith compares storage, not contents: a separate list with the same pointers still
// replaces the old one.
void Keyboard::setUsKeyList(const QList<SingleKey*> &list)
{
    if (m_usKeyList.isSharedWith(list))
        return;
    m_usKeyList = list;
}

// Not a plain getter: each call searches for the board again and may change m_pid and m_mode,
// without emitting their signals.
int Keyboard::pid()
{
    getCurrentKeyboard();
    return m_pid;
}

void Keyboard::setPid(int pid)
{
    if (m_pid == pid)
        return;
    m_pid = pid;
    emit pidChanged();
}

QString Keyboard::mode() const
{
    return m_mode;
}

void Keyboard::setMode(const QString &mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

// Returns whether a board answers now. The name is taken only from a board that was found, and
// qstrnlen keeps the read inside the buffer even if the name fills it without a terminator.
bool Keyboard::getCurrentKeyboard()
{
    char name[UsbAccess::kNameSize] = {};
    quint32 pids[models::kModels.size()];
    for (size_t i = 0; i < models::kModels.size(); ++i)
        pids[i] = models::kModels[i].pid;
    const qint32 found = UsbAccess::current()->findKeyboard(models::kVendorId, pids, quint32(models::kModels.size()), name);
    if (found > 0) {
        m_pid = found;
        m_mode = QString::fromUtf8(name, int(qstrnlen(name, sizeof name)));
        return true;
    }
    // A board that is away for a moment (unplugged, or in its bootloader during an update) is
    // still the one to talk to when it is back: only a board found replaces the identifier.
    if (m_pid <= 0)
        m_pid = found;
    // The name goes although the identifier may stay, so an empty mode() tells that no board
    // answered the last search.
    m_mode.clear();
    return false;
}

namespace {
Keyboard::KeyValues valuesOf(const SingleKey &k)
{
    // The values are given by position, so their order must match the fields of KeyValues.
    return {k.index(), k.slot(), k.scanCode(), k.deep(), k.rtDownDeep(), k.rtUpDeep(),
            k.legend(), k.allowMacro(), k.allowTouchConfig(), k.keyMode()};
}

void setKey(SingleKey *k, const Keyboard::KeyValues &v)
{
    k->setIndex(v.index);
    k->setSlot(v.slot);
    k->setScanCode(v.scanCode);
    k->setDeep(v.deep);
    k->setRtDownDeep(v.rtDownDeep);
    k->setRtUpDeep(v.rtUpDeep);
    k->setLegend(v.legend);
    k->setAllowMacro(v.allowMacro);
    k->setAllowTouchConfig(v.allowTouchConfig);
    k->setKeyMode(v.keyMode);
}
} // namespace

// Uses up released keys before making new ones. Going from 104 keys to 68 takes 68 from the
// released ones and leaves 36 for later.
void Keyboard::appendKeys(int count)
{
    // No parent and never deleted: QML holds plain pointers to them until the process ends.
    // Keys released with a board come back blank.
    const KeyValues blank = valuesOf(SingleKey());
    for (int i = 0; i < count; ++i) {
        if (m_releasedKeys.isEmpty()) {
            m_usKeyList.append(new SingleKey);
            continue;
        }
        SingleKey *key = m_releasedKeys.takeFirst();
        setKey(key, blank);
        m_usKeyList.append(key);
    }
}

// The objects are set aside, not deleted, because QML may still point at them.
void Keyboard::releaseKeys()
{
    m_releasedKeys.append(m_usKeyList);
    m_usKeyList.clear();
}

void Keyboard::setLastReadOk(bool ok)
{
    if (m_lastReadOk == ok)
        return;
    m_lastReadOk = ok;
    emit lastReadOkChanged();
}

// Gives the noted lighting in the units of the view, not as wire codes; a setting never noted has
// no entry. Empty without a record, for an unknown model or for one without lighting.
QVariantMap Keyboard::recordedLighting() const
{
    QVariantMap out;
    const models::BoardModel *model = models::byName(m_mode);
    if (!m_record || !model || !model->lighting)
        return out;
    // load() waits for pending notes, so a value just set is already in it, at the price of a
    // short block.
    const HostRecord::Lighting l = m_record->load(m_mode).lighting;
    if (l.effect)
        out.insert(QStringLiteral("effect"), int(*l.effect));
    if (l.colour)
        out.insert(QStringLiteral("colour"),
                   QStringLiteral("%1,%2,%3").arg((*l.colour)[0]).arg((*l.colour)[1]).arg((*l.colour)[2]));
    // A code 3 above kBrightnessBase comes out as 3.
    if (l.brightness)
        out.insert(QStringLiteral("brightness"), int(*l.brightness) - settingvalues::kBrightnessBase);
    if (l.speed)
        out.insert(QStringLiteral("speed"), settingvalues::speedPosition(*l.speed));
    return out;
}

namespace {
// keys needs at least as many entries as table; entry i of the table goes to key i.
void applyLayout(const QList<SingleKey*> &keys, const std::vector<layouts::KeyDef> &table)
{
    for (size_t i = 0; i < table.size(); ++i) {
        keys[int(i)]->setLegend(QString::fromUtf8(table[i].legend));
        keys[int(i)]->setScanCode(table[i].scanCode);
    }
}
} // namespace

void Keyboard::createPL33Keys()
{
    // Expects an empty key list: appendKeys() adds at the end, while applyLayout() writes from
    // index 0. With old keys still there, those would be relabelled and the new ones left blank.
    const auto &table = layouts::keys68();
    appendKeys(int(table.size()));
    applyLayout(m_usKeyList, table);
}

void Keyboard::createNR22AKeys()
{
    qCDebug(lcUsb) << "createNR22AKeys() is called.";
    const auto &table = layouts::keys104();
    appendKeys(int(table.size()));
    applyLayout(m_usKeyList, table);
}

// Opens a command cycle for this one frame. reply is written only on success and may be null.
bool Keyboard::sendOne(const QByteArray &frame, QByteArray *reply)
{
    CommandCycle cycle(m_pid);
    const bool ok = cycle.exchange(frame);
    if (ok && reply)
        *reply = cycle.reply();
    return ok;
}

// Byte 0 is the command and byte i + 1 belongs to key i, so 68 keys make 69 bytes. Each key starts
// as kKeepMode, and only those picked below get the new mode.
QByteArray Keyboard::keyModeFrame(uchar mode, bool keepMultiCode) const
{
    QByteArray frame(m_usKeyList.size() + 1, char(protocol::kKeepMode));
    frame[0] = char(protocol::Op::KeyModes);
    for (int i = 0; i < m_usKeyList.size(); ++i) {
        const SingleKey *key = m_usKeyList[i];
        // With keepMultiCode, a key now in MultiCode mode gets the new mode even if
        // allowTouchConfig is false.
        if (key->allowTouchConfig() || (keepMultiCode && key->keyMode() == protocol::byte(protocol::KeyMode::MultiCode)))
            frame[i + 1] = char(mode);
    }
    return frame;
}

// The board took the frame: the keys it named are in their new mode now, and the key view shows
// that without reading the modes back.
void Keyboard::adoptModes(const QByteArray &modeFrame)
{
    // A frame shorter than the key list leaves the remaining keys unchanged. The cast to uchar
    // matters because char may be signed, and a byte of 0x80 or more would then compare as
    // negative.
    for (int i = 0; i < m_usKeyList.size() && i + 1 < modeFrame.size(); ++i)
        if (uchar(modeFrame[i + 1]) != protocol::kKeepMode)
            m_usKeyList[i]->setKeyMode(uchar(modeFrame[i + 1]));
}

namespace {
using protocol::byte;
using protocol::kQuery;
using protocol::Op;
using protocol::ProfileCommand;

QByteArray bytes(std::initializer_list<uchar> list)
{
    QByteArray out;
    out.reserve(int(list.size()));
    for (uchar b : list)
        out.append(char(b));
    return out;
}
} // namespace

bool Keyboard::setAntiShake(uchar v) { return sendOne(bytes({byte(Op::AntiShake), v})); }
bool Keyboard::setReportRate(uchar v) { return sendOne(bytes({byte(Op::ReportRate), v})); }

bool Keyboard::setLampBrightnessSpeed(uchar brightness, uchar speed)
{
    // On the wire speed comes before brightness, the reverse of the parameters.
    const bool ok = sendOne(bytes({byte(Op::SpeedBrightness), speed, brightness}));
    // Noted only after the board took it, so a refused command leaves the record as it was.
    if (ok && m_record)
        m_record->noteBrightnessSpeed(m_mode, brightness, speed);
    return ok;
}

bool Keyboard::setBacklitEffect(uchar effect, uchar r, uchar g, uchar b)
{
    // The colour goes first and the effect last, unlike the parameters.
    const bool ok = sendOne(bytes({byte(Op::ColourEffect), r, g, b, effect}));
    if (ok && m_record)
        m_record->noteEffect(m_mode, effect, {{r, g, b}});
    return ok;
}

bool Keyboard::setFavorite(uchar index, uchar cmd)
{
    const bool ok = sendOne(bytes({byte(Op::Profile), index, cmd}));
    // The slot brings sensitivities and lighting of its own: those noted when it was saved
    // from here, else unknown.
    if (ok && m_record && cmd == byte(ProfileCommand::Apply))
        m_record->noteProfileApply(m_mode, index);
    else if (ok && m_record && cmd == byte(ProfileCommand::Save))
        m_record->noteProfileSave(m_mode, index);
    return ok;
}

// Waits for the writer and takes the failure away, so a second call returns empty unless another
// note has failed since.
QString Keyboard::hostRecordError() const
{
    return m_record ? HostRecord::takeNoteFailure() : QString();
}

bool Keyboard::reset() { return sendOne(bytes({byte(Op::Reset)})); }

// The value is byte 2 of the reply. 0 means the read failed, as the board's own values run from 1
// to 3.
uchar Keyboard::getAntiShake()
{
    CommandCycle cycle(m_pid);
    return cycle.exchange(bytes({byte(Op::AntiShake), kQuery})) ? cycle.at(2) : 0;
}

// 0 again stands for a failed read; the rates are 1, 2, 4 and 8.
uchar Keyboard::getReportRate()
{
    CommandCycle cycle(m_pid);
    return cycle.exchange(bytes({byte(Op::ReportRate), kQuery})) ? cycle.at(2) : 0;
}

bool Keyboard::setFactoryMode()
{
    bool ok = false;
    {
        // Both frames go out in one cycle with a pause between them, and the second is not sent if
        // the first fails. The inner block ends the cycle before the record is touched.
        CommandCycle cycle(m_pid);
        if (!cycle.exchange(bytes({byte(Op::Profile), 1, byte(ProfileCommand::Factory)})))
            return false;
        device::pauseMs(10);
        ok = cycle.exchange(bytes({byte(Op::FactoryRestore), kFactoryRestoreCode[0], kFactoryRestoreCode[1]}));
    }
    if (ok && m_record)
        m_record->noteFactoryRestore(m_mode);
    return ok;
}

bool Keyboard::setDeadZone(uchar)
{
    return false;
}

bool Keyboard::KeyValues::operator==(const KeyValues &o) const
{
    return index == o.index && slot == o.slot && scanCode == o.scanCode && deep == o.deep && rtDownDeep == o.rtDownDeep
        && rtUpDeep == o.rtUpDeep && legend == o.legend && allowMacro == o.allowMacro
        && allowTouchConfig == o.allowTouchConfig && keyMode == o.keyMode;
}

// Copies values, not key pointers, so later changes to the keys do not reach the snapshot.
Keyboard::Snapshot Keyboard::snapshot() const
{
    Snapshot out{m_pid, m_mode, m_firmwareUpdateError, m_progress, m_lastReadOk, {}};
    out.keys.reserve(size_t(m_usKeyList.size()));
    for (const SingleKey *k : m_usKeyList)
        out.keys.push_back(valuesOf(*k));
    return out;
}

// Sets the members directly, so pidChanged, modeChanged and lastReadOkChanged are not emitted;
// applyChanges() is the way that tells the view.
void Keyboard::restore(const Snapshot &state)
{
    m_pid = state.pid;
    m_mode = state.mode;
    m_firmwareUpdateError = state.firmwareUpdateError;
    m_progress = state.progress;
    m_lastReadOk = state.lastReadOk;
    if (m_usKeyList.size() < int(state.keys.size()))
        appendKeys(int(state.keys.size()) - m_usKeyList.size());
    while (m_usKeyList.size() > int(state.keys.size()))
        delete m_usKeyList.takeLast();  // only a copy's keys ever shrink; QML never saw them
    for (size_t i = 0; i < state.keys.size(); ++i)
        setKey(m_usKeyList[int(i)], state.keys[i]);
}

// Carries over only what differs between before and after, not all of after. If a command changed
// key 3 alone, a change made here to key 5 in the meantime survives. Keys beyond the shortest of
// the three lists are skipped.
void Keyboard::applyChanges(const Snapshot &before, const Snapshot &after)
{
    if (after.pid != before.pid)
        setPid(after.pid);
    if (after.mode != before.mode)
        setMode(after.mode);
    m_firmwareUpdateError = after.firmwareUpdateError;
    m_progress = after.progress;
    setLastReadOk(after.lastReadOk);
    // Commands write only the values the board reports.
    for (size_t i = 0; i < after.keys.size() && i < before.keys.size() && int(i) < m_usKeyList.size(); ++i) {
        const KeyValues &a = after.keys[i], &b = before.keys[i];
        if (a.deep != b.deep)
            m_usKeyList[int(i)]->setDeep(a.deep);
        if (a.keyMode != b.keyMode)
            m_usKeyList[int(i)]->setKeyMode(a.keyMode);
    }
}

QVariantMap Keyboard::lastProgress() const
{
    return {{QStringLiteral("done"), m_progress.done},
            {QStringLiteral("total"), m_progress.total},
            {QStringLiteral("boardGone"), m_progress.boardGone}};
}

// Starts a new count and clears boardGone from the last run. The sink is optional; lastProgress()
// works without it.
void Keyboard::beginProgress(int total)
{
    m_progress = {0, total, false};
    if (m_progressSink)
        m_progressSink(0, total);
}

// done is the total reached, not an increment: after beginProgress(5), step(2) reports 2 of 5.
void Keyboard::step(int done)
{
    m_progress.done = done;
    if (m_progressSink)
        m_progressSink(done, m_progress.total);
}

void Keyboard::myFunction(QString msg)
{
    qCDebug(lcUi) << "c++:" << msg;
}
