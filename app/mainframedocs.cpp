// The main frame's documents: opening, new windows, saving and the closing questions.
#include "mainframe.h"

#include "datafile.h"
#include "graphgeometry.h"
#include "ids.h"
#include "loggersession.h"
#include "pictures.h"
#include "recentfiles.h"
#include "savecommand.h"
#include "segmentlist.h"
#include "tabframe.h"
#include "userprompts.h"
#include "workbookexport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>

namespace qdl {

using namespace ids::mainframe;

namespace {

const QString kDataFileFilter = QStringLiteral("Datalogger Files (*.AsmData)");
const QString kSaveFilter = QStringLiteral("DataLogger Files(*.AsmData *.xls)");
const QString kWorkbookFilter = QStringLiteral("Workbooks (*.xlsx)");

QString SaveQuestion(const DataDocument& doc) {
    return QStringLiteral("Do you want to save the ") + doc.Data().m_instrumentName +
           QStringLiteral(" data before closing?");
}

// The question before the save command replaces files of an earlier save; empty when
// neither file exists.
QString ReplaceQuestion(const QString& base) {
    QStringList existing;
    for (const char16_t* suffix : {kDataFileSuffix, kTextExportSuffix}) {
        const QFileInfo file(base + QString::fromUtf16(suffix));
        if (file.exists())
            existing << file.fileName();
    }
    if (existing.isEmpty())
        return {};
    if (existing.size() == 1)
        return existing.front() + QStringLiteral(" already exists.\nDo you want to replace it?");
    return existing.join(QStringLiteral(" and ")) +
           QStringLiteral(" already exist.\nDo you want to replace them?");
}

} // namespace

DataDocument* CMainFrame::ActiveDocument() const {
    CTabFrame* frame = ActiveFrame();
    return frame ? &frame->Document() : nullptr;
}

CTabFrame* CMainFrame::ActiveFrame() const {
    QMdiSubWindow* window = m_mdi->activeSubWindow();
    if (!window)
        window = m_mdi->currentSubWindow();
    return window ? qobject_cast<CTabFrame*>(window->widget()) : nullptr;
}

DataTab CMainFrame::FirstTab() const {
    // The tab last used in the oldest open document.
    const DataDocument* first = m_template.First();
    return first ? first->ActiveTab() : DataTab::Graph;
}

CTabFrame* CMainFrame::CreateFrame(DataDocument& doc, bool claimDownload) {
    auto* frame = new CTabFrame(doc, FirstTab());
    if (claimDownload)
        WatchForClaim(frame);
    frame->SetCloseGuard([this](CTabFrame* f) { return MayCloseFrame(f); });
    QMdiSubWindow* window = m_mdi->addSubWindow(frame);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(PictureIcon(QStringLiteral("document")));
    const auto setTitle = [window, &doc] {
        const QList<CTabFrame*> frames = doc.Frames();
        QString title = doc.Title();
        const qsizetype n = frames.indexOf(qobject_cast<CTabFrame*>(window->widget()));
        if (frames.size() > 1 && n >= 0)
            title += QStringLiteral(":%1").arg(n + 1);
        window->setWindowTitle(title);
    };
    setTitle();
    connect(&doc, &DataDocument::titleChanged, window, setTitle);
    DataDocument* docPtr = &doc;
    connect(frame, &QObject::destroyed, this, [this, docPtr] { OnFrameDestroyed(docPtr); });
    // Nearly the whole area, so the graph gets its full layout rather than the fixed one of
    // narrow windows. New windows cascade a title bar apart, four deep, each the same size,
    // so every one lies inside the area.
    constexpr int kCascadeStep = 28;
    constexpr int kCascadeDepth = 4;
    const QSize area = m_mdi->viewport()->size();
    const int margin = kCascadeStep * (kCascadeDepth - 1);
    window->resize(std::max(360, area.width() - margin), std::max(240, area.height() - margin));
    const int place = static_cast<int>(m_mdi->subWindowList().size() - 1) % kCascadeDepth;
    window->move(place * kCascadeStep, place * kCascadeStep);
    frame->CreateFirstView();
    window->show();
    // On a small screen the window still opens large enough for the whole graph, buttons
    // and scroll bars included; the area scrolls to reach the rest.
    if (const QWidget* view = frame->View()) {
        const QSize whole(qdl::graph::kNarrowWidth, qdl::graph::kLowHeight);
        window->resize(window->size().expandedTo(whole + window->size() - view->size()));
    }
    m_mdi->setActiveSubWindow(window);
    // Several windows on one document are numbered.
    emit doc.titleChanged();
    UpdateCommands();
    return frame;
}

void CMainFrame::AddRecentFile(const QString& path) {
    m_recent->Add(path);
    // Not worth a message box on every open or save, but not to be kept quiet either.
    if (!m_recent->StoreError().isEmpty())
        statusBar()->showMessage(
            QStringLiteral("The recent-file list could not be stored in %1: %2")
                .arg(QDir::toNativeSeparators(m_recent->SettingsPath()), m_recent->StoreError()));
}

DataDocument* CMainFrame::NewDocument() {
    DataDocument* doc = m_template.CreateDocument();
    CreateFrame(*doc);
    return doc;
}

CTabFrame* CMainFrame::NewWindow(DataDocument& doc) {
    return CreateFrame(doc);
}

DataDocument* CMainFrame::OpenDocumentFile(const QString& path) {
    if (DataDocument* open = m_template.FindByPath(path)) {
        ActivateFirstWindow(*open);
        AddRecentFile(path);
        return open;
    }
    DataDocument* doc = m_template.CreateDocument();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileResult result = LoadDataFile(path, doc->Data());
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        // No window shows an empty dataset.
        m_template.CloseDocument(doc);
        m_prompts->Message(result.message, MessageIcon::Warning);
        return nullptr;
    }
    // The list is filled again when the document's window becomes active.
    m_segmentList->clear();
    doc->Graph().ResetForDataset(doc->Data());
    doc->SetPath(QFileInfo(path).absoluteFilePath());
    AddRecentFile(path);
    CreateFrame(*doc);
    return doc;
}

void CMainFrame::OnOpenCommand() {
    const QString path = m_prompts->OpenFileName(kDataFileFilter);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

SaveOutcome CMainFrame::SaveCommand(DataDocument& doc) {
    QString name = DefaultSaveBaseName(doc.Data().m_instrumentName, CurrentLocalTime());
    QString base;
    for (;;) {
        base = m_prompts->SaveFileName(name, kSaveFilter, QString());
        if (base.isEmpty())
            return SaveOutcome::Cancelled;
        // The dialog only knows the typed name, not the two files made from it: an earlier
        // recording under the same name is replaced only when the user says so.
        const QString question = ReplaceQuestion(base);
        if (question.isEmpty() || m_prompts->AskYesNo(question))
            break;
        name = base; // No: back to the dialog with the name as typed
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileResult result = SaveDataset(doc.Data(), base);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        m_prompts->Message(result.message, MessageIcon::Warning);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

SaveOutcome CMainFrame::FileSave(DataDocument& doc) {
    QString path = doc.Path();
    if (path.isEmpty()) {
        path = m_prompts->SaveFileName(doc.Title(), kDataFileFilter, QStringLiteral("AsmData"));
        if (path.isEmpty())
            return SaveOutcome::Cancelled;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileResult result = SaveDataFile(doc.Data(), path);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        m_prompts->Message(result.message, MessageIcon::Warning);
        return SaveOutcome::Failed;
    }
    doc.SetPath(QFileInfo(path).absoluteFilePath());
    AddRecentFile(path);
    return SaveOutcome::Saved;
}

void CMainFrame::OnExportWorkbook() {
    DataDocument* doc = ActiveDocument();
    if (!doc)
        return;
    const QString name = DefaultSaveBaseName(doc->Data().m_instrumentName, CurrentLocalTime());
    const QString path = m_prompts->SaveFileName(name, kWorkbookFilter, QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileResult result = SaveWorkbook(doc->Data(), path);
    QApplication::restoreOverrideCursor();
    if (!result.ok)
        m_prompts->Message(result.message, MessageIcon::Warning);
}

bool CMainFrame::AskAndSave(DataDocument& doc) {
    if (!doc.NeedsSavePrompt() || m_closingApp)
        return true;
    if (!m_prompts->AskYesNo(SaveQuestion(doc)))
        return true;
    // A save that failed or was cancelled keeps the document open, so the data is not
    // lost with it.
    return SaveCommand(doc) == SaveOutcome::Saved;
}

bool CMainFrame::MayCloseFrame(CTabFrame* frame) {
    DataDocument& doc = frame->Document();
    if (doc.Frames().size() > 1 || doc.property("closeAsked").toBool())
        return true;
    return AskAndSave(doc);
}

bool CMainFrame::CloseDocument(DataDocument& doc) {
    if (!AskAndSave(doc))
        return false;
    doc.setProperty("closeAsked", true);
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (auto* frame = qobject_cast<CTabFrame*>(w->widget());
            frame && &frame->Document() == &doc)
            w->close();
    return true;
}

void CMainFrame::OnFrameDestroyed(DataDocument* doc) {
    if (!m_template.Contains(doc))
        return;
    if (!doc->Frames().isEmpty()) {
        // Renumber the other windows once this one's sub-window is gone too (its title
        // connection lives until then).
        QTimer::singleShot(0, doc, [doc] { emit doc->titleChanged(); });
        return;
    }
    // The last window closed: the document goes, and a download no longer fills it.
    m_target.OnDocumentClosed(doc->Data());
    doc->Data().ReleaseArrays();
    m_template.CloseDocument(doc);
    // The frame's sub-window is itself still being destroyed: ask for the active window
    // once it is gone.
    QTimer::singleShot(0, this, &CMainFrame::UpdateCommands);
}

void CMainFrame::ActivateFirstWindow(DataDocument& doc) {
    const QList<CTabFrame*> frames = doc.Frames();
    if (frames.isEmpty())
        return;
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (w->widget() == frames.front())
            m_mdi->setActiveSubWindow(w);
}

void CMainFrame::RefillSegmentList(DataDocument* doc) {
    m_segmentList->clear();
    if (!doc)
        return;
    m_segmentList->addItems(SegmentListTexts(doc->Data()));
    if (m_segmentList->count() > 0)
        m_segmentList->setCurrentIndex(static_cast<int>(doc->Graph().m_segment));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Every unsaved document is asked about once here; a failed save keeps the program
    // open, and its documents keep asking when they close later.
    for (const auto& doc : m_template.Documents())
        if (!AskAndSave(*doc)) {
            event->ignore();
            return;
        }
    m_closingApp = true;
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        m_closingApp = false;
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            OpenDocumentFile(url.toLocalFile());
}

} // namespace qdl
