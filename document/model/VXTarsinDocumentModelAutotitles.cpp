// Operations on the document's autotitles: configuration changes and the
// outline's operations on whole sections.

#include "VXTarsinDocumentModel.h"

#include "VXAutotitleConfiguration.h"
#include "VXEditableTextModel.h"

void VXTarsinDocumentModel::setAutotitleConfigurationChanges(const VXAutotitleConfiguration* configuration,
                                                             const pf::Dictionary* changes)
{
    ensureSelectionForAutotitleStreamChangeApplication(changes);
    auto descriptions = pf::MutableArray::create();
    if (changes) {
        for (const auto& [stream, description] : changes->entries())
            descriptions->addObject(description);
    }
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        textModel_->setAutotitleConfigurationChangesLengthChangeClient(configuration, descriptions.get(), client);
    });
}
