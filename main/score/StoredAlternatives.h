#pragma once
// What the score table reads of the alternatives database: the stored
// alternatives in the order the database keeps them, and the project codes
// stored for one of them. Values are always bound, never pasted into SQL.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace dao {
class Database;
}

namespace score {

struct StoredAlternative {
    int32_t AltID = 0;
    QString Name; // trimmed
};

// Every row of table Alternatieven, in stored order.
std::vector<StoredAlternative> ReadStoredAlternatives(dao::Database& database);
// The ProjectCode of every row of ProjectsInAlternative for the id, in
// stored order.
QStringList ReadStoredProjectCodes(dao::Database& database, int32_t altID);

} // namespace score
