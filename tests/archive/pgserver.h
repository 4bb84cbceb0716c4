// A PostgreSQL server of the test program's own: initdb and pg_ctl from Debian's postgresql
// package in a temporary folder, on a free port of 127.0.0.1, trusting local connections.
// Started once per test program, on first use; stopped at its end. The server refuses to
// run as root, so as root (CI) it runs as the user nobody through runuser.
#pragma once

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace qdl::testing {

// The server is built once, by Shared. The constructor does all the setup and stops at the first
// failure, recording the reason in m_problem and leaving m_running false.
class PgServer {
public:
    // The function-local static is built on the first call. Instance() records its address so that
    // StopIfStarted can reach it without ever constructing one.
    static PgServer& Shared() {
        static PgServer server;
        Instance() = &server;
        return server;
    }
    // Stops the server if this program started one; the test main calls it before the
    // application object goes.
    static void StopIfStarted() {
        if (Instance())
            Instance()->Stop();
    }

    bool IsRunning() const { return m_running; }
    // Why the server is not running (a skip names it).
    const QString& Problem() const { return m_problem; }
    // Whether the server's programs are missing (then tests skip; any other failure fails).
    bool BinariesMissing() const { return m_bin.isEmpty(); }
    int Port() const { return m_port; }
    static QString User() { return QStringLiteral("qdl"); }

    // A fresh, empty database; its name, or an empty string with Problem() set.
    QString CreateDatabase() {
        // The counter gives names qdl_test_1, qdl_test_2 and so on within one server. A failed
        // creation still uses up its number.
        const QString name = QStringLiteral("qdl_test_%1").arg(++m_databases);
        {
            // This connects as User(), with no password since initdb set trust, to the postgres
            // database that initdb creates. The named connection is removed again before
            // returning.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("qdl-pg-admin"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(m_port);
            db.setUserName(User());
            db.setDatabaseName(QStringLiteral("postgres"));
            QString error;
            if (!db.open())
                error = db.lastError().text();
            else if (QSqlQuery q(db); !q.exec(QStringLiteral("CREATE DATABASE ") + name))
                error = q.lastError().text();
            db.close();
            if (!error.isEmpty()) {
                m_problem = error;
                QSqlDatabase::removeDatabase(QStringLiteral("qdl-pg-admin"));
                return {};
            }
        }
        // This runs after the block, once the db handle has gone.
        QSqlDatabase::removeDatabase(QStringLiteral("qdl-pg-admin"));
        return name;
    }

    // The destructor covers programs that never call StopIfStarted. Stop returns at once if the
    // server is already stopped.
    ~PgServer() { Stop(); }

    void Stop() {
        if (!m_running)
            return;
        // The flag is cleared first, so an explicit Stop followed by the destructor runs pg_ctl
        // only once.
        m_running = false;
        // Immediate mode skips a clean shutdown, since the data folder is thrown away anyway; -w
        // waits until the server is gone.
        RunAsServerUser(m_bin + QStringLiteral("/pg_ctl"),
                        {QStringLiteral("-D"), Data(), QStringLiteral("-m"),
                         QStringLiteral("immediate"), QStringLiteral("-w"),
                         QStringLiteral("stop")});
    }

private:
    PgServer() {
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // This walks the folder names from the last in the listing backwards and keeps the first
        // one holding both pg_ctl and initdb.
        for (auto it = versions.rbegin(); it != versions.rend() && m_bin.isEmpty(); ++it) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
            if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable() &&
                QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
                m_bin = bin;
        }
        if (m_bin.isEmpty()) {
            m_problem = QStringLiteral("the PostgreSQL server is not installed (Debian package "
                                       "postgresql); scripts/deps.sh installs it");
            return;
        }
        if (!m_dir.isValid()) {
            m_problem = QStringLiteral("no temporary folder");
            return;
        }
        // initdb runs as nobody through runuser, so nobody must own the temporary folder in order
        // to create data inside it.
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("nobody");
            if (!user || ::chown(QFile::encodeName(m_dir.path()).constData(), user->pw_uid,
                                 user->pw_gid) != 0) {
                m_problem = QStringLiteral("cannot hand the server's folder to the user nobody");
                return;
            }
            m_asNobody = true;
        }
        m_port = FreePort();
        QString out;
        // -U makes User() the superuser, trust admits local connections without a password, and
        // --no-sync skips flushing to disk.
        if (!RunAsServerUser(m_bin + QStringLiteral("/initdb"),
                             {QStringLiteral("-D"), Data(), QStringLiteral("-A"),
                              QStringLiteral("trust"), QStringLiteral("-U"), User(),
                              QStringLiteral("-E"), QStringLiteral("UTF8"),
                              QStringLiteral("--no-sync")},
                             &out)) {
            m_problem = QStringLiteral("initdb failed: ") + out;
            return;
        }
        // The -o options go to the server itself: the chosen port, a socket folder inside the
        // temporary folder, -F to turn off fsync, and TCP only on loopback. -w waits until the
        // server accepts connections.
        if (!RunAsServerUser(m_bin + QStringLiteral("/pg_ctl"),
                             {QStringLiteral("-D"), Data(), QStringLiteral("-l"),
                              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                              QStringLiteral("-o"),
                              QStringLiteral("-p %1 -k %2 -F -c listen_addresses=127.0.0.1")
                                  .arg(m_port)
                                  .arg(m_dir.path()),
                              QStringLiteral("start")},
                             &out)) {
            m_problem = QStringLiteral("pg_ctl start failed: ") + out;
            return;
        }
        m_running = true;
    }

    // This pointer is kept apart from the server, so it stays null until Shared has built one.
    static PgServer*& Instance() {
        static PgServer* instance = nullptr;
        return instance;
    }

    QString Data() const { return m_dir.filePath(QStringLiteral("data")); }

    bool RunAsServerUser(const QString& program, const QStringList& args,
                         QString* output = nullptr) const {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(m_dir.path());
        // As root, this runs runuser -u nobody -- program args; otherwise the program starts
        // directly.
        if (m_asNobody)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                QStringLiteral("--"), program} +
                        args);
        else
            p.start(program, args);
        // This waits up to 120 s. A program that fails to start or crashes counts as a failure,
        // like a nonzero exit code.
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                        p.exitCode() == 0;
        if (output)
            *output = QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return ok;
    }

    // The zero-initialised sin_port asks the kernel for any free loopback port, which getsockname
    // then reads back. The socket is closed before the server binds that port, and 54329 is used
    // if any step fails.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 54329;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

    // Qt replaces XXXXXX with a unique suffix, and the folder is removed with this object by
    // default.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/qdl-pg-XXXXXX")};
    // This stays empty when no version folder has both programs, which is what BinariesMissing
    // reports.
    QString m_bin;
    QString m_problem;
    bool m_asNobody = false;
    bool m_running = false;
    int m_port = 0;
    int m_databases = 0;
};

} // namespace qdl::testing
