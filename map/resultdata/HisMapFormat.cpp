/*
 * Turns header text and sizes of history and map files into start times, record counts and long
 * names. The start record is first reset and then overlaid with the fourth title, so items that do
 * not fit keep their defaults. Date serials and step times both come from AddSeconds, which
 * changes the record it is given. Long names are found in two steps: longNameFile picks the path,
 * and ReadLongNames walks its sections and fills arrays the caller has already dimensioned.
 */
#include "map/resultdata/HisMapFormat.h"

#include "forms/Prompts.h"
#include "map/resultdata/Global.h"
#include "map/tools/Tools.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

#include <cmath>
#include <limits>

namespace ovndata::hismap {

namespace {

// Val of a field, rounded half to even into the range of T; nullopt when it
// does not fit (the item then keeps its value).
template <class T>
std::optional<T> wholeField(const QString& text)
{
    const double v = vb::roundHalfEven(vb::Val(text));
    // Written as a negated test so that a NaN is refused too. For int16_t, 40000 gives nullopt.
    if (!(v >= double(std::numeric_limits<T>::min()) && v <= double(std::numeric_limits<T>::max())))
        return std::nullopt;
    return static_cast<T>(v);
}

struct Unit {
    QChar letter;
    int64_t factor;
};
// Tried in this order, and the first letter found anywhere after "SCU=" wins, whatever its
// position in the text. A year counts as 365 days.
const Unit kUnits[] = {{QLatin1Char('Y'), 31536000}, {QLatin1Char('D'), 86400}, {QLatin1Char('H'), 3600},
                       {QLatin1Char('M'), 60},       {QLatin1Char('S'), 1}};

} // namespace

// Leaves TimeString and SCUType as they are.
void resetStart(CTime& start)
{
    start.setYear(1900);
    start.setMonth(1);
    start.setDay(1);
    start.setHour(0);
    start.setMinute(0);
    start.setSecond(0);
    start.setSCU(1);
}

void applyTitle4(const QString& title4, CTime& start)
{
    start.setTimeString(vb::Trim(title4));
    if (!start.TimeString().startsWith(QLatin1String("T0"), Qt::CaseInsensitive))
        return;
    // Columns count from 1 in the untrimmed title: year at 5, month at 10, day at 13, hour at 16,
    // minute at 19, second at 22. Passing a trimmed title with its leading blanks lost would shift
    // them all.
    auto field = [&](int from, int count) { return vb::Mid(title4, from, count); };
    if (auto v = wholeField<int16_t>(field(5, 4)))
        start.setYear(*v);
    if (auto v = wholeField<int16_t>(field(10, 2)))
        start.setMonth(*v);
    if (auto v = wholeField<int16_t>(field(13, 2)))
        start.setDay(*v);
    if (auto v = wholeField<int16_t>(field(16, 2)))
        start.setHour(*v);
    if (auto v = wholeField<int16_t>(field(19, 2)))
        start.setMinute(*v);
    start.setSecond(vb::Val(field(22, 2)));

    const QString upper = title4.toUpper();
    const int scuAt = vb::InStr(upper, QStringLiteral("SCU="));
    if (scuAt == 0)
        return;
    // For "T0: 1996.01.01 00:00:00  (scu=       1s)" the marker is at 27, the number starts at 31
    // and the S is at 39, so eight characters are read and trimmed to "1".
    const int after = scuAt + 4;
    for (const Unit& unit : kUnits) {
        const int pos = vb::InStr(after, upper, QString(unit.letter));
        if (pos == 0)
            continue;
        const auto number = wholeField<int32_t>(vb::Trim(vb::Mid(title4, after, pos - after)));
        if (number) {
            // The product is formed in 64 bits because it can pass the 32-bit limit: 68 years is
            // 2144448000 seconds and fits, 69 years is 2175984000 and does not.
            const int64_t seconds = int64_t(*number) * unit.factor;
            // A clock unit beyond the 32-bit range keeps the previous one.
            if (seconds >= std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max())
                start.setSCU(static_cast<int32_t>(seconds));
        }
        return;
    }
}

// Works in days: the whole days in f move the date, and the rest becomes the time. From 1 January
// 23:59:50, adding 20 seconds makes f about 1.0001, so the date moves to 2 January and the time is
// 00:00:10. Seconds are rounded on the way in, so fractions in the record are lost.
double AddSeconds(CTime& work, double seconds)
{
    const double timeOfDay =
        vb::TimeSerial(work.Hour(), work.Minute(), static_cast<int>(vb::roundHalfEven(work.Second())));
    const double f = timeOfDay + seconds / 86400.0;
    const double n = std::floor(f);
    const double d = vb::DateSerial(work.Year(), work.Month(), work.Day()) + n;
    double result = d;
    // In date serials before day 0 the fraction still counts forward in the day but is written
    // away from zero: day -1 at 06:00 is -1.25, not -0.75.
    if (f != 0)
        result = d >= 0 ? d + (f - n) : d - (f - n);
    vb::checkFinite(result);
    work.setYear(static_cast<int16_t>(vb::Year(result)));
    work.setMonth(static_cast<int16_t>(vb::Month(result)));
    work.setDay(static_cast<int16_t>(vb::Day(result)));
    work.setHour(static_cast<int16_t>(vb::Hour(result)));
    work.setMinute(static_cast<int16_t>(vb::Minute(result)));
    work.setSecond(vb::Second(result));
    return result;
}

double serialOf(const CTime& start)
{
    // A copy is needed because AddSeconds writes the rounded parts back.
    CTime copy = start;
    return AddSeconds(copy, 0);
}

QString stepLabel(double serial)
{
    return vb::Format(vb::Variant(vb::DateValue(serial)), QStringLiteral("dd-mm-yyyy hh:mm:ss"));
}

int64_t headerLength(int64_t parameters, int64_t locations, bool mapFile)
{
    // Two parameters and three locations give 168 + 40 + 72 = 280 bytes for a history file; a map
    // file has no location block and gives 208.
    return kFixedHeader + 20 * parameters + (mapFile ? 0 : 24 * locations);
}

int64_t recordCount(int64_t fileLength, int64_t header, int64_t recordLength)
{
    if (recordLength <= 0)
        return 0;
    // A partial last record counts when more than half of it is present: 720 bytes of 28-byte
    // records is 25.7 and gives 26. Callers cannot take the last record to be complete. A file
    // shorter than its header gives 0.
    const double n = vb::roundHalfEven(double(fileLength - header) / double(recordLength));
    return n < 0 ? 0 : static_cast<int64_t>(n);
}

QString longNameFile(const QString& resultFile)
{
    const QString ext = lastExtension(resultFile).toLower();
    QString longExt;
    if (ext == QLatin1String("his"))
        longExt = QStringLiteral(".hia");
    else if (ext == QLatin1String("map"))
        longExt = QStringLiteral(".maa");
    else
        return {};
    const int dot = resultFile.lastIndexOf(QLatin1Char('.'));
    // "run.v2.his" first tries "run.v2.hia" and then falls back to "run.hia". The fallback is
    // returned without a test, so the caller has to check that it exists.
    const QString lastDotName = resultFile.left(dot) + longExt;
    if (FileExists(lastDotName))
        return lastDotName;
    QString drive, folder, name, extension;
    SplitPath(resultFile, drive, folder, name, extension);
    const QChar sep = resultFile.contains(QLatin1Char('\\')) && !resultFile.contains(QLatin1Char('/'))
        ? QLatin1Char('\\')
        : QLatin1Char('/');
    QString prefix = drive + folder;
    // The prefix is empty for a file in the root folder as well as for a bare name; only the
    // former gets a separator.
    if (!prefix.isEmpty() || resultFile.startsWith(sep))
        prefix += sep;
    return prefix + name + longExt;
}

namespace {

// Applies one entry "index=name" to names (1 To count); other lines are ignored.
void applyEntry(const QString& line, vb::Array<QString>& names)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 1)
        return;
    const QString index = line.left(eq);
    // The numeric test has to precede CDbl, which cannot convert other text, and an undimensioned
    // array has no bounds to compare with.
    if (!vb::IsNumeric(index) || !names.isDimensioned())
        return;
    // An index such as "2.5" rounds to 2. When an index occurs twice, the later line wins.
    const double v = vb::roundHalfEven(vb::CDbl(vb::Variant(index)));
    if (v < names.LBound() || v > names.UBound())
        return;
    names[static_cast<int>(v)] = line.mid(eq + 1);
}

} // namespace

void ReadLongNames(const QString& resultFile, vb::Array<QString>& parameters, vb::Array<QString>& locations)
{
    const QString ext = lastExtension(resultFile).toLower();
    if (ext != QLatin1String("his") && ext != QLatin1String("map")) {
        forms::MsgBox(QStringLiteral("Unexpected file format."), forms::vbExclamation,
                      QStringLiteral("Loading *.hia or *.maa file"));
        return;
    }
    const QString path = longNameFile(resultFile);
    // The long-name file is optional, so its absence leaves the names untouched and shows no
    // message.
    if (!FileExists(path))
        return;
    const auto lines = tools::readTextLines(localPath(path));
    if (!lines) {
        QString drive, folder, name, extension;
        SplitPath(resultFile, drive, folder, name, extension);
        forms::MsgBox(QStringLiteral("Error %1: %2\r\n").arg(vb::err::PathFileAccessError).arg(vb::errorText(vb::err::PathFileAccessError)),
                      forms::vbExclamation, QStringLiteral("Error: File ") + name.toLower());
        return;
    }
    const bool mapFile = ext == QLatin1String("map");
    enum class Section { None, Parameters, Locations, Other };
    Section section = Section::None;
    for (const QString& raw : *lines) {
        const QString line = vb::Trim(raw);
        if (line.startsWith(QLatin1Char('['))) {
            if (line.compare(QLatin1String("[long parameters]"), Qt::CaseInsensitive) == 0)
                section = Section::Parameters;
            else if (line.compare(QLatin1String("[long locations]"), Qt::CaseInsensitive) == 0)
                section = mapFile ? Section::Other : Section::Locations;
            else
                section = Section::Other;
            continue;
        }
        // A blank line ends the section; entries after it are ignored until the next heading.
        if (line.isEmpty()) {
            section = Section::None;
            continue;
        }
        if (section == Section::Parameters)
            applyEntry(line, parameters);
        else if (section == Section::Locations)
            applyEntry(line, locations);
    }
}

} // namespace ovndata::hismap
