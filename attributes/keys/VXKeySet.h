#pragma once
// A key list as a set, for working on attribute dictionaries in one pass over
// their entries: a run's dictionary holds a handful of entries, while the
// lists of one kind of attributes hold dozens of keys, so looking each key of
// a list up would cost far more than looking at each entry once.

#include "pf/Dictionary.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class VXKeySet {
public:
    explicit VXKeySet(const QStringList& keys);

    bool contains(const pf::Object* key) const;
    // Whether the dictionary holds any of the keys.
    bool intersects(const pf::Dictionary* attributes) const;
    // Removes the keys from the dictionary.
    void removeFrom(pf::MutableDictionary* attributes) const;
    // The dictionary's entries under the keys, in the order of the list.
    pf::Ref<pf::MutableDictionary> extractFrom(const pf::Dictionary* attributes) const;
    // Whether the two dictionaries hold equal values under the keys (both
    // absent counts as equal).
    bool sameEntriesIn(const pf::Dictionary* a, const pf::Dictionary* b) const;
    // How many of the keys the dictionary holds.
    uint64_t countIn(const pf::Dictionary* attributes) const;

private:
    // Most entries of a dictionary are under keys of no given kind: a filter
    // over each key's length and its first and last unit rules most of them
    // out without hashing the key.
    static size_t filterBit(const QString& key);
    bool mayHold(const QString& key) const;
    const QString* keyText(const pf::Object* key) const;

    std::array<uint64_t, 16> filter_{};
    QHash<QString, int> order_;   // key -> place in the list
};
