// File > "Open from Archive...": the archive's downloads (instrument, when, samples); the
// chosen one opens as a data window.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTableWidget;

namespace qdl {

class CMainFrame;

class ArchiveDialog : public QDialog {
public:
    // folder: the archive folder, whose archive.sqlite indexes it.
    explicit ArchiveDialog(const QString& folder, QWidget* parent = nullptr);

    // The data file of the chosen download; empty when none.
    QString ChosenFile() const;
    int DownloadCount() const;

private:
    void Fill();

    QString m_folder;
    QTableWidget* m_table = nullptr;
    QLabel* m_status = nullptr;
};

// Shows the dialog on the default archive and opens the chosen download.
void OpenFromArchive(CMainFrame& frame);

} // namespace qdl
