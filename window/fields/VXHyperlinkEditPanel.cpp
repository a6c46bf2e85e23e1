/*
 * Edits a hyperlink in a modal panel and returns a new link, or null when cancelled.
 * runPanelWithHyperlink() splits the link's URL into the fields of its kind, runs the window until
 * okButton() or cancelButton() stops it, and on OK builds the URL again from the fields. Percent
 * escapes are decoded on the way in and put back on the way out, so the two directions must stay
 * in step. The shown text sits in a rich-text field that has the panel as its owner and gets its
 * answers from the context lent for the run.
 */
#include "window/fields/VXHyperlinkEditPanel.h"
#include "window/views/VXCommandTable.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "text-editing/typing/VXTextEditor.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/strings/VXURLDetection.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/objects/VXHyperlink.h"
#include "structure-operations/revisions/VXTrackChangesDisplayAdjustment.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/FilePanel.h"

#include <QStringDecoder>

namespace {

// The host is 20 in from both sides (20 + 420 + 20 = 460). kFieldX counts from the host's left
// edge, so a control placed straight in the window adds kHostX to line up with the fields inside
// the host.
constexpr double kLinkPanelWidth = 460;
constexpr double kLinkPanelHeight = 262;
constexpr double kHostX = 20;
constexpr double kHostY = 142;
constexpr double kHostWidth = 420;
constexpr double kHostHeight = 66;
constexpr double kLabelWidth = 84;
constexpr double kFieldX = 90;

// What a URL's query may hold literally; the rest is escaped.
const QByteArray& linkQueryLiterals()
{
    // "%" and "#" are not among these, so both get escaped and cannot be taken for an escape or an
    // anchor when the URL is read again. "&" is, which is why a mail subject needs a further step.
    static const QByteArray literals("!$&'()*+,/:;=?@");
    return literals;
}

// Checked by hand because toInt() with base 16 also takes a sign or a space: "%+1" would otherwise
// pass as an escape.
bool linkPanelIsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The last component of a path, trailing slashes aside.
QString linkPanelLastPathComponent(QString path)
{
    // "/a/b/" gives "b", and a plain name without slashes gives itself. The size test leaves "/"
    // as it is instead of cutting it down to nothing.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 || path.size() == 1 ? path : path.mid(slash + 1);
}

const VXTrackChangesDisplayMode* linkPanelShowChangesMode()
{
    // The one mode the text is edited in. preprocessText() converts to it and postprocessText()
    // compares against it, so both have to use this function.
    return VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
}

} // namespace

VXHyperlinkEditPanel::VXHyperlinkEditPanel()
{
    // The chooser is a replaceable hook; this default runs the platform's open panel over the
    // given window.
    chooseFile = [](pf::ui::Window* parent) {
        pf::ui::OpenPanelOptions options;
        options.title = VXLocalizedString("Link to file");
        return pf::ui::runOpenPanel(parent, options);
    };
}

VXHyperlinkEditPanel::~VXHyperlinkEditPanel()
{
    // The owner goes first: disabling the field can make it give up the focus, and that tells its
    // owner. With the owner cleared, the message does not reach a panel that is being destroyed.
    // The field itself is still alive here, as the window holding it is a member and goes after
    // this body.
    if (displayTextField_) {
        displayTextField_->setOwner(nullptr);
        displayTextField_->setEnabled(false);
    }
}

// ---- the address

VXHyperlinkURLParts VXHyperlinkEditPanel::urlComponentsWithURLString(const QString& urlString)
{
    VXHyperlinkURLParts parts;
    // The first colon ends the scheme. Without one, or with nothing before it, the scheme is
    // "http": "page" gives http and "page", and ":page" gives the same. The scheme comes back in
    // the case it was written in, so callers compare it in lower case.
    const qsizetype colon = urlString.indexOf(u':');
    QString rest = urlString;
    parts.scheme = QStringLiteral("http");
    if (colon >= 0) {
        if (colon > 0)
            parts.scheme = urlString.left(colon);
        rest = urlString.mid(colon + 1);
    }
    if (rest.startsWith(QLatin1String("//")))
        rest.remove(0, 2);
    // Schemes do not care for case: "MAILTO:" is an e-mail all the same.
    const QString scheme = parts.scheme.toLower();
    if (scheme == QLatin1String("file")) {
        // With or without a host before the path, the path alone.
        const qsizetype slash = rest.indexOf(u'/');
        if (slash >= 0)
            rest = convertStringFromPercentEscapes(rest.mid(slash));
    } else if (scheme == QLatin1String("mailto")) {
        // The question mark ends the address, and the subject is taken from the first parameter:
        // "x?subject=Hi%20there" gives the address "x" and the subject "Hi there".
        const qsizetype question = rest.indexOf(u'?');
        if (question >= 0) {
            const QString first = rest.mid(question + 1).section(u'&', 0, 0);
            rest = rest.left(question);
            const qsizetype equals = first.indexOf(u'=');
            if (equals >= 0 && first.left(equals) == QLatin1String("subject"))
                parts.subject = convertStringFromPercentEscapes(first.mid(equals + 1));
        }
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // "page#a%20b" gives the address "page" and the anchor "a b". A bare "#" at the end is
        // dropped. The address keeps its escapes, since they are part of the URL the user edits.
        const qsizetype hash = rest.indexOf(u'#');
        if (hash >= 0) {
            const QString anchor = rest.mid(hash + 1);
            rest = rest.left(hash);
            if (!anchor.isEmpty())
                parts.anchor = convertStringFromPercentEscapes(anchor);
        }
    }
    parts.address = rest;
    return parts;
}

QString VXHyperlinkEditPanel::convertStringToPercentEscapes(const QString& text)
{
    // The text is encoded as UTF-8 first, so "é" becomes "%C3%A9" and a space "%20". The result is
    // plain ASCII, which makes the Latin-1 step lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, linkQueryLiterals()));
}

QString VXHyperlinkEditPanel::convertStringFromPercentEscapes(const QString& text)
{
    // The escapes are collected as bytes and decoded together, because one character may take
    // several: "%C3%A9" is two bytes and one "é". It is all or nothing: a "%" without two hex
    // digits after it, as in "100%", returns the text unchanged.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'%') {
            bytes.append(QString(c).toUtf8());
            continue;
        }
        if (i + 2 >= text.size() || !linkPanelIsHexDigit(text.at(i + 1)) || !linkPanelIsHexDigit(text.at(i + 2)))
            return text;
        bytes.append(char(text.mid(i + 1, 2).toInt(nullptr, 16)));
        i += 2;
    }
    // Surrogate pairs went in one half at a time: decode the whole again.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless makes a sequence cut off at the end count as an error. The conversion happens on
    // the assignment to the string, so the error has to be asked for after it; bytes that are not
    // UTF-8, such as "%E9" alone, give the original text back.
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? text : decoded;
}

// ---- the panel

pf::ui::Window* VXHyperlinkEditPanel::panel()
{
    // Built on first use. The control pointers are set by awakeFromNib(), so methods that touch
    // them call panel() before anything else.
    if (!panel_)
        awakeFromNib();
    return panel_.get();
}

pf::ui::View* VXHyperlinkEditPanel::viewOfMode(int32_t mode) const
{
    // Modes outside the known kinds give null, which setPanelMode() takes as "show nothing". The
    // pointer stays usable whether the view is in the host or waiting in kindViews_.
    return mode >= WebMode && mode <= FileMode ? kindView_[mode - 1] : nullptr;
}

// Builds the window: the kind pop-up above the fields of the kind, the
// shown text and the link check box below, OK and Cancel at the bottom;
// mirrored right to left.
void VXHyperlinkEditPanel::awakeFromNib()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Right to left, a rectangle is mirrored within its container, and the two containers differ
    // in width. A field at 90 and 330 wide in the host moves to 420 - 90 - 330 = 0, and its label
    // at 0 and 84 wide moves to 336.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kLinkPanelWidth - x - w : x, y, w, h);
    };
    auto placeInHost = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kHostWidth - x - w : x, y, w, h);
    };
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kLinkPanelWidth, kLinkPanelHeight), pf::ui::Window::Titled,
                                              VXLocalizedString("Hyperlink"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kLinkPanelWidth, kLinkPanelHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));

    content->addSubview(std::make_unique<VXLabelView>(place(20, 222, kLabelWidth - 14, 18), VXLocalizedString("Link to:"), 12, false));
    typePopup_ = static_cast<pf::ui::PopUpButton*>(
        content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(kFieldX + kHostX, 218, 200, 24))));
    for (const char* title : {"Web Page", "E-Mail", "File"})
        typePopup_->menu().addItemWithTitle(VXLocalizedString(title));
    typePopup_->action = [this](pf::ui::PopUpButton&) { typePopupAction(); };

    // Holds the view of one kind at a time; setPanelMode() swaps them.
    hostView_ = content->addSubview(std::make_unique<pf::ui::View>(place(kHostX, kHostY, kHostWidth, kHostHeight)));
    // Each kind: two rows of a label and a field (the file's second row is
    // its browse button).
    auto makeKindView = [&](const char* firstLabel, pf::ui::TextField*& first, const char* secondLabel,
                            pf::ui::TextField** second) {
        auto view = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, kHostWidth, kHostHeight));
        view->addSubview(std::make_unique<VXLabelView>(placeInHost(0, 42, kLabelWidth, 18), VXLocalizedString(firstLabel), 12, false));
        first = static_cast<pf::ui::TextField*>(
            view->addSubview(std::make_unique<pf::ui::TextField>(placeInHost(kFieldX, 38, kHostWidth - kFieldX, 24))));
        if (second) {
            view->addSubview(std::make_unique<VXLabelView>(placeInHost(0, 8, kLabelWidth, 18), VXLocalizedString(secondLabel), 12, false));
            *second = static_cast<pf::ui::TextField*>(
                view->addSubview(std::make_unique<pf::ui::TextField>(placeInHost(kFieldX, 4, kHostWidth - kFieldX, 24))));
        }
        return view;
    };
    kindViews_[0] = makeKindView("URL:", webURL_, "Anchor:", &webAnchor_);
    kindViews_[1] = makeKindView("Address:", emailAddress_, "Subject:", &emailSubject_);
    kindViews_[2] = makeKindView("Path:", filePath_, nullptr, nullptr);
    kindViews_[2]->addSubview(VXMakePanelButton(placeInHost(kHostWidth - 100, 4, 100, 24), VXLocalizedString("Choose..."), false,
                                                [this] { fileBrowseButton(); }));
    // kindViews_ gives up its pointer while a view is in the host, so the plain addresses are
    // noted here to find the view in either state.
    for (int i = 0; i < 3; ++i)
        kindView_[i] = kindViews_[i].get();
    for (pf::ui::TextField* field : {webURL_, webAnchor_, emailAddress_, emailSubject_, filePath_}) {
        field->didBeginEditing = [this, field] { editingField_ = field; };
        // Another field may already have begun editing when this one ends, so the note is cleared
        // only if it still names this field.
        field->didEndEditing = [this, field] {
            if (editingField_ == field)
                editingField_ = nullptr;
            synchronizeDisplayTextIfNeededForField(field);
        };
    }

    content->addSubview(std::make_unique<VXLabelView>(place(20, 112, kLabelWidth + 20, 18), VXLocalizedString("Display text:"), 12, false));
    auto display = std::make_unique<VXHooterView>(place(kHostX + kFieldX, 80, kHostWidth - kFieldX, 50));
    displayTextField_ = static_cast<VXHooterView*>(content->addSubview(std::move(display)));
    displayTextField_->setUsesFixedFrame(true);
    // From here on the field asks the panel for its styles, authors and commands.
    displayTextField_->setOwner(this);
    // The shown text of a link is one run of characters: its look may
    // change, nothing else may go in.
    VXHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = true;
    flags.partialCharacterAttributes = false;
    flags.allowEditingParagraphAttributes = false;
    flags.allowNormalInlines = false;
    flags.allowAutotitles = false;
    flags.allowTables = false;
    flags.allowCustomInlines = false;
    flags.allowMultipleParagraphs = false;
    flags.tabMovesToNextField = true;
    flags.singleLine = false;
    displayTextField_->setFlags(flags);
    displayTextField_->setEnabled(true);

    displayAsLinkCheckbox_ = static_cast<VXCheckboxButton*>(content->addSubview(
        std::make_unique<VXCheckboxButton>(place(kHostX + kFieldX, 52, 250, 22), VXLocalizedString("Display as link"))));

    content->addSubview(VXMakePanelButton(place(kLinkPanelWidth - 190, 14, 80, 24), VXLocalizedString("Cancel"), false,
                                          [this] { cancelButton(); }));
    content->addSubview(VXMakePanelButton(place(kLinkPanelWidth - 100, 14, 80, 24), VXLocalizedString("OK"), true,
                                          [this] { okButton(); }));
    VXAnswerReturnAndEscape(*panel_, [this] { okButton(); }, [this] { cancelButton(); });
    // The close button counts as Cancel. False keeps the window from closing by itself; ending the
    // modal run lets runPanelWithHyperlink() take it off the screen.
    panel_->shouldClose = [this] {
        cancelButton();
        return false;
    };
}

void VXHyperlinkEditPanel::setPanelMode(int32_t mode)
{
    panel();
    // The shown view must not be added a second time: its slot in kindViews_ is empty while it
    // stands in the host.
    if (mode == panelMode_)
        return;
    // Taking the view out hands its ownership back to its slot. This has to happen before
    // panelMode_ changes, as the old mode says which slot that is.
    if (pf::ui::View* previous = viewOfMode(panelMode_))
        kindViews_[panelMode_ - 1] = previous->removeFromSuperview();
    panelMode_ = mode;
    if (pf::ui::View* next = viewOfMode(mode)) {
        next->setFrame(hostView_->bounds());
        hostView_->addSubview(std::move(kindViews_[mode - 1]));
    }
    // Keeps the pop-up in step when the mode comes from a link and not from the user. Items count
    // from zero, so an item's index is its mode less one.
    typePopup_->selectItemAtIndex(viewOfMode(mode) ? mode - 1 : 0);
}

void VXHyperlinkEditPanel::typePopupAction()
{
    const int item = typePopup_->indexOfSelectedItem();
    // No selection, index -1, falls back to the web kind.
    setPanelMode(item <= 0 ? WebMode : item == 1 ? EmailMode : FileMode);
}

void VXHyperlinkEditPanel::setSurroundingCharacterAttributes(const pf::Dictionary* attributes)
{
    surroundingCharacterAttributes_ = attributes ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)) : nullptr;
}

pf::Ref<pf::AttributedString> VXHyperlinkEditPanel::preprocessText(const pf::AttributedString* text) const
{
    // The copy keeps the caller's text untouched. Null text stands for an empty one in the look of
    // the link's surroundings, so setSurroundingCharacterAttributes() has to be called before
    // this.
    pf::Ref<pf::MutableAttributedString> shown =
        text ? text->mutableCopy() : pf::MutableAttributedString::create(QString(), surroundingCharacterAttributes_);
    const bool wasEmpty = shown->length() == 0;
    // The end mark takes the attributes of the last character, so the text does not end in a
    // different look. postprocessText() takes the mark off again.
    pf::Ref<pf::Dictionary> last = wasEmpty ? surroundingCharacterAttributes_
                                            : pf::Ref<pf::Dictionary>(shown->attributesAtIndex(shown->length() - 1, nullptr));
    shown->appendAttributedString(pf::AttributedString::create(eotString(), last).get());
    // Typing into an empty text takes the look of the link's place.
    if (wasEmpty)
        shown->setAttributesRange(surroundingCharacterAttributes_, pf::makeRange(0, shown->length()));
    VXTrackChangesDisplayAdjusting adjusting;
    adjusting.text = shown.get();
    adjusting.mode = linkPanelShowChangesMode();
    return attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
        adjusting);
}

pf::Ref<pf::AttributedString> VXHyperlinkEditPanel::postprocessText(const pf::AttributedString* text,
                                                                    const VXTrackChangesDisplayMode* mode) const
{
    if (!text)
        return pf::AttributedString::create(QString(), nullptr);
    pf::Ref<pf::AttributedString> adjusted(const_cast<pf::AttributedString*>(text));
    // No adjustment is needed without a mode or when the wanted mode is the one preprocessText()
    // already applied. Modes are compared by value, not by address.
    if (mode && mode->value() != linkPanelShowChangesMode()->value()) {
        VXTrackChangesDisplayAdjusting adjusting;
        adjusting.text = text;
        adjusting.mode = mode;
        adjusted =
            attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
                adjusting);
    }
    pf::Ref<pf::MutableAttributedString> result = adjusted->mutableCopy();
    // Looked for after the adjustment, on the final text, and removed only if it is there. Left
    // in, the mark would become part of the link's text.
    if (result->length() > 0 && result->string().endsWith(eotString()))
        result->deleteCharactersInRange(pf::makeRange(result->length() - 1, 1));
    return result;
}

void VXHyperlinkEditPanel::setDisplayTextFromAddress(const QString& address)
{
    pf::Ref<pf::AttributedString> text = pf::AttributedString::create(address, surroundingCharacterAttributes_);
    displayTextField_->setText(preprocessText(text.get()).get());
}

void VXHyperlinkEditPanel::adjustToHyperlink(const VXHyperlink* link)
{
    panel();
    const VXHyperlinkURLParts parts = urlComponentsWithURLString(link ? link->urlString() : QString());
    const QString scheme = parts.scheme.toLower();
    const int32_t mode = scheme == QLatin1String("file") ? FileMode : scheme == QLatin1String("mailto") ? EmailMode : WebMode;
    displayTextSynthesized_ = false;
    setPanelMode(mode);
    // The fields of the other kinds are emptied as well; otherwise switching the pop-up would
    // bring up the values of an earlier link.
    for (pf::ui::TextField* field : {webURL_, webAnchor_, emailAddress_, emailSubject_, filePath_})
        field->setStringValue(QString());
    if (mode == WebMode) {
        webURL_->setStringValue(parts.scheme + QStringLiteral("://") + parts.address);
        webAnchor_->setStringValue(parts.anchor);
    } else if (mode == EmailMode) {
        emailAddress_->setStringValue(parts.address);
        emailSubject_->setStringValue(parts.subject);
    } else {
        filePath_->setStringValue(parts.address);
    }
    const pf::AttributedString* shown = link ? link->displayText() : nullptr;
    // A link with an address and no text shows its address, and the flag makes that text follow
    // later edits of the address. A text that came with the link leaves the flag off.
    if ((!shown || shown->length() == 0) && link && !link->urlString().isEmpty()) {
        // A web address still has its escapes, so they are decoded for reading. A file's path was
        // decoded when the URL was split, and a second pass would turn a file named "a%20b" into
        // "a b".
        setDisplayTextFromAddress(mode == WebMode ? convertStringFromPercentEscapes(parts.address) : parts.address);
        displayTextSynthesized_ = true;
    } else {
        displayTextField_->setText(preprocessText(shown).get());
    }
    displayAsLinkCheckbox_->setOn(link && link->displayAsLink());
}

pf::Ref<VXHyperlink> VXHyperlinkEditPanel::readLinkFromUIWithTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode)
{
    panel();
    QString url;
    if (panelMode_ == EmailMode) {
        url = QStringLiteral("mailto:") + emailAddress_->stringValue();
        // "A & B" becomes "A%20%26%20B", which reads back as one parameter. An empty subject adds
        // nothing to the address.
        const QString subject = emailSubject_->stringValue();
        // An "&" in the subject would start another parameter, and the
        // subject would come back cut there.
        if (!subject.isEmpty())
            url += QStringLiteral("?subject=") + convertStringToPercentEscapes(subject).replace(u'&', QLatin1String("%26"));
    } else if (panelMode_ == FileMode) {
        url = QStringLiteral("file://") + convertStringToPercentEscapes(filePath_->stringValue());
    } else {
        const QString typed = webURL_->stringValue();
        const qsizetype colon = typed.indexOf(u':');
        QString scheme = colon > 0 ? typed.left(colon) : QStringLiteral("http");
        QString address = colon >= 0 ? typed.mid(colon + 1) : typed;
        while (address.startsWith(u'/'))
            address.remove(0, 1);
        url = scheme + QStringLiteral("://") + address;
        const QString anchor = webAnchor_->stringValue();
        if (!anchor.isEmpty())
            url += u'#' + convertStringToPercentEscapes(anchor);
    }
    pf::Ref<pf::MutableAttributedString> field = displayTextField_->getText();
    pf::Ref<pf::AttributedString> shown = postprocessText(field.get(), mode);
    // The result is a new link that carries the original's identification, or 0 when there was
    // none.
    return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        shown.get(), url, displayAsLinkCheckbox_->isOn(), originalHyperlinkIdentification_);
}

void VXHyperlinkEditPanel::synchronizeDisplayTextIfNeededForField(pf::ui::TextField* field)
{
    // The anchor and the subject do not show in the display text, so the end of their editing
    // changes nothing.
    if (!field || (field != webURL_ && field != emailAddress_ && field != filePath_))
        return;
    if (field == webURL_) {
        // The URL field is tidied even when the display text does not follow it. Typed
        // "page#a%20b" leaves "page" here and puts "a b" into the anchor field; a bare "#" is cut
        // off and leaves the anchor as it was.
        QString typed = webURL_->stringValue();
        const QList<QUrl> found = detectURLs(typed);
        // When a URL is found in the typed text, the first one replaces the whole entry, in its
        // encoded form.
        if (!found.isEmpty())
            typed = found.first().toString(QUrl::FullyEncoded);
        const qsizetype hash = typed.indexOf(u'#');
        if (hash >= 0) {
            const QString anchor = typed.mid(hash + 1);
            typed = typed.left(hash);
            // The anchor field holds the anchor as read; it is escaped again
            // when the link is made.
            if (!anchor.isEmpty())
                webAnchor_->setStringValue(convertStringFromPercentEscapes(anchor));
        }
        webURL_->setStringValue(typed);
    }
    // A display text of the link's own stays; only one made from the address is made again.
    if (!displayTextSynthesized_)
        return;
    if (field == webURL_)
        setDisplayTextFromAddress(convertStringFromPercentEscapes(urlComponentsWithURLString(webURL_->stringValue()).address));
    else if (field == emailAddress_)
        setDisplayTextFromAddress(emailAddress_->stringValue());
    else
        setDisplayTextFromAddress(linkPanelLastPathComponent(filePath_->stringValue()));
}

// ---- actions

void VXHyperlinkEditPanel::okButton()
{
    // The address being typed counts as if its editing had ended.
    if (pf::ui::TextField* editing = std::exchange(editingField_, nullptr))
        synchronizeDisplayTextIfNeededForField(editing);
    // Set before the modal run is stopped, since runPanelWithHyperlink() reads it to tell OK from
    // Cancel.
    finishedOK_ = true;
    pf::ui::Application::shared()->stopModal(1);
}

void VXHyperlinkEditPanel::cancelButton()
{
    finishedOK_ = false;
    pf::ui::Application::shared()->stopModal(0);
}

void VXHyperlinkEditPanel::fileBrowseButton()
{
    const QString path = chooseFile ? chooseFile(panel_.get()) : QString();
    // An empty path means that nothing was chosen, or that no chooser is set, and the old path
    // stays.
    if (path.isEmpty())
        return;
    // Setting the value from code is followed by the same step as the end of typing, so a display
    // text made from the address follows the chosen file.
    filePath_->setStringValue(path);
    synchronizeDisplayTextIfNeededForField(filePath_);
}

bool VXHyperlinkEditPanel::hooterViewDoCommandBySelector(VXHooterView&, const QString& selector)
{
    // An unknown selector gives no command, which equals none of those tested below, and the
    // answer is false.
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    // The shown text holds one paragraph: Return answers the panel.
    if (command == VXCommand::InsertNewline || command == VXCommand::InsertLineBreak) {
        okButton();
        return true;
    }
    if (command == VXCommand::CancelOperation) {
        cancelButton();
        return true;
    }
    return false;
}

// ---- running

pf::Ref<VXHyperlink> VXHyperlinkEditPanel::runPanelWithHyperlink(const VXHyperlink* link, const VXHyperlinkEditContext& context)
{
    pf::ui::Window& window = *panel();
    // The context and the surrounding attributes are in place before the fields are filled,
    // because preparing the display text uses the attributes and the field may ask the panel for
    // its environment as soon as it has text.
    context_ = context;
    setSurroundingCharacterAttributes(context.surroundingCharacterAttributes);
    originalHyperlinkIdentification_ = link ? link->identification() : 0;
    adjustToHyperlink(link);
    // Undone after the modal run, so an early return put in between would leave the palettes
    // blocked.
    VXBlockAllManagersAndPalettes();
    finishedOK_ = false;
    editingField_ = nullptr;
    // The whole text is selected, so typing replaces it.
    displayTextField_->selectAll();
    VXCentreWindowOnMainScreen(window);
    window.makeKeyAndShowModally();
    displayTextField_->makeFirstResponder();
    // runModalForWindow() does not return until the panel is answered, so the hook is queued
    // beforehand to run once the modal loop turns. It is tested again there, as it may have been
    // cleared in the meantime.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(window);
    window.orderOut();
    VXUnblockAllManagersAndPalettes();
    // Read while the context is still set and after the window is hidden. Cancel gives null, which
    // differs from a link left unchanged.
    pf::Ref<VXHyperlink> result = finishedOK_ ? readLinkFromUIWithTrackChangesDisplayMode(context.displayMode) : nullptr;
    // Nothing lent for the run outlives it.
    context_ = VXHyperlinkEditContext();
    return result;
}

VXHooterView::HyperlinkEditor VXHyperlinkEditPanel::hyperlinkEditorForField(VXHooterView& field)
{
    // The callback keeps a plain pointer, so the field must outlive it. The environments are asked
    // for at each call and not when the callback is made, and each call runs a panel of its own.
    VXHooterView* owner = &field;
    return [owner](const VXHyperlink& link, const pf::Dictionary* characterAttributes) {
        VXHyperlinkEditContext context;
        context.surroundingCharacterAttributes = characterAttributes;
        context.styleEnvironment = owner->hooterViewStyleEnvironment();
        context.unarchiverEnvironment = owner->hooterViewUnarchiverEnvironment();
        context.snippetExpander = owner->snippetExpander();
        // The field itself stands in as the provider, so the display text gets the same change
        // author as the text around the link.
        context.trackChangesInfoProvider = owner;
        VXHyperlinkEditPanel panel;
        return panel.runPanelWithHyperlink(&link, context);
    };
}

// ---- what the shown-text field asks

VXDocumentStyleEnvironment* VXHyperlinkEditPanel::hooterViewUnarchiverEnvironment(VXHooterView&)
{
    // A context without an unarchiving environment of its own uses the one for styles.
    return context_.unarchiverEnvironment ? context_.unarchiverEnvironment : context_.styleEnvironment;
}

bool VXHyperlinkEditPanel::isBlocked(const VXChangeAuthor* author) const
{
    // No author, or no blocked author in the context, means not blocked.
    return author && context_.blockedChangeAuthor && author->isEqualToChangeAuthor(context_.blockedChangeAuthor);
}

std::optional<int> VXHyperlinkEditPanel::authorColorForChangeAuthorIDForHooterView(uint64_t authorID, VXHooterView&)
{
    // A blocked author, an unknown ID and an author without a color all give no color, as does a
    // context that cannot look authors up.
    VXChangeAuthor* author = context_.changeAuthorForID ? context_.changeAuthorForID(authorID) : nullptr;
    if (!author || isBlocked(author) || !author->color())
        return std::nullopt;
    return author->color()->value();
}

VXChangeAuthor* VXHyperlinkEditPanel::changeAuthor()
{
    VXChangeAuthor* author = context_.trackChangesInfoProvider ? context_.trackChangesInfoProvider->changeAuthor() : nullptr;
    // A blocked author is reported as none at all, so the field sees the same answer as without a
    // provider.
    return isBlocked(author) ? nullptr : author;
}
