#pragma once
// BEGIN IMMEDIATE ... COMMIT; rolls back when dropped uncommitted. Taking the
// write lock up front means two requests never both read the old state and
// then both write.

namespace server {

class SqliteDatabase;

class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool Begun() const { return m_Begun; }
    bool Commit();

  private:
    SqliteDatabase& m_Database;
    bool m_Begun = false;
    bool m_Done = false;
};

}  // namespace server
