/*
 * Keeps a running record of the place being drawn, filled by the willRender and didRender calls
 * and read back when a box is drawn or its comments are asked for. The calls must come in nesting
 * order, part, container, table, cell and then the cell's own container, because each one resets
 * or reinterprets what the next one sets. Drawing goes on to the editor together with a range
 * composed from that record, while options, author colours and comment ranges come from the
 * document model. Without an editor or a model, the calls draw nothing or give an empty or default
 * answer.
 */
#include "multipart-editing/rendering/VXRenderingDelegateImp.h"

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "strikes/box/VXNewTableCellRendering.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/notes/VXNote.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structure-operations/revisions/VXRevisionMarks.h"
#include "text/locations/VXTextLocationAccess.h"

VXRenderingDelegateImp::VXRenderingDelegateImp(VXTarsinDocumentModel* documentModel, VXMultipartEditor* editor)
    : editor_(editor), documentModel_(documentModel)
{
}

pf::Ref<VXRenderingDelegateImp> VXRenderingDelegateImp::initWithDocumentModelEditor(
    VXTarsinDocumentModel* documentModel, VXMultipartEditor* editor)
{
    return pf::make<VXRenderingDelegateImp>(documentModel, editor);
}

// ---- where the drawing is ----

void VXRenderingDelegateImp::willRenderDocumentPart(VXDocumentPart* part)
{
    // A fresh state keeps the container or table of the part drawn before from being taken for a
    // place in this one.
    state_ = State{};
    state_.documentPart = pf::Ref<VXDocumentPart>(part);
}

void VXRenderingDelegateImp::didRenderDocumentPart(VXDocumentPart*)
{
    // This also lets go of the part, so cell ranges and comment ranges come back empty between two
    // parts.
    state_ = State{};
}

void VXRenderingDelegateImp::willRenderContainerWithRangeContainerOffsetCorrection(pf::Range range,
                                                                                    int64_t correction)
{
    // A cell's box counts in the cell's text; the box that holds the table
    // keeps its range and correction for the cell locations.
    if (state_.inTable) {
        state_.tableCellRange = range;
        return;
    }
    state_.containerRange = range;
    state_.containerOffsetCorrection = correction;
}

void VXRenderingDelegateImp::willRenderTableAtOffset(uint64_t offset)
{
    // The sum is done in signed arithmetic because the correction may be negative: offset 120
    // gives 100 with a correction of 20, and 125 with one of -5.
    state_.tableOffset = uint64_t(int64_t(offset) - state_.containerOffsetCorrection);
    state_.inTable = true;
    state_.tableCellIndex = 0;
    state_.tableCellRange = pf::makeRange(0, 0);
}

void VXRenderingDelegateImp::didRenderTable()
{
    // The container's range and correction were left alone while the table was drawn, so text
    // after the table in the same box is measured against that box again.
    state_.inTable = false;
    state_.tableOffset = 0;
    state_.tableCellIndex = 0;
    state_.tableCellRange = pf::makeRange(0, 0);
}

void VXRenderingDelegateImp::willRenderTableCellOfIndex(uint64_t index)
{
    state_.tableCellIndex = index;
    // Without this the new cell would carry the range of the previous cell until its own box is
    // announced.
    state_.tableCellRange = pf::makeRange(0, 0);
}

// A table line's offset counts in its part's text, as the offsets of every
// strike of a container do (a page's container starts past the text of the
// pages before it), so the container's start is not added again.
VXTextLocationRange VXRenderingDelegateImp::cellLocationRange() const
{
    return VXTextLocationRangeMake(VXTextLocationMakeTableCell(state_.tableOffset,
                                                               state_.tableCellIndex, state_.tableCellRange.location),
                                   state_.tableCellRange.length);
}

pf::Ref<VXDocumentTextRange> VXRenderingDelegateImp::composedRangeForObject(pf::Object* object) const
{
    // Boxes other than table cells get no range, and the editor then receives null for it.
    if (!dynamic_cast<VXNewTableCellRendering*>(object) || !state_.documentPart)
        return nullptr;
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(state_.documentPart, cellLocationRange());
}

// ---- the editor's drawing ----

void VXRenderingDelegateImp::drawBackgroundForObjectContextRenderOptions(pf::Object* container,
                                                                         pf::GraphicsContext* context,
                                                                         uint32_t renderOptions)
{
    // The composed range is a temporary that holds its reference only until this call returns, so
    // the bare pointer is good for the length of the call.
    if (editor_)
        editor_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(
            container, context, renderOptions, composedRangeForObject(container).get());
}

void VXRenderingDelegateImp::drawForegroundForObjectContextRenderOptions(pf::Object* container,
                                                                         pf::GraphicsContext* context,
                                                                         uint32_t renderOptions)
{
    if (editor_)
        editor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(
            container, context, renderOptions, composedRangeForObject(container).get());
}

void VXRenderingDelegateImp::addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                                         pf::Point translation)
{
    if (editor_)
        editor_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
}

// ---- the document's answers ----

uint32_t VXRenderingDelegateImp::documentViewOptions()
{
    return documentModel_ ? documentModel_->documentViewOptions() : 0;
}

uint32_t VXRenderingDelegateImp::documentPrintOptions()
{
    // The two answers differ in the lowest bit alone, and a missing model counts as having the
    // print markers off.
    return documentModel_ && documentModel_->printPrintMarkers() ? 3 : 2;
}

std::optional<int> VXRenderingDelegateImp::authorColorForChangeAuthorID(uint64_t authorID)
{
    if (!documentModel_)
        return std::nullopt;
    // Author colours show in the modes that mark changes up (1 and 3).
    VXTrackChangesDisplayMode* mode = documentModel_->trackChangesDisplayMode();
    if (!mode || (mode->value() & 1) == 0)
        return std::nullopt;
    VXChangeAuthor* author = documentModel_->changeAuthorForID(authorID);
    // An unknown author, hidden markup and an author without a colour all give no value, so the
    // caller can tell them from a real colour.
    if (!author || !author->markupVisible() || !author->color())
        return std::nullopt;
    return author->color()->value();
}

std::vector<VXStrikeAnnotationMarkupRange> VXRenderingDelegateImp::annotationLevelsForObject(pf::Object*)
{
    if (!documentModel_ || !state_.documentPart)
        return {};
    // Only the main column and notes have text to look in here; a part of another type leaves this
    // null and gets an empty list.
    const pf::AttributedString* text = nullptr;
    if (state_.documentPart->type() == kDP_MainColumn)
        text = documentModel_->mainTextString();
    else if (state_.documentPart->type() == kDP_Note)
        if (VXNote* note = documentModel_->noteObjectWithDocumentPart(state_.documentPart.get()))
            text = note->text();
    if (!text)
        return {};
    // Inside a table the location leads through the cell, so the text fetched below is the cell's
    // and the range counts in it.
    const VXTextLocationRange at =
        state_.inTable ? cellLocationRange()
                       : VXTextLocationRangeMake(VXTextLocationMakePlain(state_.containerRange.location),
                                                 state_.containerRange.length);
    pf::Ref<pf::AttributedString> boxText = attributedStringAtTextLocation(text, at.location);
    if (!boxText)
        return {};
    // The box's range may run past a text changed since it was laid out.
    pf::Range range = VXTextLocationRangeGetRange(at);
    if (range.location > boxText->length())
        return {};
    // The check above keeps this unsigned subtraction from wrapping. With 10 characters, a range
    // of 5 at 8 is cut to 2, and one starting at 10 becomes empty.
    range.length = std::min(range.length, boxText->length() - range.location);
    std::vector<VXStrikeAnnotationMarkupRange> levels;
    for (const pf::Ref<VXAnnotationMarkupRange>& markup : collectAnnotationLevelInRange(boxText.get(), range))
        levels.push_back({markup->range(), markup->authorColorValue()});
    return levels;
}
