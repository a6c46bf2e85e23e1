#pragma once
// Sorts items as the options say: secondary items packed under the item
// before them, leading words and a bracketed part skipped, Hebrew geresh and
// gershayim marks left out of the keys, keys compared in the language's
// collation without regard to case or as leading numbers; then the
// secondary items unpacked behind their parents and every delimiter put
// back in its place. Equal keys keep their input order.

#include "structure-operations/sorting/VXSortItem.h"
#include "structure-operations/sorting/VXSortingOptions.h"

class VXSortingEngine {
public:
    static VXSortingEngine& sharedEngine();

    // As many items as given, in sorted order.
    pf::Ref<pf::MutableArray> sortItemsWithOptions(const pf::Array* items, const VXSortingOptions* options) const;

    // The steps.
    void packSortItemsWithPrefix(pf::MutableArray* items, const QString& prefix) const;
    void applyIgnoreListItems(const QStringList& ignoreList, pf::MutableArray* items) const;
    void applyProcessItemsHebrew(pf::MutableArray* items) const;
    static QString processStringForHebrew(const QString& key);
    void applyEnclosedIgnoreItemsRemoveAfter(const VXIgnoreEnclosureType* enclosure, pf::MutableArray* items,
                                             bool removeAfter) const;
    void sortItems(pf::MutableArray* items, const VXSortingOptions* options) const;
    pf::Ref<pf::MutableArray> unpackItems(const pf::Array* items) const;
    // Raises the internal-inconsistency exception when the counts differ.
    void applyOriginalTrailersFromItemsOnItems(const pf::Array* original, pf::MutableArray* sorted) const;
};
