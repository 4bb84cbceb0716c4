/*
 * Builds the application's main window: an MDI area of data windows, a tool bar with a segment
 * chooser, a status bar, an instrument tree dock and two alternative menu bars. Every command is a
 * QAction stored in m_actions by id through AddAction, and later code reaches it with Action(id),
 * so BuildActions must run before the tool bar, menus and command updates use them. UpdateCommands
 * gathers facts from the instrument controller, the tree and the active frame, passes them to
 * EnabledCommands and applies the resulting states. Activating a sub-window switches between the
 * main and document menu bars and refills the segment list.
 */
#include "mainframe.h"

#include "archivedialog.h"
#include "commandrules.h"
#include "dataview.h"
#include "ids.h"
#include "images.h"
#include "instrumentcontroller.h"
#include "instrumentdiscovery.h"
#include "instrumentid.h"
#include "pictures.h"
#include "progressdlg.h"
#include "recentfiles.h"
#include "screenfit.h"
#include "segmentlist.h"
#include "tabframe.h"
#include "userprompts.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

namespace qdl {

using namespace ids;
using namespace ids::mainframe;

CMainFrame::CMainFrame(Options options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options)) {
    setObjectName(WindowName(kMenuMain).name);
    setWindowTitle(QStringLiteral("Quorvane Datalogger"));
    setWindowIcon(PictureIcon(QStringLiteral("datalogger")));
    // A prompts object supplied in the options takes precedence. Otherwise the Qt implementation
    // parented to this window shows the messages.
    m_prompts =
        m_options.prompts ? std::move(m_options.prompts) : std::make_unique<QtUserPrompts>(this);
    m_template.SetCreationHook([this](DataDocument& doc) {
        // Each new document gets two callbacks: whether its record is the download target's
        // document, and a File Save routed back to this frame. Both capture this frame and the
        // document by reference.
        doc.SetHostHooks([this, &doc] { return m_target.Document() == &doc.Data(); },
                         [this, &doc] { FileSave(doc); });
    });
    // An empty recentFilesPath in the options falls back to RecentFiles' default settings path.
    m_recent = std::make_unique<RecentFiles>(m_options.recentFilesPath.isEmpty()
                                                 ? RecentFiles::DefaultSettingsPath()
                                                 : m_options.recentFilesPath);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    // The tool bar, menus and pane look actions up by id and call through the returned pointer, so
    // BuildActions must come first.
    BuildActions();
    BuildToolBar();
    BuildStatusBar();
    BuildInstrumentPane();
    BuildMenus();
    setAcceptDrops(true);
    // The default size, shrunk to a small screen (less the window's frame) so the whole
    // window, title and status bar too, stays on it.
    const QSize avail = AvailableRoom(this);
    // For example, 1366 x 700 of available room gives 1024 x 700, and a large screen gets the full
    // 1024 x 720.
    resize(std::min(1024, avail.width()), std::min(720, avail.height()));

    StartInstruments();
    // UpdateCommands runs last, once the actions, tree and instruments exist, to set the first
    // enabled states.
    UpdateCommands();
}

QAction* CMainFrame::AddAction(ActionName command, const QString& text, const QString& prompt) {
    auto* action = new QAction(text, this);
    action->setObjectName(command.name);
    action->setIconVisibleInMenu(false);
    if (!prompt.isEmpty()) {
        // The prompt string: status-bar text, a newline, then the tool tip.
        const qsizetype nl = prompt.indexOf(u'\n');
        action->setStatusTip(prompt.left(nl));
        action->setToolTip(nl < 0 ? prompt : prompt.mid(nl + 1));
    }
    // A tool button shows and announces the icon text, which must not carry the menu's key
    // hint ("Save\tCtrl+S").
    if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0) {
        // For example, "&Open...\tCtrl+O" becomes "Open": the part before the tab, without the
        // mnemonic ampersand and the trailing dots.
        QString plain = text.left(tab);
        plain.remove(u'&');
        if (plain.endsWith(QStringLiteral("...")))
            plain.chop(3);
        action->setIconText(plain);
    }
    // Adding the same id again replaces the map entry. The earlier QAction stays a child of the
    // window.
    m_actions[command.id] = action;
    return action;
}

QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    // An unknown id gives nullptr.
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::BuildActions() {
    connect(AddAction(kCmdOpenFile, QStringLiteral("&Open...\tCtrl+O"),
                      QStringLiteral("Open an existing document\nOpen")),
            &QAction::triggered, this, &CMainFrame::OnOpenCommand);
    connect(AddAction(kCmdOpenFromArchive, QStringLiteral("Open from &Archive..."),
                      QStringLiteral("Open a download kept in the archive\nOpen from Archive")),
            &QAction::triggered, this, [this] { OpenFromArchive(*this); });
    connect(AddAction(kCmdPrintSetup, QStringLiteral("P&rint Setup..."),
                      QStringLiteral("Change the printer and printing options\nPage Setup")),
            &QAction::triggered, this, [this] {
                // The dialog edits the single shared printer, so its choices carry into Print and
                // Print Preview.
                QPageSetupDialog dialog(&Printer(), this);
                dialog.exec();
            });
    connect(AddAction(kCmdClose, QStringLiteral("&Close"),
                      QStringLiteral("Close the active document\nClose")),
            &QAction::triggered, this, &CMainFrame::OnCloseCommand);
    connect(AddAction(kCmdExit, QStringLiteral("E&xit"),
                      QStringLiteral("Quit the application; prompts to save documents\nExit")),
            &QAction::triggered, this, &QWidget::close);
    connect(AddAction(kCmdSave, QStringLiteral("&Save\tCtrl+S"),
                      QStringLiteral("Save the active document\nSave")),
            &QAction::triggered, this, [this] {
                // The menu Save runs SaveCommand, while the Ctrl+S accelerator below runs
                // FileSave. Both act only on the active document and do nothing without one.
                if (DataDocument* doc = ActiveDocument())
                    SaveCommand(*doc);
            });
    connect(AddAction(kCmdExportReport, QStringLiteral("&Export Report..."),
                      QStringLiteral("Write the active document's report as a PDF\nExport Report")),
            &QAction::triggered, this, &CMainFrame::OnExportReport);
    connect(AddAction(kCmdExportWorkbook, QStringLiteral("Export &Workbook..."),
                      QStringLiteral("Export the active document as a spreadsheet workbook (.xlsx)"
                                     "\nExport Workbook")),
            &QAction::triggered, this, &CMainFrame::OnExportWorkbook);
    connect(AddAction(kCmdPrint, QStringLiteral("&Print...\tCtrl+P"),
                      QStringLiteral("Print the active document\nPrint")),
            &QAction::triggered, this, &CMainFrame::OnPrint);
    connect(AddAction(kCmdPrintPreview, QStringLiteral("Print Pre&view"),
                      QStringLiteral("Display full pages\nPrint Preview")),
            &QAction::triggered, this, &CMainFrame::OnPrintPreview);

    QAction* toolBar = AddAction(kCmdToolBar, QStringLiteral("&Toolbar"),
                                 QStringLiteral("Show or hide the toolbar\nToggle ToolBar"));
    // The tool-bar action's toggling is wired in BuildToolBar, where the bar exists.
    toolBar->setCheckable(true);
    toolBar->setChecked(true);
    QAction* statusBarAction =
        AddAction(kCmdStatusBar, QStringLiteral("&Status Bar"),
                  QStringLiteral("Show or hide the status bar\nToggle StatusBar"));
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    connect(statusBarAction, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    QAction* pane =
        AddAction(kCmdTogglePane, QStringLiteral("&Instruments"),
                  QStringLiteral("Show or hide the Instrument bar\nToggle Instrument bar"));
    pane->setCheckable(true);
    pane->setChecked(true);
    // It is connected on triggered rather than toggled because TogglePane decides from the dock's
    // own visibility, not from the check mark.
    connect(pane, &QAction::triggered, this, &CMainFrame::TogglePane);

    connect(AddAction(kCmdReadData, QStringLiteral("&Read Datalogger Data"),
                      QStringLiteral("Read data from the Datalogger\nRead Datalogger Data")),
            &QAction::triggered, this, &CMainFrame::OnReadData);
    // The context-menu variant runs the same slot and differs only in its enabled rule in
    // UpdateCommands.
    connect(AddAction(kCmdReadDataContext, QStringLiteral("&Read Datalogger Data"),
                      QStringLiteral("Read data from the Datalogger\nRead Datalogger Data")),
            &QAction::triggered, this, &CMainFrame::OnReadData);
    connect(
        AddAction(kCmdOpenInstrument, QStringLiteral("&Open"),
                  QStringLiteral("Communicate with this logger.\nCommunicate with this logger.")),
        &QAction::triggered, this, &CMainFrame::OnTreeDoubleClick);
    connect(AddAction(kCmdSettings, QStringLiteral("Datalogger Setting"),
                      QStringLiteral("Datalogger Setting\nDatalogger Setting")),
            &QAction::triggered, this, &CMainFrame::OnSettings);
    connect(AddAction(kCmdSettingsContext, QStringLiteral("&Datalogger Setting"),
                      QStringLiteral("Datalogger Setting\nDatalogger Setting")),
            &QAction::triggered, this, &CMainFrame::OnSettings);

    connect(AddAction(
                kCmdAbout, QStringLiteral("&About Datalogger..."),
                QStringLiteral("Display program information, version number and copyright\nAbout")),
            &QAction::triggered, this, &CMainFrame::OnAbout);
    connect(AddAction(kCmdHelp, QStringLiteral("&Help topics"), QStringLiteral("Help\nHelp")),
            &QAction::triggered, this, &CMainFrame::OnHelp);

    connect(AddAction(kCmdNewWindow, QStringLiteral("&New Window"),
                      QStringLiteral("Open another window for the active document\nNew Window")),
            &QAction::triggered, this, [this] {
                if (DataDocument* doc = ActiveDocument())
                    NewWindow(*doc);
            });
    connect(AddAction(kCmdCascade, QStringLiteral("&Cascade"),
                      QStringLiteral("Arrange windows so they overlap\nCascade Windows")),
            &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    connect(AddAction(kCmdTile, QStringLiteral("&Tile"),
                      QStringLiteral("Arrange windows as non-overlapping tiles\nTile Windows")),
            &QAction::triggered, m_mdi, &QMdiArea::tileSubWindows);

    // The accelerator table: each key sends its command whether or not a menu shows it.
    struct Accelerator {
        ActionName command;
        QList<QKeySequence> keys;
    };
    // Each key is bound through a window-level action, so it works while focus is anywhere in the
    // main window.
    const Accelerator accelerators[] = {
        {kCmdNew, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {kCmdOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {kCmdFileSave, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {kCmdUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {kCmdCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {kCmdCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {kCmdPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {kCmdNextPane, {QKeySequence(Qt::Key_F6)}},
        {kCmdPrevPane, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
    };
    for (const Accelerator& a : accelerators) {
        // An accelerator whose command has no menu action gets a text-less action here. An
        // existing action keeps its text and only gains the keys.
        QAction* action =
            Action(a.command.id) ? Action(a.command.id) : AddAction(a.command, QString());
        action->setShortcuts(a.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // Ctrl+P reaches the print command of the menu.
    auto* printKey = new QAction(this);
    // The "\tCtrl+P" in the Print text is only shown in the menu. This hidden action is what binds
    // the key.
    printKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(printKey, &QAction::triggered, this, &CMainFrame::OnPrint);
    addAction(printKey);
    connect(Action(kCmdNew), &QAction::triggered, this, [this] { NewDocument(); });
    connect(Action(kCmdOpen), &QAction::triggered, this, &CMainFrame::OnOpenCommand);
    connect(Action(kCmdFileSave), &QAction::triggered, this, [this] {
        if (DataDocument* doc = ActiveDocument())
            FileSave(*doc);
    });
    // Editing and pane keys have nothing to act on in these windows.
    for (int id : {kCmdUndo, kCmdCut, kCmdCopy, kCmdPaste, kCmdNextPane, kCmdPrevPane})
        Action(id)->setEnabled(false);

    // There is a fixed number of slots, each bound to its index. A click reads the list again, so
    // it opens whatever file holds that slot now, and does nothing if the list has since shrunk.
    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, i] {
            if (i < m_recent->Files().size())
                OpenDocumentFile(m_recent->Files()[i]);
        });
        m_recentActions << action;
    }
    m_recentPlaceholder = new QAction(QStringLiteral("Recent File"), this);
    // The disabled placeholder stands in the menu only while there are no recent files.
    m_recentPlaceholder->setEnabled(false);
}

void CMainFrame::BuildMenus() {
    // Both File menus share the same QAction objects, so enabling or retitling an entry shows in
    // both.
    const auto addRecent = [this](QMenu* menu) {
        menu->addSeparator();
        menu->addAction(m_recentPlaceholder);
        menu->addActions(m_recentActions);
        menu->addSeparator();
    };
    m_fileMenuMain = new QMenu(QStringLiteral("&File"), this);
    m_fileMenuMain->addAction(Action(kCmdOpenFile));
    m_fileMenuMain->addAction(Action(kCmdOpenFromArchive));
    m_fileMenuMain->addAction(Action(kCmdPrintSetup));
    addRecent(m_fileMenuMain);
    m_fileMenuMain->addAction(Action(kCmdClose));
    m_fileMenuMain->addAction(Action(kCmdExit));

    m_fileMenuDoc = new QMenu(QStringLiteral("&File"), this);
    m_fileMenuDoc->addAction(Action(kCmdOpenFile));
    m_fileMenuDoc->addAction(Action(kCmdOpenFromArchive));
    m_fileMenuDoc->addAction(Action(kCmdClose));
    m_fileMenuDoc->addAction(Action(kCmdSave));
    m_fileMenuDoc->addAction(Action(kCmdExportReport));
    m_fileMenuDoc->addAction(Action(kCmdExportWorkbook));
    m_fileMenuDoc->addSeparator();
    m_fileMenuDoc->addAction(Action(kCmdPrint));
    m_fileMenuDoc->addAction(Action(kCmdPrintPreview));
    m_fileMenuDoc->addAction(Action(kCmdPrintSetup));
    addRecent(m_fileMenuDoc);
    m_fileMenuDoc->addAction(Action(kCmdExit));

    m_viewMenu = new QMenu(QStringLiteral("&View"), this);
    m_viewMenu->addAction(Action(kCmdToolBar));
    m_viewMenu->addAction(Action(kCmdStatusBar));
    m_viewMenu->addAction(Action(kCmdTogglePane));

    m_instrumentMenu = new QMenu(QStringLiteral("&Instrument"), this);
    m_instrumentMenu->addAction(Action(kCmdReadData));

    m_windowMenu = new QMenu(QStringLiteral("&Window"), this);
    m_windowMenu->addAction(Action(kCmdNewWindow));
    m_windowMenu->addAction(Action(kCmdCascade));
    m_windowMenu->addAction(Action(kCmdTile));

    m_helpMenu = new QMenu(QStringLiteral("&Help"), this);
    m_helpMenu->addAction(Action(kCmdAbout));
    m_helpMenu->addAction(Action(kCmdHelp));

    // Just before a menu appears, the recent and window lists and the command states are
    // refreshed, so they reflect the moment of opening.
    for (QMenu* menu : {m_fileMenuMain, m_fileMenuDoc})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshRecentMenu);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::RefreshWindowMenu);
    for (QMenu* menu : {m_fileMenuMain, m_fileMenuDoc, m_instrumentMenu, m_windowMenu})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);

    // The tree's context menu: the "METER" popup of menus 171 and 174.
    m_contextMenu = new QMenu(QStringLiteral("METER"), this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));

    // The demo menu is built before ShowMenu so that, when it exists, it joins the bar. The window
    // starts on the main menu bar.
    BuildDemoMenu();
    RefreshRecentMenu();
    ShowMenu(false);
}

void CMainFrame::ShowMenu(bool documentMenu) {
    m_documentMenuShown = documentMenu;
    QMenuBar* bar = menuBar();
    // clear only detaches the menus from the bar. They stay owned by the window and are added
    // again below.
    bar->clear();
    bar->setObjectName(documentMenu ? ControlName(kMenuDocument).name
                                    : ControlName(kMenuMain).name);
    bar->addMenu(documentMenu ? m_fileMenuDoc : m_fileMenuMain);
    bar->addMenu(m_viewMenu);
    bar->addMenu(m_instrumentMenu);
    // The same action reads "Instrument" on the document bar and "Datalogger" on the main bar.
    Action(kCmdReadData)
        ->setText(documentMenu ? QStringLiteral("&Read Instrument Data")
                               : QStringLiteral("&Read Datalogger Data"));
    // The Window menu appears only on the document bar.
    if (documentMenu)
        bar->addMenu(m_windowMenu);
    if (m_demoMenu)
        bar->addMenu(m_demoMenu);
    bar->addMenu(m_helpMenu);
}

void CMainFrame::RefreshRecentMenu() {
    const QStringList& files = m_recent->Files();
    m_recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < m_recentActions.size(); ++i) {
        QAction* action = m_recentActions[i];
        action->setVisible(i < files.size());
        if (i < files.size()) {
            QString shown = QDir::toNativeSeparators(files[i]);
            // A long path keeps its tail. For example, a 75-character path becomes "..." plus its
            // last 57 characters, 60 in all.
            if (shown.size() > 60)
                shown = QStringLiteral("...") + shown.right(57);
            // Ampersands in the path are doubled so Qt shows them instead of taking one as a
            // mnemonic. For example, slot 0 reads "&1 /home/u/a&&b.dat".
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
                shown.replace(QStringLiteral("&"), QStringLiteral("&&"))));
        }
    }
}

// The open data windows under the Window menu's commands, numbered, the active one
// checked; choosing one brings it to the front.
void CMainFrame::RefreshWindowMenu() {
    // The actions from the previous opening, separator included, are deleted first, which also
    // removes them from the menu, so the list does not grow each time.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QString title = window->windowTitle();
        title.replace(QStringLiteral("&"), QStringLiteral("&&"));
        QAction* action =
            m_windowMenu->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                          : QStringLiteral("%1 %2").arg(i + 1).arg(title));
        action->setCheckable(true);
        action->setChecked(window == m_mdi->activeSubWindow());
        // The guarded pointer makes the action do nothing if its window closed while the menu was
        // still open.
        connect(action, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(window)] {
            if (w)
                m_mdi->setActiveSubWindow(w);
        });
        m_windowListActions << action;
    }
}

void CMainFrame::BuildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Standard"));
    bar->setObjectName(ControlName(kCtlToolBar).name);
    bar->setIconSize(QSize(kToolImageSize, kToolImageSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Pairs of command id and tool image index, in bar order. An id of 0 marks a separator, and
    // its -1 image is never used.
    const std::pair<int, int> buttons[] = {{kCmdSave, 0}, {kCmdOpenFile, 1}, {kCmdPrint, 2},
                                           {0, -1},       {kCmdSettings, 3}, {kCmdReadData, 4},
                                           {0, -1},       {kCmdHelp, 5},     {0, -1}};
    for (const auto& [id, image] : buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        Action(id)->setIcon(ToolIcon(image));
        bar->addAction(Action(id));
    }
    m_fileListLabel = new QLabel(QStringLiteral("File List"), bar);
    m_fileListLabel->setObjectName(ControlName(kCtlFileListLabel).name);
    m_fileListLabel->setFixedWidth(kFileListWidth);
    m_fileListLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_fileListLabel);
    m_segmentList = new QComboBox(bar);
    m_segmentList->setObjectName(ControlName(kCtlSegmentList).name);
    m_segmentList->setFixedWidth(kSegmentListWidth);
    m_segmentList->setEditable(false);
    m_segmentList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_segmentList->setToolTip(QStringLiteral("The recording segment shown"));
    // activated fires only on a user's choice, so refilling the list in code does not select a
    // segment.
    connect(m_segmentList, &QComboBox::activated, this, &CMainFrame::OnSegmentChosen);
    bar->addWidget(m_segmentList);
    // A two-way link: the action shows or hides the bar, and any change of the bar's visibility,
    // such as from its own context menu, updates the check mark.
    connect(Action(kCmdToolBar), &QAction::toggled, bar, &QWidget::setVisible);
    connect(bar, &QToolBar::visibilityChanged, Action(kCmdToolBar), &QAction::setChecked);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(ControlName(kCtlStatusBar).name);
    bar->showMessage(QStringLiteral("Ready"));
    // Caps, num and scroll lock panes; their state is not readable portably, so they
    // stay greyed as inactive indicators.
    for (const char* text : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(text), bar);
        pane->setEnabled(false);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // Each pane is as wide as "SCRL", the widest label, plus 10 pixels, so all three panes are
        // the same width.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 10);
        bar->addPermanentWidget(pane);
    }
}

void CMainFrame::BuildInstrumentPane() {
    m_pane = new QDockWidget(QStringLiteral("Instrument"), this);
    m_pane->setObjectName(ControlName(kCtlInstrumentPane).name);
    m_pane->setWindowIcon(PictureIcon(QStringLiteral("instrument-page")));
    m_pane->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_tree = new QTreeWidget(m_pane);
    m_tree->setObjectName(ControlName(kCtlTree).name);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(kTreeIconWidth, kTreeIconHeight));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setMinimumWidth(120);
    m_tree->setAccessibleName(QStringLiteral("Instrument"));
    m_pane->setWidget(m_tree);
    addDockWidget(Qt::LeftDockWidgetArea, m_pane);
    // The pane is given kPaneWidth once at start; the user can resize it later.
    resizeDocks({m_pane}, {kPaneWidth}, Qt::Horizontal);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CMainFrame::OnTreeDoubleClick);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &CMainFrame::OnTreeContextMenu);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CMainFrame::UpdateCommands);
    connect(m_pane, &QDockWidget::visibilityChanged, this,
            [this](bool) { Action(kCmdTogglePane)->setChecked(!m_pane->isHidden()); });
}

void CMainFrame::TogglePane() {
    // The pane's own close button hides it too: the dock alone knows whether it shows.
    m_pane->setVisible(m_pane->isHidden());
    Action(kCmdTogglePane)->setChecked(!m_pane->isHidden());
}

void CMainFrame::UpdateCommands() {
    CommandFacts facts;
    const InstrumentTable& table = m_controller->Discovery().Table();
    facts.instrumentOpen = !table.OpenName().isEmpty();
    facts.downloading = m_controller->IsDownloading();
    const int current = TreeCurrentIndex();
    // A negative index means no current tree item, which makes selectedIsActive false.
    facts.selectedIsActive = current >= 0 && current == table.ActiveIndex();
    // The model comes from the selected record when there is one, otherwise from the model part of
    // the open instrument's name.
    if (const InstrumentRecord* record = table.SelectedRecord())
        facts.openModel = record->modelCode;
    else
        facts.openModel = InstrumentId::Parse(table.OpenName()).ModelText();
    CTabFrame* frame = ActiveFrame();
    // Any active data window counts as a document: Save, File Save, both exports and New Window
    // all follow s.save.
    facts.activeDocument = frame != nullptr;
    facts.activeView = frame && frame->View();
    const CommandStates s = EnabledCommands(facts);
    Action(kCmdReadData)->setEnabled(s.readData);
    Action(kCmdReadDataContext)->setEnabled(s.readDataContext);
    Action(kCmdOpenInstrument)->setEnabled(s.openInstrument);
    Action(kCmdSettings)->setEnabled(s.settings);
    Action(kCmdSettingsContext)->setEnabled(s.settingsContext);
    Action(kCmdSave)->setEnabled(s.save);
    Action(kCmdFileSave)->setEnabled(s.save);
    Action(kCmdExportReport)->setEnabled(s.save);
    Action(kCmdExportWorkbook)->setEnabled(s.save);
    Action(kCmdPrint)->setEnabled(s.print);
    Action(kCmdPrintPreview)->setEnabled(s.print);
    Action(kCmdNewWindow)->setEnabled(s.save);
    // The icon is rebuilt only when the settings state changes, with m_settingsIconEnabled
    // remembering the last applied state.
    if (s.settings != m_settingsIconEnabled) {
        // The disabled settings button shows image 7, which the bitmap does not hold.
        m_settingsIconEnabled = s.settings;
        Action(kCmdSettings)
            ->setIcon(s.settings ? ToolIcon(kSettingsImageEnabled)
                                 : QIcon(ToolImage(kSettingsImageDisabled, ImageState::Normal)));
    }
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    CTabFrame* frame = window ? qobject_cast<CTabFrame*>(window->widget()) : nullptr;
    // A null activation while sub-windows remain keeps the document menu bar. Only with no
    // sub-windows left does the main bar return.
    ShowMenu(frame != nullptr || !m_mdi->subWindowList().isEmpty());
    if (frame) {
        // The axis ranges are recomputed from the record before the segment list is refilled for
        // the activated document.
        frame->Document().Graph().ComputeAxisRanges(frame->Document().Data());
        RefillSegmentList(&frame->Document());
    } else if (m_mdi->subWindowList().isEmpty()) {
        // The segment list is emptied only once the last window has closed.
        m_segmentList->clear();
    }
    UpdateCommands();
}

void CMainFrame::OnSegmentChosen(int index) {
    DataDocument* doc = ActiveDocument();
    if (!doc)
        return;
    // Views are told to redraw only when SelectSegment reports a change, so choosing the segment
    // already shown causes no update.
    if (SelectSegment(doc->Data(), doc->Graph(), index))
        doc->UpdateAllViews();
}

QPrinter& CMainFrame::Printer() {
    // The printer is created on first use and kept, so page setup and printer choices carry across
    // later prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void CMainFrame::OnPrint() {
    CTabFrame* frame = ActiveFrame();
    if (!frame || !frame->View())
        return;
    QPrintDialog dialog(&Printer(), this);
    // Nothing is printed when the print dialog is cancelled.
    if (dialog.exec() == QDialog::Accepted)
        frame->View()->PrintTo(Printer());
}

void CMainFrame::OnPrintPreview() {
    CTabFrame* frame = ActiveFrame();
    if (!frame || !frame->View())
        return;
    // The strip is hidden for the whole modal preview and shown again once exec() returns.
    frame->SetStripVisible(false);
    QPrintPreviewDialog preview(&Printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [frame](QPrinter* printer) {
        // The view is checked on every repaint of the preview.
        if (frame->View())
            frame->View()->PrintTo(*printer);
    });
    preview.exec();
    frame->SetStripVisible(true);
}

void CMainFrame::OnHelp() {
    // The guide beside the program (the build tree), else where the package installs it;
    // looked up from the program file, whatever the current folder.
    const QDir programDir(QCoreApplication::applicationDirPath());
    // For example, a program in /usr/bin gives
    // /usr/bin/../share/quorvane-datalogger/help/index.html. The first existing candidate wins and
    // is made canonical, so the URL carries no "..".
    const QStringList candidates = {
        programDir.filePath(QStringLiteral("help/index.html")),
        programDir.filePath(QStringLiteral("../share/quorvane-datalogger/help/index.html"))};
    QString path;
    for (const QString& candidate : candidates)
        if (QFileInfo::exists(candidate)) {
            path = QFileInfo(candidate).canonicalFilePath();
            break;
        }
    if (path.isEmpty()) {
        // The message names the first candidate, the build-tree location.
        m_prompts->Message(
            QStringLiteral("The help file %1 was not found.").arg(candidates.front()),
            MessageIcon::Information);
        return;
    }
    // openUrl returns false when no program handles the file, which gives the second message.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        m_prompts->Message(
            QStringLiteral("No program to show the help file %1 is installed.").arg(path),
            MessageIcon::Information);
}

void CMainFrame::OnAbout() {
    QMessageBox box(this);
    box.setObjectName(WindowName(kDlgAbout).name);
    box.setWindowTitle(QStringLiteral("About Datalogger"));
    box.setIconPixmap(Picture(QStringLiteral("datalogger"), QSize(48, 48)));
    box.setText(QStringLiteral("Quorvane Datalogger Version 1.0"));
    box.setInformativeText(
        QStringLiteral("Downloads, shows, saves and configures Quorvane data loggers."));
    box.exec();
}

void CMainFrame::OnCloseCommand() {
    if (DataDocument* doc = ActiveDocument()) {
        CloseDocument(*doc);
        return;
    }
    // Close with no active document only shows a plain message.
    m_prompts->Message(QStringLiteral("mainframe close!"), MessageIcon::Plain);
}

} // namespace qdl
