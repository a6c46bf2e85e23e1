/*
 * Extends the structure classes' list with four document classes, pairing each archived name with
 * the function that decodes it; an archive finds its classes by these strings, so they must stay
 * as written.
 */
#include "document/legacy/VXDocumentArchiveClasses.h"

#include "document/legacy/VXPageModel.h"
#include "structures/shared/VXStructureArchiveClasses.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"

pf::ArchiveClassList VXDocumentArchiveClasses()
{
    pf::ArchiveClassList list = VXStructureArchiveClasses();
    list.add(QStringLiteral("VXPageModel"), &VXPageModel::initWithCoder)
        .add(QStringLiteral("VXColumnModel"), &VXColumnModel::initWithCoder)
        .add(QStringLiteral("VXTarsinDocumentSetup"), &VXTarsinDocumentSetup::initWithCoder)
        .add(QStringLiteral("VXTarsinDocumentInfo"), &VXTarsinDocumentInfo::initWithCoder);
    return list;
}
