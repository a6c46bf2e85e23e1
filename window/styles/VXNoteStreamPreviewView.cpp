/*
 * Builds and draws a sample of a note stream in three stacked parts: a line with a reference
 * symbol, a separator, and a note. The rendering composes both strings, measures them at one
 * width, and fixes the rectangles in its constructor, so drawing only reads finished values. The
 * view keeps the size it was first given, lays out against that on each refresh, and then takes
 * the rendering's size as its frame. A stream changed in place needs an explicit refresh(), since
 * setting the same pointer again does nothing.
 */
#include "window/styles/VXNoteStreamPreviewView.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "layout/notes/VXNoteStreamDivider.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "strikes/lines/VXDivider.h"
#include "structures/notes/VXNoteStream.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/Appearance.h"

#include <algorithm>

namespace {

// The number of the sample note, as a page would show the third note.
constexpr uint64_t kSampleNoteNumber = 3;

} // namespace

pf::Ref<pf::AttributedString> VXNoteStreamPreviewViewRendering::referenceLineStringWithStreamNoteIndex(VXNoteStream* stream,
                                                                                                       uint64_t noteIndex)
{
    auto line = pf::MutableAttributedString::create(
        VXLocalizedString("Lorem@ ipsum"),
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::systemCharacterStyle())}}).get());
    appendEOTIfNeeded(line.get());
    // The text is localized, so the marker is searched for and not assumed at a fixed place. In
    // "Lorem@ ipsum" it is at 5; a translation without it gives -1, and the line is returned
    // unchanged.
    const qsizetype at = line->string().indexOf(u'@');
    pf::Ref<VXNoteSymbolAttributes> reference = stream ? stream->referenceSymbolAttributes() : nullptr;
    if (at < 0 || !reference)
        return line;
    // The symbol starts from the attributes at the marker, so it is built on the look of the text
    // around it.
    pf::Ref<pf::Dictionary> base(line->attributesAtIndex(uint64_t(at), nullptr));
    pf::Ref<pf::AttributedString> symbol =
        reference->generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(noteIndex, base.get(), true, nullptr);
    // Exactly the marker is replaced: a symbol "3" would give "Lorem3 ipsum". If no symbol could
    // be made, an empty string takes its place, so the marker itself does not show.
    line->replaceCharactersInRangeWithAttributedString(pf::makeRange(uint64_t(at), 1),
                                                       symbol ? symbol.get() : pf::AttributedString::create(QString()).get());
    return line;
}

pf::Ref<pf::AttributedString> VXNoteStreamPreviewViewRendering::noteTextWithStreamNoteIndex(VXNoteStream* stream, uint64_t noteIndex)
{
    pf::Ref<pf::Dictionary> attributes = stream ? stream->noteTextAttributes() : nullptr;
    auto text = pf::MutableAttributedString::create(
        VXLocalizedString("lorem ipsum dolor sit amet natus et in magnus qui. dignissimos velit unde unam nostrud. natus dominatrix "
                          "sit, eum voluptates. reclamantes praesentium quis eam victu. magnam velit nulla, dolorem dolorem. voluptas "
                          "liberos honestam, cupiditas quia."),
        attributes ? attributes.get() : pf::Dictionary::create().get());
    appendEOTIfNeeded(text.get());
    // Zero numbers no note, and the unsigned noteIndex - 1 below would wrap to the largest value.
    // The sample number 3 is passed on as 2.
    if (!stream || noteIndex == 0)
        return text;
    // As a page sets a note: its symbol (numbered from the stream's start),
    // the stream's suffix in the symbol's attributes, then the text.
    pf::Ref<pf::AttributedString> symbol = stream->generateNoteSymbolStringWithIndexFormat(noteIndex - 1, true);
    // Without a symbol there is nothing for a suffix to follow, so the plain text is returned. The
    // test also guarantees a character at index 0 for the attribute lookup below.
    if (!symbol || symbol->length() == 0)
        return text;
    const QString suffix = stream->noteSymbolSuffix() == 1   ? QStringLiteral("\t")
                           : stream->noteSymbolSuffix() == 2 ? QStringLiteral(" ")
                                                             : QString();
    // The lead stands in the note's paragraph, in the symbol's characters.
    auto lead = pf::MutableDictionary::create();
    if (pf::Dictionary* paragraph = text->attributesAtIndex(0, nullptr))
        lead->addEntriesFromDictionary(paragraph);
    // Added second so that the symbol's attributes win where both dictionaries have the same key,
    // while the remaining paragraph entries stay.
    if (pf::Dictionary* characters = symbol->attributesAtIndex(0, nullptr))
        lead->addEntriesFromDictionary(characters);
    // The text is appended to the lead, and not the lead inserted elsewhere, so what
    // appendEOTIfNeeded() put at the end of the text stays at the end.
    auto rendered = pf::MutableAttributedString::create(symbol->string() + suffix, lead);
    rendered->appendAttributedString(text.get());
    return rendered;
}

VXNoteStreamPreviewViewRendering::VXNoteStreamPreviewViewRendering(VXNoteStream* stream, pf::Size enclosingSize)
{
    // Leaves the strings and the divider null and the rectangles zero; drawRect() recognises this
    // state by the missing reference string.
    if (!stream)
        return;
    const double width = std::max(1.0, enclosingSize.width);
    referenceString_ = referenceLineStringWithStreamNoteIndex(stream, kSampleNoteNumber);
    noteString_ = noteTextWithStreamNoteIndex(stream, kSampleNoteNumber);
    // A changed separator always shows: the stream's cached one is not used.
    divider_ = generateDividerForFrameWidthIgnoreCache(stream, width, true);
    // Both heights are measured at the width that is later drawn, so wrapped lines fit their
    // rectangles. A missing divider counts as height 0, and the note then follows the reference
    // line directly.
    const double reference = heightAsTarsinStringInWidth(referenceString_.get(), width);
    const double note = heightAsTarsinStringInWidth(noteString_.get(), width);
    const double divider = divider_ ? divider_->height() : 0;
    // For parts of 14, 10 and 42 in an area 100 high, the bounds stay 100 and the note starts at
    // 24. If the parts add up to 130, the bounds grow to 130.
    bounds_ = pf::makeRect(0, 0, width, std::max(enclosingSize.height, reference + divider + note));
    referenceRect_ = pf::makeRect(0, 0, width, reference);
    dividerRect_ = pf::makeRect(0, reference, width, divider);
    noteRect_ = pf::makeRect(0, reference + divider, width, note);
}

// The given size is kept apart from the frame because refresh() overwrites the frame. Without a
// stream the frame shrinks to zero, and a later layout taken from it would have no width.
VXNoteStreamPreviewView::VXNoteStreamPreviewView(const pf::Rect& frame) : pf::ui::View(frame), area_(frame.size) {}

void VXNoteStreamPreviewView::setNoteStream(VXNoteStream* stream)
{
    if (stream == noteStream_.get())
        return;
    noteStream_ = pf::Ref<VXNoteStream>(stream);
    refresh();
}

void VXNoteStreamPreviewView::refresh()
{
    rendering_ = pf::make<VXNoteStreamPreviewViewRendering>(noteStream_.get(), area_);
    const pf::Rect bounds = rendering_->bounds();
    // Without a stream there is nothing to show, and the view takes no room.
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, noteStream_ ? bounds.size.width : 0,
                          noteStream_ ? bounds.size.height : 0));
    setNeedsDisplay();
}

void VXNoteStreamPreviewView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!rendering_ || !rendering_->referenceString())
        return;
    const bool dark = pf::ui::Appearance::isDark();
    drawAsTarsinStringInRectContextDarkMode(rendering_->referenceString(), rendering_->referenceRect(), &context, dark);
    // Only the origin is passed, as the divider was already generated for this width.
    if (VXDivider* divider = rendering_->divider())
        divider->drawInContext(&context, rendering_->dividerRect().origin, dark ? uint32_t(VXRenderOptionDarkAppearance) : 0u, 0);
    drawAsTarsinStringInRectContextDarkMode(rendering_->noteString(), rendering_->noteRect(), &context, dark);
}
