#pragma once
// What the program and the QML tests set up alike before a document loads: the application
// font, and everything QML reaches of the native core but the per-engine context properties.

#include <functional>

class Keyboard;

// Gives the "Keyboard" singleton to an engine. The program has one engine and one Keyboard; the
// QML tests make a fresh Keyboard for each test engine. The engine never owns it.
using KeyboardForEngine = std::function<Keyboard *()>;

// Call once, after the application object exists.
void setUpInterface(const KeyboardForEngine &keyboard);
