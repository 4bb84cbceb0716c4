#include "databaseurl.h"

#include <QDir>
#include <QUrl>

namespace qdl::archive {

QString DatabaseTarget::Masked() const {
    if (kind == Kind::Sqlite)
        return sqlitePath;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    if (!password.isEmpty())
        url.setPassword(QStringLiteral("***"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(u'/' + name);
    return url.toString();
}

DatabaseTarget SqliteIn(const QString& archiveFolder) {
    DatabaseTarget target;
    target.sqlitePath = QDir(archiveFolder).filePath(QLatin1StringView(kSqliteFileName));
    return target;
}

std::optional<DatabaseTarget> ParsePostgresUrl(const QString& text, QString& error) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql" && url.scheme() != u"postgres")) {
        error = QStringLiteral("--database takes postgresql://user@host:port/name");
        return std::nullopt;
    }
    DatabaseTarget target;
    target.kind = DatabaseTarget::Kind::Postgres;
    target.host = url.host();
    target.port = url.port(5432);
    target.user = url.userName();
    target.password = url.password();
    target.name = url.path().mid(1);
    if (target.name.isEmpty() || target.name.contains(u'/')) {
        error = QStringLiteral("--database %1 names no database").arg(target.Masked());
        return std::nullopt;
    }
    return target;
}

} // namespace qdl::archive
