/*
 * Ties the attribute keys of a note stream to the names they have in XML. One list of rows is the
 * source: the key-to-name dictionary is filled from it on first use, and the name-to-key
 * dictionary is that one reversed, so the two directions agree. The value readers come from the
 * note attributes' own table, not from the rows.
 */
#include "structures/notes/VXNoteStreamAttributeNames.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

namespace {

struct NoteStreamKeyName {
    // A reference, not a copy: the key must live as long as the static rows, so a temporary string
    // cannot be given here.
    const QString& key;
    const char* xmlName;
};

const std::vector<NoteStreamKeyName>& noteStreamKeyNames()
{
    // An XML name may stand in one row only, since the reversed dictionary holds one key for a
    // name.
    static const std::vector<NoteStreamKeyName> rows = {
        {kNoteStyleKey, "note-style"},
        {kNoteReferenceSymbolAttributesOverride, "reference-symbol-attributes"},
        {kNoteSymbolAttributesOverride, "note-symbol-attributes"},
        {kNoteSymbolSuffixOverride, "note-symbol-suffix"},
        {kNoteSymbolTabOverride_deprecated, "note-symbol-tab"},
        {kNoteTextAttributesOverride, "note-text-attributes"},
        {kNotePositionTypeOverride, "note-position-type"},
        {kNotePositionOverride_deprecated, "note-position"},
        {kNoteSplittingPermission, "note-splitting-permission"},
        {kIndexingTypeOverride, "indexing-type"},
        {kMaySeparateOverride, "may-separate"},
        {kSpaceAboveSeperatorOverride, "space-above-separator"},
        {kSpaceBelowSeperatorOverride, "space-below-separator"},
        {kSeperatorPlacmentOverride, "separator-placment"},
        {kSeperatorLineTypeOverride, "separator-line-type"},
        {kSeperatorColorOverride, "separator-color"},
        {kSeperatorLineWidthOverride, "separator-weight"},
        {kSeperatorCoverageOverride, "separator-coverage"},
    };
    return rows;
}

} // namespace

const pf::Dictionary* VXNoteStreamAttributeKeyToXMLName()
{
    static const pf::Ref<pf::Dictionary> table = [] {
        auto d = pf::MutableDictionary::create();
        for (const NoteStreamKeyName& row : noteStreamKeyNames())
            d->setObjectForKey(pf::str(row.xmlName), row.key);
        // Copied into an immutable dictionary before it is shared; the static owns it, so callers
        // get a pointer they must not release.
        return pf::dynamicCast<pf::Dictionary>(d->copy());
    }();
    return table.get();
}

const pf::Dictionary* VXNoteStreamAttributeXMLNameToKey()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(VXNoteStreamAttributeKeyToXMLName());
    return table.get();
}

VXXMLBuilderMap VXNoteStreamAttributeXMLBuilders()
{
    // A stream's attributes are the note attributes a note style holds.
    return note_attributeXMLBuilders();
}
