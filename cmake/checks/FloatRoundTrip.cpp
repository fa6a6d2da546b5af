// Configure-time check (cmake/CompilerChecks.cmake): does the optimiser keep
// a double rounded to single precision and widened back, when two of them
// stand side by side? GCC 12 at -O2 and above vectorises the pair and then
// folds the two conversions away. Exits 0 when the rounding is kept.
struct Bounds {
    double min, max;
};

__attribute__((noipa)) Bounds roundedToSingle(const Bounds* b)
{
    Bounds r;
    r.min = double(float(b->min));
    r.max = double(float(b->max));
    return r;
}

int main()
{
    const Bounds b{0.1, 0.7};
    const Bounds r = roundedToSingle(&b);
    return r.min == double(0.1f) && r.max == double(0.7f) ? 0 : 1;
}
