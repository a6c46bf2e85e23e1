#include "extensions/sample/SampleDocument.h"

#include "extensions/sample/SampleStyles.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "model/attributes/language/VXTextLanguage.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/structures/indexes/VXIndex.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"
#include "model/structures/story/VXStory.h"
#include "model/structures/textmodel/VXEditGlobalDelegate.h"
#include "model/text/parts/VXDocumentPart.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

namespace {

class SampleEditDelegate : public VXEditGlobalDelegate {
public:
    pf::Ref<VXStyleSet> getDefaultStyleSet() override
    {
        if (!set_)
            set_ = sampleStyleSet();
        return set_;
    }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }

private:
    pf::Ref<VXStyleSet> set_;
};

} // namespace

void sampleDocumentPrepareProgram()
{
    // Registered again on every call: a test may have put back what an
    // earlier call registered.
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
    VXTarsinDocumentFormat::registerShared();
    VXStory::registerSoupModels();
    VXIndex::registerSoupModels();
    // The notes layout sets, so that the sample is laid out as it is made
    // and its contents show the pages of their headings.
    VXNoteEditingImp::registerAsConcreteNoteClass();
    VXTarsinLayoutServices::installEngines();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    static SampleEditDelegate delegate;
    VXEditGlobalDelegateManager::setDelegate(&delegate);
}
