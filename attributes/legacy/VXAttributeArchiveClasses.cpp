/*
 * Builds the tables that map class names found in older archives to the functions that decode
 * them. The three lists nest: the enumerated classes go into the attribute values, and those into
 * the styles, so a class added to an inner list reaches the outer ones too. Each call returns a
 * list of its own, which a reader can extend without changing another's.
 */
#include "attributes/legacy/VXAttributeArchiveClasses.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/enums/VXEnumClassList.h"
#include "attributes/values/VXFloat.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/tabs/VXTabGroup.h"

namespace {

// The second parameter is there only for its type, from which the classes are deduced. The fold
// adds them from left to right, and each must offer kClassName and a static initWithCoder with a
// signature the list accepts.
template <class... Classes> void addEnumArchiveClasses(pf::ArchiveClassList& list, VXEnumClassList<Classes...>)
{
    (list.add(QString::fromLatin1(Classes::kClassName), &Classes::initWithCoder), ...);
}

} // namespace

pf::ArchiveClassList VXEnumArchiveClasses()
{
    pf::ArchiveClassList list;
    addEnumArchiveClasses(list, VXAllEnumClasses{});
    // Added by hand, apart from the fold over VXAllEnumClasses.
    list.add(QString::fromLatin1(VXCellBorderType::kClassName), &VXCellBorderType::initWithCoder);
    return list;
}

pf::ArchiveClassList VXAttributeValueArchiveClasses()
{
    pf::ArchiveClassList list = pf::ArchiveClassList::text();
    // The strings are the names by which decoders are looked up, so they must keep matching the
    // archives even if a C++ class is renamed. "NSColor" shows that the two may differ: it leads
    // to a function that yields a platform colour.
    list.add(VXEnumArchiveClasses())
        .add(QStringLiteral("NSColor"), &VXDecodeArchivedPlatformColor)
        .add(QStringLiteral("VXCharacterFont"), &VXCharacterFont::initWithCoder)
        .add(QStringLiteral("VXOpenTypeFeatures"), &VXOpenTypeFeatures::initWithCoder)
        .add(QStringLiteral("VXTab"), &VXTab::initWithCoder)
        .add(QStringLiteral("VXTabGroup"), &VXTabGroup::initWithCoder)
        .add(QStringLiteral("VXLineSpacing"), &VXLineSpacing::initWithCoder)
        .add(QStringLiteral("VXParagraphMargins"), &VXParagraphMargins::initWithCoder)
        .add(QStringLiteral("VXFloat"), &VXFloat::initWithCoder)
        .add(QStringLiteral("VXCellBorder"), &VXCellBorder::initWithCoder)
        .add(QStringLiteral("VXBackgroundColor"), &VXBackgroundColor::initWithCoder);
    return list;
}

pf::ArchiveClassList VXStyleArchiveClasses()
{
    // Styles contain attribute values, and a class that is not listed is not made, so the style
    // decoders need the value classes in the same list.
    pf::ArchiveClassList list = VXAttributeValueArchiveClasses();
    list.add(QStringLiteral("VXCharacterStyle"), &VXCharacterStyle::initWithCoder)
        .add(QStringLiteral("VXParagraphStyle"), &VXParagraphStyle::initWithCoder)
        .add(QStringLiteral("VXListLevelAttributes"), &VXListLevelAttributes::initWithCoder)
        .add(QStringLiteral("VXListLevelAttributesOverride"), &VXListLevelAttributesOverride::initWithCoder)
        .add(QStringLiteral("VXListStyle"), &VXListStyle::initWithCoder)
        .add(QStringLiteral("VXSectionStyle"), &VXSectionStyle::initWithCoder)
        .add(QStringLiteral("VXSpreadPartAttributes"), &VXSpreadPartAttributes::initWithCoder)
        .add(QStringLiteral("VXPageStyle"), &VXPageStyle::initWithCoder)
        .add(QStringLiteral("VXNoteSymbolAttributes"), &VXNoteSymbolAttributes::initWithCoder)
        .add(QStringLiteral("VXNoteStyle"), &VXNoteStyle::initWithCoder)
        .add(QStringLiteral("VXStyleSet"), &VXStyleSet::initWithCoder);
    return list;
}
