// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// orvanta-ctl: the board from the command line, over the same core and board selection as the
// window. The program's main() only wires the streams and the backend; tests run the same
// code in-process over a board of their own.

#include "device/boardselection.h"

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

namespace ctl {

enum Exit { Done = 0, Failed = 1, Usage = 2, NoBoard = 3 };

// Installs the backend a selection names and keeps it alive while the returned object lives.
// Tests pass one that returns nothing and leaves their own backend in place.
using BackendFactory = std::function<std::shared_ptr<void>(const BoardSelection &)>;

// args[0] is the program's name.
int run(const QStringList &args, QTextStream &out, QTextStream &err, const BackendFactory &backend);

} // namespace ctl
