// The human-readable summary of what the board holds.
#include "device/keyboard.h"

QVariantList Keyboard::getConfigurationInfo() { return {}; }
