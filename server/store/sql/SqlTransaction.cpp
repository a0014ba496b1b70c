/*
 * Begins a transaction on construction and, unless Commit succeeded, rolls it back on destruction,
 * so a caller can leave early by a plain return.
 */
#include "server/store/sql/SqlTransaction.h"

#include "server/store/sql/SqlConnection.h"

namespace server {

SqlTransaction::SqlTransaction(SqlConnection& connection, Kind kind) : m_Connection(connection) {
    m_Begun = kind == Kind::RowLocked ? m_Connection.BeginRowLocked() : m_Connection.BeginWrite();
}

SqlTransaction::~SqlTransaction() {
    if (m_Begun && !m_Done) m_Connection.Rollback();
}

bool SqlTransaction::Commit() {
    if (!m_Begun || m_Done) return false;
    // A failed commit leaves m_Done false, so the destructor still rolls back.
    m_Done = m_Connection.Commit();
    return m_Done;
}

}  // namespace server
