#include "serialexception.h"

#include <system_error>

namespace qdl {

QString SystemErrorText(int error) {
    // std::generic_category keeps no shared buffer, unlike strerror().
    return QString::fromStdString(std::generic_category().message(error));
}

CSerialException::CSerialException(int error)
    : std::runtime_error(std::generic_category().message(error)), m_error(error) {}

QString CSerialException::GetErrorMessage() const {
    return SystemErrorText(m_error);
}

} // namespace qdl
