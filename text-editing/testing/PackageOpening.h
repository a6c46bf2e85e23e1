#pragma once
// A document package read and loaded into a new document model as a
// document window opens one, under the owner given, and flowed: what the
// editing tests of every layer start from.

#include "document/model/VXTarsinDocumentModel.h"

#include <QString>

namespace editingtest {

// None, and the test failed saying why, when the package does not read.
pf::Ref<VXTarsinDocumentModel> openPackageAndFlow(const QString& path, VXTarsinDocumentModelOwner* owner);

} // namespace editingtest
