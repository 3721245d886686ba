// Per-key travel, rapid trigger and key modes.
#include "device/keyboard.h"

bool Keyboard::triggleDepthCommand() { return false; }
bool Keyboard::setRtModeCommand(QString, QString, QString) { return false; }
bool Keyboard::shakeCommand() { return false; }
void Keyboard::getKeyDepthValue() {}
void Keyboard::getPressKeyModel() {}
