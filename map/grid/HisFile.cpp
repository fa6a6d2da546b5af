/*
 * Reads binary result files through a handle the caller owns: open it, read the header, then fetch
 * time steps in any order and close. The header pass works out DataStart, RecordLength and SCU,
 * which the caller hands back for each step, since the handle holds nothing but the file. Header
 * errors end in a message box and false, whereas opening a file or reading a step raises to the
 * caller. Sizes are computed in 64 bits and compared with the file's length before the arrays are
 * dimensioned.
 */
#include "map/grid/HisFile.h"

#include "forms/Prompts.h"
#include "map/rasterinfo/TextFiles.h"
#include "map/resultdata/HisMapFormat.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <limits>
#include <optional>

namespace ovngrid {

namespace {

const QString kHisCrLf = QStringLiteral("\r\n");

// A whole number from a field of title 4: nullopt when the text is no
// number or the number does not fit 32 bits (the item keeps its value).
std::optional<int32_t> hisWholeField(const QString& text)
{
    // Val would turn text without digits into 0, so such text is refused first and the default
    // survives.
    if (!ovninfo::isPlainNumber(text)) return std::nullopt;
    const double v = vb::roundHalfEven(vb::Val(text));
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) return std::nullopt;
    return int32_t(v);
}

// The reference time at its fixed positions and the clock unit "SCU=nS".
void hisApplyTitle4(const QString& title4, HisAttr& a)
{
    // Without the T0 mark the date fields are ignored, but the clock unit below is still looked
    // for.
    if (a.T0Text.left(2).toUpper() == QLatin1String("T0")) {
        struct Field {
            int from, count;
            int32_t HisAttr::*field;
        };
        static const Field fields[] = {{5, 4, &HisAttr::T0Year},  {10, 2, &HisAttr::T0Month}, {13, 2, &HisAttr::T0Day},
                                       {16, 2, &HisAttr::T0Hour}, {19, 2, &HisAttr::T0Minute}, {22, 2, &HisAttr::T0Second}};
        // Each field stands alone: an unreadable month leaves the month at its default while the
        // year and the others are still taken.
        for (const Field& f : fields)
            if (auto v = hisWholeField(vb::Mid(title4, f.from, f.count))) a.*(f.field) = *v;
    }
    const QString upper = title4.toUpper();
    const int at = vb::InStr(upper, QStringLiteral("SCU="));
    if (at == 0) return;
    // The search starts behind "SCU=" so that the S of the key itself is not found. With "SCU=60S"
    // at position 31, the unit stands at 37 and the number is 37 - 31 - 4 = 2 characters long.
    const int unit = vb::InStr(at + 4, upper, QStringLiteral("S"));
    if (unit == 0) return;
    if (auto v = hisWholeField(vb::Trim(vb::Mid(title4, at + 4, unit - at - 4)))) a.SCU = *v;
}

void hisCountMessage(int32_t vars, int32_t locs)
{
    // The caller comes here only when a count is below 1, so the last case means that just the
    // variables are lacking.
    const QString which = vars < 1 && locs < 1 ? QStringLiteral("variables and locations.")
                          : locs < 1           ? QStringLiteral("locations.")
                                               : QStringLiteral("variables.");
    forms::MsgBox(QStringLiteral("Data file does not contain") + kHisCrLf + which + kHisCrLf + kHisCrLf
                      + QStringLiteral("Check if your data file is not") + kHisCrLf
                      + QStringLiteral("in use by another program."),
                  forms::vbOKOnly | forms::vbExclamation, QStringLiteral("Error: unexpected format in HIS file"));
}

// 62 when the file does not hold the bytes up to end (a header that
// promises more than the file has).
void hisRequire(const HisHandle& h, int64_t end)
{
    // The end is exclusive: a block that finishes exactly at the file's length passes.
    if (end > h.file.size()) vb::raise(vb::err::InputPastEndOfFile);
}

} // namespace

bool HisOpen(const QString& FileName, HisHandle& Handle)
{
    // Closing first lets a handle be reused; when the new file cannot be opened, the former one is
    // closed all the same.
    Handle.file.close();
    Handle.file.open(FileName);
    return true;
}

bool HisReadHeader(const QString& FileName, const QString& FileType, HisHandle& Handle, HisAttr& Attr,
                   vb::Array<QString>& VarTitles, vb::Array<THisLocation>& Locations, bool ReadLocations)
{
    const bool map = FileType.trimmed().toUpper() == QLatin1String("MAP");
    try {
        // Raised inside the try, so a handle that is not open is reported in the message box like
        // any other header error.
        if (!Handle.isOpen()) vb::raise(vb::err::BadFileNameOrNumber);
        const int64_t length = Handle.file.size();
        for (int i = 1; i <= 3; ++i) Attr.Titles(i) = Handle.file.text(40 * (i - 1), 40).trimmed();
        // The defaults are set before title 4 is applied, because Attr may still hold another
        // file's values and unreadable fields are left alone.
        Attr.T0Year = 1900;
        Attr.T0Month = Attr.T0Day = 1;
        Attr.T0Hour = Attr.T0Minute = Attr.T0Second = 0;
        Attr.SCU = 1;
        // The text is kept untrimmed for parsing, since the date fields are found by position.
        const QString title4 = Handle.file.text(120, 40);
        Attr.T0Text = title4.trimmed();
        hisApplyTitle4(title4, Attr);
        const int32_t vars = Handle.file.int32(160), locs = Handle.file.int32(164);
        if (vars < 1 || locs < 1) {
            hisCountMessage(vars, locs);
            return false;
        }
        Attr.NrOfVar = vars;
        Attr.NrOfLoc = locs;
        const int64_t header = ovndata::hismap::headerLength(vars, locs, map);
        // Both counts fit 31 bits, so their product fits 64; the record
        // length is taken only once it is known to fit 32.
        const int64_t values = int64_t(vars) * locs;
        // DataStart is header + 1 and must fit 32 bits. The second limit leaves room for the time
        // field: at most 536870910 values give a record of 2147483644 bytes.
        if (header + 1 > std::numeric_limits<int32_t>::max() || values > std::numeric_limits<int32_t>::max() / 4 - 1)
            vb::raise(vb::err::Overflow);
        // The extra 4 bytes are the record's time: 2 variables at 3 locations make (6 + 1) * 4 =
        // 28.
        const int64_t record = (values + 1) * 4;
        Attr.DataStart = int32_t(header + 1);
        Attr.RecordLength = int32_t(record);
        // Whole records only: a record cut short is no time step.
        Attr.NrOfTimeSteps = length > header ? int32_t((length - header) / record) : 0;

        hisRequire(Handle, ovndata::hismap::kFixedHeader + 20 * int64_t(vars));
        VarTitles.ReDim(0, vars);
        for (int32_t i = 1; i <= vars; ++i) VarTitles(i) = Handle.file.text(ovndata::hismap::kFixedHeader + 20 * int64_t(i - 1), 20);
        // The location table is neither checked nor read here, and Locations keeps what it held.
        if (!ReadLocations) return true;

        const int64_t table = ovndata::hismap::kFixedHeader + 20 * int64_t(vars);
        if (map) {
            // A map file names no locations: the count is believable only
            // when one record of that many values fits the file.
            hisRequire(Handle, header + record);
            Locations.ReDim(0, locs);
            for (int32_t i = 1; i <= locs; ++i) Locations(i) = {i, QString::number(i).leftJustified(20, QLatin1Char(' '))};
        } else {
            hisRequire(Handle, table + 24 * int64_t(locs));
            Locations.ReDim(0, locs);
            for (int32_t i = 1; i <= locs; ++i) {
                const int64_t at = table + 24 * int64_t(i - 1);
                // An entry is the 4-byte ID followed by the name, so location 2 has its ID at
                // table + 24 and its name at table + 28.
                Locations(i) = {Handle.file.int32(at), Handle.file.text(at + 4, 20)};
            }
        }
        return true;
    } catch (const vb::Error& e) {
        // Attr and the arrays may already be partly filled at this point, so a caller should use
        // them only after a result of true.
        forms::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description()
                          + kHisCrLf + kHisCrLf + QStringLiteral("Check the header format of the *.his or *.map file")
                          + kHisCrLf + kHisCrLf + QStringLiteral("Operation cancelled."),
                      forms::vbOKOnly | forms::vbExclamation, QStringLiteral("Error: File ") + FileName);
        return false;
    }
}

bool HisReadStep(HisHandle& Handle, int32_t& Time, ovndata::SingleArray& Values, int32_t SCU, int32_t DataStart,
                 int32_t RecordLength, int32_t StepIndex)
{
    if (!Handle.isOpen()) vb::raise(vb::err::BadFileNameOrNumber);
    if (RecordLength < 4 || DataStart < 1 || StepIndex < 1) vb::raise(vb::err::BadRecordNumber);
    // DataStart counts from 1 and file offsets from 0. With DataStart 257 and records of 28 bytes,
    // step 3 starts at 256 + 2 * 28 = 312.
    const int64_t at = int64_t(DataStart) - 1 + (int64_t(StepIndex) - 1) * RecordLength;
    if (at < 0) vb::raise(vb::err::BadRecordNumber);
    // The time takes 4 bytes of the record and each value 4 more: 28 bytes hold 6 values.
    const int64_t n = (int64_t(RecordLength) - 4) / 4;
    // The conversion below writes n values through a bare pointer, so the room must be checked
    // beforehand.
    if (int64_t(Values.size()) < n) vb::raise(vb::err::SubscriptOutOfRange);
    hisRequire(Handle, at + RecordLength);
    const int32_t time = Handle.file.int32(at);
    const QByteArray bytes = Handle.file.bytes(at + 4, n * 4);
    ovndata::singlesFromLittleEndian(bytes.constData(), Values.data(), size_t(n));
    const int64_t scaled = int64_t(time) * SCU;
    // Time 600000 with SCU 3600 would be 2160000000, beyond 32 bits, so 600000 is returned
    // unscaled.
    Time = scaled >= std::numeric_limits<int32_t>::min() && scaled <= std::numeric_limits<int32_t>::max() ? int32_t(scaled) : time;
    return true;
}

void HisClose(HisHandle& Handle)
{
    // Errors are swallowed so that closing can also be done while another error is being handled.
    try {
        Handle.file.close();
    } catch (...) {
    }
}

} // namespace ovngrid
