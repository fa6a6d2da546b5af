/*
 * Reads a binary result file whose shape is known only from its text companion. FileOpen parses
 * the companion into counts, names and labels and derives R_, the bytes one location takes.
 * GetDataSeries and GetDataHistory reopen the data file on each call and compute positions from
 * those counts, so FileOpen must have succeeded first. The data begins after two bytes and is
 * ordered by location, then time step, then series.
 */
#include "map/resultdata/PstData.h"

#include "map/resultdata/BinaryFile.h"
#include "map/resultdata/Global.h"
#include "map/tools/Tools.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <QRegularExpression>

namespace ovndata {

bool CPstData::FileOpen(const QString& FileName)
{
    // Cleared before anything can fail: after an open that raises, the counts are 0 and
    // GetDataSeries refuses every series with error 9.
    nl_ = ns_ = nt_ = 0;
    description_.clear();
    parameter_.clear();
    locationNames_.ReDim(0, 0);
    if (!FileExists(FileName)) {
        valid_ = false;
        return false;
    }
    const QString stu = replaceLastFour(FileName, QStringLiteral(".stu"));
    if (!FileExists(stu))
        vb::raise(vb::err::FileNotFound);
    const auto lines = tools::readTextLines(localPath(stu));
    if (!lines)
        vb::raise(vb::err::PathFileAccessError);
    int i = 0;
    // Hands out the companion's lines in order and raises 62 once they run out. The calls below
    // must keep the order of the lines in the file.
    auto next = [&]() -> QString {
        if (i >= lines->size())
            vb::raise(vb::err::InputPastEndOfFile);
        return lines->at(i++);
    };
    // Blanks and commas both separate, so "12, 3" and "12 3" give 12 locations and 3 series; an
    // absent count is 0.
    const QStringList counts = next().split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    const int16_t nl = counts.size() > 0 ? vb::CInt(vb::Val(counts[0])) : int16_t(0);
    const int16_t ns = counts.size() > 1 ? vb::CInt(vb::Val(counts[1])) : int16_t(0);
    if (nl < 0 || ns < 0)
        vb::raise(vb::err::InvalidProcedureCall);
    // Start, end and step width stand in fixed columns of ten characters, not in separated fields.
    const QString times = next();
    const float t0 = static_cast<float>(vb::Val(vb::Mid(times, 1, 10)));
    const float te = static_cast<float>(vb::Val(vb::Mid(times, 11, 10)));
    const float dt = static_cast<float>(vb::Val(vb::Mid(times, 21, 10)));
    const QString third = next();
    QString description = StripNull(vb::Trim(vb::Mid(third, 1, 40)));
    if (description.isEmpty())
        description = StripNull(vb::Trim(vb::Mid(third, 40)));
    // This line is consumed unused, so that the next one read is the unit.
    next();
    const QString unit = vb::Trim(vb::Mid(next(), 1, 12));
    vb::Array<QString> series(1, ns);
    for (int s = 1; s <= ns; ++s)
        series[s] = vb::Trim(vb::Mid(next(), 1, 24));
    vb::Array<QString> names(1, nl);
    for (int l = 1; l <= nl; ++l)
        names[l] = vb::Trim(next());
    // Both ends count: 0 to 10 in steps of 2 gives 5 + 1 = 6 steps. The checked narrowing keeps
    // 32768 from wrapping to a negative count.
    const int16_t nt = vb::toInt16Checked(int64_t(vb::CInt(vb::Div(double(te - t0), double(dt)))) + 1);
    if (nt < 0)
        vb::raise(vb::err::InvalidProcedureCall);
    vb::Array<QString> labels(1, nt);
    for (int k = 1; k <= nt; ++k) {
        const float value = float(k - 1) * dt + t0;
        labels[k] = vb::Str(value) + QStringLiteral(" (") + unit + QLatin1Char(')');
    }
    // The data file must open as well.
    BinaryFile(FileName).close();

    // The members are filled only now, after the parsing and the trial open have succeeded.
    nl_ = nl;
    ns_ = ns;
    nt_ = nt;
    // With 3 series and 4 steps a location takes 48 bytes.
    R_ = 4 * int64_t(ns) * nt;
    seriesNames_ = std::move(series);
    locationNames_ = std::move(names);
    stepLabels_ = std::move(labels);
    description_ = description;
    // Without a description the file's own name and extension stand in.
    if (description_.isEmpty()) {
        QString drive, folder, name, extension;
        SplitPath(FileName, drive, folder, name, extension);
        description_ = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    }
    fileName_ = FileName;
    valid_ = true;
    return true;
}

QString CPstData::LocationName(int32_t Index) const
{
    // A lower bound of 0 marks the placeholder array of a reader without names; the index is then
    // shown as a number.
    if (locationNames_.LBound() == 1 && Index >= 1 && Index <= locationNames_.UBound()
        && !locationNames_[Index].isEmpty())
        return locationNames_[Index];
    return QString::number(Index);
}

QString CPstData::TimeStepLabel(int32_t Index) const
{
    if (stepLabels_.LBound() == 0)
        return {};
    return stepLabels_[Index];
}

bool CPstData::GetDataSeries(int32_t iSeries, SingleArray& LocationData)
{
    if (iSeries < 1 || iSeries > ns_)
        vb::raise(vb::err::SubscriptOutOfRange);
    BinaryFile file(fileName_);
    // Every location's record must be there before anything is sized by it.
    if (2 + int64_t(nl_) * R_ > file.size())
        vb::raise(vb::err::BadRecordLength);
    SingleArray result({{1, nl_}, {1, nt_}});
    std::vector<char> raw(static_cast<std::size_t>(R_));
    std::vector<float> record(std::size_t(ns_) * std::size_t(nt_));
    for (int l = 1; l <= nl_; ++l) {
        file.read(2 + int64_t(l - 1) * R_, raw.data(), R_);
        singlesFromLittleEndian(raw.data(), record.data(), record.size());
        // Picks one series out of the interleaved record: with 3 series, series 2 at step 3 is
        // element 2 * 3 + 1 = 7.
        for (int t = 1; t <= nt_; ++t)
            result(l, t) = record[std::size_t(t - 1) * ns_ + std::size_t(iSeries - 1)];
    }
    LocationData = std::move(result);
    parameter_ = seriesNames_[iSeries];
    return true;
}

bool CPstData::GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData)
{
    // Index 0 is answered with false, while a negative or too large index raises 9.
    if (iSeries == 0 || iLocation == 0)
        return false;
    if (iSeries < 0 || iSeries > ns_ || iLocation < 0 || iLocation > nl_)
        vb::raise(vb::err::SubscriptOutOfRange);
    BinaryFile file(fileName_);
    SingleArray result({{1, nt_}});
    // Reads single values, not whole records. With R_ = 48 and 3 series, location 2, series 2,
    // step 3 lies at 2 + 48 + 7 * 4 = 78.
    for (int t = 1; t <= nt_; ++t)
        result(t) = file.single(2 + int64_t(iLocation - 1) * R_ + (int64_t(t - 1) * ns_ + (iSeries - 1)) * 4);
    HistoryData = std::move(result);
    return true;
}

} // namespace ovndata
