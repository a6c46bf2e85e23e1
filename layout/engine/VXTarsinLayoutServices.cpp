/*
 * Fills the global slots through which document code reaches layout, and offers some of the same
 * services as a plain struct. install() sets up layout and installDocumentMaking() what making
 * documents needs; they share installEngines() and may both run in one program. documentServices()
 * registers nothing.
 */
#include "layout/engine/VXTarsinLayoutServices.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "structures/indexes/VXIndex.h"
#include "structures/story/VXStory.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include "layout/engine/VXTarsinFlowLayout.h"
#include "layout/legacy/VXOldPageLayout.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/pages/VXHooterTextResolverImp.h"
#include "layout/pages/VXNoteSingleFrameLayouter.h"
#include "layout/pages/VXSingleFrameTextLayoutImp.h"
#include "layout/tables/VXTarsinTableRowGroupRenderer.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"

namespace {

// The height of a line of one run: what its fonts give, as the lines are set.
std::optional<double> runLineHeight(const pf::Dictionary* attributes)
{
    // A scale of 1.0 adds no scaling, so the height is that of the run at its own size.
    pf::Ref<VXEffectiveCharacterAttributes> effective =
        VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(attributes, 1.0);
    // No value, rather than a height of 0, tells the caller that the run could not be measured.
    if (!effective)
        return std::nullopt;
    const VXFontMetrics& metrics = effective->fontMetrics();
    // Descent is added, so it has to be a positive distance: ascent 9, descent 3 and leading 0.5
    // give 12.5.
    return metrics.ascent + metrics.descent + metrics.leading;
}

} // namespace

void VXTarsinLayoutServices::install()
{
    // A flow layout the program registered earlier stays, and then VXNoteEditingImp is not
    // registered here either. Inside the block the order matters: registerShared() names
    // VXNoteLayoutImp as the note class, so the editing class has to follow it.
    if (!VXFlowLayout::shared()) {
        VXTarsinFlowLayout::registerShared();
        // Documents are edited where this library lays them out.
        VXNoteEditingImp::registerAsConcreteNoteClass();
    }
    installEngines();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    VXHooterTextResolver::registerResolver(VXHooterTextResolverImp::shared());
    VXSingleFrameTextLayout::registerShared(VXSingleFrameTextLayoutImp::shared());
    VXRegisterOldPageLayout();
    VXRunLineHeightMeasure::registerMeasure(runLineHeight);
}

// Notes and tables are laid out by this library's engines whichever flow
// layout the program installed.
void VXTarsinLayoutServices::installEngines()
{
    VXRegisterSingleFrameNoteChunkLayouter();
    VXTarsinTableRowGroupRenderer::registerShared();
}

// Leaves the flow layout slot alone, so a later install() can still fill it. Unlike there, the
// editing note class is registered whatever the slot holds.
void VXTarsinLayoutServices::installDocumentMaking()
{
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
    VXTarsinDocumentFormat::registerShared();
    VXStory::registerSoupModels();
    VXIndex::registerSoupModels();
    VXNoteEditingImp::registerAsConcreteNoteClass();
    installEngines();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
}

// Works on its own copy: the four members set here replace whatever the caller put in them, and
// the rest come back as given. It reads no global slot, so install() need not have run.
VXDocumentServices VXTarsinLayoutServices::documentServices(VXDocumentServices others)
{
    others.flowLayout = VXTarsinFlowLayout::sharedInstance();
    others.singleFrameLayout = VXSingleFrameTextLayoutImp::shared();
    others.noteFinder = VXMainTextNoteFinder::shared();
    others.hooterTextResolver = VXHooterTextResolverImp::shared();
    return others;
}
