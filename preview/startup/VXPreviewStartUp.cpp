#include "preview/startup/VXPreviewStartUp.h"

#include "preview/loader/VXPreviewEditDelegate.h"
#include "preview/variants/VXPreviewDocumentFormat.h"

#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "structures/indexes/VXIndex.h"
#include "structures/objects/VXImageCodecImp.h"
#include "structures/story/VXStory.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/images/VXImageRendererImp.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

void VXPreviewStartUp()
{
    VXUDB_Initialize();
    InitLineBreakTable();
    VXRegisterCharacterFontConcrete();
    VXHyphenationDictionary::setConcreteSubclass(VXHyphenationDictionaryConcrete::concreteClass());
    VXImageCodecImp::registerShared();
    VXImageRendererImp::registerAsConcreteRenderer();
    VXIndex::registerSoupModels();
    VXStory::registerSoupModels();
    VXPreviewDocumentFormat::registerShared();
    // A new autotitle configuration moves, reformats or deletes the
    // autotitles of the streams it changes; without the applier the text
    // would only be flowed afresh and keep autotitles of deleted streams.
    VXInstallAutotitleChangeApplier();
    // Inline elements that draw themselves (numbers of headings, marks,
    // hidden text) get their glyphers while paragraphs are shaped.
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    VXPlacedRenderingMaker::installShared();
    VXRenderedPageMaker::installShared();
    // The real layout and the rest of what layout provides. A preview edits
    // no note: notes are layout's own.
    VXTarsinLayoutServices::install();
    VXNoteLayoutImp::registerAsConcreteNoteClass();
    VXPreviewEditDelegate::installShared();
}
