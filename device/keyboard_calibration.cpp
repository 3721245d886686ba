// Switch calibration.
#include "device/keyboard.h"

bool Keyboard::setAdjustAxoplast() { return false; }
bool Keyboard::getAdjustAxoplastState() { return false; }
