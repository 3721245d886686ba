// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/simulator/flashstate.h"

#include "device/protocol/models.h"
#include "keys/layouts.h"

namespace flashstate {

// SimulatedBoard::exchange() tells by this comparison whether a frame changed anything, so a field
// added to Settings must be added here too, or a change to it alone would not be written.
bool Settings::operator==(const Settings &o) const
{
    return keyModes == o.keyModes && travels == o.travels && rapidTrigger == o.rapidTrigger
        && deadZones == o.deadZones && multiCodes == o.multiCodes && antiShake == o.antiShake
        && reportRate == o.reportRate && effect == o.effect && colour == o.colour
        && brightness == o.brightness && speed == o.speed;
}

QString defaultVersion(const QString &)
{
    return QStringLiteral("V1.0.3");
}

State fresh(const QString &model)
{
    State st;
    st.model = model;
    const models::BoardModel *m = models::byName(model);
    // An unknown model is no error here: its pid is 0.
    st.pid = m ? m->pid : 0;
    st.version = defaultVersion(model);
    const size_t keys = layouts::forModel(model).size();
    // Both lists need one entry per key of the layout, as reading the flash file back demands
    // exactly that count.
    st.current.keyModes.assign(keys, protocol::byte(protocol::KeyMode::Travel));
    st.current.travels.assign(keys, 200);
    // Copied only after current is filled, so each profile starts with full lists.
    for (Settings &p : st.profiles)
        p = st.current;
    return st;
}

} // namespace flashstate
