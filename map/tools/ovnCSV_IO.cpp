#include "map/tools/ovnCSV_IO.h"

#include "com/ClassRegistry.h"
#include "map/tools/Tools.h"
#include "vb/Codec.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tools {

namespace {
const com::Registrar csvRegistrar(com::classEntry<ovnCSV_IO>(ovnCSV_IO::CLSID, QStringLiteral("ovnTools.ovnCSV_IO")));

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

struct Field {
    QString text;
    bool quoted = false;
};

// Reads records (lines) of comma-separated text field by field, in one pass.
// Delimiters after an unquoted field collapse. A field that begins with a
// double quote runs to the next quote followed by the delimiter or the line
// end; a doubled quote inside it stands for one quote, and a line break
// inside it belongs to the field when a closing quote still follows in the
// text (so what the writer quoted reads back whole; an unclosed quote ends
// at its line end).
class RecordReader {
public:
    RecordReader(const QString& text, const QString& delim) : text_(text), delim_(delim)
    {
        for (qsizetype i = text_.size() - 1; i >= 0; --i)
            if (text_[i] == u'"' && closesAt(i + 1)) {
                lastClosing_ = i;
                break;
            }
    }

    bool atEnd() const { return pos_ >= text_.size(); }

    // The fields of the next record; the position moves past its line end.
    std::vector<Field> next()
    {
        std::vector<Field> fields;
        qsizetype end = lineEnd(pos_);
        QString terminator = delim_;
        while (pos_ < end) {
            // Delimiters after an unquoted field collapse. After a quoted
            // field nothing is skipped: a quote and a delimiter there open
            // the next quoted field (one that begins with the delimiter).
            while (pos_ < end && terminator == delim_ && matches(pos_, terminator, end)) ++pos_;
            if (pos_ >= end) break;
            if (text_[pos_] == u'"') {
                terminator = u'"' + delim_;
                ++pos_;
                Field f{QString(), true};
                bool any = pos_ < end;
                while (true) {
                    if (pos_ >= end) {
                        if (end < text_.size() && lastClosing_ > end) {
                            // The quoted field goes on past the line break.
                            const qsizetype after = breakEnd(end);
                            f.text += QStringView(text_).mid(end, after - end);
                            pos_ = after;
                            end = lineEnd(pos_);
                            any = true;
                            continue;
                        }
                        break;
                    }
                    const QChar c = text_[pos_];
                    if (c == u'"') {
                        if (pos_ + 1 < end && text_[pos_ + 1] == u'"') {
                            f.text += u'"';
                            pos_ += 2;
                            continue;
                        }
                        if (pos_ + 1 == end) {
                            ++pos_;
                            break;
                        }
                        if (matches(pos_ + 1, delim_, end)) {
                            pos_ += 1 + delim_.size();
                            break;
                        }
                    }
                    f.text += c;
                    ++pos_;
                }
                // A quote alone at the line end opens no field.
                if (any || !f.text.isEmpty()) fields.push_back(std::move(f));
            } else {
                terminator = delim_;
                qsizetype stop = QStringView(text_).mid(pos_, end - pos_).indexOf(delim_);
                stop = stop < 0 ? end : pos_ + stop;
                fields.push_back(Field{text_.mid(pos_, stop - pos_), false});
                pos_ = stop < end ? stop + delim_.size() : end;
            }
        }
        pos_ = breakEnd(end);
        return fields;
    }

private:
    bool matches(qsizetype at, const QString& what, qsizetype end) const
    {
        return at + what.size() <= end && QStringView(text_).mid(at, what.size()) == what;
    }
    // Whether a quote just before `at` can close a field.
    bool closesAt(qsizetype at) const
    {
        return at >= text_.size() || isLineBreak(text_[at]) || QStringView(text_).mid(at).startsWith(delim_);
    }
    qsizetype lineEnd(qsizetype from) const
    {
        qsizetype i = from;
        while (i < text_.size() && !isLineBreak(text_[i])) ++i;
        return i;
    }
    // Past the line break at `at` (CR LF counts as one).
    qsizetype breakEnd(qsizetype at) const
    {
        if (at >= text_.size()) return at;
        if (text_[at] == u'\r' && at + 1 < text_.size() && text_[at + 1] == u'\n') return at + 2;
        return at + 1;
    }

    const QString& text_;
    const QString delim_;
    qsizetype pos_ = 0;
    qsizetype lastClosing_ = -1;
};

QString cleanCell(const Field& field)
{
    if (field.quoted) return field.text;
    QString s = vb::Trim(field.text);
    if (s.startsWith(u'"')) s.remove(0, 1);
    if (s.endsWith(u'"')) s.chop(1);
    return s;
}

// A cell written plainly reads back the same unless it holds the delimiter,
// a quote or a line break, or has blanks at an end (the reader trims them).
bool needsQuotes(const QString& cell)
{
    if (cell.isEmpty()) return false;
    if (cell.front() == u' ' || cell.back() == u' ') return true;
    for (QChar c : cell)
        if (c == u',' || c == u'"' || isLineBreak(c)) return true;
    return false;
}

QString quoted(const QString& cell)
{
    QString out = cell;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}
} // namespace

int32_t ovnCSV_IO::SplitCsvLine(const QString& line, const QString& delim, QStringList& fields)
{
    fields = QStringList{QString()};
    if (delim.isEmpty()) return 0;
    RecordReader reader(line, delim);
    while (!reader.atEnd())
        for (Field& f : reader.next()) fields.append(std::move(f.text));
    return static_cast<int32_t>(fields.size() - 1);
}

void ovnCSV_IO::ReadCSVFile(const QString& file, StringTable& data, int32_t searchRecords) const
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        const int32_t number = QFileInfo(file).dir().exists() ? vb::err::FileNotFound : vb::err::PathNotFound;
        showMessage(vb::errorText(number) + QStringLiteral("in READi_CSVFile subroutine"));
        return;
    }
    const QString text = vb::fromCp1252(f.readAll());
    // One pass keeps the records; the widest of the first searchRecords + 1
    // decides the number of columns, longer later records are cut to it.
    RecordReader reader(text, QStringLiteral(","));
    std::vector<std::vector<Field>> records;
    std::size_t columns = 0;
    while (!reader.atEnd()) {
        records.push_back(reader.next());
        if (static_cast<int64_t>(records.size()) <= int64_t(searchRecords) + 1)
            columns = std::max(columns, records.back().size());
    }
    if (columns == 0 || records.empty() || searchRecords < 0) return;

    StringTable table(columns + 1, records.size() + 1);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::vector<Field>& fields = records[r];
        for (std::size_t k = 0; k < fields.size() && k < columns; ++k) table.set(k + 1, r + 1, cleanCell(fields[k]));
    }
    data = std::move(table);
}

void ovnCSV_IO::WriteCSVFile(const QString& file, const StringTable& data) const
{
    if (data.empty()) vb::raise(vb::err::SubscriptOutOfRange);
    const std::size_t lastColumn = data.columns() - 1, lastRow = data.rows() - 1;
    // An empty cell is written plainly only where nothing follows it in its
    // row (a delimiter before it would collapse). When no row fills the last
    // column, the first row quotes its trailing empty cells, so the table
    // reads back as wide as it is.
    bool lastColumnUsed = lastColumn == 0;
    for (std::size_t r = 1; r <= lastRow && !lastColumnUsed; ++r) lastColumnUsed = !data(lastColumn, r).isEmpty();
    QByteArray bytes;
    for (std::size_t r = 1; r <= lastRow; ++r) {
        std::size_t filled = 0; // the last non-empty cell
        for (std::size_t c = 1; c <= lastColumn; ++c)
            if (!data(c, r).isEmpty()) filled = c;
        if (r == 1 && !lastColumnUsed) filled = lastColumn;
        QString line;
        for (std::size_t c = 1; c <= lastColumn; ++c) {
            const QString& cell = data(c, r);
            const bool quote = needsQuotes(cell) || (cell.isEmpty() && c < filled) ||
                               (cell.isEmpty() && r == 1 && !lastColumnUsed && c == filled);
            line += quote ? quoted(cell) : cell;
            line += u',';
        }
        line.chop(1);
        bytes += vb::toCp1252(line);
        bytes += "\r\n";
    }
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        vb::raise(QFileInfo(file).dir().exists() ? vb::err::PathFileAccessError : vb::err::PathNotFound);
    }
    f.write(bytes);
    if (!f.commit()) vb::raise(vb::err::PathFileAccessError);
}

} // namespace tools
