// The main window: menus, tool bar with the segment list, status bar, the instrument pane
// with its tree, the data windows in an MDI area, the progress window, and the documents
// the instrument controller's downloads fill.
#pragma once

#include "devicesettings.h"
#include "doctemplate.h"
#include "documenttarget.h"
#include "ids.h"
#include "sessionhost.h"
#include "userprompts.h"

#include <QMainWindow>
#include <QPrinter>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTreeWidget;

namespace qdl {

namespace sim {
class DemoLoggers;
}

class CProgressDlg;
class CTabFrame;
class InstrumentController;
class InstrumentDiscovery;
class LoggerSession;
class RecentFiles;
struct CommandStates;

enum class SaveOutcome { Saved, Cancelled, Failed };

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        DeviceSettings devices;                // where discovery looks for loggers
        QString recentFilesPath;               // the settings file holding the recent-file list
        sim::DemoLoggers* demo = nullptr;      // the demo loggers, with a menu to plug them
        std::unique_ptr<IUserPrompts> prompts; // default: real dialogs
    };

    explicit CMainFrame(Options options, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The framework's open-document function: activates the window of a file already
    // open, otherwise loads it into a new document with its window. nullptr when it did
    // not load (the reason has been shown).
    DataDocument* OpenDocumentFile(const QString& path);
    // The instrument's history from the archive in folder: all its downloads merged into
    // one document with its window. nullptr when nothing could be read (the reason has
    // been shown); downloads left out are named in a message.
    DataDocument* OpenArchiveHistory(const QString& folder, const QString& instrument);
    // An empty document with its window (Ctrl+N).
    DataDocument* NewDocument();
    // One more window on doc ("&New Window").
    CTabFrame* NewWindow(DataDocument& doc);
    // Save command 778 on doc: a base name, both files.
    SaveOutcome SaveCommand(DataDocument& doc);
    // The framework's save (Ctrl+S): the data file alone, to the document's path or a
    // chosen one.
    SaveOutcome FileSave(DataDocument& doc);
    // "&Close" of a document: its closing question, then all its windows close.
    bool CloseDocument(DataDocument& doc);

    DataDocument* ActiveDocument() const;
    CTabFrame* ActiveFrame() const;
    QAction* Action(int id) const;
    QMenu* ContextMenu(int treeIndex); // the popup for a tree entry; nullptr while downloading
    QMenu* DemoMenu() const { return m_demoMenu; }
    void UpdateCommands();

    DocTemplate& Template() { return m_template; }
    InstrumentController& Controller() { return *m_controller; }
    LoggerSession& Session();
    InstrumentDiscovery& Discovery();
    CProgressDlg& Progress() { return *m_progress; }
    RecentFiles& Recent() { return *m_recent; }
    QMdiArea* MdiArea() const { return m_mdi; }
    QTreeWidget* Tree() const { return m_tree; }
    QComboBox* SegmentList() const { return m_segmentList; }
    QDockWidget* InstrumentPane() const { return m_pane; }
    bool ShowsDocumentMenu() const { return m_documentMenuShown; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Window building (mainframe.cpp).
    void BuildActions();
    QAction* AddAction(ids::mainframe::ActionName command, const QString& text,
                       const QString& prompt = {});
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildInstrumentPane();
    void BuildDemoMenu();
    void ShowMenu(bool documentMenu);
    void RefreshRecentMenu();
    void RefreshWindowMenu();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void OnSegmentChosen(int index);
    void OnPrint();
    void OnExportWorkbook();
    void OnPrintPreview();
    void OnExportReport(); // mainframereport.cpp
    void OnHelp();
    void OnAbout();
    void OnCloseCommand();
    void TogglePane();

    // Documents and files (mainframedocs.cpp).
    // Puts path at the top of the recent-file list; the status bar says when the list
    // could not be stored.
    void AddRecentFile(const QString& path);
    CTabFrame* CreateFrame(DataDocument& doc, bool claimDownload = false);
    DataTab FirstTab() const;
    bool AskAndSave(DataDocument& doc);
    bool MayCloseFrame(CTabFrame* frame);
    void OnFrameDestroyed(DataDocument* doc);
    void OnOpenCommand();
    void RefillSegmentList(DataDocument* doc);
    void ActivateFirstWindow(DataDocument& doc);

    // Instruments and the session (mainframeinstruments.cpp).
    void StartInstruments();
    void RefreshTree();
    int TreeCurrentIndex() const;
    void OnTreeDoubleClick();
    void OnTreeContextMenu(const QPoint& pos);
    void OnReadData();
    void OnSettings();
    void ClaimPendingDownload(DataDocument* doc);
    void WatchForClaim(CTabFrame* frame);
    // The controller's messages and download ends.
    void ShowMessage(const QString& text, MessageIcon icon);
    void DownloadEnded(const DownloadResult& result);
    // The dataset is in doc: the segment list, its window brought forward, its views.
    void ShowFilled(DataDocument& doc, const QStringList& segmentTexts);

    Options m_options;
    std::unique_ptr<IUserPrompts> m_prompts;
    std::unique_ptr<RecentFiles> m_recent;
    DocTemplate m_template;
    DocumentTarget m_target;
    // A finished download waiting for its new window's first view.
    std::shared_ptr<const DownloadedImage> m_pendingImage;

    std::unique_ptr<CProgressDlg> m_progress;
    std::unique_ptr<InstrumentController> m_controller;

    std::map<int, QAction*> m_actions;
    QList<QAction*> m_recentActions;
    QAction* m_recentPlaceholder = nullptr;
    QMenu* m_fileMenuMain = nullptr;
    QMenu* m_fileMenuDoc = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_instrumentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions; // the open windows listed under the commands
    QMenu* m_helpMenu = nullptr;
    QMenu* m_demoMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    bool m_documentMenuShown = false;

    QMdiArea* m_mdi = nullptr;
    QDockWidget* m_pane = nullptr;
    QTreeWidget* m_tree = nullptr;
    QComboBox* m_segmentList = nullptr;
    QLabel* m_fileListLabel = nullptr;
    // Made on first use: the printer's back end (CUPS) costs the start of the program
    // more than the whole window does.
    std::unique_ptr<QPrinter> m_printer;
    QPrinter& Printer();

    bool m_closingApp = false;
    bool m_settingsIconEnabled = true;
};

} // namespace qdl
