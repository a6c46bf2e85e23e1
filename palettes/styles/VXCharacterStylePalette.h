#pragma once
// The character palette's "Styles" surface (see VXStylePalette): the
// character styles, with a no-style row when the client allows text
// without one, and below the list the variation and language pop-ups of
// the selection. Its front client is the one the character style manager
// holds; a blocker counts as none.

#include "palettes/styles/VXStylePalette.h"
#include "palettes/styles/VXStylePaletteKindManager.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXCharacterStyleVariationPopup;
class VXTextLanuagePopup;

class VXCharacterStylePalette : public VXStylePalette {
public:
    using KindManager = VXStylePaletteKindManager<VXCharacterStyleUIClient>;

    static VXCharacterStylePalette& sharedPalette();
    VXCharacterStylePalette();
    ~VXCharacterStylePalette() override;

    KindManager* kindManager() const { return kindManager_; }
    void setKindManager(KindManager* manager) { kindManager_ = manager; }
    VXCharacterStyleUIClient* frontClient() const { return kindManager_ ? kindManager_->paletteFrontClient() : nullptr; }

    VXCharacterStyleVariationPopup* styleVariationPopup() { return palette_surface(), variationPopup_; }
    VXTextLanuagePopup* languagePopup() { return palette_surface(), languagePopup_; }
    void styleVariationPopupAction();
    void languagePopupAction();

protected:
    bool hasClient() override;
    ClientFlags clientFlags() override;
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient()->styleEnvironment(); }
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient()->getPrivateCharacterStyles(); }
    Selection clientSelection() override;
    void clientApplyStyle(pf::Object* style, bool smart) override { frontClient()->setCurrentCharacterStyleSmart(style, smart); }
    pf::Ref<VXStyle> clientCreateNewStyle(VXStyle* style) override;
    void clientSaveStyleChanges() override { frontClient()->saveCharacterStyleChanges(QString()); }
    void clientShowLockedStyleSetAlert() override { frontClient()->showLockedStyleSetAlert(); }
    bool runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode) override;
    pf::Ref<VXStyle> duplicateStyle(VXStyle* style) override;

    double extraControlsHeight() const override { return 22; }
    void buildExtraControls(pf::ui::View& surface, double top, double width) override;
    void adjustExtraControls(bool hasClient) override;

private:
    // The language side of the client, when it has one.
    VXTextLanguageUIClient* languageClient() const;
    void adjustVariationPopup(bool hasClient);
    void adjustLanguagePopup(bool hasClient);

    KindManager* kindManager_ = nullptr;   // not owned
    VXCharacterStyleVariationPopup* variationPopup_ = nullptr;
    VXTextLanuagePopup* languagePopup_ = nullptr;
    pf::NotificationCenter::Token inputLanguageObserver_{};
};
