// What a program that imports DOCX registers before it reads one: the
// character database, the fonts, the document format, the soup models, the
// editing note class (imported notes are made as an editing session makes
// them) and the import's edit delegate.
#include "docx/document/VXDXIDocumentMaking.h"

#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"

namespace {

// New texts take the import's style set.
class DXIEditDelegate : public VXEditGlobalDelegate {
public:
    pf::Ref<VXStyleSet> getDefaultStyleSet() override
    {
        if (!set_)
            set_ = VXDXIImportStyleSet();
        return set_;
    }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }

private:
    pf::Ref<VXStyleSet> set_;
};

} // namespace

void VXDXIPrepareProgram()
{
    VXTarsinLayoutServices::installDocumentMaking();
    static DXIEditDelegate delegate;
    VXEditGlobalDelegateManager::setDelegate(&delegate);
}

