/*
 * Builds the palette's controls when the surface is first asked for and forwards presses to the
 * front client. What the controls show follows from the client, the enabled flag and the find
 * kind. The setters of these store the new value and then run adjust(), which works out every
 * control's state afresh. The actions test the client and the flag themselves before forwarding.
 */
#include "palettes/crossrefs/VXCrossReferencePalette.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "pf/ui/View.h"

namespace {

constexpr double kInset = 10;
constexpr double kButtonHeight = 24;
constexpr double kGap = 8;
constexpr double kRadioHeight = 22;

// The surface is not flipped: a frame measured from its top.
pf::Rect fromTop(double x, double top, double width, double height)
{
    // With y upwards, the distance from the top is turned round: a button 24 high at top 10 gets y
    // = 358 - 10 - 24 = 324.
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - height, width, height);
}

} // namespace

VXCrossReferencePalette& VXCrossReferencePalette::sharedPalette()
{
    // Never destroyed: its surface may stand in a palette window until the
    // process ends.
    static VXCrossReferencePalette* palette = new VXCrossReferencePalette;
    return *palette;
}

VXCrossReferencePalette::VXCrossReferencePalette() = default;
VXCrossReferencePalette::~VXCrossReferencePalette() = default;

QString VXCrossReferencePalette::paletteTitle() const { return VXLocalizedString("Reference"); }

void VXCrossReferencePalette::setPaletteEnabled(bool enabled)
{
    if (enabled == paletteEnabled_)
        return;
    paletteEnabled_ = enabled;
    adjust();
}

void VXCrossReferencePalette::registerFrontClient(VXCrossReferencePaletteClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    adjust();
}

void VXCrossReferencePalette::resignFrontClient(VXCrossReferencePaletteClient* client)
{
    // A pane that resigns after another has registered must not clear its successor.
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    adjust();
}

void VXCrossReferencePalette::adjustForClient(VXCrossReferencePaletteClient* client)
{
    if (client && client == frontClient_)
        adjust();
}

pf::ui::View* VXCrossReferencePalette::paletteSurface()
{
    if (!surface_) {
        buildSurface();
        // Needed after the build: adjust() does nothing without a surface, so changes made earlier
        // have not reached the controls yet.
        adjust();
    }
    return surface_.get();
}

void VXCrossReferencePalette::buildSurface()
{
    surface_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    const double width = VXTPaletteHeap::SurfaceWidth - 2 * kInset;
    // The width is 235 - 20 = 215, so each half is (215 - 8) / 2 = 103.5. Next then starts at
    // 121.5 and ends at 225, the same inset from the right edge.
    const double half = (width - kGap) / 2;
    // The surface takes the button over; the pointer returned is only borrowed and stays good as
    // long as the surface keeps the button.
    auto button = [&](double x, double top, double w, const char* title, std::function<void()> action) {
        return static_cast<VXBlockBasedButton*>(
            surface_->addSubview(VXMakePanelButton(fromTop(x, top, w, kButtonHeight), VXLocalizedString(title), false, std::move(action))));
    };
    double top = kInset;
    insertBookmark_ = button(kInset, top, width, "Insert Bookmark", [this] { insertBookmark(); });
    top += kButtonHeight + kGap;
    insertReference_ = button(kInset, top, width, "Insert Reference", [this] { insertReference(); });
    top += kButtonHeight + 2 * kGap;
    surface_->addSubview(std::make_unique<VXLabelView>(fromTop(kInset, top, width, 18), VXLocalizedString("Find:"), 12, true));
    top += 18 + kGap / 2;
    // The order must follow the find constants, because a row's position is passed on as its kind:
    // row 1 is VXCrossReferenceFindVirtualTarget.
    const char* kinds[] = {"Any Reference", "Reference to a Virtual Target", "Reference Not Settled"};
    for (uint32_t kind = 0; kind < 3; ++kind) {
        auto radio = std::make_unique<VXCheckboxButton>(fromTop(kInset, top, width, kRadioHeight), VXLocalizedString(kinds[kind]));
        radio->setRadio(true);
        radio->setAction([this, kind](VXBlockBasedButton&) { setReferenceFindType(kind); });
        findKinds_.push_back(static_cast<VXCheckboxButton*>(surface_->addSubview(std::move(radio))));
        top += kRadioHeight;
    }
    top += kGap;
    // Both buttons share one top. Traced down: 10, 42, the label at 82, the radios at 104, 126 and
    // 148, and these at 178.
    findPrevious_ = button(kInset, top, half, "Previous", [this] { findPrevious(); });
    findNext_ = button(kInset + half + kGap, top, half, "Next", [this] { findNext(); });
}

void VXCrossReferencePalette::adjust()
{
    // The control pointers are null until the surface is built. The state waits in the fields
    // meanwhile.
    if (!surface_)
        return;
    // The client is asked only when the palette is on, and again at each run, so a client whose
    // answer changes has to call adjustForClient() to have it shown.
    const bool inserts = paletteEnabled_ && frontClient_ && frontClient_->canInsertCrossReferences();
    const bool finds = paletteEnabled_ && frontClient_;
    insertBookmark_->setEnabled(inserts);
    insertReference_->setEnabled(inserts);
    for (uint32_t kind = 0; kind < findKinds_.size(); ++kind) {
        findKinds_[kind]->setEnabled(finds);
        // Marks exactly one radio, since findKind_ is kept within the three kinds.
        findKinds_[kind]->setOn(kind == findKind_);
    }
    findNext_->setEnabled(finds);
    findPrevious_->setEnabled(finds);
}

void VXCrossReferencePalette::setReferenceFindType(uint32_t kind)
{
    // A kind above the last constant falls back to any, so 7 becomes 0. The adjustment runs even
    // for an unchanged kind, which sets the radios' marks again after a press on the chosen one.
    findKind_ = kind <= VXCrossReferenceFindChanged ? kind : VXCrossReferenceFindAny;
    adjust();
}

void VXCrossReferencePalette::insertBookmark()
{
    // The action can be called without its button, so the button being off is not enough to stop
    // it.
    if (frontClient_ && paletteEnabled_)
        frontClient_->insertBookmarkForCrossReferencePalette();
}

void VXCrossReferencePalette::insertReference()
{
    if (frontClient_ && paletteEnabled_)
        frontClient_->insertReferenceForCrossReferencePalette();
}

void VXCrossReferencePalette::findNext()
{
    if (frontClient_ && paletteEnabled_)
        frontClient_->findNextReference(findKind_);
}

void VXCrossReferencePalette::findPrevious()
{
    if (frontClient_ && paletteEnabled_)
        frontClient_->findPreviousReference(findKind_);
}
