// The readers of the incremental file: dimensions, legend and the records
// of one parameter.
#include "map/grid/D2Grid.h"
#include "map/grid/DataInc.h"
#include "map/grid/GridLib.h"
#include "map/grid/GridUtil.h"
#include "forms/Prompts.h"
#include "map/tools/ovnParse.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace ovngrid {

namespace {

const QString kIncCrLf = QStringLiteral("\r\n");
const QString kIncClasses = QStringLiteral("CLASSES OF INCREMENTAL FILE");
const QString kIncEndClasses = QStringLiteral("ENDCLASSES");
// More class lines than this between the class header and ENDCLASSES fail.
constexpr int kIncMaxClassLines = 256;
// Bytes of the file looked at for a carriage return before reading it.
constexpr int32_t kIncAsciiProbe = 2048;

// A reader's failure: the text of its message box.
struct IncFailure {
    QString text;
};

// The whole file; 53 or 75 when it cannot be read.
QByteArray incReadAll(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) vb::raise(f.exists() ? vb::err::PathFileAccessError : vb::err::FileNotFound);
    return f.readAll();
}

// Reads the file's text line by line (CR LF, LF or CR ends a line),
// decoding only the lines asked for.
class IncLineReader {
public:
    explicit IncLineReader(const QByteArray& bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    // The byte offset of the next line.
    qsizetype position() const { return pos_; }
    // The next line; 62 at the end of the file.
    QString next()
    {
        if (atEnd()) vb::raise(vb::err::InputPastEndOfFile);
        const char* const data = bytes_.constData();
        const char* const end = data + bytes_.size();
        const char* const start = data + pos_;
        const char* stop = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
        const QString line = vb::fromCp1252(QByteArrayView(start, stop - start));
        if (stop < end) stop += *stop == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1;
        pos_ = stop - data;
        return line;
    }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// A header line as the readers compare it: trimmed of blanks, upper case.
QString incKeyLine(const QString& line)
{
    return vb::UCase(vb::Trim(line));
}

// The leading number of a word as Val reads it. A plain decimal (digits
// with at most one point, perhaps a minus before them), which is what class
// tables hold, is converted directly; anything else goes through Val.
double incNumber(const QString& word)
{
    const qsizetype n = word.size();
    if (n == 0 || n > 32) return vb::Val(word);
    char text[32] = {};
    bool point = false, digit = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = word[i].unicode();
        if (c >= u'0' && c <= u'9') digit = true;
        else if (c == u'.' && !point) point = true;
        else if (!(c == u'-' && i == 0)) return vb::Val(word);
        text[i] = char(c);
    }
    double v = 0;
    const auto read = std::from_chars(text, text + n, v);
    if (!digit || read.ec != std::errc() || read.ptr != text + n) return vb::Val(word);
    return v;
}

// The words of a text (1-based: element 0 empty); a word the text does not
// have reads as empty.
class IncWords {
public:
    explicit IncWords(const QString& text)
    {
        int16_t found = 0;
        ovnGrid::Parser().ParseTokenArray(text, 0, tokens_, found);
        // The splitter counts one more, empty, word after the last.
        count_ = std::max(0, found - 1);
    }
    int count() const { return count_; }
    QString operator[](int k) const { return k >= 1 && k <= count_ && k < tokens_.size() ? tokens_[k] : QString(); }
    double number(int k) const { return incNumber((*this)[k]); }
    int32_t whole(int k) const { return vb::CLng(number(k)); }

private:
    QStringList tokens_;
    int count_ = 0;
};

// The text after the first occurrence of key in line.
QString incAfter(const QString& line, const QString& key)
{
    return line.mid(line.indexOf(key) + key.size());
}

// Reads on to the line containing key; fails with the start-record text at
// the end of the file or at a line containing the class header.
QString incFindKey(IncLineReader& in, const QString& key)
{
    const IncFailure notFound{QStringLiteral("Start record: ") + key + kIncCrLf + QStringLiteral("not encountered.")};
    while (!in.atEnd()) {
        const QString line = incKeyLine(in.next());
        if (line.contains(key)) return line;
        if (line.contains(kIncClasses)) throw notFound;
    }
    throw notFound;
}

// The numbers of the data section, read one at a time: fields separated by
// blanks, tabs, commas or line ends.
class IncNumbers {
public:
    IncNumbers(const QByteArray& bytes, qsizetype from) : p_(bytes.constData() + from), end_(bytes.constData() + bytes.size()) {}

    // Whether another number follows.
    bool more()
    {
        skip();
        return p_ < end_;
    }
    // The next number; 62 when the data end, 13 for a field that is no number.
    double next()
    {
        skip();
        if (p_ >= end_) vb::raise(vb::err::InputPastEndOfFile);
        const char* start = p_;
        while (p_ < end_ && !isSeparator(*p_)) ++p_;
        const char* from = start;
        if (from < p_ && *from == '+') ++from;
        double v = 0;
        const auto r = std::from_chars(from, p_, v);
        if (r.ec != std::errc() || r.ptr != p_ || from == p_ || !std::isfinite(v)) vb::raise(vb::err::TypeMismatch);
        return v;
    }

private:
    static bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }
    void skip()
    {
        while (p_ < end_ && isSeparator(*p_)) ++p_;
    }

    const char* p_;
    const char* end_;
};

// The reference time "yyyy.mm.dd hh:mm:ss": each part up to its separator;
// a missing separator ends the parsing and the rest keep their defaults.
TDateTimeParts incReferenceTime(const QString& text)
{
    TDateTimeParts parts{1900, 1, 1, 0, 0, 0};
    int32_t* fields[] = {&parts.Year, &parts.Month, &parts.Day, &parts.Hour, &parts.Minute};
    const QChar separators[] = {QLatin1Char('.'), QLatin1Char('.'), QLatin1Char(' '), QLatin1Char(':'), QLatin1Char(':')};
    QString rest = text;
    for (int i = 0; i < 5; ++i) {
        const int at = rest.indexOf(separators[i]);
        if (at < 0) return parts;
        *fields[i] = vb::CLng(vb::Val(rest.left(at)));
        rest = rest.mid(at + 1);
    }
    if (!rest.isEmpty()) parts.Second = vb::CLng(vb::Val(rest));
    return parts;
}

void incShow(const QString& text, const QString& caption)
{
    forms::MsgBox(text, forms::vbOKOnly | forms::vbCritical, caption);
}

QString incNotAscii(const QString& file)
{
    return QStringLiteral("File: ") + file + kIncCrLf + QStringLiteral("is not a valid ASCII file.");
}

QString incRunTimeText(const vb::Error& e)
{
    return QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description();
}

// Runs a header reader; its failure (a fault of the format, or a run-time
// error) is shown under the caption, and the result is false.
template <class Read>
bool incRunReader(const QString& caption, Read&& read)
{
    QString message;
    try {
        read();
        return true;
    } catch (const IncFailure& f) {
        message = f.text;
    } catch (const vb::Error& e) {
        message = incRunTimeText(e);
    }
    incShow(message, caption);
    return false;
}

} // namespace

bool CDataInc::LoadHeader()
{
    ValidDimension_ = ValidLegend_ = ValidHeader_ = false;
    if (!Parent_) {
        incShow(QStringLiteral("Unexpected error in reading file: \"") + Filename_ + QStringLiteral("\"") + kIncCrLf
                    + kIncCrLf + QStringLiteral("Error: ") + vb::errorText(vb::err::ObjectVariableNotSet) + kIncCrLf
                    + QStringLiteral("Please check incremental file format"),
                QStringLiteral("CDataInc: header incremental file"));
        return false;
    }
    if (LoadDimensions(Parent_->ID()) && LoadLegend()) {
        ValidHeader_ = ValidDimension_ && ValidLegend_;
        return true;
    }
    ValidHeader_ = false;
    return false;
}

bool CDataInc::LoadDimensions(const QString& Domain)
{
    ValidDimension_ = false;
    const bool read = incRunReader(QStringLiteral("Error loading dimensions"), [&] {
        if (!IsAsciiFile(Filename_, kIncAsciiProbe)) throw IncFailure{incNotAscii(Filename_)};
        const QByteArray bytes = incReadAll(Filename_);
        IncLineReader lineOne(bytes);
        // Version: "INC" and three characters; anything else is the old
        // layout, whose first line is an ordinary header line.
        const QString head = vb::UCase(vb::Left(vb::Trim(lineOne.atEnd() ? QString() : lineOne.next()), 6));
        const QString version = head.startsWith(QLatin1String("INC")) ? head.mid(3, 3) : QStringLiteral("0.0");
        FormatVersion_ = version;
        const bool v1 = version == QLatin1String("1.0");
        if (!v1 && version != QLatin1String("0.0"))
            throw IncFailure{QStringLiteral("Unexpected format reading *.inc file: ") + version + kIncCrLf};
        IncLineReader in(bytes);
        if (v1) {
            const QString wanted = vb::UCase(vb::Trim(Domain));
            const IncFailure notFound{QStringLiteral("Domain definition ") + wanted + kIncCrLf + QStringLiteral("not found.")};
            for (;;) {
                if (in.atEnd()) throw notFound;
                const QString line = incKeyLine(in.next());
                if (line.startsWith(kIncClasses)) throw notFound;
                const IncWords words(line);
                if (words[1] != QLatin1String("DOMAIN") || words[2] != QLatin1String("NUMBER")) continue;
                const IncWords domain(incKeyLine(in.next()));
                if (wanted.isEmpty() || domain[2] == wanted) {
                    DomainNumber_ = domain.whole(1);
                    break;
                }
            }
        }
        const QString dims = incFindKey(in, QStringLiteral("MAIN DIMENSIONS"));
        IncWords words(incAfter(dims, QStringLiteral("MAIN DIMENSIONS")));
        if (words.count() >= 4) {
            Cols_ = words.whole(3);
            Rows_ = words.whole(4);
        } else if (words.count() >= 2) {
            const IncWords values(in.next());
            Cols_ = values.whole(1);
            Rows_ = values.whole(2);
        } else {
            throw IncFailure{QStringLiteral("Unexpected format reading columns and") + kIncCrLf + QStringLiteral("rows.")};
        }
        const QString grid = incFindKey(in, QStringLiteral("GRID"));
        const IncWords after(incAfter(grid, QStringLiteral("GRID")));
        if (after.count() < 3)
            throw IncFailure{QStringLiteral("Unexpected format reading DX, X0 and") + kIncCrLf + QStringLiteral("Y0.")};
        // Six words or more: the values follow the labels on this line
        // (words 4 on); otherwise they stand on the next line (words 1 on).
        const IncWords values = after.count() >= 6 ? after : IncWords(in.next());
        const int first = after.count() >= 6 ? 4 : 1;
        ColWidth_ = values.number(first);
        if (v1) {
            RowWidth_ = values.number(first + 1);
            X0_ = values.number(first + 2);
            y0_ = values.number(first + 3);
        } else {
            RowWidth_ = ColWidth_;
            X0_ = values.number(first + 1);
            y0_ = values.number(first + 2);
        }
    });
    ValidDimension_ = read;
    ValidHeader_ = ValidDimension_ && ValidLegend_;
    return read;
}

bool CDataInc::LoadLegend()
{
    ValidLegend_ = false;
    const bool read = incRunReader(QStringLiteral("Error loading legend"), [&] {
        if (!IsAsciiFile(Filename_, kIncAsciiProbe)) throw IncFailure{incNotAscii(Filename_)};
        const QByteArray bytes = incReadAll(Filename_);
        IncLineReader in(bytes);
        const IncFailure notFound{QStringLiteral("Start record: ") + kIncClasses + kIncCrLf + QStringLiteral("not encountered.")};
        QString nameLine;
        for (;;) {
            if (in.atEnd()) throw notFound;
            const QString line = incKeyLine(in.next());
            if (line.contains(kIncClasses)) {
                nameLine = incAfter(line, kIncClasses);
                break;
            }
            if (line.contains(kIncEndClasses)) throw notFound;
        }
        std::vector<QString> classLines;
        while (!in.atEnd()) {
            const QString line = vb::Trim(in.next());
            if (vb::UCase(line) == kIncEndClasses) break;
            if (int(classLines.size()) == kIncMaxClassLines)
                throw IncFailure{QStringLiteral("Legend contains more records than expected (") + QString::number(kIncMaxClassLines)
                                 + QStringLiteral(".") + kIncCrLf + QStringLiteral("Operation cancelled.")};
            classLines.push_back(line);
        }
        const IncWords nameWords(nameLine);
        std::vector<QString> names;
        for (int k = 1; k <= nameWords.count(); ++k)
            if (!nameWords[k].isEmpty()) names.push_back(nameWords[k]);
        const int32_t n = int32_t(names.size());
        // The class lines used: up to a blank line or one without any class.
        std::vector<std::vector<double>> table;
        for (const QString& line : classLines) {
            const IncWords words(line);
            // Each word read once: the values of the parameters, and the
            // words after them only until one is a class.
            std::vector<double> row(size_t(n), -999.0); // a value the line lacks counts as no class
            bool anyClass = false;
            for (int k = 1; k <= words.count() && (k <= n || !anyClass); ++k) {
                const QString word = words[k];
                const double x = incNumber(word);
                if (k <= n) row[size_t(k - 1)] = x;
                if (!word.isEmpty() && !(x > -999.999 && x <= -999.0)) anyClass = true;
            }
            if (!anyClass) break;
            table.push_back(std::move(row));
        }
        NrOfParameters_ = n;
        ParameterNames_.ReDim(1, n);
        ParameterHasClasses_.ReDim(1, n);
        ClassTable_.ReDim(1, n, 1, int32_t(table.size()));
        for (int32_t c = 1; c <= int32_t(table.size()); ++c)
            for (int32_t k = 1; k <= n; ++k) {
                const double x = table[size_t(c - 1)][size_t(k - 1)];
                ClassTable_(k, c) = x;
                if (!(x >= -999.999 && x <= -999.0)) ParameterHasClasses_(k) = true;
            }
        for (int32_t k = 1; k <= n; ++k)
            ParameterNames_(k) = ParameterHasClasses_(k) ? names[size_t(k - 1)] : QLatin1Char('#') + names[size_t(k - 1)];
    });
    if (read) {
        ValidLegend_ = true;
        ValidHeader_ = ValidDimension_;
        return true;
    }
    ParameterNames_.Erase();
    ClassTable_.Erase();
    NrOfParameters_ = 0;
    ValidLegend_ = ValidHeader_ = false;
    return false;
}

bool CDataInc::LoadData(int32_t Parameter)
{
    return ReadTimeBlocks(Parameter);
}

bool CDataInc::ReadTimeBlocks(int32_t Parameter)
{
    NrOfTimeSteps_ = CurTimeStep_ = 0;
    Valid_ = false;
    QString caseText, description;
    try {
        if (!IsAsciiFile(Filename_, kIncAsciiProbe)) throw IncFailure{incNotAscii(Filename_)};
        const QByteArray bytes = incReadAll(Filename_);
        IncLineReader in(bytes);
        QString t0;
        for (;;) {
            if (in.atEnd())
                throw IncFailure{QStringLiteral("Record: ") + kIncEndClasses + QStringLiteral(" not found.") + kIncCrLf};
            const QString line = incKeyLine(in.next());
            if (line == kIncEndClasses) break;
            if (line.startsWith(QLatin1String("START TIME T0:"))) t0 = line.mid(14);
        }
        const qsizetype dataStart = in.position();
        // The layer bounds the cells, not the file's dimensions.
        if (!Parent_) vb::raise(vb::err::ObjectVariableNotSet);
        const int32_t cols = Parent_->Cols(), rows = Parent_->Rows();
        const bool bottomUp = Parent_->CornerPosition() == dgCPLeftBottom;
        TDateTimeParts parts = incReferenceTime(t0);
        ValueGrid_.ReDim(0, cols, 0, rows);
        TimeSteps_.assign(1, TTimeStep{});
        double previousTime = 0;
        const bool v1 = FormatVersion_ == QLatin1String("1.0");
        IncNumbers data(bytes, dataStart);
        // Whether a block header read belongs to the wanted parameter (and
        // domain); the domain number is read for every header.
        auto wanted = [&](double P) {
            const double D = v1 ? data.next() : 0;
            return P == Parameter && (!v1 || D == DomainNumber_);
        };
        bool skipping = false;
        while (data.more()) {
            const double M = data.next(), N = data.next(), V = data.next();
            if (N != 0) {
                if (skipping) continue;
                const int32_t col = vb::CLng(M), row = vb::CLng(N);
                // Cells outside the layer (or before its first row or
                // column) are passed over.
                if (row > rows || col > cols || row < 1 || col < 1) continue;
                const int32_t r = bottomUp ? row : rows - row + 1;
                double& cell = ValueGrid_(col, r);
                if (cell == V) continue;
                TTimeStep& step = TimeSteps_.back();
                step.Records.push_back({col, r, vb::CInt(V), vb::CInt(cell)});
                ++step.RecordCount;
                cell = V;
                continue;
            }
            skipping = !wanted(V);
            if (skipping) continue;
            // A new step: its time accumulates from the previous step's.
            TTimeStep step;
            step.Time = AddSecondsToDate(parts, vb::roundHalfEven((M - previousTime) * 3600.0));
            previousTime = M;
            if (TimeSteps_.size() > size_t(std::numeric_limits<int32_t>::max())) vb::raise(vb::err::Overflow);
            TimeSteps_.push_back(std::move(step));
        }
        if (Parameter >= 1 && Parameter <= NrOfParameters_) CurParameter_ = Parameter;
        NrOfTimeSteps_ = int32_t(TimeSteps_.size()) - 1;
        CurTimeStep_ = 0;
        ValueGrid_.fill(0);
        Valid_ = true;
        return true;
    } catch (const IncFailure& f) {
        caseText = f.text;
    } catch (const vb::Error& e) {
        if (e.number() == vb::err::ObjectVariableNotSet && !Parent_) throw;
        description = e.description();
    }
    incShow(caseText + QStringLiteral("Unexpected error in reading file: \"") + Filename_ + QStringLiteral("\"")
                + kIncCrLf + QStringLiteral("Please check incremental file format") + kIncCrLf + kIncCrLf
                + QStringLiteral("Error: ") + description,
            QStringLiteral("CDataInc: Reading incremental file"));
    NrOfTimeSteps_ = CurTimeStep_ = 0;
    Valid_ = false;
    ValueGrid_.Erase();
    TimeSteps_ = {};
    return false;
}

} // namespace ovngrid
