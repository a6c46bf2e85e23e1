#include "text/vocabulary/VXTextKeyLists.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"

#include <QSet>

namespace {

[[noreturn]] void raiseKeyProblem(const QString& reason)
{
    throw pf::Exception(VXInternalInconsistencyExceptionName, reason);
}

// The family of a page type: 0 first page, 1 odd, 2 even.
std::optional<VXPageFamily> familyForPageType(int pageType)
{
    switch (pageType) {
    case 0: return VXPageFamily::FirstPage;
    case 1: return VXPageFamily::Odd;
    case 2: return VXPageFamily::Even;
    default: return std::nullopt;
    }
}

QString hooterKey(const char* operation, int pageType, VXSpreadPartField headerField, VXSpreadPartField footerField,
                  bool header)
{
    std::optional<VXPageFamily> family = familyForPageType(pageType);
    if (!family)
        raiseKeyProblem(pf::stringWithFormat("%s unknown page type %d", operation, pageType));
    return spreadPartKey(*family, header ? headerField : footerField);
}

} // namespace

const QStringList& allCharacterOverrideAndVariationKeys()
{
    static const QStringList keys = allCharacterOverrideKeys() + QStringList{kCharacterStyleVariationKey};
    return keys;
}

QStringList allCharacterOverridesUnsupportedByRegex()
{
    return {kCharacterLigaturesKey, kCharacterKashidaKey, kCharacterOpenTypeFeatureKey};
}

QStringList allNonTextParagraphOverrides()
{
    const QStringList& all = allParagraphAttributeKeys();
    return all.mid(all.indexOf(xml_x_associated_character_style));
}

const QStringList& allContinuationAttributeKeys()
{
    static const QStringList keys = {xml_continuation_stream, xml_continuation_indent, xml_continuation_margin};
    return keys;
}

const QStringList& allCosmeticSectionAttributeKeys()
{
    static const QStringList keys = {kColumnGutterLineTypeOverride,        kColumnGutterLineColorOverride,
                                     kColumnGutterLineWidthOverride,       kColumnGutterLineTopDistanceOverride,
                                     kColumnGutterLineBottomDistanceOverride, kColumnBackColorOverride};
    return keys;
}

const QStringList& allNonCosmeticPageAttributeKeys()
{
    static const QStringList keys = {kPageStyleKey, kMarginsAndOrientationOverride};
    return keys;
}

const QList<QStringList>& spreadPartKeyGroups()
{
    static const QList<QStringList> groups = [] {
        QList<QStringList> g;
        for (int field = 0; field < VXSpreadPartFieldCount; ++field) {
            QStringList group;
            for (VXPageFamily family : {VXPageFamily::Odd, VXPageFamily::Even, VXPageFamily::FirstPage})
                group << spreadPartKey(family, VXSpreadPartField(field));
            g << group;
        }
        return g;
    }();
    return groups;
}

QStringList spreadPartKeyGroupForKey(const QString& key)
{
    for (const QStringList& group : spreadPartKeyGroups())
        if (group.contains(key))
            return group;
    raiseKeyProblem(pf::stringWithFormat("spreadPartKeyGroupForKey couldn't group for key: %@", key));
}

QStringList indexLocatorTypeOptionalAttributes()
{
    return {QStringLiteral("character-attributes")};
}

QStringList allTableStylingAttributes()
{
    return {QStringLiteral("table-style"), QStringLiteral("alternate-row-color"), QStringLiteral("alternate-row-count")};
}

QStringList allCellBorderStyleAttributeKeys()
{
    return {QStringLiteral("cell-border-outer-horizontal"),     QStringLiteral("cell-border-outer-vertical"),
            QStringLiteral("cell-border-inner-horizontal"),     QStringLiteral("cell-border-inner-vertical"),
            QStringLiteral("cell-border-intertype-horizontal"), QStringLiteral("cell-border-intertype-vertical")};
}

const QStringList& allCellOuterPaddingAttributeKeys()
{
    static const QStringList keys{QStringLiteral("outer-padding-leading"), QStringLiteral("outer-padding-trailing"),
                                  QStringLiteral("outer-padding-top"), QStringLiteral("outer-padding-bottom")};
    return keys;
}

QStringList citationDraggingTypes()
{
    return {QStringLiteral("VXTarsinCitationPasteboardType"), QStringLiteral("TarsinExternalCitationPasteboardType"),
            QStringLiteral("CorePasteboardFlavorType 0x53524345")};
}

QString hooterTextOverrideKeyForPageTypeHeader(int pageType, bool header)
{
    return hooterKey("hooterTextOverrideKeyForPageType", pageType, VXSpreadPartField::HeaderText,
                     VXSpreadPartField::FooterText, header);
}

QString hooterVisibilityOverrideKeyForPageTypeHeader(int pageType, bool header)
{
    return hooterKey("hooterVisibilityOverrideKeyForPageType", pageType, VXSpreadPartField::HeaderVisible,
                     VXSpreadPartField::FooterVisible, header);
}

QString hooterHeightOverrideKeyForPageTypeHeader(int pageType, bool header)
{
    return hooterKey("hooterHeightOverrideKeyForPageType", pageType, VXSpreadPartField::HeaderHeight,
                     VXSpreadPartField::FooterHeight, header);
}

QString hooterAutoHeightOverrideKeyForPageTypeHeader(int pageType, bool header)
{
    return hooterKey("hooterAutoHeightOverrideKeyForPageType", pageType, VXSpreadPartField::AutoHeaderHeight,
                     VXSpreadPartField::AutoFooterHeight, header);
}

std::optional<QString> hooterAutoHeightOverrideKeyForHeightKey(const QString& key)
{
    for (int pageType : {0, 1, 2})
        for (bool header : {true, false})
            if (key == hooterHeightOverrideKeyForPageTypeHeader(pageType, header))
                return hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, header);
    return std::nullopt;
}

QString stringByConvertingSpreadPartAttributeToPageType(const QString& key, int pageType)
{
    const QStringList group = spreadPartKeyGroupForKey(key);
    // Groups hold odd, even, first page; page types count first page, odd, even.
    switch (pageType) {
    case 0: return group[2];
    case 1: return group[0];
    case 2: return group[1];
    default:
        raiseKeyProblem(pf::stringWithFormat("stringByConvertingSpreadPartAttributeToPageType unknown page type %d", pageType));
    }
}

std::optional<QString> listLevelOverrideKeyForListLevel(int level)
{
    if (level < 1 || level > 9)
        return std::nullopt;
    return allListLevelOverrideKeys()[level - 1];
}

bool isParagraphAttributeKey(const QString& key)
{
    static const QSet<QString> keys(allParagraphAttributeKeys().begin(), allParagraphAttributeKeys().end());
    return keys.contains(key);
}

bool isCharacterAttributeKey(const QString& key)
{
    static const QSet<QString> keys(allCharacterAttributeKeys().begin(), allCharacterAttributeKeys().end());
    return keys.contains(key);
}
