// The recent-file list's settings file as something else than a small regular file: the
// program neither waits on it nor reads it without end, and never replaces it.
#include "recentfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace qdl {

class RecentFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Three paths that are not regular files. A named pipe could block a reader, a link to
    // /dev/zero never ends when read, and a folder cannot be read as a file.
    void specialSettingsFileIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void specialSettingsFileIsLeftAlone() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Datalogger.ini"));
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            QVERIFY(QDir().mkpath(path));
        struct stat before {};
        // lstat rather than stat, so the link itself is recorded and not /dev/zero behind it.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &before), 0);

        RecentFiles recent(path);
        // Loading yields no entries without failing. Add must then report a store error instead of
        // writing.
        QVERIFY(recent.Files().isEmpty());
        recent.Add(dir.filePath(QStringLiteral("a.AsmData")));
        QVERIFY(!recent.StoreError().isEmpty());

        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
        // The same inode and mode show the path was neither removed nor replaced by a new file,
        // for example by a rename over it.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
    }
};

} // namespace qdl

QTEST_GUILESS_MAIN(qdl::RecentFilesTest)
#include "recentfiles_test.moc"
