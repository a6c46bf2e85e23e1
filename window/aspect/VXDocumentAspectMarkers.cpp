// The pane as the markers palette's navigation client: the next or previous
// stretch of marked text in the text part being edited, then once more
// from the start (or end) of the main text.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "pf/AttributedString.h"

#include <optional>

namespace {

// Any marker looked for matches every marker but "none".
bool carriesMarker(const pf::Object* attribute, const VXMarkerType* wanted)
{
    const auto* marker = dynamic_cast<const VXMarkerType*>(attribute);
    if (!marker || marker->value() == 0)
        return false;
    return !wanted || wanted->value() == 65535 || wanted->value() == marker->value();
}

// The first marked stretch that starts at or after the offset (backward:
// that ends at or before it).
std::optional<pf::Range> markedStretchFrom(const pf::AttributedString& text, uint64_t from, bool backward,
                                           const VXMarkerType* wanted)
{
    const uint64_t length = text.length();
    const pf::Range all{0, length};
    if (!backward) {
        for (uint64_t i = from; i < length;) {
            pf::Range run{i, 1};
            const pf::Object* value = text.attributeAtIndexLongestEffectiveRangeInRange(kMarkerKey, i, &run, all);
            if (run.location >= from && carriesMarker(value, wanted))
                return run;
            i = std::max(i + 1, pf::maxRange(run));
        }
        return std::nullopt;
    }
    for (uint64_t i = std::min(from, length); i > 0;) {
        pf::Range run{i - 1, 1};
        const pf::Object* value = text.attributeAtIndexLongestEffectiveRangeInRange(kMarkerKey, i - 1, &run, all);
        if (pf::maxRange(run) <= from && carriesMarker(value, wanted))
            return run;
        i = std::min(i - 1, run.location);
    }
    return std::nullopt;
}

// The stretch the search selects, in the text part it lies in.
struct MarkedStretch {
    pf::Ref<VXDocumentPart> part;
    pf::Range range;
};

// A note's symbol and a floating element (a box, a picture) have no text of
// their own: the model refuses them a string.
bool partHasText(const VXDocumentPart& part)
{
    return part.type() != kDP_NoteSymbol && part.type() != kDP_FloatingElement;
}

std::optional<MarkedStretch> nextMarkedStretch(VXTarsinDocumentModel& model, const VXDocumentTextRange* current,
                                               VXMarkerType* marker, bool backward)
{
    pf::Ref<VXDocumentPart> part = current ? current->documentPartRef() : VXDocumentPart::mainColumnPart();
    const pf::Ref<pf::AttributedString> text =
        part && partHasText(*part) ? model.stringForDocumentPart(part.get()) : pf::Ref<pf::AttributedString>();
    if (text) {
        const uint64_t from = !current ? 0 : backward ? current->rootOffset() : current->rootOffset() + current->length();
        if (const std::optional<pf::Range> found = markedStretchFrom(*text, from, backward, marker))
            return MarkedStretch{part, *found};
    }
    part = VXDocumentPart::mainColumnPart();
    if (const pf::Ref<pf::AttributedString> main = model.stringForDocumentPart(part.get()))
        if (const std::optional<pf::Range> found = markedStretchFrom(*main, backward ? main->length() : 0, backward, marker))
            return MarkedStretch{part, *found};
    return std::nullopt;
}

} // namespace

bool VXDocumentAspect::canFindMarkedTextOfTypeBackward(VXMarkerType* marker, bool backward)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !documentModel_)
        return false;
    return nextMarkedStretch(*documentModel_, editor->currentDocumentTextRange().get(), marker, backward).has_value();
}

void VXDocumentAspect::findMarkedTextOfTypeBackward(VXMarkerType* marker, bool backward)
{
    VXMultipartEditor* editor = multipartEditor();
    const std::optional<MarkedStretch> found =
        editor && documentModel_
            ? nextMarkedStretch(*documentModel_, editor->currentDocumentTextRange().get(), marker, backward)
            : std::nullopt;
    if (!found) {
        VXInterfaceServices::shared().beep();
        return;
    }
    editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(found->part, found->range).get(), 1);
}
