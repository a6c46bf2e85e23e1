#pragma once
// The classes both archive fuzz targets let their reader make: every value
// class of the platform and one class of the target's own.

#include "pf/ArchiveDecoder.h"

inline pf::ArchiveClassList archiveFuzzClasses(pf::ArchiveClassDecoder ownClass)
{
    return pf::ArchiveClassList::text()
        .add(pf::ArchiveClassList::colors())
        .add(pf::ArchiveClassList::fonts())
        .add(pf::ArchiveClassList::images())
        .add(pf::ArchiveClassList::printInfo())
        .add(QStringLiteral("VXFuzzStyle"), ownClass);
}
