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

} // namespace

void VXDocumentAspect::findMarkedTextOfTypeBackward(VXMarkerType* marker, bool backward)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !documentModel_) {
        VXInterfaceServices::shared().beep();
        return;
    }
    const pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    pf::Ref<VXDocumentPart> part = current ? current->documentPartRef() : VXDocumentPart::mainColumnPart();
    std::optional<pf::Range> found;
    if (const pf::Ref<pf::AttributedString> text = documentModel_->stringForDocumentPart(part.get())) {
        const uint64_t from = !current ? 0 : backward ? current->rootOffset() : current->rootOffset() + current->length();
        found = markedStretchFrom(*text, from, backward, marker);
    }
    if (!found) {
        part = VXDocumentPart::mainColumnPart();
        if (const pf::Ref<pf::AttributedString> main = documentModel_->stringForDocumentPart(part.get()))
            found = markedStretchFrom(*main, backward ? main->length() : 0, backward, marker);
    }
    if (!found) {
        VXInterfaceServices::shared().beep();
        return;
    }
    editor->selectDocumentTextRangeScroll(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, *found).get(), 1);
}
