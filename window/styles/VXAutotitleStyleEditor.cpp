/*
 * Edits pass through two stages here before the base class saves: the controls change a
 * configuration object, and saveChanges applies that configuration to the working copy. A
 * notification from the configuration marks the editor as changed or, for a style of a locked set,
 * schedules a rebuild that discards the edit. adjustToCurrentStyle decides whether a new
 * configuration is needed, and a new one has to be observed afresh because the subscription is
 * bound to a single object.
 */
#include "window/styles/VXAutotitleStyleEditor.h"

#include "window/sheets/VXAutotitleConfigurationSheet.h"
#include "window/styles/VXStyleEditorSupport.h"

#include "controls/panels/VXPanelParts.h"
#include "libraries/stylesets/VXStyleSetEditor.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "pf/ui/Application.h"

namespace {
constexpr double kAutotitleEditorWidth = 640;
constexpr double kAutotitleEditorHeight = 520;
// The configuration editor stands above the bottom row.
constexpr double kAutotitleEditorControlsBottom = 40;
} // namespace

VXAutotitleStyleEditor::VXAutotitleStyleEditor(VXAutotitleStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Autotitle, styleSet, owner), editor_(std::make_unique<VXAutotitleConfigurationSheet>())
{
    editStyle(style);
}

VXAutotitleStyleEditor::~VXAutotitleStyleEditor()
{
    // The observer's closure captures this, so it must not outlive the editor. A token of 0 means
    // that no window was loaded and nothing was subscribed.
    if (observer_)
        pf::NotificationCenter::defaultCenter().removeObserver(observer_);
}

void VXAutotitleStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Autotitle,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              auto* autotitle = dynamic_cast<VXAutotitleStyle*>(style);
                                              if (!autotitle)
                                                  return nullptr;
                                              return pf::make<VXAutotitleStyleEditor>(autotitle, set, owner);
                                          });
}

void VXAutotitleStyleEditor::editStyle(VXStyle* style)
{
    original_ = pf::Ref<VXAutotitleStyle>(static_cast<VXAutotitleStyle*>(style));
    working_ = pf::dynamicCast<VXAutotitleStyle>(original_->copyStyle(false));
    madeChanges_ = false;
    // During the constructor there is no window yet, so just the copy is made; loadWindow fills
    // the views from it later.
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

void VXAutotitleStyleEditor::observeConfiguration()
{
    if (observer_)
        pf::NotificationCenter::defaultCenter().removeObserver(observer_);
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXAutotitleConfigurationChangedNotification, editor_->autotitleConfiguration(),
        [this](const pf::Notification&) { configurationChanged(); });
}

void VXAutotitleStyleEditor::configurationChanged()
{
    // While a rebuild is pending, further notifications are dropped, so a burst of them from one
    // edit gives one alert and one rebuild.
    if (reverting_)
        return;
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
        // The editor shows the style as it is again, once its control is done.
        reverting_ = true;
        pf::ui::Application::shared()->performLater([this] {
            reverting_ = false;
            adjustToCurrentStyle();
        });
        return;
    }
    madeChanges_ = true;
    adjustBottomRow();
}

void VXAutotitleStyleEditor::saveChanges()
{
    // The order matters: text still being typed goes into the configuration first, the
    // configuration then goes into the copy, and the base class runs last so that it finds the
    // copy complete.
    if (madeChanges_ && editor_->autotitleConfiguration()) {
        editor_->commitTypedFields();
        editor_->autotitleConfiguration()->applyChangesOnStyle(working_.get());
    }
    VXWindowedStyleEditor::saveChanges();
}

// ---- the window ----

void VXAutotitleStyleEditor::loadWindow()
{
    if (window_)
        return;
    pf::ui::View* content = makeWindow(kAutotitleEditorWidth, kAutotitleEditorHeight);
    addNameRow(content, kAutotitleEditorWidth, kAutotitleEditorHeight, 60);
    editor_->loadControlsInto(content, kAutotitleEditorControlsBottom);
    addBottomRow(content, {10, 40, 26, kAutotitleEditorWidth - 190, kAutotitleEditorWidth - 100});
    nameField_->setStringValue(working_->styleName());
    showJumpButtonsForOwner();
    adjustToCurrentStyle();
    VXCentreWindowOnMainScreen(*window_);
}

void VXAutotitleStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    // A configuration over the copy: what it changes is the style's on Save.
    // The editor keeps its place when the style is the same.
    VXAutotitleConfiguration* shown = editor_->autotitleConfiguration();
    // With edits under way on the same copy the configuration is kept, because they live in it
    // until saveChanges and a new one would lose them. After editStyle the copy is a different
    // object, and after a refused edit madeChanges_ has not been set by it.
    const bool fresh = !shown || shown->autotitleStyle() != working_.get() || !madeChanges_;
    if (fresh) {
        // The selected stream is carried over by its identification, read from the old
        // configuration before the editor is given the new one.
        const QString stream = shown && editor_->currentRow() >= 0
                                   ? shown->streamIdentificationForStreamIndex(uint64_t(editor_->currentRow()))
                                   : QString();
        pf::Ref<VXAutotitleConfiguration> configuration = VXAutotitleConfiguration::initWithAutotitleStyle(working_.get());
        editor_->setupWithConfiguration(configuration.get(), stream,
                                        VXAutotitleConfigurationSheet::formatKeys().value(editor_->currentFormatKind()));
        observeConfiguration();
    }
    adjustBottomRow();
}
