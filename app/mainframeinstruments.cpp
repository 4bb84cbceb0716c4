// The main frame's side of the instrument controller: the tree, its context menu, the
// download and settings commands, and the documents a download fills.
#include "mainframe.h"

#include "commandrules.h"
#include "demologgers.h"
#include "downloadoutcomewords.h"
#include "ids.h"
#include "images.h"
#include "instrumentcontroller.h"
#include "instrumentdiscovery.h"
#include "loggersession.h"
#include "progressdlg.h"
#include "recentfiles.h"
#include "settingsdialog.h"
#include "tabframe.h"
#include "userprompts.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <memory>

namespace qdl {

using namespace ids;
using namespace ids::mainframe;

CMainFrame::~CMainFrame() {
    // The data windows go first, while the documents and the session they tell are alive.
    disconnect(m_mdi, nullptr, this, nullptr);
    m_closingApp = true;
    // Closed windows wait for their deferred deletion; they go now as well.
    for (QMdiSubWindow* window : m_mdi->findChildren<QMdiSubWindow*>())
        delete window;
    // Panes and bars report their hiding while the window goes; nothing is left to tell.
    for (QWidget* child : findChildren<QWidget*>())
        child->blockSignals(true);
    // No reader callback or timer may reach the session once it starts going.
    if (m_controller) {
        m_controller->Stop();
        m_controller->disconnect(this);
    }
}

LoggerSession& CMainFrame::Session() {
    return m_controller->Session();
}

InstrumentDiscovery& CMainFrame::Discovery() {
    return m_controller->Discovery();
}

void CMainFrame::StartInstruments() {
    m_progress = std::make_unique<CProgressDlg>(this);
    m_controller = std::make_unique<InstrumentController>(m_options.devices);
    InstrumentController* controller = m_controller.get();
    connect(controller, &InstrumentController::instrumentsChanged, this, [this] {
        RefreshTree();
        UpdateCommands();
    });
    connect(controller, &InstrumentController::progress, this,
            [this](DownloadProgress progress) { ShowProgress(*m_progress, progress); });
    connect(controller, &InstrumentController::message, this, &CMainFrame::ShowMessage);
    connect(controller, &InstrumentController::downloadEnded, this, &CMainFrame::DownloadEnded);
    m_controller->StartDiscovery();
}

void CMainFrame::RefreshTree() {
    const InstrumentTable& table = m_controller->Discovery().Table();
    // Rebuilt only when the entries or the open icon changed, so a selection survives.
    bool same = m_tree->topLevelItemCount() == table.Count();
    for (int i = 0; same && i < table.Count(); ++i) {
        const QTreeWidgetItem* item = m_tree->topLevelItem(i);
        same = item->text(0) == table.Entries()[i].treeText &&
               item->data(0, Qt::UserRole + 1).toBool() == (i == table.ActiveIndex());
    }
    if (same)
        return;
    const int current = TreeCurrentIndex();
    const QString currentText = current >= 0 ? m_tree->topLevelItem(current)->text(0) : QString();
    m_tree->clear();
    for (int i = 0; i < table.Count(); ++i) {
        const InstrumentEntry& entry = table.Entries()[i];
        auto* item = new QTreeWidgetItem(m_tree, {entry.treeText});
        item->setData(0, Qt::UserRole, i);
        const bool open = i == table.ActiveIndex();
        item->setData(0, Qt::UserRole + 1, open);
        item->setIcon(0, QIcon(TreeImage(entry.icons, open)));
        if (entry.treeText == currentText)
            m_tree->setCurrentItem(item);
    }
}

int CMainFrame::TreeCurrentIndex() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void CMainFrame::OnTreeDoubleClick() {
    const int index = TreeCurrentIndex();
    if (index >= 0)
        m_controller->ChooseInstrument(index);
}

QMenu* CMainFrame::ContextMenu(int treeIndex) {
    if (m_controller->IsDownloading())
        return nullptr;
    const InstrumentTable& table = m_controller->Discovery().Table();
    if (!table.IsValidIndex(treeIndex))
        return nullptr;
    m_tree->setCurrentItem(m_tree->topLevelItem(treeIndex));
    const bool settings = ItemMenuHasSettings(table.Entries()[treeIndex].treeText);
    m_contextMenu->clear();
    m_contextMenu->setProperty("menuId", settings ? kMenuContext : kMenuContextNoSettings);
    m_contextMenu->addAction(Action(kCmdOpenInstrument));
    if (settings)
        m_contextMenu->addAction(Action(kCmdSettingsContext));
    m_contextMenu->addAction(Action(kCmdReadDataContext));
    UpdateCommands();
    return m_contextMenu;
}

void CMainFrame::OnTreeContextMenu(const QPoint& pos) {
    const QTreeWidgetItem* item = m_tree->itemAt(pos);
    if (!item)
        return;
    if (QMenu* menu = ContextMenu(item->data(0, Qt::UserRole).toInt()))
        menu->popup(m_tree->viewport()->mapToGlobal(pos));
}

void CMainFrame::OnReadData() {
    m_controller->ReadData();
}

void CMainFrame::OnSettings() {
    InstrumentRecord* record = m_controller->Discovery().Table().SelectedRecord();
    if (!record || m_controller->IsDownloading())
        return;
    // The logger may be unplugged while the dialog is open; then OK must write nothing.
    const QString openName = m_controller->Discovery().Table().OpenName();
    ExecSettingsDialog(
        this, *record,
        [this](std::span<const std::uint8_t> frame) { m_controller->SendSettings(frame); },
        [this, openName] { return m_controller->Discovery().Table().OpenName() == openName; });
}

void CMainFrame::BuildDemoMenu() {
    sim::DemoLoggers* demo = m_options.demo;
    if (!demo)
        return;
    m_demoMenu = new QMenu(QStringLiteral("&Demo"), this);
    m_demoMenu->setObjectName(QStringLiteral("demoMenu"));
    for (int i = 0; i < demo->Count(); ++i) {
        auto* action = m_demoMenu->addAction(
            QStringLiteral("%1_%2 plugged in").arg(demo->ModelCode(i), demo->SerialNumber(i)));
        action->setObjectName(QStringLiteral("demoPlug%1").arg(i));
        action->setCheckable(true);
        action->setChecked(demo->IsPlugged(i));
        connect(action, &QAction::triggered, this, [this, demo, i, action](bool plug) {
            if (plug && !demo->Plug(i))
                m_prompts->Message(demo->ErrorText(), MessageIcon::Warning);
            else if (!plug)
                demo->Unplug(i);
            action->setChecked(demo->IsPlugged(i));
        });
    }
}

// --- the controller's news ---

void CMainFrame::ShowMessage(const QString& text, MessageIcon icon) {
    m_prompts->Message(text, icon);
}

void CMainFrame::DownloadEnded(const DownloadResult& result) {
    UpdateCommands();
    if (const QString text = DescribeOutcome(result.outcome).window; !text.isEmpty()) {
        statusBar()->showMessage(text);
        m_prompts->Message(text, MessageIcon::Warning);
        // Again once the box is gone: the pointer leaving a tool button as the box came
        // up cleared the status bar.
        statusBar()->showMessage(text);
        return;
    }
    if (result.outcome != DownloadOutcome::Ok || !result.image)
        return;
    if (CDataloggerDoc* target = m_target.RefillTarget(*result.image)) {
        for (const auto& d : m_template.Documents())
            if (&d->Data() == target) {
                ShowFilled(*d, m_target.Fill(*target, *result.image));
                return;
            }
    }
    // Another instrument: a new window, whose first view takes the dataset.
    m_pendingImage = result.image;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pendingImage)
                CreateFrame(*m_template.CreateDocument(), true);
        },
        Qt::QueuedConnection);
}

void CMainFrame::WatchForClaim(CTabFrame* frame) {
    // The window's first view claims the waiting download once it is made, whatever its
    // tab, so the dataset is in place before anything is drawn.
    DataDocument* doc = &frame->Document();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(frame, &CTabFrame::viewCreated, this, [this, doc, once](CDataView*, DataTab) {
        disconnect(*once);
        QMetaObject::invokeMethod(
            this, [this, doc] { ClaimPendingDownload(doc); }, Qt::QueuedConnection);
    });
}

void CMainFrame::ClaimPendingDownload(DataDocument* doc) {
    if (!m_template.Contains(doc) || !m_pendingImage)
        return;
    const std::shared_ptr<const DownloadedImage> image = std::move(m_pendingImage);
    m_pendingImage.reset();
    ShowFilled(*doc, m_target.Fill(doc->Data(), *image));
}

void CMainFrame::ShowFilled(DataDocument& doc, const QStringList& segmentTexts) {
    doc.Graph().ResetForDataset(doc.Data());
    m_segmentList->clear();
    m_segmentList->addItems(segmentTexts);
    if (m_segmentList->count() > 0)
        m_segmentList->setCurrentIndex(0);
    ActivateFirstWindow(doc);
    doc.UpdateAllViews();
    UpdateCommands();
}

} // namespace qdl
