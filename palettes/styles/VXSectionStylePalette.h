#pragma once
// The section palette's "Styles" surface (see VXStylePalette): the section
// styles, never a no-style row; every style may be edited. Its front client
// is the one the section style manager holds.

#include "palettes/styles/VXStylePalette.h"
#include "palettes/styles/VXStylePaletteKindManager.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXSectionStylePalette : public VXStylePalette {
public:
    using KindManager = VXStylePaletteKindManager<VXSectionStyleUIClient>;

    static VXSectionStylePalette& sharedPalette();
    VXSectionStylePalette();

    KindManager* kindManager() const { return kindManager_; }
    void setKindManager(KindManager* manager) { kindManager_ = manager; }
    VXSectionStyleUIClient* frontClient() const { return kindManager_ ? kindManager_->paletteFrontClient() : nullptr; }

protected:
    bool hasClient() override { return frontClient() != nullptr; }
    ClientFlags clientFlags() override { return {true, false, true, QString(), false}; }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient()->styleEnvironment(); }
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient()->getPrivateSectionStyles(); }
    Selection clientSelection() override;
    void clientApplyStyle(pf::Object* style, bool smart) override;
    pf::Ref<VXStyle> clientCreateNewStyle(VXStyle* style) override;
    void clientSaveStyleChanges() override { frontClient()->saveSectionStyleChanges(QString()); }
    // The client has no alert of its own: the person is told here.
    void clientShowLockedStyleSetAlert() override { VXStylePalette::showLockedStyleSetAlert(); }
    bool runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode) override;

private:
    KindManager* kindManager_ = nullptr;   // not owned
};
