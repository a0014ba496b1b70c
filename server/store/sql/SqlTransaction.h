#pragma once
// A write transaction; rolls back when dropped uncommitted. Its isolation
// means two requests never both read the old state and then both write.

namespace server {

class SqlConnection;

class SqlTransaction {
  public:
    // RowLocked: see SqlConnection::BeginRowLocked.
    enum class Kind { Serializable, RowLocked };

    explicit SqlTransaction(SqlConnection& connection, Kind kind = Kind::Serializable);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool Begun() const { return m_Begun; }
    bool Commit();

  private:
    SqlConnection& m_Connection;
    bool m_Begun = false;
    bool m_Done = false;
};

}  // namespace server
