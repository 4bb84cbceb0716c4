// Where a command's output goes: -o naming a folder, checks made before any work starts,
// and whether an output is the very file a command reads.
#pragma once

#include <QString>
#include <optional>

namespace qdl::cli {

// True when -o names a folder: it ends in "/" or is an existing directory.
bool NamesFolder(const QString& given);

// The output path for -o: inside the folder with defaultName when it names one, else as
// given. defaultName is one file-name component.
QString OutputIn(const QString& given, const QString& defaultName);

// Why the output cannot be written there, checked before any work: the folder named (or
// the folder of the file named) does not exist. nullopt when it does.
std::optional<QString> MissingFolderError(const QString& given);

// True when both paths name the same existing file: same device and inode after following
// symbolic links, so "./a", "../x/a", a symbolic link and a hard link all match "a".
bool SameFile(const QString& a, const QString& b);

} // namespace qdl::cli
