/*
 * Runs the fetch tool's window and acts as the fetch session's host. Open opens the port link and
 * marks the session connected, Get Data starts the session's fetch, and Export writes the listed
 * rows to a file the user picks. The link hands received chunks to the session, which writes
 * frames back through this window, reports progress and header text, and delivers a batch through
 * ListBuilt. Messages, file choice, the closing question and the clock sit behind replaceable
 * functions. Rows added since the last successful export make closing ask first.
 */
#include "fetchbenchdlg.h"

#include "aboutdlg.h"
#include "devicepath.h"
#include "fetchexport.h"
#include "ids.h"
#include "messageboxtitle.h"
#include "screenfit.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace qdl::fetch {

namespace ids = qdl::ids::fetch;

// Members are built in declaration order. The timer host forwards timer ids to the session, and
// the session reads the clock through a lambda so that a later SetClock still reaches it. The link
// is built last and sends every received chunk to the session.
CFetchbenchDlg::CFetchbenchDlg(QWidget* parent)
    : QDialog(parent), m_model(new FetchListModel(this)),
      m_timers([this](int id) { m_session.OnTimer(id); }), m_now([] { return std::time(nullptr); }),
      m_session(*this, m_timers, [this] { return m_now(); }),
      m_link([this](std::span<const std::uint8_t> bytes) { m_session.OnReceive(bytes); }) {
    // By default these show modal boxes and a save dialog; each can be replaced through its setter
    // before use.
    m_showMessage = [this](const QString& text, const QString& details) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box.setInformativeText(details);
        WidenForTitle(box);
        box.exec();
    };
    m_chooseFile = [this](const QString& proposed) { return ChooseFileWithDialog(proposed); };
    // The session learns of a port that went away on its own, such as an unplugged device.
    m_link.SetEndedHandler([this] { m_session.OnPortEnded(); });
    m_ask = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, windowTitle(), text,
                        QMessageBox::Yes | QMessageBox::No, this);
        WidenForTitle(box);
        return box.exec() == QMessageBox::Yes;
    };
    BuildControls();
}

CFetchbenchDlg::~CFetchbenchDlg() {
    // The port closes first: no chunk is handed over after this.
    m_link.Close();
}

// Both the session and the export's proposed file name read this clock.
void CFetchbenchDlg::SetClock(FetchSession::Clock now) {
    m_now = std::move(now);
}

void CFetchbenchDlg::BuildControls() {
    setObjectName(ids::Name(ids::kDlgFetchbench).name);
    setWindowTitle(QStringLiteral("Fetchbench"));
    setWindowIcon(ProgramIcon());
    // A main window: it can be resized and maximised like one.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    auto* comportLabel = new QLabel(QStringLiteral("Comport"), this);
    m_portEdit = new QLineEdit(this);
    m_portEdit->setObjectName(ids::Name(ids::kIdPortEdit).name);
    m_portEdit->setMaximumWidth(80);
    // Wide enough for five digits plus the frame.
    m_portEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    comportLabel->setBuddy(m_portEdit);
    auto* open = new QPushButton(QStringLiteral("Open"), this);
    open->setObjectName(ids::Name(ids::kIdOpen).name);
    m_statusEdit = new QLineEdit(this);
    m_statusEdit->setObjectName(ids::Name(ids::kIdStatusEdit).name);
    m_statusEdit->setReadOnly(true);
    m_statusEdit->setAccessibleName(QStringLiteral("Status"));
    // Narrowed with the window, it still shows its whole message.
    m_statusEdit->setMinimumWidth(
        fontMetrics().horizontalAdvance(QString::fromLatin1(kOpenSucceeded)) + 16);
    // The window's system menu is the window manager's on this platform, so the about
    // box has a button of its own.
    auto* about = new QPushButton(QStringLiteral("&About Fetchbench..."), this);
    about->setObjectName(QStringLiteral("about"));
    about->setAutoDefault(false);

    auto* progressLabel = new QLabel(QStringLiteral("Progress"), this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(ids::Name(ids::kIdProgress).name);
    // Starts at the block count; the session may set another range through SetProgressRange.
    m_progress->setRange(0, kBlockCount);
    m_progress->setValue(0);
    progressLabel->setBuddy(m_progress);
    auto* getData = new QPushButton(QStringLiteral("Get Data"), this);
    getData->setObjectName(ids::Name(ids::kIdGetData).name);
    auto* exportData = new QPushButton(QStringLiteral("Export Data"), this);
    exportData->setObjectName(ids::Name(ids::kIdExport).name);
    // No button is auto-default, so Enter typed into the port edit clicks none of them.
    for (QPushButton* b : {open, getData, exportData})
        b->setAutoDefault(false);

    auto* warning = new QLabel(QStringLiteral("Mabe Datetime data is wrong"), this);
    m_headerEdit = new QPlainTextEdit(this);
    m_headerEdit->setObjectName(ids::Name(ids::kIdHeaderEdit).name);
    m_headerEdit->setReadOnly(true);
    m_headerEdit->setAccessibleName(QStringLiteral("Header"));
    m_headerEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops eight spaces wide, for the tabs in the header text.
    m_headerEdit->setTabStopDistance(8 * fontMetrics().horizontalAdvance(u' '));
    // Three lines of text tall, plus room for the frame.
    m_headerEdit->setFixedHeight(fontMetrics().lineSpacing() * 3 + 16);

    auto* listLabel = new QLabel(QStringLiteral("Data List"), this);
    m_list = new QTableView(this);
    m_list->setObjectName(ids::Name(ids::kIdList).name);
    m_list->setModel(m_model);
    listLabel->setBuddy(m_list);
    m_list->setAccessibleName(listLabel->text()); // a table takes no name from its buddy
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    // One fixed row height: the view never measures rows it does not show.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < kColumnCount; ++c)
        m_list->setColumnWidth(c, ColumnWidth(c));

    auto* grid = new QGridLayout;
    grid->addWidget(comportLabel, 0, 0);
    grid->addWidget(m_portEdit, 0, 1);
    grid->addWidget(open, 0, 2);
    grid->addWidget(m_statusEdit, 0, 3);
    grid->addWidget(about, 0, 4);
    grid->addWidget(progressLabel, 1, 0);
    grid->addWidget(m_progress, 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(getData);
    buttons->addWidget(exportData);
    grid->addLayout(buttons, 1, 4);
    // Only the status column stretches, so widening the window widens the status field.
    grid->setColumnStretch(3, 1);

    // On a small screen or at a large scale the window can be made smaller than its
    // controls; they then scroll instead of leaving the screen.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->addLayout(grid);
    column->addSpacing(6);
    column->addWidget(warning);
    column->addWidget(m_headerEdit);
    column->addWidget(listLabel);
    column->addWidget(m_list, 1);

    int listWidth = 0;
    for (int c = 0; c < kColumnCount; ++c)
        listWidth += ColumnWidth(c);
    ScrollingBody(this, body);
    // The starting width fits every column plus 60 pixels of margin; it and the 520-pixel height
    // are cut down to the room the screen has.
    resize(QSize(listWidth + 60, 520).boundedTo(AvailableRoom(this)));

    connect(open, &QPushButton::clicked, this, &CFetchbenchDlg::OnOpen);
    connect(getData, &QPushButton::clicked, this, &CFetchbenchDlg::OnGetData);
    connect(exportData, &QPushButton::clicked, this, &CFetchbenchDlg::OnExport);
    connect(about, &QPushButton::clicked, this, &CFetchbenchDlg::ShowAbout);
}

// Text that is not a number opens port 0 instead of being refused. On success the session is
// marked connected. On failure the box shows the device path and the link's reason, and the status
// field keeps the failure text.
void CFetchbenchDlg::OnOpen() {
    const int port = ParsePortNumber(m_portEdit->text());
    if (m_link.Open(port)) {
        m_session.SetConnected(true);
        m_statusEdit->setText(QString::fromLatin1(kOpenSucceeded));
        return;
    }
    const QString text = QString::fromLatin1(kOpenFailed);
    m_showMessage(text, DevicePathForPort(port) + QStringLiteral(": ") + m_link.ErrorText());
    m_statusEdit->setText(text);
}

void CFetchbenchDlg::OnGetData() {
    m_session.GetData();
}

// The proposed name is taken before the check, but with no records the click does nothing and
// shows no dialog. The session's record count is passed as the row count, and ExportText cuts it
// to the rows the list holds. Only a written file clears the unexported flag, so a cancelled or
// failed export still makes closing ask.
void CFetchbenchDlg::OnExport() {
    const QString proposed = DefaultExportName(m_now());
    if (m_session.RecordCount() <= 0)
        return;
    const QString path = m_chooseFile(proposed);
    if (path.isEmpty())
        return;
    const ExportResult result = WriteExport(m_model->List(), m_session.RecordCount(), path);
    if (!result.ok) {
        m_showMessage(QStringLiteral("can't create file!"),
                      path + QStringLiteral(": ") + result.message);
        return;
    }
    m_unexported = false;
}

void CFetchbenchDlg::keyPressEvent(QKeyEvent* event) {
    // The window is the whole program: a stray Escape must not end it and drop a fetch.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    // Other keys, and Escape with a modifier, keep the dialog's own handling.
    QDialog::keyPressEvent(event);
}

void CFetchbenchDlg::closeEvent(QCloseEvent* event) {
    // Asks only while fetched rows are unexported; answering No ignores the event and the window
    // stays open.
    if (m_unexported && !m_ask(QStringLiteral("The fetched data has not been exported.\n"
                                              "Close Fetchbench and discard it?"))) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Modal: exec returns once the box is closed.
void CFetchbenchDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

// Returns the first file chosen, or an empty string when the dialog is cancelled, which OnExport
// treats as doing nothing.
QString CFetchbenchDlg::ChooseFileWithDialog(const QString& proposed) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix gets .xls.
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // The filter shows "Data File(*.xls)" and matches ".*xls", as the tool always did.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QStringLiteral("Data File(*.xls) (.*xls)"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void CFetchbenchDlg::ShowHeaderText(const QString& text) {
    // The edit breaks lines at a line feed; a carriage return would show as a glyph.
    m_headerEdit->setPlainText(QString(text).remove(u'\r'));
}

void CFetchbenchDlg::SetProgressRange(int low, int high) {
    m_progress->setRange(low, high);
}

void CFetchbenchDlg::SetProgress(int position) {
    m_progress->setValue(position);
}

// The batch goes on top of the rows already listed; an empty batch adds nothing and leaves the
// unexported flag as it was.
void CFetchbenchDlg::ListBuilt(FetchBatch batch, FetchEnd end) {
    const int before = m_model->rowCount();
    m_model->Prepend(std::move(batch));
    if (m_model->rowCount() != before)
        m_unexported = true;
    // A logger that fell silent leaves the list as it is, without a word; these two say
    // why the list stayed short.
    if (end == FetchEnd::BadHeader)
        m_showMessage(QString::fromLatin1(kBadHeader), {});
    else if (end == FetchEnd::Unplugged)
        m_showMessage(QString::fromLatin1(kUnplugged), m_link.DevicePath());
}

} // namespace qdl::fetch
