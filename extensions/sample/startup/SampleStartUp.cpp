/*
 * Installs layout's document making and a program-wide edit delegate that answers with the
 * sample's styles and the none language as defaults.
 */
#include "extensions/sample/SampleDocument.h"

#include "extensions/sample/SampleStyles.h"

#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"

namespace {

class SampleEditDelegate : public VXEditGlobalDelegate {
public:
    pf::Ref<VXStyleSet> getDefaultStyleSet() override
    {
        // Made at the first request and kept, so later callers share one set.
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
    VXTarsinLayoutServices::installDocumentMaking();
    // Static because the manager is handed a bare pointer; calling again installs the same
    // delegate, its style set kept.
    static SampleEditDelegate delegate;
    VXEditGlobalDelegateManager::setDelegate(&delegate);
}
