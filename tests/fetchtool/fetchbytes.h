// Bytes a 590QX sends to the fetch tool, built by hand for the tests: the status and
// header answers as one 29-byte run, records, blocks.
#pragma once

#include "fetchprotocol.h"
#include "fetchsession.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

namespace qdl::testing {

using Bytes = std::vector<std::uint8_t>;

struct HeaderFields {
    int interval = 60;
    int year = 15, month = 6, day = 30, hour = 8, minute = 0, second = 0;
    int tk1Low = 0, tk1High = 0, tk2Low = 0, tk2High = 0;
};

// 0xF2, 25, block size 2048, then the 590QX header answer (first byte 0xF3).
inline Bytes HeaderRun(const HeaderFields& f = {}) {
    Bytes b(fetch::kHeaderBytes, 0);
    b[0] = 0xF2;
    b[1] = 25;
    b[3] = 0x08;
    b[4] = 0xF3;
    b[13] = static_cast<std::uint8_t>(f.interval);
    b[14] = static_cast<std::uint8_t>(f.interval >> 8);
    // The limits as 16-bit two's complement, low byte first.
    const int limits[4] = {f.tk1Low, f.tk1High, f.tk2Low, f.tk2High};
    for (int i = 0; i < 4; ++i) {
        b[static_cast<std::size_t>(15 + 2 * i)] = static_cast<std::uint8_t>(limits[i] & 0xFF);
        b[static_cast<std::size_t>(16 + 2 * i)] =
            static_cast<std::uint8_t>((limits[i] >> 8) & 0xFF);
    }
    const int time[6] = {f.year, f.month, f.day, f.hour, f.minute, f.second};
    for (int i = 0; i < 6; ++i)
        b[static_cast<std::size_t>(23 + i)] = static_cast<std::uint8_t>(time[i]);
    return b;
}

// One record: TK2 (shown first), TK1, air temperature, humidity, raw tenths.
inline Bytes Record(std::uint16_t first, std::uint16_t second, std::uint16_t temp,
                    std::uint16_t rh) {
    Bytes b;
    for (std::uint16_t v : {first, second, temp, rh}) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return b;
}

// A block of 2048 bytes whose records count up from index.
inline Bytes Block(int index) {
    Bytes b;
    const int first = index * static_cast<int>(fetch::kBlockBytes / fetch::kRecordBytes);
    for (std::size_t r = 0; r < fetch::kBlockBytes / fetch::kRecordBytes; ++r) {
        const auto v = static_cast<std::uint16_t>(first + static_cast<int>(r));
        const Bytes rec = Record(v, v, v, v);
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}

// What the fetch showed and sent.
class FakeFetchHost : public fetch::IFetchHost {
public:
    std::vector<Bytes> frames;
    QStringList messages;
    QStringList headerTexts;
    int low = -1, high = -1, position = -1;
    std::vector<fetch::FetchBatch> batches;
    std::vector<fetch::FetchEnd> ends;

    std::size_t Write(std::span<const std::uint8_t> frame) override {
        frames.emplace_back(frame.begin(), frame.end());
        return frame.size();
    }
    void ShowMessage(const QString& text) override { messages.append(text); }
    void ShowHeaderText(const QString& text) override { headerTexts.append(text); }
    void SetProgressRange(int l, int h) override {
        low = l;
        high = h;
    }
    void SetProgress(int p) override { position = p; }
    void ListBuilt(fetch::FetchBatch batch, fetch::FetchEnd end) override {
        batches.push_back(std::move(batch));
        ends.push_back(end);
    }
};

} // namespace qdl::testing

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
