#pragma once
// The table palette's "Styles" surface (see VXStylePalette): the table
// styles, never a no-style row. Its front client is the table editor the
// table style manager holds. New always goes to the client, which makes the
// style from the table's own style and overrides; and as table styles have
// no editor window yet, Edit stays off.

#include "palettes/styles/VXStylePalette.h"
#include "palettes/styles/VXStylePaletteKindManager.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXTableStylePalette : public VXStylePalette {
public:
    using KindManager = VXStylePaletteKindManager<VXTableStyleUIClient>;

    static VXTableStylePalette& sharedPalette();
    VXTableStylePalette();

    KindManager* kindManager() const { return kindManager_; }
    void setKindManager(KindManager* manager) { kindManager_ = manager; }
    VXTableStyleUIClient* frontClient() const { return kindManager_ ? kindManager_->paletteFrontClient() : nullptr; }

    // The client makes the new style, from the selected row's style when
    // there is one; the style it made is selected.
    void createNewStyleAction() override;

protected:
    bool hasClient() override { return frontClient() != nullptr; }
    ClientFlags clientFlags() override { return {true, false, true, QString(), false}; }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override;
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient()->privateTableStyles(); }
    Selection clientSelection() override;
    void clientApplyStyle(pf::Object* style, bool smart) override;
    pf::Ref<VXStyle> clientCreateNewStyle(VXStyle* style) override;
    void clientSaveStyleChanges() override { frontClient()->saveTableStyleChanges(); }
    void clientShowLockedStyleSetAlert() override { frontClient()->showLockedStyleSetAlert(); }
    bool runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode) override;

private:
    KindManager* kindManager_ = nullptr;   // not owned
};
