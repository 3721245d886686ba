// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where no OpenGL context can be made (offscreen, a virtual machine, a remote desktop, a broken
// driver), switches Qt Quick to its software renderer, which would otherwise abort at the first
// window. A scene-graph backend the user chose stays. Call after the application object
// exists, before the first window.
void chooseRenderer();
