#pragma once
// The original platform's MulDiv: a * b / c without overflow of the product, rounded to the nearest
// integer with halves away from zero. -1 when c is 0 or when the result does not fit in an int (the
// platform's own answer, which callers cannot tell from a true -1). Dialog units and the print
// arithmetic both scale with it.

namespace platform {

int MulDiv(int a, int b, int c);

}  // namespace platform
