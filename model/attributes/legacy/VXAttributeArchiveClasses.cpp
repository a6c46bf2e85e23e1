#include "VXAttributeArchiveClasses.h"

#include "VXBackgroundColor.h"
#include "VXCellBorder.h"
#include "VXCharacterFont.h"
#include "VXCharacterStyle.h"
#include "VXEnumClassList.h"
#include "VXFloat.h"
#include "VXLegacyDecoding.h"
#include "VXLineSpacing.h"
#include "VXListLevelAttributesOverride.h"
#include "VXListStyle.h"
#include "VXNoteStyle.h"
#include "VXNoteSymbolAttributes.h"
#include "VXOpenTypeFeatures.h"
#include "VXPageStyle.h"
#include "VXParagraphMargins.h"
#include "VXParagraphStyle.h"
#include "VXSectionStyle.h"
#include "VXSettingsEnums.h"
#include "VXSpreadPartAttributes.h"
#include "VXStyleSet.h"
#include "VXTabGroup.h"

namespace {

template <class... Classes> void addEnumArchiveClasses(pf::ArchiveClassList& list, VXEnumClassList<Classes...>)
{
    (list.add(QString::fromLatin1(Classes::kClassName), &Classes::initWithCoder), ...);
}

} // namespace

pf::ArchiveClassList VXEnumArchiveClasses()
{
    pf::ArchiveClassList list;
    addEnumArchiveClasses(list, VXAllEnumClasses{});
    list.add(QString::fromLatin1(VXCellBorderType::kClassName), &VXCellBorderType::initWithCoder);
    return list;
}

pf::ArchiveClassList VXAttributeValueArchiveClasses()
{
    pf::ArchiveClassList list = pf::ArchiveClassList::text();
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
