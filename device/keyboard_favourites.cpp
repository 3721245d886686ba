// Descriptions of the four profile slots, kept in ./UserFavourite.ini.
#include "device/keyboard.h"

void Keyboard::saveUserFavourite(int, QString, QString) {}
void Keyboard::delUserFavourite(int) {}
QVariantMap Keyboard::getUserFavourite(int) { return {}; }
