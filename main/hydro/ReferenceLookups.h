#pragma once
// The reference database's rows that the recomputation after a switch looks
// up: the task families, their data rows, the IVB matrix and the retention
// areas. They are read once per open reference database and kept in memory
// (the reference data do not change while the program runs); a switch then
// asks no query at all. Each lookup answers as the query it replaces did:
// the same rows in the same order (the stored order breaking ties), text
// keys compared without ASCII case (the columns' NOCASE), NULL matching no
// comparison and sorting first, text in a number column sorting after every
// number. A table that cannot be read raises the database's error at the
// first lookup that needs it, and is read again at the next one.
#include "vb/Variant.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace hydro {

// A row of "TaakStellingen" as the lookups hand it out.
struct TaskRow {
    vb::Variant Code;
    vb::Variant DeltaQ; // as the column reads (Single)
    vb::Variant DeltaH; // as the column reads (Double)
};

// The first task of the branch in the reference whose key (DeltaH when
// height, else DeltaQ) is not NULL and at least (high) or at most key,
// ordered by the key (ascending for high, descending otherwise).
std::optional<TaskRow> findTaskByKey(int32_t branch, bool height, double key, bool high, const QString& refID);
// The first partial task of the branch in the reference whose DeltaH is 0.
std::optional<TaskRow> findBaseTask(int32_t branch, const QString& refID);
// The first task of the branch, in any reference, whose DeltaQ is 0.
std::optional<TaskRow> findDischargeZeroTask(int32_t branch);
// The Value fields of a task's data rows ("TaakstellingenData"), ordered by
// KmCode descending and km ascending.
std::vector<vb::Variant> taskDataValues(const QString& code);

// A row of "IVBtakenMatrix2".
struct MatrixRow {
    vb::Variant Task;   // "IVB task"
    vb::Variant QWaal;  // as the column reads (Single)
    vb::Variant QNRijn; // "Q_nederrijn"
};
enum class Compare { Less, LessOrEqual, Equal, GreaterOrEqual, Greater };
enum class MatrixOrder { Stored, Ascending, Descending }; // by Q_Waal, then Q_nederrijn
std::optional<MatrixRow> findMatrixRow(Compare waal, double qWaal, Compare nederrijn, double qNRijn,
                                       const QString& refID, bool detentionOnly, MatrixOrder order);

// The code of the retention area (project type 15) on the branch that ends
// below km and begins furthest downstream (the highest begin).
std::optional<vb::Variant> findUpstreamRetention(int32_t branch, double km);

} // namespace hydro
