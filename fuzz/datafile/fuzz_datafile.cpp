// Any bytes into the data file reader: it must refuse or load, never crash, read out of
// bounds or allocate more than the input can hold. A record it loads must be one the
// writer accepts.
#include "datafile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qdl::CDataloggerDoc doc;
    if (!qdl::ReadDataFile({data, size}, doc).ok)
        return 0;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!qdl::WriteDataFile(doc, out).ok)
        std::abort();
    return 0;
}
