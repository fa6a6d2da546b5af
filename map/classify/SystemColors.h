#pragma once
// System colours from a fixed table: the standard light desktop scheme, by
// the platform's colour index (0 scroll bar ... 30 menu bar). A colour given
// as a negative number names a system colour in its low 24 bits (so
// 0x8000000F is the button face).
#include <cstdint>

namespace ovnclsfy {

// The packed colour (red in the lowest byte) of a system colour index; 0 for
// an index outside the table.
int32_t sysColor(int32_t index);

// A colour value with a system colour resolved: a negative value gives
// sysColor(value & 0xFFFFFF), any other is returned unchanged.
int32_t resolveColor(int32_t value);

} // namespace ovnclsfy
