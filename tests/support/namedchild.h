// Finds a widget by the readable name an id's lookup gives.
#pragma once

#include <QObject>
#include <QString>

namespace qdl::testing {

// The child of `root` named `name`; none when the lookup found no name, since an empty name
// would match any child.
template <class T> T* NamedChild(const QObject& root, const char* name) {
    return name != nullptr ? root.findChild<T*>(QString::fromUtf8(name)) : nullptr;
}

} // namespace qdl::testing
