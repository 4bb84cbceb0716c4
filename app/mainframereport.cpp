// The main frame's "Export Report...": the active document's report as a PDF file.
#include "mainframe.h"

#include "datadocument.h"
#include "reportpage.h"
#include "userprompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace qdl {

// The report goes beside the data file and takes its name: "/data/run.v2.dat" suggests
// "/data/run.v2 report.pdf", since completeBaseName keeps everything before the last dot. A
// document with no path suggests only the instrument name plus " report.pdf", with no folder.
void CMainFrame::OnExportReport() {
    DataDocument* doc = ActiveDocument();
    if (!doc)
        return;
    // Beside the data file when there is one, named after it.
    const QFileInfo data(doc->Path());
    const QString name =
        doc->Path().isEmpty()
            ? doc->Data().m_instrumentName + QStringLiteral(" report.pdf")
            : data.dir().filePath(data.completeBaseName() + QStringLiteral(" report.pdf"));
    const QString path =
        m_prompts->SaveFileName(name, QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    // An empty path from the prompt means no file was chosen, so nothing is written.
    if (path.isEmpty())
        return;
    ReportOptions options;
    options.madeAt = CurrentLocalTime();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileResult written = SaveReportPdf(path, doc->Data(), options);
    // The wait cursor is restored before any message box comes up.
    QApplication::restoreOverrideCursor();
    if (!written.ok) {
        m_prompts->Message(QStringLiteral("The report could not be written to %1.\n%2")
                               .arg(QDir::toNativeSeparators(path), written.message),
                           MessageIcon::Warning);
        return;
    }
    // The status bar shows the message for 5000 ms.
    statusBar()->showMessage(
        QStringLiteral("Report written to %1").arg(QDir::toNativeSeparators(path)), 5000);
}

} // namespace qdl
