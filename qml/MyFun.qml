// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// What a click on a key of the key view means; the window's `currentFun` holds one of these.
QtObject {
    enum Fun {
        TouchConfig = 1,
        AdvancedConfig = 2,
        BacklitConfig = 3,
        FavouriteConfig = 4,
        OtherConfig = 5,
        RtConfig = 6,
        AdjustConfig = 7
    }
}
