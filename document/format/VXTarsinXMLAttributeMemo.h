#pragma once
// What reading one kind of text element's attributes made the last times,
// kept by the reader of one archive.
//
// Nearly every paragraph and span of a book names the same style, language
// and direction as the one before it, so working them out again (a pooled
// reference looked up per attribute, each optional attribute asked for) was
// a tenth of opening it. The element's attributes are compared as written,
// in order, together with what else the reading depends on (the decoder's
// flags, an enclosing list); any difference works them out again. The
// answer holds the pooled objects it names, which stay the same for the
// whole archive.
//
// The texts read with other circumstances (a note's text inside a paragraph,
// a table's cells among them) each keep an answer of their own: with one
// answer for all, every note asked twice in vain, going in and coming back.

#include "pf/Dictionary.h"

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class VXTarsinXMLAttributeMemo {
public:
    // The attributes read from these the last time with the same
    // circumstances; none when they differ.
    const pf::Dictionary* answer(const pf::Dictionary* attributes, int64_t circumstances);
    void remember(const pf::Dictionary* attributes, int64_t circumstances, pf::Ref<pf::Dictionary> made);
    // What the last answer or remember gave (an immutable dictionary), held.
    const pf::Ref<pf::Dictionary>& made() const { return entries_[last_].made; }

    // How many circumstances keep an answer at once; more take the place of
    // the one answered longest ago.
    static constexpr size_t kCircumstances = 4;
    // Attributes holding a longer value are not remembered: their copy
    // would double what a huge value costs to read.
    static constexpr qsizetype kLongestKeptValue = 256;

private:
    struct Entry {
        // The element's attributes: values copied (the parser reuses their
        // strings), names shared when they have storage of their own.
        std::vector<std::pair<QString, QString>> given;
        // The dictionary last answered for, held so that its entries cannot
        // change: the same one again is the same attributes. None for a
        // mutable one. (The parser gives an element that repeats the
        // attributes of one before it the same dictionary.)
        pf::Ref<pf::Dictionary> givenObject;
        int64_t circumstances = 0;
        pf::Ref<pf::Dictionary> made;   // none: the entry is free
        uint64_t lastUsed = 0;
    };
    Entry* entryFor(int64_t circumstances);
    Entry& entryToFill(int64_t circumstances);

    std::array<Entry, kCircumstances> entries_;
    size_t last_ = 0;
    uint64_t clock_ = 0;
};
