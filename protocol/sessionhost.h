// The small interfaces through which the logger session reaches its host: the port, the
// user's messages, the download's progress, the one end-of-download result and the
// acknowledgement of a settings frame. The instrument controller and the tests implement
// them.
#pragma once

#include "instrumentrecord.h"
#include "loggerheader.h"
#include "settingsack.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace qdl {

class CDataloggerDoc;
class ITimerHost;

// The open logger's port, as the session uses it.
class ISessionPort {
public:
    virtual ~ISessionPort() = default;
    virtual bool IsOpen() const = 0;
    // Writes the bytes; returns the number written (0 when the device is gone).
    virtual std::size_t Write(std::span<const std::uint8_t> bytes) = 0;
    // Bytes the reader asks for in each read (1 .. 2048).
    virtual void SetChunkSize(int bytes) = 0;
    // Drops what the port received and nobody asked for yet.
    virtual void DiscardInput() = 0;
};

enum class MessageIcon { Information, Warning, Error, Plain };

// A modal message with an OK button in the GUI; a printed line in the command-line program.
class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual void ShowMessage(const QString& text, MessageIcon icon) = 0;
};

// How far the memory download got: done of total bytes, reported from the first block
// request on. The last report of a download says it stopped, whatever its outcome: the
// progress shown goes away.
struct DownloadProgress {
    enum class Step { Started, Advanced, Stopped };
    Step step = Step::Started;
    std::uint32_t done = 0;
    std::uint32_t total = 0;
};

// How a download ended.
enum class DownloadOutcome {
    Ok,          // the image is complete; the result carries it
    Logging,     // the logger is recording and refused
    NoData,      // the logger's memory is empty
    Abandoned,   // no answer after the repeats; the instrument was reopened
    Unplugged,   // a device was removed during the download
    PortNotOpen, // the port was not open when a frame was to be sent
    BadHeader,   // the status or header answer could not be used
};

// A complete memory image with what decoding its header found: all a host needs to build
// the dataset, now or when a new document window first shows, even after the instrument
// table was rebuilt.
struct DownloadedImage {
    InstrumentRecord record; // the instrument as its header answer left it
    LoggerHeader header;
    std::vector<std::uint8_t> image;
    float rangeFactor = 1.0f;

    QString InstrumentName() const { return record.InstrumentName(); }
    // Builds the dataset into doc, replacing what it held; returns the segment list's
    // texts (entry 0 is the one to select).
    QStringList BuildInto(CDataloggerDoc& doc) const;
};

// The one end of a download: the host receives it exactly once per download started,
// whatever the outcome, after the session is idle again.
struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::Ok;
    // The download's image when the outcome is Ok; null otherwise.
    std::shared_ptr<const DownloadedImage> image;
};

// The documents side of the host. Where the image goes is the host's choice; the
// programs refill the document the same instrument filled last and give any other
// download a new document (DocumentTarget keeps that rule).
class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    virtual void DownloadEnded(const DownloadResult& result) = 0;
};

// Everything the session needs from its host. The references must outlive the session.
struct SessionHost {
    ISessionPort& port;
    ITimerHost& timers;
    IMessageSink& messages;
    std::function<void(DownloadProgress)> progress;
    IDocumentHost& documents;
    // Closes and reopens the selected instrument's port (refilling its record); false
    // when it cannot be opened (the host shows its own message then).
    std::function<bool()> reopenInstrument;
    // The logger's answer to a settings frame; once per answer, after its message.
    std::function<void(const SettingsAck&)> settingsAcknowledged = {};
};

} // namespace qdl
