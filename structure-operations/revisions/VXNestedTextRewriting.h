#pragma once
// Whole-text walks over tracked changes (adjusting to a display mode,
// accepting or rejecting everything) also reach the texts held by objects in
// the text: table cells, notes, autotitle titles, citation texts, hyperlink
// display texts, text boxes, header and footer override texts and floating
// text boxes. Those objects are values, so a nested text that changes gives a
// new object (and for inline runs a new model string) in a copy of the outer
// text. These helpers do that replacement, once for both walks; the walk
// decides what to do with each nested text through a processor that answers
// the nested text itself when nothing changed.

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <cstdint>
#include <functional>

class VXAutotitleConfiguration;

// A text that a walk reads and, from its first change on, writes to a copy.
class VXCopyOnWriteText {
public:
    explicit VXCopyOnWriteText(const pf::AttributedString* original) : original_(original) {}
    const pf::AttributedString* current() const { return copy_ ? copy_.get() : original_; }
    pf::MutableAttributedString* writable()
    {
        if (!copy_)
            copy_ = original_->mutableCopy();
        return copy_.get();
    }
    bool changed() const { return bool(copy_); }
    // The original itself when nothing changed.
    pf::Ref<pf::AttributedString> result() const
    {
        return copy_ ? pf::Ref<pf::AttributedString>(copy_) : pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(original_));
    }

private:
    const pf::AttributedString* original_;
    pf::Ref<pf::MutableAttributedString> copy_;
};

enum class VXNestedTextKind {
    TableCell,
    Note,
    AutotitleTitle,
    CitationTemporaryText,
    CitationFinalText,
    HyperlinkText,
    InlineTextBox,
    HooterOverride,
    FloatingTextBox,
};

// Where a nested text lies, as far as a walk needs it to name its place.
struct VXNestedTextPlace {
    VXNestedTextKind kind = VXNestedTextKind::TableCell;
    // The holder's character (row group, note, text box) or the start of its
    // run (autotitle, citation, hyperlink); for header, footer and floating
    // texts the start of their page range.
    uint64_t offset = 0;
    uint64_t cellIndex = 0;
    uint64_t noteRuntimeID = 0;
    // Whether the text is what the holder shows: a citation shows its final
    // text when it renders as final, else its temporary one; an autotitle
    // shows its title when its stream's main format holds the title.
    bool shown = true;
    QString hooterKey;
    QString floatingElementID;
};

using VXNestedTextProcessor =
    std::function<pf::Ref<pf::AttributedString>(const pf::AttributedString* text, const VXNestedTextPlace& place)>;

// Each handles the object at the offset (or the run starting there) and
// answers the offset where the walk goes on.

// One row group (one U+F401): its cells, as the table shows them.
uint64_t rewriteTableRowGroupAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process);
// The whole table around the offset: a changed table is rebuilt from its row
// groups, its formulas solved again when cell flags changed or the table
// holds formulas. Answers the table's end.
uint64_t rewriteTableAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process);
uint64_t rewriteNoteAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process);
uint64_t rewriteAutotitleAtOffset(VXCopyOnWriteText& text, uint64_t offset,
                                  const VXAutotitleConfiguration* configuration, const VXNestedTextProcessor& process);
uint64_t rewriteCitationAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process);
uint64_t rewriteHyperlinkAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process);
// False when the character holds no text box (an image): nothing is done.
bool rewriteInlineTextBoxAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process);

// Every page range's header and footer override texts.
void rewriteHooterOverrides(VXCopyOnWriteText& text, const VXNestedTextProcessor& process);
// Every page range's floating text boxes.
void rewriteFloatingTextBoxes(VXCopyOnWriteText& text, const VXNestedTextProcessor& process);

// Which nested texts a walk enters, besides table cells and notes.
struct VXNestedTextDigging {
    // Whole tables at once (rebuilt, formulas solved again), or one row
    // group at a time.
    bool wholeTables = false;
    bool digInAutotitles = false;
    const VXAutotitleConfiguration* configuration = nullptr;
    // Citations, hyperlinks and inline text boxes.
    bool digInInlines = true;
    bool digInHooters = false;
    bool digInFloatingTextBoxes = false;
};

// The object that the run at the offset holds (the first of table, note,
// autotitle, citation, hyperlink and text box that the digging enters), its
// nested texts processed; answers the offset after it, or pf::NotFound when
// the run holds nothing to enter.
uint64_t rewriteNestedObjectAtOffset(VXCopyOnWriteText& text, uint64_t offset, const pf::Dictionary* attributes,
                                     const VXNestedTextDigging& digging, const VXNestedTextProcessor& process);
// The header and footer overrides and floating text boxes the digging asks
// for, once the runs are done.
void rewriteNestedPageTexts(VXCopyOnWriteText& text, const VXNestedTextDigging& digging,
                            const VXNestedTextProcessor& process);
