/*
 * Raises the numbered runtime errors for the inline checked arithmetic.
 */
#include "map/projection/Checked.h"

namespace ovnproj::fp {

void fault(int number)
{
    vb::raise(number);
}

} // namespace ovnproj::fp
