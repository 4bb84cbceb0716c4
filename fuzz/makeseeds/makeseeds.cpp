// Writes the fuzz targets' seed inputs from the emulated loggers' real answers and the data
// files their downloads make: one small seed per model for each target. Run by hand when
// the answers or the file format change, and commit the result:
//   makeseeds SOURCE_DIR/fuzz
#include "commandframes.h"
#include "datafile.h"
#include "datasetbuilder.h"
#include "headerdecoder.h"
#include "loggeremulator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

using namespace qdl;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Joined(const sim::Reply& reply) {
    Bytes out;
    for (const auto& p : reply.pieces)
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
}

// A command frame as the model's frame length sends it.
Bytes Frame(const ModelInfo& model, const CommandFrame& frame) {
    return Bytes(frame.begin(), frame.begin() + model.frameLength);
}

// One download from an emulated logger: the answers as they came, and the image.
struct Exchange {
    Bytes statusAndHeader; // the status answer, the header answer behind it
    Bytes header;
    std::uint16_t blockSize = 0;
    std::vector<Bytes> blocks;
    Bytes image;
    InstrumentRecord record;
    DecodedHeader decoded;
};

bool Download(sim::LoggerEmulator& emulator, Exchange& x) {
    const ModelInfo& model = emulator.Model();
    x.record.modelCode = QString::fromLatin1(model.code);
    x.record.serialNumber = QStringLiteral("00042");
    FillOnOpening(x.record);
    x.statusAndHeader = Joined(emulator.Receive(Frame(model, StatusRequest())));
    if (x.statusAndHeader.size() < 4)
        return false;
    x.blockSize = static_cast<std::uint16_t>(x.statusAndHeader[2] | (x.statusAndHeader[3] << 8));
    x.header.assign(x.statusAndHeader.begin() + 4, x.statusAndHeader.end());
    x.decoded = DecodeHeader(x.header, x.record, x.blockSize);
    if (x.decoded.status != DecodeStatus::Ok)
        return false;
    std::uint16_t block = x.decoded.firstBlock;
    const std::size_t size = x.decoded.imageSize;
    while (x.image.size() < size && x.blocks.size() < 64) {
        const bool last = size - x.image.size() <= x.blockSize;
        const Bytes answer = Joined(emulator.Receive(Frame(model, BlockRequest(block, last))));
        if (answer.empty())
            return false;
        x.blocks.push_back(answer);
        x.image.insert(x.image.end(), answer.begin(), answer.end());
        block = NextBlockNumber(block, model.blockWrap);
    }
    x.image.resize(std::min(x.image.size(), size));
    return true;
}

bool Write(const QString& path, const Bytes& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(bytes.data()),
                                                 qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "makeseeds: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Decoder target: model, block size, header length, the header answer, then the image.
Bytes DecoderSeed(std::size_t modelIndex, const Exchange& x) {
    Bytes s{static_cast<std::uint8_t>(modelIndex), static_cast<std::uint8_t>(x.blockSize),
            static_cast<std::uint8_t>(x.blockSize >> 8),
            static_cast<std::uint8_t>(x.header.size())};
    s.insert(s.end(), x.header.begin(), x.header.end());
    s.insert(s.end(), x.image.begin(), x.image.end());
    return s;
}

// Receive target: the session's operations (one byte each, then their arguments): claim a
// document, start a download, then each answer as raw chunks of at most 256 bytes with the
// block pause between them.
Bytes ReceiveSeed(std::size_t modelIndex, const Exchange& x) {
    Bytes s{static_cast<std::uint8_t>(modelIndex), 8, 5};
    auto chunks = [&s](const Bytes& answer) {
        for (std::size_t at = 0; at < answer.size(); at += 256) {
            const std::size_t n = std::min<std::size_t>(256, answer.size() - at);
            s.push_back(0);
            s.push_back(static_cast<std::uint8_t>(n - 1));
            s.insert(s.end(), answer.begin() + long(at), answer.begin() + long(at + n));
        }
    };
    auto pause = [&s] { s.insert(s.end(), {4, 20, 0}); };
    chunks(x.statusAndHeader);
    for (const Bytes& block : x.blocks) {
        pause();
        chunks(block);
    }
    pause();
    return s;
}

Bytes DataFileSeed(const Exchange& x) {
    CDataloggerDoc doc;
    BuildDataset(doc, x.record, x.decoded.header, x.image, x.decoded.rangeFactor);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!WriteDataFile(doc, out).ok)
        return {};
    const QByteArray& b = out.data();
    return Bytes(b.begin(), b.end());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeseeds FUZZ_SOURCE_DIR\n");
        return 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* target : {"decoder", "datafile", "receive"})
        root.mkpath(QStringLiteral("%1/seeds").arg(QLatin1String(target)));
    const auto models = AllModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        const ModelInfo& model = models[i];
        sim::LoggerConfig config;
        config.modelCode = QString::fromLatin1(model.code);
        config.serialNumber = QStringLiteral("00042");
        // Small memories (about two blocks at the smallest sizes) keep every seed small.
        config.sampleCount = 40;
        config.segments = 2;
        config.blockSize = 256;
        config.memoryPosition = 3;
        config.dateFormat = int(i % 3);
        sim::LoggerEmulator emulator(config);
        Exchange x;
        if (!Download(emulator, x)) {
            std::fprintf(stderr, "makeseeds: the %s download failed\n", model.code);
            return 1;
        }
        const QString name = QStringLiteral("emulated-%1").arg(QLatin1String(model.code));
        if (!Write(root.filePath(QStringLiteral("decoder/seeds/") + name), DecoderSeed(i, x)) ||
            !Write(root.filePath(QStringLiteral("receive/seeds/") + name), ReceiveSeed(i, x)) ||
            !Write(root.filePath(QStringLiteral("datafile/seeds/") + name + ".AsmData"),
                   DataFileSeed(x)))
            return 1;
    }
    return 0;
}
