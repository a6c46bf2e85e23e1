#include "window/styles/VXSectionStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "ui/controls/buttons/VXBlockBasedButton.h"
#include "ui/controls/panels/VXPanelParts.h"
#include "ui/controls/views/VXLabelView.h"
#include "ui/controls/views/VXSimpleColorView.h"
#include "ui/palettes/section/VXSectionAttributesUIController.h"
#include "ui/palettes/section/VXSectionPalette.h"

#include "typesetting/paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "model/attributes/enums/VXSectionEnums.h"
#include "model/attributes/interface/VXLocalization.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"

#include "pf/ui/Application.h"

namespace {

constexpr double SectionEditorWidth = 280;
constexpr double SectionEditorHeight = 480;
constexpr double SectionControlsY = 52;

} // namespace

VXSectionStyleEditor::VXSectionStyleEditor(VXSectionStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : styleSet_(styleSet), owner_(owner)
{
    editStyle(style);
}

VXSectionStyleEditor::~VXSectionStyleEditor()
{
    VXSectionPalette::sharedPalette().resignFrontSectionAttributesUIClient(this);
    if (attributeWidgets_) {
        attributeWidgets_->setTargetEditor(nullptr);
        if (window_)
            attributeWidgets_->surface()->removeFromSuperview().release();
    }
}

void VXSectionStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Section,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              auto* section = dynamic_cast<VXSectionStyle*>(style);
                                              if (!section)
                                                  return nullptr;
                                              return pf::make<VXSectionStyleEditor>(section, set, owner);
                                          });
}

void VXSectionStyleEditor::editStyle(VXStyle* style)
{
    original_ = pf::Ref<VXSectionStyle>(static_cast<VXSectionStyle*>(style));
    working_ = pf::Ref<VXSectionStyle>(static_cast<VXSectionStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

void VXSectionStyleEditor::saveChanges()
{
    if (madeChanges_)
        original_->applyStyle(working_.get());
    madeChanges_ = false;
}

// ---- the window ----

void VXSectionStyleEditor::loadWindow()
{
    if (window_)
        return;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, SectionEditorWidth, SectionEditorHeight),
                                               pf::ui::Window::Titled, QString());
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, SectionEditorWidth, SectionEditorHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    auto button = [&](double x, double w, const QString& title, bool isDefault, std::function<void()> action) {
        return static_cast<VXBlockBasedButton*>(
            content->addSubview(VXMakePanelButton(pf::makeRect(x, 14, w, 24), title, isDefault, std::move(action))));
    };

    const double nameY = SectionEditorHeight - 40;
    content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(20, nameY + 3, 50, 18), VXLocalizedString("Name:"), 12, false));
    nameField_ = static_cast<pf::ui::TextField*>(
        content->addSubview(std::make_unique<pf::ui::TextField>(pf::makeRect(70, nameY, SectionEditorWidth - 90, 24))));
    nameField_->textDidChange = [this] { styleName(); };
    // Return ends editing of the name and goes no further.
    nameField_->action = [this] { window_->contentView()->makeFirstResponder(); };

    // The controller owns its controls: the window only lends them a place
    // (given back when the editor goes).
    attributeWidgets_ = std::make_unique<VXSectionAttributesUIController>();
    pf::ui::View* controls = attributeWidgets_->surface();
    controls->setFrame(pf::makeRect((SectionEditorWidth - controls->frame().size.width) / 2, SectionControlsY,
                                    controls->frame().size.width, controls->frame().size.height));
    content->addSubview(std::unique_ptr<pf::ui::View>(controls));
    attributeWidgets_->setTargetEditor(this);

    previousButton_ = button(10, 26, QStringLiteral("<"), false, [this] { previousStyle(); });
    nextButton_ = button(40, 26, QStringLiteral(">"), false, [this] { nextStyle(); });
    button(SectionEditorWidth - 190, 85, VXLocalizedString("Cancel"), false, [this] { cancelButton(); });
    saveButton_ = button(SectionEditorWidth - 100, 85, VXLocalizedString("Save"), true, [this] { saveButton(); });
    createButton_ = button(SectionEditorWidth - 100, 85, VXLocalizedString("Create"), true, [this] { saveButton(); });
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        if (key.key == pf::ui::Key::Escape) {
            cancelButton();
            return true;
        }
        return false;
    };
    window_->shouldClose = [this] {
        cancelButton();
        return false;
    };
    nameField_->setStringValue(working_->styleName());
    const bool jumps = owner_ && owner_->styleEditorShouldSupportsJumpToAdjacentStyle(this);
    previousButton_->setHidden(!jumps);
    nextButton_->setHidden(!jumps);
    VXCentreWindowOnMainScreen(*window_);
}

bool VXSectionStyleEditor::runEditingSession(bool create)
{
    // The owner may let go of the editor when told it closed.
    pf::Ref<VXSectionStyleEditor> keep(this);
    loadWindow();
    window_->makeKeyAndShow();
    VXBlockAllManagersAndPalettes();
    VXSectionPalette::sharedPalette().registerFrontSectionAttributesUIClient(this);
    saveButton_->setHidden(create);
    createButton_->setHidden(!create);
    if (create) {
        nameField_->makeFirstResponder();
        nameField_->selectText();
    }
    // A new style may be created as it is.
    madeChanges_ = create;
    adjustToCurrentStyle();
    finishedOK_ = false;
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    const bool finished = finishedOK_;
    VXUnblockAllManagersAndPalettes();
    return finished;
}

void VXSectionStyleEditor::saveButton()
{
    if (!saveEnabled())
        return;
    // A name or a measure being typed counts.
    window_->contentView()->makeFirstResponder();
    styleName();
    finishedOK_ = true;
    original_->applyStyle(working_.get());
    madeChanges_ = false;
    window_->orderOut();
    if (owner_)
        owner_->styleEditorDidModifyStyle(this, true);
    pf::ui::Application::shared()->stopModal();
}

void VXSectionStyleEditor::cancelButton()
{
    window_->orderOut();
    if (owner_)
        owner_->styleEditorDidModifyStyle(this, false);
    pf::ui::Application::shared()->stopModal();
}

void VXSectionStyleEditor::previousStyle()
{
    if (owner_)
        owner_->styleEditorJumpToAdjacentStyle(this, false);
}

void VXSectionStyleEditor::nextStyle()
{
    if (owner_)
        owner_->styleEditorJumpToAdjacentStyle(this, true);
}

// ---- changes ----

bool VXSectionStyleEditor::styleBelongsToLockedSet() const
{
    return styleSet_ && styleSet_->isLocked() && styleSet_->sectionStylesArray() &&
           styleSet_->sectionStylesArray()->containsStyle(original_.get());
}

void VXSectionStyleEditor::styleName()
{
    if (!nameField_)
        return;
    const QString name = nameField_->stringValue();
    if (!name.isEmpty() && name != working_->styleName()) {
        if (styleBelongsToLockedSet()) {
            VXShowLockedStyleAlert();
        } else {
            working_->setName(name);
            madeChanges_ = true;
        }
    }
    // An empty field is not a name: it shows the last one again once done.
    if (!name.isEmpty())
        adjustToCurrentStyle();
}

pf::Ref<VXEffectiveSectionAttributes> VXSectionStyleEditor::getCurrentSectionAttributes()
{
    // The editor always shows the columns left to right.
    return VXEffectiveSectionAttributes::initWithTextAttributes(
        pf::Dictionary::withStringKeys({{kSectionStyleKey, pf::Ref<pf::Object>(working_)},
                                        {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight())}})
            .get());
}

void VXSectionStyleEditor::setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else if (allSectionOverrideKeys().contains(key)) {
        working_->applyOverrideForKey(value.get(), key);
        madeChanges_ = true;
    }
    adjustToCurrentStyle();
}

VXColumnOrder* VXSectionStyleEditor::defaultColumnOrder() { return VXColumnOrder::leftToRight(); }

// ---- showing ----

bool VXSectionStyleEditor::saveEnabled() const { return madeChanges_ && !styleBelongsToLockedSet(); }
bool VXSectionStyleEditor::createShown() const { return createButton_ && !createButton_->isHidden(); }
bool VXSectionStyleEditor::jumpButtonsShown() const { return previousButton_ && !previousButton_->isHidden(); }

void VXSectionStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Section Style: %1").arg(working_->styleName()));
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    attributeWidgets_->adjust();
    VXSectionPalette::sharedPalette().adjustForSectionAttributesUIClient(this);
    saveButton_->setEnabled(saveEnabled());
    createButton_->setEnabled(saveEnabled());
    if (owner_) {
        previousButton_->setEnabled(owner_->styleEditorCanJumpToAdjacentStyle(this, false));
        nextButton_->setEnabled(owner_->styleEditorCanJumpToAdjacentStyle(this, true));
    }
}
