// One environment variable set for a scope and put back as it was when the scope ends,
// also when a failed assertion returns early, so no test leaks a setting into the next.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace qdl::testing {

class ScopedEnvironment {
public:
    // value nullptr: the variable is unset for the scope.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        Set(value);
    }
    ~ScopedEnvironment() {
        if (m_old)
            qputenv(m_name.constData(), *m_old);
        else
            qunsetenv(m_name.constData());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const char* value) {
        if (value)
            qputenv(m_name.constData(), QByteArray(value));
        else
            qunsetenv(m_name.constData());
    }

private:
    QByteArray m_name;
    std::optional<QByteArray> m_old;
};

} // namespace qdl::testing
