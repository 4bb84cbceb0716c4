// Arbitrary header answers and memory images for every model through DecodeHeader and
// BuildDataset. First byte: model; next two: block size; then a header answer whose
// length is the fourth byte; the rest is the image.
#include "datasetbuilder.h"
#include "headerdecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const auto models = qdl::AllModels();
    qdl::InstrumentRecord record;
    record.modelCode = QString::fromLatin1(models[data[0] % models.size()].code);
    record.serialNumber = "F";
    qdl::FillOnOpening(record);
    const auto blockSize = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
    std::span<const std::uint8_t> rest(data + 4, size - 4);
    const std::size_t headerLength = std::min<std::size_t>(data[3], rest.size());
    const auto decoded = qdl::DecodeHeader(rest.first(headerLength), record, blockSize);
    if (decoded.status != qdl::DecodeStatus::Ok)
        return 0;
    qdl::CDataloggerDoc doc;
    const auto texts = qdl::BuildDataset(doc, record, decoded.header, rest.subspan(headerLength),
                                         decoded.rangeFactor);
    // The built counts must agree with the arrays.
    std::uint64_t sum = 0;
    for (const qdl::Segment& segment : doc.m_segments)
        sum += segment.sampleCount;
    if (sum != doc.SampleCount() ||
        doc.m_values.size() != doc.SampleCount() * std::size_t(doc.ChannelCount()) ||
        static_cast<std::size_t>(texts.size()) != doc.m_segments.size())
        __builtin_trap();
    return 0;
}
