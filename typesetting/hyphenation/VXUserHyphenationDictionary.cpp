/*
 * Keeps the user's exception words as plain strings and compiles them into a state table when one
 * is asked for. Each edit ends in changed(), which drops the compiled table and posts the
 * notification; the next call of table() compiles the current entries.
 */
#include "typesetting/hyphenation/VXUserHyphenationDictionary.h"

#include "typesetting/hyphenation/VXExceptionTableCompiler.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <stdexcept>

pf::Ref<VXUserHyphenationDictionary> VXUserHyphenationDictionary::initWithEntries(const QStringList& entries)
{
    auto dictionary = pf::make<VXUserHyphenationDictionary>();
    dictionary->entries_ = entries;
    return dictionary;
}

pf::Ref<VXUserHyphenationDictionary> VXUserHyphenationDictionary::initWithCoder(const pf::Dictionary* coder)
{
    QStringList entries;
    // A value that is not an array fails the cast and gives an empty dictionary.
    if (auto array = dynamic_cast<const pf::Array*>(coder->objectForKey(VXUserHyphenationDictionaryEntriesKey))) {
        for (size_t i = 0; i < array->count(); ++i) {
            if (pf::isString(array->objectAtIndex(i)))
                entries << pf::stringValue(array->objectAtIndex(i));
        }
    }
    return initWithEntries(entries);
}

void VXUserHyphenationDictionary::encodeWithCoder(pf::MutableDictionary* coder) const
{
    auto array = pf::MutableArray::create();
    for (const QString& entry : entries_)
        array->addObject(pf::str(entry));
    coder->setObjectForKey(array, VXUserHyphenationDictionaryEntriesKey);
}

void VXUserHyphenationDictionary::checkIndex(size_t index) const
{
    if (index >= numberOfEntries())
        throw std::out_of_range("VXUserHyphenationDictionary: index " + std::to_string(index) +
                                " beyond bounds " + std::to_string(numberOfEntries()));
}

QString VXUserHyphenationDictionary::entryAtIndex(size_t index) const
{
    checkIndex(index);
    return entries_[static_cast<qsizetype>(index)];
}

void VXUserHyphenationDictionary::addEntry(const QString& entry)
{
    entries_ << entry;
    changed();
}

void VXUserHyphenationDictionary::setEntryAtIndex(const QString& entry, size_t index)
{
    // Checked before anything is touched, so a bad index alters no entry and posts nothing.
    checkIndex(index);
    entries_[static_cast<qsizetype>(index)] = entry.toLower();
    changed();
}

void VXUserHyphenationDictionary::deleteEntryAtIndex(size_t index)
{
    checkIndex(index);
    entries_.removeAt(static_cast<qsizetype>(index));
    changed();
}

void VXUserHyphenationDictionary::changed()
{
    // The old table is dropped before the post, so an observer that calls table() in response gets
    // one built from the new entries.
    compiledTableValid_ = false;
    compiledTable_ = nullptr;
    pf::NotificationCenter::defaultCenter().postNotification(VXUserHyphenationDictionaryChanged, this);
}

VXUnicharStateTable* VXUserHyphenationDictionary::table()
{
    // The flag is separate from the pointer because a null table is a valid result; testing the
    // pointer alone would compile again on every call when no entry is valid.
    if (!compiledTableValid_) {
        VXExceptionTableCompiler compiler;
        compiler.setStrings(entries_);
        compiledTable_ = compiler.compile();
        compiledTableValid_ = true;
    }
    return compiledTable_.get();
}
