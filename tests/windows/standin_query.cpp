// SPDX-License-Identifier: GPL-3.0-or-later
// The query library's stand-in: two functions that the .def file exports by name.
#include "standin_board.h"

extern "C" {

std::int32_t standin_query_find(std::uint32_t vendorId, const std::uint32_t *productIds,
                                std::uint32_t count, char *name)
{
    return standin_find(vendorId, productIds, count, name);
}

void standin_query_version(char *version)
{
    standin_version(version);
}

}
