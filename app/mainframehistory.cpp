// The main frame's history windows: a logger's archived downloads merged into one document.
#include "mainframe.h"

#include "archivehistory.h"
#include "archiveindex.h"
#include "graphstate.h"
#include "tabframe.h"

#include <QApplication>
#include <QComboBox>

namespace qdl {

namespace {

// A message box stays readable however many files are missing.
constexpr qsizetype kListedSkips = 8;

QString SkipList(const QStringList& skipped) {
    QStringList lines = skipped.mid(0, kListedSkips);
    if (skipped.size() > kListedSkips)
        lines << QStringLiteral("... and %1 more").arg(skipped.size() - kListedSkips);
    return lines.join(u'\n');
}

} // namespace

DataDocument* CMainFrame::OpenArchiveHistory(const QString& folder, const QString& instrument) {
    archive::ArchiveIndex index(archive::SqliteIn(folder));
    if (!index.Open()) {
        m_prompts->Message(index.Error(), MessageIcon::Warning);
        return nullptr;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    archive::ArchiveHistory history = archive::LoadArchiveHistory(index, folder, instrument);
    QApplication::restoreOverrideCursor();
    if (!history.error.isEmpty()) {
        m_prompts->Message(history.error, MessageIcon::Warning);
        return nullptr;
    }
    if (history.doc.SegmentCount() == 0) {
        QString why;
        if (history.downloads == 0)
            why = QStringLiteral("The archive holds no download of %1.").arg(instrument);
        else if (history.skipped.isEmpty())
            why = QStringLiteral("The archived downloads of %1 hold no samples.").arg(instrument);
        else
            why = QStringLiteral("No download of %1 could be read from the archive:\n%2")
                      .arg(instrument, SkipList(history.skipped));
        m_prompts->Message(why, MessageIcon::Warning);
        return nullptr;
    }
    DataDocument* doc = m_template.CreateDocument();
    doc->Data() = std::move(history.doc);
    // Read from the archive's data files, which keep it: closing it loses nothing.
    doc->Data().m_openedFromFile = true;
    doc->SetName(instrument + QStringLiteral(" history"));
    // The list is filled again when the document's window becomes active.
    m_segmentList->clear();
    doc->Graph().ResetForDataset(doc->Data());
    CreateFrame(*doc);
    if (!history.skipped.isEmpty())
        // One pass over the pattern: names from the index and the disk are not patterns.
        m_prompts->Message(
            QStringLiteral("The history of %1 leaves out %2 of its %3 downloads:\n%4")
                .arg(instrument, QString::number(history.skipped.size()),
                     QString::number(history.downloads), SkipList(history.skipped)),
            MessageIcon::Warning);
    return doc;
}

} // namespace qdl
