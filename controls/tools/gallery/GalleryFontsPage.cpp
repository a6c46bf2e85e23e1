/*
 * Shows a family popup, a face popup and an alignment button in one window and reports what is
 * chosen in them. A choice of family runs familyChosen(), which hands the family to the face popup
 * at once and queues the report lines for later. The alignment button reports straight from its
 * own action. The constructor wires all of this up, and show() then gives the frames that a test
 * needs to aim its clicks.
 */
#include "controls/tools/gallery/GalleryFontsPage.h"

#include "controls/buttons/VXParagraphAlignmentButton.h"
#include "controls/popups/VXFacePopup.h"
#include "controls/popups/VXFamilyPopup.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

namespace {

constexpr double FontsPageWidth = 400;
constexpr double FontsPageHeight = 160;

class FontsBackground : public pf::ui::View {
public:
    using View::View;
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        const double level = pf::ui::Appearance::isDark() ? 38 / 255.0 : 1;
        context.setFillColor(level, level, level, 1);
        context.fillRect(bounds());
    }
};

class FontsPage : public GalleryPage {
public:
    FontsPage(GalleryReport& report, bool rtl)
        : report_(report), rtl_(rtl),
          window_(pf::makeRect(100, 100, FontsPageWidth, FontsPageHeight), pf::ui::Window::Titled, "Tarsin gallery: fonts")
    {
        background_ = window_.setContentView(
            std::make_unique<FontsBackground>(pf::makeRect(0, 0, FontsPageWidth, FontsPageHeight)));
        family_ = static_cast<VXFamilyPopup*>(
            background_->addSubview(std::make_unique<VXFamilyPopup>(placed(pf::makeRect(20, 110, 200, 22)))));
        face_ = static_cast<VXFacePopup*>(
            background_->addSubview(std::make_unique<VXFacePopup>(placed(pf::makeRect(240, 110, 140, 22)))));
        // The action set on the next line serves later choices only, so the starting family is
        // handed over here; without this the two popups could begin out of step.
        face_->setFamily(pf::Ref<pf::Object>(family_->selectedFamily()));
        family_->action = [this](pf::ui::PopUpButton&) { familyChosen(); };
        alignment_ = static_cast<VXParagraphAlignmentButton*>(
            background_->addSubview(std::make_unique<VXParagraphAlignmentButton>(placed(pf::makeRect(20, 40, 105, 22)))));
        alignment_->setParagraphDirection(rtl ? 1 : 0);
        alignment_->setAction([this](VXParagraphAlignmentButton& b) {
            report_.line(QString("alignment %1").arg(b.paragraphAlignment()));
        });
    }

    void show() override
    {
        window_.makeKeyAndShow();
        // Lets the window settle before its frames are measured; the screen height lets a reader
        // turn upward y values into downward ones.
        pf::ui::Application::shared()->runFor(0.3);
        report_.frame("family", family_->convertRectToScreen(family_->bounds()));
        report_.frame("alignment", alignment_->convertRectToScreen(alignment_->bounds()));
        report_.frame("window", background_->convertRectToScreen(background_->bounds()));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        report_.line("ready");
    }

private:
    pf::Rect placed(const pf::Rect& r) const
    {
        // The constructor's body calls this, so rtl_ has to be set in the initialiser list. The
        // family popup at x 20, 200 wide, moves to 400 - 20 - 200 = 180.
        return rtl_ ? pf::makeRect(FontsPageWidth - r.origin.x - r.size.width, r.origin.y, r.size.width, r.size.height) : r;
    }

    // As the character inspector does: the face popup follows the family.
    // Reported after the popup kept the family among its recent ones.
    void familyChosen()
    {
        face_->setFamily(pf::Ref<pf::Object>(family_->selectedFamily()));
        // The block reads the popups when it runs, not when it is queued. "first" is the title at
        // index 0, which shows whether the list was reordered, and "faces" shows that the face
        // popup took the new family.
        pf::ui::Application::shared()->performLater([this] {
            report_.line("family " + family_->selectedFamily()->description());
            report_.line("first " + family_->itemAtIndex(0)->title);
            report_.line(QString("faces %1").arg(face_->numberOfItems()));
        });
    }

    GalleryReport& report_;
    bool rtl_;
    pf::ui::Window window_;
    pf::ui::View* background_ = nullptr;
    // Plain pointers to views that the background owns; they are good while the window lives.
    VXFamilyPopup* family_ = nullptr;
    VXFacePopup* face_ = nullptr;
    VXParagraphAlignmentButton* alignment_ = nullptr;
};

} // namespace

std::unique_ptr<GalleryPage> makeGalleryFontsPage(GalleryReport& report, const GalleryPageOptions& options)
{
    return std::make_unique<FontsPage>(report, options.rtl);
}
