/*
 * Reads the stored alternatives, and the project codes of one of them, from the alternatives
 * database; each query is walked once, forward only, and copied into a plain list.
 */
#include "main/score/StoredAlternatives.h"

#include "dao/Dao.h"

namespace score {

std::vector<StoredAlternative> ReadStoredAlternatives(dao::Database& database)
{
    std::vector<StoredAlternative> list;
    auto rs = database.OpenRecordset(QStringLiteral("SELECT * FROM \"Alternatieven\" ORDER BY rowid"),
                                     dao::dbOpenForwardOnly);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        StoredAlternative a;
        a.AltID = rs->Value(QStringLiteral("AltID")).toLong();
        a.Name = rs->Value(QStringLiteral("Alternatief")).toString().trimmed();
        list.push_back(a);
    }
    return list;
}

QStringList ReadStoredProjectCodes(dao::Database& database, int32_t altID)
{
    QStringList codes;
    auto rs = database.OpenRecordset(
        QStringLiteral("SELECT * FROM \"ProjectsInAlternative\" WHERE \"AltID\" = ? ORDER BY rowid"),
        dao::dbOpenForwardOnly, {vb::Variant(altID)});
    // An id without rows gives an empty list, not an error. The codes are kept as stored,
    // untrimmed, unlike the names above.
    for (; !rs->IsEOF(); rs->MoveNext()) codes << rs->Value(QStringLiteral("ProjectCode")).toString();
    return codes;
}

} // namespace score
