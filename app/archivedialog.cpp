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
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Instrument"), QStringLiteral("Downloaded"), QStringLiteral("Samples")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Open)->setObjectName(QStringLiteral("openDownload"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(640, 420);
    Fill();
    buttons->button(QDialogButtonBox::Open)->setEnabled(m_table->rowCount() > 0);
}

void ArchiveDialog::Fill() {
    const archive::DatabaseTarget target = archive::SqliteIn(m_folder);
    if (!QFileInfo::exists(target.sqlitePath)) {
        m_status->setText(
            QStringLiteral("No archive in %1.").arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    archive::ArchiveIndex index(target);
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
    if (m_table->rowCount() > 0)
        m_table->selectRow(0);
}

int ArchiveDialog::DownloadCount() const {
    return m_table->rowCount();
}

QString ArchiveDialog::ChosenFile() const {
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->item(row, 0))
        return {};
    return m_table->item(row, 0)->data(Qt::UserRole).toString();
}

void OpenFromArchive(CMainFrame& frame) {
    ArchiveDialog dialog(archive::DefaultArchiveFolder(), &frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const QString file = dialog.ChosenFile(); !file.isEmpty())
        frame.OpenDocumentFile(file);
}

} // namespace qdl
