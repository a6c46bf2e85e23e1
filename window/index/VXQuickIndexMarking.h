#pragma once
// Marking a word everywhere in a document's main text for its index: every
// match of the word (ignoring case and matching whole words as the options
// say) that has no mark of the same record just before it gets a fresh copy
// of the mark, all of them one undo step. The searches run through the find
// engine with its work budget; a search the budget stops ends the marking
// there, with the reason, and only what was found before it is marked.

#include "find/matching/VXBackreferenceContext.h"
#include "find/matching/VXMatchOptions.h"

#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

class VXIndexMark;
class VXTarsinDocumentModel;

struct [[nodiscard]] VXQuickIndexMarkAllResult {
    uint64_t marked = 0;
    bool stopped = false;
    QString reason;   // why the search stopped
    // The last word marked, in the main text as marked; NotFound when
    // nothing was marked.
    pf::Range lastMatch = pf::makeRange(pf::NotFound, 0);
};

// Only ignore case and whole words of the options are read.
VXQuickIndexMarkAllResult VXMarkAllOccurrencesOfWord(VXTarsinDocumentModel* model, const QString& word,
                                                     VXMatchOptions options, const VXIndexMark* mark,
                                                     VXRegexWorkBudget budget = {});
