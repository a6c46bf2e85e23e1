/*
 * Builds the table by which an archive reader turns a stored class name into an object, pairing
 * each name with the initWithCoder function that reads it. The list grows in layers: images,
 * fonts, the value and style classes, then the structure classes named one by one.
 */
#include "model/structures/shared/VXStructureArchiveClasses.h"

#include "model/attributes/legacy/VXAttributeArchiveClasses.h"
#include "model/structures/autotitles/VXAutotitle.h"
#include "model/attributes/styles/autotitle/VXAutotitleFormat.h"
#include "model/structures/autotitles/VXAutotitleSetup_legacy.h"
#include "model/structures/citations/VXExternalCitation.h"
#include "model/attributes/values/VXImageData.h"
#include "model/structures/objects/VXInlineImage.h"
#include "model/structures/notes/VXNote.h"
#include "model/structures/notes/VXNoteStream.h"
#include "model/structures/notes/VXNoteStreamContainer.h"
#include "model/structures/tables/VXTable.h"
#include "model/structures/textmodel/VXTextModel.h"

pf::ArchiveClassList VXStructureArchiveClasses()
{
    // The platform's images and fonts (the oldest texts named fonts) first, so that the value and style classes keep
    // their own readings of the platform classes they share.
    pf::ArchiveClassList list = pf::ArchiveClassList::images();
    // The strings are names found in stored archives, so they must stay as they are even when a
    // C++ class is renamed. VXTableGrid shows the split: that name is read by VXTableGridArchive.
    // A class left out here has no reader from this function's own entries.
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
    // The result of the chain above is dropped and the local list returned, which relies on add
    // changing the list in place.
    return list;
}
