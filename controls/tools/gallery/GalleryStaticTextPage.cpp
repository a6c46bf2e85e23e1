/*
 * Shows one citation in a static text view inside a scroll view, and reports double clicks and the
 * actions chosen from its contextual menu. The view asks the delegate for a menu; the delegate
 * builds it from action items that all aim at one target object, and that object writes the chosen
 * action to the report. The page owns the target, the delegate and the window, and their order as
 * members matters, since each one points to those before it.
 */
#include "controls/tools/gallery/GalleryStaticTextPage.h"

#include "controls/menus/VXContextualActionMenus.h"
#include "controls/views/VXStaticTextView.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/shared/VXContextualActionItem.h"
#include "pf/Array.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

namespace {

constexpr double StaticTextPageWidth = 360;
constexpr double StaticTextPageHeight = 240;

const char* const kCitation =
    "Smith, J. (1998). The typesetting of long documents: lines, pages and the notes between them. "
    "Second edition, revised and enlarged, with a new chapter on tables.";

// Takes the page's two actions and says which it performed.
class CitationActions : public pf::Object, public VXContextualActionTarget {
public:
    explicit CitationActions(GalleryReport& report) : report_(report) {}
    bool respondsToContextualAction(const QString& action) const override
    {
        // These names have to match the ones the delegate gives its menu items, colon included.
        return action == "copyCitation:" || action == "editCitation:";
    }
    bool performContextualActionWithItem(const QString& action, VXContextualActionItem*) override
    {
        // The action is written as it came, so a choice of the first item reads "menu
        // copyCitation:".
        report_.line("menu " + action);
        return true;
    }

private:
    GalleryReport& report_;
};

class CitationDelegate : public VXStaticTextViewDelegate {
public:
    CitationDelegate(GalleryReport& report, CitationActions* actions) : report_(report), actions_(actions) {}
    std::unique_ptr<pf::ui::Menu> contextualMenuForStaticTextView(VXStaticTextView&) override
    {
        // Built afresh for each request, and the finished menu passes to the caller. The items
        // hold the target that the page keeps alive.
        auto items = pf::MutableArray::create();
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction("Copy Citation", actions_,
                                                                                           "copyCitation:"));
        items->addObject(VXContextualActionItem::seperatorItem());
        // The second action sits one level down, under "More", so that a test can reach an action
        // through a submenu as well.
        auto inner = pf::MutableArray::create();
        inner->addObject(
            VXContextualActionItem::contextualActionItemWithTitleTargetAction("Edit Citation", actions_, "editCitation:"));
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleSubitemsAutoenablesItems("More", inner, true));
        auto menu = std::make_unique<pf::ui::Menu>();
        VXAddContextualActionItems(*menu, items.get());
        return menu;
    }
    bool handleDoubleClickForStaticTextView(VXStaticTextView&) override
    {
        // True tells the view that the double click has been dealt with here.
        report_.line("double click");
        return true;
    }

private:
    GalleryReport& report_;
    CitationActions* actions_;
};

class StaticTextPage : public GalleryPage {
public:
    explicit StaticTextPage(GalleryReport& report)
        : report_(report), actions_(pf::make<CitationActions>(report)), delegate_(report, actions_.get()),
          window_(pf::makeRect(100, 100, StaticTextPageWidth, StaticTextPageHeight), pf::ui::Window::Titled, "Tarsin gallery: static text")
    {
        // The window owns the scroll view, which in turn owns the text view; the pointers kept
        // here are plain ones.
        auto* scroll = static_cast<pf::ui::ScrollView*>(window_.setContentView(
            std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, 0, StaticTextPageWidth, StaticTextPageHeight))));
        const bool dark = pf::ui::Appearance::isDark();
        // Chosen once, while the page is built: 38/255, about 0.15, when dark and white otherwise.
        const double ground = dark ? 38 / 255.0 : 1;
        scroll->setBackgroundColor(ground, ground, ground, 1);
        view_ = static_cast<VXStaticTextView*>(
            scroll->setDocumentView(std::make_unique<VXStaticTextView>(pf::makeRect(0, 0, StaticTextPageWidth, StaticTextPageHeight))));
        // Comes after setDocumentView, because until then the view has no enclosing scroll view to
        // observe.
        view_->observeEnclosingScrollView();
        view_->setDelegate(&delegate_);
        // A citation in the system character style, as its formatter gives
        // it; the view adds the paragraph style, and the dark appearance
        // lightens the text as it draws.
        const pf::Ref<pf::Dictionary> attributes = pf::Dictionary::withStringKeys(
            {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::systemCharacterStyle())}});
        view_->setTarsinAttributedString(pf::AttributedString::create(kCitation, attributes).get());
    }

    void show() override
    {
        window_.makeKeyAndShow();
        pf::ui::Application::shared()->runFor(0.3);
        report_.frame("text", view_->convertRectToScreen(view_->bounds()));
        // The strike box is in the view's own coordinates, so it is converted just as the bounds
        // are. It is read after the 0.3 s run, when layout has had time to settle; "text" is the
        // whole view and "box" the part that the strike box covers.
        const pf::Rect box = view_->strikeBox()->box();
        report_.frame("box", view_->convertRectToScreen(box));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        report_.line("ready");
    }

private:
    GalleryReport& report_;
    // Members are made in this order: the delegate takes a pointer to the actions, and the view in
    // the window takes one to the delegate. Destruction runs the other way, so the window goes
    // before the delegate, and the delegate before the page lets go of the actions.
    pf::Ref<CitationActions> actions_;
    CitationDelegate delegate_;
    pf::ui::Window window_;
    VXStaticTextView* view_ = nullptr;
};

} // namespace

// The options are left unnamed because this page has neither a mirrored layout nor a file to show.
std::unique_ptr<GalleryPage> makeGalleryStaticTextPage(GalleryReport& report, const GalleryPageOptions&)
{
    return std::make_unique<StaticTextPage>(report);
}
