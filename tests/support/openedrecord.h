// An instrument record as opening fills it, for tests.
#pragma once

#include "instrumentrecord.h"

namespace qdl::testing {

inline InstrumentRecord OpenedRecord(const char* code, const char* serial = "00001") {
    InstrumentRecord r;
    r.modelCode = QString::fromLatin1(code);
    r.serialNumber = QString::fromLatin1(serial);
    FillOnOpening(r);
    return r;
}

} // namespace qdl::testing
