// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQml 2.15

// The logging category of the documents' debug lines: console.log(Diagnostics.ui, …), so that
// the orvanta.ui rules of QT_LOGGING_RULES switch them like the native ones.
QtObject {
    readonly property LoggingCategory ui: LoggingCategory {
        name: "orvanta.ui"
    }
}
