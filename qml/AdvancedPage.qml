// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The advanced page: the multi-code editor, reached by the function area as `editor`.
Rectangle {
    id: advancedPage
    objectName: "advancedPage"
    color: MySkin.surface

    readonly property Item editor: myAdvancedConfig

    AdvancedConfig {
        id: myAdvancedConfig
    }
}
