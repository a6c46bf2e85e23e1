#include "rendering/page/VXRenderedPageMaker.h"

#include "document/flow/VXLayoutProcessOwner.h"
#include "foundation/logging/VXLog.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/wrap/VXPlannedFloatingElement.h"
#include "layout/pages/VXColumnStatus.h"
#include "layout/pages/VXHooterColumn.h"
#include "layout/pages/VXNewPageModel.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/wrap/VXWrappableInlinesContainer.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "rendering/page/VXRenderedPageImp.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "strikes/lines/VXLineStrike.h"
#include "structures/notes/VXNote.h"
#include "paragraph/chunks/VXLineChunk.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include <algorithm>

namespace {

// The lines stacked from the top. Lines keep their offsets in their whole
// text, so the stack starts at offset 0 and reaches the last line's end.
pf::Ref<VXStrike> stackOfLines(const pf::Array* lines)
{
    std::vector<pf::Ref<VXStrike>> strikes;
    uint64_t end = 0;
    for (uint64_t i = 0; lines && i < lines->count(); ++i)
        if (auto* line = dynamic_cast<VXStrike*>(lines->objectAtIndex(i))) {
            strikes.emplace_back(line);
            end = std::max(end, line->logicalEnd());
        }
    if (strikes.empty())
        return nullptr;
    auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(std::move(strikes), {0, end});
    cluster->layout();
    cluster->calculateMeasures();
    return cluster;
}

// The box takes the height the page gave the header or footer when it
// planned the text below it; the height its lines need is kept beside.
pf::Ref<VXRenderedHooterColumn> generatedHooter(VXNewPageModel* model, bool isHeader, double height,
                                                VXLayoutProcessOwner* owner, VXTextVariableProvider* variableProvider)
{
    const uint64_t pages = owner ? owner->lastFlowPageCount() : 0;
    VXAutotitleMap* autotitles = owner ? owner->autotitleMap() : nullptr;
    pf::Ref<VXHooterColumn> hooter =
        isHeader ? model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(variableProvider, owner, pages,
                                                                                 autotitles)
                 : model->generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(variableProvider, owner, pages,
                                                                                 autotitles);
    if (!hooter)
        return nullptr;
    pf::Ref<VXRenderedHooterColumn> rendered = VXRenderedPageMaker::renderedHooterOfHooterColumn(hooter.get());
    rendered->setBoxHeight(height);
    rendered->setIsFooter(!isHeader);
    return rendered;
}

// The part of a note that a column carries: its chunks' lines stacked in a box as tall as
// the column planned it (the divider above a first note included: its first
// line takes the divider, which it draws above itself).
pf::Ref<VXRenderedNoteFrame> renderedNoteFrame(const VXPlannedNoteFrame* frame, double width, pf::Object* divider,
                                               double previousSpaceAfter)
{
    auto lines = pf::MutableArray::create();
    for (uint64_t i = 0; i < frame->chunkCount(); ++i)
        if (VXLineChunk* chunk = frame->chunkAtIndex(i))
            chunk->addChunkLinesToArray(lines.get());
    VXLineChunk* first = frame->chunkCount() > 0 ? frame->chunkAtIndex(0) : nullptr;
    auto* firstLine = lines->count() > 0 ? dynamic_cast<VXLineStrike*>(lines->objectAtIndex(0)) : nullptr;
    if (first && divider)
        first->calcAndSetChunkHeightDividerPreviousSpaceAfter(true, divider, 0);
    else if (first && firstLine && firstLine->divider())
        // A note that stood first when drawn before and no longer does.
        first->calcAndSetChunkHeightDividerPreviousSpaceAfter(false, nullptr, previousSpaceAfter);
    // The note's wrapped objects, placed down the frame from each chunk's
    // top, then turned into the box's space, which counts from its foot.
    auto inlines = pf::MutableArray::create();
    double y = 0, inlinesBottom = 0;
    for (uint64_t i = 0; i < frame->chunkCount(); ++i)
        if (VXLineChunk* chunk = frame->chunkAtIndex(i)) {
            if (chunk->hasInlines())
                inlinesBottom = std::max(inlinesBottom, chunk->renderChunkInlinesToArrayPosition(inlines.get(), y));
            y += chunk->chunkHeight();
        }
    const double height = std::max(frame->totalHeight(), inlinesBottom);
    for (uint64_t i = 0; i < inlines->count(); ++i)
        if (auto* placed = dynamic_cast<VXWrappableInlineElementRendering*>(inlines->objectAtIndex(i)))
            placed->setFrameOrigin({placed->placedOrigin().x, height - (placed->placedOrigin().y + placed->frameSize().height)});
    const uint64_t runtimeID = frame->note() ? frame->note()->runtimeID() : 0;
    pf::Ref<VXRenderedNoteFrame> rendered = VXRenderedNoteFrame::initWithBoxStrikesNotePointerIsFirstFramePrefixLength(
        pf::makeRect(0, 0, width, height), stackOfLines(lines.get()),
        VXNotePointerMake(runtimeID, VXTextLocationMakePlain(0)), frame->isFirstFrameInNote(),
        frame->note() ? frame->note()->prefixCharacterCount() : 0);
    if (inlines->count() > 0)
        rendered->setWrappableInlines(inlines);
    // The stack counts from the note's start; a part that continues a note
    // covers only its own lines.
    if (lines->count() > 0) {
        auto* first = dynamic_cast<VXStrike*>(lines->objectAtIndex(0));
        const uint64_t start = first ? first->logicalOffset() : 0;
        const uint64_t end = rendered->VXStrikeBox::logicalRange().location + rendered->VXStrikeBox::logicalLength();
        rendered->setLinesRange({start, end > start ? end - start : 0});
    }
    return rendered;
}

// The renderings of a column's wrapped objects in a box of the height,
// placed from the box's foot as the box's space is.
pf::Ref<pf::Array> inlineRenderings(const pf::Array* inlines, double boxHeight)
{
    auto renderings = pf::MutableArray::create();
    for (uint64_t i = 0; i < inlines->count(); ++i)
        if (auto* element = dynamic_cast<VXWrapableInlineElement*>(inlines->objectAtIndex(i)))
            if (pf::Ref<pf::Object> rendering = element->newRenderingWithContainerHeight(boxHeight))
                renderings->addObject(rendering);
    return renderings;
}

// The arrays in the rendered column's order: footnotes, bottom notes,
// section notes, page-range notes, document notes.
int noteArrayOfPosition(int32_t position)
{
    switch (position) {
    case VXNotePositionBottomOfColumn: return 0;
    case VXNotePositionBelowText: return 1;
    case VXNotePositionEndOfSection: return 2;
    case VXNotePositionEndOfPageRange: return 3;
    case VXNotePositionEndOfDocument: return 4;
    default: return -1;
    }
}

// The page's floating elements in stacking order, each drawn by the
// rendering the placed-rendering maker gives it; those it cannot draw are
// left out.
pf::Ref<pf::Array> floatingElementsOfPageModel(const VXNewPageModel* model)
{
    auto elements = pf::MutableArray::create();
    const pf::Array* planned = model->plannedFloatingElements();
    for (uint64_t i = 0; planned && i < planned->count(); ++i) {
        auto* element = dynamic_cast<VXPlannedFloatingElement*>(planned->objectAtIndex(i));
        pf::Ref<pf::Object> rendering = element ? element->copyRendering() : nullptr;
        if (dynamic_cast<VXFloatingElementRendering*>(rendering.get()))
            elements->addObject(rendering);
        else
            VXLog_imp(2, "VXRenderedPageMaker: floating element %llu of page %llu has no rendering",
                      static_cast<unsigned long long>(i), static_cast<unsigned long long>(model->pageIndex()));
    }
    return elements;
}

} // namespace

pf::Ref<VXRenderedHooterColumn> VXRenderedPageMaker::renderedHooterOfHooterColumn(const VXHooterColumn* hooter)
{
    const pf::Rect box = hooter->box();
    auto rendered = VXRenderedHooterColumn::initWithBoxStrikesFlags(pf::makeRect(0, 0, box.size.width, box.size.height),
                                                                   stackOfLines(hooter->strikes()), 0);
    rendered->setUnadjustedHeight(hooter->laidOutHeight());
    rendered->setIsFooter(hooter->isFooter());
    return rendered;
}

pf::Ref<VXRenderedColumn> VXRenderedPageMaker::renderedColumnOfPlannedColumn(const VXPlannedColumn* column,
                                                                             double height, uint32_t flags,
                                                                             VXBackgroundColor* backgroundColor,
                                                                             const VXEffectiveSectionAttributes* section)
{
    const double width = column->columnWidth();
    pf::Ref<VXMainColumnStrikeBox> mainFrame;
    column->placeLinesAtTheirTextOffsets();
    pf::Ref<VXStrike> lines = stackOfLines(column->mainFrameLines());
    const VXWrappableInlinesContainer* container = column->wrappableInlines();
    const pf::Array* inlines = container ? container->inlines() : nullptr;
    const bool hasInlines = inlines && inlines->count() > 0;
    if (lines || hasInlines) {
        // The pictures and text boxes the text wraps around stand where the
        // column placed them; the box reaches down to the lowest of them.
        const double mainHeight = lines ? lines->advance().height : 0;
        const double boxHeight = hasInlines ? std::max(container->maxInlineExtent(), mainHeight) : mainHeight;
        mainFrame = VXMainColumnStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, width, boxHeight), lines,
                                                                   VXStrikeBoxMayContainAnnotations);
        if (hasInlines)
            mainFrame->setWrappableInlines(inlineRenderings(inlines, boxHeight));
    }
    std::array<pf::Ref<pf::MutableArray>, 5> notes;
    for (auto& array : notes)
        array = pf::MutableArray::create();
    std::array<double, 5> spaceAfter{};   // of each kind's last frame so far
    // The first footnote and the first bottom note of the column stand below
    // their divider, as does the first frame of an end-note flush.
    const auto dividerOfFrame = [&](const VXPlannedNoteFrame* frame, int kind) -> pf::Object* {
        if (!section || notes[size_t(kind)]->count() > 0)
            return nullptr;
        switch (kind) {
        case 0: return section->footnoteDivider();
        case 1: return section->bottomNoteDivider();
        default: break;
        }
        if (!frame->isFirstEndnoteFrame())
            return nullptr;
        return kind == 2 ? section->sectionNoteDivider()
               : kind == 3 ? section->pageRangeNoteDivider()
                           : section->documentNoteDivider();
    };
    const pf::Array* planned = column->plannedNoteFrames();
    for (uint64_t i = 0; planned && i < planned->count(); ++i) {
        auto* frame = dynamic_cast<VXPlannedNoteFrame*>(planned->objectAtIndex(i));
        const int kind = frame ? noteArrayOfPosition(frame->notePosition()) : -1;
        if (kind < 0) {
            VXLog_imp(1, "VXRenderedPageMaker: a note frame of unknown position %d is left out",
                      frame ? frame->notePosition() : -1);
            continue;
        }
        notes[size_t(kind)]->addObject(renderedNoteFrame(frame, width, dividerOfFrame(frame, kind), spaceAfter[size_t(kind)]));
        if (frame->chunkCount() > 0)
            if (VXLineChunk* last = frame->chunkAtIndex(frame->chunkCount() - 1))
                spaceAfter[size_t(kind)] = last->spaceAfter();
    }
    auto rendered = VXRenderedColumn::initWithBoundsFlagsBackgroundColorMainFrameNoteFrames(
        pf::makeRect(0, 0, width, height), flags, pf::Ref<VXBackgroundColor>(backgroundColor), mainFrame,
        VXColumnNoteFrames{notes[0], notes[1], notes[2], notes[3], notes[4]}, column->logicalOffset());
    rendered->setMainTextRange({column->logicalOffset(), column->logicalLength()});
    if (mainFrame)
        mainFrame->setShownTextRange({column->logicalOffset(), column->logicalLength()});
    return rendered;
}

pf::Ref<VXRenderedFlachta> VXRenderedPageMaker::renderedFlachtaOfPlannedFlachta(const VXPlannedFlachta* flachta)
{
    const VXEffectiveSectionAttributes* section = flachta->sectionAttributes();
    const bool rtl = section && section->columnOrder() == VXRenderedFlachtaRightToLeft;
    // Links and targets are looked for in every column: the strikes skip what holds none.
    uint32_t flags = VXRenderedColumnHasLinks;
    if (rtl)
        flags |= VXRenderedColumnRightToLeft;
    if (section && section->isBibliographySection())
        flags |= VXRenderedColumnBibliography;
    const pf::Size size = flachta->boundingSize();
    const double columnHeight = std::max(0.0, size.height - flachta->spaceAboveColumn());
    auto columns = pf::MutableArray::create();
    for (uint64_t i = 0; i < flachta->columnCount(); ++i) {
        pf::Ref<VXRenderedColumn> column = renderedColumnOfPlannedColumn(
            flachta->columnAtIndex(i), columnHeight, flags, section ? section->backgroundColor() : nullptr, section);
        columns->addObject(column);
    }
    VXGutterLine gutter;
    if (section) {
        gutter.type = section->gutterLineType();
        gutter.color = pf::Ref<VXColor>(section->gutterLineColor());
        gutter.width = section->gutterLineWidth();
        gutter.topDistance = section->gutterLineTopDistance();
        gutter.bottomDistance = section->gutterLineBottomDistance();
    }
    pf::Ref<VXRenderedFlachta> rendered = VXRenderedFlachta::initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
        columns, pf::makeRect(0, 0, size.width, size.height), section ? section->columnOrder() : 0,
        section ? section->gutterWidth() : 0, gutter);
    if (section)
        rendered->setLineNumberAttributesContainsNumberingChanges(
            pf::Ref<VXLineNumberingAttributes>(section->lineNumberingAttributes()), flachta->containsNumberingChanges());
    return rendered;
}

pf::Ref<VXRenderedPage> VXRenderedPageMaker::makeRenderedPageOfPlannedPageLayoutOwnerVariableProvider(
    const VXPlannedPageDrawing& page, VXLayoutProcessOwner* owner, VXTextVariableProvider* variableProvider) const
{
    VXNewPageModel* model = page.pageModel;
    if (!model) {
        VXLog_imp(1, "VXRenderedPageMaker: a planned page without a page model has nothing to draw");
        return nullptr;
    }
    VXRenderedPagePlace place;
    place.pageIndex = model->pageIndex();
    place.indexInPageRange = model->indexInPageRange();
    place.pageRangeStart = model->pageRangeStart();
    place.pageType = model->pageType();

    bool hasHeader = false, hasFooter = false;
    double headerHeight = 0, footerHeight = 0;
    model->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(&hasHeader, &headerHeight, &hasFooter,
                                                                        &footerHeight);
    pf::Ref<VXRenderedHooterColumn> header =
        hasHeader ? generatedHooter(model, true, headerHeight, owner, variableProvider) : nullptr;
    pf::Ref<VXRenderedHooterColumn> footer =
        hasFooter ? generatedHooter(model, false, footerHeight, owner, variableProvider) : nullptr;

    auto flachtas = pf::MutableArray::create();
    for (uint64_t i = 0; page.flachtas && i < page.flachtas->count(); ++i)
        if (auto* flachta = dynamic_cast<const VXPlannedFlachta*>(page.flachtas->objectAtIndex(i)))
            flachtas->addObject(renderedFlachtaOfPlannedFlachta(flachta));

    pf::Rect pageBounds = model->pageBounds();
    pageBounds.origin = {0, 0};
    VXSpreadPartAttributes* spreadPart = model->spreadPartAttributes();
    auto rendered =
        VXRenderedPageImp::initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
            pageBounds, model->calcContentBounds(),
            pf::Ref<VXColor>(spreadPart ? spreadPart->backgroundColor() : nullptr), place, header, footer, flachtas,
            floatingElementsOfPageModel(model));
    if (spreadPart)
        rendered->setBackgroundImage(pf::Ref<VXPageBackgroundImage>(spreadPart->backgroundImage()));
    rendered->positionSubContainers();
    // The dots beside the lines that hold index marks, which the page view
    // draws on screen and a click on which lists the marks.
    rendered->renderGhostInlineIndicators();
    return rendered;
}

VXRenderedPageMaker& VXRenderedPageMaker::shared()
{
    static VXRenderedPageMaker maker;
    return maker;
}

void VXRenderedPageMaker::installShared() { VXRenderedPageMaking::slot().install(&shared()); }

void VXRenderedPageMaker::uninstallShared() { VXRenderedPageMaking::slot().install(nullptr); }
