#pragma once
// The score table over stored alternatives: the builder's list of stored
// alternatives with the user's choice and their project lists, the score
// values per alternative and metadata row, their computation (each chosen
// alternative's projects switched on alone, everything recomputed, the
// report's category rules applied; under "ZRV" the partitions counted as
// the computation sets them, as when the alternative is opened) and the
// rows of the table.
//
// The current alternative is never lost: its project states are saved
// before the first stored alternative is switched on and put back, with the
// water levels recomputed, on every way out (normal end, Abort, an error, a
// fault in the metadata).
#include "vb/Array.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace forms {
class FlexGrid;
}

namespace score {

struct AlternativeRecord {
    int32_t AltID = 0;
    QString Name;
    bool Selected = false;
    // Element 0 stays empty; the stored codes follow from element 1.
    vb::Array<QString> ProjectCodes;
};

// A two-dimensional array with bounds 0..n by 0..m; error 9 outside.
template <class T>
class Matrix {
public:
    void ReDim(int32_t n, int32_t m)
    {
        n_ = n, m_ = m;
        cells_.assign(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(m + 1), T{});
    }
    int32_t UBound1() const { return n_; }
    int32_t UBound2() const { return m_; }
    T& operator()(int32_t k, int32_t r) { return cells_[index(k, r)]; }
    const T& operator()(int32_t k, int32_t r) const { return cells_[index(k, r)]; }

private:
    std::size_t index(int32_t k, int32_t r) const
    {
        if (k < 0 || k > n_ || r < 0 || r > m_) vb::raise(vb::err::SubscriptOutOfRange);
        return static_cast<std::size_t>(k) * static_cast<std::size_t>(m_ + 1) + static_cast<std::size_t>(r);
    }
    int32_t n_ = -1, m_ = -1;
    std::vector<T> cells_;
};

// The data the builder, the computation and the filling share.
struct ScoreBuilderData {
    // Element 0 holds no alternative; list position k is element k + 1.
    vb::Array<AlternativeRecord> gudtAlternatives;
    Matrix<vb::Variant> mvarScore;
    // Counts are 32-bit: a large data set never overflows one.
    Matrix<int32_t> mintScoreCount;

    int32_t count() const { return gudtAlternatives.isDimensioned() ? gudtAlternatives.UBound() : 0; }
};

// The highest metadata row (0 before the metadata are read).
int32_t HighestMetaRow();

// Rebuilds the list from the stored alternatives (none Selected, no codes)
// and dimensions the score arrays afresh. Returns the number of rows read.
int32_t FillAlternatives(ScoreBuilderData& data);

// Reads the stored project codes of every Selected record (the others get
// none). Writes the lines of the trace log.
void ReadProjectLists(ScoreBuilderData& data, int32_t largestID);

// Puts the score-table grid back to its design: one row, three columns, no
// fixed row, nothing in it.
void ResetScoreGrid(forms::FlexGrid& grid);

// Computes every Selected alternative, fills the grid's rows and restores
// the current alternative. False when the scope is refused, the run is
// aborted or the metadata hold a fault (each has shown its message).
// `details` is the scope dialog's request for detailed rows.
bool GetScoreData(ScoreBuilderData& data, forms::FlexGrid& grid, int32_t reportType, int32_t areaID, bool details);

// Writes the rows of the table into the grid (its columns are there).
// False, after its message, when the metadata hold a fault; the table is
// then given up.
bool FillScoreTable(const ScoreBuilderData& data, forms::FlexGrid& grid, bool details);

// The header row, widths and alignments over a filled grid; the name
// heights are measured with the grid's font. Columns are widened to their
// texts and the header row is as high as its tallest header needs
// (FitScoreTable). False when a step failed.
bool InitScoreTable(const ScoreBuilderData& data, forms::FlexGrid& grid);
// Widens every visible column to the widest text of its rows and to the
// longest word of its header (headers wrap), or to the widest line of a
// header with line breaks of its own; never narrows one.
void FitScoreColumns(forms::FlexGrid& grid);
// FitScoreColumns, then the header row as high as its tallest header needs
// (never lower than it is). Run again when a hidden column is shown.
void FitScoreTable(forms::FlexGrid& grid);

// The largest upstream task discharge over the single branches.
double ScoreQmax();

// The table's title for the scope (empty for an unknown type) and whether
// column 2, the current situation, is shown (1300 twips).
struct ScoreTitle {
    QString text;
    bool showCurrent = false;
};
ScoreTitle MakeScoreTitle(int32_t reportType, int32_t areaID, double qmax);

// The current-situation header: three lines.
QString CurrentSituationHeader();

} // namespace score
