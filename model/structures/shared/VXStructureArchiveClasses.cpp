#include "VXStructureArchiveClasses.h"

#include "VXAttributeArchiveClasses.h"
#include "VXAutotitle.h"
#include "VXAutotitleFormat.h"
#include "VXAutotitleSetup_legacy.h"
#include "VXExternalCitation.h"
#include "VXImageData.h"
#include "VXInlineImage.h"
#include "VXNote.h"
#include "VXNoteStream.h"
#include "VXNoteStreamContainer.h"
#include "VXTable.h"
#include "VXTextModel.h"

pf::ArchiveClassList VXStructureArchiveClasses()
{
    // The platform's images and fonts (the oldest texts named fonts) first, so that the value and style classes keep
    // their own readings of the platform classes they share.
    pf::ArchiveClassList list = pf::ArchiveClassList::images();
    list.add(pf::ArchiveClassList::fonts())
        .add(VXStyleArchiveClasses())
        .add(QStringLiteral("VXNote"), &VXNote::initWithCoder)
        .add(QStringLiteral("VXNoteStream"), &VXNoteStream::initWithCoder)
        .add(QStringLiteral("VXNoteStreamContainer"), &VXNoteStreamContainer::initWithCoder)
        .add(QStringLiteral("VXExternalCitation"), &VXExternalCitation::initWithCoder)
        .add(QStringLiteral("VXAutonumber"), &VXAutonumber::initWithCoder)
        .add(QStringLiteral("VXAutonumFormat"), &VXAutonumFormat::initWithCoder)
        .add(QStringLiteral("VXAutonumFormatElement"), &VXAutonumFormatElement::initWithCoder)
        .add(QStringLiteral("VXAutonumFlowStructure"), &VXAutonumFlowStructure::initWithCoder)
        .add(QStringLiteral("VXAutonumFlow"), &VXAutonumFlow::initWithCoder)
        .add(QStringLiteral("VXImageData"), &VXImageData::initWithCoder)
        .add(QStringLiteral("VXInlineImage"), &VXInlineImage::initWithCoder)
        .add(QStringLiteral("VXTable"), &VXTable::initWithCoder)
        .add(QStringLiteral("VXTableCell"), &VXTableCell::initWithCoder)
        .add(QStringLiteral("VXTableGrid"), &VXTableGridArchive::initWithCoder)
        .add(QStringLiteral("VXTextModel"), &VXTextModel::initWithCoder);
    return list;
}
