/*
 * Opens a foreign vector file by its extension, hands out its vectors one at a time and answers
 * questions about its attributes, extent and counts. FileOpen closes what was open, lets the
 * opener of the format read the header, and sets isOpen_ last; GetNextVectorExt then picks the
 * reader by fileType_, runs it and reprojects the result when a projection is set. Failing work
 * mostly runs through step, which turns an error into an ImportError event and the client's reply
 * into done, ignored or aborted. An abort while opening or reading ends in FileClose, the one
 * place that drops the state of the open file.
 */
#include "map/import/Import.h"

#include "com/ClassRegistry.h"
#include "map/document/MapLib.h"
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"
#include "map/import/Reprojection.h"
#include "map/shape/Dbase.h"
#include "map/shape/ShapeFile.h"
#include "map/tools/Paths.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Steps.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace {

const QString kFileOpen = QStringLiteral("FileOpen");

// The extension of a file name (after the last point of its last part).
QString extensionOf(const QString& file)
{
    // Slashes are unified first, so a point in a folder name is not taken for an extension:
    // "a.b/file" has its point at 1 and its slash at 3 and gives an empty text. Without a folder
    // the slash is -1, and a name without a point gives an empty text too.
    const QString name = tools::toSlashes(file);
    const qsizetype slash = name.lastIndexOf(QChar('/'));
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    return dot > slash ? name.mid(dot + 1) : QString();
}

[[noreturn]] void importFailure(int32_t number, const QString& member, const QString& text)
{
    // The client sees the general text of the error number first and the detail after the colon;
    // the member name only goes into the error's source.
    vb::raise(number, QStringLiteral("CImport::") + member, vb::errorText(number) + QStringLiteral(": ") + text);
}

} // namespace

CImport::CImport() = default;

CImport::~CImport() { FileClose(); }

void CImport::setMPLFormat(const QString& v)
{
    // Every text without "4." becomes "3.0", also a bare "4" or an empty text, so the unset state
    // cannot be restored through this setter.
    mplFormat_ = v.contains(QLatin1String("4.")) ? QStringLiteral("4.0") : QStringLiteral("3.0");
}

void CImport::setIDAttribute(int32_t v)
{
    // The limit is the field count of the file opened last, which FileClose keeps. Before the
    // first open that count is 0, so a 1 set then is dropped without a message.
    if (v <= nrOfAttributes_) idAttribute_ = v;
}

void CImport::setNameAttribute(int32_t v)
{
    if (v <= nrOfAttributes_) nameAttribute_ = v;
}

CImport::StepOutcome CImport::step(const QString& operation, int32_t& usrAction, const std::function<void()>& body)
{
    // On a retry the body runs again from its start, so it must reset or rebuild whatever a failed
    // run left half done. The reply variable belongs to the caller and is not cleared here: a
    // second failure in the same operation shows the listener the previous reply. Any value other
    // than 4 or 5, also an untouched 0, aborts.
    const vb::StepResult r = vb::runStep(body, [&](const vb::Error& e, int) {
        QString op = operation, message = e.description();
        ImportError.raise(op, message, usrAction);
        if (usrAction == kReplyRetry) return vb::StepAnswer::Retry;
        if (usrAction == kReplyIgnore) return vb::StepAnswer::Ignore;
        return vb::StepAnswer::Abort;
    });
    switch (r) {
    case vb::StepResult::Done: return StepOutcome::Done;
    case vb::StepResult::Ignored: return StepOutcome::Ignored;
    default: return StepOutcome::Aborted;
    }
}

// ---- opening and closing -------------------------------------------------------

void CImport::openText(const QString& file)
{
    // A new input object is made on each run, so a retried open does not build on the one that
    // failed.
    text_ = std::make_unique<ovnimport::TextInput>();
    text_->open(tools::resolvePath(file, QDir::currentPath()));
    fileSize_ = text_->size();
}

void CImport::openBNA()
{
    // The fields are counted from the double quotes of the first line.
    const QString first = text_->line();
    // Back to the start (positions count from 1), because the line just examined is also the first
    // record that GetNextBNA has to deliver.
    text_->seek(1);
    const int32_t quotes = int32_t(first.count(QChar('"')));
    // Two quotes make one field: a first line of "12","Lake",5 holds four quotes and gives 2
    // fields, the unquoted number not being counted.
    nrOfAttributes_ = vb::CLng(quotes / 2.0);
    attributeFieldNames_.clear();
    for (int32_t i = 1; i <= nrOfAttributes_; ++i) attributeFieldNames_.push_back(QStringLiteral("Field%1").arg(i));
    // Fields 1 and 2 are the defaults for ID and name. With a single field the name selection
    // becomes 2 here, which is above the count of 1, and the end of FileOpen sets it back to 0,
    // meaning no name.
    if (idAttribute_ == 0 || idAttribute_ > nrOfAttributes_) idAttribute_ = 1;
    if (nameAttribute_ == 0 || nameAttribute_ > nrOfAttributes_) nameAttribute_ = 2;
    // Raised after the fields above are set, so when the client ignores it the file opens with a
    // consistent count and selection.
    if (quotes < 2) importFailure(vb::err::InvalidProcedureCall, kFileOpen, QStringLiteral("the first line of the BNA file holds no quoted field"));
}

bool CImport::openE00()
{
    // The first line is passed over; the second must begin with ARC, or the file is refused
    // without an ImportError. On success the input stands just behind the ARC line, where the
    // reading of arcs goes on.
    text_->line();
    const QString second = text_->line();
    nrOfAttributes_ = 0;
    attributeFieldNames_.clear();
    idAttribute_ = 0;
    nameAttribute_ = 0;
    if (!second.startsWith(QLatin1String("ARC"))) return false;
    // The number behind ARC selects the precision: "ARC  2" gives single, any other number double.
    e00Precision_ = ovnimport::leadingNumber(second.mid(3)) == 2 ? vcSingle : vcDouble;
    return true;
}

bool CImport::openMIF(const QString& file, int32_t& usrAction, bool& failed)
{
    mifDelimiter_ = QChar(' ');
    nrOfAttributes_ = 0;
    attributeFieldNames_.clear();
    bool columnsFault = false;
    const StepOutcome header = step(kFileOpen, usrAction, [&] {
        // Position, delimiter and field names are reset inside the step as well, since a retry
        // reads the header again and would otherwise append the column names a second time.
        text_->seek(1);
        mifDelimiter_ = QChar(' ');
        nrOfAttributes_ = 0;
        attributeFieldNames_.clear();
        // The loop is left at the DATA line or by an error raised while reading, and the input
        // then stands at the first line of the objects.
        for (;;) {
            const QString line = text_->line();
            const QString first = ovnimport::GetWord(line, 1).toUpper();
            if (first == QLatin1String("DATA")) break;
            if (first == QLatin1String("DELIMITER")) {
                const qsizetype q = line.indexOf(QChar('"'));
                // The delimiter is the character behind the first quote: in DELIMITER "," the
                // quote is at 10 and the comma at 11. Without a quote, or with nothing behind it,
                // it falls back to a blank, which is refused further down.
                mifDelimiter_ = q >= 0 && q + 1 < line.size() ? line[q + 1] : QChar(' ');
            } else if (first == QLatin1String("COLUMNS")) {
                const int32_t n = ovnimport::leadingLong(ovnimport::GetWord(line, 2));
                // Each column takes one line; more columns than lines left
                // is a damaged header.
                if (n < 1 || n > text_->size()) {
                    // The fault is only noted here so that the header is still read up to DATA. It
                    // is raised afterwards as a step of its own; if the client ignores it, the
                    // file can still open, without attributes from that line.
                    columnsFault = true;
                    continue;
                }
                nrOfAttributes_ = n;
                // The whole trimmed line becomes the field name, the column's type included, as in
                // "Name Char(20)".
                for (int32_t i = 0; i < n; ++i) attributeFieldNames_.push_back(text_->line().trimmed());
            }
        }
    });
    if (header == StepOutcome::Aborted) {
        failed = true;
        return false;
    }
    if (columnsFault && step(kFileOpen, usrAction, [&] {
            importFailure(vb::err::SubscriptOutOfRange, kFileOpen, QStringLiteral("the MIF header declares no columns"));
        }) == StepOutcome::Aborted) {
        failed = true;
        return false;
    }
    // A header without a DELIMITER line still has the blank set at the start and is refused here
    // too. The user gets a message box, not an ImportError.
    if (mifDelimiter_ != QChar(',')) {
        ovnMap::showMessage(QStringLiteral("Invalid delimiter in MIF file, please use Table > Export in MapInfo instead "
                                           "of the converters in the tools menu !"));
        return false;
    }
    // Rows of attributes are looked for only when columns were declared, so a MIF file without
    // columns needs no MID file beside it.
    if (nrOfAttributes_ > 0) {
        if (step(kFileOpen, usrAction, [&] {
                mid_ = std::make_unique<ovnimport::TextInput>();
                mid_->open(ovnimport::companionName(file, QStringLiteral(".MID")));
            }) == StepOutcome::Aborted) {
            failed = true;
            return false;
        }
    }
    return true;
}

bool CImport::openSHP(const QString& file, int32_t& usrAction, bool& failed)
{
    // Resolved once, so that the index, the main file and the table are all looked for in the same
    // folder even if the name given was relative.
    const QString path = tools::resolvePath(file, QDir::currentPath());
    bool indexCode = true;
    // The index: one offset per record. A count beyond the index's size is
    // refused before anything is sized by it.
    if (step(kFileOpen, usrAction, [&] {
            shxOffsets_.clear();
            indexCode = shapefile::readIndex(ovnimport::companionName(path, QStringLiteral(".SHX")), shxOffsets_);
            if (indexCode && shxOffsets_.empty())
                importFailure(vb::err::SubscriptOutOfRange, kFileOpen, QStringLiteral("the shape index holds no records"));
        }) == StepOutcome::Aborted) {
        failed = true;
        return false;
    }
    // An index without the shape file code is refused quietly; read failures and an empty index
    // have already gone through ImportError above.
    if (!indexCode) return false;
    // For a shape file the size is the number of index records, not bytes; CountVectors uses it as
    // the vector count.
    fileSize_ = int64_t(shxOffsets_.size());
    if (step(kFileOpen, usrAction, [&] { shp_ = std::make_unique<shapefile::MainFile>(path); }) == StepOutcome::Aborted) {
        failed = true;
        return false;
    }
    nrOfAttributes_ = 0;
    attributeFieldNames_.clear();
    const QString table = ovnimport::companionName(path, QStringLiteral(".dbf"));
    // The table is optional. Without it the file opens with 0 fields, and FileOpen then resets
    // both selections, so IDs are record numbers.
    if (!QFileInfo::exists(table)) return true;
    const StepOutcome t = step(kFileOpen, usrAction, [&] {
        dbf_.reset();
        // The table stays in a local pointer until all checks have passed. If one fails and the
        // client ignores it, dbf_ remains null and the shapes open without attributes.
        auto dbf = std::make_shared<CDbase>();
        if (!dbf->FileOpen(table)) return;
        if (dbf->RecordCount() < 1 || dbf->FieldCount() < 1)
            importFailure(vb::err::SubscriptOutOfRange, kFileOpen, QStringLiteral("the dBASE table has no records or no fields"));
        // The attribute arrays are sized by the table's counts: its records
        // must be in the file (the table reader takes a short one).
        int64_t recordBytes = 1;
        // The record length starts at 1 for the deletion mark that precedes each dBASE record.
        // Fields of 10 and 5 bytes give 16 bytes a record, so 1000 records need a file of at least
        // 16000 bytes. The product is taken in 64 bits because both factors come from the file and
        // could overflow 32.
        for (int32_t i = 1; i <= dbf->FieldCount(); ++i) {
            if (dbf->FieldSize(i) < 1)
                importFailure(vb::err::InputPastEndOfFile, kFileOpen, QStringLiteral("a dBASE field of length 0"));
            recordBytes += dbf->FieldSize(i);
        }
        if (int64_t(dbf->RecordCount()) * recordBytes > QFileInfo(table).size())
            importFailure(vb::err::InputPastEndOfFile, kFileOpen,
                          QStringLiteral("the dBASE table holds fewer records than its header says"));
        dbf_ = std::move(dbf);
    });
    if (t == StepOutcome::Aborted) {
        failed = true;
        return false;
    }
    if (dbf_) {
        nrOfAttributes_ = dbf_->FieldCount();
        for (int32_t i = 1; i <= nrOfAttributes_; ++i) attributeFieldNames_.push_back(dbf_->FieldName(i).trimmed());
        // One ID and one name per record, but one value per record and field: 200 records of 3
        // fields take 600 values. These arrays exist only with a table, and FileClose clears them
        // under the same condition.
        const size_t records = size_t(dbf_->RecordCount());
        attrValues_.assign(records * size_t(nrOfAttributes_), 0.0f);
        attrRecordIDs_.assign(records, 0);
        attrRecordNames_.assign(records, QString());
    }
    return true;
}

void CImport::openDXF()
{
    // A drawing always offers the same two fields. The selections are overwritten on each open:
    // IDs come from the layer, names from the index or text.
    nrOfAttributes_ = 2;
    attributeFieldNames_ = {QStringLiteral("Index/Text"), QStringLiteral("Layer")};
    idAttribute_ = 2;
    nameAttribute_ = 1;
    dxfEntityCount_ = dxfIgnoredInserts_ = dxfIgnoredCurves_ = dxfIgnoredMultilines_ = dxfIgnoredFaces_ = 0;
    // The ENTITIES section: a 0/SECTION pair followed by 2/ENTITIES.
    for (;;) {
        // The code line is kept as text here because it is compared as text. After a SECTION pair
        // exactly one more pair is read; if it is not ENTITIES, the search goes on behind it. A
        // drawing without that section leaves the loop only through an error raised by the
        // reading.
        dxfPair(true);
        if (ovnimport::trimmedBytes(dxfGroupCode_) != "0" || ovnimport::trimmedBytes(dxfValue_) != "SECTION") continue;
        dxfPair(true);
        if (ovnimport::trimmedBytes(dxfGroupCode_) == "2" && ovnimport::trimmedBytes(dxfValue_) == "ENTITIES") return;
    }
}

bool CImport::FileOpen(const QString& Filename)
{
    // Comes before any check of the new name, so a refused or failed open also closes the previous
    // file, and false means that nothing is open.
    FileClose();
    const QString ext = extensionOf(Filename).trimmed().toUpper();
    int32_t usrAction = 0;
    auto giveUp = [this] {
        FileClose();
        return false;
    };
    if (ext == QLatin1String("MPL")) {
        fileType_ = vcMPL;
        QString op = kFileOpen, message;
        ImportError.raise(op, message, usrAction);
        return giveUp();
    }
    static const QStringList known{QStringLiteral("BNA"), QStringLiteral("E00"), QStringLiteral("MIF"),
                                   QStringLiteral("SHP"), QStringLiteral("DXF"), QStringLiteral("MOS")};
    // An unknown extension returns false without an ImportError, unlike mpl above.
    if (!known.contains(ext)) return false;
    recordCounter_ = 0;
    // An ignored failure counts as success here: opening goes on with whatever the step managed to
    // set.
    auto openStep = [&](const std::function<void()>& body) { return step(kFileOpen, usrAction, body) != StepOutcome::Aborted; };

    if (ext == QLatin1String("SHP")) {
        fileType_ = vcSHP;
        bool failed = false;
        if (!openSHP(Filename, usrAction, failed)) return giveUp();
    } else {
        if (!openStep([&] { openText(Filename); })) return giveUp();
        if (!text_->isOpen()) text_.reset(); // an ignored failure leaves no input
        if (ext == QLatin1String("BNA")) {
            fileType_ = vcBNA;
            if (text_ && !openStep([&] { openBNA(); })) return giveUp();
        } else if (ext == QLatin1String("E00")) {
            fileType_ = vcARCexport;
            bool arcs = false;
            if (text_ && !openStep([&] {
                    text_->seek(1);
                    arcs = openE00();
                }))
                return giveUp();
            // Also reached when the client ignored a failure in openE00, because arcs is then
            // still false. An E00 file whose header was not read is therefore given up in either
            // case.
            if (text_ && !arcs) return giveUp();
        } else if (ext == QLatin1String("MIF")) {
            fileType_ = vcMIF;
            bool failed = false;
            if (text_ && !openMIF(Filename, usrAction, failed)) return giveUp();
        } else if (ext == QLatin1String("DXF")) {
            fileType_ = vcDXF;
            if (text_ && !openStep([&] {
                    text_->seek(1);
                    openDXF();
                }))
                return giveUp();
        } else {
            fileType_ = vcMOSS;
            nrOfAttributes_ = 2;
            attributeFieldNames_ = {QStringLiteral("Field1"), QStringLiteral("Field2")};
        }
    }
    // The selections outlive a file, so one made for a wider table may not fit this one: field 5
    // chosen earlier falls back to 0 when the new file has 3 fields.
    if (idAttribute_ > nrOfAttributes_) idAttribute_ = 0;
    if (nameAttribute_ > nrOfAttributes_) nameAttribute_ = 0;
    // Set only when everything has succeeded. A listener called by ImportError during the open
    // still finds the object closed, and GetNextVectorExt returns false to it.
    isOpen_ = true;
    filename_ = Filename;
    return true;
}

bool CImport::FileClose()
{
    // Cleared before the input is released, because this view points into the input's window and
    // would otherwise outlive the bytes it refers to.
    dxfValue_ = {};
    text_.reset();
    shp_.reset();
    if (dbf_) {
        dbf_->FileClose();
        dbf_.reset();
        attrValues_.clear();
        attrRecordIDs_.clear();
        attrRecordNames_.clear();
    }
    mid_.reset();
    shxOffsets_.clear();
    shpRecord_.reset();
    pendingCount_ = 0;
    pendingIndex_ = 0;
    fileSize_ = 0;
    isOpen_ = false;
    filename_.clear();
    nrOfLines_ = nrOfPoints_ = nrOfPolygons_ = 0;
    // The summary belongs to the closed file; dropping it makes the next query count the new one.
    // The old fileExtent_ may stay because it is not used while this flag is false.
    summaryValid_ = false;
    return true;
}

// ---- attributes ------------------------------------------------------------------

QString CImport::AttributeField(int16_t Index) const
{
    // The name list can be shorter than the count: if a MIF header declares 5 columns, reading
    // fails after 2 names and the client ignores it, the count is 5 but only 2 names exist. Fields
    // 3 to 5 then give an empty text.
    if (Index < 1 || Index > nrOfAttributes_ || size_t(Index) > attributeFieldNames_.size()) return QString();
    return attributeFieldNames_[size_t(Index - 1)];
}

bool CImport::AttributesPresent() const { return isOpen_ && fileType_ == vcSHP && dbf_ != nullptr; }

QVariant CImport::AttributeValue(int16_t Index) const
{
    if (!AttributesPresent() || Index < 1 || Index > nrOfAttributes_) return QVariant();
    return QVariant(dbf_->Field(Index).trimmed());
}

bool CImport::GetAttributeValues(int32_t Index, int32_t& NrOfRecords, vb::Array<QString>& RecordValues,
                                 vcSelectOpion SelectOption)
{
    NrOfRecords = 0;
    if (!AttributesPresent() || Index < 1 || Index > nrOfAttributes_) return false;
    const int32_t records = dbf_->RecordCount();
    if (records < 1) return false;
    if (SelectOption == vc_All) {
        RecordValues.ReDim(1, records);
        // The array index equals the record number, so an unreadable record keeps its place with
        // the element as ReDim made it and is still included in NrOfRecords.
        for (int32_t r = 1; r <= records; ++r) {
            try {
                dbf_->GetRecord(r);
                RecordValues(r) = dbf_->Field(Index).trimmed();
            } catch (const vb::Error&) {
                // A record that cannot be read is passed over.
            }
        }
        NrOfRecords = records;
        return true;
    }
    if (SelectOption != vc_Unique) return false;
    RecordValues.ReDim(1, records);
    QSet<QString> seen;
    int32_t stored = 0;
    for (int32_t r = 1; r <= records; ++r) {
        try {
            dbf_->GetRecord(r);
            const QString value = dbf_->Field(Index);
            // Compared in upper case but stored as first met: "Wood", "WOOD", "Lake" gives 2
            // values, "Wood" and "Lake". Blanks count in the comparison, as nothing is trimmed
            // here. The array starts at full size and is cut to the number stored at the end.
            const QString key = value.toUpper();
            if (seen.contains(key)) continue;
            seen.insert(key);
            RecordValues(++stored) = value;
        } catch (const vb::Error&) {
        }
    }
    if (stored == 0) return false;
    RecordValues.ReDimPreserve(stored);
    NrOfRecords = stored;
    return true;
}

QString CImport::GetLastErrorMessage() const
{
    // The counts of skipped entities can be asked for only while the drawing is open, so a client
    // has to call this before FileClose.
    if (!isOpen_) return QString();
    if (fileType_ != vcDXF) return QStringLiteral("Error messages not implemented for this format");
    QString out;
    auto line = [&](int32_t count, const char* text) {
        if (count > 0) out += QChar(' ') + QString::number(count) + QLatin1String(text) + QStringLiteral("\r\n");
    };
    line(dxfIgnoredInserts_, " Block inserts were ignored, please 'explode' these in Autocad before exporting to DXF");
    line(dxfIgnoredCurves_, " CIRCLE/ARC/ELLIPSE entities were ignored, feature is not supported");
    line(dxfIgnoredMultilines_, " MLINE/XLINE/SPLINE entities were ignored, feature is not supported");
    line(dxfIgnoredFaces_, " 3DFACE/3DSOLID entities were ignored, feature is not supported");
    return out;
}

// ---- handing out vectors ------------------------------------------------------------

QString CImport::readerName() const
{
    // These names reach the client as the operation text of ImportError, for a failed read and for
    // a failed reprojection alike.
    switch (fileType_) {
    case vcBNA: return QStringLiteral("GetNextBNA");
    case vcSHP: return QStringLiteral("GetNextSHP");
    case vcMIF: return QStringLiteral("GetNextMIF");
    case vcDXF: return QStringLiteral("GetNextDXF");
    case vcMOSS: return QStringLiteral("GetNextMOSS");
    case vcARCexport: return QStringLiteral("GetNextARC");
    default: return QString();
    }
}

bool CImport::readGuarded(const QString& reader, bool ignoreGoesOn, const std::function<bool()>& record)
{
    int32_t usrAction = 0;
    // Each pass takes a new snapshot of the positions and counters. After an ignored BNA record, a
    // retry of the next one thus goes back to that record's own start and not to the start of the
    // call.
    for (;;) {
        // Where the call started, so a retry reads the record again.
        const int64_t textAt = text_ ? text_->position() : 1;
        const int64_t midAt = mid_ ? mid_->position() : 1;
        const int32_t counter = recordCounter_, pendingCount = pendingCount_, pendingIndex = pendingIndex_;
        const int32_t dxfCounters[5] = {dxfEntityCount_, dxfIgnoredInserts_, dxfIgnoredCurves_, dxfIgnoredMultilines_,
                                        dxfIgnoredFaces_};
        bool result = false;
        bool first = true;
        const StepOutcome o = step(reader, usrAction, [&] {
            // The first run needs no restoring. A retry runs this body again and must undo what
            // the failed run moved, including the counters of skipped DXF entities, which would
            // otherwise count the same entity twice.
            if (!first) {
                if (text_) text_->seek(textAt);
                if (mid_) mid_->seek(midAt);
                recordCounter_ = counter;
                pendingCount_ = pendingCount;
                pendingIndex_ = pendingIndex;
                dxfEntityCount_ = dxfCounters[0];
                dxfIgnoredInserts_ = dxfCounters[1];
                dxfIgnoredCurves_ = dxfCounters[2];
                dxfIgnoredMultilines_ = dxfCounters[3];
                dxfIgnoredFaces_ = dxfCounters[4];
            }
            first = false;
            result = record();
        });
        if (o == StepOutcome::Done) return result;
        // The listener may have closed the file while it handled ImportError. The call then ends
        // here, whatever was replied.
        if (!isOpen_) return false;
        if (o == StepOutcome::Aborted) {
            FileClose();
            return false;
        }
        // Ignored: the BNA reader goes on with the next record, as long as
        // the failed one moved the input on; the others end the call.
        if (!ignoreGoesOn || !text_ || text_->position() == textAt) return false;
    }
}

bool CImport::GetNextVectorExt(QString& VcID, QString& VcName, int32_t& vcType, int32_t& vcNrOfSections,
                               std::vector<int32_t>& vcNrOfPnts, std::vector<TPointDouble>& vcPnts,
                               double& vcFilePosition, TRectDouble& vcExtent)
{
    if (!isOpen_) return false;
    Vector v{VcID, VcName, vcType, vcExtent, vcNrOfSections, vcNrOfPnts, vcPnts, vcFilePosition};
    for (;;) {
        bool result = false;
        switch (fileType_) {
        case vcBNA: result = readGuarded(readerName(), true, [&] { return GetNextBNA(v); }); break;
        case vcSHP: result = readGuarded(readerName(), false, [&] { return GetNextSHP(v); }); break;
        case vcMIF: result = readGuarded(readerName(), false, [&] { return GetNextMIF(v); }); break;
        case vcDXF: result = readGuarded(readerName(), false, [&] { return GetNextDXF(v); }); break;
        case vcMOSS: result = readGuarded(readerName(), false, [&] { return GetNextMOSS(v); }); break;
        // The ARC reader runs without readGuarded, so its errors go to the caller as vb::Error
        // instead of through ImportError. Its reprojection below is left unguarded in the same
        // way.
        case vcARCexport: result = text_ ? GetNextARC(v) : false; break;
        default: break;
        }
        // The record number replaces the ID when no field is selected, also when the reader
        // delivered nothing; a caller must go by the return value and not by a changed VcID.
        if (idAttribute_ == 0) VcID = QString::number(recordCounter_);
        if (nameAttribute_ == 0) VcName.clear();
        if (!result || !projection_) return result;
        // A vector whose points cannot be reprojected is reported as the
        // reader's failure and never handed out half transformed.
        auto reproject = [&] {
            reprojectOrRaise(vcPnts);
            reprojectExtentOrRaise(vcExtent);
        };
        if (fileType_ == vcARCexport) {
            reproject();
            return true;
        }
        int32_t usrAction = 0;
        const StepOutcome o = step(readerName(), usrAction, reproject);
        if (o == StepOutcome::Done) return true;
        if (o == StepOutcome::Aborted) {
            FileClose();
            return false;
        }
        // Reached when the client ignored a failed reprojection. A BNA file goes on with its next
        // vector through the outer loop; the other formats end the call, matching how readGuarded
        // treats an ignored record.
        if (fileType_ != vcBNA || !isOpen_) return false;
    }
}

bool CImport::GetNextVector(QString& VcID, QString& VcName, int32_t& vcType, int32_t& vcNrOfSections,
                            std::vector<int32_t>& vcNrOfPnts, std::vector<TPointDouble>& vcPnts, double& vcFilePosition)
{
    TRectDouble extent;
    return GetNextVectorExt(VcID, VcName, vcType, vcNrOfSections, vcNrOfPnts, vcPnts, vcFilePosition, extent);
}

// ---- visibility, reprojection and the file summary ---------------------------------------

void CImport::reprojectOrRaise(std::vector<TPointDouble>& points)
{
    // An empty list has nothing to transform and counts as success.
    if (points.empty()) return;
    if (!projection_->Reproject(int32_t(points.size()), points.data()))
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("CProjection::Reproject"), projection_->lastError());
}

void CImport::reprojectExtentOrRaise(TRectDouble& extent)
{
    // Works on a copy of two opposite corners, so the extent keeps its old values when the
    // projection fails and the error is raised.
    TPointDouble corners[2] = {{extent.xMin, extent.yMin}, {extent.xMax, extent.yMax}};
    if (!projection_->Reproject(2, corners))
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("CProjection::Reproject"), projection_->lastError());
    extent = {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
}

bool CImport::IsVectorVisible(const TRectDouble& Extent)
{
    if (!returnOnlyVisible_) return true;
    // The window is given in the projection of the vectors handed out, while the extent comes in
    // the file's coordinates. A copy is transformed for the comparison, because GetNextVectorExt
    // reprojects the vector's own extent later.
    TRectDouble e = Extent;
    if (projection_) reprojectExtentOrRaise(e);
    // Two boxes are apart only if one lies wholly beyond the other, so touching edges count as
    // visible: an extent of x 10 to 20 against a window of 20 to 30 passes both x tests.
    if (e.xMin > visibleExtent_.xMax) return false;
    if (e.xMax < visibleExtent_.xMin) return false;
    if (e.yMin > visibleExtent_.yMax) return false;
    if (e.yMax < visibleExtent_.yMin) return false;
    return true;
}

bool CImport::CountVectors()
{
    nrOfLines_ = nrOfPoints_ = nrOfPolygons_ = 0;
    summaryValid_ = false;
    if (!isOpen_) return false;
    try {
        if (fileType_ == vcSHP) {
            if (!shp_) return false;
            fileExtent_ = shapefile::headerBox(shp_->header());
            const int32_t count = int32_t(fileSize_);
            // A shape file has one type for all its records, stored at byte 32 of the header, so
            // the whole record count goes to a single kind. A MultiPoint record counts as one
            // point however many it holds.
            switch (shapefile::kindOfType(shapefile::le32(shp_->header(), 32))) {
            case shapefile::ShapeKind::Point:
            case shapefile::ShapeKind::MultiPoint: nrOfPoints_ = count; break;
            case shapefile::ShapeKind::Line: nrOfLines_ = count; break;
            case shapefile::ShapeKind::Polygon: nrOfPolygons_ = count; break;
            default: break;
            }
            summaryValid_ = true;
            return true;
        }
        // A second importer reads the file from its start, which leaves the reading position of
        // this one alone. It accepts all three kinds and ignores the visible window, so the counts
        // do not depend on the options set here. It gets no projection, so the extent stays in the
        // file's coordinates.
        CImport other;
        other.setReturnLines(true);
        other.setReturnPoints(true);
        other.setReturnPolygons(true);
        other.setReturnOnlyVisibleVectors(false);
        if (!other.FileOpen(filename_)) return false;
        QString id, name;
        int32_t type = 0, sections = 0;
        std::vector<int32_t> counts;
        std::vector<TPointDouble> points;
        double position = 0;
        TRectDouble extent;
        int32_t read = 0;
        while (other.GetNextVectorExt(id, name, type, sections, counts, points, position, extent)) {
            // The first vector replaces the extent instead of widening it, since fileExtent_ may
            // still hold the box of a file opened earlier.
            if (read++ == 0) {
                fileExtent_ = extent;
            } else {
                fileExtent_.xMin = std::min(fileExtent_.xMin, extent.xMin);
                fileExtent_.xMax = std::max(fileExtent_.xMax, extent.xMax);
                fileExtent_.yMin = std::min(fileExtent_.yMin, extent.yMin);
                fileExtent_.yMax = std::max(fileExtent_.yMax, extent.yMax);
            }
            switch (type) {
            case vc_point: ++nrOfPoints_; break;
            case vc_line: ++nrOfLines_; break;
            case vc_poly: ++nrOfPolygons_; break;
            default: ovnMap::showMessage(QStringLiteral("Programmers error, unknown vcType")); break;
            }
        }
        if (read > 0) summaryValid_ = true;
        return summaryValid_;
    } catch (const vb::Error&) {
        summaryValid_ = false;
        return false;
    }
}

// Counting happens at most once per open file if it succeeds; a failed count is tried again at the
// next query.
bool CImport::ensureSummary() { return isOpen_ && (summaryValid_ || CountVectors()); }

bool CImport::GetFileExtent(TRectDouble& Extent)
{
    if (!ensureSummary()) return false;
    TRectDouble e = fileExtent_;
    // The stored extent is kept unprojected and transformed at each query, so a projection set or
    // changed later needs no new count. A failing projection raises an error and leaves Extent
    // untouched.
    if (projection_) reprojectExtentOrRaise(e);
    Extent = e;
    return true;
}

// In these three, 0 can mean that the file has none of the kind, that no file is open or that the
// count failed.
int32_t CImport::GetLineCount() { return ensureSummary() ? nrOfLines_ : 0; }
int32_t CImport::GetPointCount() { return ensureSummary() ? nrOfPoints_ : 0; }
int32_t CImport::GetPolygonCount() { return ensureSummary() ? nrOfPolygons_ : 0; }

// ---- registration ----------------------------------------------------------------------

void CImport::registerImporter()
{
    auto& registry = com::ClassRegistry::instance();
    registry.add(com::classEntry<CImport>(CImport::CLSID, QStringLiteral("ovnMap.CImport")));
    registry.add(com::classEntry<CProjection>(CProjection::CLSID, QStringLiteral("ovnMap.CProjection")));
    ovnMap::setVectorImporter([] { return std::make_unique<CImport>(); });
}

namespace {
// The constant exists for its initialiser: the comma expression runs the registration when the
// library is loaded and then yields true.
const bool importerRegistered = (CImport::registerImporter(), true);
} // namespace
