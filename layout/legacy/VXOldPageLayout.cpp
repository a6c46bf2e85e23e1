/*
 * Runs the old layout manager over a text model to learn where its pages began. The manager takes
 * frames from the frame provider, which forwards each call to the box provider, and the offsets
 * recorded there are the result; the lines themselves are not returned.
 */
#include "layout/legacy/VXOldPageLayout.h"

#include "layout/legacy/VXPageModelFrameProvider.h"
#include "layout/legacy/VX_Old_LayoutManager.h"

#include "document/legacy/VXPRE19ConversionTextVariableProvider.h"
#include "document/legacy/VXPageModelConversionBoxProvider.h"
#include "document/maps/VXAutotitleMap.h"
#include "structures/textmodel/VXTextModel.h"

#include <QDateTime>

std::optional<std::vector<uint64_t>> VXOldPageOffsets(VXTextModel* textModel, VXTarsinDocumentInfo* documentInfo)
{
    // A missing text model, a missing page model array and an empty one all end here, before any
    // provider is built.
    pf::Array* pageModels = textModel ? textModel->oldPageModels() : nullptr;
    if (!pageModels || pageModels->count() == 0)
        return std::nullopt;
    // One moment is read once and passed for both dates, so the two cannot differ within a run.
    const QDateTime now = QDateTime::currentDateTime();
    VXPRE19ConversionTextVariableProvider variables(pf::Ref<VXTarsinDocumentInfo>(documentInfo), now, now);
    VXPageModelConversionBoxProvider boxProvider{pf::Ref<pf::Array>(pageModels)};
    VXPageModelFrameProvider frameProvider(&boxProvider);
    pf::Ref<VXAutotitleMap> autotitleMap = VXAutotitleMap::create();
    autotitleMap->setAutotitleConfiguration(textModel->autotitleConfiguration());
    autotitleMap->resetPointers();
    pf::Ref<VX_Old_LayoutManager> manager =
        VX_Old_LayoutManager::initWithTextNotesVariableProviderFrameProviderLayoutOwnerAutotitleMapDoAutotitlesInTables(
            textModel->text(), textModel->noteStreamContainer(), &variables, &frameProvider, nullptr,
            autotitleMap.get(), false);
    if (!manager->layout())
        return std::nullopt;
    // Read only after layout() succeeded, so a run that failed part way gives no partial list.
    return boxProvider.offsets();
}

void VXRegisterOldPageLayout() { VXSetOldPageLayoutFunction(&VXOldPageOffsets); }
