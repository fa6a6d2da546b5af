#pragma once
// The scenario database: the readers of the reference database, the
// spreadsheet and report metadata with its formula evaluator, the project
// effects, the on/off groups of the alternatives database and the rules by
// which projects are switched on and off. Everything runs on the
// user-interface thread and works on the tables of data/Records.h.
//
// Messages go through the language object and the prompt service; fatal
// data errors end the program through EndApplication(false).
#include "main/data/Records.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace dao {
class Database;
}

// ---- references, photos, field readers, dike lengths ------------------------

void GetReference();
void GetPhotoData();
// Summed dike length (km) of one bank ("L" or "R") of a branch in the current
// reference; with an area code only the points of that area count.
double GetDikeLengthSum(int16_t riverID, const QString& bank, const QString& areaCode = QString());

// ---- hydraulic data ----------------------------------------------------------

void GetRiverInfo(const QString& strRefID);
void GetRiverData(int16_t riverID);
void GetTrajects();
void GetTaskInfo(const QString& strRefID);
void DimensionTaskArrays();
void GetTaskData(bool blnDimension);
void ReadGlobalHydraulicData();

// ---- project data --------------------------------------------------------------

void ReadGlobalProjectRelatedData();

// ---- metadata ---------------------------------------------------------------------

void GetSpreadData();
vb::Variant NullToDefault(const vb::Variant& value, const QString& typeName);
// Splits a dotted category text into gstrCatPart(1..count); writes the text
// back trimmed.
void SplitCategory(QString& text, int16_t& count);
void subFillHeaders();
vb::Variant LookUpdata(const QString& code, const QString& table, const QString& field);
// The value of a metadata formula for a project (see the evaluator's rules
// in MetaSpread.cpp). A formula that reaches its own row again raises 28
// (out of stack space) instead of recursing without end.
vb::Variant EvaluateFormula(const QString& formula, int32_t project, const vb::Variant& current);

// ---- project effects and branch lists -------------------------------------------

void GetProjectData(int32_t project, const QString& code);
int16_t GetIndexForKm(const QString& code, int16_t riverID, const QString& kmCode, float km, int16_t start);
// Branch lists are 1-based; an empty vector (no bounds) when nothing matched.
using BranchList = vb::Array<int16_t>;
BranchList RiversInArea(const QString& areaCode);
BranchList RiversInTraject(const QString& trajectID);
bool RiverIsInArea(int16_t riverID, const BranchList& list);

// ---- on/off groups -----------------------------------------------------------------

void CheckAndCreateOnOff();
void ReadOnOffGroup(int16_t n);
// Creates a new, empty alternatives database (the file must not exist).
std::shared_ptr<dao::Database> CreateAlternativesDatabase(const QString& path);

// ---- switching rules ------------------------------------------------------------------

void ChangeProjectState(int32_t project);
void MakeProjectActive(int32_t project);
void MakeProjectInactive(int32_t project);
// Whether the cost totals count the partition projects: not under the
// reference "ZRV", where the partition computation sets their states itself
// after every switch and their costs are counted where the partition is
// (reports, score tables).
bool PartitionCostsCounted();
// Brings the cost totals in line with a change of reference: the costs of
// the active partition projects join them when the partitions become the
// user's to switch, and leave them when the computation takes them over.
// Call after gstrRefID changed from previousRefID.
void RebookPartitionCosts(const QString& previousRefID);
bool WouldHaveConflict(int32_t project);
// 1: every known project active; 2: none active; 0: mixed, none known or no list.
int16_t GetListState(const vb::Collection<QString>* codes);
int32_t GetProjectIndex(const QString& code);
int32_t GetRetentionIndex(int32_t project);
bool HasContour(int32_t project);
bool ProjectInSelection(int32_t project, int32_t kind, int16_t value);
