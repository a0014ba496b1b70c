/*
 * Ties a transaction to a scope: a failed BEGIN leaves nothing to undo, and a failed COMMIT leaves
 * m_Done false, so the destructor still rolls back.
 */
#include "server/store/sqlite/SqliteTransaction.h"

#include "server/store/sqlite/SqliteDatabase.h"

namespace server {

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : m_Database(database) {
    m_Begun = m_Database.Prepare("BEGIN IMMEDIATE").Run();
}

SqliteTransaction::~SqliteTransaction() {
    if (m_Begun && !m_Done) m_Database.Prepare("ROLLBACK").Run();
}

bool SqliteTransaction::Commit() {
    if (!m_Begun || m_Done) return false;
    m_Done = m_Database.Prepare("COMMIT").Run();
    return m_Done;
}

}  // namespace server
