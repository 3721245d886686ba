// SPDX-License-Identifier: GPL-3.0-or-later
// A library the "missingdependency" production stand-in imports and that is never put where it
// would be found, as when the maker's library needs a runtime that is not installed.
extern "C" __declspec(dllexport) int standin_ghost()
{
    return 0;
}
