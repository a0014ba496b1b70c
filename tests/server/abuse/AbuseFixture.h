#pragma once
// Shared by the abuse tests: a server started with the settings a test
// names, clients from chosen loopback addresses, and a look into the
// server's database to see what was written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/Answer.h"
#include "tests/server/support/TestServer.h"

namespace abusetest {

using servertest::TestClient;
using servertest::TestServer;

class AbuseTest : public ::testing::Test {
  protected:
    void StartServer(servertest::TestServerOptions options) {
        m_Server = std::make_unique<TestServer>(std::move(options));
        ASSERT_TRUE(m_Server->Start()) << m_Server->Error() << m_Server->Log();
    }

    TestClient ClientFrom(const std::string& source) const {
        TestClient client = m_Server->Client();
        client.SetSourceAddress(source);
        return client;
    }

    // "command?result&payload" of an answer, or what went wrong.
    static std::string Line(const std::optional<protocol::AnswerLine>& answer, const TestClient& client) {
        if (!answer) return "(no answer: " + client.LastError() + ")";
        return answer->command + "?" + answer->result + "&" + answer->payload;
    }

    // One number the server's database answers, read beside the running server.
    long long Count(const std::string& sql) const {
        sqlite3* db = nullptr;
        long long value = -1;
        if (sqlite3_open_v2(m_Server->DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                value = sqlite3_column_int64(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }

    // Lines of the server's log that hold `piece`.
    long CountLogLines(const std::string& piece) const {
        const std::string log = m_Server->Log();
        long lines = 0;
        for (std::size_t at = log.find(piece); at != std::string::npos; at = log.find(piece, at + 1)) ++lines;
        return lines;
    }

    // The test's own open-file limit, raised to at least `wanted` when the hard limit allows.
    static bool RaiseOwnFileLimit(rlim_t wanted) {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
        if (limit.rlim_cur >= wanted) return true;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) return false;
        limit.rlim_cur = wanted;
        return setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Server->Port()); }

    std::unique_ptr<TestServer> m_Server;
};

}  // namespace abusetest
