#pragma once
// What a window view that shows an editor's text (the paged document view,
// the rich-text field) tells assistive technologies: one text area whose
// text, selection and lines are those of the editor that receives the
// view's events now — the accessibility editor, which the view's host
// names. Without one the text is empty and no question fails. The view's
// host adds the geometry (where a range stands, what lies under a point).
//
// The text reads as the page shows it: where the editor's text holds the
// placeholders of inline objects, a heading's number and title, a field's
// result and a note's mark read as the laid-out lines show them, a table or
// an image as U+FFFC (an embedded object), and placeholders that show
// nothing of their own not at all. Offsets told to the platform are those
// of that text (VXShownTextMap); the accessibility* queries answer in the
// editor's own. Its tables, notes, links and pictures are read as objects of
// their own besides (elements): a table with its cells' texts, a note with
// its mark and text, a link with its address, a picture with its title.
//
// It follows the accessibility editor's text and tells the platform of each
// insertion and removal; the host calls textFlowed, editorChanged and
// selectionChanged at those moments. With diagnostic logging on, every
// answer writes one line to the log.

#include "foundation/records/VXGridRecords.h"
#include "foundation/records/VXTextRecords.h"
#include "text/editing/VXString.h"
#include "window/accessibility/VXShownTextMap.h"

#include "pf/AttributedString.h"
#include "pf/Object.h"
#include "pf/ui/AccessibleText.h"

#include <optional>
#include <vector>

class VXTextEditor;
class VXTextFrameAccessorProvider;

namespace pf::ui {
class View;
}

// The text kept around the selection between changes: its range, its
// characters and the length of the whole text then.
struct VXKeptText {
    pf::Range range{};
    QString text;
    uint64_t wholeLength = 0;
};

// What a change did to a text as assistive technologies are told it: at the
// position, `removed` went and `inserted` came.
struct VXAccessibleTextChange {
    uint64_t position = 0;
    QString removed;
    QString inserted;
    bool operator==(const VXAccessibleTextChange&) const = default;
};

// The damage says that [start, end) of the old text became [start, end +
// delta) of the text now. Where the old characters were kept, the ends that
// stayed the same are cut off both, so that a letter typed in a long
// paragraph is told as that letter; removed characters that were not kept
// are told as spaces as many. A kept text of another length than the old
// one (kept after the change) tells the whole damage.
VXAccessibleTextChange VXAccessibleTextChangeFromDamage(const VXKeptText& kept, const pf::AttributedString& now,
                                                        VXTextModelDemage demage);

// Cells selected as cells (or a table selected whole) in the text of the
// accessibility editor: the table's first character in that text, and the
// selected rectangle of its grid (rows counted over the whole table).
struct VXAccessibleCellSelection {
    uint64_t tableOffset = 0;
    VXGridRect cells{};
};

class VXEditorAccessibilityHost {
public:
    virtual ~VXEditorAccessibilityHost() = default;
    // None while nothing is being edited. While cells are selected, the
    // editor of the text that holds their table.
    virtual VXTextEditor* accessibilityEditor() const = 0;
    // None while no cells are selected.
    virtual std::optional<VXAccessibleCellSelection> accessibilityCellSelection() const { return std::nullopt; }
    // The range of the editor's text in the view's coordinates; the zero
    // rectangle where it is not shown.
    virtual pf::Rect accessibilityFrameForRangeOfEditor(VXTextEditor& editor, pf::Range range) = 0;
    // The character of the editor's text at a point of the view; (0, 0)
    // where none is.
    virtual pf::Range accessibilityRangeForPointOfEditor(VXTextEditor& editor, pf::Point point) = 0;
    // The frames the editor's text is laid out in; none before a layout.
    virtual pf::Ref<VXTextFrameAccessorProvider> accessibilityFramesOfEditor(VXTextEditor& editor) = 0;
};

class VXEditorAccessibility final : public pf::ui::AccessibleText, public VXStringClient {
public:
    // Names itself the view's accessible text, until it goes.
    VXEditorAccessibility(pf::ui::View& view, VXEditorAccessibilityHost& host);
    ~VXEditorAccessibility() override;
    VXEditorAccessibility(const VXEditorAccessibility&) = delete;
    VXEditorAccessibility& operator=(const VXEditorAccessibility&) = delete;

    // ---- the text area's queries: the editor's answers, or the default ----
    uint64_t accessibilityNumberOfCharacters();
    uint64_t accessibilityInsertionPointLineNumber();
    QString accessibilitySelectedText();
    void setAccessibilitySelectedText(const QString& text);
    pf::Range accessibilitySelectedTextRange();
    void setAccessibilitySelectedTextRange(pf::Range range);
    std::vector<pf::Range> accessibilitySelectedTextRanges();
    QString accessibilityStringForRange(pf::Range range);
    pf::Range accessibilityRangeForLine(uint64_t line);
    pf::Range accessibilityRangeForIndex(uint64_t index);
    pf::Range accessibilityStyleRangeForIndex(uint64_t index);
    uint64_t accessibilityLineForIndex(uint64_t index);
    // The whole text counts as visible and shared.
    pf::Range accessibilityVisibleCharacterRange();
    pf::Range accessibilitySharedCharacterRange();
    // In the view's coordinates (the platform turns them to the screen's).
    pf::Rect accessibilityFrameForRange(pf::Range range);
    pf::Range accessibilityRangeForPosition(pf::Point point);

    // ---- what the host tells ----
    // After every flow of the text, and when the editor may be another.
    void textFlowed();
    void editorChanged();
    void selectionChanged();

    // ---- pf::ui::AccessibleText: the text as the page shows it ----
    uint64_t characterCount() override;
    QString stringForRange(pf::Range range) override;
    pf::Range selectedRange() override;
    void setSelectedRange(pf::Range range) override;
    pf::Range lineRangeForIndex(uint64_t index) override;
    pf::Rect frameForRange(pf::Range range) override;
    pf::Range rangeForPoint(pf::Point point) override;
    // The table of the host's cell selection reads its cells as selected.
    std::vector<pf::ui::AccessibleElement> elements() override;
    // The offsets of the editor's text and of the text as shown, made
    // again after every change and flow.
    const VXShownTextMap& shownText();

    // ---- VXStringClient: the followed text's changes ----
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    void vxStringClientDidChangeUnderlyingString(VXString* string) override;

private:
    VXTextEditor* editor() const { return host_.accessibilityEditor(); }
    // Registers with the accessibility editor's text, leaving the one
    // followed before; whether it is another.
    bool followEditorText();
    // Keeps the text around the selection as it stands between changes, so
    // that a change's damage (often a whole paragraph) is told as just the
    // characters that went and came.
    void rememberTextAroundSelection();
    // The laid-out line of the editor's text at the offset, in offsets of
    // the editor's text.
    pf::Range textLineRangeForIndex(uint64_t index);

    pf::ui::View& view_;
    VXEditorAccessibilityHost& host_;
    pf::Ref<VXString> followed_;
    VXKeptText kept_;
    std::optional<VXShownTextMap> shown_;
    // Made again with each new shown text.
    uint64_t shownGeneration_ = 0;
    uint64_t elementsGeneration_ = 0;
    std::vector<pf::ui::AccessibleElement> elements_;
};

// Marks the cells of the table element that stands at the shown offset
// which meet the selected rectangle of its grid.
void VXMarkSelectedCells(std::vector<pf::ui::AccessibleElement>& elements, uint64_t shownTableOffset, VXGridRect cells);

// The tables, notes, links and pictures of a text as they are read, their
// ranges in the shown text of the map.
std::vector<pf::ui::AccessibleElement> VXAccessibleElementsOfText(const pf::AttributedString& text,
                                                                  const VXShownTextMap& shown);
