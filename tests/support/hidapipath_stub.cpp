#include "tests/support/boardfixture.h"

// Replaced by the fake HID device once the hidapi path exists.
std::unique_ptr<UsbAccess> makeHidapiPath(SimulatedBoard *)
{
    return nullptr;
}
