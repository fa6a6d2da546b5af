#pragma once
// The rows of stored alternatives in the user's alternatives database:
// Alternatieven (one row per alternative), ProjectsInAlternative (one row
// per active project) and Targets (one row per single branch).
//
// Reading gives a complete copy of one alternative before anything in the
// program changes; a save or delete runs in one transaction, so a failure
// at any statement leaves the database as it was. Every value is bound.
// Databases of older program versions lack option fields of Alternatieven
// (1.01: Korvelin and DikeOver, 1.03: Korvelin2 and Korvelin3); reading and
// saving pass over the missing fields.
#include "main/alternatives/ExchangeFiles.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace dao {
class Database;
}

namespace alternatives {

// The option fields of Alternatieven, in this order: the three room options
// and the dike over-height option.
inline const std::array<QString, 4> kOptionFields = {QStringLiteral("Korvelin"), QStringLiteral("Korvelin2"),
                                                     QStringLiteral("Korvelin3"), QStringLiteral("DikeOver")};

// Which option fields the database's Alternatieven table has.
std::array<bool, 4> optionFieldsPresent(dao::Database& db);

// One stored alternative as read.
struct StoredAlternative {
    QString name;                                // "" when Null
    QString description;                         // "" when Null
    std::optional<int32_t> riverID;              // none when Null
    std::array<std::optional<bool>, 3> room;     // none: field missing or Null
    std::array<bool, 4> fieldPresent{};          // as optionFieldsPresent
    bool dikeOver = false;                       // false when missing or Null
    QStringList projectCodes;                    // in table order
    std::vector<BranchTarget> targets;           // in table order
};

// The alternative with that id; none when there is no such row.
std::optional<StoredAlternative> readStoredAlternative(dao::Database& db, int32_t id);

// What a save writes.
struct AlternativeRows {
    QString name;                                // stored as given (callers trim)
    QString description;
    int32_t riverID = 0;
    std::array<bool, 3> room{};
    bool dikeOver = false;
    QStringList activeCodes;
    std::vector<BranchTarget> targets;
};

// Saves as a new row (no id) or over the row `id` (its name and description
// stay as stored), then replaces its project and target rows: one
// transaction, rolled back and raised again on any failure. An overwrite of
// an id that no longer exists raises 3021. Returns the alternative's id.
int32_t storeAlternative(dao::Database& db, std::optional<int32_t> id, const AlternativeRows& rows);

// Deletes the rows of one alternative (targets, projects, then the
// alternative itself) in one transaction.
void deleteStoredAlternative(dao::Database& db, int32_t id);

// The id of the stored alternative with that name (names are stored
// trimmed, so the name is compared trimmed); none when there is none.
std::optional<int32_t> findAlternativeByName(dao::Database& db, const QString& name);

} // namespace alternatives
