#pragma once
// Writing an exported file whole or not at all: the bytes go into a
// temporary file beside the target, which replaces the target only once
// every byte is written. A failure leaves what stood there and says which
// file and why.

#include "pf/Error.h"

#include <QByteArray>
#include <QString>

inline const QString VXExportErrorDomain = QStringLiteral("VXExportErrorDomain");

[[nodiscard]] bool VXWriteExportedData(const QByteArray& data, const QString& path, pf::Ref<pf::Error>* outError);
