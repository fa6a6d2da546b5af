// The legend companions of a conversion: legends read from ArcView legend
// files, unique-value legends made for character fields, the legend file
// (".LEG", the classification settings file's keys) and the colour ramp of
// legends without colours.
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"

#include "map/shape/Dbase.h"
#include "map/tools/Paths.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ovnimport {

// Collects legends in legends_, links them to the attribute fields and writes them out as text.
// ReadAvlLegends replaces the whole list, so it has to run before BuildAttributeLegends, which
// looks up a legend for each field by name and appends new ones. The resulting numbers in
// fieldLegendIndex_ lead WriteLegendFile to the legend of each field. Legends and their classes
// count from 1; legend number 0 means that a field has none. Legends that arrive without colours
// get a ramp while they are being written.
void MakeColorRamp(int32_t FromColor, int32_t ToColor, int32_t Count, std::vector<int32_t>& Colors)
{
    // A Count of 0 is allowed and leaves a single entry, which holds ToColor because that is
    // stored last.
    if (Count < 0) vb::raise(vb::err::SubscriptOutOfRange);
    Colors.assign(size_t(Count) + 1, 0);
    Colors.front() = FromColor;
    Colors.back() = ToColor;
    auto channel = [](int32_t c, int shift) { return double((c >> shift) & 0xFF); };
    for (int32_t j = 1; j < Count; ++j) {
        int32_t rgb = 0;
        for (int shift : {0, 8, 16}) {
            const double from = channel(FromColor, shift), to = channel(ToColor, shift);
            // From 0xFF0000 to 255 with Count 2, entry 1 has red 0 - 0.5 * (0 - 255) = 127.5,
            // rounded to 128, and blue 255 - 127.5 = 127.5, also 128, which gives 0x800080.
            rgb |= (vb::CLng(from - j * (1.0 / Count) * (from - to)) & 0xFF) << shift;
        }
        Colors[size_t(j)] = rgb;
    }
}

} // namespace ovnimport

namespace {

const QString kArcViewLegend = QStringLiteral("ArcView legend");

// Does not return, so the code after a failed check can rely on the check having held.
[[noreturn]] void legendFailure(int32_t number, const QString& text)
{
    vb::raise(number, QStringLiteral("CImport::ReadAvlLegends"), vb::errorText(number) + QStringLiteral(": ") + text);
}

// The whole number from a position of a line (the runtime's Val).
int32_t numberFrom(const QString& line, qsizetype at) { return vb::CLng(ovnimport::leadingNumber(line.mid(at))); }

// The text from two characters after the line's first colon.
QString afterColon(const QString& line)
{
    const qsizetype colon = line.indexOf(QChar(':'));
    // The second character skipped is the blank after the colon: "Color: 12" gives "12". Later
    // colons remain part of the text.
    return colon >= 0 ? line.mid(colon + 2) : QString();
}

// Nesting is not counted: the first line that begins with a closing bracket, after any blanks,
// ends the object being read.
bool closesObject(const QString& line) { return line.trimmed().startsWith(QChar(')')); }

// The lines of a text file (Windows-1252; CR LF, LF or CR).
QStringList textLines(const QString& file)
{
    ovnimport::TextInput in;
    in.open(file);
    QStringList lines;
    while (!in.atEnd()) lines.append(in.line());
    return lines;
}

} // namespace

// Works through the lines of each file in several passes, because the objects refer to each other
// by number: a class takes its symbol by position in the symbol list, the symbol names a colour,
// and the colour table gives the RGB value. The tables of colours and symbols must therefore be
// filled before the symbol list is resolved.
void CImport::ReadAvlLegends(const QString& AvlFiles)
{
    const QStringList parts = AvlFiles.split(QChar(u'\0'));
    // Each name ends with a zero character, so two names split into three parts and n is 2.
    const size_t n = size_t(parts.size() - 1); // the text after the last zero is not a file
    // File i fills legend i. The legend of an ignored file stays empty but keeps its place, so the
    // numbers of the others do not shift.
    legends_.assign(n + 1, Legend{});
    QHash<QString, int32_t> colours, symbols;
    int32_t usrAction = 0;
    // Each object is a step: a retry reads it again from its first line.
    auto objectStep = [&](const std::function<void()>& body) { return step(kArcViewLegend, usrAction, body); };

    for (size_t i = 1; i <= n; ++i) {
        QStringList lines;
        StepOutcome o = objectStep([&] { lines = textLines(tools::resolvePath(parts[qsizetype(i - 1)], QDir::currentPath())); });
        // Aborting ends the whole call; legends of files already finished stay in legends_.
        if (o == StepOutcome::Aborted) return;
        if (o == StepOutcome::Ignored) continue;
        const qsizetype count = lines.size();
        // Reads an object from the line after `start`, upper-cased or as it
        // stands, calling `property` for each line until one closes it or
        // property answers false.
        auto readObject = [&](qsizetype start, bool upper, const std::function<bool(const QString&)>& property) {
            // The end of the file ends an object too, without an error.
            for (qsizetype l = start + 1; l < count; ++l) {
                const QString line = upper ? lines[l].toUpper() : lines[l];
                if (closesObject(line)) return;
                if (!property(line)) return;
            }
        };

        // Colours.
        for (qsizetype l = 0; l < count; ++l) {
            if (!lines[l].startsWith(QLatin1String("(TClr."))) continue;
            o = objectStep([&] {
                // The prefix has 6 characters, so "(TClr.12" gives the key "12". Keys stay text;
                // the symbol list pass turns a reference into text with QString::number before it
                // looks here.
                const QString key = lines[l].mid(6).trimmed();
                int32_t rgb[3] = {0, 0, 0};
                readObject(l, true, [&](const QString& line) {
                    const qsizetype hex = line.indexOf(QLatin1String("0X"));
                    // The line is in upper case by now, so the names and the "0X" mark are found
                    // however the file spells them. Lines of other properties get -1 and are
                    // passed over, and a channel that is not given stays 0.
                    int which = line.contains(QLatin1String("RED:")) ? 0 : line.contains(QLatin1String("GREEN:")) ? 1
                                : line.contains(QLatin1String("BLUE:"))                                           ? 2 : -1;
                    if (which >= 0 && hex >= 0) {
                        bool ok = false;
                        QString digits;
                        for (qsizetype c = hex + 2; c < line.size() && line[c].isLetterOrNumber(); ++c) digits += line[c];
                        const double intensity = double(digits.toLongLong(&ok, 16));
                        // Letters beyond F are collected as well, so a malformed number fails here
                        // instead of being cut short.
                        if (!ok) legendFailure(vb::err::TypeMismatch, QStringLiteral("colour intensity \"") + digits + QChar('"'));
                        // Brings 16-bit intensities down to a byte: 8000 in hex is 32768 / 255 =
                        // 128.5, rounded to 129. FFFF gives 257, and without the cap it would
                        // spill into the next channel when the three are packed.
                        rgb[which] = std::min<int32_t>(255, vb::CLng(intensity / 255));
                    }
                    return true;
                });
                if (colours.contains(key)) legendFailure(vb::err::KeyAlreadyAssociated, QStringLiteral("colour ") + key);
                colours.insert(key, rgb[0] | rgb[1] << 8 | rgb[2] << 16);
            });
            if (o == StepOutcome::Aborted) return;
        }

        // Symbols: their colour reference.
        for (qsizetype l = 0; l < count; ++l) {
            const QString& line0 = lines[l];
            if (!line0.startsWith(QLatin1String("(BLnSym.")) && !line0.startsWith(QLatin1String("(BShSym."))
                && !line0.startsWith(QLatin1String("(BMkSym.")))
                continue;
            o = objectStep([&] {
                // All three symbol prefixes are 8 characters long.
                const QString key = line0.mid(8).trimmed();
                int32_t reference = 0;
                readObject(l, true, [&](const QString& line) {
                    // The first line that contains "COLOR:" decides and ends the reading. A symbol
                    // without one keeps reference 0.
                    if (!line.contains(QLatin1String("COLOR:"))) return true;
                    reference = numberFrom(line, line.indexOf(QChar(':')) + 2);
                    return false;
                });
                if (symbols.contains(key)) legendFailure(vb::err::KeyAlreadyAssociated, QStringLiteral("symbol ") + key);
                symbols.insert(key, reference);
            });
            if (o == StepOutcome::Aborted) return;
        }

        // The legend: its field, its symbol list and its classes.
        std::vector<int32_t> classNumbers;
        int32_t fieldNames = 0;
        // The legend object must come before the string it names, since fieldNames is still 0
        // until then. The order of the class lines sets the class positions used from here on.
        for (qsizetype l = 0; l < count; ++l) {
            if (lines[l].startsWith(QLatin1String("(Legend."))) {
                o = objectStep([&] {
                    readObject(l, true, [&](const QString& line) {
                        const qsizetype at = line.indexOf(QChar(':')) + 2;
                        if (line.contains(QLatin1String("FIELDNAMES:"))) fieldNames = numberFrom(line, at);
                        else if (line.contains(QLatin1String("CLASS:"))) classNumbers.push_back(numberFrom(line, at));
                        return true;
                    });
                });
            } else if (lines[l].startsWith(QLatin1String("(AVStr."))) {
                o = objectStep([&] {
                    if (numberFrom(lines[l], lines[l].indexOf(QChar('.')) + 1) != fieldNames || l + 1 >= count) return;
                    const QString next = lines[l + 1];
                    const qsizetype q1 = next.indexOf(QChar('"')), q2 = q1 >= 0 ? next.indexOf(QChar('"'), q1 + 1) : -1;
                    // Stored in upper case because BuildAttributeLegends compares it with the
                    // table's field name exactly. A line without two quotes leaves the field
                    // empty.
                    if (q2 > q1) legends_[i].Field = next.mid(q1 + 1, q2 - q1 - 1).toUpper();
                });
            } else {
                continue;
            }
            if (o == StepOutcome::Aborted) return;
        }

        // The classes: colours through the symbol list, labels and limits.
        int32_t c = int32_t(classNumbers.size());
        std::vector<int32_t> colors(size_t(c) + 1, 0);
        std::vector<QString> labels(size_t(c) + 1);
        std::vector<double> lower(size_t(c) + 1, 0.0), upper(size_t(c) + 1, 0.0);
        for (qsizetype l = 0; l < count; ++l) {
            if (lines[l].startsWith(QLatin1String("(SymList."))) {
                o = objectStep([&] {
                    // The j-th line after the heading belongs to class j.
                    for (int32_t j = 1; j <= c && l + j < count; ++j) {
                        const QString key = afterColon(lines[l + j]).trimmed();
                        // Both lookups are tested first, because value() would answer 0 for an
                        // unknown key and the class would silently get a wrong colour.
                        if (!symbols.contains(key)) legendFailure(vb::err::InvalidProcedureCall, QStringLiteral("symbol ") + key);
                        const QString colour = QString::number(symbols.value(key));
                        if (!colours.contains(colour)) legendFailure(vb::err::InvalidProcedureCall, QStringLiteral("colour ") + colour);
                        colors[size_t(j)] = colours.value(colour);
                    }
                });
            } else if (lines[l].startsWith(QLatin1String("(LClass."))) {
                o = objectStep([&] {
                    const int32_t number = numberFrom(lines[l], 8);
                    int32_t k = 0;
                    // Translates the object number into the position of the class. A number the
                    // legend does not list leaves k at 0, the entry that is no class.
                    for (int32_t j = c; j >= 1; --j)
                        if (classNumbers[size_t(j - 1)] == number) {
                            k = j;
                            break;
                        }
                    // Default limits for a class that gives none: class 3 covers 2.5 to 3.5.
                    // MinNum and MaxNum lines replace them below.
                    lower[size_t(k)] = k - 0.5;
                    upper[size_t(k)] = k + 0.5;
                    // Read without changing case, so that labels keep their spelling.
                    readObject(l, false, [&](const QString& line) {
                        if (line.contains(QLatin1String("IsNoData:")) && k == c) {
                            // A no-data class at the end is no class of the legend.
                            --c;
                            // All four lists shrink together, as the sorting below and the writer
                            // expect equal lengths.
                            colors.resize(size_t(c) + 1);
                            labels.resize(size_t(c) + 1);
                            lower.resize(size_t(c) + 1);
                            upper.resize(size_t(c) + 1);
                            return false;
                        }
                        if (size_t(k) >= labels.size()) return true;
                        // Removes every quote, because the writer puts its own around the label.
                        if (line.contains(QLatin1String("Label:"))) labels[size_t(k)] = afterColon(line).remove(QChar('"'));
                        else if (line.contains(QLatin1String("MinNum:"))) lower[size_t(k)] = ovnimport::leadingNumber(afterColon(line));
                        else if (line.contains(QLatin1String("MaxNum:"))) upper[size_t(k)] = ovnimport::leadingNumber(afterColon(line));
                        return true;
                    });
                });
            } else {
                continue;
            }
            if (o == StepOutcome::Aborted) return;
        }

        // Classes ordered by lower limit, in the direction of the first two.
        if (c > 1) {
            // Equal lower limits in the first two classes count as ascending.
            const bool descending = lower[1] > lower[2];
            // A plain exchange sort. Lower limits 10, 30, 20 become 10, 20, 30, while 30, 10, 20
            // become 30, 20, 10. Limits, labels and colours are swapped together so that each
            // class stays whole.
            for (int32_t a = 1; a <= c; ++a)
                for (int32_t b = a + 1; b <= c; ++b)
                    if ((lower[size_t(a)] >= lower[size_t(b)]) != descending) {
                        std::swap(lower[size_t(a)], lower[size_t(b)]);
                        std::swap(upper[size_t(a)], upper[size_t(b)]);
                        std::swap(labels[size_t(a)], labels[size_t(b)]);
                        std::swap(colors[size_t(a)], colors[size_t(b)]);
                    }
        }
        // The class lists are handed over only after every pass has run, so an abort leaves this
        // legend without classes.
        Legend& legend = legends_[i];
        legend.Colors = std::move(colors);
        legend.Labels = std::move(labels);
        legend.Minimum = std::move(lower);
        legend.Maximum = std::move(upper);
    }
}

void CImport::BuildAttributeLegends()
{
    // Without an attribute table there are no fields and the index stays empty.
    const int32_t fields = dbf_ ? dbf_->FieldCount() : 0;
    fieldLegendIndex_.assign(size_t(fields), 0);
    bool madeOne = false;
    for (int32_t i = 1; i <= fields; ++i) {
        // Until the first unique-value legend a failure fails the
        // conversion; from then on a failing step is passed over.
        int32_t k = 0;
        bool isNew = false;
        try {
            const QString name = dbf_->FieldName(i);
            // The search runs to the end, so when several legends name the same field the last one
            // is used.
            for (size_t l = 1; l < legends_.size(); ++l)
                if (legends_[l].Field == name) k = int32_t(l);
            // A field of another type without a legend from a file keeps index 0 and is left out
            // of the legend file.
            if (k == 0 && dbf_->FieldType(i) == QLatin1String("67")) {
                legends_.push_back(Legend{});
                legends_.back().Field = name;
                // Relies on entry 0 being present, as ReadAvlLegends leaves it; a new legend at
                // index 0 would read as none.
                k = int32_t(legends_.size() - 1);
                isNew = true;
            }
            fieldLegendIndex_[size_t(i - 1)] = k;
        } catch (const vb::Error&) {
            if (!madeOne) throw;
            continue;
        }
        // Legends that came from a file keep their own classes.
        if (!isNew) continue;
        madeOne = true;
        // The distinct texts in the order first met; texts that differ only
        // in case are one value, spelled as first met. An empty text is no
        // value.
        Legend& legend = legends_[size_t(k)];
        QSet<QString> seen;
        for (int32_t r = 1; r <= dbf_->RecordCount(); ++r) {
            // A record that fails is passed over, and the others still supply their values.
            try {
                // Makes r the current record, from which Field then reads.
                dbf_->GetRecord(r);
                const QString text = dbf_->Field(i).trimmed();
                if (text.isEmpty() || seen.contains(text.toUpper())) continue;
                seen.insert(text.toUpper());
                legend.Labels.push_back(text);
                // The index of the label just added: the one at index 3 gets the limits 2.5 and
                // 3.5.
                const double j = double(legend.Labels.size() - 1);
                legend.Minimum.push_back(j - 0.5);
                legend.Maximum.push_back(j + 0.5);
            } catch (const vb::Error&) {
            }
        }
    }
}

void CImport::WriteLegendFile(const QString& LegendFile)
{
    // Without a table nothing is written, and an existing file stays as it is.
    if (!dbf_) return;
    QByteArray out;
    auto line = [&](const QString& text) { out += vb::toCp1252(text) + "\r\n"; };
    const int32_t fields = dbf_->FieldCount();
    const size_t records = attrRecordIDs_.size();
    for (int32_t i = 1; i <= fields; ++i) {
        // A field beyond the end of the index counts as having no legend.
        const int32_t k = size_t(i - 1) < fieldLegendIndex_.size() ? fieldLegendIndex_[size_t(i - 1)] : 0;
        if (k <= 0 || size_t(k) >= legends_.size()) continue;
        Legend& legend = legends_[size_t(k)];
        // Each line is a step of its own: one that fails is left out.
        auto put = [&](const std::function<QString()>& make) {
            try {
                line(make());
            } catch (const vb::Error&) {
            }
        };
        const int32_t c = int32_t(legend.Labels.size()) - 1;
        // True when the upper limits do not rise from class 1 to class 2. Testing c first keeps
        // index 2 within the list; a single class is never flipped.
        const bool flipped = c >= 2 && !(legend.Maximum[1] < legend.Maximum[2]);
        put([&] { return QChar('[') + legend.Field + QChar(']'); });
        put([] { return QStringLiteral("Version=3.00"); });
        put([] { return QStringLiteral("ClassificationType=7"); });
        put([&] { return flipped ? QStringLiteral("ClassificationFlipped=-1") : QStringLiteral("ClassificationFlipped=0"); });
        put([&] {
            // A list with only entry 0 counts as having no colours.
            if (legend.Colors.size() > 1) return QStringLiteral("ColorScheme=-999");
            // The ramp runs from blue to red and is stored in the legend, because the range lines
            // below read their colours there. It must therefore come before them. Entry 0, the
            // pure blue, is not written as a class: with two classes they get 0x800080 and
            // 0x0000FF.
            ovnimport::MakeColorRamp(0xFF0000, 255, c, legend.Colors);
            return QStringLiteral("ColorScheme=11");
        });
        put([] { return QStringLiteral("ColorSchemeFlipped=0"); });
        // The field's smallest and largest value, from record 1 on.
        float lo = 0, hi = 0;
        for (size_t r = 0; r < records; ++r) {
            // Values lie record after record: with 5 fields, field 4 of the third record is at 2 *
            // 5 + 3 = 13. The first record sets both bounds, and without records both stay 0.
            const float v = attrValues_[r * size_t(fields) + size_t(i - 1)];
            lo = r == 0 ? v : std::min(lo, v);
            hi = r == 0 ? v : std::max(hi, v);
        }
        put([&] { return QStringLiteral("MinValue=") + ovnimport::generalNumber(lo, 7); });
        put([&] { return QStringLiteral("MaxValue=") + ovnimport::generalNumber(hi, 7); });
        put([] { return QStringLiteral("StepValue=-999"); });
        put([&] { return QStringLiteral("Ranges=") + QString::number(c); });
        put([] { return QStringLiteral("Range0=0,0,\"\""); });
        for (int32_t j = 1; j <= c; ++j)
            put([&] {
                // Each line carries one limit, the one towards the next class. Flipped classes 20
                // to 30 and 10 to 20 write 20 and 10; in rising order the same classes write their
                // upper limits, 20 and 30.
                const double limit = flipped ? legend.Minimum.at(size_t(j)) : legend.Maximum.at(size_t(j));
                // The three texts go in with one call, so a "%1" inside a label is not taken for a
                // placeholder.
                return QStringLiteral("Range%1=%2,%3,\"%4\"")
                    .arg(j)
                    .arg(ovnimport::generalNumber(limit, 15), vb::Hex(legend.Colors.at(size_t(j))), legend.Labels.at(size_t(j)).trimmed());
            });
        put([] { return QStringLiteral("RangesFixed=0"); });
        put([] { return QStringLiteral("ColorsFixed=0"); });
    }
    // Writes to a temporary file that replaces the target only on commit, so an interrupted write
    // leaves the old legend file whole.
    QSaveFile f(LegendFile);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(out);
        f.commit();
    }
}
