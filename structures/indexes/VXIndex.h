#pragma once
// A document's indexes and their records, kept in its soup. An index is a
// tree of records; both hold their child records under "records". An index
// keeps its display settings (sorting, grouping, layout, cross-reference and
// locator formats) as its own display attributes, backed by the index style
// it names; the generator reads them. Records have a name, may have
// subrecords, may be an alias of another record, carry cross-references and
// manual locators, and are found in the text by the marks that name them.

#include "structures/soup/VXIndexRecordContainer.h"
#include "structures/indexes/VXIndexRecordValues.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "attributes/values/VXMetadataComment.h"
#include "structures/soup/VXSoup.h"
#include "attributes/values/VXTagSet.h"

#include "pf/AttributedString.h"

#include <QStringList>

#include <optional>

inline const QString VXIndexChangedNotification = QStringLiteral("VXIndexChanged");
inline const QString VXIndexRecordChangedNotification = QStringLiteral("VXIndexRecordChanged");

class VXAttributeReplaceItemArray;
class VXOperationProgressNotifier;
class VXStyleSet;
class VXIndexRecord;

// The longest sort string the record editor stores; a longer one is cut
// there (never inside a surrogate pair).
inline constexpr int VXIndexRecordMaximumSortStringLength = 1000;

// The sort string a record keeps when the user sets the string `edited` for
// a record whose name text is `name`: none (the edit was dismissed) keeps
// the record's own, hence the empty optional; an empty string, the name
// itself or blanks only mean "sort by the name" (an empty string); anything
// else is stored, cut to the maximum length.
std::optional<QString> VXIndexRecordSortStringForEdit(const QString& name, const std::optional<QString>& edited);

class VXIndex : public VXIndexRecordContainer {
public:
    using VXIndexRecordContainer::VXIndexRecordContainer;

    // Registers the index and record classes; once at start-up, before any
    // document is read.
    static void registerSoupModels();
    static const VXSoupModelClass* soupModelClass();
    const VXSoupModelClass* modelClass() const override { return soupModelClass(); }
    // A new index entry holding copies of the name and the attributes.
    static pf::Ref<VXIndex> indexWithSoupNameIndexDisplayAttributes(VXSoup* soup, const pf::AttributedString* name,
                                                                   const pf::Dictionary* attributes);
    // The document's indexes from their stored soup keys. A key whose entry
    // is gone, or is no index, is logged and left out: one damaged entry
    // must not keep the whole document from opening.
    static pf::Ref<pf::Array> documentIndexesWithSoupKeys(const VXSoup* soup, const pf::Array* soupKeys);

    pf::Ref<pf::AttributedString> name() const;
    void setName(const pf::AttributedString* name);
    pf::Ref<pf::Dictionary> indexDisplayAttributes() const;
    // Stores a copy when it differs from the stored attributes.
    void setDisplayAttributes(const pf::Dictionary* attributes);
    // The index's own value, else its index style's; none (and a line in
    // the log) when neither has it.
    pf::Ref<pf::Object> indexDisplayAttributeForKey(const QString& key) const;

    // The index as the root, its records below in stored order.
    pf::Ref<VXHierarchicalTreeNode> treeRepresentation() const;
    // The names from the top-level record down to the record, each without
    // its end-of-text character, joined by ":"; none when the index has no
    // such record.
    QString recordPathForRecordWithID(const QString& soupKey) const;
    // The same names, one entry each (an empty name stays an entry); empty
    // when the index has no such record.
    QStringList recordNamesForRecordWithID(const QString& soupKey) const;
    // The first record in tree order whose name equals the string ignoring case.
    pf::Ref<VXIndexRecord> recordWithName(const QString& name) const;

    // ---- style replacement ----
    // The combinations of the index's display attributes, as an index of the
    // document (its own area, the style set's styles left out); the progress
    // notifier is not told anything. Replacement sets the display
    // attributes anew when any changed.
    void addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSetProgressIndicator(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, VXStyleSet* styleSet,
        VXOperationProgressNotifier* progress) const;
    void replaceCharacterAttributesParagraphAttributes(VXAttributeReplaceItemArray* characterItems,
                                                       VXAttributeReplaceItemArray* paragraphItems);

    QString description() const override;
};

class VXIndexRecord : public VXIndexRecordContainer {
public:
    using VXIndexRecordContainer::VXIndexRecordContainer;

    static const VXSoupModelClass* soupModelClass();
    const VXSoupModelClass* modelClass() const override { return soupModelClass(); }
    // A new record whose name is the end-of-text character alone; it is in no
    // container until one adds it.
    static pf::Ref<VXIndexRecord> indexRecordWithSoup(VXSoup* soup);

    // Each setter writes only a value that differs from the current one.
    pf::Ref<pf::AttributedString> name() const;
    void setName(const pf::AttributedString* name);
    QString sortString() const;
    void setSortString(const QString& sortString);
    bool excludeFromIndex() const;
    void setExcludeFromIndex(bool exclude);
    QString aliasTargetID() const;
    pf::Ref<VXIndexRecord> aliasTarget() const;
    void setAliasTarget(const VXIndexRecord* target);
    pf::Ref<pf::Array> references() const;
    void setReferences(const pf::Array* references);
    pf::Ref<VXMetadataComment> comment() const;
    void setComment(VXMetadataComment* comment);
    pf::Ref<VXTagSet> tags() const;
    void setTags(VXTagSet* tags);
    VXMarkerType* marker() const;
    void setMarker(VXMarkerType* marker);
    pf::Ref<pf::Array> manualLocators() const;
    // An empty list is stored as none.
    void setManualLocators(const pf::Array* locators);

    // Whether the record may become an alias of the target: not of itself,
    // nor of a record whose chain of alias targets leads back to it. None
    // (no alias) is always allowed. The chain is followed through the soup,
    // each record once, so a stored loop ends the walk.
    bool canTakeAliasTarget(const VXIndexRecord* target) const;
    // Whether a direct cross-reference to the record with the key may be
    // added: not to itself, nor to a record from which direct
    // cross-references lead back to it.
    bool canTakeDirectReferenceToRecordID(const QString& recordID) const;

    // Adds its own key, then its subrecords'.
    void collectReferredRecordIDs(pf::MutableSet* collector) const override;
    // Itself, else the search of its subrecords.
    pf::Ref<VXIndexRecordContainer> recordWithID(const QString& soupKey) const override;
    bool evaluateTextFilterTagFilterMarkerFilter(const QString& filter, const VXTagSet* tagFilter,
                                                 const pf::Set* markerFilter) const;
    // Drops the alias and the direct cross-references that point at any of
    // the records; writes only what changed.
    void clearNonStructureReferencesToRecordIDs(const pf::Set* recordIDs);

    QString description() const override;
};
