// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt 5.15's Qt Quick items tell a screen reader nothing of being disabled, and carry out its
// actions and value changes regardless: a disabled tab opens, a disabled slider moves. This
// puts a layer over their accessible interfaces that reports a disabled item (one disabled
// itself or inside a disabled item) as disabled, offers no action for it and ignores values
// written to it.

class QQmlEngine;

// After the engine exists and before the first document loads; once per process.
void installAccessibleEnabledState(QQmlEngine &engine);
