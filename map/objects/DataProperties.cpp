/*
 * Cuts a range of numbers into classes with limits, labels and colours, and finds the class a
 * value falls in. The setters keep minimum, maximum, step and class count in line with one
 * another, but limits, labels and colours follow when Reclassify rebuilds them from those four. A
 * lookup first takes a ClassContext, a snapshot of the special values, direction and limits, and
 * then classifies each value against it. Classification types other than equal interval and equal
 * step need limits before a lookup. Image lookups write one byte per cell, array lookups signed
 * numbers.
 */
#include "map/objects/DataProperties.h"

#include "map/classify/ColorRange.h"
#include "map/classify/DataRange.h"
#include "com/ClassRegistry.h"
#include "map/objects/ValueObject.h"
#include "map/contracts/Enums.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const com::Registrar registrar(
    com::classEntry<CDataProperties>(CDataProperties::CLSID, QStringLiteral("ovnMObj.CDataProperties")));

// Red sits in the lowest byte: rgb(255, 255, 192) gives 12648447. The parts are not checked, and
// one above 255 would carry into the next.
int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

std::shared_ptr<CDataValue> makeSpecial(double mn, double mx, int32_t color, bool transparent, bool enabled)
{
    auto v = std::make_shared<CDataValue>();
    v->setMin(mn);
    v->setMax(mx);
    v->setColor(color);
    v->setInLegend(false);
    v->setTransparent(transparent);
    v->setEnabled(enabled);
    return v;
}

// Kept out of line so that the error path does not weigh on the loops that classify cell by cell.
// The finite check goes first, so that Overflow is left for numbers that are merely too large.
[[noreturn, gnu::noinline]] void intPartOverflow(double x)
{
    vb::checkFinite(x);
    vb::raise(vb::err::Overflow);
}

// Int(x) as a 32-bit class number: 6 when it does not fit (or is no number).
inline int64_t intPart(double x)
{
    const double f = std::floor(x);
    // Written as a negated test because NaN fails both comparisons and must take the error path
    // too. The 64-bit result lets callers subtract it from n_ without overflow, even at
    // -2147483648.
    if (!(f >= -2147483648.0 && f <= 2147483647.0)) intPartOverflow(x);
    return static_cast<int64_t>(f);
}

// std::clamp is undefined when its upper bound is below the lower one, so a class count of zero or
// less is treated as one class.
int32_t clampClass(int64_t k, int32_t hi) { return static_cast<int32_t>(std::clamp<int64_t>(k, 1, std::max(hi, 1))); }

} // namespace

CDataProperties::CDataProperties()
{
    // The no-data range -999.999 to -999 covers the whole missing range, and classOf tests no-data
    // first. With both enabled, -999.995 therefore counts as no-data; missing and zero start
    // disabled.
    missing_ = makeSpecial(-999.999, -999.99, rgb(255, 255, 192), false, false);
    zero_ = makeSpecial(0.0001, 0.0001, rgb(255, 255, 128), false, false);
    noData_ = makeSpecial(-999.999, -999, rgb(255, 255, 0), true, true);
}

std::vector<com::Guid> CDataProperties::interfaceIds() const
{
    return com::joinIds({{IID, IID_v1, IID_v2, IID_v3}, IDataProperties::ids()});
}

std::shared_ptr<CDataProperties> CDataProperties::Clone() const
{
    // The copy constructor shares the three special values between both objects. They are cloned
    // so that editing them in the copy does not change this object.
    auto c = std::make_shared<CDataProperties>(*this);
    c->missing_ = missing_->Clone();
    c->zero_ = zero_->Clone();
    c->noData_ = noData_->Clone();
    return c;
}

// ---- range rules ---------------------------------------------------------------

void CDataProperties::recomputeStepFromRange()
{
    // With no classes the whole width serves as the step. The check runs before the assignment, so
    // an error leaves the old step in place.
    step_ = vb::checkFinite(n_ > 0 ? (max_ - min_) / n_ : max_ - min_);
}

void CDataProperties::setMaxValue(double v)
{
    // Setting the same maximum again must not touch step_, which may have been set on its own
    // since. Limits and labels are not rebuilt here.
    if (v == max_) return;
    max_ = v;
    recomputeStepFromRange();
}

void CDataProperties::setMinValue(double v)
{
    if (v == min_) return;
    min_ = v;
    recomputeStepFromRange();
}

void CDataProperties::setStepValue(double v)
{
    if (v == step_) return;
    step_ = v;
    // The minimum is the anchor and the maximum moves: minimum 10, step 5 and 4 classes give 30.
    max_ = vb::checkFinite(step_ * n_ + min_);
}

void CDataProperties::resizeFixed()
{
    for (vb::Array<bool>* a : {&colorsFixed_, &limitsFixed_}) {
        // Keeps the flags already set when the array starts at 1, the base that class numbers use;
        // otherwise both arrays start afresh.
        if (a->isDimensioned() && a->LBound() == 1) a->ReDimPreserve(n_);
        else a->ReDim(1, n_);
    }
}

void CDataProperties::setNrOfClasses(int32_t v)
{
    n_ = v;
    // A count below 1 is stored, but the arrays and the range stay as they were. Otherwise equal
    // interval keeps the range and the rest keep the step: going from 4 to 5 classes over 0 to 100
    // gives step 20 in the first case and maximum 125 in the second.
    if (n_ < 1) return;
    resizeFixed();
    if (classificationType_ != mplCfEqualInterval) max_ = vb::checkFinite(n_ * step_ + min_);
    else step_ = vb::checkFinite((max_ - min_) / n_);
}

void CDataProperties::setLimit(int32_t index, double v)
{
    // Without an array, or outside its bounds, the call does nothing. After a change the range is
    // taken anew from limits 0 to n_: with 0, 10, 20 and two classes, setting limit 2 to 50 gives
    // range 0 to 50 and step 25.
    if (!limits_.array) return;
    vb::Array<double>& l = *limits_.array;
    if (index < l.LBound() || index > l.UBound()) return;
    l(index) = v;
    const int hi = std::min(n_, l.UBound());
    const int lo = std::max(0, l.LBound());
    if (hi < lo) return;
    double mn = l(lo), mx = l(lo);
    for (int i = lo; i <= hi; ++i) {
        mn = std::min(mn, l(i));
        mx = std::max(mx, l(i));
    }
    min_ = mn;
    max_ = mx;
    skipOnError([&] { recomputeStepFromRange(); });
}

void CDataProperties::IDataProperties_setLimit(int32_t i, const QVariant& v)
{
    setLimit(i, vb::CDbl(vb::Variant::fromQVariant(v)));
}

// ---- arrays -----------------------------------------------------------------------

QVariant CDataProperties::Colors() const { return colors_.get(); }
QVariant CDataProperties::Limits() const { return limits_.get(); }
QVariant CDataProperties::Labels() const { return labels_.get(); }

void CDataProperties::setColors(const QVariant& v)
{
    // Holds either a converted array or, when the conversion yields none, the value as given, so
    // the getter can still hand it back. Limits and labels follow the same rule.
    colors_.array = ovnclsfy::toLongArray(v);
    colors_.other = colors_.array ? QVariant() : v;
}

void CDataProperties::setLimits(const QVariant& v)
{
    limits_.array = ovnclsfy::toDoubleArray(v);
    limits_.other = limits_.array ? QVariant() : v;
}

void CDataProperties::setLabels(const QVariant& v)
{
    labels_.array = ovnclsfy::toStringArray(v);
    labels_.other = labels_.array ? QVariant() : v;
}

// need() raises when there is no array, and the element access checks the bounds, unlike setLimit,
// which ignores both cases.
int32_t CDataProperties::Color(int32_t i) const { return colors_.need()(i); }
void CDataProperties::setColor(int32_t i, int32_t v) { colors_.need()(i) = v; }
double CDataProperties::Limit(int32_t i) const { return limits_.need()(i); }
QString CDataProperties::Label(int32_t i) const { return labels_.need()(i); }
void CDataProperties::setLabel(int32_t i, const QString& v) { labels_.need()(i) = v; }
bool CDataProperties::ColorFixed(int32_t i) const { return colorsFixed_(i); }
void CDataProperties::setColorFixed(int32_t i, bool v) { colorsFixed_(i) = v; }
bool CDataProperties::LimitFixed(int32_t i) const { return limitsFixed_(i); }
void CDataProperties::setLimitFixed(int32_t i, bool v) { limitsFixed_(i) = v; }

void CDataProperties::setMissingValue(const std::shared_ptr<CDataValue>& v) { missing_ = ovnMObj::requireOwn<CDataValue>(v); }
void CDataProperties::setZeroValue(const std::shared_ptr<CDataValue>& v) { zero_ = ovnMObj::requireOwn<CDataValue>(v); }
void CDataProperties::setNoDataValue(const std::shared_ptr<CDataValue>& v) { noData_ = ovnMObj::requireOwn<CDataValue>(v); }

void CDataProperties::IDataProperties_setMissingValue(const std::shared_ptr<IDataValue>& v)
{
    missing_ = ovnMObj::requireOwn<CDataValue>(v);
}
void CDataProperties::IDataProperties_setZeroValue(const std::shared_ptr<IDataValue>& v)
{
    zero_ = ovnMObj::requireOwn<CDataValue>(v);
}
void CDataProperties::IDataProperties_setNoDataValue(const std::shared_ptr<IDataValue>& v)
{
    noData_ = ovnMObj::requireOwn<CDataValue>(v);
}

// ---- class lookup ----------------------------------------------------------------------

struct CDataProperties::SpecialSnapshot {
    bool enabled = false;
    double min = 0, max = 0;
    // Both ends count as inside, which lets the zero value work with equal ends. NaN fails the
    // comparisons and is in no special range.
    bool contains(double v) const { return enabled && min <= v && v <= max; }
};

struct CDataProperties::ClassContext {
    SpecialSnapshot noData, missing, zero;
    // These defaults serve the signed lookups; the image lookup replaces them with codes that fit
    // a byte.
    int32_t noDataCode = -1, missingCode = -3, zeroCode = -2;
    int32_t directCap = 0; // highest class of the directly computed methods
    bool flipped = false;
    // Points into the object's own array, so a context must not outlive a change of the limits.
    const vb::Array<double>* limits = nullptr;
    // For an image: limits 0..n as a plain array when they cover the
    // classes (else empty: the checked access raises what it raises).
    std::vector<double> limit;
    // The limits run strictly in the classification's direction, so a
    // value's class is the one class whose limits hold it.
    bool ordered = false;
};

namespace {

// vb::Div with its checks only on the rare way out.
inline double classDiv(double a, double b)
{
    const double q = a / b;
    // A zero divisor or a result that is not finite is left to vb::Div, which settles what error
    // to raise.
    if (b != 0 && std::isfinite(q)) return q;
    return vb::Div(a, b);
}

} // namespace

bool CDataProperties::flippedNow() const
{
    // User limits carry their own direction: 30 followed by 20 means flipped, whatever the flag
    // says. With fewer than two classes there is no pair to compare.
    if (classificationType_ == mplCfUserDefined) {
        if (n_ < 2) return false;
        const vb::Array<double>& l = limits_.need();
        return l(1) > l(2);
    }
    return classificationFlipped_;
}

CDataProperties::ClassContext CDataProperties::classContext(bool forImage) const
{
    ClassContext c;
    auto snap = [](const std::shared_ptr<CDataValue>& v) { return SpecialSnapshot{v->Enabled(), v->Min(), v->Max()}; };
    c.noData = snap(noData_);
    c.missing = snap(missing_);
    c.zero = snap(zero_);
    // A byte holds no class above 255, so directly computed classes stop there for images.
    c.directCap = forImage ? std::min(n_, 255) : n_;
    c.flipped = flippedNow();
    if (limits_.array) {
        c.limits = &*limits_.array;
        if (forImage && n_ >= 1 && c.limits->LBound() <= 0 && c.limits->UBound() >= n_) {
            c.limit.resize(size_t(n_) + 1);
            for (int32_t i = 0; i <= n_; ++i) c.limit[size_t(i)] = (*c.limits)(i);
        }
    }
    if (!c.limit.empty() && classificationType_ != mplCfEqualInterval && classificationType_ != mplCfEqualStep) {
        c.ordered = true;
        // Equal neighbours or a NaN limit also break the order, and such limits are left to the
        // slower walk in classOf.
        for (int32_t i = 1; i <= n_ && c.ordered; ++i)
            c.ordered = c.flipped ? c.limit[size_t(i) - 1] > c.limit[size_t(i)] : c.limit[size_t(i) - 1] < c.limit[size_t(i)];
    }
    return c;
}

int32_t CDataProperties::classOf(double v, const ClassContext& c) const
{
    if (c.noData.contains(v)) return c.noDataCode;
    if (c.missing.contains(v)) return c.missingCode;
    if (c.zero.contains(v)) return c.zeroCode;
    const int32_t n = n_;
    if (classificationType_ == mplCfEqualInterval || classificationType_ == mplCfEqualStep) {
        // Counts down from the maximum so that a value on a limit belongs to the class below it.
        // With 0 to 100 in 5 classes of 20, the value 20 gives 5 - 4 = 1 and 20.5 gives 5 - 3 = 2.
        // A value of 150 gives 5 + 3 = 8, which is clamped to 5.
        if (!c.flipped) return v <= min_ ? 1 : clampClass(n - intPart(classDiv(max_ - v, step_)), c.directCap);
        return v >= max_ ? 1 : clampClass(n - intPart(classDiv(v - min_, step_)), c.directCap);
    }
    if (!c.limits) limits_.need();
    const vb::Array<double>& A = *c.limits;
    const auto L = [&](int32_t k) { return c.limit.empty() ? A(k) : c.limit[size_t(k)]; };
    if (!c.flipped) {
        // The outer classes are open-ended: values below L(0) are still class 1 and values above
        // L(n) still class n.
        if (v <= L(1)) return 1;
        if (v > L(n - 1)) return n;
        // A first guess as if the classes were equally wide, corrected by walking. For limits 0,
        // 1, 10, 100, 1000 the step is 250; the value 50 gives 4 - 3 = 1, lies above L(1), and the
        // walk upward ends at class 3.
        const int32_t q = clampClass(n - intPart(classDiv(max_ - v, step_)), n);
        if (v > L(q)) {
            for (int32_t k = q; k <= n; ++k)
                if (L(k - 1) < v && v <= L(k)) return k;
        } else {
            for (int32_t k = q; k >= 1; --k)
                if (L(k - 1) < v && v <= L(k)) return k;
        }
        // Reached when no class holds the value, as can happen with limits out of order; the guess
        // then stands.
        return q;
    }
    // Mirror image for descending limits: a value on a limit now belongs to the class that ends
    // there from above, so class k holds L(k) up to but not including L(k - 1).
    if (v >= L(1)) return 1;
    if (v < L(n - 1)) return n;
    const int32_t q = clampClass(n - intPart(classDiv(v - min_, step_)), n);
    if (v < L(q)) {
        for (int32_t k = q; k <= n; ++k)
            if (L(k) <= v && v < L(k - 1)) return k;
    } else {
        for (int32_t k = q; k >= 1; --k)
            if (L(k) <= v && v < L(k - 1)) return k;
    }
    return q;
}

[[gnu::always_inline]] inline int32_t CDataProperties::classOfNear(double v, const ClassContext& c, int32_t& hint) const
{
    // Limits in order and a value that is a number: the class whose limits
    // hold it, tried first at the class of the cell before (neighbouring
    // cells mostly share a class), then searched by halves. This is the
    // class the walk of classOf finds.
    const int32_t n = n_;
    // With fewer than three classes there is no inner class, and the clamp of the hint to 2..n - 1
    // would have its bounds reversed.
    if (!c.ordered || n < 3 || !(v == v) || c.noData.contains(v) || c.missing.contains(v) || c.zero.contains(v))
        return classOf(v, c);
    const double* L = c.limit.data();
    if (!c.flipped) {
        if (v <= L[1]) return 1;
        if (v > L[n - 1]) return n;
        int32_t k = std::clamp(hint, 2, n - 1);
        if (!(L[k - 1] < v && v <= L[k])) {
            // The two returns above have ruled out the end classes, so the answer lies in 2..n -
            // 1. With limits 0, 10 up to 60 and the value 45, lo goes from 2 to 4 to 5, and class
            // 5 holds 40 to 45 to 50.
            int32_t lo = 2, hi = n - 1; // the first k with v <= L(k)
            while (lo < hi) {
                const int32_t mid = (lo + hi) / 2;
                if (v <= L[mid]) hi = mid;
                else lo = mid + 1;
            }
            k = lo;
        }
        hint = k;
        return k;
    }
    if (v >= L[1]) return 1;
    if (v < L[n - 1]) return n;
    int32_t k = std::clamp(hint, 2, n - 1);
    if (!(L[k] <= v && v < L[k - 1])) {
        int32_t lo = 2, hi = n - 1; // the first k with L(k) <= v
        while (lo < hi) {
            const int32_t mid = (lo + hi) / 2;
            if (L[mid] <= v) hi = mid;
            else lo = mid + 1;
        }
        k = lo;
    }
    hint = k;
    return k;
}

int32_t CDataProperties::GetDataClassIndex(double v)
{
    // Resets the codes because an earlier image lookup may have left its own in these fields; they
    // must match the defaults in ClassContext.
    noDataIndex_ = -1;
    zeroIndex_ = -2;
    missingIndex_ = -3;
    return classOf(v, classContext(false));
}

bool CDataProperties::GetDataClassIndexForImageWithByteArray(const CellReader& data, QByteArray& bytes, int32_t firstCol,
                                                             int32_t lastCol, int32_t firstRow, int32_t lastRow,
                                                             bool longAlignment)
{
    return GetDataClassIndexForImageByRows(
        [&](int32_t r, double* out) {
            for (int32_t col = firstCol; col <= lastCol; ++col) out[col - firstCol] = data(r, col);
        },
        bytes, firstCol, lastCol, firstRow, lastRow, longAlignment);
}

bool CDataProperties::GetDataClassIndexForImageByRows(const RowReader& rows, QByteArray& bytes, int32_t firstCol,
                                                      int32_t lastCol, int32_t firstRow, int32_t lastRow,
                                                      bool longAlignment)
{
    ClassContext c = classContext(true);
    int64_t w = int64_t(lastCol) - firstCol + 1;
    // Rounds the row up to a multiple of four bytes: 5 cells take 8 bytes, 8 stay 8. The padding
    // keeps the zero it is created with.
    if (longAlignment) w = (w + 3) / 4 * 4;
    const int64_t height = int64_t(lastRow) - firstRow + 1;
    if (w < 0 || height < 0 || w * height > std::numeric_limits<int32_t>::max()) vb::raise(vb::err::SubscriptOutOfRange);
    bytes = QByteArray(static_cast<qsizetype>(w * height), '\0');
    noDataIndex_ = zeroIndex_ = missingIndex_ = 0;
    // Without a step or a range there is nothing to divide by: the cells all become class 1 and
    // the rows are not read.
    const bool classify = step_ != 0 && min_ != max_;
    if (classify) {
        // The special codes follow the classes while they fit in a byte, and fall back to 0 when
        // they do not. Ten classes give 11, 12 and 13; 253 classes give 254, 255 and 0 for
        // missing.
        noDataIndex_ = n_ < 255 ? n_ + 1 : 0;
        zeroIndex_ = n_ < 254 ? n_ + 2 : 0;
        missingIndex_ = n_ < 253 ? n_ + 3 : 0;
        c.noDataCode = noDataIndex_;
        c.zeroCode = zeroIndex_;
        c.missingCode = missingIndex_;
    }
    char* out = bytes.data();
    std::vector<double> values(size_t(std::max<int64_t>(int64_t(lastCol) - firstCol + 1, 0)));
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        char* row = out + (r - firstRow) * w;
        if (!classify) {
            std::fill(row, row + values.size(), char(1));
            continue;
        }
        rows(r, values.data());
        int32_t hint = 2;
        for (size_t i = 0; i < values.size(); ++i) {
            // Classes beyond a byte share its last value.
            const int32_t k = std::min(classOfNear(values[i], c, hint), 255);
            // The cast would turn -1 into 255, a high class, so a negative number stops the image
            // instead.
            if (k < 0) vb::raise(vb::err::Overflow);
            row[i] = static_cast<char>(static_cast<uint8_t>(k));
        }
    }
    return true;
}

bool CDataProperties::GetDataClassIndexForArrayWithTimeBlocks(const CellReader& data, vb::Array<int32_t>& out,
                                                              int32_t first, int32_t last, int32_t timeStep)
{
    try {
        noDataIndex_ = -1;
        zeroIndex_ = -2;
        missingIndex_ = -3;
        const ClassContext c = classContext(false);
        // Filled apart and moved into out at the end, so a failure halfway returns false with the
        // caller's array unchanged.
        vb::Array<int32_t> result(first, last);
        const bool classify = step_ != 0 && min_ != max_;
        for (int32_t l = first; l <= last; ++l) result(l) = classify ? classOf(data(timeStep, l), c) : 1;
        out = std::move(result);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- labels, reclassification, colours ---------------------------------------------------

QString CDataProperties::GetDefaultLabel(int32_t index) const
{
    try {
        const vb::Array<double>& L = limits_.need();
        if (index < L.LBound() || index > L.UBound()) return QString();
        auto F = [this](double x) { return ovnclsfy::formatLabelValue(x, valueFormat_); };
        // Labels name one bound, the one shared with the class before: limits 0, 10, 20, 30 give "
        // <= 10", " > 10" and " > 20". Errors, such as missing limits, give an empty label.
        if (!flippedNow()) {
            if (index == 1) return QStringLiteral(" <= ") + F(L(1));
            return QStringLiteral(" > ") + F(L(index - 1));
        }
        if (index == 1) return QStringLiteral(" >= ") + F(L(1));
        if (index - 1 < L.LBound()) return QStringLiteral(" < ") + F(L(index));
        return QStringLiteral(" < ") + F(L(index - 1));
    } catch (const std::exception&) {
        return QString();
    }
}

void CDataProperties::Reclassify()
{
    // Works through limits, range, labels and colours in that order, since default labels are read
    // back from the stored limits. The stages are wrapped separately, so a failure in one leaves
    // the later ones to run with what there is.
    int32_t N = n_ < 1 ? 1 : n_;
    double r0 = min_, r1 = 0, s = 0;
    if (classificationType_ != mplCfEqualInterval) {
        s = step_;
        r1 = N * s + r0;
    } else {
        r1 = max_;
        s = (max_ - min_) / N;
    }
    vb::Array<QString> newLabels(1, N);
    vb::Array<double> newLimits(0, N);
    int32_t firstDefault = 1;
    if (classificationType_ != mplCfUserDefined) {
        skipOnError([&] {
            ovnclsfy::CDataRange().DataClassifyExt(N, r0, r1, s, newLimits, newLabels, classificationType_, false,
                                                   valueFormat_);
        });
    } else {
        // Step by step: without user limits (or with too few) the classes
        // still continue from what could be copied.
        int32_t u = 0;
        // Stays 0 when there are no user limits, so that the steps below generate the classes from
        // the start.
        skipOnError([&] { u = std::min(limits_.need().UBound(), N); });
        skipOnError([&] {
            const vb::Array<double>& user = limits_.need();
            newLimits(user(user.UBound()) > user(0) ? 0 : u) = r0;
        });
        for (int32_t i = 0; i <= u; ++i) skipOnError([&] { newLimits(i) = limits_.need()(i); });
        for (int32_t i = 1; i <= u; ++i) skipOnError([&] { newLabels(i) = labels_.need()(i); });
        double d = s;
        skipOnError([&] {
            // Missing classes continue with the width of the last user class. Limits 0, 10, 30
            // extended to four classes get 50 and 70.
            if (u >= 2) d = newLimits(u) - newLimits(u - 1);
        });
        for (int32_t k = u + 1; k <= N; ++k) skipOnError([&] { newLimits(k) = (k - u) * d + newLimits(u); });
        firstDefault = u + 1;
    }
    skipOnError([&] {
        r0 = r1 = newLimits(0);
        for (int32_t i = 0; i <= N; ++i) {
            r0 = std::min(r0, newLimits(i));
            r1 = std::max(r1, newLimits(i));
        }
    });
    skipOnError([&] {
        if (classificationFlipped_) {
            // The direction now lies in the reversed limits themselves; with the flag left on, the
            // next call would turn them back. Other types keep the flag, as their limits are
            // generated afresh on each call.
            if (classificationType_ == mplCfUserDefined) classificationFlipped_ = false;
            vb::Array<double> reversed(0, N);
            for (int32_t i = 0; i <= N; ++i) reversed(i) = newLimits(N - i);
            newLimits = std::move(reversed);
        }
        limits_.array = newLimits;
        limits_.other = QVariant();
    });
    for (int32_t k = firstDefault; k <= N; ++k) skipOnError([&] { newLabels(k) = GetDefaultLabel(k); });
    skipOnError([&] {
        labels_.array = newLabels;
        labels_.other = QVariant();
    });
    skipOnError([&] {
        ovnclsfy::CColorRange ramp;
        ramp.setColorCount(N);
        if (colors_.array && colorScheme_ == mplCRUserDefined) {
            const vb::Array<int32_t>& user = *colors_.array;
            const int32_t u = std::min(user.UBound(), N);
            vb::Array<int32_t> work(user.LBound(), N);
            // Extra classes repeat the last user colour: three colours for five classes give
            // classes 4 and 5 the third one.
            for (int32_t i = user.LBound(); i <= N; ++i) work(i) = user(std::min(i, u));
            if (colorSchemeFlipped_) {
                colorSchemeFlipped_ = false;
                vb::Array<int32_t> reversed = work;
                for (int32_t j = 1; j <= N; ++j) reversed(j) = work(N + 1 - j);
                work = std::move(reversed);
            }
            colors_.array = std::move(work);
        } else {
            ramp.setColors(ramp.GetColors(colorScheme_, colorSchemeFlipped_));
            colors_.array = ramp.Colors();
        }
        colors_.other = QVariant();
    });
    n_ = N;
    min_ = r0;
    max_ = r1;
    // The average width when classes differ in size, which is what classOf needs for its first
    // guess.
    step_ = (r1 - r0) / N;
}

bool CDataProperties::InterpolateColors()
{
    // Works on a copy, so an error on the way leaves the stored colours alone.
    vb::Array<int32_t> work = colors_.need();
    ovnclsfy::CColorRange ramp;
    bool changed = false, anyFixed = false;
    int32_t p = 0;
    for (int32_t k = 1; k <= n_; ++k) {
        if (!colorsFixed_(k)) continue;
        anyFixed = true;
        if (p > 0) {
            ramp.setFirstColor(work(p));
            ramp.setLastColor(work(k));
            // The ramp is read from 0 to its count, one colour more than the count. Fixed classes
            // 2 and 5 use count 3, and entries 0 to 3 go to classes 2 to 5.
            ramp.setColorCount(k - p);
            const vb::Array<int32_t> ramped = ramp.Colors();
            for (int32_t j = 0; j <= k - p; ++j) work(p + j) = ramped(j);
            changed = true;
        }
        p = k;
    }
    // With no fixed class the ramp runs from the first to the last colour. A single fixed class
    // has no partner, so nothing changes and the result is false.
    if (!anyFixed && n_ >= 1) {
        ramp.setFirstColor(work(1));
        ramp.setLastColor(work(n_));
        ramp.setColorCount(n_ - 1);
        const vb::Array<int32_t> ramped = ramp.Colors();
        vb::Array<int32_t> fresh(1, n_);
        for (int32_t h = 1; h <= n_; ++h) fresh(h) = ramped(h - 1);
        work = std::move(fresh);
        changed = true;
    }
    if (changed) {
        colors_.array = std::move(work);
        colors_.other = QVariant();
        // Marks the colours as the user's, so that Reclassify keeps them instead of generating the
        // scheme again.
        colorScheme_ = mplCRUserDefined;
    }
    return changed;
}
