#pragma once
// How a selection is sorted: the direction, what an item is, alphabetic or
// numeric keys, secondary items under a prefix, leading words and a leading
// bracketed part to skip, and the language whose collation compares keys.
// Immutable: every change makes a changed copy.

#include "attributes/enums/VXIndexEnums.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>

// The user default that holds the options of the last advanced sort.
inline const QString VXSortingOptionsLastSortingOptionsKey = QStringLiteral("VXSortingOptionsLastSortingOptions");

// What an item is.
enum : int32_t {
    VXSortItemWord = 0,
    VXSortItemParagraph = 1,
    VXSortItemSection = 2,
    VXSortItemTabDelimited = 3,
    VXSortItemCommaDelimited = 4,
    VXSortItemTableRow = 5,
    VXSortItemTableColumn = 6,
    VXSortItemCustomDelimited = 7,
};


class VXSortingOptions : public pf::Object {
public:
    struct Values {
        bool sortAscending = true;
        int32_t sortItemDelimterType = VXSortItemParagraph;
        QString customSortItemDelimiter;
        int32_t sortingMethod = 0;   // 0 alphabetic, anything else numeric
        bool secondarySortActive = false;
        QString secondarySortPrefix = QStringLiteral("\t");
        bool ignoreActive = false;
        QStringList ignoreList;
        VXIgnoreEnclosureType* ignoreEnclosure = nullptr;   // a shared value; none for none
        bool removeIgnoreEnclosure = true;
        QString languageIdentifier;
    };

    explicit VXSortingOptions(Values values) : values_(std::move(values)) {}
    static pf::Ref<VXSortingOptions> defaultAscendingSortOptions();
    static pf::Ref<VXSortingOptions> defaultDescendingSortOptions();
    // "the ", "a " and "an ", each with its trailing space.
    static QStringList defaultIgnoreList();

    const Values& values() const { return values_; }
    bool sortAscending() const { return values_.sortAscending; }
    int32_t sortItemDelimterType() const { return values_.sortItemDelimterType; }
    bool numeric() const { return values_.sortingMethod != 0; }
    // The locale of the language identifier (the system's for an empty one).
    QLocale locale() const;
    // A copy with one change: the values given to the function.
    template <class Change>
    pf::Ref<VXSortingOptions> sortingOptionsBySetting(Change change) const
    {
        Values changed = values_;
        change(changed);
        return pf::make<VXSortingOptions>(std::move(changed));
    }

    // The keyed form stored in the user defaults: every option under its
    // name, the enclosure only when there is one.
    pf::Ref<pf::Dictionary> dictionaryRepresentation() const;
    // None when a key is missing or holds another type, or the enclosure is
    // unknown: stored options are read whole or not at all.
    static pf::Ref<VXSortingOptions> initWithDictionary(const pf::Dictionary* dictionary);
    // The options of the last advanced sort, or none.
    static pf::Ref<VXSortingOptions> lastSortingOptions();
    static void setLastSortingOptions(const VXSortingOptions* options);

    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXSortingOptions"; }

private:
    Values values_;
};
