#pragma once
// What the text model needs of the objects that stand in text: annotations,
// table row groups and their cells, text boxes, inline objects that show a
// text of their own, floating elements and notes. Their classes live in the
// layers above (notes and tables, inline objects); each implements the
// interface here beside pf::Object, and the text reaches them through the
// attribute values of its runs (pf::as<Interface>(value)).

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class VXString;

// An annotation: a comment on a stretch of text, found by its identifier in
// the set under "annotations".
class VXAnnotationInterface {
public:
    virtual ~VXAnnotationInterface() = default;
    virtual uint64_t annotationID() const = 0;
    virtual QString annotationIDString() const = 0;
    // The annotation's text, ending in U+0003.
    virtual pf::AttributedString* content() const = 0;
};

// A tracked insertion or deletion (the record under "characterInsertion" or
// "characterDeletion"), as far as the text needs it.
class VXTrackedChangeInterface {
public:
    virtual ~VXTrackedChangeInterface() = default;
    // The change author; authors compare with isEqual.
    virtual pf::Object* author() const = 0;
};

// One cell of a table row group.
class VXTableCellInterface {
public:
    virtual ~VXTableCellInterface() = default;
    // The cell's text, ending in its end-of-text character; owned by the cell
    // and changed in place by the cell's editors.
    virtual pf::MutableAttributedString* contents() const = 0;
};

// The value stored as "table-row-group" on a table's U+F401 placeholder. Row
// groups are values: an edit makes a changed copy and stores it in place of
// the old one.
class VXTableRowGroupInterface {
public:
    virtual ~VXTableRowGroupInterface() = default;
    virtual uint64_t cellCount() const = 0;
    virtual VXTableCellInterface* cellAtIndex(uint64_t index) const = 0;
    // Shared by all row groups of one table; compared by identity.
    virtual const pf::Object* tableDefinition() const = 0;
    // A copy whose cells own copies of the texts, so that editing the copy
    // leaves the original (held by undo) as it was.
    virtual pf::Ref<pf::Object> copyRowGroup() const = 0;
    // A cell whose contents are the text as shown (the cell's resolved
    // attributes applied); unrenderCellAtIndex drops that shown form.
    virtual VXTableCellInterface* renderedCellAtIndex(uint64_t index) const = 0;
    virtual void unrenderCellAtIndex(uint64_t index) const = 0;
    // Hands the block each cell's text as shown, in cell order, for reading
    // only and only during the call (a pass that collects what the cells
    // hold). This form shows each cell through renderedCellAtIndex.
    virtual void forEachShownCellText(const std::function<void(const pf::AttributedString*)>& block) const
    {
        for (uint64_t cell = 0; cell < cellCount(); ++cell) {
            VXTableCellInterface* rendered = renderedCellAtIndex(cell);
            if (const pf::AttributedString* contents = rendered ? rendered->contents() : nullptr)
                block(contents);
            if (rendered)
                unrenderCellAtIndex(cell);
        }
    }
    // For each cell index of the range, the block gets the index and a
    // mutable copy of the cell's text as shown; where it answers true, the
    // changed text becomes that cell's contents in a copy of the row group
    // (made once). Answers the copy, or none when no call answered true.
    virtual pf::Ref<pf::Object> tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::Range cells, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block) const = 0;
    // The cell texts row by row (an array of arrays of attributed strings),
    // as flattening a table into text needs them; none from a row group that
    // cannot tell its rows, whose table is then left standing.
    virtual pf::Ref<pf::Object> rowArrayOfStrings() const { return nullptr; }
};

// A text box standing on U+FFFC.
class VXTextBoxInterface {
public:
    virtual ~VXTextBoxInterface() = default;
    virtual pf::AttributedString* text() const = 0;
};

// An inline object whose run of placeholders shows a text of its own (a
// citation, a hyperlink).
class VXRenderedInlineInterface {
public:
    virtual ~VXRenderedInlineInterface() = default;
    virtual pf::Ref<pf::AttributedString> renderedString() const = 0;
};

// An autotitle: its title, its stream and the length of its run.
class VXAutotitleInterface {
public:
    virtual ~VXAutotitleInterface() = default;
    virtual pf::Ref<pf::AttributedString> attributedTitle() const = 0;
    virtual QString streamIdentification() const = 0;
    virtual uint64_t modelStringLength() const = 0;
    virtual pf::Ref<pf::Object> autotitleBySettingStringModelLength(uint64_t length) const = 0;
    // The run of placeholders the autotitle occupies, with the attributes.
    virtual pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const = 0;
};

// The autotitle configuration of a document, as far as model lengths go:
// the length the main format of a stream gives a title, none when the
// configuration has no such stream.
class VXAutotitleConfigurationInterface {
public:
    virtual ~VXAutotitleConfigurationInterface() = default;
    virtual std::optional<uint64_t> mainFormatModelStringLengthWithTitle(const QString& streamIdentification,
                                                                       const pf::AttributedString* title) const = 0;
};

// The floating elements of a page range, stored as "floatingElements".
class VXFloatingElementsContainerInterface {
public:
    virtual ~VXFloatingElementsContainerInterface() = default;
    // A deep copy.
    virtual pf::Ref<pf::Object> duplicate() const = 0;
};

// A note standing on U+F600: its own text, edited through its own wrapper.
class VXNoteInterface {
public:
    virtual ~VXNoteInterface() = default;
    // The wrapper over the note's text, made on first use; each call gives
    // it the undo manager of the note's stream.
    virtual VXString* vxStringWrapper() = 0;
    // The identifier the note has while the document is open (never stored);
    // note parts name their note by it.
    virtual uint64_t runtimeID() const = 0;
    // The note's own text, changed in place without undo or damage (only
    // for the brief marks put in while a document is saved).
    virtual pf::MutableAttributedString* skankyGetMutableAttributedString() const = 0;
};
