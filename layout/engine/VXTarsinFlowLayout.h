#pragma once
// The real layout behind the document model's flow: page and autotitle maps,
// and for each flow the line cache, line provider, column provider and
// engine of this library. Products install it once at start-up with
// registerShared(); notes made after that are layout's notes, which the
// engine sets into chunks.

#include "document/flow/VXFlowLayout.h"

class VXTarsinFlowLayout : public VXFlowLayout {
public:
    // Installs the one shared instance (idempotent).
    static void registerShared();
    static const VXTarsinFlowLayout* sharedInstance();

    pf::Ref<VXPageMap> makePageMap() const override;
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override;
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary* mapItems, VXXRefMapOwner* owner,
                                   uint64_t lastBookmarkCount) const override;
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override;
    pf::Ref<VXLineCache> makeLineCache(const pf::Array* plannedPages, VXTextModelDemage demage,
                                       VXRefreshRangeArray* refreshRanges) const override;
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override;
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters& parameters) const override;
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override;
};
