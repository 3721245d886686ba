// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program and the QML tests set up alike before a document loads: the application
// font, the language, and everything QML reaches of the native core but the per-engine
// context properties.

#include "app/language.h"

#include <functional>
#include <memory>

class Keyboard;
class QTranslator;

// Gives the "Keyboard" singleton to an engine. The program has one engine and one Keyboard; the
// QML tests make a fresh Keyboard for each test engine. The engine never owns it.
using KeyboardForEngine = std::function<Keyboard *()>;

// Call once, after the application object exists. The translator it installs must outlive
// every engine.
[[nodiscard]] std::unique_ptr<QTranslator> setUpInterface(const KeyboardForEngine &keyboard, Language language);
