/*
 * Asks the database whether the table exists; a standard exception counts as no.
 */
#include "main/shell/SmallRoutines.h"

#include "dao/Dao.h"

#include <exception>

bool TableExists(dao::Database& database, const QString& name)
{
    try {
        return database.TableExists(name);
    } catch (const std::exception&) {
        return false;
    }
}
