#pragma once
// Discharge distribution and water-level computation: the branch topology,
// the water levels an alternative leaves along a branch, the task split at
// the two Rhine bifurcations with its partition step, the task lookups and
// their interpolation, the IJssel-delta task choice, the peak discharges and
// retention volumes, the retention reduction and distribution factors, the
// detention effect and the task of the IVB area, the task discharges of a
// branch, the unsafe dike length and dike costs and the dike information
// export.
//
// Everything runs on the user-interface thread and works on the shared
// tables of main/data/Records.h. Branch identifiers above 1000 are
// combination branches; the routines that need a single branch warn and
// return. Arithmetic that would give an infinity or NaN raises the runtime
// error instead (11 division by zero, 5 square root of a negative number,
// 6 overflow), so that a caller's handler reports it.
#include "main/data/Records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// ---- branch topology ---------------------------------------------------------

// The upstream branch of b (RIDup read as a number); -1 for a combination
// branch. A comma in RIDup ends the program with a message.
int16_t GetUpstreamBranch(int16_t b);
// The downstream branches of b in RIDdown order; empty for a combination
// branch or an empty RIDdown.
std::vector<int16_t> GetDownstreamBranches(int16_t b);

// ---- water levels --------------------------------------------------------------

// ResultingTask and ResultArea of branch r from task slot t (branches 0 and 1
// take slot 1, where the split leaves their computed task).
void ComputeRiverDataResults(int16_t t, int16_t r);

// ---- task lookup and interpolation ---------------------------------------------

// A profile along a branch (index 0..LastIndex); empty when not dimensioned.
using TaskProfile = vb::Array<float>;

float GetBaseTaskValue(int16_t a, int16_t b);
float GetOneBaseTaskValue(int16_t x);
QString GetHighProject(int16_t branch, const QString& field, float value);
QString GetLowProject(int16_t branch, const QString& field, float value);
float GetHighTaskValue(int16_t branch, const QString& field, float value);
float GetLowTaskValue(int16_t branch, const QString& field, float value);
TaskProfile GetTaskValuesByCode(const QString& code);
TaskProfile DetermineHeightResult(int16_t branch, float value, float low, float high, const TaskProfile& valuesLow,
                                  const TaskProfile& valuesHigh, bool same);
TaskProfile IpolTaskIntoCurrentData(float value, float low, float high, const TaskProfile& valuesLow,
                                    const TaskProfile& valuesHigh, int16_t last);

// The query text of the four key lookups as the trace log shows it.
QString TaskLookupQueryText(int16_t branch, const QString& field, float value, bool high);

// ---- task for distribution, split and partition ------------------------------------

// The upstream task profile from the governing height and the total extra
// discharge (lowered to gsngMaxDeltaQ when above it).
TaskProfile GetTaskForDistribution(int16_t upstream, int16_t governing, int16_t left, int16_t right, float height,
                                   float& totalDeltaQ);
void SplitTask(int16_t x);
void CalcTaskSplit(int16_t b);
void RealSchotten(int16_t u, bool computeFirst);
void ExcludeBranchAndDown(int16_t a, int16_t b);
void InheritExclusion(int16_t a, int16_t b);

// The states (1 inactive, 2 active) of SCHOT_PK_NL, SCHOT_PK_IJ and
// SCHOT_WL_IJ for the levels of branches 1 to 4.
std::array<int32_t, 3> PartitionStates(float l1, float l2, float l3, float l4);

// ---- IJssel delta ----------------------------------------------------------------

void CopyTaskFrom(int16_t b);
void InvisibleOptReference(int16_t b);

// ---- task discharges --------------------------------------------------------------

double QTaskUpward(int16_t b);
double QTaskDownward(int16_t b);
double QUpward(int16_t b);
double QDownward(int16_t b);

// ---- peak discharge and retention --------------------------------------------------

double QPiek(int32_t project, bool alone);
double QPiekRijn(int32_t project, bool alone);
double QPiekMaas(int32_t project, bool alone);
double Vtot(int32_t project, int32_t retention);
double GetHalfRetentionVolume(int32_t project, int32_t retention);
int32_t GetUpstreamProject(int16_t branch, float km);
// The query text of GetUpstreamProject as the old engine read it.
QString UpstreamProjectQueryText(int16_t branch, float km);

// The Meuse flood wave, rows 1..14 (index 0 unused), scaled to the peak q1:
// discharge levels and the wave volume above each level (million m3).
struct MeuseWave {
    std::array<double, 15> Q{};
    std::array<double, 15> T{};
    std::array<double, 15> V{};
};
MeuseWave MeuseWaveShape(double peak);

void UpdateRetentionFactors(int32_t project);
double fReduc(int32_t project);
double DeltaQ(int32_t project, bool alone);
void ResetDistributionFactor();

// ---- IVB area -------------------------------------------------------------------------

// Task values of the IVB branches: first index the branch 5..14, second the
// point 0..m.
struct IVBTaskArray {
    int lastPoint = -1;
    std::vector<float> values;   // (branch - 5) * (lastPoint + 1) + point
    bool dimensioned() const { return lastPoint >= 0 || !values.empty(); }
    float& operator()(int branch, int point);
    float operator()(int branch, int point) const;
    void ReDim(int last);
};

// Moments (day serials) of the last negative-discharge warnings: 0 the Waal,
// 1 the Neder-Rijn (2 unused). Reset to 1 January 1900 by SetGlobals.
inline std::array<double, 3> gdatLastIVBWarning{2.0, 2.0, 2.0};

void GetExactIVBTask(float QWaal, float QNRijn, IVBTaskArray& IVBTasks, QString& Description, const QString& RefID);
void IVBmainTaskNew();
void ComputeIVBDetention2();
// The exact-lookup query text for a pair and a reference.
QString IVBExactQueryText(float w, float n, const QString& refID);

// ---- dikes -------------------------------------------------------------------------

// The action level (m) above which a dike point is unsafe.
inline constexpr float kActionLevel = 0.05f;

int16_t GetDikeCostIndex(int16_t branch, float km, const QString& side);
void AddDikeRaisingCost(float exceedance, float length, float& c1, float& c2, float& c3, float& c4,
                        const int16_t& index, float& cost);
void UnsafeLength(int16_t branch, int16_t side, float& length, float& cost, float& instableLength,
                  float& stabilizingCost, const QString& areaCode);
void WriteDikeInfo(const QString& path);

namespace hydro {

// What the computations need of the main window. The main window installs
// its own when it exists; until then nothing is checked or shown.
class HydroHooks {
public:
    virtual ~HydroHooks() = default;
    // Item 2 of the options menu, "Gebruik dijk&overhoogtes", is checked.
    virtual bool useDikeOverheight() const { return false; }
    // The task option buttons optReference: how many there are, hiding one
    // and making one the chosen option (a missing element raises 9).
    virtual int optReferenceCount() const { return 0; }
    virtual void hideOptReference(int index) { (void)index; }
    virtual void chooseOptReference(int index) { (void)index; }
    // Unloads the main window (the dike export's Abort).
    virtual void unloadMainWindow() {}
};

HydroHooks& hooks();
void setHooks(std::shared_ptr<HydroHooks> hooks);

// Connects the scenario database's retention hook to UpdateRetentionFactors
// while no other hooks are installed there (the main window's own hooks call
// UpdateRetentionFactors themselves).
void connectDataHooks();

} // namespace hydro
