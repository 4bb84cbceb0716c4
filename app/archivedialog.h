// File > "Open from Archive...": the archive's downloads (instrument, when, samples); the
// chosen one opens as a data window, or the chosen row's logger's whole history does.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace qdl {

class CMainFrame;

class ArchiveDialog : public QDialog {
public:
    // What the dialog was closed to open.
    enum class Choice { Download, History };

    // folder: the archive folder, whose archive.sqlite indexes it.
    explicit ArchiveDialog(const QString& folder, QWidget* parent = nullptr);

    // The data file of the chosen download; empty when none.
    QString ChosenFile() const;
    // The instrument (MODEL_SERIAL) of the chosen row; empty when none.
    QString ChosenInstrument() const;
    Choice Chosen() const { return m_choice; }
    int DownloadCount() const;
    const QString& Folder() const { return m_folder; }

private:
    void Fill();
    void UpdateButtons();
    QTableWidgetItem* ChosenItem() const;

    QString m_folder;
    QTableWidget* m_table = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_history = nullptr;
    Choice m_choice = Choice::Download;
};

// Shows the dialog on the default archive and opens the chosen download or history.
void OpenFromArchive(CMainFrame& frame);

} // namespace qdl
