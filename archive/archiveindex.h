// The archive's index: one database connection (SQLite or PostgreSQL), the schema brought
// up to date on opening, downloads added in one transaction each (whole or not at all),
// and the readers: the list of downloads and a logger's history.
#pragma once

#include "archiverows.h"
#include "databaseurl.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qdl::archive {

struct DownloadEntry {
    std::int64_t id = 0;
    QString instrument; // MODEL_SERIAL
    QString model;
    QString serial;
    std::int64_t downloaded = 0; // UTC seconds
    QString file;                // relative to the archive folder
    QString station;             // the host whose archive folder holds the file
    QString sha256;
    std::int64_t samples = 0;
    std::optional<std::int64_t> first, last; // UTC seconds of the first and last sample
};

// What a new download brings besides its samples.
struct NewDownload {
    QString instrument;
    std::int64_t downloaded = 0;
    QString file;
    QString station;
    QString sha256;
};

struct HistoryChannel {
    QString name;
    QString unit;
};

class ArchiveIndex {
public:
    explicit ArchiveIndex(DatabaseTarget target);
    ~ArchiveIndex();
    ArchiveIndex(const ArchiveIndex&) = delete;
    ArchiveIndex& operator=(const ArchiveIndex&) = delete;

    // Connects and migrates; false with Error() set. Messages never carry a password.
    bool Open();
    bool IsOpen() const { return m_open; }
    QString Error() const { return m_error; }
    const DatabaseTarget& Target() const { return m_target; }

    // The hash of the instrument's last download; an empty string when it has none,
    // nullopt when the database cannot be read.
    std::optional<QString> LastHash(const QString& instrument);
    // Whether a download with this file of this station is in the index (nullopt: error).
    std::optional<bool> HasFile(const QString& station, const QString& file);
    // Adds the download and all its samples in one transaction; false (nothing added,
    // Error() set) on failure.
    bool Add(const NewDownload& download, const CDataloggerDoc& doc);

    // Every download, oldest first; of one instrument when instrument is not empty.
    std::optional<std::vector<DownloadEntry>> Downloads(const QString& instrument = {});
    // The channels of the instrument's latest download (the history's columns).
    std::optional<std::vector<HistoryChannel>> ChannelsOf(const QString& instrument);

    // The instrument's samples across its downloads, one per time in time order within
    // [from, to] (UTC seconds); where downloads overlap the later download's sample
    // stands. Read in bounded chunks, so memory does not grow with the rows. Stops when
    // row returns false. False with Error() on a database error.
    // chunk: rows per query.
    static constexpr int kHistoryChunk = 20000;
    bool History(const QString& instrument, std::optional<std::int64_t> from,
                 std::optional<std::int64_t> to, const std::function<bool(const SampleRow&)>& row,
                 int chunk = kHistoryChunk);

    QSqlDatabase& Database() { return m_db; }

private:
    bool Fail(const QString& what, const QString& detail);

    DatabaseTarget m_target;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_open = false;
    QString m_error;
};

} // namespace qdl::archive
