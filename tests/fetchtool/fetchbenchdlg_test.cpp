// The dialog: its controls, and the fetch tool's edge cases as seen in the window.
#include "fetchbenchdlg.h"
#include "fetchbytes.h"
#include "ids.h"
#include "namedchild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace qdl;
using namespace qdl::fetch;
using namespace qdl::testing;
namespace fids = qdl::ids::fetch;

namespace {

// Fixed clock that the rig installs. Every header with an implausible time, and every default
// export name, then comes out the same on each run.
constexpr std::time_t kNow = 1781605445; // 2026-06-16 12:24:05 in Berlin

// The dialog with its messages and file dialog replaced, and nothing under its port
// pattern but what a test puts there.
class DialogRig {
public:
    // dlg is already constructed when this body runs, because members are built first. The port
    // pattern therefore only counts once Open is clicked. The message, clock and file-chooser
    // hooks are replaced so that no modal window appears, and so the tests can read what was said
    // and which name was proposed.
    DialogRig() {
        // The port text fills the %d. Typing "0" names ttyUSB0 inside the empty temporary
        // directory, which is why opening it fails and Device() reads "ttyUSB0".
        qputenv("DATALOGGER_PORT_PATTERN", dir.filePath(QStringLiteral("ttyUSB%d")).toUtf8());
        dlg.SetClock([] { return kNow; });
        dlg.SetMessageHandler([this](const QString& text, const QString& detail) {
            messages << text;
            details << detail;
        });
        dlg.SetFileChooser([this](const QString& proposed) {
            ++chooserCalls;
            proposedName = proposed;
            return exportPath;
        });
    }
    // Removed so that a later rig or test never sees a pattern pointing into a directory that has
    // already been deleted.
    ~DialogRig() { qunsetenv("DATALOGGER_PORT_PATTERN"); }

    // Finds a control by the object name its id maps to, so the tests do not depend on layout or
    // widget order.
    template <typename T> T* Control(int id) { return NamedChild<T>(dlg, fids::ObjectName(id)); }
    void Click(int id) { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }
    void TypePort(const QString& text) {
        Control<QLineEdit>(fids::kIdPortEdit)->setText(text);
        Click(fids::kIdOpen);
    }
    // Get Data with the port taken as open, the answer to the header request and then the
    // records handed over, and the watchdog's ticks until it gives up and lists what
    // arrived. (Bytes in the header's delivery after it are not kept: the logger sends
    // records only when asked for a block.)
    void Fetch(const Bytes& header, const Bytes& records) {
        // Stands in for an opened port, since nothing under the rig's port pattern can be opened.
        dlg.Session().SetConnected(true);
        Click(fids::kIdGetData);
        dlg.Session().OnReceive(header);
        // The records come as a separate delivery, after the header answer has been taken.
        if (!records.empty())
            dlg.Session().OnReceive(records);
        // At most four ticks. If the header was taken, the state is already FetchingBlocks and no
        // tick runs. If it was refused, the watchdog repeats the request and gives up at the third
        // quiet tick, as the session tests show.
        for (int tick = 0; tick < 4 && dlg.Session().State() != FetchState::FetchingBlocks; ++tick)
            dlg.Session().OnTimer(fids::kTimerFetch);
        // After the header and the records, the first tick finds the step, the next two repeat the
        // block request, and the fourth gives up and builds the list. BlockCount stays below
        // kBlockCount, so all four ticks run.
        for (int tick = 0; tick < 4 && dlg.Session().BlockCount() < kBlockCount; ++tick)
            dlg.Session().OnTimer(fids::kTimerFetch);
    }
    // Empty text for a row or column outside the model, since an invalid index carries no data.
    QString Cell(int row, int column) { return dlg.Model().index(row, column).data().toString(); }
    // Splitting on CR LF leaves an empty last element after the final line ending. A header plus
    // one row therefore has "" at index 2. A missing file gives an empty list.
    QStringList ExportLines() {
        QFile f(exportPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }

    QTemporaryDir dir;
    CFetchbenchDlg dlg;
    QStringList messages;
    QStringList details;
    int chooserCalls = 0;
    QString proposedName;
    // Built from dir, which is declared earlier and so already exists. A test may repoint it
    // before Export to make the export fail.
    QString exportPath = dir.filePath(QStringLiteral("out.xls"));
};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The same eight bytes that Record(0xF448, 0x0000, 0x00FA, 0x015E) builds, low byte first.
const Bytes kRecord = {0x48, 0xF4, 0x00, 0x00, 0xFA, 0x00, 0x5E, 0x01};
// minute is set to 1 because the header's default minute of 0 makes the start time fall back to
// the clock. With 1, the header's own date is listed.
const HeaderFields kHeader{
    .interval = 60, .year = 15, .month = 6, .day = 30, .hour = 8, .minute = 1};

// No zero padding, matching the list's time format. For example, 8:01:00 prints as "8:1:0".
QString LocalText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return QString::asprintf("%d-%d-%d %d:%d:%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                             tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Each case runs on a fresh rig, so earlier messages, files or rows never carry over.
struct EdgeCase {
    const char* name;
    std::function<void(DialogRig&)> act;
    // What to look at and what it must show.
    std::vector<std::pair<std::function<QString(DialogRig&)>, QString>> expect;
};

auto Messages() {
    // Joined with '|' so one string checks both the count and the order of messages. It is empty
    // when none were shown.
    return [](DialogRig& r) { return r.messages.join(u'|'); };
}
// The device the last message names.
auto Device() {
    // Keeps the part of the last detail before the first ": " and takes its file name, so the
    // temporary directory's path drops out. value() of index -1 gives an empty string when no
    // detail was given.
    return [](DialogRig& r) {
        return QFileInfo(r.details.value(r.details.size() - 1).section(QStringLiteral(": "), 0, 0))
            .fileName();
    };
}
auto Status() {
    return [](DialogRig& r) { return r.Control<QLineEdit>(fids::kIdStatusEdit)->text(); };
}
auto Rows() {
    return [](DialogRig& r) { return QString::number(r.dlg.Model().rowCount()); };
}
auto Cell(int row, int column) {
    return [=](DialogRig& r) { return r.Cell(row, column); };
}
auto ChooserCalls() {
    // 0 proves Export never reached the file chooser.
    return [](DialogRig& r) { return QString::number(r.chooserCalls); };
}
auto ExportLine(int n) {
    // value() gives an empty string for a line past the end, as well as for a missing file.
    return [=](DialogRig& r) { return r.ExportLines().value(n); };
}
auto HeaderEdit() {
    return
        [](DialogRig& r) { return r.Control<QPlainTextEdit>(fids::kIdHeaderEdit)->toPlainText(); };
}
auto Files() {
    // Plain files only, at the top of the temporary directory. Empty means nothing was written
    // there.
    return [](DialogRig& r) { return QDir(r.dir.path()).entryList(QDir::Files).join(u'|'); };
}

} // namespace

TEST(FetchbenchDialog, EdgeCases) {
    // The same text is expected both as the message and in the status field.
    const QString kCant = QStringLiteral("can't open comport!");
    const std::vector<EdgeCase> cases = {
        {"port 0",
         [](DialogRig& r) { r.TypePort("0"); },
         {{Messages(), kCant}, {Status(), kCant}, {Device(), "ttyUSB0"}}},
        {"text for the port tries port 0",
         [](DialogRig& r) { r.TypePort("COM3"); },
         {{Messages(), kCant}, {Status(), kCant}, {Device(), "ttyUSB0"}}},
        {"Get Data before Open",
         [](DialogRig& r) { r.Click(fids::kIdGetData); },
         {{Messages(), "Not connect device!"}, {Rows(), "0"}}},
        {"record 48 F4 00 00 FA 00 5E 01",
         [](DialogRig& r) { r.Fetch(HeaderRun(kHeader), kRecord); },
         {{Rows(), "1"},
          {Cell(0, kColId), "1"},
          {Cell(0, kColTk2), "----"},
          {Cell(0, kColTk1), "0.0"},
          {Cell(0, kColTemp), "25.0"},
          {Cell(0, kColRh), "35.0"}}},
        {"hour 0 lists the current time",
         [](DialogRig& r) {
             // Hour 0 makes the header's time implausible, so the first row takes the rig's clock.
             // Minute 10 keeps the minute from being the cause.
             HeaderFields h = kHeader;
             h.hour = 0;
             h.minute = 10;
             r.Fetch(HeaderRun(h), kRecord);
         },
         {{Cell(0, kColTime), LocalText(kNow)}}},
        {"interval 0 lists one second apart",
         [](DialogRig& r) {
             // Interval 0 is listed as one second, so two records are needed to see the step.
             HeaderFields h = kHeader;
             h.interval = 0;
             r.Fetch(HeaderRun(h), Concat({kRecord, kRecord}));
         },
         {{Cell(0, kColTime), "2015-6-30 8:1:0"}, {Cell(1, kColTime), "2015-6-30 8:1:1"}}},
        {"a 300 s interval and a low alarm of -10",
         [](DialogRig& r) {
             // 300 needs both bytes of the interval field, and -10 needs the sign. The rows then
             // lie 300 s apart: 8:1:0, then 8:6:0.
             HeaderFields h = kHeader;
             h.interval = 300;
             h.tk1Low = -10;
             r.Fetch(HeaderRun(h), Concat({kRecord, kRecord}));
         },
         {{HeaderEdit(), "Samprate:300 sec,\t\tDatetime:2015-6-30 8:1:0, \n"
                         "low alarm TK1:-10.000000,\t\thigh alarm TK1:0.000000, \n"
                         "low alarm TK2:0.000000,\thigh alarm TK2:0.000000"},
          {Cell(0, kColTime), "2015-6-30 8:1:0"},
          {Cell(1, kColTime), "2015-6-30 8:6:0"}}},
        {"a header answer without the header's form is refused",
         [](DialogRig& r) {
             // Byte 4 is the header answer's leading 0xF3 in HeaderRun. Zeroing it leaves no
             // answer of the header's form, so Fetch ticks the watchdog until it gives up with no
             // rows.
             Bytes garbled = HeaderRun(kHeader);
             garbled[4] = 0x00;
             r.Fetch(garbled, kRecord);
         },
         {{Messages(), "The logger's header answer is not usable!"},
          {Rows(), "0"},
          {HeaderEdit(), ""}}},
        {"an unplug during the fetch says so and lists what arrived",
         [](DialogRig& r) {
             // No watchdog ticks run here: the unplug alone ends the fetch. Block 0 holds 256
             // records, hence 256 rows. The second click shows that the port now counts as closed.
             r.dlg.Session().SetConnected(true);
             r.Click(fids::kIdGetData);
             r.dlg.Session().OnReceive(HeaderRun(kHeader));
             r.dlg.Session().OnReceive(Block(0));
             r.dlg.Session().OnPortEnded();
             r.Click(fids::kIdGetData); // the port is gone
         },
         {{Messages(), "The logger was unplugged!|Not connect device!"}, {Rows(), "256"}}},
        {"bytes before the 0xF2 are dropped",
         [](DialogRig& r) {
             // The hex text "0f2a" contains "f2" across a byte boundary. Only a 0xF2 that starts
             // on a byte is taken, so the real header is found.
             r.Fetch(Concat({{0x11, 0x0F, 0x2A}, HeaderRun(kHeader)}), kRecord);
         },
         {{Rows(), "1"}, {Cell(0, kColTk2), "----"}, {Cell(0, kColRh), "35.0"}}},
        {"Export before any data does nothing",
         [](DialogRig& r) { r.Click(fids::kIdExport); },
         {{ChooserCalls(), "0"}, {Files(), ""}, {Messages(), ""}}},
        {"the export's lines",
         [](DialogRig& r) {
             // The proposed name comes from the rig's clock, not from the records' times.
             r.Fetch(HeaderRun(kHeader), kRecord);
             r.Click(fids::kIdExport);
         },
         {{ChooserCalls(), "1"},
          {ExportLine(0), "ID\tDateTime\tTK1\tTK2\tTEMP.\tRH\t"},
          {ExportLine(1), "1\t2015-6-30 8:1:0\t0.0\t----\t25.0\t35.0\t"},
          {ExportLine(2), ""},
          {[](DialogRig& r) { return r.proposedName; }, "2026-6-16 12-24.xls"}}},
        {"an export that cannot be created says so",
         [](DialogRig& r) {
             // The subfolder does not exist and is not created, so no file appears anywhere in the
             // directory.
             r.exportPath = r.dir.filePath("missing/out.xls");
             r.Fetch(HeaderRun(kHeader), kRecord);
             r.Click(fids::kIdExport);
         },
         {{Messages(), "can't create file!"}, {Files(), ""}}},
        {"264 blocks list 67584 rows",
         [](DialogRig& r) {
             // No ticks are needed: the list is built as soon as the last of the 264 blocks
             // arrives. 264 × 256 records gives 67584 rows.
             Bytes all = HeaderRun(kHeader);
             r.dlg.Session().SetConnected(true);
             r.Click(fids::kIdGetData);
             r.dlg.Session().OnReceive(all);
             for (int b = 0; b < kBlockCount; ++b)
                 r.dlg.Session().OnReceive(Block(b));
         },
         {{Rows(), "67584"},
          {[](DialogRig& r) {
               return QString::number(r.Control<QProgressBar>(fids::kIdProgress)->value());
           },
           "264"}}},
        {"a second fetch lists above the first",
         [](DialogRig& r) {
             r.Fetch(HeaderRun(kHeader), Concat({kRecord, kRecord}));
             r.Fetch(HeaderRun(kHeader), Record(1, 2, 3, 4));
             r.Click(fids::kIdExport);
         },
         {{Rows(), "3"},
          {Cell(0, kColRh), "0.4"},
          {Cell(1, kColId), "1"},
          {Cell(2, kColId), "2"},
          {ExportLine(2), ""}}},
    };
    for (const EdgeCase& c : cases) {
        // Names the case in any failure, since all cases share one test.
        SCOPED_TRACE(c.name);
        DialogRig rig;
        c.act(rig);
        for (const auto& [observe, expected] : c.expect)
            EXPECT_EQ(observe(rig), expected);
    }
}

TEST(FetchbenchDialog, FetchedRowsSurviveEscapeAndAskBeforeClosing) {
    DialogRig r;
    QStringList questions;
    bool answer = false;
    // Records each question and answers with `answer`, which is false, meaning No, until changed.
    r.dlg.SetQuestionHandler([&](const QString& text) {
        questions << text;
        return answer;
    });
    // The window must be exposed before key clicks reach it.
    r.dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.dlg));
    // Nothing fetched yet: Escape does nothing, closing asks nothing.
    QTest::keyClick(&r.dlg, Qt::Key_Escape);
    EXPECT_TRUE(r.dlg.isVisible());

    r.Fetch(HeaderRun(kHeader), kRecord);
    ASSERT_EQ(r.dlg.Model().rowCount(), 1);
    QTest::keyClick(&r.dlg, Qt::Key_Escape);
    // Sent to the list as well, so that neither the dialog nor the focused table lets Escape close
    // the window.
    QTest::keyClick(r.Control<QTableView>(fids::kIdList), Qt::Key_Escape);
    EXPECT_TRUE(r.dlg.isVisible());
    EXPECT_TRUE(questions.isEmpty());
    // Not exported: No keeps the window and its rows.
    EXPECT_FALSE(r.dlg.close());
    EXPECT_TRUE(r.dlg.isVisible());
    EXPECT_EQ(r.dlg.Model().rowCount(), 1);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "The fetched data has not been exported.\n"
                            "Close Fetchbench and discard it?");
    // A failed export still asks; once exported, it closes without a question.
    r.exportPath = r.dir.filePath(QStringLiteral("no/such/folder/out.xls"));
    r.Click(fids::kIdExport);
    EXPECT_FALSE(r.dlg.close());
    EXPECT_EQ(questions.size(), 2);
    r.exportPath = r.dir.filePath(QStringLiteral("out.xls"));
    r.Click(fids::kIdExport);
    EXPECT_TRUE(r.dlg.close());
    EXPECT_EQ(questions.size(), 2);
}

TEST(FetchbenchDialog, YesClosesWithUnexportedRows) {
    DialogRig r;
    int asked = 0;
    // Always answers Yes, so the single question is followed by the window closing.
    r.dlg.SetQuestionHandler([&](const QString&) {
        ++asked;
        return true;
    });
    r.dlg.show();
    r.Fetch(HeaderRun(kHeader), kRecord);
    EXPECT_TRUE(r.dlg.close());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(r.dlg.isVisible());
}

TEST(FetchbenchDialog, Controls) {
    DialogRig rig;
    EXPECT_EQ(rig.dlg.windowTitle(), "Fetchbench");
    EXPECT_EQ(rig.dlg.objectName(), "fetchbenchDialog");
    EXPECT_FALSE(rig.dlg.windowIcon().isNull());
    const std::pair<int, const char*> buttons[] = {
        {fids::kIdOpen, "Open"}, {fids::kIdGetData, "Get Data"}, {fids::kIdExport, "Export Data"}};
    for (const auto& [id, text] : buttons) {
        ASSERT_NE(rig.Control<QPushButton>(id), nullptr) << text;
        EXPECT_EQ(rig.Control<QPushButton>(id)->text(), text);
    }
    EXPECT_TRUE(rig.Control<QLineEdit>(fids::kIdStatusEdit)->isReadOnly());
    EXPECT_TRUE(rig.Control<QPlainTextEdit>(fids::kIdHeaderEdit)->isReadOnly());
    QStringList labels;
    // Collects every label's text, so the check does not depend on where each label sits.
    for (const QLabel* l : rig.dlg.findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : {"Comport", "Progress", "Mabe Datetime data is wrong", "Data List"})
        EXPECT_TRUE(labels.contains(text)) << text;

    auto* list = rig.Control<QTableView>(fids::kIdList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list->showGrid());
    // One width per column, in column order.
    const int widths[] = {70, 200, 80, 80, 80, 80};
    for (int c = 0; c < kColumnCount; ++c)
        EXPECT_EQ(list->columnWidth(c), widths[c]) << c;
}

TEST(FetchbenchDialog, AboutBox) {
    DialogRig rig;
    QString title, text;
    // Queued at zero delay so it runs inside the about box's own event loop once the click has
    // opened it. Enter closes the box, letting mouseClick return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (const QLabel* l : box->findChildren<QLabel*>())
            text += l->text();
        QTest::keyClick(box, Qt::Key_Enter);
    });
    QTest::mouseClick(rig.dlg.findChild<QPushButton*>("about"), Qt::LeftButton);
    EXPECT_EQ(title, "About Fetchbench");
    EXPECT_EQ(text, "Fetchbench Version 1.0");
}
