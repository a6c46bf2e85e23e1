#pragma once
// The old layout's frames from the page models of an old text model: the
// document layer's box provider, which records where every page began,
// seen through the layout's frame provider interface.

#include "document/legacy/VXPageModelConversionBoxProvider.h"
#include "layout/legacy/VXFrameProvider.h"

class VXPageModelFrameProvider : public VXFrameProvider {
public:
    explicit VXPageModelFrameProvider(VXPageModelConversionBoxProvider* boxProvider) : box_(boxProvider) {}

    void frameProviderStart() override { box_->frameProviderStart(); }
    void frameProviderEnd() override { box_->frameProviderEnd(); }
    pf::Rect getNextFrame() override { return box_->getNextFrame(); }
    void setFrameStrike(std::optional<MainStrike> mainStrike, const std::vector<VXOldNoteFrame>&,
                        const std::vector<VXOldNoteFrame>&, const std::vector<VXOldNoteFrame>&, uint64_t) override
    {
        std::optional<VXPageModelConversionBoxProvider::MainStrike> strike;
        if (mainStrike)
            strike = VXPageModelConversionBoxProvider::MainStrike{mainStrike->logicalOffset, mainStrike->logicalLength};
        box_->setFrameStrike(strike);
    }
    bool canBreakOverPages() const override { return box_->canBreakOverPages(); }
    void loadPageModelForOffset(uint64_t offset) override { box_->loadPageModelForOffset(offset); }
    QString pageNumberString() const override { return box_->getPageNumberString(); }
    QString totalPageNumberString() const override { return box_->getTotalPageNumberString(); }

private:
    VXPageModelConversionBoxProvider* box_;   // not owned
};
