#include "VXDocumentArchiveClasses.h"

#include "VXPageModel.h"
#include "VXStructureArchiveClasses.h"
#include "VXTarsinDocumentInfo.h"
#include "VXTarsinDocumentSetup.h"

pf::ArchiveClassList VXDocumentArchiveClasses()
{
    pf::ArchiveClassList list = VXStructureArchiveClasses();
    list.add(QStringLiteral("VXPageModel"), &VXPageModel::initWithCoder)
        .add(QStringLiteral("VXColumnModel"), &VXColumnModel::initWithCoder)
        .add(QStringLiteral("VXTarsinDocumentSetup"), &VXTarsinDocumentSetup::initWithCoder)
        .add(QStringLiteral("VXTarsinDocumentInfo"), &VXTarsinDocumentInfo::initWithCoder);
    return list;
}
