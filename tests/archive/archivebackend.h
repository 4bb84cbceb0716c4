// The index's tests run on both databases: SQLite in a temporary folder and PostgreSQL on
// the test program's own server (skipped only where the server is not installed).
#pragma once

#include "databaseurl.h"
#include "pgserver.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl::testing {

class ArchiveBackendTest : public ::testing::TestWithParam<archive::DatabaseTarget::Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        if (GetParam() == archive::DatabaseTarget::Kind::Sqlite) {
            m_target = archive::SqliteIn(m_dir.path());
            return;
        }
        PgServer& server = PgServer::Shared();
        if (server.BinariesMissing())
            GTEST_SKIP() << server.Problem().toStdString();
        ASSERT_TRUE(server.IsRunning()) << server.Problem().toStdString();
        const QString name = server.CreateDatabase();
        ASSERT_FALSE(name.isEmpty()) << server.Problem().toStdString();
        m_target.kind = archive::DatabaseTarget::Kind::Postgres;
        m_target.host = QStringLiteral("127.0.0.1");
        m_target.port = server.Port();
        m_target.user = PgServer::User();
        m_target.name = name;
    }

    // The URL the command line takes for this database ("" for SQLite).
    QString Url() const {
        if (m_target.kind == archive::DatabaseTarget::Kind::Sqlite)
            return {};
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
            .arg(m_target.user)
            .arg(m_target.port)
            .arg(m_target.name);
    }

    QTemporaryDir m_dir;
    archive::DatabaseTarget m_target;
};

inline std::string
BackendName(const ::testing::TestParamInfo<archive::DatabaseTarget::Kind>& info) {
    return info.param == archive::DatabaseTarget::Kind::Sqlite ? "Sqlite" : "Postgres";
}

} // namespace qdl::testing
