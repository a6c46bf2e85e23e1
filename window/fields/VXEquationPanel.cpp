/*
 * Carries an equation from typed TeX to a typeset PDF and on to the client that opened the panel.
 * An opening stores the client, text and size; a new text or size goes to renderEquation, whose
 * answer arrives in renderingEnded, and OK builds an inline image from the result held in
 * pdfData_. generation_ ties an answer to the opening it was asked for, while rendering_ and
 * renderAgain_ keep one request running and fold later ones into a single repeat. State may be set
 * before the controls exist, so the setters test their controls for null and adjust() fills them
 * in at each showing.
 */
#include "window/fields/VXEquationPanel.h"
#include "structures/objects/VXInlineImage.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXImageDecoding.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/images/VXControlImage.h"
#include "controls/images/VXImageRaster.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"
#include "palettes/objects/VXEquationBaselineView.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEqpWidth = 460;
constexpr double kEqpHeight = 330;
constexpr double kEqpInset = 12;
constexpr double kEqpCaption = 80;
// Equations of this format draw on a transparent ground.
constexpr uint64_t kEqpTransparentFormat = 1;

class EquationPanelSurface : public VXTarsinBorderlessWindowFrameView {
public:
    using VXTarsinBorderlessWindowFrameView::VXTarsinBorderlessWindowFrameView;
    // Calls the plain colour view's handler by name, so whatever the borderless frame view does of
    // its own on a resize is skipped here.
    void frameDidChange() override { VXSimpleColorView::frameDidChange(); }
};

// Gives null for an empty PDF or one that does not decode, which leaves the preview blank. The
// text and size passed along are blank because only the picture is wanted. The drawing block holds
// references to both raster and image, so they live as long as the picture does.
std::shared_ptr<const VXControlImage> pictureOfPDF(const QByteArray& pdf, double width, double height)
{
    if (pdf.isEmpty())
        return nullptr;
    pf::Ref<VXImageData> data = VXImageData::initWithEquationWithPDFDataFormatVersionEquationStringFontSize(
        pdf, kEqpTransparentFormat, QString(), 0);
    pf::Ref<VXImage> image = data->image();
    if (!image || image->isMissingImage())
        return nullptr;
    auto raster = std::make_shared<VXImageRaster>();
    return std::make_shared<VXControlImage>(pf::Size{width, height},
                                            [raster, image](pf::GraphicsContext& context, const pf::Rect& rect) {
                                                raster->drawImageInRect(context, image.get(), rect);
                                            });
}

QString pointsText(double value)
{
    // Rounds to thousandths, and the 'g' format then drops trailing zeros: 12.0 reads "12" and
    // 10.12345 reads "10.123".
    return QString::number(std::round(value * 1000) / 1000, 'g', 6);
}

} // namespace

VXEquationPanel& VXEquationPanel::sharedPanel()
{
    // Made on first use and never deleted, so the control callbacks and typesetting answers that
    // capture the panel can rely on it for the whole run.
    static VXEquationPanel* panel = new VXEquationPanel();
    return *panel;
}

VXEquationTypesetter& VXEquationPanel::typesetter()
{
    return typesetter_ ? *typesetter_ : VXEquationTypesetter::shared();
}

bool VXEquationPanel::isVisible() const { return panel_ && panel_->isVisible(); }

QString VXEquationPanel::message() const { return messageText_; }

void VXEquationPanel::showPanelForInsert(VXEquationPanelClient* client, const QString& expression, double fontSize,
                                         pf::ui::Window* over)
{
    if (!client)
        return;
    // Another client's opening is ended in full first, its waiting OK included. The same client
    // may reopen without a close, which is why the state is also reset one by one below.
    if (client_ && client_ != client)
        closePanel();
    client_ = client;
    ++generation_;
    isInsert_ = true;
    originalImage_ = nullptr;
    pdfData_.clear();
    // With the height at 0, the first result counts as a new height in renderingEnded, so the
    // typeset baseline is taken and not one left from an earlier equation.
    imageWidth_ = imageHeight_ = 0;
    baseline_ = 0;
    okPendingFor_ = nullptr;
    expression_ = expression.isEmpty() ? QString::fromLatin1(SampleEquation) : expression;
    setFontSize(fontSize);
    showMessage(QString());
    // If a request for an earlier opening still runs, this only sets renderAgain_, and that
    // request's stale answer then starts this one. An answer that comes before the panel is
    // visible is picked up by adjust().
    renderEquation();
    showPanel(over);
}

void VXEquationPanel::showPanelForEditingEquation(VXEquationPanelClient* client, const VXInlineImage* equation,
                                                  pf::ui::Window* over)
{
    if (!client || !equation || !equation->isEquation())
        return;
    if (client_ && client_ != client)
        closePanel();
    client_ = client;
    ++generation_;
    isInsert_ = false;
    okPendingFor_ = nullptr;
    // A typesetting asked again for an earlier opening is not this one's:
    // the equation edited keeps its own drawing until its text changes.
    renderAgain_ = false;
    // The reference keeps the edited image alive while the panel is open. The cast only satisfies
    // the reference type.
    originalImage_ = pf::Ref<VXInlineImage>(const_cast<VXInlineImage*>(equation));
    pdfData_ = equation->imageData() ? equation->imageData()->originalData() : QByteArray();
    imageWidth_ = equation->frameSize().width;
    imageHeight_ = equation->frameSize().height;
    expression_ = equation->equationString();
    setFontSize(equation->equationFontSize());
    // Must follow the image height, which setBaseline uses as its upper limit. The signs are
    // opposite: a vertical position of -3 gives a baseline of 3, and a position of 2 is clamped to
    // 0.
    setBaseline(-equation->verticalPosition());
    showMessage(QString());
    showPanel(over);
}

void VXEquationPanel::resignFrontClient(VXEquationPanelClient* client)
{
    if (!client || client != client_)
        return;
    closePanel();
    // closePanel leaves client_ set, so it is dropped here; the panel does not own the client and
    // must not hold the pointer after it has gone.
    client_ = nullptr;
}

void VXEquationPanel::setExpression(const QString& expression)
{
    // Equal text ends here, so a field that echoes the value set on it starts no further
    // typesetting, and OK on unchanged text need not wait.
    if (expression == expression_)
        return;
    expression_ = expression;
    // While the person types, the field already holds this text and is not rewritten under the
    // cursor.
    if (equationField_ && equationField_->stringValue() != expression)
        equationField_->setStringValue(expression);
    renderEquation();
}

void VXEquationPanel::setFontSize(double size)
{
    // Sizes are held to 1 to 1000 points, and a value that is not finite becomes 12. The field is
    // rewritten from the result, so typing 0.2 shows 1.
    fontSize_ = std::isfinite(size) ? std::clamp(size, 1.0, 1000.0) : 12.0;
    if (fontSizeField_)
        fontSizeField_->setStringValue(pointsText(fontSize_));
}

void VXEquationPanel::setBaseline(double baseline)
{
    // The baseline lies between the bottom of the image and its height: 25 on an image 20 high
    // becomes 20. The inner max keeps the upper bound from falling below the lower, for which
    // std::clamp is undefined.
    baseline_ = std::isfinite(baseline) ? std::clamp(baseline, 0.0, std::max(imageHeight_, 0.0)) : 0.0;
    if (baselineField_)
        baselineField_->setStringValue(pointsText(baseline_));
    if (baselineView_)
        baselineView_->setBaseline(baseline_);
}

void VXEquationPanel::renderEquation()
{
    if (expression_.trimmed().isEmpty())
        return;
    // Changes made during a run collapse into one repeat: three letters typed meanwhile cost one
    // more request, made with the text as it then stands.
    if (rendering_) {
        renderAgain_ = true;
        return;
    }
    // Raised before the request is made because the answer clears it, even if the answer comes
    // before typeset returns.
    rendering_ = true;
    renderAgain_ = false;
    showMessage(VXLocalizedString("Typesetting…"));
    const uint64_t generation = generation_;
    typesetter().typeset(expression_, fontSize_, [this, generation](const VXTypesetEquation& result) {
        if (generation == generation_) {
            renderingEnded(result);
            return;
        }
        // Typeset for an opening that has ended: only what was asked since.
        rendering_ = false;
        // The stale result is thrown away, but the request slot it held is now free for the
        // current opening's text.
        if (renderAgain_)
            renderEquation();
    });
}

void VXEquationPanel::renderingEnded(const VXTypesetEquation& result)
{
    // Cleared first, since adjustButtons and a repeated renderEquation below both read it.
    rendering_ = false;
    const double previousHeight = imageHeight_;
    if (result.ok()) {
        pdfData_ = result.pdfData;
        imageWidth_ = result.width;
        imageHeight_ = result.height;
        // A new height resets the baseline; the same height keeps the one set.
        if (imageHeight_ != previousHeight)
            setBaseline(result.baseline);
        else
            setBaseline(baseline_);
        showMessage(QString());
    } else {
        // Dropping the PDF makes equation() return none, so OK cannot hand over a drawing of older
        // text. The height stays, so a corrected text that comes out equally high keeps the
        // baseline set.
        pdfData_.clear();
        showMessage(result.error);
    }
    // A hidden panel is skipped; adjust() sets picture and baseline when it is next shown.
    if (baselineView_ && isVisible()) {
        baselineView_->setEquationImage(pictureOfPDF(pdfData_, imageWidth_, imageHeight_));
        baselineView_->setBaseline(baseline_);
    }
    adjustButtons();
    // Comes before the waiting OK, which stays set: if "x+1" was running when "x+12" was typed and
    // OK pressed, the client gets "x+12".
    if (renderAgain_) {
        renderEquation();
        return;
    }
    if (okPendingFor_) {
        VXEquationPanelClient* client = okPendingFor_;
        // Cleared before acting, so one press of OK delivers at most one equation.
        okPendingFor_ = nullptr;
        if (client == client_ && isVisible())
            doOKAction();
    }
}

// An edited equation's replacement is derived from the original image, a new one is made from
// nothing but the panel's values.
pf::Ref<VXInlineImage> VXEquationPanel::equation() const
{
    if (pdfData_.isEmpty())
        return nullptr;
    const pf::Size size{imageWidth_, imageHeight_};
    if (originalImage_)
        return originalImage_->inlineImageBySettingEquationPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
            pdfData_, kEqpTransparentFormat, size, expression_, fontSize_, baseline_);
    return VXInlineImage::initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
        pdfData_, kEqpTransparentFormat, size, expression_, fontSize_, baseline_);
}

void VXEquationPanel::okButtonAction()
{
    if (!client_)
        return;
    // What the fields hold now is what OK means.
    if (equationField_)
        setExpression(equationField_->stringValue());
    // The line above may just have started a typesetting. In that case OK is only noted, and
    // renderingEnded completes it.
    if (rendering_) {
        okPendingFor_ = client_;
        return;
    }
    doOKAction();
}

void VXEquationPanel::doOKAction()
{
    VXEquationPanelClient* client = client_;
    pf::Ref<VXInlineImage> made = equation();
    // Without a result the panel beeps and stays open, with the text still there to correct.
    if (!made || !client) {
        pf::ui::Application::beep();
        return;
    }
    // Everything the client call needs is taken out before closePanel clears it. The panel closes
    // first because the client's edit may move its selection and so call back into
    // resignFrontClient, which then finds nothing left to lose.
    const bool insert = isInsert_;
    closePanel();
    if (insert)
        client->insertEquationForEquationPanel(made.get());
    else
        client->setEquationForEquationPanel(made.get());
}

void VXEquationPanel::closePanel()
{
    // Makes any running request stale. rendering_ is deliberately untouched: the request is still
    // out, and its answer clears the flag.
    ++generation_;
    okPendingFor_ = nullptr;
    renderAgain_ = false;
    if (panel_ && panel_->isVisible())
        panel_->orderOut();
    originalImage_ = nullptr;
    pdfData_.clear();
    expression_.clear();
    if (baselineView_)
        baselineView_->setEquationImage(nullptr);
}

void VXEquationPanel::showMessage(const QString& text)
{
    messageText_ = text;
    if (message_)
        message_->setText(text);
}

void VXEquationPanel::showPanel(pf::ui::Window* over)
{
    // The window is built and centred once; later openings find it where the person left it.
    if (!panel_) {
        loadPanel();
        VXCentreWindowOnMainScreen(*panel_);
    }
    panel_->setParentWindow(over);
    // Filled in before it is shown, so the previous equation does not flash up.
    adjust();
    panel_->show();
    equationField_->makeFirstResponder();
    equationField_->selectText();
}

void VXEquationPanel::adjust()
{
    if (!panel_)
        return;
    panel_->setTitle(isInsert_ ? VXLocalizedString("Insert Equation") : VXLocalizedString("Edit Equation"));
    insertButton_->setHidden(!isInsert_);
    setButton_->setHidden(isInsert_);
    // Should the field report this as typing, setExpression finds the same text and stops.
    equationField_->setStringValue(expression_);
    fontSizeField_->setStringValue(pointsText(fontSize_));
    baselineField_->setStringValue(pointsText(baseline_));
    baselineView_->setEquationImage(pictureOfPDF(pdfData_, imageWidth_, imageHeight_));
    baselineView_->setAssumeTransparency(true);
    baselineView_->setBaseline(baseline_);
    message_->setText(messageText_);
    adjustButtons();
}

void VXEquationPanel::adjustButtons()
{
    // The buttons are made together in loadPanel, so one null test covers both.
    if (!insertButton_)
        return;
    // Enabled during a run even without a result, because OK pressed then waits for one.
    insertButton_->setEnabled(!pdfData_.isEmpty() || rendering_);
    setButton_->setEnabled(!pdfData_.isEmpty() || rendering_);
}

void VXEquationPanel::loadPanel()
{
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kEqpWidth, kEqpHeight),
                                              pf::ui::Window::Floating | pf::ui::Window::KeepsKeyboard,
                                              VXLocalizedString("Insert Equation"));
    auto* surface = static_cast<EquationPanelSurface*>(
        panel_->setContentView(std::make_unique<EquationPanelSurface>(pf::makeRect(0, 0, kEqpWidth, kEqpHeight))));
    surface->setBackgroundColorType(11);
    // Refuses the window's own closing and hides it instead, so the window and the control
    // pointers into it stay valid for the next opening.
    panel_->shouldClose = [this] {
        closePanel();
        return false;
    };
    VXAnswerReturnAndEscape(*panel_, [this] { okButtonAction(); }, [this] { cancelButtonAction(); });

    // Turns a distance from the top into the view's upward coordinates: top 12 and height 22 give
    // y = 330 - 12 - 22 = 296.
    auto place = [](double top, double x, double width, double height) {
        return pf::makeRect(x, kEqpHeight - top - height, width, height);
    };
    auto caption = [&](double top, double x, const char* text) {
        surface->addSubview(std::make_unique<VXLabelView>(place(top + 3, x, kEqpCaption, 18), VXLocalizedString(text), 11, false));
    };
    auto field = [&](double top, double x, double width, const char* name) {
        auto* made = static_cast<pf::ui::TextField*>(
            surface->addSubview(std::make_unique<pf::ui::TextField>(place(top, x, width, 22))));
        made->setAccessibleName(VXLocalizedString(name));
        return made;
    };
    const double fieldX = kEqpInset + kEqpCaption;

    caption(kEqpInset, kEqpInset, "Equation:");
    equationField_ = field(kEqpInset, fieldX, kEqpWidth - fieldX - kEqpInset, "Equation");
    // The preview follows the typing.
    equationField_->textDidChange = [this] { setExpression(equationField_->stringValue()); };
    equationField_->action = [this] { okButtonAction(); };

    caption(kEqpInset + 32, kEqpInset, "Font size:");
    fontSizeField_ = field(kEqpInset + 32, fieldX, 70, "Font size");
    fontSizeField_->didEndEditing = [this] {
        const double size = fontSizeField_->floatValue();
        const double before = fontSize_;
        setFontSize(size);
        // Compares the sizes after clamping, so an entry that ends at the same size is not typeset
        // again.
        if (fontSize_ != before)
            renderEquation();
    };
    caption(kEqpInset + 32, fieldX + 90, "Baseline:");
    baselineField_ = field(kEqpInset + 32, fieldX + 90 + kEqpCaption, 70, "Baseline");
    baselineField_->didEndEditing = [this] { setBaseline(baselineField_->floatValue()); };

    const double viewTop = kEqpInset + 64;
    // What remains between the fields and the bottom rows: 330 - 76 - 12 - 24 - 34 = 184. The 34
    // holds the message line, 28 high with a gap of 4 above and 2 below.
    const double viewHeight = kEqpHeight - viewTop - kEqpInset - 24 - 34;
    baselineView_ = static_cast<VXEquationBaselineView*>(surface->addSubview(
        std::make_unique<VXEquationBaselineView>(place(viewTop, kEqpInset, kEqpWidth - 2 * kEqpInset, viewHeight))));
    baselineView_->setAlwaysFitEquation(true);
    pf::NotificationCenter::defaultCenter().addObserver(
        VXEquationBaselineView::baselineChangeNotificationName(), baselineView_->notificationObject(),
        [this](const pf::Notification&) { setBaseline(baselineView_->baseline()); });

    message_ = static_cast<VXLabelView*>(surface->addSubview(std::make_unique<VXLabelView>(
        place(viewTop + viewHeight + 4, kEqpInset, kEqpWidth - 2 * kEqpInset, 28), QString(), 10, false)));

    const double buttonWidth = 120;
    const double buttonTop = kEqpHeight - kEqpInset - 24;
    // Insert and Set occupy the same place; adjust() hides the one that does not fit the opening.
    insertButton_ = static_cast<VXBlockBasedButton*>(
        surface->addSubview(VXMakePanelButton(place(buttonTop, kEqpWidth - kEqpInset - buttonWidth, buttonWidth, 24),
                                              VXLocalizedString("Insert Equation"), true, [this] { okButtonAction(); })));
    setButton_ = static_cast<VXBlockBasedButton*>(
        surface->addSubview(VXMakePanelButton(place(buttonTop, kEqpWidth - kEqpInset - buttonWidth, buttonWidth, 24),
                                              VXLocalizedString("Set Equation"), true, [this] { okButtonAction(); })));
    surface->addSubview(VXMakePanelButton(place(buttonTop, kEqpWidth - kEqpInset - 2 * buttonWidth - 8, buttonWidth, 24),
                                          VXLocalizedString("Cancel"), false, [this] { cancelButtonAction(); }));
}
