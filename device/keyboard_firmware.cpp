// Firmware version and update through the flashing program.
#include "device/keyboard.h"

QString Keyboard::getFirmwareVer() { return {}; }
bool Keyboard::updateFirmware(QString, int) { return false; }
