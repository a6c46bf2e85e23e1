/*
 * Builds the table that pairs class names with the functions that rebuild such objects from a
 * coder. The platform's images and fonts go in first, then the value and style classes, then the
 * structures of the text itself, and each call makes a new list.
 */
#include "structures/shared/VXStructureArchiveClasses.h"

#include "attributes/legacy/VXAttributeArchiveClasses.h"
#include "structures/autotitles/VXAutotitle.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleSetup_legacy.h"
#include "structures/citations/VXExternalCitation.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/tables/VXTable.h"
#include "structures/textmodel/VXTextModel.h"

pf::ArchiveClassList VXStructureArchiveClasses()
{
    // The platform's images and fonts (the oldest texts named fonts) first, so that the value and style classes keep
    // their own readings of the platform classes they share.
    pf::ArchiveClassList list = pf::ArchiveClassList::images();
    // The strings are the names looked for in archives and are independent of the C++ names, so
    // renaming a class here must leave its string alone. The two can already differ: VXTableGrid
    // is read by VXTableGridArchive. The order of the first three groups matters because they
    // share some platform classes; moving images or fonts after the styles would change which
    // reading applies.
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
