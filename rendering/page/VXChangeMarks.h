#pragma once
// The marks of a document's tracked changes on pages drawn for print (the
// preview programs, the PDF export, printing), as the document's display
// mode asks for them: in the modes that mark changes up ("Show Changes" and
// "Final with Markup") each change takes its author's colour (an insertion
// underlined, a deletion struck through) and a bar stands in the margin
// beside every line it touches; in the others the pages show the text with
// no marks, as the mode's text holds it.

#include "rendering/flachtas/VXRevisionMarksInfoProvider.h"

#include "pf/AttributedString.h"
#include "pf/Array.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class VXAutotitleConfiguration;
class VXDocumentPart;
class VXExportSource;
class VXRenderedPage;
class VXTrackChangesDisplayMode;

class VXChangeMarks : public VXRevisionMarksInfoProvider {
public:
    // The text a part of the document holds, or none (no bars in it).
    using TextOfPart = std::function<pf::Ref<pf::AttributedString>(const VXDocumentPart* part)>;

    // The display mode, the change authors (VXChangeAuthor, any order;
    // none: every author in the first colour), where the parts' texts come
    // from, and the autotitle configuration of the text.
    VXChangeMarks(const VXTrackChangesDisplayMode* mode, const pf::Array* authors, TextOfPart textOfPart,
                  const VXAutotitleConfiguration* configuration);

    // The marks of the document an export reads: its display mode, its
    // change authors and the bars of its main text.
    static VXChangeMarks ofExportSource(VXExportSource& source);

    // Whether the mode marks changes up.
    bool marksUp() const { return marksUp_; }
    // The author colour value (VXAuthorColor) of the author's changes; none
    // when the mode marks nothing up or the author's marks are hidden.
    std::optional<int> colorValueForChangeAuthorID(uint64_t authorID) const;
    // Gives the page the bars of its texts, or takes them away when the
    // mode marks nothing up. A page of another kind is left as it is.
    void markPage(VXRenderedPage* page);

    std::vector<VXStrikeRevisionMarkRange>
    revisionMarksRangesForDocumentTextRange(const VXDocumentTextRange* range) override;

private:
    bool marksUp_ = false;
    pf::Ref<pf::Array> authors_;
    TextOfPart textOfPart_;
    const VXAutotitleConfiguration* configuration_ = nullptr;
};
