// File > "Open from Archive...": the menu entry, the list of an archive's downloads newest
// first, and the chosen one opened as a data window.
#include "archivedialog.h"
#include "archivestore.h"
#include "datafile.h"
#include "fakeprompts.h"
#include "ids.h"
#include "mainframe.h"
#include "sampledoc.h"
#include "segmentstatistics.h"
#include "tabframe.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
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
    void opensALoggersHistoryAsOneWindow();
    void historyLeavesOutWhatCannotBeRead_data();
    void historyLeavesOutWhatCannotBeRead();
    void aSavedHistoryReopensAsItWas();
};

namespace {

constexpr auto kHistoryLogger = u"590B_00007";

// A 590B download of count samples a minute apart from 12:mm of 2026-01-10; sample k
// reads base + k (and that plus 0.5 on the humidity channel).
CDataloggerDoc HistoryDownload(int minute, std::uint32_t count, float base, int channels = 2) {
    CDataloggerDoc doc = MakeDoc(QString::fromUtf16(kHistoryLogger), channels,
                                 {{count, 60, {2026, 1, 10, 12, minute, 0}}});
    for (std::uint32_t k = 0; k < count; ++k)
        for (int c = 0; c < channels; ++c)
            doc.Value(k, c) = base + static_cast<float>(k) + 0.5f * static_cast<float>(c);
    ComputeAllStatistics(doc);
    return doc;
}

// An archive with two overlapping downloads of one logger: the older from 12:00 to 12:19,
// the newer from 12:10 to 12:29. Returns the two data files, older first.
QStringList ArchiveTwoOverlapping(const QString& folder) {
    archive::ArchiveStore store(folder, archive::SqliteIn(folder));
    QStringList files;
    CDataloggerDoc older = HistoryDownload(0, 20, 100);
    CDataloggerDoc newer = HistoryDownload(10, 20, 500);
    const QString name = QString::fromUtf16(kHistoryLogger);
    files << store
                 .Archive(older, name, QStringLiteral("590B a"),
                          QDateTime::fromSecsSinceEpoch(1768042800))
                 .path;
    files << store
                 .Archive(newer, name, QStringLiteral("590B b"),
                          QDateTime::fromSecsSinceEpoch(1768044600))
                 .path;
    return files;
}

struct FrameRig {
    explicit FrameRig(const QTemporaryDir& dir) {
        CMainFrame::Options options;
        options.devices.sysfsRoot = dir.filePath(QStringLiteral("sys"));
        options.recentFilesPath = dir.filePath(QStringLiteral("config/Datalogger.ini"));
        options.prompts = std::make_unique<FakePrompts>(log);
        frame = std::make_unique<CMainFrame>(std::move(options));
        frame->show();
    }
    PromptLog log;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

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
    options.devices.sysfsRoot = dir.filePath(QStringLiteral("sys"));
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
    // A screen reader names every control the keyboard reaches.
    dialog.show();
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(iface && !iface->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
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

// The button opens the chosen row's logger's history: one window holding both downloads,
// the newer one's samples where they overlap.
void ArchiveDialogTest::opensALoggersHistoryAsOneWindow() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Datalogger Archive"));
    QCOMPARE(ArchiveTwoOverlapping(folder).size(), 2);
    FrameRig rig(dir);
    // Through the menu, on the archive in the home folder.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<ArchiveDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* history = dialog->findChild<QPushButton*>(QStringLiteral("openHistory"));
        QVERIFY(history);
        QCOMPARE(history->text(), QStringLiteral("Open &History"));
        QVERIFY(history->isEnabled()); // the newest row is chosen at the start
        dialog->findChild<QTableWidget*>(QStringLiteral("archiveDownloads"))->selectRow(1);
        clicked = true;
        history->click();
    });
    rig.frame->Action(kCmdOpenFromArchive)->trigger();
    qputenv("HOME", home);
    QVERIFY(clicked);
    QVERIFY(rig.log.messages.isEmpty());

    DataDocument* doc = rig.frame->ActiveDocument();
    QVERIFY(doc);
    QCOMPARE(rig.frame->Template().Documents().size(), std::size_t{1});
    QCOMPARE(doc->Title(), QStringLiteral("590B_00007 history"));
    QCOMPARE(rig.frame->ActiveFrame()->parentWidget()->windowTitle(),
             QStringLiteral("590B_00007 history"));
    const CDataloggerDoc& data = doc->Data();
    // 12:00-12:09 of the older download, then 12:10-12:29 of the newer, one run.
    QCOMPARE(data.SampleCount(), 30u);
    QCOMPARE(data.SegmentCount(), 1u);
    QCOMPARE(data.m_segments[0].sampleCount, 30u);
    QCOMPARE(data.m_segments[0].start.minute, std::uint8_t{0});
    QCOMPARE(data.Value(9, 0), 109.0f);  // 12:09, only the older has it
    QCOMPARE(data.Value(10, 0), 500.0f); // 12:10, both have it: the newer's stands
    QCOMPARE(data.Value(10, 1), 500.5f);
    QCOMPARE(data.Value(29, 0), 519.0f);
    QCOMPARE(rig.frame->SegmentList()->count(), 1);
    QVERIFY(rig.frame->ActiveFrame()->View());
    // Its data is in the archive: closing it asks nothing.
    QVERIFY(!doc->NeedsSavePrompt());
}

// Files the index lists but that cannot be read, and downloads with other channels, are
// left out and named; with nothing left, no window opens.
void ArchiveDialogTest::historyLeavesOutWhatCannotBeRead_data() {
    QTest::addColumn<int>("spoil");         // 0: older file removed, 1: both removed,
                                            // 2: older file not a data file, 3: other channels
    QTest::addColumn<qsizetype>("samples"); // 0: no window
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << 0 << qsizetype{20}
                                  << QStringLiteral("The history of 590B_00007 leaves out 1 of "
                                                    "its 2 downloads:\nCannot open the data file");
    QTest::newRow("nothing readable")
        << 1 << qsizetype{0}
        << QStringLiteral("No download of 590B_00007 could be read from the archive:\nCannot "
                          "open the data file");
    QTest::newRow("not a data file")
        << 2 << qsizetype{20} << QStringLiteral("590B a.AsmData: Invalid Format!");
    QTest::newRow("other channels")
        << 3 << qsizetype{20}
        << QStringLiteral("590B c.AsmData: its channels differ from the newest download's");
}

void ArchiveDialogTest::historyLeavesOutWhatCannotBeRead() {
    QFETCH(int, spoil);
    QFETCH(qsizetype, samples);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Archive"));
    const QStringList files = ArchiveTwoOverlapping(folder);
    QCOMPARE(files.size(), 2);
    switch (spoil) {
    case 0:
        QVERIFY(QFile::remove(files[0]));
        break;
    case 1:
        QVERIFY(QFile::remove(files[0]));
        QVERIFY(QFile::remove(files[1]));
        break;
    case 2: {
        QFile file(files[0]);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a data file");
        break;
    }
    case 3: {
        // The newer covers 12:10-12:29; this one-channel download from 12:00 would add
        // ten samples if it were taken.
        archive::ArchiveStore store(folder, archive::SqliteIn(folder));
        CDataloggerDoc other = HistoryDownload(0, 5, 900, 1);
        QCOMPARE(store
                     .Archive(other, QString::fromUtf16(kHistoryLogger), QStringLiteral("590B c"),
                              QDateTime::fromSecsSinceEpoch(1768040000))
                     .kind,
                 archive::ArchiveResult::Kind::Archived);
        // The older one goes, so only the layout decides.
        QVERIFY(QFile::remove(files[0]));
        break;
    }
    }
    FrameRig rig(dir);
    DataDocument* doc = rig.frame->OpenArchiveHistory(folder, QString::fromUtf16(kHistoryLogger));
    QCOMPARE(doc != nullptr, samples > 0);
    QCOMPARE(rig.frame->Template().Documents().size(), std::size_t{samples > 0 ? 1u : 0u});
    if (doc)
        QCOMPARE(qsizetype{doc->Data().SampleCount()}, samples);
    QVERIFY2(rig.log.messages.size() >= 1, "no message");
    const QString shown = rig.log.messages.join(u'|');
    QVERIFY2(shown.contains(message), qPrintable(shown));
}

// The data file holds the merged segments: Save As writes them, and the file reopens with
// the same samples and segments.
void ArchiveDialogTest::aSavedHistoryReopensAsItWas() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Archive"));
    ArchiveTwoOverlapping(folder);
    FrameRig rig(dir);
    DataDocument* history =
        rig.frame->OpenArchiveHistory(folder, QString::fromUtf16(kHistoryLogger));
    QVERIFY(history);
    const CDataloggerDoc merged = history->Data();
    const QString path = dir.filePath(QStringLiteral("history.AsmData"));
    rig.log.saveNames << path;
    QCOMPARE(rig.frame->FileSave(*history), SaveOutcome::Saved);
    QCOMPARE(rig.log.saveDefaults, QStringList{QStringLiteral("590B_00007 history")});
    QCOMPARE(history->Title(), QStringLiteral("history.AsmData"));
    CDataloggerDoc reopened;
    QVERIFY(LoadDataFile(path, reopened).ok);
    QCOMPARE(reopened.m_header, merged.m_header);
    QCOMPARE(reopened.m_values, merged.m_values);
    QVERIFY(reopened.m_segments == merged.m_segments);
    QVERIFY(rig.log.messages.isEmpty());
}

} // namespace qdl::testing

QTEST_MAIN(qdl::testing::ArchiveDialogTest)
#include "archivedialog_test.moc"
