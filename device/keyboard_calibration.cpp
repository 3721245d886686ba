// SPDX-License-Identifier: GPL-3.0-or-later
// Switch calibration.
#include "device/keyboard.h"

bool Keyboard::setAdjustAxoplast()
{
    QByteArray frame;
    frame.reserve(m_usKeyList.size() + 1);
    frame.append(char(protocol::Op::StartCalibration));
    for (const SingleKey *key : qAsConst(m_usKeyList))
        if (key->allowTouchConfig())
            frame.append(char(key->scanCode()));
    return sendOne(frame);
}

bool Keyboard::getAdjustAxoplastState()
{
    // The board fails this query for as long as it calibrates; the reply itself says nothing.
    QByteArray frame;
    frame.append(char(protocol::Op::CalibrationState));
    frame.append(char(protocol::kQuery));
    return sendOne(frame);
}
