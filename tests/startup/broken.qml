// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// Does not compile: the program must end with exit code -1 instead of running windowless.
Item {
    width: 
}
