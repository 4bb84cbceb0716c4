// The error a serial port operation raises under the throwing error policy: the errno
// value of the failed call and its system text.
#pragma once

#include <QString>

#include <stdexcept>

namespace qdl {

class CSerialException : public std::runtime_error {
public:
    explicit CSerialException(int error);

    int GetError() const { return m_error; }
    // The system's text for the error code, e.g. "Permission denied".
    QString GetErrorMessage() const;

private:
    int m_error;
};

// The system's text for an errno value; safe to call from any thread.
QString SystemErrorText(int error);

} // namespace qdl
