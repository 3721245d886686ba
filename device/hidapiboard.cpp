/*
 * Supplies a backend that never finds a board: open and close do nothing, and every exchange
 * reports failure.
 */
#include "device/hidapiboard.h"

HidapiBoard::HidapiBoard() = default;
HidapiBoard::~HidapiBoard() = default;
void HidapiBoard::open(quint32, quint32) {}
bool HidapiBoard::exchange(const uchar *, quint32, uchar *, uchar *) { return false; }
void HidapiBoard::close() {}
qint32 HidapiBoard::findKeyboard(quint32, const quint32 *, quint32, char *) { return 0; }
void HidapiBoard::getFirmwareVersion(char *) {}
