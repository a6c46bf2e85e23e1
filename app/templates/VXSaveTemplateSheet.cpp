/*
 * Runs a modal sheet that asks for a template's name, category, picture and whether it becomes the
 * default, and hands the answers back as one Result. The constructor sets the question handlers,
 * builds the controls and then fills them, in that order, since the filling steps write straight
 * into the controls. Save, Save Elsewhere and Cancel each fill or clear result_ and then meet in
 * end(), which stops the modal loop that runSheetForWindow is waiting in. Nothing is written to
 * disk here: the caller acts on the returned code, template ID or path, default flag and picture
 * choice.
 */
#include "app/templates/VXSaveTemplateSheet.h"

#include "app/controller/VXTarsinDocumentController.h"

#include "libraries/templates/VXTemplateManager.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/images/VXImageFileReading.h"
#include "controls/views/VXImageView.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

namespace {

constexpr double kSheetWidth = 440;
constexpr double kSheetHeight = 330;
// The rise of the name and category rows over the picture's rows.
constexpr double kPreviewRowsHeight = 140;

QString withoutExtension(const QString& name)
{
    // Cuts at the last dot only, so "a.b.c" becomes "a.b". A name whose only dot comes first, such
    // as ".abc", is kept whole rather than becoming empty.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

// A count of zero pages is raised to one, so the page clamp in pageChanged always has a valid
// range from 1 to numberOfPages_.
VXSaveTemplateSheet::VXSaveTemplateSheet(const QString& proposedName, const VXTemplateID* originalTemplateID,
                                         uint64_t numberOfPages, PreviewGetter previewGetter)
    : numberOfPages_(std::max<uint64_t>(numberOfPages, 1)),
      previewGetter_(std::move(previewGetter)),
      originalTemplateID_(const_cast<VXTemplateID*>(originalTemplateID))
{
    // The questions are held as replaceable functions and looked up at each call, so a test can
    // answer them without a panel. Replace is button 0; any other answer counts as a no and leaves
    // the sheet open.
    confirmReplace = [](const QString& name) {
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("“%1” already exists. Do you want to replace it?").arg(name);
        alert.informativeText =
            QStringLiteral("A file with that name already exists. Replacing it will overwrite its current contents.");
        alert.buttons = {QStringLiteral("Replace"), QStringLiteral("Cancel")};
        return alert.runModal() == 0;
    };
    refuseOverridingDefault = [] {
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("Can't override default template");
        alert.informativeText =
            QStringLiteral("You cannot save over the default template without making the new template the default");
        alert.buttons = {QStringLiteral("OK")};
        alert.runModal();
    };
    // This may be set before makeSheet because window_ is read when the panel opens, not when the
    // function is stored.
    chooseOtherPath = [this](const QString& proposedFileName) {
        pf::ui::SavePanelOptions options;
        options.title = QStringLiteral("Save Template");
        options.name = proposedFileName;
        options.types = {{QStringLiteral("Tarsin Template"), {VXTarsinTemplateExtension}}};
        return pf::ui::runSavePanel(window_.get(), options);
    };
    chooseImagePath = [this] {
        pf::ui::OpenPanelOptions options;
        options.types = {{QStringLiteral("Image"), VXImageData::tarsinSupportedImageExtensions()}};
        return pf::ui::runOpenPanel(window_.get(), options);
    };
    makeSheet();
    // Only a custom template lends its folder and name to the sheet. For any other original, the
    // proposed name is used and the folder falls back to the first custom group, or to the default
    // new folder name when there are no groups.
    const bool fromTemplate = originalTemplateID_ && originalTemplateID_->isCustomTemplate();
    QString group = fromTemplate ? originalTemplateID_->group() : QString();
    const QStringList groups = VXTemplateManager::sharedManager()->customGroupNames();
    if (group.isEmpty())
        group = groups.isEmpty() ? defaultNewFolderName() : groups.front();
    // A folder that is gone (or not made yet) is offered all the same.
    if (!groups.contains(group))
        newFolderName_ = group;
    adjustFolderPopup(group);
    nameField_->setStringValue(fromTemplate ? withoutExtension(originalTemplateID_->name()) : proposedName);
    // The box starts ticked when the original is the current default, but
    // didExplicitlyMakeDefault_ isn't set here, so the first edit of the name unticks it. It is
    // set after the name, so that filling in the name cannot clear it.
    makeDefaultBox_->setOn(originalTemplateID_
                           && VXTarsinDocumentController::defaultTemplateID()->isEqual(originalTemplateID_.get()));
    // A page of the document, the first, unless the person picks another.
    setPreviewType(VXTemplatePreviewChoice::Page);
    // Writes the 1 into the page field and draws that page in the well; the type must already be
    // Page for the picture to be fetched.
    pageChanged(1);
    adjustSaveButton();
}

VXSaveTemplateSheet::~VXSaveTemplateSheet() = default;

void VXSaveTemplateSheet::makeSheet()
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kSheetWidth, kSheetHeight), pf::ui::Window::Titled,
                                               QStringLiteral("Save As Template"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a left-to-right frame for right-to-left interfaces. A label at x 20 and 90 wide goes
    // to 440 - 20 - 90 = 330, keeping its 20 point margin on the other side.
    const auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kSheetWidth - x - w : x, y, w, h);
    };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kSheetWidth, kSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 148 + kPreviewRowsHeight, 90, 20), QStringLiteral("Name:"), 13, false));
    auto name = std::make_unique<pf::ui::TextField>(place(120, 146 + kPreviewRowsHeight, 300, 24));
    // The default box and the Save button are made further down, so this handler must not run
    // before makeSheet has created the box. It reads the members when called, not when stored.
    name->textDidChange = [this] {
        // A new name is a new template, not the default, unless the person
        // said so.
        if (!didExplicitlyMakeDefault_)
            makeDefaultBox_->setOn(false);
        adjustSaveButton();
    };
    // The field's action calls save() directly, past the enabled state of the Save button, which
    // is why approveSave tests for an empty name again.
    name->action = [this] { save(); };
    nameField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(name)));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 112 + kPreviewRowsHeight, 90, 20), QStringLiteral("Category:"), 13, false));
    auto popup = std::make_unique<pf::ui::PopUpButton>(place(120, 108 + kPreviewRowsHeight, 300, 26));
    popup->action = [this](pf::ui::PopUpButton& sender) { lastFolderIndex_ = sender.indexOfSelectedItem(); };
    folderPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(popup)));
    auto box = std::make_unique<VXCheckboxButton>(place(120, 76, 300, 22),
                                                  QStringLiteral("Make this the default template"));
    // The handler flips the tick itself. Only ticking counts as explicit: unticking drops the
    // mark, and later edits of the name then clear the box as before.
    box->setAction([this](VXBlockBasedButton&) {
        makeDefaultBox_->setOn(!makeDefaultBox_->isOn());
        didExplicitlyMakeDefault_ = makeDefaultBox_->isOn();
    });
    makeDefaultBox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(box)));
    makePreviewRows(*content, place);
    saveButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(320, 16, 100, 26), QStringLiteral("Save"), true, [this] { save(); })));
    content->addSubview(VXMakePanelButton(place(210, 16, 100, 26), QStringLiteral("Cancel"), false, [this] { cancel(); }));
    content->addSubview(VXMakePanelButton(place(20, 16, 140, 26), QStringLiteral("Save Elsewhere…"), false,
                                          [this] { saveElsewhere(); }));
    VXAnswerReturnAndEscape(*window_, nullptr, [this] { cancel(); });
}

void VXSaveTemplateSheet::makePreviewRows(pf::ui::View& content,
                                          const std::function<pf::Rect(double, double, double, double)>& place)
{
    content.addSubview(std::make_unique<VXLabelView>(place(20, 216, 90, 20), QStringLiteral("Picture:"), 13, false));
    // The row number is cast to VXTemplatePreviewChoice::Type, so these titles must stay in the
    // order of that enum's values.
    const char* const titles[] = {"None", "Page", "Image"};
    for (int row = 0; row < 3; ++row) {
        // Rows step down by 30, to 214, 184 and 154, which puts the page field at 182 beside Page
        // and the Choose Image button at 152 beside Image.
        auto button = std::make_unique<VXCheckboxButton>(place(120, 214 - 30 * row, 80, 22), QString::fromLatin1(titles[row]));
        const auto type = VXTemplatePreviewChoice::Type(row);
        button->setAction([this, type](VXBlockBasedButton&) { setPreviewType(type); });
        previewTypeRows_[row] = static_cast<VXCheckboxButton*>(content.addSubview(std::move(button)));
    }
    auto page = std::make_unique<pf::ui::TextField>(place(200, 182, 50, 24));
    page->action = [this] { pageChanged(int64_t(pageField_->floatValue())); };
    // The same handler serves both events, so a typed page number is clamped and drawn when
    // editing ends as well. It must be copied before the field is moved into the view.
    page->didEndEditing = page->action;
    pageField_ = static_cast<pf::ui::TextField*>(content.addSubview(std::move(page)));
    // The stepper: one page back or on.
    pageStepperDown_ = static_cast<VXBlockBasedButton*>(content.addSubview(VXMakePanelButton(
        place(254, 182, 28, 24), QStringLiteral("−"), false, [this] { pageChanged(int64_t(previewPage_) - 1); })));
    pageStepperUp_ = static_cast<VXBlockBasedButton*>(content.addSubview(VXMakePanelButton(
        place(284, 182, 28, 24), QStringLiteral("+"), false, [this] { pageChanged(int64_t(previewPage_) + 1); })));
    chooseImageButton_ = static_cast<VXBlockBasedButton*>(content.addSubview(
        VXMakePanelButton(place(200, 152, 112, 24), QStringLiteral("Choose Image…"), false, [this] { chooseImage(); })));
    auto well = std::make_unique<VXImageView>(place(330, 112, 90, 126));
    well->setEnableHiding(false);
    // A click on the empty well asks as Choose Image does.
    well->setFileChooser([this] { return chooseImagePath ? chooseImagePath() : QString(); });
    imageWell_ = static_cast<VXImageView*>(content.addSubview(std::move(well)));
}

// Makes the three checkboxes act as one exclusive choice: each row is set from the type, so
// clicking the row already chosen leaves it ticked.
void VXSaveTemplateSheet::setPreviewType(VXTemplatePreviewChoice::Type type)
{
    previewType_ = type;
    for (int row = 0; row < 3; ++row)
        previewTypeRows_[row]->setOn(row == int(type));
    adjustPreviewToType();
}

// Brings the controls and the well in line with previewType_ and previewPage_; both setPreviewType
// and pageChanged end here. The well is refilled each time, so a picked image isn't kept when the
// person goes to another row and back.
void VXSaveTemplateSheet::adjustPreviewToType()
{
    const bool page = previewType_ == VXTemplatePreviewChoice::Page;
    const bool image = previewType_ == VXTemplatePreviewChoice::ChosenImage;
    pageField_->setEditable(page);
    pageStepperDown_->setEnabled(page);
    pageStepperUp_->setEnabled(page);
    chooseImageButton_->setEnabled(image);
    imageWell_->setEnabled(image);
    pf::Ref<VXImageData> shown;
    // Pages count from 1 in the sheet and from 0 in the getter, so page 3 asks for index 2.
    // Without a getter the well stays empty.
    if (page && previewGetter_)
        shown = previewGetter_(previewPage_ - 1);
    // The image row starts empty, for the person's own picture.
    imageWell_->setImageData(shown);
}

void VXSaveTemplateSheet::pageChanged(int64_t value)
{
    // The lower bound is applied while the value is still signed; converted first, a negative
    // number would wrap to a huge one and land on the last page. Of 5 pages, 0 gives 1 and 9 gives
    // 5.
    previewPage_ = std::min<uint64_t>(uint64_t(std::max<int64_t>(value, 1)), numberOfPages_);
    pageField_->setStringValue(QString::number(previewPage_));
    adjustPreviewToType();
}

void VXSaveTemplateSheet::chooseImage()
{
    if (previewType_ != VXTemplatePreviewChoice::ChosenImage || !chooseImagePath)
        return;
    const QString path = chooseImagePath();
    if (path.isEmpty())
        return;
    // A file that can't be read as an image beeps and leaves the picture already in the well.
    if (pf::Ref<VXImageData> data = VXImageDataFromLocalFile(path, nullptr))
        imageWell_->setImageData(data);
    else
        pf::ui::Application::beep();
}

VXImageData* VXSaveTemplateSheet::previewImage() const { return imageWell_->imageData(); }

bool VXSaveTemplateSheet::pageControlsEnabled() const { return previewType_ == VXTemplatePreviewChoice::Page; }

bool VXSaveTemplateSheet::chooseImageEnabled() const { return chooseImageButton_->isEnabled(); }

bool VXSaveTemplateSheet::imageWellEditable() const { return imageWell_->isEnabled(); }

// The page is filled in whatever the type, so readers must look at the type first. The image is
// taken from the well only for a chosen image, because in the Page row the well shows a rendered
// page; it can be null when nothing was picked.
VXTemplatePreviewChoice VXSaveTemplateSheet::previewChoice() const
{
    VXTemplatePreviewChoice choice;
    choice.type = previewType_;
    choice.page = previewPage_;
    if (previewType_ == VXTemplatePreviewChoice::ChosenImage)
        choice.image = imageWell_->imageData();
    return choice;
}

// Rebuilds the list from the library's groups and adds newFolderName_ last if the library lacks
// it. With groups A and B and a new folder C, C gets index 2. An unknown selection gives -1, which
// is raised to 0, the first folder.
void VXSaveTemplateSheet::adjustFolderPopup(const QString& selected)
{
    folderPopup_->removeAllItems();
    QStringList folders = VXTemplateManager::sharedManager()->customGroupNames();
    if (!newFolderName_.isEmpty() && !folders.contains(newFolderName_))
        folders << newFolderName_;
    for (const QString& folder : folders) {
        pf::ui::MenuItem* item = folderPopup_->menu().addItemWithTitle(folder);
        item->representedObject = pf::String::make(folder);
    }
    const int index = std::max(0, int(folders.indexOf(selected)));
    folderPopup_->selectItemAtIndex(index);
    lastFolderIndex_ = index;
}

QStringList VXSaveTemplateSheet::offeredFolders() const
{
    QStringList folders;
    for (int i = 0; i < folderPopup_->numberOfItems(); ++i)
        folders << folderPopup_->itemAtIndex(i)->title;
    return folders;
}

// Calls the field's change handler by hand, so a name set from code has the effects of a typed
// one: the default box may be cleared and the Save button is updated.
void VXSaveTemplateSheet::setName(const QString& name)
{
    nameField_->setStringValue(name);
    if (nameField_->textDidChange)
        nameField_->textDidChange();
}

// Trimmed here for all users of the name, so a name of blanks counts as empty and stray spaces
// never reach the template ID.
QString VXSaveTemplateSheet::name() const { return nameField_->stringValue().trimmed(); }

// A folder that isn't in the popup leaves the current choice alone.
void VXSaveTemplateSheet::chooseFolder(const QString& folder)
{
    const int index = int(offeredFolders().indexOf(folder));
    if (index >= 0) {
        folderPopup_->selectItemAtIndex(index);
        lastFolderIndex_ = index;
    }
}

QString VXSaveTemplateSheet::selectedFolder() const
{
    pf::ui::MenuItem* item = folderPopup_->selectedItem();
    return item ? item->title : QString();
}

// Matches a click on the box: turning it on protects the tick from later name edits, turning it
// off gives that up.
void VXSaveTemplateSheet::setMakeDefault(bool on)
{
    makeDefaultBox_->setOn(on);
    didExplicitlyMakeDefault_ = on;
}

bool VXSaveTemplateSheet::makeDefault() const { return makeDefaultBox_->isOn(); }

bool VXSaveTemplateSheet::saveEnabled() const { return !name().isEmpty(); }

void VXSaveTemplateSheet::adjustSaveButton()
{
    if (saveButton_)
        saveButton_->setEnabled(saveEnabled());
}

// Built afresh from the controls at each call, so approveSave and save agree as long as nothing
// changes between them.
pf::Ref<VXTemplateID> VXSaveTemplateSheet::composeTemplateID() const
{
    return VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, selectedFolder(),
                                                         name() + QLatin1Char('.') + VXTarsinTemplateExtension);
}

// Tests run from cheap to intrusive: a missing name, then the default template, then the question
// about replacing. Saving over the default needs the box ticked; if the person edits the default's
// name and types it back, the box is off by then and the save is refused. With it ticked, the
// replace question still follows.
bool VXSaveTemplateSheet::approveSave()
{
    if (name().isEmpty()) {
        pf::ui::Application::beep();
        return false;
    }
    const pf::Ref<VXTemplateID> templateID = composeTemplateID();
    if (!makeDefault() && templateID->isEqual(VXTarsinDocumentController::defaultTemplateID().get())) {
        refuseOverridingDefault();
        return false;
    }
    // A new folder holds nothing to replace.
    const bool existingFolder = newFolderName_.isEmpty() || selectedFolder() != newFolderName_;
    if (existingFolder && VXTemplateManager::sharedManager()->assetItemForTemplateID(templateID.get())
        && !confirmReplace(name()))
        return false;
    return true;
}

void VXSaveTemplateSheet::save()
{
    if (!approveSave())
        return;
    result_.templateID = composeTemplateID();
    result_.makeDefault = makeDefault();
    result_.preview = previewChoice();
    end(Save);
}

// The result carries a path and no template ID, so the checks of approveSave, which concern the
// template's place in the library, aren't made. Leaving the save panel without a path ends the
// whole sheet as a cancel, not just the panel.
void VXSaveTemplateSheet::saveElsewhere()
{
    const QString proposed = (name().isEmpty() && originalTemplateID_ ? withoutExtension(originalTemplateID_->name())
                                                                       : name())
        + QLatin1Char('.') + VXTarsinTemplateExtension;
    const QString path = chooseOtherPath(proposed);
    if (path.isEmpty()) {
        end(Cancel);
        return;
    }
    result_.path = path;
    result_.makeDefault = makeDefault();
    result_.preview = previewChoice();
    end(SaveElsewhere);
}

void VXSaveTemplateSheet::cancel()
{
    // Drops whatever was gathered, so a cancelled sheet carries no template ID, path or picture.
    result_ = Result();
    end(Cancel);
}

void VXSaveTemplateSheet::end(Code code)
{
    // The code is stored before the modal loop stops, since runSheetForWindow returns result_ as
    // soon as the loop ends. Outside a modal run, as when the sheet is driven directly, the window
    // is just hidden and the result kept.
    result_.code = code;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(int(code));
}

VXSaveTemplateSheet::Result VXSaveTemplateSheet::runSheetForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // Cleared before each run, so a second showing can't return the answers of the first. The
    // modal call's own return value isn't used, because end() puts the code in result_.
    result_ = Result();
    nameField_->makeFirstResponder();
    pf::ui::Application::shared()->runModalForWindow(*window_);
    return result_;
}
