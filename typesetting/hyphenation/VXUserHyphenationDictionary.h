#pragma once
// The user's own hyphenation exceptions: words written with "-" at the
// permitted breaks. They are compiled into a state table on demand and take
// precedence over every dictionary's exceptions and patterns. Every change
// posts VXUserHyphenationDictionaryChanged so that the dictionaries take the
// new table before their next word.

#include "typesetting/hyphenation/VXUnicharStateTable.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

inline const QString VXUserHyphenationDictionaryChanged = QStringLiteral("VXUserHyphenationDictionaryChanged");

class VXUserHyphenationDictionary : public pf::Object {
public:
    static pf::Ref<VXUserHyphenationDictionary> initWithEntries(const QStringList& entries);

    // The keyed form: the entries array under "entries". Reading skips
    // entries that are not strings.
    static pf::Ref<VXUserHyphenationDictionary> initWithCoder(const pf::Dictionary* coder);
    void encodeWithCoder(pf::MutableDictionary* coder) const;

    size_t numberOfEntries() const { return static_cast<size_t>(entries_.size()); }
    // Index misuse throws std::out_of_range.
    QString entryAtIndex(size_t index) const;
    void addEntry(const QString& entry);                      // stored as given
    void setEntryAtIndex(const QString& entry, size_t index); // stored lower-cased
    void deleteEntryAtIndex(size_t index);
    const QStringList& entries() const { return entries_; }

    // The compiled entries, compiled again after a change; none when no entry
    // is a valid exception word.
    VXUnicharStateTable* table();

    const char* className() const override { return "VXUserHyphenationDictionary"; }

private:
    void changed();
    void checkIndex(size_t index) const;

    QStringList entries_;
    bool compiledTableValid_ = false;
    pf::Ref<VXUnicharStateTable> compiledTable_;
};

inline const QString VXUserHyphenationDictionaryEntriesKey = QStringLiteral("entries");
