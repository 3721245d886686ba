// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys/singlekey.h"

// Every setter passes its member and change signal to one helper, which compares, stores and then
// emits, in that order.
SingleKey::SingleKey(QObject *parent) : QObject(parent) {}

namespace {
// T is deduced from both the member and the value, so the two types must match exactly. Signal is
// a pointer to a SingleKey member function, called on key.
template<typename T, typename Signal>
void assign(SingleKey *key, T &member, const T &value, Signal signal)
{
    // Writing back an equal value ends here, so two objects that mirror each other's property
    // cannot signal forever.
    if (member == value)
        return;
    // Stored before the signal, so a directly connected slot reads the new value.
    member = value;
    (key->*signal)();
}
} // namespace

void SingleKey::setIndex(uchar v) { assign(this, m_index, v, &SingleKey::indexChanged); }
void SingleKey::setSlot(uchar v) { assign(this, m_slot, v, &SingleKey::slotChanged); }
void SingleKey::setAllowTouchConfig(bool v) { assign(this, m_allowTouchConfig, v, &SingleKey::allowTouchConfigChanged); }
void SingleKey::setScanCode(uchar v) { assign(this, m_scanCode, v, &SingleKey::scanCodeChanged); }
void SingleKey::setDeep(const QString &v) { assign(this, m_deep, v, &SingleKey::deepChanged); }
void SingleKey::setAllowMacro(bool v) { assign(this, m_allowMacro, v, &SingleKey::allowMacroChanged); }
void SingleKey::setLegend(const QString &v) { assign(this, m_legend, v, &SingleKey::legendChanged); }
void SingleKey::setKeyMode(int v) { assign(this, m_keyMode, v, &SingleKey::keyModeChanged); }
void SingleKey::setRtDownDeep(const QString &v) { assign(this, m_rtDownDeep, v, &SingleKey::rtDownDeepChanged); }
void SingleKey::setRtUpDeep(const QString &v) { assign(this, m_rtUpDeep, v, &SingleKey::rtUpDeepChanged); }
