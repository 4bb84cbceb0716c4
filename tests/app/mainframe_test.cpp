// The main window as a user meets it: start-up, menus, files opened, dropped and listed
// as recent, closing questions, tabs across windows, and downloads from the demo loggers.
#include "datafile.h"
#include "demologgers.h"
#include "fakeprompts.h"
#include "ids.h"
#include "instrumentdiscovery.h"
#include "loggersession.h"
#include "mainframe.h"
#include "progressdlg.h"
#include "recentfiles.h"
#include "rememberedsettings.h"
#include "sampledoc.h"
#include "savecommand.h"
#include "tabframe.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace qdl::testing {

using namespace ids;
using namespace ids::mainframe;

// Qt Test fixture for the main frame. Each test builds its own frame through MakeFrame, writes any
// files into a fresh temporary folder and scripts the user's side through m_log, which every
// frame's FakePrompts shares by reference. Qt Test runs the private slots in declaration order and
// calls init before each one and cleanup after it, once per data row for the slots that have a
// _data partner.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and data row, so recent files, settings and sample files written by
    // one test never reach the next.
    void init();
    // Removes the temporary folder and all its files. Frames are locals of the tests, so they are
    // already destroyed by the time this runs.
    void cleanup();
    void startsWithMainMenuAndNoWindow();
    void closeWithoutDocumentSaysMainframeClose();
    void opensDataFileInTabbedWindow();
    // Supplies the rows for the test of the same name without the suffix. Qt Test runs that test
    // once per row and reads the columns with QFETCH.
    void dataWindowShowsTheWholeGraph_data();
    void dataWindowShowsTheWholeGraph();
    void invalidFileOpensNoWindow();
    void fileAlreadyOpenIsActivatedNotLoadedTwice();
    void windowMenuListsTheOpenWindows();
    void recentFilesKeepFourNewestFirst();
    void droppedFileOpens();
    void ctrlNOpensEmptyWindow();
    void segmentListFollowsActiveWindow();
    void closingMainWindowSavesTheNamedDocument();
    void closingLastWindowAsksOnceAndKeepsDocumentWhenSaveFails();
    void failedSaveWhileClosingKeepsTheOtherDocumentsAsking();
    void paneToggleAfterThePanesOwnCloseButtonShowsIt();
    void saveCommandWritesBothFiles();
    void recentFilesThatCannotBeStoredAreToldInTheStatusBar();
    void exportWorkbookWritesTheActiveDocument();
    void tabSwitchFollowsInEveryWindowOfTheDocument();
    void saveCommandAsksBeforeReplacingAnEarlierSave_data();
    void saveCommandAsksBeforeReplacingAnEarlierSave();
    void cancelledSaveAfterYesKeepsTheDocumentOpen_data();
    void cancelledSaveAfterYesKeepsTheDocumentOpen();
    void demoDownloadsThroughTheMainFrame();
    void unplugDuringDownloadEndsIt();
    void settingsOkAfterUnplugWritesNothing();
    void everyMenuKeepsItsMnemonicsApart();

private:
    // Builds a shown frame whose prompts write into m_log. The caller owns the frame. With no
    // sysfsRoot the device tree is an empty folder inside the temporary dir, and with a demo the
    // demo's own devices are used instead.
    std::unique_ptr<CMainFrame> MakeFrame(const QString& sysfsRoot = {},
                                          sim::DemoLoggers* demo = nullptr);
    // Writes a three-segment document for the given instrument name and returns its path. The path
    // is returned even when the write failed, so a failure shows up later as a failed open.
    QString WriteSample(const QString& name, const QString& instrument);

    // Held by pointer so that init can make a new folder for each test and cleanup can delete it;
    // a QTemporaryDir removes its contents when destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Must outlive every frame that MakeFrame builds, since each FakePrompts keeps a reference to
    // it. Frames are local to the test functions, so this holds.
    PromptLog m_log;
};

void MainFrameTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // A failing QVERIFY in init fails the current test, so no test runs without a valid folder.
    QVERIFY(m_dir->isValid());
    // Resets the answer rule to the default No and empties the queued save names and the recorded
    // texts.
    m_log = PromptLog();
}

void MainFrameTest::cleanup() {
    m_dir.reset();
}

std::unique_ptr<CMainFrame> MainFrameTest::MakeFrame(const QString& sysfsRoot,
                                                     sim::DemoLoggers* demo) {
    // The options are moved into the frame, which is why prompts can be a unique_ptr.
    CMainFrame::Options options;
    // An empty tree unless a test gives one: never the machine's own ports.
    options.devices.sysfsRoot =
        sysfsRoot.isEmpty() ? m_dir->filePath(QStringLiteral("sys")) : sysfsRoot;
    // The demo's device options replace the whole device set, including the sysfsRoot assigned
    // just above.
    if (demo)
        options.devices = demo->Devices();
    // The recent-file list lives in the temporary folder, so two frames in one test share it but
    // other tests never see it.
    options.recentFilesPath = m_dir->filePath(QStringLiteral("config/Datalogger.ini"));
    options.demo = demo;
    options.prompts = std::make_unique<FakePrompts>(m_log);
    auto frame = std::make_unique<CMainFrame>(std::move(options));
    // Shown so that activation, geometry, visibility and key-shortcut checks act on a real window.
    frame->show();
    return frame;
}

QString MainFrameTest::WriteSample(const QString& name, const QString& instrument) {
    // The three inner lists give the three segments that opensDataFileInTabbedWindow counts.
    CDataloggerDoc doc = MakeDoc(instrument, 2, {{10}, {20}, {30}});
    const QString path = m_dir->filePath(name);
    const FileResult r = SaveDataFile(doc, path);
    // Only warned, not failed, so the calling test decides what a missing file means.
    if (!r.ok)
        qWarning() << r.message;
    return path;
}

// Before any document the frame shows the four-entry main menu, no window and an empty instrument
// tree, because the sys folder is empty. Commands that need an open instrument or a document stay
// disabled, while Open stays enabled.
void MainFrameTest::startsWithMainMenuAndNoWindow() {
    auto frame = MakeFrame();
    QCOMPARE(frame->windowTitle(), QStringLiteral("Quorvane Datalogger"));
    QCOMPARE(frame->menuBar()->objectName(), QStringLiteral("mainMenu"));
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"&File", "&View", "&Instrument", "&Help"}));
    QVERIFY(frame->MdiArea()->subWindowList().isEmpty());
    QCOMPARE(frame->Tree()->topLevelItemCount(), 0);
    // QVERIFY2 prints the command id, so a failure names which command was wrongly enabled.
    for (int id : {kCmdReadData, kCmdSettings, kCmdReadDataContext, kCmdSettingsContext, kCmdSave})
        QVERIFY2(!frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(frame->Action(kCmdOpenFile)->isEnabled());
    QCOMPARE(frame->Action(kCmdReadData)->statusTip(),
             QStringLiteral("Read data from the Datalogger"));
    QCOMPARE(frame->Action(kCmdReadData)->toolTip(), QStringLiteral("Read Datalogger Data"));
}

// Close with no document open only reports through the prompts; the test checks the exact text.
void MainFrameTest::closeWithoutDocumentSaysMainframeClose() {
    auto frame = MakeFrame();
    frame->Action(kCmdClose)->trigger();
    QCOMPARE(m_log.messages, QStringList{"mainframe close!"});
}

// A valid file opens in one tabbed window, switches the frame to the document menu with its
// reworded Read command and Save, and starts on the first of three tabs, the graph. It raises no
// message.
void MainFrameTest::opensDataFileInTabbedWindow() {
    const QString path = WriteSample(QStringLiteral("a.AsmData"), QStringLiteral("W4_00003"));
    auto frame = MakeFrame();
    DataDocument* doc = frame->OpenDocumentFile(path);
    QVERIFY(doc);
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    QVERIFY(doc->Data().m_openedFromFile);
    QCOMPARE(doc->Data().SegmentCount(), 3u);
    QVERIFY(frame->ShowsDocumentMenu());
    QCOMPARE(frame->menuBar()->objectName(), QStringLiteral("documentMenu"));
    QCOMPARE(frame->Action(kCmdReadData)->text(), QStringLiteral("&Read Instrument Data"));
    QVERIFY(frame->Action(kCmdSave)->isEnabled());
    // The sub-window's widget is the CTabFrame; the cast fails, and the next check stops the test,
    // if the window holds anything else.
    auto* tab = qobject_cast<CTabFrame*>(frame->MdiArea()->subWindowList().front()->widget());
    QVERIFY(tab);
    QCOMPARE(tab->Strip()->count(), 3);
    QCOMPARE(tab->Strip()->tabText(0), QStringLiteral("Data Graph"));
    QCOMPARE(tab->Tab(), DataTab::Graph);
    QVERIFY(m_log.messages.isEmpty());
}

void MainFrameTest::dataWindowShowsTheWholeGraph_data() {
    QTest::addColumn<QSize>("mainWindow");
    QTest::addColumn<bool>("fitsTheArea");
    QTest::newRow("large screen") << QSize(1400, 1000) << true;
    QTest::newRow("small screen") << QSize(640, 480) << false;
}

// The view is never smaller than 620 by 400 on either screen. The sub-window lies inside the MDI
// viewport only on the large screen, and a second window is placed down and to the right of the
// first.
void MainFrameTest::dataWindowShowsTheWholeGraph() {
    QFETCH(QSize, mainWindow);
    QFETCH(bool, fitsTheArea);
    const QString path = WriteSample(QStringLiteral("a.AsmData"), QStringLiteral("W4_00003"));
    auto frame = MakeFrame();
    // Resized before the file opens, so the new sub-window is sized against this area.
    frame->resize(mainWindow);
    QVERIFY(frame->OpenDocumentFile(path));
    QMdiSubWindow* window = frame->MdiArea()->subWindowList().front();
    const QWidget* view = qobject_cast<CTabFrame*>(window->widget())->View();
    // Never the fixed layout's clipped right side; on a large screen the full layout.
    QVERIFY2(view->width() >= 620 && view->height() >= 400,
             qPrintable(QStringLiteral("%1x%2").arg(view->width()).arg(view->height())));
    // Sub-windows are children of the viewport, so their geometry and this rect are in the same
    // coordinates.
    const QRect area = frame->MdiArea()->viewport()->rect();
    QCOMPARE(area.contains(window->geometry()), fitsTheArea);
    if (fitsTheArea)
        QVERIFY(view->width() > 620);
    // A second window cascades below and right of the first, inside the area as well.
    QVERIFY(
        frame->OpenDocumentFile(WriteSample(QStringLiteral("b.AsmData"), QStringLiteral("W2_1"))));
    // subWindowList defaults to creation order, so back() is the window just opened.
    const QRect second = frame->MdiArea()->subWindowList().back()->geometry();
    QVERIFY(second.left() > window->x() && second.top() > window->y());
    QCOMPARE(area.contains(second), fitsTheArea);
}

// Bytes that are not a valid data file give one "Invalid Format!" message and leave no window and
// no document. A later valid load works, and a missing file fails without disturbing the document
// already open.
void MainFrameTest::invalidFileOpensNoWindow() {
    const QString path = m_dir->filePath(QStringLiteral("bad.AsmData"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Arbitrary bytes that the loader must reject.
    file.write("\x12quorvane data file and more bytes");
    file.close();
    auto frame = MakeFrame();
    QVERIFY(!frame->OpenDocumentFile(path));
    QCOMPARE(m_log.messages, QStringList{"Invalid Format!"});
    QVERIFY(frame->MdiArea()->subWindowList().isEmpty());
    QVERIFY(frame->Template().Documents().empty());
    // The rejection belongs to that one load.
    QVERIFY(frame->OpenDocumentFile(
        WriteSample(QStringLiteral("ok.AsmData"), QStringLiteral("K63_1"))));
    // The missing-file case is checked only through the return value and the document count, which
    // stays at the one valid document.
    QVERIFY(!frame->OpenDocumentFile(m_dir->filePath(QStringLiteral("missing.AsmData"))));
    QCOMPARE(frame->Template().Documents().size(), std::size_t{1});
}

// Reopening a path that is already open returns the existing DataDocument and makes it active. The
// NewDocument in between makes another document active first, so the activation can be seen.
void MainFrameTest::fileAlreadyOpenIsActivatedNotLoadedTwice() {
    const QString path = WriteSample(QStringLiteral("a.AsmData"), QStringLiteral("K63_1"));
    auto frame = MakeFrame();
    DataDocument* first = frame->OpenDocumentFile(path);
    frame->NewDocument();
    QCOMPARE(frame->OpenDocumentFile(path), first);
    QCOMPARE(frame->Template().Documents().size(), std::size_t{2});
    QCOMPARE(frame->ActiveDocument(), first);
}

// The Window menu lists every sub-window as a numbered checkable entry, with the active one
// checked. A literal "&" in a file name is doubled so it is not taken as a mnemonic, and two
// windows of one document carry ":1" and ":2".
void MainFrameTest::windowMenuListsTheOpenWindows() {
    auto frame = MakeFrame();
    DataDocument* a =
        frame->OpenDocumentFile(WriteSample(QStringLiteral("a&b.AsmData"), QStringLiteral("W4_1")));
    QVERIFY(a && frame->OpenDocumentFile(
                     WriteSample(QStringLiteral("c.AsmData"), QStringLiteral("W2_1"))));
    frame->NewWindow(*a);
    QMenu* menu = nullptr;
    for (QAction* m : frame->menuBar()->actions())
        if (m->text() == QStringLiteral("&Window"))
            menu = m->menu();
    QVERIFY(menu);
    // Emits aboutToShow so the menu rebuilds its window list, then returns each checkable entry
    // with " *" appended when checked.
    const auto listed = [menu] {
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isCheckable())
                texts << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
        return texts;
    };
    // Entries follow creation order, and the window just made by NewWindow is active.
    QCOMPARE(listed(), (QStringList{"&1 a&&b.AsmData:1", "&2 c.AsmData", "&3 a&&b.AsmData:2 *"}));
    // Shown twice, still listed once; choosing one activates it.
    QCOMPARE(listed().size(), 3);
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&2 c.AsmData"))
            action->trigger();
    QCOMPARE(frame->MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("c.AsmData"));
    QCOMPARE(listed(), (QStringList{"&1 a&&b.AsmData:1", "&2 c.AsmData *", "&3 a&&b.AsmData:2"}));
    // The fixed New Window command stays first, ahead of the rebuilt list.
    QCOMPARE(menu->actions().front()->text(), QStringLiteral("&New Window"));
}

// Five files are opened, and only the four newest stay, newest first. The list survives into a
// second frame through the settings file, and an entry opens like File > Open and moves to the
// front.
void MainFrameTest::recentFilesKeepFourNewestFirst() {
    QStringList paths;
    for (int i = 0; i < 5; ++i)
        paths << WriteSample(QStringLiteral("f%1.AsmData").arg(i), QStringLiteral("K63_%1").arg(i));
    {
        auto frame = MakeFrame();
        for (const QString& p : paths)
            QVERIFY(frame->OpenDocumentFile(p));
        QCOMPARE(frame->Recent().Files(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
    }
    // Kept in the settings file, and opened like the Open command.
    auto frame = MakeFrame();
    QCOMPARE(frame->Recent().Files().size(), 4);
    QCOMPARE(frame->Recent().Files().front(), paths[4]);
    // "recentFile3" opens paths[2], the third entry of {paths[4], paths[3], paths[2], paths[1]},
    // so these object names count from 1.
    frame->findChild<QAction*>(QStringLiteral("recentFile3"))->trigger();
    QCOMPARE(frame->Template().Documents().size(), std::size_t{1});
    QCOMPARE(frame->ActiveDocument()->Path(), paths[2]);
    QCOMPARE(frame->Recent().Files().front(), paths[2]);
}

// A local file URL dragged onto the frame is accepted on drag-enter and opened on drop. sendEvent
// delivers each event at once, so the checks can follow directly.
void MainFrameTest::droppedFileOpens() {
    const QString path = WriteSample(QStringLiteral("drop.AsmData"), QStringLiteral("590B_7"));
    auto frame = MakeFrame();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    // The drop is sent only after the enter event is accepted, as a real drag would require.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    QCOMPARE(frame->ActiveDocument()->Data().m_instrumentName, QStringLiteral("590B_7"));
}

// Ctrl+N creates an empty document in its own window, and its segment combo stays empty.
void MainFrameTest::ctrlNOpensEmptyWindow() {
    auto frame = MakeFrame();
    QCOMPARE(frame->Action(kCmdNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    frame->activateWindow();
    // The key click reaches the shortcut only once the frame is the active window.
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    QCOMPARE(frame->ActiveDocument()->Data().SampleCount(), 0u);
    QCOMPARE(frame->SegmentList()->count(), 0);
}

// The segment combo shows the segments of whichever window is active and restores that window's
// chosen segment when the user comes back to it.
void MainFrameTest::segmentListFollowsActiveWindow() {
    auto frame = MakeFrame();
    DataDocument* three =
        frame->OpenDocumentFile(WriteSample(QStringLiteral("3.AsmData"), QStringLiteral("W4_1")));
    QCOMPARE(frame->SegmentList()->count(), 3);
    // Choosing segment 2 shows samples 31 to 60.
    frame->SegmentList()->setCurrentIndex(2);
    emit frame->SegmentList()->activated(2);
    QCOMPARE(three->Graph().m_firstSample, 31);
    QCOMPARE(three->Graph().m_lastSample, 60);
    // A one-segment document, saved directly rather than through WriteSample.
    CDataloggerDoc one = MakeDoc(QStringLiteral("K63_1"), 3, {{5}});
    const QString onePath = m_dir->filePath(QStringLiteral("1.AsmData"));
    QVERIFY(SaveDataFile(one, onePath).ok);
    // Opening makes the new window active, so the combo switches to its single segment.
    frame->OpenDocumentFile(onePath);
    QCOMPARE(frame->SegmentList()->count(), 1);
    // Back to the first window: its segments, its current one selected.
    frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList().front());
    QCOMPARE(frame->SegmentList()->count(), 3);
    QCOMPARE(frame->SegmentList()->currentIndex(), 2);
}

void MainFrameTest::closingMainWindowSavesTheNamedDocument() {
    auto frame = MakeFrame();
    DataDocument* a = frame->NewDocument();
    a->Data() = MakeDoc(QStringLiteral("K63_00001"), 3, {{10}});
    DataDocument* b = frame->NewDocument();
    b->Data() = MakeDoc(QStringLiteral("590B_00007"), 2, {{10}});
    DataDocument* loaded =
        frame->OpenDocumentFile(WriteSample(QStringLiteral("l.AsmData"), QStringLiteral("W2_1")));
    QVERIFY(loaded);
    // Index 1 in creation order is b's window.
    frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList()[1]);
    QCOMPARE(frame->ActiveDocument(), b);
    // Yes for the K63 only, which is not the active document.
    m_log.answer = [](const QString& q) { return q.contains(QStringLiteral("K63_00001")); };
    const QString base = m_dir->filePath(QStringLiteral("kept"));
    m_log.saveNames << base;
    // close() returns true: every question was answered and the one save succeeded.
    QVERIFY(frame->close());
    QCOMPARE(m_log.questions,
             (QStringList{"Do you want to save the K63_00001 data before closing?",
                          "Do you want to save the 590B_00007 data before closing?"}));
    CDataloggerDoc reread;
    QVERIFY(LoadDataFile(base + QStringLiteral(".AsmData"), reread).ok);
    QCOMPARE(reread.m_instrumentName, QStringLiteral("K63_00001"));
    QVERIFY(QFile::exists(base + QStringLiteral(".xls")));
    QVERIFY(m_log.saveDefaults.front().startsWith(QStringLiteral("K63 ")));
    QVERIFY(frame->MdiArea()->subWindowList().isEmpty());
}

// With two windows on one document, closing the first asks nothing. Closing the last asks once; a
// failed save reports one message and keeps the window. A No then closes the window, and the
// document goes with it.
void MainFrameTest::closingLastWindowAsksOnceAndKeepsDocumentWhenSaveFails() {
    auto frame = MakeFrame();
    DataDocument* doc = frame->NewDocument();
    doc->Data() = MakeDoc(QStringLiteral("K63_00001"), 3, {{10}});
    frame->NewWindow(*doc);
    // Both windows are registered with the document.
    QCOMPARE(doc->Frames().size(), 2);
    m_log.answer = [](const QString&) { return true; };
    // A folder that does not exist: the save fails and says why.
    m_log.saveNames << m_dir->filePath(QStringLiteral("no/such/folder/x"));
    frame->MdiArea()->subWindowList().front()->close();
    QVERIFY(m_log.questions.isEmpty()); // another window still shows it
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    frame->MdiArea()->subWindowList().front()->close();
    QCOMPARE(m_log.questions.size(), 1);
    // The one message is the failed save's explanation.
    QCOMPARE(m_log.messages.size(), 1);
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    // Answered No, it closes; the document goes with its last window.
    m_log.answer = [](const QString&) { return false; };
    frame->MdiArea()->subWindowList().front()->close();
    // QTRY polls because the window and document may be removed on a later pass of the event loop.
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    QTRY_VERIFY(frame->Template().Documents().empty());
}

// When a save fails during exit, close() returns false and both windows remain. An earlier No for
// another document is not remembered, so closing that window later asks again.
void MainFrameTest::failedSaveWhileClosingKeepsTheOtherDocumentsAsking() {
    auto frame = MakeFrame();
    DataDocument* a = frame->NewDocument();
    a->Data() = MakeDoc(QStringLiteral("K63_00001"), 3, {{10}});
    DataDocument* b = frame->NewDocument();
    b->Data() = MakeDoc(QStringLiteral("590B_00007"), 2, {{10}});
    // No for the K63; Yes for the 590B, whose save fails.
    m_log.answer = [](const QString& q) { return q.contains(QStringLiteral("590B")); };
    m_log.saveNames << m_dir->filePath(QStringLiteral("no/such/folder/x"));
    QVERIFY(!frame->close());
    // Both documents were asked before the close gave up: K63 with a No, then 590B with a Yes
    // whose save failed.
    QCOMPARE(m_log.questions.size(), 2);
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 2);
    // The program stays open, and closing the K63's window still asks.
    m_log.questions.clear();
    // The K63's window is found by its document's instrument name, not by its position.
    for (QMdiSubWindow* w : frame->MdiArea()->subWindowList())
        if (qobject_cast<CTabFrame*>(w->widget())->Document().Data().m_instrumentName ==
            QStringLiteral("K63_00001"))
            w->close();
    QCOMPARE(m_log.questions,
             QStringList{"Do you want to save the K63_00001 data before closing?"});
}

// The toggle's checked state follows the pane's visibility even when the pane was closed by its
// own close button, so one trigger shows the pane again.
void MainFrameTest::paneToggleAfterThePanesOwnCloseButtonShowsIt() {
    auto frame = MakeFrame();
    QAction* toggle = frame->Action(kCmdTogglePane);
    toggle->trigger();
    QVERIFY(frame->InstrumentPane()->isHidden());
    QVERIFY(!toggle->isChecked());
    toggle->trigger();
    QVERIFY(!frame->InstrumentPane()->isHidden());
    // Closed by its own button, one click on the command brings it back.
    frame->InstrumentPane()->close();
    QVERIFY(!toggle->isChecked());
    toggle->trigger();
    QVERIFY(!frame->InstrumentPane()->isHidden());
    QVERIFY(toggle->isChecked());
}

// A name typed with the ".xls" extension still gets both suffixes appended, giving
// run1.xls.AsmData and run1.xls.xls. The document is then marked saved.
void MainFrameTest::saveCommandWritesBothFiles() {
    auto frame = MakeFrame();
    DataDocument* doc = frame->NewDocument();
    doc->Data() = MakeDoc(QStringLiteral("W4_00003"), 4, {{10}, {5}});
    const QString base = m_dir->filePath(QStringLiteral("run1.xls"));
    m_log.saveNames << base;
    frame->Action(kCmdSave)->trigger();
    QVERIFY(QFile::exists(base + QStringLiteral(".AsmData")));
    QVERIFY(QFile::exists(base + QStringLiteral(".xls")));
    QVERIFY(doc->Data().m_saved);
    QVERIFY(m_log.saveDefaults.front().startsWith(QStringLiteral("W4 ")));
    // Cancelled: nothing written, nothing said.
    frame->Action(kCmdSave)->trigger();
    QVERIFY(m_log.messages.isEmpty());
}

// A folder where the settings file belongs: the file opens, and the status bar says why
// the recent-file list was not stored.
void MainFrameTest::recentFilesThatCannotBeStoredAreToldInTheStatusBar() {
    // A folder created at the settings file's own path stops the file from being written.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("config/Datalogger.ini"))));
    auto frame = MakeFrame();
    const QString path = WriteSample(QStringLiteral("a.AsmData"), QStringLiteral("K63_00001"));
    QVERIFY(frame->OpenDocumentFile(path));
    const QString said = frame->statusBar()->currentMessage();
    QVERIFY2(said.startsWith(QStringLiteral("The recent-file list could not be stored in ")),
             qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("Datalogger.ini")));
    // The failure is reported only in the status bar, never through a message prompt.
    QVERIFY(m_log.messages.isEmpty());
}

// The workbook export is enabled only when a document exists and writes the active document, here
// the later K63 one. The K63 model also begins the dialog's offered name.
void MainFrameTest::exportWorkbookWritesTheActiveDocument() {
    auto frame = MakeFrame();
    QAction* exportWorkbook = frame->Action(kCmdExportWorkbook);
    QVERIFY(!exportWorkbook->isEnabled()); // no document
    // The W4 document is created first, and the NewDocument after it takes the focus, so W4 is not
    // the one exported.
    frame->NewDocument()->Data() = MakeDoc(QStringLiteral("W4_00003"), 2, {{10}});
    DataDocument* active = frame->NewDocument();
    active->Data() = MakeDoc(QStringLiteral("K63_00001"), 3, {{5}});
    QVERIFY(exportWorkbook->isEnabled());
    const QString path = m_dir->filePath(QStringLiteral("run1.xlsx"));
    m_log.saveNames << path;
    exportWorkbook->trigger();
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("PK")); // a zip package
    QVERIFY(m_log.saveDefaults.back().startsWith(QStringLiteral("K63 ")));
    // A folder that is not there: said, nothing written.
    m_log.saveNames << m_dir->filePath(QStringLiteral("missing/run2.xlsx"));
    exportWorkbook->trigger();
    // The missing folder gives exactly one message, and that message names the file.
    QCOMPARE(m_log.messages.size(), 1);
    QVERIFY(m_log.messages.front().contains(QStringLiteral("run2.xlsx")));
}

// Choosing a tab in one window changes the document's tab and every window of that document; a new
// document then opens on the same tab.
void MainFrameTest::tabSwitchFollowsInEveryWindowOfTheDocument() {
    auto frame = MakeFrame();
    DataDocument* doc = frame->NewDocument();
    CTabFrame* second = frame->NewWindow(*doc);
    CTabFrame* first = doc->Frames().front();
    QVERIFY(first != second);
    // Strip indexes match the DataTab values, so Summary is index 2 in the later checks.
    second->Strip()->setCurrentIndex(static_cast<int>(DataTab::Summary));
    QCOMPARE(first->Tab(), DataTab::Summary); // the first window at once
    QCOMPARE(doc->ActiveTab(), DataTab::Summary);
    QTRY_COMPARE(second->Tab(), DataTab::Summary); // the others on the timer
    QCOMPARE(second->Strip()->currentIndex(), 2);
    QCOMPARE(first->Strip()->currentIndex(), 2);
    // A new document's window opens on the tab last used in the oldest document.
    DataDocument* other = frame->NewDocument();
    QCOMPARE(other->Frames().front()->Tab(), DataTab::Summary);
}

// Rows give the files already present, the Yes/No answers in order, the expected question and
// whether the save ends with both files replaced. After a No the dialog comes back, and with no
// name left in the queue it is cancelled. In the "no, then yes" row the second dialog gets the
// second queued name, and the repeated question gets a Yes.
void MainFrameTest::saveCommandAsksBeforeReplacingAnEarlierSave_data() {
    QTest::addColumn<QStringList>("earlier"); // suffixes of the files already there
    QTest::addColumn<QList<bool>>("answers"); // one per question, in turn
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("replaced");
    const QStringList both{".AsmData", ".xls"};
    QTest::newRow("both, yes") << both << QList<bool>{true}
                               << "k63a.AsmData and k63a.xls already exist.\n"
                                  "Do you want to replace them?"
                               << true;
    QTest::newRow("data file, no, then cancel")
        << QStringList{".AsmData"} << QList<bool>{false}
        << "k63a.AsmData already exists.\nDo you want to replace it?" << false;
    QTest::newRow("text export, no, then yes")
        << QStringList{".xls"} << QList<bool>{false, true}
        << "k63a.xls already exists.\nDo you want to replace it?" << true;
    // With nothing already there, no question is asked and the save goes straight through.
    QTest::newRow("none") << QStringList{} << QList<bool>{} << QString() << true;
}

// Runs SaveCommand against existing files named k63a and checks the outcome, the number and text
// of the questions, the names re-offered by later dialogs, and which files end up with new
// content.
void MainFrameTest::saveCommandAsksBeforeReplacingAnEarlierSave() {
    QFETCH(QStringList, earlier);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, question);
    QFETCH(bool, replaced);
    const QString base = m_dir->filePath(QStringLiteral("k63a"));
    for (const QString& suffix : earlier) {
        QFile file(base + suffix);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier recording");
    }
    auto frame = MakeFrame();
    DataDocument* doc = frame->NewDocument();
    doc->Data() = MakeDoc(QStringLiteral("K63_00001"), 3, {{10}});
    // Each answer is used once, in order, and an empty list means No. The lambda refers to the
    // local list, which lives until the test returns.
    m_log.answer = [&answers](const QString&) { return !answers.isEmpty() && answers.takeFirst(); };
    // No goes back to the dialog, which offers the name as typed; cancelled after the last.
    for (qsizetype i = 0; i < std::max<qsizetype>(answers.size(), 1); ++i)
        m_log.saveNames << base;
    // Counted before SaveCommand runs, because the answer rule empties the list as it answers.
    const qsizetype asked = answers.size();
    QCOMPARE(frame->SaveCommand(*doc), replaced ? SaveOutcome::Saved : SaveOutcome::Cancelled);
    QCOMPARE(m_log.questions.size(), asked);
    for (const QString& q : m_log.questions)
        QCOMPARE(q, question);
    // Entry 0 is the document's own default name; every dialog after it offers the typed base.
    for (qsizetype i = 1; i < m_log.saveDefaults.size(); ++i)
        QCOMPARE(m_log.saveDefaults[i], base);
    // Replaced files hold new content. A file that was there but not replaced keeps the earlier
    // bytes. A file that was never there is still absent, so the save wrote nothing beside it.
    for (const QString& suffix : {QStringLiteral(".AsmData"), QStringLiteral(".xls")}) {
        QFile file(base + suffix);
        if (replaced) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll() != "earlier recording");
        } else if (earlier.contains(suffix)) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("earlier recording"));
        } else {
            QVERIFY(!file.exists()); // nothing written beside it either
        }
    }
    // The saved flag is set only when the save completed.
    QCOMPARE(doc->Data().m_saved, replaced);
}

void MainFrameTest::cancelledSaveAfterYesKeepsTheDocumentOpen_data() {
    // 0 stands for closing the sub-window directly; any other value is the command id that is
    // triggered.
    QTest::addColumn<int>("command"); // how the user closes
    QTest::newRow("the window's close button") << 0;
    QTest::newRow("File > Close") << int(kCmdClose);
    QTest::newRow("File > Exit") << int(kCmdExit);
}

// A Yes followed by a cancelled save dialog keeps the document, its window and the frame, and
// shows no message. It does so whether the user closes the window, uses File > Close or uses File
// > Exit. A later close asks again.
void MainFrameTest::cancelledSaveAfterYesKeepsTheDocumentOpen() {
    QFETCH(int, command);
    auto frame = MakeFrame();
    DataDocument* doc = frame->NewDocument();
    doc->Data() = MakeDoc(QStringLiteral("K63_00001"), 3, {{10}});
    // saveNames stays empty, so the dialog that follows the Yes is cancelled.
    m_log.answer = [](const QString&) { return true; }; // Yes, then Cancel in the save dialog
    if (command == 0)
        frame->MdiArea()->subWindowList().front()->close();
    else
        frame->Action(command)->trigger();
    QCOMPARE(m_log.questions,
             QStringList{"Do you want to save the K63_00001 data before closing?"});
    QCOMPARE(m_log.saveDefaults.size(), 1);
    // Lets any deferred close or deletion run before the test checks that nothing went away.
    QApplication::processEvents();
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    QCOMPARE(frame->Template().Documents().size(), std::size_t{1});
    QVERIFY(frame->isVisible());
    QVERIFY(m_log.messages.isEmpty());
    // Asked again next time, and No then closes it.
    m_log.answer = [](const QString&) { return false; };
    // With No the frame closes; the second question is the only new one.
    QVERIFY(frame->close());
    QCOMPARE(m_log.questions.size(), 2);
}

namespace {

// Returns the first top-level tree row whose first column starts with the prefix, or -1 if there
// is none.
int TreeIndexOf(CMainFrame& frame, const QString& prefix) {
    for (int i = 0; i < frame.Tree()->topLevelItemCount(); ++i)
        if (frame.Tree()->topLevelItem(i)->text(0).startsWith(prefix))
            return i;
    return -1;
}

// Selects the instrument row and opens it, then checks that the discovery table records an
// instrument with that prefix as open. A failing check here returns only from this helper, though
// Qt Test still records the failure.
void OpenInTree(CMainFrame& frame, const QString& prefix) {
    const int i = TreeIndexOf(frame, prefix);
    QVERIFY(i >= 0);
    frame.Tree()->setCurrentItem(frame.Tree()->topLevelItem(i));
    frame.Action(kCmdOpenInstrument)->trigger();
    QCOMPARE(frame.Discovery().Table().OpenName().left(prefix.size()), prefix);
}

// The Demo menu's entry that plugs and unplugs the demo logger of a model.
QAction* PlugAction(CMainFrame& frame, sim::DemoLoggers& demo, const char* model) {
    // The Demo menu's plug entries are named "demoPlug" followed by the model's index in the demo;
    // the function returns nullptr when no entry has that name.
    const QString name = QStringLiteral("demoPlug%1").arg(demo.IndexOf(model));
    for (QAction* a : frame.DemoMenu()->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace

// Downloads from demo loggers that each hold 300 samples. The test checks the tree, the context
// menus for each model, the commands disabled during a download and the first document. It then
// downloads again into the same window and finally downloads a second logger into a new window.
void MainFrameTest::demoDownloadsThroughTheMainFrame() {
    sim::DemoOptions options;
    options.sampleCount = 300;
    sim::DemoLoggers demo(options);
    QVERIFY2(demo.IsValid(), qPrintable(demo.ErrorText()));
    auto frame = MakeFrame(demo.SysfsRoot(), &demo);
    QCOMPARE(frame->Tree()->topLevelItemCount(), 7);
    QVERIFY(frame->DemoMenu());

    // Context menus: W4 without the settings command, K63 with it, enabled only when open.
    QMenu* menu = frame->ContextMenu(TreeIndexOf(*frame, QStringLiteral("W4_")));
    QVERIFY(menu);
    QCOMPARE(menu->property("menuId").toInt(), kMenuContextNoSettings);
    QVERIFY(!menu->actions().contains(frame->Action(kCmdSettingsContext)));
    menu = frame->ContextMenu(TreeIndexOf(*frame, QStringLiteral("K63_")));
    QCOMPARE(menu->property("menuId").toInt(), kMenuContext);
    QVERIFY(menu->actions().contains(frame->Action(kCmdSettingsContext)));
    QVERIFY(!frame->Action(kCmdSettingsContext)->isEnabled());

    OpenInTree(*frame, QStringLiteral("K63_"));
    QVERIFY(frame->Action(kCmdReadData)->isEnabled());
    QVERIFY(frame->Action(kCmdSettingsContext)->isEnabled());
    frame->Action(kCmdReadData)->trigger();
    QVERIFY(!frame->Action(kCmdReadData)->isEnabled());
    // No context menu is offered while a download is running.
    QVERIFY(!frame->ContextMenu(0)); // no context menu while downloading
    // The download runs asynchronously, so the test polls for up to 20 seconds until one document
    // holds all 300 samples.
    QTRY_VERIFY_WITH_TIMEOUT(frame->Template().Documents().size() == 1 &&
                                 frame->Template().First()->Data().SampleCount() == 300,
                             20000);
    DataDocument* k63 = frame->Template().First();
    QCOMPARE(k63->Data().m_instrumentName.left(4), QStringLiteral("K63_"));
    QCOMPARE(frame->Session().LastOutcome(), DownloadOutcome::Ok);
    QVERIFY(!frame->Progress().Exists());
    QCOMPARE(frame->SegmentList()->count(), 1);
    QVERIFY(frame->Action(kCmdReadData)->isEnabled());

    // The same logger again refills its window.
    k63->Data().m_saved = true;
    frame->Action(kCmdReadData)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(frame->Session().LastOutcome() == DownloadOutcome::Ok &&
                                 !frame->Session().IsDownloading(),
                             20000);
    QCOMPARE(frame->Template().Documents().size(), std::size_t{1});
    QVERIFY(!k63->Data().m_saved);

    // Another logger opens a new window, claimed although it opens on the list tab.
    k63->SetActiveTab(DataTab::List);
    OpenInTree(*frame, QStringLiteral("590B_"));
    frame->Action(kCmdReadData)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(frame->Template().Documents().size() == 2 &&
                                 frame->Template().Documents()[1]->Data().SampleCount() > 0,
                             20000);
    // Documents are kept in creation order, so index 1 is the 590B download.
    DataDocument* b = frame->Template().Documents()[1].get();
    QCOMPARE(b->Frames().front()->Tab(), DataTab::List);
    QCOMPARE(b->Data().m_instrumentName.left(5), QStringLiteral("590B_"));
    // The second download leaves the K63 document untouched.
    QCOMPARE(k63->Data().SampleCount(), 300u);
    QVERIFY(m_log.messages.isEmpty());
}

// Pulling the demo W2 logger out mid-download ends the download as Unplugged and closes the
// progress dialog. The frame reports the removal in a message and in the status bar, removes the
// row from the tree and keeps no document. Plugging the logger back in lists it again but does not
// reopen it.
void MainFrameTest::unplugDuringDownloadEndsIt() {
    sim::DemoOptions options;
    options.pacing = true; // 9600 bit/s: the download lasts long enough to pull the plug
    options.sampleCount = 2000;
    sim::DemoLoggers demo(options);
    QVERIFY2(demo.IsValid(), qPrintable(demo.ErrorText()));
    auto frame = MakeFrame(demo.SysfsRoot(), &demo);
    OpenInTree(*frame, QStringLiteral("W2_"));
    frame->Action(kCmdReadData)->trigger();
    // The progress dialog appears only once the download is under way, so the plug is pulled after
    // it exists.
    QTRY_VERIFY_WITH_TIMEOUT(frame->Progress().Exists(), 10000);
    QCOMPARE(frame->Progress().Dialog()->windowTitle(), QStringLiteral("Loading..."));
    // findChild finds the action only if it is a child of the menu; the loop below also checks the
    // menu's action list.
    QAction* plug = frame->DemoMenu()->findChild<QAction*>(
        QStringLiteral("demoPlug%1").arg(demo.IndexOf("W2")));
    if (!plug)
        for (QAction* a : frame->DemoMenu()->actions())
            if (a->objectName() == QStringLiteral("demoPlug%1").arg(demo.IndexOf("W2")))
                plug = a;
    QVERIFY(plug);
    // The same entry toggles, so this trigger unplugs and the one further down plugs back in.
    plug->trigger(); // unplugged
    QTRY_VERIFY_WITH_TIMEOUT(frame->Session().LastOutcome() == DownloadOutcome::Unplugged, 10000);
    QVERIFY(!frame->Progress().Exists());
    // Said in the status bar and in a message: no data window comes, and why.
    const QString removed =
        QStringLiteral("The datalogger was removed during the download; nothing was kept.");
    QCOMPARE(m_log.messages, QStringList{removed});
    QCOMPARE(frame->statusBar()->currentMessage(), removed);
    // The tree drops from seven rows to six once the removal is seen.
    QTRY_COMPARE_WITH_TIMEOUT(frame->Tree()->topLevelItemCount(), 6, 10000);
    QVERIFY(frame->Discovery().Table().OpenName().isEmpty());
    QVERIFY(!frame->Action(kCmdReadData)->isEnabled());
    QVERIFY(frame->Template().Documents().empty());
    // Plugged back in: listed again, not opened.
    plug->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(frame->Tree()->topLevelItemCount(), 7, 10000);
    QVERIFY(frame->Discovery().Table().OpenName().isEmpty());
}

// Unplugging while the settings dialog is open, then pressing OK, writes no settings file, shows
// one explaining box and leaves the session idle.
void MainFrameTest::settingsOkAfterUnplugWritesNothing() {
    const QString ini = m_dir->filePath(QStringLiteral("remembered.ini"));
    // The environment variable points the remembered-settings file into the temporary folder; it
    // is unset as soon as the dialog returns.
    qputenv(kRememberedPathVariable, ini.toUtf8());
    sim::DemoOptions options;
    options.sampleCount = 50;
    sim::DemoLoggers demo(options);
    QVERIFY2(demo.IsValid(), qPrintable(demo.ErrorText()));
    auto frame = MakeFrame(demo.SysfsRoot(), &demo);
    OpenInTree(*frame, QStringLiteral("590B_"));
    QAction* plug = PlugAction(*frame, demo, "590B");
    QVERIFY(plug);
    // The dialog's own message boxes are real: read and closed as they come.
    QStringList boxes;
    // Polls every 20 ms for visible QMessageBox windows, records their text and accepts them,
    // since these boxes are real and modal.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&boxes] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                boxes << box->text();
                box->accept();
            }
    });
    closer.start(20);
    bool okClicked = false;
    // A zero-delay timer fires inside the settings dialog's own event loop, once the modal dialog
    // is running.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failing check here returns only from the lambda, so okClicked tells the test whether
        // it reached the OK click.
        QVERIFY(dialog);
        plug->trigger(); // unplugged while the dialog is open
        // QTRY keeps processing events while it waits for the unplug to clear the open instrument.
        QTRY_VERIFY_WITH_TIMEOUT(frame->Discovery().Table().OpenName().isEmpty(), 10000);
        auto* ok =
            dialog->findChild<QPushButton*>(ids::settingsdlg::Name(ids::settingsdlg::kOk).name);
        QVERIFY(ok);
        okClicked = true;
        ok->click();
    });
    // Blocks in the dialog's event loop until the OK click inside the lambda closes it.
    frame->Action(kCmdSettings)->trigger(); // modal until closed
    qunsetenv(kRememberedPathVariable);
    QVERIFY(okClicked);
    QCOMPARE(boxes, QStringList{"The datalogger was removed; the settings were not written."});
    QVERIFY(!QApplication::activeModalWidget());
    // The settings file was never created.
    QVERIFY(!QFile::exists(ini));
    QCOMPARE(frame->Session().State(), SessionState::Idle); // no settings frame awaits an answer
    QVERIFY(m_log.messages.isEmpty());
}

// Within each menu, whatever documents, windows and recent files it lists, each underlined
// letter picks one entry; the tool bar's buttons are named without the menus' key hints.
void MainFrameTest::everyMenuKeepsItsMnemonicsApart() {
    // Two files, one with "&" in its name, plus a second window give the Window and recent-file
    // menus dynamic entries to check.
    auto frame = MakeFrame();
    DataDocument* a =
        frame->OpenDocumentFile(WriteSample(QStringLiteral("a&b.AsmData"), QStringLiteral("W4_1")));
    QVERIFY(a && frame->OpenDocumentFile(
                     WriteSample(QStringLiteral("c.AsmData"), QStringLiteral("W2_1"))));
    frame->NewWindow(*a);
    // Returns the lowercased character after the first single "&", skipping each "&&" as a literal
    // ampersand. For "&1 a&&b.AsmData:1" it returns '1', and for text with no single "&" it
    // returns a null QChar.
    const auto mnemonic = [](const QString& text) -> QChar {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&')
                continue;
            if (text[i + 1] != u'&')
                return text[i + 1].toLower();
            ++i;
        }
        return {};
    };
    // Within one action list, separators, hidden entries and entries without a mnemonic are
    // skipped. The first clash fails with the list's name and both clashing texts.
    const auto checkMenu = [&](const QString& where, const QList<QAction*>& actions) {
        QHash<QChar, QString> seen;
        for (const QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QChar key = mnemonic(action->text());
            if (key.isNull())
                continue;
            QVERIFY2(!seen.contains(key), qPrintable(where + QStringLiteral(": ") + action->text() +
                                                     QStringLiteral(" and ") + seen[key]));
            seen[key] = action->text();
        }
    };
    checkMenu(QStringLiteral("menu bar"), frame->menuBar()->actions());
    // Every QMenu owned by the frame is checked, context menus included. Emitting aboutToShow
    // first fills in the lists that are built on demand.
    for (QMenu* menu : frame->findChildren<QMenu*>()) {
        emit menu->aboutToShow(); // the lists that change fill in now
        checkMenu(menu->title(), menu->actions());
    }
    // A tab in an action's text starts the shortcut hint shown in menus; a tool button's
    // accessible name must not contain one.
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QVERIFY(iface);
            QVERIFY2(!iface->text(QAccessible::Name).contains(u'\t'),
                     qPrintable(iface->text(QAccessible::Name)));
        }
}

} // namespace qdl::testing

// Creates the application object, runs every test slot and reports the results. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(qdl::testing::MainFrameTest)
#include "mainframe_test.moc"
