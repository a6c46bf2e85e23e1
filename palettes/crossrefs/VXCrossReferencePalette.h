#pragma once
// The cross-reference palette: Insert Bookmark and Insert Reference, a
// choice of the kind of reference to find (any, one to a virtual target,
// one whose text layout could not settle) with Previous and Next. It acts
// on its front client, the document pane in front (not owned), and decides
// nothing about the document: without a client every control is off; the
// insert buttons need the client's consent, the find controls only the
// palette being on.

#include "palettes/crossrefs/VXCrossReferencePaletteClient.h"
#include "palettes/framework/VXTPalette.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class VXBlockBasedButton;
class VXCheckboxButton;

class VXCrossReferencePalette : public VXTPalette {
public:
    static VXCrossReferencePalette& sharedPalette();
    VXCrossReferencePalette();
    ~VXCrossReferencePalette() override;
    VXCrossReferencePalette(const VXCrossReferencePalette&) = delete;
    VXCrossReferencePalette& operator=(const VXCrossReferencePalette&) = delete;

    QString paletteIdentification() const override { return QStringLiteral("reference"); }
    QString paletteTitle() const override;
    QString paletteIconBaseName() const override { return QStringLiteral("palette_icon_reference"); }
    std::vector<pf::ui::View*> paletteSurfaces() override { return {paletteSurface()}; }
    QStringList paletteSurfacesTitles() const override { return {paletteTitle()}; }
    void setPaletteEnabled(bool enabled) override;
    bool paletteEnabled() const { return paletteEnabled_; }
    void willBecomeSelectedPalette() override { adjust(); }

    VXCrossReferencePaletteClient* frontClient() const { return frontClient_; }
    void registerFrontClient(VXCrossReferencePaletteClient* client);
    // Only the front client's resignation counts.
    void resignFrontClient(VXCrossReferencePaletteClient* client);
    void adjustForClient(VXCrossReferencePaletteClient* client);

    pf::ui::View* paletteSurface();
    VXBlockBasedButton* insertBookmarkButton() { return paletteSurface(), insertBookmark_; }
    VXBlockBasedButton* insertReferenceButton() { return paletteSurface(), insertReference_; }
    VXBlockBasedButton* findNextButton() { return paletteSurface(), findNext_; }
    VXBlockBasedButton* findPreviousButton() { return paletteSurface(), findPrevious_; }
    VXCheckboxButton* findKindButton(uint32_t kind) { return paletteSurface(), kind < findKinds_.size() ? findKinds_[kind] : nullptr; }
    void adjust();

    // The kind of the chosen row of the find choice.
    uint32_t referenceFindType() const { return findKind_; }
    void setReferenceFindType(uint32_t kind);
    void insertBookmark();
    void insertReference();
    void findNext();
    void findPrevious();

private:
    void buildSurface();

    VXCrossReferencePaletteClient* frontClient_ = nullptr;   // not owned
    bool paletteEnabled_ = true;
    uint32_t findKind_ = VXCrossReferenceFindAny;
    std::unique_ptr<pf::ui::View> surface_;
    VXBlockBasedButton* insertBookmark_ = nullptr;
    VXBlockBasedButton* insertReference_ = nullptr;
    std::vector<VXCheckboxButton*> findKinds_;
    VXBlockBasedButton* findNext_ = nullptr;
    VXBlockBasedButton* findPrevious_ = nullptr;
};
