// A fake port that records every frame, and fake hosts that record messages, the
// progress window and the end-of-download results, for running the session under a fake
// clock.
#pragma once

#include "dataloggerdoc.h"
#include "documenttarget.h"
#include "faketimerhost.h"
#include "loggersession.h"
#include "progresswindow.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qdl::testing {

using Bytes = std::vector<std::uint8_t>;

class FakePort : public ISessionPort {
public:
    bool open = true;
    int chunkSize = 4;
    std::vector<Bytes> frames;

    bool IsOpen() const override { return open; }
    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        frames.emplace_back(bytes.begin(), bytes.end());
        return bytes.size();
    }
    void SetChunkSize(int bytes) override { chunkSize = bytes; }
    int discards = 0;
    void DiscardInput() override { ++discards; }
};

class FakeMessages : public IMessageSink {
public:
    std::vector<std::pair<QString, MessageIcon>> shown;
    void ShowMessage(const QString& text, MessageIcon icon) override {
        shown.emplace_back(text, icon);
    }
};

class FakeProgress : public IProgressWindow {
public:
    bool exists = false;
    std::function<void()> onCreate;
    int created = 0;
    int destroyed = 0;
    std::uint32_t low = 0, high = 0, position = 0;

    bool Exists() const override { return exists; }
    void Create() override {
        exists = true;
        ++created;
        if (onCreate)
            onCreate();
    }
    void SetRange(std::uint32_t l, std::uint32_t h) override {
        low = l;
        high = h;
    }
    void SetPosition(std::uint32_t p) override { position = p; }
    void Destroy() override {
        exists = false;
        ++destroyed;
    }
};

class FakeDocuments : public IDocumentHost {
public:
    std::vector<DownloadResult> results;
    std::vector<DownloadOutcome> finished; // the outcomes of results, in order
    std::function<void(const DownloadResult&)> onEnded;

    void DownloadEnded(const DownloadResult& result) override {
        results.push_back(result);
        finished.push_back(result.outcome);
        if (onEnded)
            onEnded(result);
    }
    // The last result's image; null when the last download did not end well.
    const DownloadedImage* LastImage() const {
        return results.empty() ? nullptr : results.back().image.get();
    }
};

// Documents owned here, as the windows' template would own them, filled as the main window
// fills them: the document the same instrument filled last is refilled, otherwise a new
// one is filled at once, as a new window's first view does.
struct FilledDocuments {
    std::vector<std::unique_ptr<CDataloggerDoc>> docs;
    DocumentTarget target;

    // The document filled, and the segment list's texts the fill gave.
    std::pair<CDataloggerDoc*, QStringList> Fill(const DownloadedImage& image) {
        CDataloggerDoc* doc = target.RefillTarget(image);
        if (!doc) {
            docs.push_back(std::make_unique<CDataloggerDoc>());
            doc = docs.back().get();
        }
        return {doc, target.Fill(*doc, image)};
    }
};

// A session for one model with every fake wired up; the clock drives its timers.
struct SessionRig {
    FakePort port;
    FakeTimerHost clock;
    FakeMessages messages;
    FakeProgress progress;
    FakeDocuments documents;
    int reopens = 0;
    bool reopenSucceeds = true;
    std::vector<SettingsAck> acks; // the settings acknowledgements, in order
    InstrumentRecord record;
    LoggerSession session{SessionHost{port, clock, messages, ProgressTo(progress), documents,
                                      [this] {
                                          ++reopens;
                                          return reopenSucceeds;
                                      },
                                      [this](const SettingsAck& ack) { acks.push_back(ack); }}};

    explicit SessionRig(const QString& model, const QString& serial = QStringLiteral("00001")) {
        clock.SetHandler([this](int id) { session.OnTimer(id); });
        SelectInstrument(model, serial);
    }
    void SelectInstrument(const QString& model, const QString& serial) {
        record = {};
        record.modelCode = model;
        record.serialNumber = serial;
        FillOnOpening(record);
        session.SetInstrument(&record);
        session.OnInstrumentOpened();
    }
    void Deliver(const Bytes& bytes) { session.OnReceive(bytes); }
    // Delivers in pieces of the reader's current chunk size, as the port's reader does.
    void DeliverChunked(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const std::size_t n =
                std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(port.chunkSize));
            session.OnReceive(bytes.first(n));
            bytes = bytes.subspan(n);
        }
    }
    const Bytes& LastFrame() const { return port.frames.back(); }
};

} // namespace qdl::testing
