// FileConvert: the open foreign file into an own vector file, in two
// passes. The reading pass takes every vector through GetNextVector,
// filters it and appends it to an intermediate file in the temporary
// folder, collecting the extent and counts (and a shape table's attribute
// values); a writer then turns the intermediate file into MPL3.0 or
// MVL4.0. With ImportAttributes the history and legend companions follow.
#include "forms/ProgramEnd.h"
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"

#include "map/document/MapLib.h"
#include "map/shape/Dbase.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cmath>

namespace {

const QString kFileConvert = QStringLiteral("FileConvert");

// The older generation takes at most 32767 points in a vector or section
// (its reader reads the counts as signed 16-bit values) and 2048 sections
// (the type code holds the section count times 16 in 16 bits).
constexpr int32_t kMPL3MaxPoints = 32767;
constexpr int32_t kMPL3MaxSections = 2048;

// A vector ID as a whole number for the history file; 13 when it is none.
int32_t idNumber(const QString& id)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = id.trimmed();
    if (!number.match(t).hasMatch())
        vb::raise(vb::err::TypeMismatch, QStringLiteral("CImport::FileConvert"),
                  vb::errorText(vb::err::TypeMismatch) + QStringLiteral(": ID \"") + id + QStringLiteral("\" is no number"));
    return vb::CLng(ovnimport::leadingNumber(t));
}

} // namespace

int32_t CImport::legendClassOf(int32_t legend, const QString& text) const
{
    // By equal text only: a text that differs from a label in case alone
    // (folded into that label when a unique-value legend was made) is no
    // class of it.
    const std::vector<QString>& labels = legends_[size_t(legend)].Labels;
    for (size_t j = 1; j < labels.size(); ++j)
        if (labels[j] == text) return int32_t(j);
    return 0;
}

void CImport::captureAttributes(const QString& id, const QString& name)
{
    if (!importAttributes_ || !dbf_) return;
    const int32_t r = recordCounter_;
    const int32_t fields = dbf_->FieldCount();
    const int32_t records = int32_t(attrRecordIDs_.size());
    if (r < 1 || r > records) return; // a shape without a table row
    for (int32_t i = 1; i <= fields; ++i) {
        float& cell = attrValues_[size_t(r - 1) * size_t(fields) + size_t(i - 1)];
        const QString text = dbf_->Field(i);
        if (dbf_->FieldType(i) == QLatin1String("67")) {
            const int32_t k = size_t(i - 1) < fieldLegendIndex_.size() ? fieldLegendIndex_[size_t(i - 1)] : 0;
            if (k != 0) {
                const int32_t cls = legendClassOf(k, text.trimmed());
                if (cls > 0) cell = float(cls);
            }
        } else {
            cell = float(ovnimport::leadingNumber(text));
        }
    }
    attrRecordIDs_[size_t(r - 1)] = idNumber(id);
    attrRecordNames_[size_t(r - 1)] = name;
}

void CImport::appendRecord(QIODevice& intermediate, const QString& id, const QString& name, int32_t type,
                           const std::vector<int32_t>& sections, const std::vector<TPointDouble>& points, int32_t total)
{
    const QByteArray idBytes = vb::toCp1252(id), nameBytes = vb::toCp1252(name);
    // The record's lengths are 16-bit: longer texts cannot be stored.
    if (idBytes.size() > 32767 || nameBytes.size() > 32767) vb::raise(vb::err::Overflow);
    QByteArray record;
    record.reserve(32 + idBytes.size() + nameBytes.size() + qsizetype(points.size()) * 16);
    ovnimport::appendIntermediate(record, total, idBytes, nameBytes, type, sections, points);
    if (intermediate.write(record) != record.size()) vb::raise(vb::err::DeviceIOError);
}

void CImport::convertRead(QIODevice& intermediate, ovnimport::ImportHeader& header, bool& cancel, int32_t& usrAction,
                          bool& failed)
{
    QString id, name;
    int32_t type = 0, sections = 0;
    std::vector<int32_t> counts;
    std::vector<TPointDouble> points;
    double position = 0;
    int32_t lastReport = 0;
    bool more = true;
    const bool olderGeneration = mplFormat_ == QLatin1String("3.0");
    while (more && !cancel) {
        // Reading: a failure that is ignored ends the reading pass, since
        // the reader cannot say where it stands.
        const StepOutcome got = step(kFileConvert, usrAction, [&] {
            more = GetNextVector(id, name, type, sections, counts, points, position);
        });
        if (got == StepOutcome::Aborted) {
            failed = true;
            return;
        }
        if (got == StepOutcome::Ignored) more = false;
        if (more) {
            int64_t total = 0;
            for (int32_t s = 0; s < sections && size_t(s) < counts.size(); ++s) total += counts[size_t(s)];
            const int64_t n = std::abs(total);
            bool keep = n > 0 && size_t(n) <= points.size();
            if (keep && olderGeneration && (n > kMPL3MaxPoints || sections > kMPL3MaxSections)) {
                QString op = kFileConvert, message = QStringLiteral("Object too complex : ID =") + id;
                ImportError.raise(op, message, usrAction);
                if (usrAction == kReplyAbort) {
                    cancel = true;
                    return;
                }
                keep = false;
            }
            if (keep) {
                TRectDouble e{points[0].X, points[0].Y, points[0].X, points[0].Y};
                for (int64_t i = 1; i < n; ++i) ovnimport::widenExtent(e, points[size_t(i)], false);
                if (header.VectorCount == 0) {
                    header.xMin = e.xMin;
                    header.yMin = e.yMin;
                    header.xMax = e.xMax;
                    header.yMax = e.yMax;
                } else {
                    header.xMin = std::min(header.xMin, e.xMin);
                    header.yMin = std::min(header.yMin, e.yMin);
                    header.xMax = std::max(header.xMax, e.xMax);
                    header.yMax = std::max(header.yMax, e.yMax);
                }
                if ((id.isEmpty() || id == QLatin1String("0")) && idAttribute_ != 0 && ignoreZeroID_) keep = false;
            }
            if (keep && type >= vc_point && type <= vc_arc) {
                const std::vector<int32_t> recordSections(counts.begin(), counts.begin() + sections);
                const StepOutcome appended = step(kFileConvert, usrAction, [&] {
                    appendRecord(intermediate, id, name, type, recordSections, points, int32_t(total));
                });
                if (appended == StepOutcome::Aborted) {
                    failed = true;
                    return;
                }
                if (appended == StepOutcome::Done) {
                    const int32_t idLength = int32_t(vb::toCp1252(id).size());
                    const int32_t nameLength = int32_t(vb::toCp1252(name).size());
                    idByteTotal_ += idLength;
                    if (nameLength > 0) {
                        nameByteTotal_ += nameLength;
                        ++namedVectorCount_;
                    }
                    header.MaxPoints = std::max<int32_t>(header.MaxPoints, int32_t(n));
                    ++header.VectorCount;
                    if (type == vc_point) ++header.PointCount;
                    else if (type == vc_poly) ++header.PolygonCount;
                    else ++header.LineCount;
                }
            }
            // The attributes are captured for every vector read, kept or not.
            if (step(kFileConvert, usrAction, [&] { captureAttributes(id, name); }) == StepOutcome::Aborted) {
                failed = true;
                return;
            }
        }
        const int32_t p = vb::CLng(50 * position);
        if (p != lastReport) {
            QString op = QStringLiteral("Importing ") + filename_;
            int16_t percent = int16_t(p);
            ImportStatus.raise(op, percent, cancel);
            lastReport = p;
        }
    }
}

void CImport::writeHistoryFile(const QString& file)
{
    // Titles, counts, the field names, one location per record, one time
    // step with every field of every record.
    const int32_t fields = dbf_->FieldCount(), records = dbf_->RecordCount();
    QByteArray b;
    b.reserve(172 + 20 * fields + 24 * records + 4 * fields * records);
    b.append(QByteArray(80, ' '));
    b.append(QByteArray("DBASE2HIS").leftJustified(40, ' '));
    b.append(QByteArray("T0: 0000-00-00 00:00:00  (scu=1s)").leftJustified(40, ' '));
    ovnimport::putLE32(b, fields);
    ovnimport::putLE32(b, records);
    for (int32_t i = 1; i <= fields; ++i) b.append(vb::toCp1252(dbf_->FieldName(i)).leftJustified(20, ' ', true));
    for (int32_t r = 1; r <= records; ++r) {
        const bool captured = size_t(r) <= attrRecordIDs_.size();
        ovnimport::putLE32(b, captured ? attrRecordIDs_[size_t(r - 1)] : 0);
        const QString label = captured ? attrRecordNames_[size_t(r - 1)].trimmed() : QString();
        b.append(vb::toCp1252(label).leftJustified(20, ' ', true));
    }
    ovnimport::putLE32(b, 1);
    for (int32_t r = 1; r <= records; ++r)
        for (int32_t i = 1; i <= fields; ++i) {
            const size_t at = size_t(r - 1) * size_t(fields) + size_t(i - 1);
            ovnimport::putF32(b, at < attrValues_.size() ? attrValues_[at] : 0.0f);
        }
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) vb::raise(vb::err::PathFileAccessError, QStringLiteral("CImport::FileConvert"),
                                                 vb::errorText(vb::err::PathFileAccessError) + QStringLiteral(": ") + file);
    if (f.write(b) != b.size() || !f.commit()) vb::raise(vb::err::DeviceIOError);
}

bool CImport::FileConvert(const QString& FileOut)
{
    idByteTotal_ = nameByteTotal_ = namedVectorCount_ = 0;
    if (FileOut.trimmed().right(3).toUpper() != QLatin1String("MPL")) {
        if (reportErrors_ != 0) ovnMap::showMessage(QStringLiteral("Sorry, only MPL export implemented as this stage"));
        return false;
    }
    // Without an open file there is nothing to convert, and an existing
    // output (which may be anyone's file) stays.
    if (!isOpen_) return false;
    int32_t usrAction = 0;
    auto giveUp = [&] {
        FileClose();
        QFile::remove(FileOut);
        return false;
    };
    if (step(kFileConvert, usrAction, [&] {
            if (QFile::exists(FileOut) && !QFile::remove(FileOut)) vb::raise(vb::err::PermissionDenied);
        }) == StepOutcome::Aborted)
        return giveUp();
    bool cancel = false;

    legends_.assign(1, Legend{});
    fieldLegendIndex_.clear();
    if (!importAvlFiles_.isEmpty()) ReadAvlLegends(importAvlFiles_);
    if (importAttributes_ && step(kFileConvert, usrAction, [&] { BuildAttributeLegends(); }) == StepOutcome::Aborted)
        return giveUp();

    // The intermediate file stays open, under its own unique name, until
    // it is removed.
    QTemporaryFile intermediate(QDir::tempPath() + QStringLiteral("/ovnXXXXXX"));
    if (step(kFileConvert, usrAction, [&] {
            if (!intermediate.isOpen() && !intermediate.open())
                vb::raise(vb::err::PathFileAccessError, QStringLiteral("CImport::FileConvert"),
                          vb::errorText(vb::err::PathFileAccessError) + QStringLiteral(": the intermediate file"));
        }) == StepOutcome::Aborted || !intermediate.isOpen())
        return giveUp();
    // Removed with the object on every way out of here; an end of the
    // program that unwinds nothing (the display gone) removes it too.
    struct NamedToProgramEnd {
        QString name;
        explicit NamedToProgramEnd(QString n) : name(std::move(n)) { forms::removeAtProgramEnd(name); }
        ~NamedToProgramEnd() { forms::forgetAtProgramEnd(name); }
    } namedToEnd(intermediate.fileName());

    ovnimport::ImportHeader header;
    header.LayerName = QString(32, QChar(' '));
    bool failed = false;
    convertRead(intermediate, header, cancel, usrAction, failed);
    if (failed) return giveUp();

    if (!cancel && isOpen_) {
        const StepOutcome written = step(kFileConvert, usrAction, [&] {
            intermediate.flush();
            ovnimport::ImportHeader h = header;
            try {
                if (mplFormat_.contains(QLatin1String("3."))) WriteMPL3File(intermediate, h, FileOut, cancel);
                else WriteMVL4File(intermediate, h, FileOut, cancel);
            } catch (...) {
                // A writer that fails leaves no file that could pass for a
                // converted one.
                QFile::remove(FileOut);
                throw;
            }
        });
        if (written == StepOutcome::Aborted) return giveUp();
    }
    intermediate.close();
    intermediate.remove();

    if (importAttributes_ && dbf_) {
        if (step(kFileConvert, usrAction, [&] {
                writeHistoryFile(ovnimport::replaceOwnExtension(FileOut, QStringLiteral(".HIS")));
            }) == StepOutcome::Aborted)
            return giveUp();
        if (legends_.size() > 1) WriteLegendFile(ovnimport::replaceOwnExtension(FileOut, QStringLiteral(".LEG")));
    }
    return QFile::exists(FileOut);
}
