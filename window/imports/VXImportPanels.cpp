/*
 * Runs an open panel with a view of import options and carries the choices between stored settings
 * and controls. run() keeps a fixed order: register the default, build the view, fill it from what
 * is stored, ask for a file, and only after a choice read the controls and store them. Subclasses
 * supply the key, the default and further rows through virtual methods.
 */
#include "window/imports/VXImportPanels.h"

#include "window/exports/VXExportPanelParts.h"

#include "rtf/rtfimport/VXRTFFontManager.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"

namespace {

constexpr double kImportOptionsLabelWidth = 150;

// One runner shared by all panels; while it is empty, run() uses the desktop's open panel.
VXImportPanel::Runner& importPanelRunner()
{
    static VXImportPanel::Runner runner;
    return runner;
}

// The font-matching pop-up's items (never, when fonts are missing, always)
// and the handling each stands for (0 never, 2 when missing, 1 always).
constexpr int64_t kHandlingOfItem[] = {0, 2, 1};

} // namespace

VXImportPanel::~VXImportPanel() = default;

void VXImportPanel::setRunner(Runner runner) { importPanelRunner() = std::move(runner); }

pf::ui::View* VXImportPanel::optionsView()
{
    // Built on first use rather than in a constructor, where the subclass's addOptions and
    // configurePopup could not be reached.
    if (view_)
        return view_.get();
    // One extra row makes the view 50 + 26 = 76 high, none leaves 50.
    view_ = VXMakeExportAccessoryView(460, 50 + 26 * optionRows());
    VXAddExportLabel(*view_, 0, VXLocalizedString("Encoding:"), kImportOptionsLabelWidth);
    encodingPopup_ = static_cast<VXEncodingPopup*>(
        view_->addSubview(std::make_unique<VXEncodingPopup>(VXExportRowFrame(*view_, 0, kImportOptionsLabelWidth, 260))));
    configurePopup(*encodingPopup_);
    addOptions(*view_);
    return view_.get();
}

bool VXImportPanel::run()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // Registered before reading, so that integerForKey gives defaultEncoding() while nothing is
    // stored yet.
    defaults->registerDefaults(
        pf::Dictionary::withStringKeys({{encodingKey(), pf::Number::withInteger(defaultEncoding())}}).get());
    pf::ui::OpenPanelOptions options;
    options.title = title();
    // Building the view also sets encodingPopup_, which is null until then and used on the next
    // line.
    options.accessory = optionsView();
    encodingPopup_->setEncoding(VXEncoding::encodingWithValue(int32_t(defaults->integerForKey(encodingKey()))));
    showStoredOptions();
    const QString path = importPanelRunner() ? importPanelRunner()(options) : pf::ui::runOpenPanel(nullptr, options);
    // Cancelling leaves filename_, encoding_ and the stored choices as they were.
    if (path.isEmpty())
        return false;
    filename_ = path;
    VXEncoding* chosen = encodingPopup_->encoding();
    encoding_ = chosen ? chosen->value() : defaultEncoding();
    defaults->setIntegerForKey(encoding_, encodingKey());
    storeOptions();
    return true;
}

QString VXRTFImportPanel::title() const { return VXLocalizedString("Import RTF"); }

void VXRTFImportPanel::addOptions(pf::ui::View& root)
{
    VXAddExportLabel(root, 1, VXLocalizedString("Font matching panel:"), kImportOptionsLabelWidth);
    fontMatchingPopup_ = static_cast<pf::ui::PopUpButton*>(
        root.addSubview(std::make_unique<pf::ui::PopUpButton>(VXExportRowFrame(root, 1, kImportOptionsLabelWidth, 260))));
    for (const char* title : {"Never show", "Show when fonts are missing", "Always show"})
        fontMatchingPopup_->menu().addItemWithTitle(VXLocalizedString(title));
    fontMatchingPopup_->selectItemAtIndex(1);
}

void VXRTFImportPanel::showStoredOptions()
{
    // A handling of 2 is found at index 1, "Show when fonts are missing"; a value outside the
    // table leaves the selection alone.
    const int64_t handling = VXRTFFontManager::getImportHandling();
    for (int item = 0; item < 3; ++item)
        if (kHandlingOfItem[item] == handling)
            fontMatchingPopup_->selectItemAtIndex(item);
}

void VXRTFImportPanel::storeOptions()
{
    const int item = fontMatchingPopup_->indexOfSelectedItem();
    if (item >= 0 && item < 3)
        VXRTFFontManager::setImportHandling(kHandlingOfItem[item]);
}

QString VXPlainTextImportPanel::title() const { return VXLocalizedString("Import Plain Text"); }
