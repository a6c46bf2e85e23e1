#include "window/styles/VXCharacterStyleEditor.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "ui/controls/panels/VXPanelParts.h"
#include "ui/controls/views/VXLabelView.h"
#include "ui/controls/views/VXSimpleColorView.h"

#include "model/attributes/fonts/VXCharacterFont.h"
#include "model/attributes/interface/VXLocalization.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"

#include "pf/Number.h"
#include "pf/ui/Application.h"

namespace {

constexpr double CharacterEditorWidth = 460;
constexpr double CharacterEditorHeight = 300;
constexpr int CharacterVariationCount = 8;

} // namespace

// The eight variations, the base and the ones the style defines ticked.
class VXCharacterVariationListSource : public VXTableViewDataSource {
public:
    explicit VXCharacterVariationListSource(VXCharacterStyleEditor& editor) : editor_(editor) {}
    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return CharacterVariationCount; }
    QString stringForRowTableView(int64_t row, VXTableView&) override
    {
        return VXCharacterStyleVariation::characterStyleVariationWithValue(int(row))->variationName();
    }
    int cellStateForRowTableView(int64_t row, VXTableView&) override
    {
        return row == 0 || editor_.workingCopy()->hasVariation(int(row)) ? 1 : 0;
    }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t, const pf::ui::MouseEvent&) override {}
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override
    {
        if (row != editor_.currentVariation())
            editor_.variationTable(row);
    }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

private:
    VXCharacterStyleEditor& editor_;
};

VXCharacterStyleEditor::VXCharacterStyleEditor(VXCharacterStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : beep([] { pf::ui::Application::beep(); }), styleSet_(styleSet), owner_(owner)
{
    editStyle(style);
}

VXCharacterStyleEditor::~VXCharacterStyleEditor()
{
    if (variationTable_)
        variationTable_->setDataSource(nullptr);
}

void VXCharacterStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Character,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              auto* character = dynamic_cast<VXCharacterStyle*>(style);
                                              if (!character)
                                                  return nullptr;
                                              return pf::make<VXCharacterStyleEditor>(character, set, owner);
                                          });
}

void VXCharacterStyleEditor::editStyle(VXStyle* style)
{
    original_ = pf::Ref<VXCharacterStyle>(static_cast<VXCharacterStyle*>(style));
    working_ = pf::Ref<VXCharacterStyle>(static_cast<VXCharacterStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    if (window_)
        adjustToCurrentStyle();
}

void VXCharacterStyleEditor::saveChanges()
{
    if (madeChanges_)
        original_->applyStyle(working_.get());
    madeChanges_ = false;
}

// ---- the window ----

void VXCharacterStyleEditor::loadWindow()
{
    if (window_)
        return;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, CharacterEditorWidth, CharacterEditorHeight),
                                               pf::ui::Window::Titled, QString());
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, CharacterEditorWidth, CharacterEditorHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    auto label = [&](double y, const QString& text) {
        content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(20, y + 3, 90, 18), text, 12, false));
    };
    auto button = [&](double x, double w, const QString& title, bool isDefault, std::function<void()> action) {
        return static_cast<VXBlockBasedButton*>(
            content->addSubview(VXMakePanelButton(pf::makeRect(x, 14, w, 24), title, isDefault, std::move(action))));
    };

    label(256, VXLocalizedString("Name:"));
    nameField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(pf::makeRect(110, 256, 330, 24))));
    nameField_->textDidChange = [this] { styleName(); };
    // Return ends editing of the name and goes no further.
    nameField_->action = [this] { window_->contentView()->makeFirstResponder(); };
    label(216, VXLocalizedString("Size:"));
    sizePopup_ = static_cast<VXSizePopup*>(content->addSubview(std::make_unique<VXSizePopup>(pf::makeRect(110, 216, 100, 24))));
    sizePopup_->configureMenu();
    sizePopup_->action = [this](pf::ui::PopUpButton&) { sizePopup(); };
    boldBox_ = static_cast<VXCheckboxButton*>(
        content->addSubview(std::make_unique<VXCheckboxButton>(pf::makeRect(110, 180, 120, 22), VXLocalizedString("Bold"))));
    boldBox_->setAction([this](VXBlockBasedButton&) { boldCheckbox(); });

    variationSource_ = std::make_unique<VXCharacterVariationListSource>(*this);
    variationTable_ = static_cast<VXTableView*>(content->addSubview(std::make_unique<VXTableView>(pf::makeRect(260, 80, 180, 136))));
    variationTable_->setDrawsCheckmarks(true);
    variationTable_->setRowHeight(17);
    variationTable_->setDataSource(variationSource_.get());
    variationTable_->reloadData();
    resetAllButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(pf::makeRect(260, 48, 85, 24), VXLocalizedString("Reset All"), false, [this] { resetVariations(); })));
    resetOneButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(pf::makeRect(350, 48, 90, 24), VXLocalizedString("Reset"), false, [this] { resetOneVariation(); })));

    previousButton_ = button(20, 30, QStringLiteral("<"), false, [this] { previousStyle(); });
    nextButton_ = button(55, 30, QStringLiteral(">"), false, [this] { nextStyle(); });
    button(CharacterEditorWidth - 200, 85, VXLocalizedString("Cancel"), false, [this] { cancelButton(); });
    saveButton_ = button(CharacterEditorWidth - 105, 85, VXLocalizedString("Save"), true, [this] { saveButton(); });
    createButton_ = button(CharacterEditorWidth - 105, 85, VXLocalizedString("Create"), true, [this] { saveButton(); });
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
    const bool jumps = owner_ && owner_->styleEditorShouldSupportsJumpToAdjacentStyle(this);
    previousButton_->setHidden(!jumps);
    nextButton_->setHidden(!jumps);
    VXCentreWindowOnMainScreen(*window_);
}

bool VXCharacterStyleEditor::runEditingSession(bool create)
{
    // The owner may let go of the editor when told it closed.
    pf::Ref<VXCharacterStyleEditor> keep(this);
    loadWindow();
    window_->makeKeyAndShow();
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
    return finishedOK_;
}

void VXCharacterStyleEditor::saveButton()
{
    if (!saveEnabled())
        return;
    // A name being typed counts.
    styleName();
    finishedOK_ = true;
    original_->applyStyle(working_.get());
    madeChanges_ = false;
    window_->orderOut();
    if (owner_)
        owner_->styleEditorDidModifyStyle(this, true);
    pf::ui::Application::shared()->stopModal();
}

void VXCharacterStyleEditor::cancelButton()
{
    window_->orderOut();
    if (owner_)
        owner_->styleEditorDidModifyStyle(this, false);
    pf::ui::Application::shared()->stopModal();
}

void VXCharacterStyleEditor::previousStyle()
{
    if (owner_)
        owner_->styleEditorJumpToAdjacentStyle(this, false);
}

void VXCharacterStyleEditor::nextStyle()
{
    if (owner_)
        owner_->styleEditorJumpToAdjacentStyle(this, true);
}

// ---- changes ----

bool VXCharacterStyleEditor::styleBelongsToLockedSet() const
{
    return styleSet_ && styleSet_->isLocked() && styleSet_->characterStylesArray() &&
           styleSet_->characterStylesArray()->containsStyle(original_.get());
}

void VXCharacterStyleEditor::styleName()
{
    const QString name = nameField_->stringValue();
    if (!name.isEmpty() && name != working_->styleName()) {
        if (styleBelongsToLockedSet()) {
            beep();
        } else {
            working_->setName(name);
            madeChanges_ = true;
        }
    }
    // An empty field is not a name: it shows the last one again once done.
    if (!name.isEmpty())
        adjustToCurrentStyle();
}

void VXCharacterStyleEditor::variationTable(int64_t row)
{
    working_->cleanRedundantVariations();
    currentVariation_ = uint64_t(row) > uint64_t(CharacterVariationCount - 1) ? CharacterVariationCount - 1 : int(row);
    adjustToCurrentStyle();
}

void VXCharacterStyleEditor::resetVariations()
{
    if (styleBelongsToLockedSet()) {
        beep();
        return;
    }
    working_->clearAllVariations();
    madeChanges_ = true;
    adjustToCurrentStyle();
}

void VXCharacterStyleEditor::resetOneVariation()
{
    if (styleBelongsToLockedSet()) {
        beep();
        return;
    }
    working_->clearVariation(currentVariation_);
    madeChanges_ = true;
    adjustToCurrentStyle();
}

void VXCharacterStyleEditor::setCurrentCharacterAttribute(const QString& key, pf::Object* value)
{
    // The palette asks to show another variation; that changes nothing.
    if (key == kCharacterStyleVariationKey) {
        if (auto* variation = dynamic_cast<VXCharacterStyleVariation*>(value)) {
            variationTable(variation->value());
            return;
        }
    }
    if (styleBelongsToLockedSet()) {
        beep();
    } else {
        madeChanges_ = true;
        working_->setAttributeForKeyInVariation(value, key, currentVariation_);
    }
    adjustToCurrentStyle();
}

void VXCharacterStyleEditor::sizePopup()
{
    const pf::Number* current = working_->mainFontSizeInVariation(currentVariation_);
    const double size = sizePopup_->getSizeWithCurrentSize(current ? current->doubleValue() : 0);
    if (size > 0)
        setCurrentCharacterAttribute(kCharacterMainSizeKey, pf::Number::withFloat(float(size)).get());
    else
        adjustToCurrentStyle();
}

bool VXCharacterStyleEditor::boldInWorkingCopy() const
{
    const VXCharacterFont* font = working_->mainFontInVariation(currentVariation_);
    return font && VXCharacterFont::faceNameToGenericFaceName(font->faceName()).contains(QLatin1String("Bold"));
}

void VXCharacterStyleEditor::boldCheckbox()
{
    const VXCharacterFont* font = working_->mainFontInVariation(currentVariation_);
    const bool italic = font && VXCharacterFont::faceNameToGenericFaceName(font->faceName()).contains(QLatin1String("Italic"));
    const QString face = boldBox_->isOn() ? (italic ? QStringLiteral("Bold Italic") : QStringLiteral("Bold"))
                                          : (italic ? QStringLiteral("Italic") : QStringLiteral("Regular"));
    pf::Ref<VXCharacterFont> bold =
        font ? VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(font->family()), pf::str(face)) : nullptr;
    if (bold)
        setCurrentCharacterAttribute(kCharacterMainFontKey, bold.get());
    else
        adjustToCurrentStyle();
}

bool VXCharacterStyleEditor::saveEnabled() const { return madeChanges_ && !styleBelongsToLockedSet(); }
bool VXCharacterStyleEditor::createShown() const { return createButton_ && !createButton_->isHidden(); }
bool VXCharacterStyleEditor::jumpButtonsShown() const { return previousButton_ && !previousButton_->isHidden(); }

void VXCharacterStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Character Style: %1").arg(working_->styleName()));
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    const pf::Number* size = working_->mainFontSizeInVariation(currentVariation_);
    sizePopup_->adjustToSize(size ? size->doubleValue() : 0);
    boldBox_->setOn(boldInWorkingCopy());
    variationTable_->reloadData();
    variationTable_->setSelectedRowNotify(currentVariation_, false);
    resetAllButton_->setEnabled(working_->hasVariations());
    resetOneButton_->setEnabled(working_->hasVariations() && working_->hasVariation(currentVariation_));
    saveButton_->setEnabled(saveEnabled());
    createButton_->setEnabled(saveEnabled());
    if (owner_) {
        previousButton_->setEnabled(owner_->styleEditorCanJumpToAdjacentStyle(this, false));
        nextButton_->setEnabled(owner_->styleEditorCanJumpToAdjacentStyle(this, true));
    }
}
