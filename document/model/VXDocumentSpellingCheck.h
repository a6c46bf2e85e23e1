#pragma once
// One background spelling check of a whole document. It is made on the main
// thread from a frozen deep copy of the main text (notes, cells, text boxes
// and floating text boxes copied too, so that no text the editors change in
// place is shared), marks the copy on a thread of its own, and afterwards,
// back on the main thread, carries the marks over to the live text wherever
// that text still reads as the copy did. The live text is never read or
// written by the thread.

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <atomic>
#include <map>
#include <utility>
#include <thread>

class VXSpellChecker;

class VXDocumentSpellingCheck {
public:
    // Starts at once. The checker must outlive the check.
    VXDocumentSpellingCheck(const pf::AttributedString* mainText, VXSpellChecker* checker);
    // Waits for the thread.
    ~VXDocumentSpellingCheck();
    VXDocumentSpellingCheck(const VXDocumentSpellingCheck&) = delete;
    VXDocumentSpellingCheck& operator=(const VXDocumentSpellingCheck&) = delete;

    bool isDone() const { return done_.load(); }
    void waitUntilDone();
    // The marked copy; waits for the thread.
    pf::MutableAttributedString* markedCopy();
    // Waits, then replaces the marks of every text of `live` whose characters
    // and nested objects still match the copy with the copy's marks; texts
    // changed meanwhile keep theirs. Answers whether every text matched.
    bool applyMarksToText(pf::MutableAttributedString* live);

private:
    // A copy of the text whose notes, cells, text boxes and floating text
    // boxes hold copies of their texts, recursively. Links, citations and
    // autotitles are immutable and stay shared; the check replaces them in
    // the copy by marked versions, so the originals are remembered by text
    // and offset to tell on return whether the live text still holds them.
    pf::Ref<pf::MutableAttributedString> frozenCopyOfText(const pf::AttributedString* text);
    bool applyMarksFromTo(pf::MutableAttributedString* from, pf::MutableAttributedString* to);

    std::map<std::pair<const pf::AttributedString*, uint64_t>, pf::Ref<pf::Object>> inlineTextOriginals_;
    pf::Ref<pf::MutableAttributedString> copy_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};
