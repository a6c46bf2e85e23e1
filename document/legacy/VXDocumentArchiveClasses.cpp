#include "VXDocumentArchiveClasses.h"

#include "VXPageModel.h"
#include "VXStructureArchiveClasses.h"

pf::ArchiveClassList VXDocumentArchiveClasses()
{
    pf::ArchiveClassList list = VXStructureArchiveClasses();
    list.add(QStringLiteral("VXPageModel"), &VXPageModel::initWithCoder)
        .add(QStringLiteral("VXColumnModel"), &VXColumnModel::initWithCoder);
    return list;
}
