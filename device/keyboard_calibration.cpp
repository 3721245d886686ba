// Switch calibration.
#include "device/keyboard.h"

bool Keyboard::setAdjustAxoplast()
{
    QByteArray frame;
    frame.reserve(m_usKeyList.size() + 1);
    frame.append(char(0x64));
    for (const SingleKey *key : qAsConst(m_usKeyList))
        if (key->allowTouchConfig())
            frame.append(char(key->scanCode()));
    return sendOne(frame);
}

bool Keyboard::getAdjustAxoplastState()
{
    // The board fails this query for as long as it calibrates; the reply itself says nothing.
    QByteArray frame;
    frame.append(char(0x71));
    frame.append(char(0x00));
    return sendOne(frame);
}
