#pragma once
// The paragraph palette's "Styles" surface (see VXStylePalette): the
// paragraph styles, with a no-style row when the client allows text without
// one. Its front client is the one the paragraph style manager holds.

#include "palettes/styles/VXStylePalette.h"
#include "palettes/styles/VXStylePaletteKindManager.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXParagraphStylePalette : public VXStylePalette {
public:
    using KindManager = VXStylePaletteKindManager<VXParagraphStyleUIClient>;

    static VXParagraphStylePalette& sharedPalette();
    VXParagraphStylePalette();

    KindManager* kindManager() const { return kindManager_; }
    void setKindManager(KindManager* manager) { kindManager_ = manager; }
    VXParagraphStyleUIClient* frontClient() const { return kindManager_ ? kindManager_->paletteFrontClient() : nullptr; }

protected:
    bool hasClient() override { return frontClient() != nullptr; }
    ClientFlags clientFlags() override;
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient()->styleEnvironment(); }
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient()->getPrivateParagraphStyles(); }
    Selection clientSelection() override;
    void clientApplyStyle(pf::Object* style, bool smart) override
    {
        frontClient()->setCurrentParagraphStyleSmartCharacterStyleApplication(style, smart);
    }
    pf::Ref<VXStyle> clientCreateNewStyle(VXStyle* style) override;
    void clientSaveStyleChanges() override { frontClient()->saveParagraphStyleChanges(QString()); }
    void clientShowLockedStyleSetAlert() override { frontClient()->showLockedStyleSetAlert(); }
    bool runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode) override;
    pf::Ref<VXStyle> duplicateStyle(VXStyle* style) override;

private:
    KindManager* kindManager_ = nullptr;   // not owned
};
