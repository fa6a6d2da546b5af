/*
 * Keeps the live counters as a stack linked through outer_: construction pushes and destruction
 * pops, so counters must end in the reverse order of their creation. With none alive the count
 * functions do nothing.
 */
#include "gdi/CallCounter.h"

namespace gdi {

namespace {
CallCounter* activeCounter = nullptr;
}

CallCounter::CallCounter() : outer_(activeCounter) { activeCounter = this; }

CallCounter::~CallCounter() { activeCounter = outer_; }

void countRectangle()
{
    if (activeCounter) ++activeCounter->rectangles_;
}

void countSelection()
{
    if (activeCounter) ++activeCounter->selections_;
}

void countPolyline()
{
    if (activeCounter) ++activeCounter->polylines_;
}

} // namespace gdi
