// Small datasets for the list and summary tests.
#pragma once

#include "sampledoc.h"

namespace qdl::testing {

// W4, three segments of 5, 151 and 3 samples with different intervals and starts.
inline CDataloggerDoc ThreeSegmentW4() {
    return MakeDoc(QStringLiteral("W4_00003"), 4,
                   {{5, 10, {2015, 6, 30, 8, 0, 0}},
                    {151, 60, {2015, 7, 2, 22, 22, 0}},
                    {3, 1, {2015, 7, 5, 9, 30, 15}}},
                   1);
}

} // namespace qdl::testing
