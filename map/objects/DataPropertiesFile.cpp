// The settings file of CDataProperties: one INI section per parameter, and
// the plain colour table files (extension CLR).
#include "map/objects/DataProperties.h"

#include "map/classify/ColorRange.h"
#include "map/classify/RGBColor.h"
#include "map/objects/IniHelpers.h"
#include "map/contracts/Enums.h"
#include "profile/Profile.h"
#include "map/tools/IniSection.h"
#include "map/tools/Paths.h"
#include "map/tools/Tools.h"
#include "map/tools/ovnFileMan.h"
#include "map/tools/ovnParse.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Writer and reader both pass the parameter through here, so they agree on the section. "Rain
// [mm]" becomes "Rain {{mm}}", since a bare "]" would end an INI section header early.
QString sectionName(const QString& parameter)
{
    QString s = parameter;
    s.replace(u'[', QStringLiteral("{{"));
    s.replace(u']', QStringLiteral("}}"));
    return s;
}

// A relative name is resolved against the process's current directory at the time of the call, so
// the same name can mean another file after a directory change.
QString filePath(const QString& name) { return tools::resolvePath(name, QDir::currentPath()); }

// The decimal sign must stay "." because a range line separates its fields with commas: "1,5"
// would be read back as limit 1 and colour 5.
QString decimalText(double v) { return vb::numberText(v, 15, u'.'); }
QString boolText(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }

// A text that is one number as a whole, in the file's fixed notation (the
// runtime's IsNumeric with "." as the decimal sign): "5abc" is no number,
// though the plain number reading takes 5 from it. Blanks, tabs and line
// feeds are dropped first, as that reading does.
bool isNumberText(const QString& text)
{
    QString t;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n') t += c;
    // A sign and an exponent with E or D are allowed, as are hexadecimal and octal forms such as
    // &H1F and &O17. At least one digit is required, so an empty text or "Not found" does not
    // match. The expression is static so that it is built only once.
    static const QRegularExpression number(
        QStringLiteral("^(?:[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?|&[hH][0-9a-fA-F]+|&[oO]?[0-7]+)$"));
    return number.match(t).hasMatch();
}

// The words are tested before the number because Val gives 0 for "True". Otherwise anything but
// zero is true, so both "-1" (as boolText writes it) and "1" count; an empty text is false.
bool boolValue(const QString& text)
{
    const QString t = vb::Trim(text);
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    return vb::Val(t) != 0;
}


// The order is shared with the specials arrays in writeSettings and readSettings, where entry s
// supplies the key prefix for object s. Change all three together.
const char* const kSpecialNames[] = {"MissingValue", "NoDataValue", "ZeroValue"};

constexpr int32_t kMaxRanges = 1000000;

} // namespace

bool CDataProperties::SaveTo(const QString& file, const QString& parameter)
{
    if (file.isEmpty() || parameter.isEmpty()) return false;
    // A value that cannot be written (an infinite step set through the
    // properties) is a failed save, reported by the result.
    try {
        return writeSettings(filePath(file), parameter);
    } catch (const vb::Error&) {
        return false;
    }
}

// Everything is composed in memory and the file is written only by the last statement, so a number
// that raises on the way leaves the file on disk as it was.
bool CDataProperties::writeSettings(const QString& file, const QString& parameter) const
{
    const QString section = sectionName(parameter);
    // The whole file is loaded because it holds one section per parameter; the others must go back
    // into it when it is saved.
    profile::IniDocument doc = profile::IniDocument::load(file);
    // The section is written afresh, in the keys' fixed order.
    doc.removeSection(section);
    auto put = [&](const QString& key, const QString& value) { doc.setValue(section, key, value); };
    // The reader uses the version to decide whether a Range0 line exists, so this key and the
    // Range0 line below belong together.
    put(QStringLiteral("Version"), Version());
    put(QStringLiteral("ClassificationType"), QString::number(classificationType_));
    put(QStringLiteral("ClassificationFlipped"), boolText(classificationFlipped_));
    put(QStringLiteral("ColorScheme"), QString::number(colorScheme_));
    put(QStringLiteral("ColorSchemeFlipped"), boolText(colorSchemeFlipped_));
    put(QStringLiteral("MinValue"), decimalText(min_));
    put(QStringLiteral("MaxValue"), decimalText(max_));
    put(QStringLiteral("StepValue"), decimalText(step_));
    const CDataValue* specials[] = {missing_.get(), noData_.get(), zero_.get()};
    for (int s = 0; s < 3; ++s) {
        const QString p = QString::fromLatin1(kSpecialNames[s]);
        const CDataValue& v = *specials[s];
        put(p + QStringLiteral("Enabled"), boolText(v.Enabled()));
        put(p + QStringLiteral("Color"), ovnclsfy::hexColorText(v.Color()));
        put(p + QStringLiteral("InLegend"), boolText(v.InLegend()));
        put(p + QStringLiteral("Min"), decimalText(v.Min()));
        put(p + QStringLiteral("Max"), decimalText(v.Max()));
        put(p + QStringLiteral("Transparent"), boolText(v.Transparent()));
    }
    put(QStringLiteral("ValueFormat"), u'"' + valueFormat_ + u'"');
    put(QStringLiteral("RangeFormat"), QString::number(rangeFormat_));
    put(QStringLiteral("RangeSizeFirst"), decimalText(rangeSizeFirst_));
    put(QStringLiteral("RangeSizeLast"), decimalText(rangeSizeLast_));
    put(QStringLiteral("Transparency"), decimalText(transparency_));
    put(QStringLiteral("Ranges"), QString::number(n_));
    // A range line that cannot be formed (arrays shorter than the classes) is
    // left out, as each failing write was.
    skipOnError([&] { put(QStringLiteral("Range0"), decimalText(limits_.need()(0)) + QStringLiteral(",0,\"\"")); });
    // Each class has its own guard, so one bad class loses only its own line. The value is put
    // together before put runs, so a half-formed line is never stored.
    for (int32_t i = 1; i <= n_; ++i)
        skipOnError([&] {
            // The label comes last and in quotes because it may contain commas; the reader takes
            // everything from the first quote on.
            put(QStringLiteral("Range") + QString::number(i),
                decimalText(limits_.need()(i)) + u',' + ovnclsfy::hexColorText(colors_.need()(i)) + QStringLiteral(",\"") +
                    labels_.need()(i) + u'"');
        });
    // Stores only the flags that are set, as a count and numbered keys holding class indexes. With
    // limits 2 and 5 fixed this gives RangesFixed=2, RangeFixed1=2 and RangeFixed2=5. An array
    // without dimensions has no bounds to ask for and is written as count 0.
    auto putFlags = [&](const vb::Array<bool>& flags, const QString& countKey, const QString& itemKey) {
        QList<int> set;
        if (flags.isDimensioned())
            for (int i = flags.LBound(); i <= flags.UBound(); ++i)
                if (flags(i)) set << i;
        put(countKey, QString::number(set.size()));
        for (int k = 0; k < set.size(); ++k) put(itemKey + QString::number(k + 1), QString::number(set[k]));
    };
    putFlags(limitsFixed_, QStringLiteral("RangesFixed"), QStringLiteral("RangeFixed"));
    putFlags(colorsFixed_, QStringLiteral("ColorsFixed"), QStringLiteral("ColorFixed"));
    return doc.save(file);
}

bool CDataProperties::RetrieveFrom(const QString& file, const QString& parameter)
{
    QString drive, folder, name, ext;
    tools::ovnFileMan().AnalyseFilename(file, drive, folder, name, ext);
    // The extension alone picks the reader, in any letter case. A colour table has no sections, so
    // the parameter is not used for it.
    if (vb::UCase(vb::Trim(ext)) == QStringLiteral("CLR")) return readColorTable(file);
    return readSettings(file, parameter);
}

// Works in two phases: whatever can refuse the file is read into locals first, and once n_ is
// assigned there is no way left to return false. Single keys that cannot be converted are skipped
// and do not fail the whole read.
bool CDataProperties::readSettings(const QString& fileName, const QString& parameter)
{
    if (vb::Trim(fileName).isEmpty() || vb::Trim(parameter).isEmpty()) return false;
    // The section is read once; every key below is a look-up in it, so the
    // time follows the file's size whatever count it claims.
    const tools::IniSection section(profile::IniDocument::load(filePath(fileName)), sectionName(parameter));
    auto read = [&section](const QString& key, const QString& dflt) { return section.read(key, dflt); };

    // Starts at 0 so that a count that fails to convert is refused like a missing one. A section
    // that does not exist ends here too, through the default "0".
    int32_t ranges = 0;
    skipOnError([&] { ranges = vb::CLng(vb::Val(read(QStringLiteral("Ranges"), QStringLiteral("0")))); });
    // No classification has that many classes: such a count is damage, and
    // sizing the arrays for it would exhaust the memory.
    if (ranges <= 0 || ranges > kMaxRanges) return false;
    const int32_t n = ranges;
    const QString version = read(QStringLiteral("Version"), QStringLiteral("0"));

    // The classification and its limits are read first, into locals: a file
    // whose range cannot be divided into classes (an infinite step) is
    // refused with nothing changed.
    int32_t classificationType = classificationType_;
    bool classificationFlipped = classificationFlipped_;
    int32_t colorScheme = colorScheme_;
    bool colorSchemeFlipped = colorSchemeFlipped_;
    // The default applies when the key is absent; the object's present value survives only when
    // the text cannot be converted. The same holds for the three reads that follow.
    skipOnError([&] { classificationType = vb::CLng(vb::Val(read(QStringLiteral("ClassificationType"), QStringLiteral("7")))); });
    skipOnError([&] { classificationFlipped = boolValue(read(QStringLiteral("ClassificationFlipped"), QStringLiteral("0"))); });
    skipOnError([&] { colorScheme = vb::CLng(vb::Val(read(QStringLiteral("ColorScheme"), QStringLiteral("-999")))); });
    skipOnError([&] { colorSchemeFlipped = boolValue(read(QStringLiteral("ColorSchemeFlipped"), QStringLiteral("0"))); });

    // Tells whether the two locals already hold a range taken from the file. Until then they carry
    // the object's old range, which must not be widened by the new limits.
    bool rangeKnown = false;
    double minValue = min_, maxValue = max_;
    skipOnError([&] {
        // The default is deliberately no number, so an absent minimum can be told from a stored 0.
        const QString minText = read(QStringLiteral("MinValue"), QStringLiteral("Not found"));
        const QString maxText = read(QStringLiteral("MaxValue"), QStringLiteral("Not found"));
        if (isNumberText(minText)) {
            rangeKnown = true;
            minValue = vb::Val(minText);
            maxValue = vb::Val(maxText);
        }
    });

    vb::Array<int32_t> colors(1, n);
    vb::Array<double> limits(0, n);
    vb::Array<QString> labels(1, n);
    // Files from version 3 on have a Range0 line with the lower end. For older ones, or without a
    // version, reading starts at 1 and limit 0 is derived further down.
    const int32_t first = vb::Val(version) >= 3 ? 0 : 1;
    for (int32_t i = first; i <= n; ++i)
        skipOnError([&] {
            const QString value = read(QStringLiteral("Range") + QString::number(i), QString());
            const double limit = vb::Val(ovnMObj::ParseField(value, QStringLiteral(","), 1));
            limits(i) = limit;
            // The range is widened to cover every limit read: with a stored range of 0 to 10 and a
            // limit of 12, the maximum becomes 12. Without a stored range, the first limit starts
            // it as both ends.
            if (rangeKnown) {
                minValue = std::min(minValue, limit);
                maxValue = std::max(maxValue, limit);
            } else {
                rangeKnown = true;
                minValue = maxValue = limit;
            }
            // Range0 carries only a limit, and the colour and label arrays start at 1. The return
            // leaves the lambda for this line, not the loop.
            if (i < 1) return;
            // Guarded separately so that an unreadable colour does not also cost the class its
            // label.
            skipOnError([&] { colors(i) = ovnclsfy::hexColorValue(ovnMObj::ParseField(value, QStringLiteral(","), 2)); });
            // Splitting at commas would cut a label such as "5, or more", so the text from the
            // first quote on is taken whole, then one quote is removed at each end. Quotes inside
            // the label stay. Only an unquoted label is read as the third field.
            const qsizetype quote = value.indexOf(u'"');
            QString label = quote >= 0 ? value.mid(quote) : ovnMObj::ParseField(value, QStringLiteral(","), 3);
            if (label.startsWith(u'"')) label.remove(0, 1);
            if (label.endsWith(u'"')) label.chop(1);
            labels(i) = label;
        });
    // n is at least 1 here, so the division is defined; a range of 0 to 10 in 5 classes gives 2.
    const double step = (maxValue - minValue) / n;
    if (!std::isfinite(step)) return false;

    // The members are assigned directly, not through the setters: setNrOfClasses would move the
    // maximum or the step, and the range setters would recompute the step from a half-updated
    // state.
    n_ = n;
    classificationType_ = classificationType;
    classificationFlipped_ = classificationFlipped;
    colorScheme_ = colorScheme;
    colorSchemeFlipped_ = colorSchemeFlipped;
    min_ = minValue;
    max_ = maxValue;
    step_ = step;

    // The held objects are updated in place and not replaced, so callers that share them see the
    // new values.
    const std::shared_ptr<CDataValue> specials[] = {missing_, noData_, zero_};
    for (int s = 0; s < 3; ++s) {
        const QString p = QString::fromLatin1(kSpecialNames[s]);
        CDataValue& v = *specials[s];
        // Here the default is the object's own value as text, so an absent key leaves the property
        // as it is.
        skipOnError([&] { v.setEnabled(boolValue(read(p + QStringLiteral("Enabled"), boolText(v.Enabled())))); });
        skipOnError([&] { v.setColor(ovnclsfy::hexColorValue(read(p + QStringLiteral("Color"), ovnclsfy::hexColorText(v.Color())))); });
        skipOnError([&] { v.setInLegend(boolValue(read(p + QStringLiteral("InLegend"), boolText(v.InLegend())))); });
        skipOnError([&] { v.setMin(vb::Val(read(p + QStringLiteral("Min"), decimalText(v.Min())))); });
        skipOnError([&] { v.setMax(vb::Val(read(p + QStringLiteral("Max"), decimalText(v.Max())))); });
        skipOnError([&] { v.setTransparent(boolValue(read(p + QStringLiteral("Transparent"), boolText(v.Transparent())))); });
        // This must run before the no-data value's own turn at s = 1. With NullValue=-999 and no
        // NoDataValueMin, that later read takes -999 as its default; if the newer keys exist, they
        // win.
        if (s == 0)
            skipOnError([&] {
                // The no-data value of files written before it had a range.
                const QString nullValue = read(QStringLiteral("NullValue"), QString());
                // Without this test an absent key would read as 0 and turn zero into the no-data
                // value.
                if (isNumberText(nullValue)) {
                    noData_->setMax(vb::Val(nullValue));
                    noData_->setMin(vb::Val(nullValue));
                }
            });
    }

    skipOnError([&] { valueFormat_ = read(QStringLiteral("ValueFormat"), valueFormat_); });
    skipOnError([&] { rangeFormat_ = vb::CLng(vb::Val(read(QStringLiteral("RangeFormat"), QStringLiteral("0")))); });
    skipOnError([&] { rangeSizeFirst_ = vb::Val(read(QStringLiteral("RangeSizeFirst"), QStringLiteral("2"))); });
    skipOnError([&] { rangeSizeLast_ = vb::Val(read(QStringLiteral("RangeSizeLast"), QStringLiteral("40"))); });
    skipOnError([&] { transparency_ = vb::Val(read(QStringLiteral("Transparency"), decimalText(transparency_))); });

    // readFlags only ever switches flags on, so it relies on both arrays being freshly sized to
    // 1..n with nothing set.
    colorsFixed_.ReDim(1, n_);
    limitsFixed_.ReDim(1, n_);
    // For user defined limits the first two tell the direction: 20 then 10 is falling, so limit 0
    // is the maximum. With a single class there is no second limit to compare, and n_ < 2 keeps
    // limits(2) from being read. This has to happen before the array is moved away.
    if (first == 1) {
        if (classificationType_ == mplCfUserDefined)
            limits(0) = (n_ < 2 || limits(1) <= limits(2)) ? min_ : max_;
        else
            limits(0) = classificationFlipped_ ? max_ : min_;
    }
    limits_.array = std::move(limits);
    limits_.other = QVariant();
    labels_.array = std::move(labels);
    labels_.other = QVariant();
    colors_.array = std::move(colors);
    colors_.other = QVariant();

    const QStringList& keys = section.keys();
    auto readFlags = [&](vb::Array<bool>& flags, const QString& countKey, const QString& itemKey) {
        int32_t count = 0;
        skipOnError([&] { count = vb::CLng(vb::Val(read(countKey, QStringLiteral("0")))); });
        // Only a key that is present can set a flag, so the keys of the
        // section are walked rather than every number up to the count: a
        // damaged count cannot keep the reader busy. Item k is the key named
        // itemKey followed by k, as it is written (no leading zeros).
        for (const QString& key : keys) {
            if (!key.startsWith(itemKey, Qt::CaseInsensitive)) continue;
            const QString digits = key.mid(itemKey.size());
            // Ten digits are enough for any 32-bit count and keep the conversion below from
            // overflowing.
            if (digits.isEmpty() || digits.front() == u'0' || digits.size() > 10) continue;
            if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) continue;
            // Items numbered beyond the count are ignored, so with RangesFixed=2 a leftover
            // RangeFixed3 has no effect. A missing count is 0 and drops them all.
            if (digits.toLongLong() > count) continue;
            skipOnError([&] {
                const int32_t index = vb::CLng(vb::Val(read(key, QStringLiteral("0"))));
                // The key's value is the class index: RangeFixed2=5 sets flag 5, provided there
                // are at least 5 classes.
                if (index >= 1 && index <= n_) flags(index) = true;
            });
        }
    };
    readFlags(limitsFixed_, QStringLiteral("RangesFixed"), QStringLiteral("RangeFixed"));
    readFlags(colorsFixed_, QStringLiteral("ColorsFixed"), QStringLiteral("ColorFixed"));
    active_ = true;
    return true;
}

// Each usable line is a value followed by three colour components. The first line gives only limit
// 0; every later one gives the upper limit and colour of the next class, so n + 1 lines make n
// classes. Special values, formats and transparency are left untouched.
bool CDataProperties::readColorTable(const QString& fileName)
{
    if (vb::Trim(fileName).isEmpty()) return false;
    const QString path = filePath(vb::Trim(fileName));
    if (!tools::ovnFileMan().FileExists(path)) return false;
    const auto lines = tools::readTextLines(path);
    if (!lines) return false;

    tools::ovnParse parser;
    std::vector<double> limits;
    // Slot 0 is a filler that keeps colors[i] beside limits[i] for class i, as the first line adds
    // no colour.
    std::vector<int32_t> colors{0};
    try {
        for (const QString& raw : *lines) {
            const QString line = vb::Trim(raw);
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            QStringList tokens{QString()};
            int16_t found = 0;
            parser.ParseTokenArray(line, 0, tokens, found);
            // Short lines are passed over without refusing the table. Four tokens are needed
            // because tokens[1] to tokens[4] are used below.
            if (found < 4) continue;
            limits.push_back(vb::Val(tokens[1]));
            if (limits.size() > 1) {
                // A component above 255 is capped, so 300 becomes 255.
                auto component = [&](int t) { return std::min<int32_t>(vb::CLng(vb::Val(tokens[t])), 255); };
                colors.push_back(ovnclsfy::packColor(component(2), component(3), component(4)));
            }
        }
    } catch (const std::exception&) {
        // A component that is no 32-bit number: the table is refused and
        // nothing has changed yet.
        return false;
    }
    // One class needs two limits; this also keeps n from being 0 in the step division.
    if (limits.size() < 2) return false;

    const int32_t n = static_cast<int32_t>(limits.size()) - 1;
    classificationType_ = mplCfUserDefined;
    classificationFlipped_ = false;
    colorScheme_ = mplCRUserDefined;
    colorSchemeFlipped_ = false;
    n_ = n;
    // The smallest and largest are searched for because a table may run downwards: 30, 20, 10
    // gives a range of 10 to 30 and a step of 10.
    min_ = *std::min_element(limits.begin(), limits.end());
    max_ = *std::max_element(limits.begin(), limits.end());
    step_ = (max_ - min_) / n;
    vb::Array<double> l(0, n);
    vb::Array<int32_t> c(1, n);
    for (int32_t i = 0; i <= n; ++i) l(i) = limits[static_cast<std::size_t>(i)];
    for (int32_t i = 1; i <= n; ++i) c(i) = colors[static_cast<std::size_t>(i)];
    limits_.array = std::move(l);
    limits_.other = QVariant();
    colors_.array = std::move(c);
    colors_.other = QVariant();
    colorsFixed_.ReDim(1, n);
    limitsFixed_.ReDim(1, n);
    // The default labels are asked for only now, after the class count, range and limits have been
    // set. The object holds an array of the right size during the loop, while the texts are
    // collected in the local copy and moved in at the end.
    vb::Array<QString> labels(1, n);
    labels_.array = labels;
    for (int32_t i = 1; i <= n; ++i) labels(i) = GetDefaultLabel(i);
    labels_.array = std::move(labels);
    labels_.other = QVariant();
    active_ = true;
    return true;
}
