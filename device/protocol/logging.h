// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's diagnostics by subsystem. Every line is shown unless a logging rule says
// otherwise, e.g. QT_LOGGING_RULES="orvanta.usb.debug=false".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUsb)        // orvanta.usb: discovery, the key lists, every command, the backends
Q_DECLARE_LOGGING_CATEGORY(lcFirmware)   // orvanta.firmware: the update and the flasher
Q_DECLARE_LOGGING_CATEGORY(lcSimulator)  // orvanta.simulator: the simulated board's flash file
Q_DECLARE_LOGGING_CATEGORY(lcUi)         // orvanta.ui: start-up and the QML documents
