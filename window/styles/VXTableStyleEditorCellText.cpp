// The text of a table style's sample cells, typed into a field over the
// cell. The sample is a picture of the template laid out, so the text is
// edited as plain text beside it: each change goes into the cell's text as
// the template stores it, in the working copy (the sample is laid out
// again), and Save gives it to the style; the document and its undo never
// see it.

#include "window/styles/VXTableStyleEditor.h"

#include "window/styles/VXTableStyleSampleView.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/table/VXTableTemplate.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The field is never lower than a line of the interface font.
constexpr double kTseCellFieldLeast = 22;

bool tseIsParagraphEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2029) || c == QChar(0x2028); }

// The length of the text before the paragraph end it may close with.
uint64_t tseBodyLength(const QString& text)
{
    return !text.isEmpty() && tseIsParagraphEnd(text.back()) ? uint64_t(text.size() - 1) : uint64_t(text.size());
}

// One paragraph of characters only: no pictures, formulas or other inline
// objects (which stand as object replacement characters).
bool tseIsPlainOneParagraph(const pf::AttributedString* content)
{
    if (!content)
        return true;
    const QString text = content->string();
    const uint64_t body = tseBodyLength(text);
    for (uint64_t i = 0; i < body; ++i)
        if (tseIsParagraphEnd(text[qsizetype(i)]) || text[qsizetype(i)] == QChar(0xFFFC))
            return false;
    return true;
}

// The typed text in the attributes of the old text's first character,
// closed by the old paragraph end.
pf::Ref<pf::AttributedString> tseCellText(const pf::AttributedString* old, const QString& typed)
{
    const QString oldText = old ? old->string() : QString();
    const uint64_t body = tseBodyLength(oldText);
    pf::Ref<pf::Dictionary> first(old && old->length() > 0 ? old->attributesAtIndex(0, nullptr) : nullptr);
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create(typed, first);
    if (old && body < old->length())
        text->appendAttributedString(old->attributedSubstringFromRange({body, old->length() - body}).get());
    return text;
}

} // namespace

void VXTableStyleEditor::editTextOfSampleCell(VXGridPoint cell)
{
    VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr;
    if (!shown || cellTextField_ || !sample_->rectOfCell(cell))
        return;
    const pf::AttributedString* content = shown->cellContentForCellAtGridPoint(cell);
    if (!tseIsPlainOneParagraph(content)) {
        pf::ui::Application::beep();
        return;
    }
    // A locked set's style says so before anything is typed.
    if (!mayChange())
        return;
    const QString text = content ? content->string().left(qsizetype(tseBodyLength(content->string()))) : QString();
    auto field = std::make_unique<pf::ui::TextField>(pf::makeRect(0, 0, 10, kTseCellFieldLeast), text);
    field->setAccessibleName(VXLocalizedString("Cell text"));
    field->setRightToLeft(sample_->isRTL());
    cellTextField_ = static_cast<pf::ui::TextField*>(sample_->addSubview(std::move(field)));
    cellTextFieldCell_ = cell;
    cellTextFieldTemplate_ = sample_->templateIndex();
    placeCellTextField();
    cellTextField_->textDidChange = [this] { writeCellTextField(); };
    // The field's own undo changes its text without telling: what it
    // shows when it closes is what the cell keeps.
    cellTextField_->didEndEditing = [this] {
        writeCellTextField();
        closeCellTextField();
    };
    cellTextField_->selectText();
}

void VXTableStyleEditor::placeCellTextField()
{
    const std::optional<pf::Rect> box = sample_ ? sample_->rectOfCell(cellTextFieldCell_) : std::nullopt;
    if (!cellTextField_ || !box)
        return;
    const double height = std::max(kTseCellFieldLeast, box->size.height);
    cellTextField_->setFrame(pf::makeRect(box->origin.x, pf::midY(*box) - height / 2, box->size.width, height));
}

void VXTableStyleEditor::writeCellTextField()
{
    if (!cellTextField_)
        return;
    // Another template shown since: the field's cell is gone from view.
    if (!sample_ || sample_->templateIndex() != cellTextFieldTemplate_) {
        closeCellTextField();
        return;
    }
    pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
    const pf::AttributedString* old = changed ? changed->cellContentForCellAtGridPoint(cellTextFieldCell_) : nullptr;
    const QString typed = cellTextField_->stringValue();
    if (changed && typed == (old ? old->string().left(qsizetype(tseBodyLength(old->string()))) : QString()))
        return;
    if (!changed || !mayChange()) {
        closeCellTextField();
        return;
    }
    changed->setCellContentsAtGridPoint(tseCellText(old, typed).get(), cellTextFieldCell_);
    replaceCurrentTemplate(changed.get());
    // The row may have grown or shrunk with its text.
    placeCellTextField();
}

void VXTableStyleEditor::closeCellTextField()
{
    pf::ui::TextField* field = std::exchange(cellTextField_, nullptr);
    if (!field)
        return;
    field->textDidChange = nullptr;
    field->didEndEditing = nullptr;
    // Freed after the current event: the field's own signal may be running.
    std::shared_ptr<pf::ui::View> gone(field->removeFromSuperview().release());
    pf::ui::Application::shared()->performLater([gone] {});
    if (sample_)
        sample_->setNeedsDisplay();
}
