#pragma once
// The list palette's "Styles" surface (see VXStylePalette): the list
// styles, never a no-style row, and above the buttons the level buttons and
// the start number of the selection's list. Every command needs a selected
// row, New included; New on the selection's own style makes a style from
// the selection with that style. The level buttons name the sides of the
// page: in a right-to-left paragraph the right one decreases the level.
// They and the start field act on the front client whether the palette is
// activated or not.

#include "palettes/styles/VXStylePalette.h"
#include "palettes/styles/VXStylePaletteKindManager.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXSquareButton;
namespace pf::ui {
class TextField;
}

class VXListStylePalette : public VXStylePalette {
public:
    using KindManager = VXStylePaletteKindManager<VXListStyleUIClient>;

    static VXListStylePalette& sharedPalette();
    VXListStylePalette();

    KindManager* kindManager() const { return kindManager_; }
    void setKindManager(KindManager* manager) { kindManager_ = manager; }
    VXListStyleUIClient* frontClient() const { return kindManager_ ? kindManager_->paletteFrontClient() : nullptr; }

    VXSquareButton* levelRightButton() { return palette_surface(), levelRight_; }
    VXSquareButton* levelLeftButton() { return palette_surface(), levelLeft_; }
    VXSquareButton* levelResetButton() { return palette_surface(), levelReset_; }
    pf::ui::TextField* startAtField() { return palette_surface(), startAt_; }
    bool isRTL() const { return isRTL_; }
    void adjustToDirection(bool rtl, bool force);

    void levelRightAction();
    void levelLeftAction();
    void levelResetAction();
    void startAtAction();

protected:
    bool hasClient() override { return frontClient() != nullptr; }
    ClientFlags clientFlags() override { return {true, false, true, QString(), false}; }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient()->styleEnvironment(); }
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient()->getPrivateListStyles(); }
    Selection clientSelection() override;
    void clientApplyStyle(pf::Object* style, bool smart) override;
    pf::Ref<VXStyle> clientCreateNewStyle(VXStyle* style) override;
    void clientSaveStyleChanges() override { frontClient()->saveListStyleChanges(QString()); }
    // The client has no alert of its own: the person is told here.
    void clientShowLockedStyleSetAlert() override { VXStylePalette::showLockedStyleSetAlert(); }
    bool runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode) override;

    double extraControlsHeight() const override { return 24; }
    void buildExtraControls(pf::ui::View& surface, double top, double width) override;
    void adjustBeforeButtons(bool hasClient) override { adjustStyleLevelButtons(hasClient); }

private:
    // The level side of the client, which list editors have beside the style side.
    VXListAttributesUIClient* levelClient() const;
    void adjustStyleLevelButtons(bool hasClient);

    KindManager* kindManager_ = nullptr;   // not owned
    bool isRTL_ = false;
    VXSquareButton* levelRight_ = nullptr;
    VXSquareButton* levelLeft_ = nullptr;
    VXSquareButton* levelReset_ = nullptr;
    pf::ui::TextField* startAt_ = nullptr;
};
