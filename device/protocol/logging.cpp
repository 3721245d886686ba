// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/protocol/logging.h"

// No severity threshold is passed, so debug messages start enabled in each category.
Q_LOGGING_CATEGORY(lcUsb, "orvanta.usb")
Q_LOGGING_CATEGORY(lcFirmware, "orvanta.firmware")
Q_LOGGING_CATEGORY(lcSimulator, "orvanta.simulator")
Q_LOGGING_CATEGORY(lcUi, "orvanta.ui")
