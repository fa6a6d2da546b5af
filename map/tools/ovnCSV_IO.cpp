#include "map/tools/ovnCSV_IO.h"

#include "com/ClassRegistry.h"
#include "map/tools/Tools.h"
#include "vb/Codec.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tools {

namespace {
const com::Registrar registrar(com::classEntry<ovnCSV_IO>(ovnCSV_IO::CLSID, QStringLiteral("ovnTools.ovnCSV_IO")));

QString cleanCell(const QString& field)
{
    QString s = vb::Trim(field);
    if (s.startsWith(u'"')) s.remove(0, 1);
    if (s.endsWith(u'"')) s.chop(1);
    return s;
}
} // namespace

int32_t ovnCSV_IO::SplitCsvLine(const QString& line, const QString& delim, QStringList& fields)
{
    fields = QStringList{QString()};
    if (delim.isEmpty()) return 0;
    const qsizetype len = line.size();
    QString terminator = delim;
    qsizetype pos = 0;
    while (pos < len) {
        while (QStringView(line).mid(pos, terminator.size()) == terminator) ++pos;
        if (pos < len && line[pos] == u'"') {
            terminator = u'"' + delim;
            ++pos;
        } else {
            terminator = delim;
        }
        const QString search = line + delim + terminator;
        const qsizetype end = search.indexOf(terminator, pos);
        const QString field = line.mid(pos, std::max<qsizetype>(0, std::min(end, len) - pos));
        if (!(pos >= len && field.isEmpty())) fields.append(field);
        pos = end + terminator.size();
    }
    return static_cast<int32_t>(fields.size() - 1);
}

void ovnCSV_IO::ReadCSVFile(const QString& file, StringTable& data, int32_t searchRecords) const
{
    const auto lines = readTextLines(file);
    if (!lines) {
        const int32_t number = QFileInfo(file).dir().exists() ? vb::err::FileNotFound : vb::err::PathNotFound;
        showMessage(vb::errorText(number) + QStringLiteral("in READi_CSVFile subroutine"));
        return;
    }
    // First pass: the widest of the first searchRecords + 1 lines.
    QStringList fields;
    int64_t columns = 0, firstPassLines = 0;
    for (const QString& line : *lines) {
        if (firstPassLines > searchRecords) break;
        columns = std::max<int64_t>(columns, SplitCsvLine(line, QStringLiteral(","), fields));
        ++firstPassLines;
    }
    if (columns == 0 || firstPassLines == 0) return;

    const auto rows = static_cast<std::size_t>(lines->size());
    StringTable table(static_cast<std::size_t>(columns) + 1, std::vector<QString>(rows + 1));
    std::size_t r = 0;
    for (const QString& line : *lines) {
        ++r;
        const int32_t n = SplitCsvLine(line, QStringLiteral(","), fields);
        for (int64_t k = 1; k <= columns; ++k)
            table[k][r] = k <= n ? cleanCell(fields[k]) : QString();
    }
    data = std::move(table);
}

void ovnCSV_IO::WriteCSVFile(const QString& file, const StringTable& data) const
{
    if (data.empty() || data.front().empty()) vb::raise(vb::err::SubscriptOutOfRange);
    const std::size_t lastColumn = data.size() - 1, lastRow = data.front().size() - 1;
    QByteArray bytes;
    for (std::size_t r = 1; r <= lastRow; ++r) {
        QString line;
        for (std::size_t c = 1; c <= lastColumn; ++c) {
            const QString& cell = r < data[c].size() ? data[c][r] : QString();
            line += cell.contains(u',') ? u'"' + cell + u'"' : cell;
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
