// The system's text for an errno value, as the file messages show it.
#pragma once

#include <QString>

#include <cstring>

namespace qdl {

inline QString SystemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace qdl
