/*
 * Builds the tables that map archived class names to the functions that decode them. The lists
 * nest: the enum list is merged into the attribute value list, and that one starts the style list,
 * so a class added to an inner list is known to the outer ones too. Each call builds its list anew
 * and returns it by value.
 */
#include "model/attributes/legacy/VXAttributeArchiveClasses.h"

#include "model/attributes/colors/VXBackgroundColor.h"
#include "model/attributes/values/VXCellBorder.h"
#include "model/attributes/fonts/VXCharacterFont.h"
#include "model/attributes/styles/character/VXCharacterStyle.h"
#include "model/attributes/enums/VXEnumClassList.h"
#include "model/attributes/values/VXFloat.h"
#include "model/attributes/legacy/VXLegacyDecoding.h"
#include "model/attributes/measures/VXLineSpacing.h"
#include "model/attributes/styles/list/VXListLevelAttributesOverride.h"
#include "model/attributes/styles/list/VXListStyle.h"
#include "model/attributes/styles/note/VXNoteStyle.h"
#include "model/attributes/styles/note/VXNoteSymbolAttributes.h"
#include "model/attributes/features/VXOpenTypeFeatures.h"
#include "model/attributes/styles/page/VXPageStyle.h"
#include "model/attributes/measures/VXParagraphMargins.h"
#include "model/attributes/styles/paragraph/VXParagraphStyle.h"
#include "model/attributes/styles/section/VXSectionStyle.h"
#include "model/attributes/enums/VXSettingsEnums.h"
#include "model/attributes/styles/page/VXSpreadPartAttributes.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/tabs/VXTabGroup.h"

namespace {

// The unnamed second parameter carries no data; it is there so that the compiler can deduce
// Classes from its type. The fold over the comma operator then registers the classes from left to
// right.
template <class... Classes> void addEnumArchiveClasses(pf::ArchiveClassList& list, VXEnumClassList<Classes...>)
{
    (list.add(QString::fromLatin1(Classes::kClassName), &Classes::initWithCoder), ...);
}

} // namespace

pf::ArchiveClassList VXEnumArchiveClasses()
{
    pf::ArchiveClassList list;
    addEnumArchiveClasses(list, VXAllEnumClasses{});
    // An enum class that is neither in VXAllEnumClasses nor added by hand like this one gets no
    // entry from this function.
    list.add(QString::fromLatin1(VXCellBorderType::kClassName), &VXCellBorderType::initWithCoder);
    return list;
}

pf::ArchiveClassList VXAttributeValueArchiveClasses()
{
    pf::ArchiveClassList list = pf::ArchiveClassList::text();
    // NSColor is a platform class, so a free function decodes it in place of an initWithCoder of
    // its own.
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
    pf::ArchiveClassList list = VXAttributeValueArchiveClasses();
    // These strings are the names stored in archives, not references to the C++ classes. Renaming
    // a class must leave its string alone, or objects archived under the old name no longer match
    // an entry.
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
