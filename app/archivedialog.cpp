/*
 * Lists the downloads recorded in an archive folder's SQLite index in a three-column table, newest
 * first. The user picks one row to open either as a single download or as the whole history of
 * that row's instrument. The constructor builds the widgets and wires the Open button, a
 * double-click and the History button so that each records m_choice before accepting. It then
 * calls Fill and UpdateButtons. Fill stores each row's full data-file path in the instrument
 * cell's UserRole data, which ChosenFile reads back. OpenFromArchive runs the dialog modally and
 * hands the choice to the main frame.
 */
#include "archivedialog.h"

#include "archiveindex.h"
#include "archivestore.h"
#include "historywriter.h"
#include "mainframe.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdl {

ArchiveDialog::ArchiveDialog(const QString& folder, QWidget* parent)
    : QDialog(parent), m_folder(folder) {
    setWindowTitle(QStringLiteral("Open from Archive"));
    setObjectName(QStringLiteral("archiveDialog"));
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("archiveStatus"));
    layout->addWidget(m_status);
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("archiveDownloads"));
    // No label stands beside the table, so a screen reader gets its name from here.
    m_table->setAccessibleName(QStringLiteral("Archived downloads"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Instrument"), QStringLiteral("Downloaded"), QStringLiteral("Samples")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    m_open = buttons->button(QDialogButtonBox::Open);
    m_open->setObjectName(QStringLiteral("openDownload"));
    m_history = buttons->addButton(QStringLiteral("Open &History"), QDialogButtonBox::ActionRole);
    m_history->setObjectName(QStringLiteral("openHistory"));
    m_history->setToolTip(
        QStringLiteral("Open every archived download of the chosen logger as one window"));
    // Open and a double-click both record Download before accept(), and the History button records
    // History, so after exec() returns Chosen() tells OpenFromArchive which path to take.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_choice = Choice::Download;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_history, &QPushButton::clicked, this, [this] {
        m_choice = Choice::History;
        accept();
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] {
        m_choice = Choice::Download;
        accept();
    });
    layout->addWidget(buttons);
    resize(640, 420);
    // Fill selects the first row before the selection signal is connected, so the explicit
    // UpdateButtons call below sets the first button state. With a missing or empty archive both
    // buttons start disabled.
    Fill();
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ArchiveDialog::UpdateButtons);
    UpdateButtons();
}

void ArchiveDialog::UpdateButtons() {
    const bool chosen = ChosenItem() != nullptr;
    m_open->setEnabled(chosen);
    m_history->setEnabled(chosen);
}

void ArchiveDialog::Fill() {
    const archive::DatabaseTarget target = archive::SqliteIn(m_folder);
    // A folder without the index file is reported by its native path and leaves the table empty,
    // so DownloadCount returns 0.
    if (!QFileInfo::exists(target.sqlitePath)) {
        m_status->setText(
            QStringLiteral("No archive in %1.").arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    archive::ArchiveIndex index(target);
    // Downloads is asked for only when Open succeeds. A failure of either step leaves downloads
    // empty, and the status shows the index's Error text instead of a count.
    const auto downloads = index.Open() ? index.Downloads() : std::nullopt;
    if (!downloads) {
        m_status->setText(index.Error());
        return;
    }
    m_status->setText(QStringLiteral("%1 download(s) in %2")
                          .arg(downloads->size())
                          .arg(QDir::toNativeSeparators(m_folder)));
    // Newest first: the one just plugged in is on top.
    for (auto it = downloads->rbegin(); it != downloads->rend(); ++it) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* name = new QTableWidgetItem(it->instrument);
        // The full path, the folder joined with the entry's file, travels in column 0's UserRole
        // so ChosenFile needs no second lookup. For example, folder /data/archive and file a.dat
        // give /data/archive/a.dat, and an absolute file name is kept as it is.
        name->setData(Qt::UserRole, QDir(m_folder).filePath(it->file));
        m_table->setItem(row, 0, name);
        m_table->setItem(
            row, 1,
            new QTableWidgetItem(QDateTime::fromSecsSinceEpoch(it->downloaded)
                                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        auto* samples = new QTableWidgetItem(QString::number(it->samples));
        samples->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, 2, samples);
    }
    m_table->resizeColumnsToContents();
    // Selecting the top row, the newest download, makes Open and History usable at once.
    if (m_table->rowCount() > 0)
        m_table->selectRow(0);
}

int ArchiveDialog::DownloadCount() const {
    return m_table->rowCount();
}

QTableWidgetItem* ArchiveDialog::ChosenItem() const {
    // The selected row: the buttons are enabled by the selection, not the current cell.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    // With SingleSelection at most one row is selected. Column 0 is taken because it holds both
    // the instrument text and the path data.
    return rows.isEmpty() ? nullptr : m_table->item(rows.front().row(), 0);
}

QString ArchiveDialog::ChosenInstrument() const {
    const QTableWidgetItem* item = ChosenItem();
    return item ? item->text() : QString();
}

QString ArchiveDialog::ChosenFile() const {
    const QTableWidgetItem* item = ChosenItem();
    if (!item)
        return {};
    return item->data(Qt::UserRole).toString();
}

void OpenFromArchive(CMainFrame& frame) {
    ArchiveDialog dialog(archive::DefaultArchiveFolder(), &frame);
    // Cancel, Escape or closing the window leaves without opening anything.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.Chosen() == ArchiveDialog::Choice::History) {
        // An empty instrument or file means no row was selected, and nothing opens.
        if (const QString instrument = dialog.ChosenInstrument(); !instrument.isEmpty())
            frame.OpenArchiveHistory(dialog.Folder(), instrument);
        return;
    }
    if (const QString file = dialog.ChosenFile(); !file.isEmpty())
        frame.OpenDocumentFile(file);
}

} // namespace qdl
