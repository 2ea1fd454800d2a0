#pragma once
// How a file name's extension chooses the container, the event format and the profile.
#include <QByteArray>
#include <QString>
#include <optional>

namespace midiseq {

struct FileKind {
  QByteArray Container;
  QByteArray EventFormat;
  QByteArray Profile;
  bool operator==(const FileKind&) const = default;
};

// The extension of the name's last part from its last dot on (".mid"), lower-cased in ASCII
// only; empty when the last part has no dot.
QString FileExtension(const QString& fileName);

// The kind an extension names; none for an extension the tool does not know.
std::optional<FileKind> FileKindOfExtension(const QString& extension);

}  // namespace midiseq
