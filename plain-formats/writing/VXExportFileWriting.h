#pragma once
// Writing an exported file whole or not at all, by pf/WholeFileWriter.h: a
// failure (a full disk, a folder at the path) leaves what stood there and
// says in one line which file and why.

#include "pf/Error.h"

#include <QByteArray>
#include <QString>

inline const QString VXExportErrorDomain = QStringLiteral("VXExportErrorDomain");

[[nodiscard]] bool VXWriteExportedData(const QByteArray& data, const QString& path, pf::Ref<pf::Error>* outError);
