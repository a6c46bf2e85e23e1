#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <array>

namespace {

// One row per variable-length inline type, in type order (type = index + 1).
struct InlineKind {
    char16_t character;
    const QString* key;
    VXInlineLocationType locationType;
    VXDiggingPlaceType diggingBit;
};

const std::array<InlineKind, 13>& inlineKinds()
{
    static const std::array<InlineKind, 13> kinds = {{
        {VXAutotitleCharacter, &kInlineAutotitleKey, kILT_Autotitle, VXDiggingPlaceAutotitle},
        {VXCitationCharacter, &kInlineExternalCitationKey, kILT_Citation, VXDiggingPlaceCitation},
        {VXHyperlinkCharacter, &kHyperlinkKey, kILT_Hyperlink, VXDiggingPlaceHyperlink},
        // A live locator has no location type of its own: its text is never entered.
        {VXLiveLocatorCharacter, &xml_live_locator, kILT_None, VXDiggingPlaceLiveLocator},
        {VXTableFormulaCharacter, &xml_table_formula, kILT_TableFormula, VXDiggingPlaceTableFormula},
        {VXReferenceCharacter, &kInlineReferenceKey, kILT_XRef, VXDiggingPlaceReference},
        {VXBookmarkCharacter, &kInlineBookmarkKey, kILT_Bookmark, 0},
        {VXIndexMarkCharacter, &kInlineIndexMarkKey, kILT_IndexMark, 0},
        {VXStoryPointCharacter, &kInlineStoryPointKey, kILT_StoryPoint, VXDiggingPlaceStoryPoint},
        {VXNoteCharacter, &kInlineNoteKey, kILT_NoteReference, VXDiggingPlaceNote},
        {VXDateCharacter, &kInlineDateKey, kILT_Date, VXDiggingPlaceDate},
        {VXInlineElementCharacter, &kInlineElementObjectKey, kILT_InlineElement, VXDiggingPlaceInlineElement},
        {VXCustomInlineCharacter, &kCustomInlineKey, kILT_CustomInline, 0},
    }};
    return kinds;
}

const InlineKind* inlineKind(VXVariableLengthInlineType type)
{
    if (type < 1 || type > 13)
        return nullptr;
    return &inlineKinds()[size_t(type - 1)];
}

// XML name and attribute key of each location type, in type order.
struct LocationKind {
    const char* xmlName;
    const QString* key;
};

const std::array<LocationKind, 18>& locationKinds()
{
    static const std::array<LocationKind, 18> kinds = {{
        {"none", nullptr},
        {"annotation", &kAnnotationsKey},
        {"autotitle", &kInlineAutotitleKey},
        {"citation", &kInlineExternalCitationKey},
        {"inlineElement", &kInlineElementObjectKey},
        {"wrappableInline", &kInlineElementObjectKey},
        {"hyperlink", &kHyperlinkKey},
        {"table", &kInlineTableRowGroupKey},
        {"xRef", &kInlineReferenceKey},
        {"xBookmark", &kInlineBookmarkKey},
        {"index-mark", &kInlineIndexMarkKey},
        {"story-point", &kInlineStoryPointKey},
        {"custom-inline", &kCustomInlineKey},
        {"note-reference", &kInlineNoteKey},
        {"text-box", &kInlineElementObjectKey},
        {"table-object", &kInlineTableRowGroupKey},
        {"date", &kInlineDateKey},
        {"table-formula", &xml_table_formula},
    }};
    return kinds;
}

} // namespace

char16_t VXVariableLengthInlineTypeCharacter(VXVariableLengthInlineType type)
{
    if (type == VXVariableLengthInlineTypeNone)
        VXLog_imp(1, "VXVariableLengthInlineTypeCharacter, type must not be none");
    const InlineKind* kind = inlineKind(type);
    return kind ? kind->character : 0;
}

std::optional<QString> VXVariableLengthInlineTypeKey(VXVariableLengthInlineType type)
{
    if (type == VXVariableLengthInlineTypeNone)
        VXLog_imp(1, "VXVariableLengthInlineTypeKey, type must not be none");
    const InlineKind* kind = inlineKind(type);
    if (!kind)
        return std::nullopt;
    return *kind->key;
}

VXInlineLocationType VXVariableLengthInlineTypeToInlineLocationType(VXVariableLengthInlineType type)
{
    const InlineKind* kind = inlineKind(type);
    return kind ? kind->locationType : kILT_None;
}

VXVariableLengthInlineType VXVariableLengthInlineTypeWithCharacter(char16_t c)
{
    const auto& kinds = inlineKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].character == c)
            return VXVariableLengthInlineType(i + 1);
    return VXVariableLengthInlineTypeNone;
}

std::optional<QString> VXInlineLocationTypeAttributeKey(VXInlineLocationType type)
{
    if (type < 1 || type > VXInlineLocationTypeLast)
        return std::nullopt;
    return *locationKinds()[size_t(type)].key;
}

VXDiggingPlaceType VXDiggingPlaceTypeWithCharacter(char16_t c)
{
    if (c == VXTableRowGroupCharacter)
        return VXDiggingPlaceTableRowGroup;
    const InlineKind* kind = inlineKind(VXVariableLengthInlineTypeWithCharacter(c));
    return kind ? kind->diggingBit : 0;
}

QString stringFromInlineLocationType(VXInlineLocationType type)
{
    if (type < 1 || type > VXInlineLocationTypeLast)
        type = kILT_None;
    return QString::fromLatin1(locationKinds()[size_t(type)].xmlName);
}

VXInlineLocationType inlineLocationTypeValue(const QString& name)
{
    const auto& kinds = locationKinds();
    for (size_t type = 0; type < kinds.size(); ++type)
        if (name == QLatin1String(kinds[type].xmlName))
            return VXInlineLocationType(type);
    return kILT_None;
}
