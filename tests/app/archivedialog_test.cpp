// File > "Open from Archive...": the menu entry, the list of an archive's downloads newest
// first, and the chosen one opened as a data window.
#include "archivedialog.h"
#include "archivestore.h"
#include "fakeprompts.h"
#include "ids.h"
#include "mainframe.h"
#include "sampledoc.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace qdl::testing {

using namespace ids::mainframe;

class ArchiveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheDownloadsAndOpensTheChosenOne();
    void anEmptyPlaceSaysSo();
};

void ArchiveDialogTest::listsTheDownloadsAndOpensTheChosenOne() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Archive"));
    archive::ArchiveStore store(folder, archive::SqliteIn(folder));
    QVERIFY(!store.CheckWritable());
    CDataloggerDoc older = MakeDoc(QStringLiteral("W4_00001"), 2, {{50, 10}});
    CDataloggerDoc newer = MakeDoc(QStringLiteral("K63_00002"), 1, {{70, 60}});
    QCOMPARE(store
                 .Archive(older, QStringLiteral("W4_00001"), QStringLiteral("W4 a"),
                          QDateTime::fromSecsSinceEpoch(1700000000))
                 .kind,
             archive::ArchiveResult::Kind::Archived);
    QCOMPARE(store
                 .Archive(newer, QStringLiteral("K63_00002"), QStringLiteral("K63 b"),
                          QDateTime::fromSecsSinceEpoch(1700000600))
                 .kind,
             archive::ArchiveResult::Kind::Archived);

    CMainFrame::Options options;
    PromptLog log;
    options.sysfsRoot = dir.filePath(QStringLiteral("sys"));
    options.recentFilesPath = dir.filePath(QStringLiteral("config/Datalogger.ini"));
    options.prompts = std::make_unique<FakePrompts>(log);
    CMainFrame frame(std::move(options));
    frame.show();
    QAction* entry = frame.Action(kCmdOpenFromArchive);
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    QVERIFY(frame.menuBar()->actions().front()->menu()->actions().contains(entry));

    ArchiveDialog dialog(folder, &frame);
    QCOMPARE(dialog.DownloadCount(), 2);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("archiveDownloads"));
    QVERIFY(table);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("K63_00002"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("70"));
    QCOMPARE(dialog.ChosenFile(), folder + QStringLiteral("/K63_00002/K63 b.AsmData"));
    table->selectRow(1);
    const QString chosen = dialog.ChosenFile();
    QCOMPARE(chosen, folder + QStringLiteral("/W4_00001/W4 a.AsmData"));
    QVERIFY(frame.OpenDocumentFile(chosen));
    QVERIFY(frame.ActiveDocument());
}

void ArchiveDialogTest::anEmptyPlaceSaysSo() {
    QTemporaryDir dir;
    ArchiveDialog dialog(dir.filePath(QStringLiteral("none")));
    QCOMPARE(dialog.DownloadCount(), 0);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("archiveStatus"))
                ->text()
                .startsWith(QStringLiteral("No archive")));
}

} // namespace qdl::testing

QTEST_MAIN(qdl::testing::ArchiveDialogTest)
#include "archivedialog_test.moc"
