// File > "Export Report..." in the real main window: the PDF of the active document, its
// suggested name, a cancelled dialog, an unwritable place, and the windows left as they were.
#include "datafile.h"
#include "fakeprompts.h"
#include "ids.h"
#include "mainframe.h"
#include "sampledoc.h"
#include "savecommand.h"
#include "tabframe.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace qdl::testing {

using namespace ids::mainframe;

class ReportMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void exportsTheActiveDocumentsReport();
    void cancelledOrUnwritableWritesNothing();

private:
    std::unique_ptr<CMainFrame> MakeFrame();
    QAction* ReportAction(CMainFrame& frame) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    PromptLog m_log;
};

// QtTest calls init before each test slot, so every test gets a fresh temporary folder.
void ReportMenuTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The log is reset so that queued save names and recorded messages from one test do not reach
    // the next.
    m_log = PromptLog();
}

std::unique_ptr<CMainFrame> ReportMenuTest::MakeFrame() {
    CMainFrame::Options options;
    // The device root and the recent-files settings both point inside the temporary folder.
    // FakePrompts records every dialog into m_log.
    options.devices.sysfsRoot = m_dir->filePath(QStringLiteral("sys"));
    options.recentFilesPath = m_dir->filePath(QStringLiteral("config/Datalogger.ini"));
    options.prompts = std::make_unique<FakePrompts>(m_log);
    auto frame = std::make_unique<CMainFrame>(std::move(options));
    frame->show();
    return frame;
}

// The command as the File menu of the menu bar offers it.
QAction* ReportMenuTest::ReportAction(CMainFrame& frame) const {
    // The File menu is taken as the first entry of the menu bar. The function returns null if the
    // bar is empty or that entry has no menu, then matches the command by its object name from the
    // id table.
    const QList<QAction*> menus = frame.menuBar()->actions();
    if (menus.isEmpty() || !menus.front()->menu())
        return nullptr;
    for (QAction* a : menus.front()->menu()->actions())
        if (a->objectName() == ActionName(kCmdExportReport).name)
            return a;
    return nullptr;
}

QString PdfText(const QString& pdf) {
    QProcess p;
    // pdftotext writes the text to standard output ("-"). A failure or a run longer than 60 s
    // returns a marker string, so the checks fail visibly instead of testing empty text.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

void ReportMenuTest::exportsTheActiveDocumentsReport() {
    auto frame = MakeFrame();
    // Without a document the main menu shows, without the command.
    QVERIFY(!ReportAction(*frame));
    QVERIFY(!frame->Action(kCmdExportReport)->isEnabled());

    const QString data = m_dir->filePath(QStringLiteral("store.AsmData"));
    CDataloggerDoc stored = MakeDoc(QStringLiteral("W4_00077"), 2, {{10}, {20}, {30}});
    QVERIFY(SaveDataFile(stored, data).ok);
    DataDocument* doc = frame->OpenDocumentFile(data);
    QVERIFY(doc);
    // The window shows the second segment; the report covers all three and leaves it so.
    frame->SegmentList()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which QComboBox sends only for user choices. The
    // test emits it itself so the frame switches the shown segment.
    emit frame->SegmentList()->activated(1);
    // The view's first sample and axis maximum are kept so the export can be shown to leave the
    // view untouched.
    const int first = doc->Graph().m_firstSample;
    const double axisMax = doc->Graph().m_axisMax[0];

    QAction* action = ReportAction(*frame);
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("&Export Report..."));
    QVERIFY(action->isEnabled());
    const QString pdf = m_dir->filePath(QStringLiteral("chosen.pdf"));
    // The queued name is the one the fake save dialog returns.
    m_log.saveNames << pdf;
    action->trigger();

    // The suggested name is the data file's base name plus " report.pdf", in the same folder:
    // store.AsmData gives "store report.pdf".
    QCOMPARE(m_log.saveDefaults, QStringList{m_dir->filePath(QStringLiteral("store report.pdf"))});
    QVERIFY2(m_log.messages.isEmpty(), qPrintable(m_log.messages.join(u'\n')));
    const QString text = PdfText(pdf);
    // pdftotext ends each page with a form feed, so three form feeds mean three pages for the
    // three segments.
    QCOMPARE(text.count(u'\f'), 3);
    QVERIFY2(text.contains(QStringLiteral("W4_00077 REPORT")), qPrintable(text));
    QVERIFY(text.simplified().contains(QStringLiteral("Segment: 3 of 3")));
    QCOMPARE(doc->Graph().m_segment, 1u);
    QCOMPARE(doc->Graph().m_firstSample, first);
    QCOMPARE(doc->Graph().m_axisMax[0], axisMax);
}

void ReportMenuTest::cancelledOrUnwritableWritesNothing() {
    auto frame = MakeFrame();
    // A new document has no file, so the suggested name is the serial number alone plus "
    // report.pdf", with no folder.
    DataDocument* doc = frame->NewDocument();
    doc->Data() = MakeDoc(QStringLiteral("590B_00007"), 2, {{10}});
    QAction* action = frame->Action(kCmdExportReport);
    QVERIFY(action->isEnabled());

    // No save name is queued, so the fake dialog returns as cancelled. Nothing is written and no
    // message appears.
    action->trigger(); // the dialog cancelled
    QCOMPARE(m_log.saveDefaults, QStringList{QStringLiteral("590B_00007 report.pdf")});
    QVERIFY(m_log.messages.isEmpty());

    // The folder "missing" does not exist, so the write fails. Exactly one message reports it, and
    // no file is left behind.
    const QString unwritable = m_dir->filePath(QStringLiteral("missing/report.pdf"));
    m_log.saveNames << unwritable;
    action->trigger();
    QCOMPARE(m_log.messages.size(), 1);
    QVERIFY(m_log.messages.front().contains(QStringLiteral("could not be written")));
    QVERIFY(!QFile::exists(unwritable));
}

} // namespace qdl::testing

QTEST_MAIN(qdl::testing::ReportMenuTest)
#include "reportmenu_test.moc"
