#pragma once
// Reading and writing the archives of the find-action library and of packed
// find sets. These files come from other people (a shared library folder, a
// packed set mailed in), so reading is bounded: at most
// kVXFindSetArchiveSizeLimit bytes and elements nested at most
// kVXFindSetArchiveNestingLimit deep, checked before any object is built.

#include "pf/Error.h"
#include "pf/Object.h"

#include <QByteArray>

class VXXMLObjectBuilding;

inline constexpr qint64 kVXFindSetArchiveSizeLimit = qint64(8) << 20;
inline constexpr int kVXFindSetArchiveNestingLimit = 256;
inline const QString VXFindSetErrorDomain = QStringLiteral("VXFindSetErrorDomain");

enum VXFindSetErrorCode : int {
    VXFindSetArchiveTooLarge = 1,
    VXFindSetArchiveNestedTooDeeply = 2,
    VXFindSetArchiveUnreadable = 3,
    VXFindSetUnsafeIdentifier = 4,
};

// The document format's single-file archive of the root object.
QByteArray VXFindSetArchivedData(const pf::Object* root);
// The root object read by the builder, or none with the reason.
pf::Ref<pf::Object> VXFindSetUnarchivedRootObject(const QByteArray& data, const pf::Ref<VXXMLObjectBuilding>& rootBuilder,
                                                  pf::Ref<pf::Error>* outError);
