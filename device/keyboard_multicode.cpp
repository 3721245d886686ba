// Keys that send several codes at different depths.
#include "device/keyboard.h"

bool Keyboard::multiCodeCommand(QVariantMap) { return false; }
QVariantList Keyboard::getMultiCodeValue(int) { return {}; }
