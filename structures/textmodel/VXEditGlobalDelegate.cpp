/*
 * Keeps the process-wide delegate in a single slot: installing replaces the pointer, and readers
 * choose between an exception and null while the slot is empty.
 */
#include "structures/textmodel/VXEditGlobalDelegate.h"

#include "foundation/services/VXProcessSlot.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <atomic>

namespace {

constinit VXProcessSlot<VXEditGlobalDelegate*> editGlobalDelegate{"VXEditGlobalDelegate"};

} // namespace

VXEditGlobalDelegate* VXEditGlobalDelegateManager::delegate()
{
    // Read once into a local, so that the pointer checked is also the pointer returned.
    VXEditGlobalDelegate* installed = editGlobalDelegate.load();
    if (!installed)
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("VXEditGlobalDelegate not set"));
    return installed;
}

VXEditGlobalDelegate* VXEditGlobalDelegateManager::delegateIfSet() { return editGlobalDelegate.load(); }

void VXEditGlobalDelegateManager::setDelegate(VXEditGlobalDelegate* delegate)
{
    editGlobalDelegate.store(delegate);
}
