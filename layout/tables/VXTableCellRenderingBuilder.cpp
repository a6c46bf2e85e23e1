/*
 * Turns one table cell into a rendering: its attributes give the insets, the insets give the width
 * left for the text, and the laid-out text gives the cell's height. The single-frame engine sets
 * the text, and its lines, notes and flags are then read into the setup. Sides are kept as leading
 * and trailing throughout and become left and right only when the setup is filled, so mirroring
 * for right-to-left happens once.
 */
#include "layout/tables/VXTableCellRenderingBuilder.h"

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"

#include "structures/notes/VXNoteStreamContainer.h"
#include "strikes/lines/VXLineStrike.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"

#include <algorithm>

namespace {

struct OuterSides {
    bool top, bottom, leading, trailing;
};

// A side is outer at the table's edge, or where the cell keeps padding
// outside its border.
OuterSides outerSidesOf(const VXTableCellTypeRecord& record, const VXInset& outer)
{
    return {record.topType == VXTableCellTypeNone || outer.top > 0,
            record.bottomType == VXTableCellTypeNone || outer.bottom > 0,
            record.leadingType == VXTableCellTypeNone || outer.leading > 0,
            record.trailingType == VXTableCellTypeNone || outer.trailing > 0};
}

// Only a corner between two outer sides is rounded.
VXCornerRadius outerCornersOf(VXCornerRadius radius, const OuterSides& sides)
{
    // The values go in the order top leading, bottom leading, top trailing, bottom trailing. With
    // a radius of 8 all round and only the top and leading sides outer, the result is 8, 0, 0, 0.
    return {sides.top && sides.leading ? radius.topLeading : 0, sides.bottom && sides.leading ? radius.bottomLeading : 0,
            sides.top && sides.trailing ? radius.topTrailing : 0,
            sides.bottom && sides.trailing ? radius.bottomTrailing : 0};
}

double bleedOf(const VXCellBorder* border)
{
    return border ? border->calculateBleed() : 0;
}

// The room between the cell's frame and its text on each side, limited to
// what the width leaves.
VXInset contentInsetOf(const VXResolvedTableCellAttributes* resolved, double width)
{
    const VXInset outer = resolved->outerPadding();
    const VXInset inner = resolved->innerPaddingInset();
    // Each side adds up three parts: outer padding 2, inner padding 4 and a border bleed of 0.5
    // make 6.5.
    const VXInset inset = VXInsetMake(outer.top + inner.top + bleedOf(resolved->topBorder()),
                                      outer.bottom + inner.bottom + bleedOf(resolved->bottomBorder()),
                                      outer.leading + inner.leading + bleedOf(resolved->leadingBorder()),
                                      outer.trailing + inner.trailing + bleedOf(resolved->trailingBorder()));
    // A cell 100 wide passes a limit of 98; one narrower than 2 passes 0 and not a negative limit.
    return VXInsetLimit(inset, std::max(width - 2, 0.0));
}

// The note references of the cell's lines in text order, each the symbol
// its note was numbered with, so that the table's line carries them to the
// page as a line of text carries its own.
pf::Ref<pf::Array> noteReferencesOfLines(const pf::Array* lines)
{
    // Stays null until a line with notes turns up, so a cell without notes answers null and not an
    // empty array.
    pf::Ref<pf::MutableArray> references;
    for (uint64_t i = 0; lines && i < lines->count(); ++i) {
        const pf::Array* notes = static_cast<const VXLineStrike*>(lines->objectAtIndex(i))->lineNotes();
        if (!notes || notes->count() == 0)
            continue;
        if (!references)
            references = pf::MutableArray::create();
        references->addObjectsFromArray(notes);
    }
    return references;
}

pf::Ref<VXSingleFrameLayoutEngine> layOutCellText(const pf::AttributedString* text, double textWidth,
                                                  uint64_t cellIndex, const VXTableRenderingContext& context,
                                                  pf::Ref<VXLineProviderImp>* providerOut)
{
    VXLineProviderParameters parameters;
    parameters.text = text;
    parameters.layoutOwner = context.layoutOwner;
    parameters.variableProvider = context.variableProvider;
    parameters.noteStreams = context.noteStreamContainer;
    parameters.autotitleResolver = context.autotitleResolver;
    parameters.xrefResolver = context.xrefResolver;
    // Without note streams both marks keep the defaults of the parameters.
    if (const VXNoteStreamContainer* streams = context.noteStreamContainer) {
        parameters.markNotesOnScreen = VXBool::isYes(streams->markNotesOnScreen());
        parameters.markNotesOnPrint = VXBool::isYes(streams->markNotesOnPrint());
    }
    // Cells set their lines at the current spacing whatever the document's.
    parameters.useOldStyleLineSpacing = false;
    parameters.resolveNotesPerParagraph = true;
    parameters.expandStoryPointsInline = context.expandStoryPointsInline;
    parameters.baseTextLocationForLines = VXTextLocationMakeTableCell(0, cellIndex, 0);
    pf::Ref<VXLineProviderImp> provider = VXLineProviderImp::initWithParameters(parameters);
    pf::Ref<VXSingleFrameLayoutEngine> engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(
        textWidth, provider.get(), context.pageInfoProvider);
    engine->runLayout(context.noteStatus);
    *providerOut = std::move(provider);
    return engine;
}

} // namespace

pf::Ref<VXNewTableCellRendering> VXTableCellRenderingBuilder::renderingForCellWidth(
    const VXNewTableCell* cell, double width, uint64_t cellIndex, VXTableCellTypeRecord record,
    const VXNewTableDefinition* definition, bool isRTL, const VXTableRenderingContext& context,
    const VXResolvedTableCellAttributes* sharedResolution)
{
    // A shared resolution is used as it is: the record, the cell's overrides and the definition
    // are then not resolved again, so it must have been made for the same ones.
    pf::Ref<VXResolvedTableCellAttributes> resolved(const_cast<VXResolvedTableCellAttributes*>(sharedResolution));
    if (!resolved)
        resolved = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
            record, cell->overrides(), cell->inverseOuterPadding(), definition);
    const VXInset outer = resolved->outerPadding();
    VXCornerRadius radius = outerCornersOf(resolved->cornerRadius(), outerSidesOf(record, outer));
    const VXInset inset = contentInsetOf(resolved.get(), width);
    // The border may not lie further in than the text at the sides: an outer leading padding of 10
    // with the inset limited to 6 gives 6. Top and bottom are not limited here.
    VXInset borderInset = outer;
    borderInset.leading = std::min(borderInset.leading, inset.leading);
    borderInset.trailing = std::min(borderInset.trailing, inset.trailing);

    pf::Ref<pf::MutableAttributedString> text = resolved->renderCellContents(cell->contents());
    pf::Ref<VXLineProviderImp> provider;
    // The engine takes a width of 0 or less as unbounded, so what the insets leave here also
    // decides whether the text wraps.
    pf::Ref<VXSingleFrameLayoutEngine> engine =
        layOutCellText(text.get(), width - inset.leading - inset.trailing, cellIndex, context, &provider);
    const pf::Rect box{{0, 0}, {width, engine->frameHeight() + inset.top + inset.bottom}};
    // The radius can be limited only now, because the box's height comes from the laid-out text:
    // 30 of frame with insets of 4 and 6 make 40.
    radius = VXCornerRadiusLimitWithSizeAndInset(radius, box.size, borderInset);

    VXTableCellRenderingSetup setup;
    setup.gridRect = cell->gridRect();
    // Neither this nor the note lookup below takes the lines from the engine; detaching them
    // earlier would leave both empty.
    setup.lineChunks = engine->buildLineChunks();
    setup.backgroundColor = pf::Ref<VXBackgroundColor>(resolved->backgroundColor());
    setup.topBorder = pf::Ref<VXCellBorder>(resolved->topBorder());
    setup.bottomBorder = pf::Ref<VXCellBorder>(resolved->bottomBorder());
    setup.leftBorder = pf::Ref<VXCellBorder>(isRTL ? resolved->trailingBorder() : resolved->leadingBorder());
    setup.rightBorder = pf::Ref<VXCellBorder>(isRTL ? resolved->leadingBorder() : resolved->trailingBorder());
    setup.rtlDiagonal = pf::Ref<VXCellBorder>(isRTL ? resolved->ascendingDiagonal() : resolved->descendingDiagonal());
    setup.ltrDiagonal = pf::Ref<VXCellBorder>(isRTL ? resolved->descendingDiagonal() : resolved->ascendingDiagonal());
    setup.box = box;
    // Only the lines count here, while the box was made from frameHeight: with lines of 36 and an
    // object reaching 50 this is 36 and the box holds 50 plus the insets.
    setup.strikeHeight = engine->verticalAdvance();
    setup.topPadding = inset.top;
    setup.bottomPadding = inset.bottom;
    setup.leftPadding = isRTL ? inset.trailing : inset.leading;
    setup.rightPadding = isRTL ? inset.leading : inset.trailing;
    setup.borderInset = isRTL ? VXInsetFlip(borderInset) : borderInset;
    setup.cornerRadius = isRTL ? VXCornerRadiusFlip(radius) : radius;
    setup.verticalAlignment = resolved->verticalAlignment();
    setup.cellNotes = noteReferencesOfLines(engine->lines());
    setup.cellLineFeatureFlags = engine->lineFeatureFlagsUnion();
    return VXNewTableCellRendering::initWithSetup(std::move(setup));
}
