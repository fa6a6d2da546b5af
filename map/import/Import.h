#pragma once
// CImport: the importer of foreign vector files. One object has at most one
// file open: a BNA file, an ARC/INFO export file (E00), a MOSS file, a shape
// file (main file, its index and, when present, its dBASE table), a MapInfo
// interchange file (MIF with its MID rows) or a DXF drawing. It hands out
// the file's vectors one at a time (ID, name, type, sections, points,
// progress, extent), exposes the attribute fields, and converts the whole
// file into an own vector file of either generation (FileConvert: MPL3.0 or
// MVL4.0) with, for a shape file's table, a history file and a legend file
// beside it. A CProjection set on it reprojects every vector handed out.
//
// Failures are reported through ImportError (operation, message, reply):
// the reply 4 repeats the failing step, 5 goes on as each operation says,
// anything else gives the operation up. Progress of a conversion goes
// through ImportStatus (operation, 0..100, Cancel). Both are synchronous.
//
// Arrays that the interface numbers from 1 are std::vector here, element 0
// holding number 1.
#include "com/Object.h"
#include "map/contracts/Records.h"
#include "map/vector/VectorImport.h"
#include "vb/Array.h"
#include "vb/Event.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDbase;
class CProjection;
class QIODevice;
namespace shapefile {
class MainFile;
struct ShapeRecord;
} // namespace shapefile
namespace ovnimport {
class TextInput;
struct ImportHeader;
class IntermediateReader;
} // namespace ovnimport

enum vcFileType : int32_t { vcMPL = 0, vcBNA = 1, vcSHP = 2, vcARCexport = 3, vcMIF = 4, vcDXF = 5, vcMOSS = 6 };
enum vcVectorType : int32_t { vc_point = 1, vc_line = 2, vc_poly = 3, vc_arc = 4 };
enum vcSelectOpion : int32_t { vc_Unique = 0, vc_All = 1 };
enum vcPrecision : int32_t { vcSingle = 0, vcDouble = 1 };

class CImport : public virtual com::Object, public VectorImporter {
public:
    static constexpr com::Guid CLSID = com::guid("{3C1F7E52-9A0B-4D67-8E21-5B6A0F4D9C83}");
    static constexpr com::Guid IID = com::guid("{B7D04A19-62C5-4F3E-9B8A-1E7C25D0F6A4}");
    static constexpr com::Guid EventIID = com::guid("{5E92C3A7-0D4B-41F8-A6E3-8C17B94F2D05}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // The reply codes of ImportError.
    static constexpr int32_t kReplyAbort = 3;
    static constexpr int32_t kReplyRetry = 4;
    static constexpr int32_t kReplyIgnore = 5;

    CImport();
    ~CImport() override;
    CImport(const CImport&) = delete;
    CImport& operator=(const CImport&) = delete;

    // ---- options (kept across FileOpen and FileClose) ----------------------
    std::shared_ptr<CProjection> Projection() const { return projection_; }
    void setProjection(std::shared_ptr<CProjection> p) { projection_ = std::move(p); }
    int16_t ReportErrors() const { return reportErrors_; }
    void setReportErrors(int16_t v) { reportErrors_ = v; }
    bool MPLFixedExtent() const { return mplFixedExtent_; }
    void setMPLFixedExtent(bool v) { mplFixedExtent_ = v; }
    float xScaleMPL() const { return xScaleMPL_; }
    void setxScaleMPL(float v) { xScaleMPL_ = v; }
    float yScaleMPL() const { return yScaleMPL_; }
    void setyScaleMPL(float v) { yScaleMPL_ = v; }
    bool ReturnPolygons() const { return returnPolygons_; }
    void setReturnPolygons(bool v) { returnPolygons_ = v; }
    bool ReturnPoints() const { return returnPoints_; }
    void setReturnPoints(bool v) { returnPoints_ = v; }
    bool ReturnLines() const { return returnLines_; }
    void setReturnLines(bool v) { returnLines_ = v; }
    // "4.0" when the text holds "4.", else "3.0"; empty until first set.
    // Empty and "4.0" convert to MVL4.0, "3.0" to MPL3.0.
    QString MPLFormat() const { return mplFormat_; }
    void setMPLFormat(const QString& v);
    bool ReturnOnlyVisibleVectors() const { return returnOnlyVisible_; }
    void setReturnOnlyVisibleVectors(bool v) { returnOnlyVisible_ = v; }
    // The fixed extent of the writers; they may enlarge it.
    TRectSingle MPLExtent() const { return mplExtent_; }
    void setMPLExtent(const TRectSingle& v) { mplExtent_ = v; }
    // The window of the visibility rule, in the projection of the vectors
    // handed out; stored as given.
    void setVisibleExtent(const TRectDouble& v) { visibleExtent_ = v; }
    bool ImportAttributes() const { return importAttributes_; }
    void setImportAttributes(bool v) { importAttributes_ = v; }
    // ArcView legend files, each name followed by a zero character.
    QString ImportAvlFiles() const { return importAvlFiles_; }
    void setImportAvlFiles(const QString& v) { importAvlFiles_ = v; }
    bool IgnoreZeroID() const { return ignoreZeroID_; }
    void setIgnoreZeroID(bool v) { ignoreZeroID_ = v; }
    // The attribute field (from 1) that gives the IDs or names; 0: IDs are
    // record numbers, vectors have no name. A value above NrOfAttributes is
    // ignored.
    int32_t IDAttribute() const { return idAttribute_; }
    void setIDAttribute(int32_t v);
    int32_t NameAttribute() const { return nameAttribute_; }
    void setNameAttribute(int32_t v);

    // ---- the open file ----------------------------------------------------
    // Opens a file by its extension (bna, e00, mif, shp, dxf, mos, in any
    // case; mpl is refused with an ImportError). False for another
    // extension, an E00 file that holds no arcs, an index without the shape
    // file code, a MIF file not delimited by commas (after a message box),
    // or a failure the client did not ignore.
    bool FileOpen(const QString& Filename) override;
    // Always true; options and attribute fields stay.
    bool FileClose() override;
    QString Filename() const { return filename_; }
    // Writes the open file's vectors as an own vector file (FileOut must end
    // in "mpl"), through ImportStatus and ImportError. True when FileOut
    // exists afterwards, which is how the caller judges success.
    bool FileConvert(const QString& FileOut) override;

    int32_t NrOfAttributes() const { return nrOfAttributes_; }
    // The name of field Index (from 1), "" outside 1..NrOfAttributes.
    QString AttributeField(int16_t Index) const;
    // True for an open shape file with an open table.
    bool AttributesPresent() const;
    // The trimmed text of field Index of the table's current record (the
    // last shape handed out, or the last record GetAttributeValues visited)
    // as a String; an invalid QVariant (Empty) otherwise.
    QVariant AttributeValue(int16_t Index) const;
    // The values of field Index over all records: vc_All all of them
    // trimmed, vc_Unique the distinct ones (without regard to case) untrimmed
    // in first-met order. RecordValues is numbered from 1.
    bool GetAttributeValues(int32_t Index, int32_t& NrOfRecords, vb::Array<QString>& RecordValues,
                            vcSelectOpion SelectOption = vc_Unique);
    // For a DXF file one line per kind of entity skipped, else a fixed text
    // ("" when no file is open).
    QString GetLastErrorMessage() const;

    // The next vector of the open file; false at its end, after a failure,
    // and when no file is open (the arguments are then left as they were).
    bool GetNextVectorExt(QString& VcID, QString& VcName, int32_t& vcType, int32_t& vcNrOfSections,
                          std::vector<int32_t>& vcNrOfPnts, std::vector<TPointDouble>& vcPnts, double& vcFilePosition,
                          TRectDouble& vcExtent);
    bool GetNextVector(QString& VcID, QString& VcName, int32_t& vcType, int32_t& vcNrOfSections,
                       std::vector<int32_t>& vcNrOfPnts, std::vector<TPointDouble>& vcPnts, double& vcFilePosition);

    // ---- the file summary (for the library's own classes) -------------------
    // Computed at the first query after a file was opened: a shape file from
    // its headers, another file by reading it through a second importer.
    bool GetFileExtent(TRectDouble& Extent);
    int32_t GetLineCount();
    int32_t GetPointCount();
    int32_t GetPolygonCount();
    TRectDouble GetVisibleExtent() const { return visibleExtent_; }

    // ---- events --------------------------------------------------------------
    // msgOperation, percComplete, Cancel.
    vb::Event<QString&, int16_t&, bool&> ImportStatus;
    // msgOperation, msgError, usrAction.
    vb::Event<QString&, QString&, int32_t&> ImportError;

    // Registers "ovnMap.CImport" and "ovnMap.CProjection" and installs the
    // importer for the vector layer; loading the library does it too.
    static void registerImporter();

private:
    struct Vector; // the reader's output arguments
    // One attribute legend: its field and, for classes 1..C (entry 0
    // unused), labels, lower and upper limits and colours (no colours when
    // Colors holds entry 0 alone).
    struct Legend {
        QString Field;
        std::vector<QString> Labels{QString()};
        std::vector<double> Minimum{0.0}, Maximum{0.0};
        std::vector<int32_t> Colors{0};
    };

    // A step of an operation: a failure raises ImportError with the
    // operation's reply variable; the reply decides.
    enum class StepOutcome { Done, Ignored, Aborted };
    StepOutcome step(const QString& operation, int32_t& usrAction, const std::function<void()>& body);

    // Readers: each hands out one vector per call.
    bool GetNextBNA(Vector& v);
    bool GetNextMOSS(Vector& v);
    bool GetNextARC(Vector& v);
    bool GetNextSHP(Vector& v);
    bool GetNextMIF(Vector& v);
    bool GetNextDXF(Vector& v);
    // Runs one reader's record loop under its error protocol: retry
    // re-reads the record from where it started, ignore goes on with the
    // next record (BNA) or ends the call (the others).
    bool readGuarded(const QString& reader, bool ignoreGoesOn, const std::function<bool()>& record);
    QString readerName() const;

    // Opening, by format; each throws on a failure.
    void openText(const QString& file);
    void openBNA();
    bool openE00();
    bool openMIF(const QString& file, int32_t& usrAction, bool& refused);
    bool openSHP(const QString& file, int32_t& usrAction, bool& failed);
    void openDXF();

    // Shape records.
    bool fetchShapeRecord(Vector& v);
    void shapeIdentity(Vector& v);
    // MIF objects.
    bool mifObject(const QString& lineText, Vector& v, bool& accept, bool& attributesDue);
    void mifReadAttributes(Vector& v);
    void mifSkipCollection(int32_t parts);
    // DXF entities.
    void dxfPair(bool keepCodeLine = false);
    bool dxfEntity(std::string_view name, Vector& v);
    const QString& dxfLayerText();

    // Visibility and reprojection.
    bool IsVectorVisible(const TRectDouble& Extent);
    void reprojectOrRaise(std::vector<TPointDouble>& points);
    void reprojectExtentOrRaise(TRectDouble& extent);
    bool CountVectors();
    bool ensureSummary();

    // Conversion.
    void convertRead(QIODevice& intermediate, ovnimport::ImportHeader& header, bool& cancel, int32_t& usrAction,
                     bool& failed);
    void appendRecord(QIODevice& intermediate, const QString& id, const QString& name, int32_t type,
                      const std::vector<int32_t>& sections, const std::vector<TPointDouble>& points, int32_t total);
    void captureAttributes(const QString& id, const QString& name);
    void WriteMPL3File(QIODevice& intermediate, ovnimport::ImportHeader& header, const QString& FileOut, bool& Cancel);
    void WriteMVL4File(QIODevice& intermediate, ovnimport::ImportHeader& header, const QString& FileOut, bool& Cancel);
    bool writerProgress(int32_t i, int32_t n, int32_t& last, const QString& FileOut, bool& Cancel);
    void writeHistoryFile(const QString& file);

    // Companions.
    void ReadAvlLegends(const QString& AvlFiles);
    void BuildAttributeLegends();
    void WriteLegendFile(const QString& LegendFile);
    int32_t legendClassOf(int32_t legend, const QString& text) const;

    // ---- options ----
    std::shared_ptr<CProjection> projection_;
    int16_t reportErrors_ = 0;
    bool mplFixedExtent_ = false;
    float xScaleMPL_ = 0, yScaleMPL_ = 0;
    bool returnPolygons_ = true, returnPoints_ = true, returnLines_ = true;
    QString mplFormat_;
    bool returnOnlyVisible_ = false;
    TRectSingle mplExtent_;
    TRectDouble visibleExtent_;
    bool importAttributes_ = false;
    QString importAvlFiles_;
    int32_t idAttribute_ = 0, nameAttribute_ = 0;
    bool ignoreZeroID_ = false;

    // ---- the open file ----
    bool isOpen_ = false;
    vcFileType fileType_ = vcMPL;
    QString filename_;
    std::unique_ptr<ovnimport::TextInput> text_;  // BNA, E00, MIF, DXF, MOSS
    std::unique_ptr<shapefile::MainFile> shp_;    // a shape file's main file
    int64_t fileSize_ = 0;                        // bytes; shape records for a shape file
    int32_t recordCounter_ = 0;
    int32_t nrOfAttributes_ = 0;
    std::vector<QString> attributeFieldNames_;
    std::shared_ptr<CDbase> dbf_;
    std::vector<int64_t> shxOffsets_;
    std::unique_ptr<shapefile::ShapeRecord> shpRecord_;
    int32_t pendingCount_ = 0, pendingIndex_ = 0;
    std::vector<float> attrValues_;               // record by record, fields fastest
    std::vector<int32_t> attrRecordIDs_;
    std::vector<QString> attrRecordNames_;
    std::unique_ptr<ovnimport::TextInput> mid_;
    QChar mifDelimiter_ = QChar(' ');
    // The last pair read: the code as a number (and its line as read while
    // the file is opened), the value line as read in the input's window,
    // valid until the next pair is read (Windows-1252 bytes; only names
    // become text).
    int32_t dxfCode_ = 0;
    std::string dxfGroupCode_;
    std::string_view dxfValue_;
    // An entity's layer and text, its polyline's vertices, and the layer's
    // text of the last vector handed out (kept while the layer stays).
    std::string dxfLayer_, dxfText_, dxfLayerOfText_;
    QString dxfLayerText_;
    std::vector<TPointDouble> dxfVertices_;
    int32_t dxfEntityCount_ = 0, dxfIgnoredInserts_ = 0, dxfIgnoredCurves_ = 0, dxfIgnoredMultilines_ = 0,
            dxfIgnoredFaces_ = 0;
    vcPrecision e00Precision_ = vcSingle;

    // ---- conversion ----
    int32_t idByteTotal_ = 0, nameByteTotal_ = 0, namedVectorCount_ = 0;
    std::vector<Legend> legends_;          // entry 0 stays empty
    std::vector<int32_t> fieldLegendIndex_; // per table field, from field 1

    // ---- file summary ----
    TRectDouble fileExtent_;
    int32_t nrOfLines_ = 0, nrOfPoints_ = 0, nrOfPolygons_ = 0;
    bool summaryValid_ = false;
};
