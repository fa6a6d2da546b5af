/*
 * Writes the classification of a CDataProperties as key lines of a map document and reads it back.
 * The writer puts out the general settings, then the class count, one Range line per class after a
 * Range0 that holds only the starting limit, and finally the numbers of the fixed classes. The
 * reader takes the settings and the count first, because the count sizes the arrays of limits,
 * colours and labels. It fills these from the Range lines, widening the value range as it goes,
 * hands them over whole and then marks the fixed classes. Settings are largely guarded one by one,
 * so that a bad value does not cost the rest.
 */
#include "map/mapfile/Classification.h"

#include "map/classify/VariantArrays.h"
#include "map/mapfile/MapIO.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "vb/Array.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QRegularExpression>

using namespace mapfile;

namespace {

// More classes than any legend shows; a larger "Ranges=" is a damaged file.
constexpr int32_t kMaxClasses = 65535;

// Tells a number from a placeholder such as "Not found". The pattern is tied to the start of the
// text only, so "12.5 m" passes as well as "-3e2"; empty text fails.
bool isNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    return number.match(text).hasMatch();
}

// Takes at most one quote off either end. Blanks outside the quotes go, blanks inside them stay; a
// lone quote gives empty text.
QString stripQuotes(QString t)
{
    t = t.trimmed();
    if (t.startsWith(QChar('"'))) t.remove(0, 1);
    if (t.endsWith(QChar('"'))) t.chop(1);
    return t;
}

} // namespace

// With no classes nothing is written, not even "Ranges=". Otherwise n classes give n + 1 limits:
// five classes make Range0 to Range5.
void WriteClassification(MapFileWriter& w, CDataProperties& p)
{
    const int32_t n = p.NrOfClasses();
    if (n < 1) return;
    w.key(QStringLiteral("Version="), p.Version());
    w.key(QStringLiteral("ClassificationType="), QString::number(p.ClassificationType()));
    w.key(QStringLiteral("ClassificationFlipped="), boolText(p.ClassificationFlipped()));
    w.key(QStringLiteral("ColorScheme="), QString::number(p.ColorScheme()));
    w.key(QStringLiteral("ColorSchemeFlipped="), boolText(p.ColorSchemeFlipped()));
    w.key(QStringLiteral("ClassifyOptions="), QString::number(p.Options()));
    w.key(QStringLiteral("MinValue="), realText(p.MinValue()));
    w.key(QStringLiteral("MaxValue="), realText(p.MaxValue()));
    w.key(QStringLiteral("StepValue="), realText(p.StepValue()));
    WriteDataValue(w, QStringLiteral("MissingValue"), *p.MissingValue());
    WriteDataValue(w, QStringLiteral("NoDataValue"), *p.NoDataValue());
    WriteDataValue(w, QStringLiteral("ZeroValue"), *p.ZeroValue());
    w.key(QStringLiteral("ShowSeriesInLegend="), boolText(p.SeriesInLegend()));
    w.key(QStringLiteral("ValueFormat="), QChar('"') + p.ValueFormat().trimmed() + QChar('"'));
    w.key(QStringLiteral("RangeFormat="), QString::number(p.RangeFormat()));
    w.key(QStringLiteral("RangeSizeFirst="), realText(p.RangeSizeFirst()));
    w.key(QStringLiteral("RangeSizeLast="), realText(p.RangeSizeLast()));
    w.key(QStringLiteral("Transparency="), realText(p.Transparency()));
    w.key(QStringLiteral("OutOfRangeAsMissing="), boolText(p.OutOfRangeAsMissing()));
    w.key(QStringLiteral("Ranges="), QString::number(n));
    // A class whose values cannot be read costs its line only.
    mapfile::skipOnError([&] { w.key(QStringLiteral("Range0="), realText(p.Limit(0)) + QStringLiteral(",0,\"\"")); });
    for (int32_t i = 1; i <= n; ++i)
        mapfile::skipOnError([&] {
            // Limit, colour, quoted label. The reader splits the first two at commas but the label
            // at the quotes, so a label such as "1,5 - 2" keeps its comma.
            w.key(QStringLiteral("Range%1=").arg(i), realText(p.Limit(i)) + QChar(',') + colorText(p.Color(i)) +
                                                       QStringLiteral(",\"") + p.Label(i).trimmed() + QChar('"'));
        });
    // Gathers the class numbers before writing, because the count line comes ahead of the items.
    // With classes 2 and 5 fixed the lines are RangesFixed=2, RangeFixed1=2, RangeFixed2=5. A
    // class whose flag cannot be read is left out of both count and list.
    auto writeFixed = [&](const QString& count, const QString& item, auto fixed) {
        std::vector<int32_t> classes;
        for (int32_t i = 1; i <= n; ++i)
            mapfile::skipOnError([&] {
                if (fixed(i)) classes.push_back(i);
            });
        w.key(count, QString::number(classes.size()));
        for (size_t k = 0; k < classes.size(); ++k) w.key(item.arg(k + 1), QString::number(classes[k]));
    };
    writeFixed(QStringLiteral("RangesFixed="), QStringLiteral("RangeFixed%1="), [&](int32_t i) { return p.LimitFixed(i); });
    writeFixed(QStringLiteral("ColorsFixed="), QStringLiteral("ColorFixed%1="), [&](int32_t i) { return p.ColorFixed(i); });
}

// Reads into an existing object: for several keys the default is the value p already holds, so a
// document without them leaves those settings as they are.
void ReadClassification(const MapFileReader& r, CDataProperties& p)
{
    auto key = [&](const QString& k, const QString& def) { return r.ReadKeyValue(k, def); };
    const QString version = key(QStringLiteral("Version="), QStringLiteral("0"));
    mapfile::skipOnError([&] { p.setClassificationType(readLong(key(QStringLiteral("ClassificationType="), QStringLiteral("7")))); });
    mapfile::skipOnError([&] { p.setClassificationFlipped(readBool(key(QStringLiteral("ClassificationFlipped="), QStringLiteral("0")))); });
    mapfile::skipOnError([&] { p.setColorScheme(readLong(key(QStringLiteral("ColorScheme="), QStringLiteral("-999")))); });
    mapfile::skipOnError([&] { p.setColorSchemeFlipped(readBool(key(QStringLiteral("ColorSchemeFlipped="), QStringLiteral("0")))); });
    mapfile::skipOnError([&] { p.setOptions(readLong(key(QStringLiteral("ClassifyOptions="), QStringLiteral("0")))); });
    // Type 1 stands only with bit 0 of the options set, otherwise it becomes 0. Both values must
    // have been read by now.
    if ((p.Options() & 1) == 0 && p.ClassificationType() == 1) p.setClassificationType(0);
    mapfile::skipOnError([&] {
        // A damaged count is not allowed to size the class tables.
        const int32_t n = readLong(key(QStringLiteral("Ranges="), QString::number(p.NrOfClasses())));
        // Above the bound the object keeps the count it had.
        if (n <= kMaxClasses) p.setNrOfClasses(n);
    });

    // Whether lo and hi already hold a range. Without a numeric MinValue the first Range line
    // starts it.
    bool known = false;
    double lo = 0, hi = 0;
    const QString minText = key(QStringLiteral("MinValue="), QStringLiteral("Not found"));
    if (isNumber(minText)) {
        known = true;
        lo = readReal(minText);
        hi = readReal(key(QStringLiteral("MaxValue="), QStringLiteral("0")));
    }
    mapfile::skipOnError([&] { ReadDataValue(r, QStringLiteral("MissingValue"), *p.MissingValue()); });
    mapfile::skipOnError([&] {
        const QString nullValue = key(QStringLiteral("NullValue="), QStringLiteral("Not Found"));
        // A single number serves as both ends of the no-data range. It goes in before the
        // NoDataValue keys, which are read into the same object next.
        if (isNumber(nullValue)) {
            p.NoDataValue()->setMax(readReal(nullValue));
            p.NoDataValue()->setMin(p.NoDataValue()->Max());
        }
    });
    mapfile::skipOnError([&] { ReadDataValue(r, QStringLiteral("NoDataValue"), *p.NoDataValue()); });
    mapfile::skipOnError([&] { ReadDataValue(r, QStringLiteral("ZeroValue"), *p.ZeroValue()); });
    mapfile::skipOnError([&] { p.setSeriesInLegend(readBool(key(QStringLiteral("ShowSeriesInLegend="), QStringLiteral("-1")))); });
    mapfile::skipOnError([&] { p.setValueFormat(stripQuotes(key(QStringLiteral("ValueFormat="), p.ValueFormat().trimmed()))); });
    mapfile::skipOnError([&] { p.setRangeFormat(readLong(key(QStringLiteral("RangeFormat="), QString::number(p.RangeFormat())))); });
    mapfile::skipOnError([&] { p.setRangeSizeFirst(readReal(key(QStringLiteral("RangeSizeFirst="), realText(p.RangeSizeFirst())))); });
    mapfile::skipOnError([&] { p.setRangeSizeLast(readReal(key(QStringLiteral("RangeSizeLast="), realText(p.RangeSizeLast())))); });
    mapfile::skipOnError([&] { p.setTransparency(readReal(key(QStringLiteral("Transparency="), realText(p.Transparency())))); });
    mapfile::skipOnError([&] { p.setOutOfRangeAsMissing(readBool(key(QStringLiteral("OutOfRangeAsMissing="), boolText(p.OutOfRangeAsMissing())))); });

    // The count is asked back from the object, since the one in the document may have been
    // refused. All arrays and loops below go by it.
    const int32_t n = p.NrOfClasses();
    if (n < 1) {
        p.setActive(false);
        return;
    }
    vb::Array<int32_t> colors(1, n);
    vb::Array<double> limits(0, n);
    vb::Array<QString> labels(1, n);
    // From version 3 on the starting limit has its own line, Range0. A document without a version
    // counts as 0, and its starting limit is worked out below.
    const bool withRange0 = readReal(version) >= 3;
    for (int32_t i = withRange0 ? 0 : 1; i <= n; ++i) {
        // Class lines keep the file's "Range" + i form (no "=" needed).
        const QString line = key(QStringLiteral("Range%1").arg(i), {});
        const double limit = readReal(GetToken(line, QStringLiteral(","), 1));
        if (!known) {
            lo = hi = limit;
            known = true;
        } else {
            // Limits outside the stored range widen it: with 0 to 10 stored, a limit of 12 makes
            // it 0 to 12.
            lo = std::min(lo, limit);
            hi = std::max(hi, limit);
        }
        limits(i) = limit;
        if (i > 0) {
            colors(i) = readColor(GetToken(line, QStringLiteral(","), 2));
            labels(i) = GetToken(line, QStringLiteral("\""), 2);
        }
    }
    mapfile::skipOnError([&] { p.setMinValue(lo); });
    mapfile::skipOnError([&] { p.setMaxValue(hi); });
    // Needs the minimum and maximum set just above. For type 7 the flipped flag is not consulted;
    // the first two limits show the direction. Limits 8 and 5 with a maximum of 10 fall, so the
    // classes start at 10; rising limits, or a single class, start at the minimum.
    if (!withRange0) {
        if (p.ClassificationType() != 7) limits(0) = p.ClassificationFlipped() ? p.MaxValue() : p.MinValue();
        else limits(0) = (n < 2 || limits(1) <= limits(2)) ? p.MinValue() : p.MaxValue();
    }
    p.setColors(QVariant::fromValue(colors));
    p.setLimits(QVariant::fromValue(limits));
    p.setLabels(QVariant::fromValue(labels));
    // Class numbers outside 1 to n are passed over, so with three classes an item naming class 5
    // has no effect. A missing item reads as 0 and drops out the same way.
    auto readFixed = [&](const QString& count, const QString& item, auto set) {
        const int32_t c = readLong(key(count, QStringLiteral("0")));
        for (int32_t k = 1; k <= c; ++k) {
            const int32_t cls = readLong(key(item.arg(k), QStringLiteral("0")));
            if (cls >= 1 && cls <= n) set(cls);
        }
    };
    mapfile::skipOnError([&] { readFixed(QStringLiteral("RangesFixed="), QStringLiteral("RangeFixed%1="), [&](int32_t i) { p.setLimitFixed(i, true); }); });
    mapfile::skipOnError([&] { readFixed(QStringLiteral("ColorsFixed"), QStringLiteral("ColorFixed%1"), [&](int32_t i) { p.setColorFixed(i, true); }); });
    p.setActive(n > 0);
}
