/*
 * Builds the document setup form, fills it from two records and makes new records from what it
 * holds. The caller loads it with setDocumentSetupDocumentInfo(), runs it with runOverWindow(),
 * which waits until save() or cancel() reaches finish(), and then reads documentSetup() and
 * documentInfo(). The background colour lives in two fields that adjustBackgroundColor() copies to
 * the controls. Variable texts are mirrored in variableValues_, while keywords, category and
 * comments are read straight from their text fields.
 */
#include "window/sheets/VXDocumentSetupSheet.h"

#include "window/sheets/VXDocumentSetupColorWell.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

namespace {

constexpr double kSetupSheetWidth = 520;
constexpr double kSetupSheetHeight = 720;
constexpr double kSetupRowHeight = 22;
// This is 720 - 130 = 590; rows run downwards by 22 each, so row 3 sits at 524.
constexpr double kSetupFirstRowY = kSetupSheetHeight - 130;

} // namespace

VXDocumentSetupSheet::VXDocumentSetupSheet(pf::UserDefaults* defaults) : defaults_(defaults)
{
    // Must come before loadWindow(), which reads the variable names for its labels.
    registerDefaults(defaults);
    // One entry for each row, because later code writes to variableValues_ by row index without
    // testing its size.
    for (int i = 0; i < kVariableRows; ++i)
        variableValues_.append(QString());
    // Gives documentSetup() a colour to pass on even if no record ever brings one.
    backgroundColor_ = VXColor::colorWithWhite(1);
    loadWindow();
}

VXDocumentSetupSheet::~VXDocumentSetupSheet() = default;

void VXDocumentSetupSheet::registerDefaults(pf::UserDefaults* defaults)
{
    auto names = pf::MutableArray::create();
    names->addObject(pf::String::make(VXLocalizedString("Title")));
    names->addObject(pf::String::make(VXLocalizedString("Subject")));
    names->addObject(pf::String::make(VXLocalizedString("Author")));
    // The first three rows have names of their own, so numbering starts at 4, which matches the
    // fourth row.
    for (int i = 4; i <= kVariableRows; ++i)
        names->addObject(pf::String::make(VXLocalizedString("Variable #%1").arg(i)));
    defaults->registerDefaults(pf::Dictionary::withStringKeys({{VXCustomVariableNamesKey, names}}).get());
}

QStringList VXDocumentSetupSheet::variableNames() const
{
    QStringList names;
    pf::Ref<pf::Array> stored = defaults_->arrayForKey(VXCustomVariableNamesKey);
    for (int i = 0; i < kVariableRows; ++i) {
        // A missing list, a short list or an entry that is not a string gives an empty name, so
        // the result has kVariableRows entries and loadWindow() can index it by row.
        auto* name = stored && uint64_t(i) < stored->count() ? dynamic_cast<pf::String*>(stored->objectAtIndex(i)) : nullptr;
        names.append(name ? name->value() : QString());
    }
    return names;
}

// ---- the window ----

void VXDocumentSetupSheet::loadWindow()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    auto place = [rtl](double x, double y, double w, double h) {
        // Mirrors x for right-to-left interfaces: a field at x 190 with width 310 moves to 520 -
        // 190 - 310 = 20.
        return pf::makeRect(rtl ? kSetupSheetWidth - x - w : x, y, w, h);
    };
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kSetupSheetWidth, kSetupSheetHeight), pf::ui::Window::Titled,
                                               VXLocalizedString("Document Setup"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kSetupSheetWidth, kSetupSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    auto label = [&](double x, double y, double w, const QString& text, bool bold) {
        content->addSubview(std::make_unique<VXLabelView>(place(x, y + 3, w, 18), text, 12, bold));
    };
    // The content view owns the text field; the pointer returned is borrowed and must not outlive
    // the window.
    auto field = [&](double y, std::function<void()> changed) {
        auto* made = static_cast<pf::ui::TextField*>(
            content->addSubview(std::make_unique<pf::ui::TextField>(place(190, y, 310, 20))));
        made->textDidChange = std::move(changed);
        return made;
    };

    label(20, kSetupSheetHeight - 40, 160, VXLocalizedString("Binding direction:"), false);
    bindingDirectionPopup_ = static_cast<VXValuePopup<VXParagraphDirection>*>(content->addSubview(
        std::make_unique<VXValuePopup<VXParagraphDirection>>(place(190, kSetupSheetHeight - 40, 180, 24))));
    for (VXParagraphDirection* direction : {VXParagraphDirection::leftToRight(), VXParagraphDirection::rightToLeft()})
        VXAddValueItem(bindingDirectionPopup_->menu(), direction->stringDescription(), pf::Ref<pf::Object>(direction));
    // Left-to-right was added first, so it is the choice until a setup record brings another.
    bindingDirectionPopup_->selectItemAtIndex(0);

    backgroundColorCheckbox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::make_unique<VXCheckboxButton>(
        place(20, kSetupSheetHeight - 72, 240, 22), VXLocalizedString("Page background colour"))));
    backgroundColorCheckbox_->setAction([this](VXBlockBasedButton&) { backgroundColorCheckboxClicked(); });
    backgroundColorWell_ = static_cast<VXDocumentSetupColorWell*>(
        content->addSubview(std::make_unique<VXDocumentSetupColorWell>(place(270, kSetupSheetHeight - 74, 44, 24))));
    backgroundColorWell_->action = [this](double r, double g, double b, double a) { backgroundColorWellPicked(r, g, b, a); };

    label(20, kSetupSheetHeight - 102, 300, VXLocalizedString("Document Variables"), true);
    const QStringList names = variableNames();
    for (int row = 0; row < kVariableRows; ++row) {
        const double y = kSetupFirstRowY - row * kSetupRowHeight;
        label(20, y - 1, 165, names.at(row), true);
        // The row is captured by value, so each field reports its own index. Fields are appended
        // in row order, which makes that index valid for variableFields_ too.
        variableFields_.push_back(field(y, [this, row] { variableValueEdited(row); }));
    }

    const double infoY = kSetupFirstRowY - kVariableRows * kSetupRowHeight - 20;
    label(20, infoY, 165, VXLocalizedString("Keywords:"), false);
    // Has no change callback, like the two fields below: documentInfo() reads these three when it
    // is called.
    keywords_ = field(infoY, nullptr);
    label(20, infoY - 30, 165, VXLocalizedString("Category:"), false);
    category_ = field(infoY - 30, nullptr);
    label(20, infoY - 60, 165, VXLocalizedString("Comments:"), false);
    comments_ = field(infoY - 60, nullptr);

    content->addSubview(VXMakePanelButton(place(300, 16, 90, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    content->addSubview(VXMakePanelButton(place(400, 16, 100, 24), VXLocalizedString("Save"), true, [this] { save(); }));
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        if (key.key == pf::ui::Key::Escape) {
            cancel();
            return true;
        }
        if (key.key == pf::ui::Key::Return || key.key == pf::ui::Key::Enter) {
            save();
            return true;
        }
        return false;
    };
    // Closing the window counts as Cancel. It answers false because finish() has already taken the
    // window off the screen, and the sheet keeps the window object.
    window_->shouldClose = [this] {
        cancel();
        return false;
    };
    // Needs both the checkbox and the well, so it runs after they are made.
    adjustBackgroundColor();
}

pf::ui::TextField* VXDocumentSetupSheet::variableField(int row) const
{
    // Answers null for a row out of range, or before the fields exist.
    return row >= 0 && row < int(variableFields_.size()) ? variableFields_[size_t(row)] : nullptr;
}

// ---- the records ----

void VXDocumentSetupSheet::setDocumentSetupDocumentInfo(const VXTarsinDocumentSetup* setup,
                                                        const VXTarsinDocumentInfo* info)
{
    // Either record may be null, which leaves its part of the form as it was.
    if (setup) {
        bindingDirectionPopup_->setValue(setup->bindingDirection());
        // A setup without a colour keeps the one already held.
        if (setup->backgroundColor())
            setBackgroundColor(pf::Ref<VXColor>(setup->backgroundColor()));
        setBackgroundColorOn(setup->backgroundColorOn());
        setPaperSize(setup->paperSize());
    }
    if (info) {
        // Keeps a copy of the whole record, so that documentInfo() can start from it and bring
        // along what the form does not show.
        baseInfo_ = pf::Ref<VXTarsinDocumentInfo>(dynamic_cast<VXTarsinDocumentInfo*>(info->copy().get()));
        // The picture is set separately after copy(), here and in documentInfo(); keep the two
        // places alike.
        if (baseInfo_)
            baseInfo_->setTemplateImage(pf::Ref<pf::ArchivedImage>(info->templateImage()));
        setVariableValues(info->variablesArray());
        keywords_->setStringValue(info->keywords());
        category_->setStringValue(info->category());
        comments_->setStringValue(info->comments());
    }
    // The two colour setters return early when nothing changes, so this call brings the controls
    // into line in any case.
    adjustBackgroundColor();
}

pf::Ref<VXTarsinDocumentSetup> VXDocumentSetupSheet::documentSetup() const
{
    VXParagraphDirection* direction = bindingDirectionPopup_->value();
    // The colour is passed even when it is switched off, so the record keeps both the colour and
    // the switch. With no direction chosen, left-to-right is used.
    return VXTarsinDocumentSetup::initWithBindingDirectionBackgroundColorOnBackgroundColorPaperSize(
        direction ? direction : VXParagraphDirection::leftToRight(), backgroundColorOn_, backgroundColor_.get(),
        paperSize_);
}

pf::Ref<VXTarsinDocumentInfo> VXDocumentSetupSheet::documentInfo() const
{
    // What the sheet does not show (a template's description and picture)
    // goes through as it was.
    pf::Ref<VXTarsinDocumentInfo> info = VXTarsinDocumentInfo::create();
    if (baseInfo_) {
        info = pf::Ref<VXTarsinDocumentInfo>(dynamic_cast<VXTarsinDocumentInfo*>(baseInfo_->copy().get()));
        info->setTemplateImage(pf::Ref<pf::ArchivedImage>(baseInfo_->templateImage()));
    }
    // Taken from the mirrored values, not the fields, so it relies on variableValueEdited() or
    // endEditing() having run.
    info->setVariablesArray(variableValues_);
    info->setKeywords(keywords_->stringValue());
    info->setCategory(category_->stringValue());
    info->setComments(comments_->stringValue());
    return info;
}

void VXDocumentSetupSheet::setBackgroundColor(pf::Ref<VXColor> color)
{
    // Ignoring null keeps the colour already held; an equal colour needs no update of the
    // controls.
    if (!color || (backgroundColor_ && backgroundColor_->isEqual(color.get())))
        return;
    backgroundColor_ = std::move(color);
    adjustBackgroundColor();
}

void VXDocumentSetupSheet::setBackgroundColorOn(bool on)
{
    if (on == backgroundColorOn_)
        return;
    backgroundColorOn_ = on;
    adjustBackgroundColor();
}

void VXDocumentSetupSheet::setVariableValues(const QStringList& values)
{
    // Rows the list does not reach stay blank, so that every row has a value.
    for (int row = 0; row < kVariableRows; ++row) {
        // Values beyond the last row are dropped. The mirror and the field are set together, so
        // they agree before any edit.
        variableValues_[row] = row < values.size() ? values.at(row) : QString();
        variableFields_[size_t(row)]->setStringValue(variableValues_[row]);
    }
}

// The well is live only while the colour is used, and shows white while
// it is not; the colour itself is kept, so switching on brings it back.
void VXDocumentSetupSheet::adjustBackgroundColor()
{
    backgroundColorCheckbox_->setOn(backgroundColorOn_);
    backgroundColorWell_->setEnabled(backgroundColorOn_);
    backgroundColorWell_->setColor(backgroundColorOn_ ? backgroundColor_ : VXColor::colorWithWhite(1));
}

// ---- actions ----

void VXDocumentSetupSheet::backgroundColorCheckboxClicked() { setBackgroundColorOn(backgroundColorCheckbox_->isOn()); }

void VXDocumentSetupSheet::backgroundColorWellPicked(double red, double green, double blue, double alpha)
{
    // The pick goes through setBackgroundColor() to adjustBackgroundColor(), which is what
    // recolours the well.
    setBackgroundColor(VXColor::colorWithRedGreenBlueAlpha(red, green, blue, alpha));
}

void VXDocumentSetupSheet::variableValueEdited(int row)
{
    if (row >= 0 && row < kVariableRows)
        variableValues_[row] = variableFields_[size_t(row)]->stringValue();
}

void VXDocumentSetupSheet::endEditing()
{
    // Reads every field again, so the mirror matches the form whether or not each edit was
    // reported.
    for (int row = 0; row < kVariableRows; ++row)
        variableValueEdited(row);
}

void VXDocumentSetupSheet::save()
{
    // Must come before finish(), since the caller reads documentInfo() once the loop has ended.
    endEditing();
    finish(true);
}

void VXDocumentSetupSheet::cancel() { finish(false); }

void VXDocumentSetupSheet::finish(bool saved)
{
    // Stored before the loop is stopped, because runOverWindow() returns this value afterwards.
    setupSaved_ = saved;
    window_->orderOut();
    if (pf::ui::Application::shared() && pf::ui::Application::shared()->isRunningModal())
        pf::ui::Application::shared()->stopModal();
}

bool VXDocumentSetupSheet::runOverWindow(pf::ui::Window* parent)
{
    // Clears the result of an earlier run, so that a loop ended by other means counts as not
    // saved.
    setupSaved_ = false;
    if (parent)
        window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    window_->makeKeyAndShowModally();
    // Queued before the modal loop starts, because runModalForWindow() does not return until the
    // sheet is done. didShow is tested again when the work runs, as it may have been cleared by
    // then.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    // Repeats what finish() does, for a loop that was stopped without going through it.
    window_->orderOut();
    return setupSaved_;
}
