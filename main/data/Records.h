#pragma once
// The reference data in memory: the records and the run-wide tables that the
// readers of the scenario database fill and the rest of the program reads
// (branches, river data per kilometre, tasks, trajectories, projects, areas,
// retention areas, photos, places, project types, on/off groups, project
// effects and the spreadsheet metadata).
//
// Arrays keep the bounds the program relies on (vb::Array raises 9 outside
// them): branch-indexed arrays run from glngFirstRiverID to the highest
// ordinary branch id; gudtRiverData alone from 0. Keyed collections are
// 1-based with keys compared without regard to case.
#include "vb/Array.h"
#include "vb/Collection.h"
#include "vb/Variant.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// ---- branches (combination branches have ids of 1000 and more) -------------

inline constexpr int32_t kFirstCombinationID = 1000;

struct RiverRecord {
    int16_t LastRiverID = 0;      // the highest ordinary branch id (same in every element)
    bool DataRead = false;        // river data loaded into gudtRiverData
    QString Name;
    float BeginKm = 0.0f;
    float EndKm = 0.0f;
    QString RIDup;                // upstream branch id as text
    QString RIDdown;              // downstream branch ids, comma separated
    float NormFlow = 0.0f;        // normative discharge of the current reference
    QString AreaCode;
    int16_t TaskCount = -1;       // tasks with task data; -1 without tasks
    int16_t TaskIndex = 0;        // selected task
    double ResultArea = 0.0;      // written by the water-level computation
};

struct DikeCostRecord {
    int16_t RiverID = 0;
    QString Side;                 // upper case; "B" stands for both sides
    float BeginKm = 0.0f;
    float EndKm = 0.0f;
    float Cost0to20 = 0.0f;
    float Cost20to60 = 0.0f;
    float Cost60to100 = 0.0f;
    float Cost100plus = 0.0f;
};

inline vb::Array<RiverRecord> gudtRivers;
inline vb::Array<DikeCostRecord> gudtDikeCosts;
// Key "K" + id; item "K<id>,<Name>,<member ids ...>".
inline vb::Collection<QString> gcolCombinations;

// ---- river data per kilometre point ---------------------------------------

struct RiverDataRecord {
    int16_t LastIndex = 0;                       // points 0..LastIndex; -1 without points
    vb::Array<QString> KmCode;
    vb::Array<double> RivKm;
    vb::Array<QString> AreaCode;
    std::array<vb::Array<float>, 3> Korvelin;    // rows 0..2, points 0..LastIndex
    vb::Array<double> DikeOverL;
    vb::Array<double> DikeOverR;
    vb::Array<double> DikeLenL;
    vb::Array<double> DikeLenR;
    vb::Array<QString> DikeStabilityL;
    vb::Array<QString> DikeStabilityR;
    vb::Array<double> DikeCostStabilizingL;
    vb::Array<double> DikeCostStabilizingR;
    vb::Array<float> Level;
    vb::Array<float> ResultingTask;              // computed by the water-level computation
    vb::Array<float> DistributionFactor;         // glngFirstRiverID..LastRiverID
    vb::Array<bool> BranchIncluded;              // glngFirstRiverID..LastRiverID
};

inline vb::Array<RiverDataRecord> gudtRiverData;

// ---- trajectories -----------------------------------------------------------

// Keys: the trajectory id formatted "00000"; items: the key / the name.
inline vb::Collection<QString> gcolTrajectIDs;
inline vb::Collection<QString> gcolTrajects;

// ---- tasks ------------------------------------------------------------------

inline const QString kTaskPlaceholder = QStringLiteral("wordt berekend");
inline const QString kToBeComputed = QStringLiteral("to be computed");

struct TaskListRecord {
    vb::Array<QString> Code;
    vb::Array<QString> Name;
    vb::Array<QString> Description;
    int16_t LastTaskIndex = -1;
    vb::Array<float> DeltaQ;
    vb::Array<double> TaskArea;
    bool TaskInitialised = false;
};

struct TaskValuesRecord {
    QString Code;
    vb::Array<float> Values;      // 0..LastIndex of the branch's river data
};

struct TaskDataRecord {
    vb::Array<TaskValuesRecord> Task;
    int16_t LastTaskIndex = -1;
};

inline vb::Array<TaskListRecord> gudtTasks;
inline vb::Array<TaskDataRecord> gudtTaskData;
// Largest extra discharge of the top branch (m3/s).
inline float gsngMaxDeltaQ = 3000.0f;

// ---- projects -----------------------------------------------------------------

inline constexpr int32_t kStateInactive = 1;
inline constexpr int32_t kStateActive = 2;
inline constexpr int32_t kStateBlocked = 4;

struct ProjectRecord {
    QString Code;
    int16_t RiverID = 0;
    float BeginKm = 0.0f;
    float EndKm = 0.0f;
    QString KmCode;
    QString Side;
    float Locsymbol2 = 0.0f;
    int16_t Type = 0;
    QString Name;
    QString Traject;
    int16_t NrPhotos = 0;
    int16_t Xmin = 0;
    int16_t Xmax = 0;
    int16_t Ymin = 0;
    int16_t Ymax = 0;
    QString Contour;
    QString VisVoor;
    QString VisNa;
    QString GroupCode;
    QString AreaCode;
    QString DefaultIn;
    bool HasContour = false;
    bool HasVisualisation = false;
    bool HasLandscape = false;
    // Indexes of the projects this one excludes, keyed by their codes.
    std::shared_ptr<vb::Collection<int32_t>> Conflicts;
    int32_t State = kStateInactive;
    int16_t BlockCount = 0;
    float RetentionFactor = 0.0f;
    vb::Array<vb::Variant> MetaValues;   // one per row of gudtSpreadData
};

inline vb::Array<ProjectRecord> gudtProjects;
// Item: a project's GroupCode; key: its Code.
inline vb::Collection<QString> gcolProjectGroups;

// ---- areas, retention areas, places, types -----------------------------------

inline vb::Collection<QString> gcolAreas;       // AreaDescription keyed by AreaCode
inline vb::Collection<QString> gcolAreaCodes;   // AreaCode keyed by itself

struct RetentionRecord {
    QString Code;
    QString Volume;
    double A = 0.0;
    double B = 0.0;
    double C = 0.0;
    double dQa = 0.0;
};

inline vb::Array<RetentionRecord> gudtRetention;
inline vb::Collection<int16_t> gcolRetention;   // index in gudtRetention keyed by Code

struct CityRecord {
    QString Code;
    QString Name;
    int32_t RiverID = 0;
    QString KmCode;
    double Km = 0.0;
    QString Side;
};

inline vb::Array<CityRecord> gudtCities;
inline vb::Array<QString> gstrTypeDescriptions;
inline vb::Array<uint8_t> gbytTypeSymbols;

// ---- photos -------------------------------------------------------------------

struct PhotoRecord {
    QString FileName;
    int16_t PixelsHor = 0;
    int16_t PixelsVert = 0;
    QString ProjCode;
    QString Short;
    QString Description;
    double X = 0.0;
    double Y = 0.0;
    double Angle = 0.0;
};

inline vb::Array<PhotoRecord> gudtPhotos;

// ---- on/off groups ------------------------------------------------------------

inline constexpr int kGroupCount = 10;

struct GroupRecord {
    std::shared_ptr<vb::Collection<QString>> ProjectCodes;   // none when no code is known
    QString GroupName;
    bool DefaultOn = false;
    bool SeparateEffects = false;
    bool SeparateColour = false;
};

// Indexed 1 to 10 (element 0 is not used).
inline std::array<GroupRecord, kGroupCount + 1> gudtGroups;
// The warning about switching off a member of a group is given.
inline bool gblnWarnGroupMember = false;

// ---- project effects ----------------------------------------------------------

struct BranchEffectRecord {
    vb::Array<float> Values;      // 0..LastIndex of the branch's river data
};

struct ProjectEffectRecord {
    bool Loaded = false;
    vb::Array<BranchEffectRecord> Branches;   // glngFirstRiverID..LastRiverID
};

inline vb::Array<ProjectEffectRecord> gudtProjectEffects;

// ---- spreadsheet and report metadata ----------------------------------------

struct SpreadDataRecord {
    QString Ref_Field;
    QString Ref_Table;
    int32_t ColNr = 0;
    int32_t ParentCol = 0;
    int16_t ColWidth = 0;
    QString Format;
    QString TabHdr;
    QString Descript;
    QString Unit;
    QString Cat;
    vb::Variant SIGNAL_VALUE{vb::Null{}};
    QString Calc_Spread;
    QString Calc_Report;
    vb::Variant MinSig{vb::Null{}};
    vb::Variant MaxSig{vb::Null{}};
};

// Entry 0 is an empty record; rows 1..n in reading order.
inline vb::Array<SpreadDataRecord> gudtSpreadData;
inline vb::Array<vb::Variant> gvarReportData;
inline vb::Array<int16_t> gintHeader;          // 0..levels; entry k: largest number at level k
inline vb::Array<QString> gstrHeader;          // 1..count: the category keys in report order
inline std::array<QString, 65> gstrCatPart;    // parts 1..count of the last split category
// Marker rows of the metadata (indexes into gudtSpreadData).
inline int16_t gintPanelRow = -1;
inline int16_t gintRunCostRow = 0;
inline int16_t gintZRVCostRow = 0;
// The cost columns the switching rules add up are the marker rows.
inline int16_t& gintTotalCostColumn = gintRunCostRow;
inline int16_t& gintZRVCostColumn = gintZRVCostRow;
// Spreadsheet column maps, sized here and owned by the main window.
inline vb::Array<int32_t> gintDisplayColumn;
inline vb::Array<int32_t> glngLogicalColumn;
inline vb::Array<int32_t> glngColumnWidth;

namespace data {
// Empties every table above (tests, and nothing else).
void resetTables();
} // namespace data
