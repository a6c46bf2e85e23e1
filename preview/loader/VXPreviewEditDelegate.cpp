/*
 * Keeps one delegate for the whole process, which answers the text model with the style set last
 * stored in it. Storing and reading take the same lock, so they may come from different threads.
 */
#include "preview/loader/VXPreviewEditDelegate.h"

#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXStyleSet.h"

VXPreviewEditDelegate* VXPreviewEditDelegate::shared()
{
    static VXPreviewEditDelegate delegate;
    return &delegate;
}

VXPreviewEditDelegate* VXPreviewEditDelegate::installShared()
{
    VXEditGlobalDelegateManager::setDelegate(shared());
    return shared();
}

void VXPreviewEditDelegate::setDocumentStyleSet(pf::Ref<VXStyleSet> styleSet)
{
    std::lock_guard<std::mutex> guard(lock_);
    styleSet_ = std::move(styleSet);
}

pf::Ref<VXStyleSet> VXPreviewEditDelegate::getDefaultStyleSet()
{
    std::lock_guard<std::mutex> guard(lock_);
    // The returned reference is made before the guard lets go, so it cannot overlap a write.
    return styleSet_;
}

pf::Ref<VXTextLanguage> VXPreviewEditDelegate::defaultLanguage()
{
    return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage());
}
