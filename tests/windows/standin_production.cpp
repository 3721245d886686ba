// SPDX-License-Identifier: GPL-3.0-or-later
// The production library's stand-in: three functions that the .def file exports by ordinal.
#include "standin_board.h"

extern "C" {

void standin_production_open(std::uint32_t vendorId, std::uint32_t productId)
{
    standin_open(vendorId, productId);
}

std::uint8_t standin_production_exchange(const std::uint8_t *frame, std::uint32_t length,
                                         std::uint8_t *reply, std::uint8_t *replyLength)
{
    return standin_exchange(frame, length, reply, replyLength);
}

void standin_production_close()
{
    standin_close();
}

}
