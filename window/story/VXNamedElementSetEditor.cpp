/*
 * Edits a set of named elements as badges in a text field, with a completion list for typed text
 * and a question before a new element is created. The text itself holds the set: elementSet reads
 * it back each time, and lastElementSet_ is only the copy that tells a change of badges from mere
 * typing. Return turns the typed run into a badge; a name not known yet gives an element without a
 * represented object, which stays unconfirmed until the question is answered. The list and the
 * question are subviews of popupHost_, and without a host neither appears. The owner hears of
 * changes through elementOwner_.
 */
#include "window/story/VXNamedElementSetEditor.h"

#include "window/views/VXCommandTable.h"

#include "controls/drawing/VXControlDrawing.h"
#include "controls/images/VXControlImage.h"
#include "text-editing/typing/VXTextEditor.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "paragraph/drawing/VXStringDrawing.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kBadgeSize = 13;
constexpr double kLineHeight = 22;
constexpr double kInset = 4;

// VXTagBadgeWidth measures at size 1, so a result of 4 means 52 points here.
double badgeWidth(const QString& name) { return VXTagBadgeWidth(name, false, nullptr) * kBadgeSize; }

// The prompt is measured and drawn with these same attributes, at the badge's size, so text and
// badge line up.
pf::Ref<pf::Dictionary> promptAttributes()
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterFont::systemFont()), kCharacterMainFontKey);
    attributes->setObjectForKey(pf::Number::withDouble(kBadgeSize), kCharacterMainSizeKey);
    return attributes;
}

void fillRoundedBackground(pf::GraphicsContext& context, const pf::Rect& bounds, double white)
{
    const bool dark = pf::ui::Appearance::isDark();
    // The level is turned round for the dark appearance: 0.93 becomes 0.07. The gray of the frame
    // stays the same in both.
    const double level = dark ? 1 - white : white;
    // A one-point frame around the face.
    context.setFillColor(0.6, 0.6, 0.6, 1);
    context.fillRect(bounds);
    context.setFillColor(level, level, level, 1);
    context.fillRect(pf::insetRect(bounds, 1, 1));
}

} // namespace

// The names that match the typed text, one badge a row from the top; the
// highlighted row is the one the arrow keys chose.
class VXNamedElementCompletionListView : public pf::ui::View {
public:
    explicit VXNamedElementCompletionListView(pf::Ref<pf::Array> completions) : completions_(std::move(completions))
    {
        double widest = 0;
        for (uint64_t i = 0; i < completions_->count(); ++i)
            widest = std::max(widest, badgeWidth(static_cast<VXNamedElement*>(completions_->objectAtIndex(i))->name()));
        // The frame fits the widest badge and all rows with an inset of 4 on each side; three rows
        // give a height of 3 * 22 + 8 = 74.
        setFrame(pf::makeRect(0, 0, 8 + widest, double(completions_->count()) * kLineHeight + 8));
        setAccessibleName(VXLocalizedString("Completions"));
    }
    pf::Array* completions() const { return completions_.get(); }
    uint64_t selection() const { return selection_; }
    void setSelection(uint64_t selection)
    {
        if (selection != selection_) {
            selection_ = selection;
            setNeedsDisplay();
        }
    }
    // Counts rows down from the top while y grows upward. In a list of three, 74 high, row 0
    // starts at y = 74 - 4 - 22 = 48 and row 2 at y = 4.
    pf::Rect rectForCellAtIndex(uint64_t index) const
    {
        const pf::Rect b = bounds();
        return pf::makeRect(b.origin.x, pf::maxY(b) - kInset - kLineHeight * double(index + 1), b.size.width, kLineHeight);
    }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        context.saveGState();
        fillRoundedBackground(context, bounds(), 1);
        const bool dark = pf::ui::Appearance::isDark();
        for (uint64_t i = 0; i < completions_->count(); ++i) {
            const pf::Rect row = rectForCellAtIndex(i);
            // The highlight is filled before the badge is drawn, so the badge lies on top of it.
            if (i == selection_) {
                context.setFillColor(0.25, 0.45, 0.85, 1);
                context.fillRect(row);
            }
            VXDrawTagBadge(&context, static_cast<VXNamedElement*>(completions_->objectAtIndex(i))->name(), false, nullptr,
                           false, dark, kBadgeSize, row.origin.x + kInset, row.origin.y + 0.55 * kBadgeSize);
        }
        context.restoreGState();
    }
    // A press highlights its row; the arrow keys carry the choice.
    void mouseDown(const pf::ui::MouseEvent& event) override
    {
        const double fromTop = pf::maxY(bounds()) - kInset - event.location.y;
        // The sign is tested before the cast, since a negative value does not fit an unsigned
        // index. In a list 74 high, a press at y = 30 is 40 from the top and 40 / 22 gives row 1.
        // The text is not changed; the next arrow key moves on from this row.
        if (fromTop >= 0 && uint64_t(fromTop / kLineHeight) < completions_->count())
            setSelection(uint64_t(fromTop / kLineHeight));
    }

private:
    pf::Ref<pf::Array> completions_;
    // NotFound means that no row is highlighted and the field shows what was typed.
    uint64_t selection_ = pf::NotFound;
};

// "Create <token>?" with the new name as a badge, a cancel and a create
// button at the trailing end.
class VXNamedElementCreationDialogView : public pf::ui::View {
public:
    VXNamedElementCreationDialogView(QString elementName, std::function<void(bool)> completion)
        : elementName_(std::move(elementName)), completion_(std::move(completion))
    {
        const QString prompt = VXLocalizedString("Create <token>?");
        const qsizetype token = prompt.indexOf(QStringLiteral("<token>"));
        // A prompt that lost its placeholder shows as it is, without a badge.
        before_ = token < 0 ? prompt : prompt.left(token);
        // The 7 is the length of "<token>". The placeholder may stand anywhere in the translated
        // prompt, so either part can be empty.
        after_ = token < 0 ? QString() : prompt.mid(token + 7);
        hasBadge_ = token >= 0;
        const auto attributes = promptAttributes();
        const double width = sizeAsTarsinStringWithAttributes(before_, attributes.get()).width
                             + (hasBadge_ ? badgeWidth(elementName_) : 0)
                             + sizeAsTarsinStringWithAttributes(after_, attributes.get()).width;
        // The 48 covers the leading inset of 4, two buttons of 16, the gap and trailing margin of
        // 4 each, and 4 more between the text and the buttons.
        setFrame(pf::makeRect(0, 0, std::ceil(width + 48), std::ceil(kLineHeight + 8)));
        setAccessibleName(before_ + elementName_ + after_);
    }
    const QString& elementName() const { return elementName_; }
    // The badge's distance from the view's leading edge.
    double tokenOffset() const
    {
        // This must match the x at which drawRect puts the badge, because the editor uses it to
        // lay the dialog's badge under the field's.
        return kInset + sizeAsTarsinStringWithAttributes(before_, promptAttributes().get()).width;
    }
    pf::Rect createButtonRect() const
    {
        const pf::Rect b = bounds();
        // In a view 200 wide and 30 high this gives x = 180 and y = 6; the cancel button, 4
        // further in, starts at 160. Drawing and mouse handling both use these rectangles, so they
        // stay in step.
        return pf::makeRect(std::round(pf::maxX(b) - 4 - 16), std::round(pf::midY(b) - 8) - 1, 16, 16);
    }
    pf::Rect cancelButtonRect() const
    {
        pf::Rect r = createButtonRect();
        r.origin.x = std::round(r.origin.x - 4 - 16);
        return r;
    }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        context.saveGState();
        fillRoundedBackground(context, bounds(), 0.93);
        const auto attributes = promptAttributes();
        const bool dark = pf::ui::Appearance::isDark();
        const pf::Size beforeSize = sizeAsTarsinStringWithAttributes(before_, attributes.get());
        const double y = pf::midY(bounds()) - beforeSize.height / 2;
        double x = kInset;
        drawAsTarsinStringInRectContextAttributes(before_, pf::makeRect(x, y, beforeSize.width + 1, beforeSize.height),
                                                  &context, attributes.get());
        x += beforeSize.width;
        if (hasBadge_) {
            VXDrawTagBadge(&context, elementName_, false, nullptr, false, dark, kBadgeSize, x, pf::midY(bounds()) - 0.3 * kBadgeSize);
            x += badgeWidth(elementName_);
        }
        const pf::Size afterSize = sizeAsTarsinStringWithAttributes(after_, attributes.get());
        drawAsTarsinStringInRectContextAttributes(after_, pf::makeRect(x, y, afterSize.width + 1, afterSize.height), &context,
                                                  attributes.get());
        const QString suffix = dark ? QStringLiteral("~dark") : QString();
        // An image that cannot be found is left out, and its button still answers to a press.
        if (const auto ok = VXControlImage::named("icon_11_ok" + suffix))
            ok->drawInRect(context, pf::insetRect(createButtonRect(), 2.5, 2.5));
        if (const auto cancel = VXControlImage::named("icon_11_delete" + suffix))
            cancel->drawInRect(context, pf::insetRect(cancelButtonRect(), 2.5, 2.5));
        context.restoreGState();
    }
    void mouseDown(const pf::ui::MouseEvent& event) override
    {
        const auto inside = [&](const pf::Rect& r) {
            return event.location.x >= r.origin.x && event.location.x < pf::maxX(r) && event.location.y >= r.origin.y
                   && event.location.y < pf::maxY(r);
        };
        // The answer may take this view away: the completion runs last.
        const std::function<void(bool)> completion = completion_;
        // The local copy is called and not the member, so the function object survives even if the
        // answer destroys this view. A press outside both buttons does nothing.
        if (inside(createButtonRect()))
            completion(true);
        else if (inside(cancelButtonRect()))
            completion(false);
    }

private:
    QString elementName_;
    QString before_;
    QString after_;
    bool hasBadge_ = true;
    std::function<void(bool)> completion_;
};

VXHooterViewFlags VXNamedElementSetEditor::defaultFlags() { return VXHooterViewFlags::badgeLine(); }

VXNamedElementSetEditor::VXNamedElementSetEditor(const pf::Rect& frame) : VXHooterView(frame)
{
    // The badges need their glypher factory before any element is shown; repeated calls do
    // nothing.
    VXNamedElement::registerAsElementGlypher();
    setFlags(defaultFlags());
    // An empty array and not null, so that typing into a field without badges compares as equal
    // and is not reported as a change of the set.
    lastElementSet_ = pf::MutableArray::create();
    elementRepertoire_ = pf::MutableArray::create();
}

// The list and the question are the host's views: the host takes them
// down with the field.
VXNamedElementSetEditor::~VXNamedElementSetEditor() = default;

// Typed characters are not part of the set, so it can lag behind what the user sees until Return
// is pressed.
pf::Ref<pf::Array> VXNamedElementSetEditor::elementSet() const
{
    return VXNamedElementsInTokenString(getText().get(), nullptr);
}

// Counts the badges before the caret: after two badges and two typed letters the character offset
// is 4 and the result is 2.
uint64_t VXNamedElementSetEditor::caretTokenIndex() const
{
    uint64_t offset = selectedRange().location;
    VXNamedElementsInTokenString(getText().get(), &offset);
    return offset;
}

void VXNamedElementSetEditor::placeCaretAtTokenIndex(uint64_t index)
{
    // The index is used directly as a character offset, which holds for text of badges alone.
    // Without an editor there is no caret to place.
    if (editor())
        editor()->setSelectedRange(pf::makeRange(index, 0));
}

void VXNamedElementSetEditor::setElementSet(const pf::Array* elements)
{
    // The caret is read before setText replaces the text it refers to.
    uint64_t index = caretTokenIndex();
    pf::Ref<pf::AttributedString> text = VXNamedElementTokenString(elements, &index);
    // This is set before setText, so that a change notice for the new text finds no difference and
    // the owner is not told of a set given from outside. The copy keeps later changes to the
    // caller's array out of that comparison.
    lastElementSet_ = elements ? pf::Ref<pf::Array>(elements->mutableCopy()) : pf::Ref<pf::Array>(pf::MutableArray::create());
    setText(text.get());
    placeCaretAtTokenIndex(index);
}

pf::Ref<VXNamedElement> VXNamedElementSetEditor::matchElementForStringCreate(const QString& string, bool create) const
{
    // Case is ignored but accents are not: "jose" does not match "José" here, although completion
    // offers it.
    const QString wanted = string.toLower();
    const pf::Ref<pf::Array> chosen = elementSet();
    // The repertoire comes first, so an element known there wins over one of the same name that is
    // only in the field.
    for (const pf::Array* list : {elementRepertoire_.get(), chosen.get()})
        for (uint64_t i = 0; list && i < list->count(); ++i) {
            auto* element = static_cast<VXNamedElement*>(list->objectAtIndex(i));
            if (element->name().toLower() == wanted)
                return pf::Ref<VXNamedElement>(element);
        }
    // The new element keeps the spelling as typed and has no represented object, which marks it as
    // unconfirmed.
    return create ? VXNamedElement::namedElementWithNameRepresentedObject(string, nullptr) : nullptr;
}

pf::Ref<pf::Array> VXNamedElementSetEditor::completionOptionsSetForString(const QString& string) const
{
    pf::Ref<pf::Array> chosen = elementSet();
    std::vector<VXNamedElement*> found;
    // The limit applies while searching, before the sort: the first matches in repertoire order
    // are kept and then put in alphabetical order. Elements already in the field are left out and
    // do not count toward it.
    for (uint64_t i = 0; elementRepertoire_ && i < elementRepertoire_->count() && found.size() < kCompletionLimit; ++i) {
        auto* element = static_cast<VXNamedElement*>(elementRepertoire_->objectAtIndex(i));
        if (!chosen->containsObject(element) && element->evaluatePartialNameString(string))
            found.push_back(element);
    }
    // Null stands for no matches; displayCompletionsTypedOptionRange then leaves the list closed.
    if (found.empty())
        return nullptr;
    std::stable_sort(found.begin(), found.end(), [](const VXNamedElement* a, const VXNamedElement* b) {
        return a->name().localeAwareCompare(b->name()) < 0;
    });
    auto result = pf::MutableArray::create();
    for (VXNamedElement* element : found)
        result->addObject(pf::Ref<pf::Object>(element));
    return result;
}

pf::Array* VXNamedElementSetEditor::shownCompletions() const { return completionList_ ? completionList_->completions() : nullptr; }

uint64_t VXNamedElementSetEditor::completionSelection() const
{
    return completionList_ ? completionList_->selection() : pf::NotFound;
}

QString VXNamedElementSetEditor::creationDialogElementName() const
{
    return creationDialog_ ? creationDialog_->elementName() : QString();
}

pf::Point VXNamedElementSetEditor::hostPointBelowRange(pf::Range range) const
{
    // The rectangle of the text in the field, then the host's coordinates.
    const pf::Rect inField = rectForFineRange(range);
    // The x comes from the text and the y is the field's lower edge. Both callers return before
    // this when there is no host.
    const pf::Point corner = convertPointToView(pf::makePoint(inField.origin.x, 0), popupHost_);
    return corner;
}

void VXNamedElementSetEditor::displayCompletionsTypedOptionRange(const pf::Array* completions, const QString& typed,
                                                                 pf::Range range)
{
    // The old list goes first even when nothing new will be shown, so no stale matches stay on
    // screen and there is at most one list.
    abortCompletionsDisplay();
    if (!completions || completions->count() == 0 || !popupHost_)
        return;
    // Kept so that the arrow keys can bring the typed text back after showing completions in its
    // place.
    typedOption_ = typed;
    auto list = std::make_unique<VXNamedElementCompletionListView>(pf::Ref<pf::Array>(completions->mutableCopy()));
    const pf::Point below = hostPointBelowRange(range);
    pf::Rect frame = list->frame();
    // The origin is the lower left corner, so the height is taken off to hang the list from the
    // point: with the point at y = 300 and a list 74 high, it starts at 226.
    frame.origin = pf::makePoint(below.x, below.y - frame.size.height);
    list->setFrame(frame);
    completionList_ = static_cast<VXNamedElementCompletionListView*>(popupHost_->addSubview(std::move(list)));
}

void VXNamedElementSetEditor::abortCompletionsDisplay()
{
    if (completionList_)
        completionList_->removeFromSuperview();
    completionList_ = nullptr;
}

// Steps through the rows with one extra stop that stands for the typed text. With three rows,
// going down gives 0, 1, 2, none, 0, and going up from none gives 2. The list must be showing; it
// is never opened empty, so count - 1 does not wrap.
void VXNamedElementSetEditor::moveCompletionSelection(bool down)
{
    const uint64_t count = completionList_->completions()->count();
    const uint64_t current = completionList_->selection();
    uint64_t next;
    if (current == pf::NotFound)
        next = down ? 0 : count - 1;
    else if (down)
        next = current + 1 < count ? current + 1 : pf::NotFound;
    else
        next = current > 0 ? current - 1 : pf::NotFound;
    completionList_->setSelection(next);
    applyCompletion(next == pf::NotFound ? nullptr
                                         : static_cast<VXNamedElement*>(completionList_->completions()->objectAtIndex(next)));
}

void VXNamedElementSetEditor::applyCompletion(VXNamedElement* element)
{
    // The chosen name, or back to what was typed, in place of the typed run.
    const QString replacement = element ? element->name() : typedOption_;
    pf::Ref<pf::MutableAttributedString> text = getText();
    // The run is looked up anew each time, because the last completion put in may differ in length
    // from the typed text.
    const pf::Range typed = VXNamedElementTypedRange(text.get());
    if (typed.location == pf::NotFound)
        return;
    pf::Ref<pf::Dictionary> attributes = text->attributesAtIndex(typed.location, nullptr);
    text->replaceCharactersInRangeWithAttributedString(typed, pf::AttributedString::create(replacement, attributes).get());
    // Without this flag the change notice would look up completions for the name just put in and
    // replace the list the user is stepping through.
    applyingCompletion_ = true;
    setText(text.get());
    // Here the argument is a plain character offset: "Jo" at 1 replaced by "Joanna" puts the caret
    // at 1 + 6 = 7, after the name.
    placeCaretAtTokenIndex(typed.location + uint64_t(replacement.size()));
    applyingCompletion_ = false;
}

void VXNamedElementSetEditor::displayNewElementDialogForElement(VXNamedElement* element)
{
    dismissNewElementCreationDialog();
    if (!popupHost_ || !element)
        return;
    // The dialog knows only the name, so the element itself is held here until the answer comes.
    pendingElement_ = pf::Ref<VXNamedElement>(element);
    auto dialog = std::make_unique<VXNamedElementCreationDialogView>(
        element->name(), [this](bool create) { create ? confirmNewElement() : cancelNewElement(); });
    // The dialog's badge over the field's.
    pf::Ref<pf::Array> elements = elementSet();
    const uint64_t index = elements->indexOfObject(element);
    // The index serves as a character offset, so the text must already be rebuilt as badges alone
    // when this is called.
    const pf::Point below = hostPointBelowRange(pf::makeRange(index == pf::NotFound ? 0 : index, 1));
    pf::Rect frame = dialog->frame();
    // The shift puts the two badges one under the other: with the field's badge at 120 and a token
    // offset of 50 the dialog starts at 70. It does not start left of the host's edge.
    frame.origin = pf::makePoint(std::max(0.0, below.x - dialog->tokenOffset()), below.y - frame.size.height);
    dialog->setFrame(frame);
    creationDialog_ = static_cast<VXNamedElementCreationDialogView*>(popupHost_->addSubview(std::move(dialog)));
}

// Takes the question down without answering it: pendingElement_ is left for confirmNewElement and
// cancelNewElement to deal with.
void VXNamedElementSetEditor::dismissNewElementCreationDialog()
{
    if (!creationDialog_)
        return;
    // A press on its own button may be what dismisses it: the view goes
    // once that press is over.
    std::shared_ptr<pf::ui::View> gone(creationDialog_->removeFromSuperview());
    creationDialog_ = nullptr;
    // The callback does nothing but hold the view; the view is released with it. Without an
    // application the view goes when this function returns.
    if (pf::ui::Application* application = pf::ui::Application::shared())
        application->performLater([gone] {});
}

void VXNamedElementSetEditor::confirmNewElement()
{
    // The element is copied out and the dialog state cleared before the owner is called, so the
    // owner's code finds no question still open.
    pf::Ref<VXNamedElement> element = pendingElement_;
    dismissNewElementCreationDialog();
    pendingElement_ = nullptr;
    if (!element)
        return;
    // The owner is asked to create the item before it hears that the set changed. The pointer is
    // tested again afterwards because the owner's own code has run in between.
    if (elementOwner_)
        elementOwner_->namedElementSetEditorCreateItemForElement(*this, element.get());
    if (elementOwner_)
        elementOwner_->namedElementSetEditorChanged(*this);
}

void VXNamedElementSetEditor::cancelNewElement()
{
    dismissNewElementCreationDialog();
    pendingElement_ = nullptr;
    removeUnconfirmedElements();
}

// Rebuilds the text from the elements that have a represented object. All others go, not only the
// one in question, and so do characters typed but not yet turned into a badge.
void VXNamedElementSetEditor::removeUnconfirmedElements()
{
    uint64_t index = caretTokenIndex();
    pf::Ref<pf::Array> elements = elementSet();
    auto kept = pf::MutableArray::create();
    for (uint64_t i = 0; i < elements->count(); ++i) {
        auto* element = static_cast<VXNamedElement*>(elements->objectAtIndex(i));
        if (element->representedObject())
            kept->addObject(pf::Ref<pf::Object>(element));
        else if (i < index)
            --index;
    }
    // The same text means that there was nothing to remove, so the field is left alone and the
    // owner is not called.
    if (VXNamedElementTokenString(kept.get(), nullptr)->string() == getText()->string())
        return;
    setElementSet(kept.get());
    // setElementSet restores the caret from the old text, so it is placed again for the shorter
    // list, at most just before the end mark.
    placeCaretAtTokenIndex(std::min<uint64_t>(index, kept->count()));
    if (elementOwner_)
        elementOwner_->namedElementSetEditorChanged(*this);
}

// Tells typing from a change of badges by comparing the elements in the text with lastElementSet_.
// After a badge "Anna", typing "Jo" leaves the elements equal and leads to completions for "Jo";
// deleting the badge makes them differ and the owner is told.
void VXNamedElementSetEditor::hooterViewTextDidChange()
{
    if (applyingCompletion_)
        return;
    // Editing on while the question is open counts as a cancel. The text is read only after this,
    // since cancelling may rebuild it.
    if (creationDialog_)
        cancelNewElement();
    pf::Ref<pf::MutableAttributedString> text = getText();
    pf::Ref<pf::Array> elements = VXNamedElementsInTokenString(text.get(), nullptr);
    if (VXObjectsOrNilsEqual(elements.get(), lastElementSet_.get())) {
        // Only typing: the completions of the typed text.
        const pf::Range typed = VXNamedElementTypedRange(text.get());
        if (typed.location == pf::NotFound) {
            abortCompletionsDisplay();
            return;
        }
        const QString typedString = text->string().mid(qsizetype(typed.location), qsizetype(typed.length));
        pf::Ref<pf::Array> completions = completionOptionsSetForString(typedString);
        displayCompletionsTypedOptionRange(completions.get(), typedString, typed);
        return;
    }
    abortCompletionsDisplay();
    // The new set is recorded before the owner is called, so a further notice during that call
    // does not report the same change again.
    lastElementSet_ = elements;
    if (elementOwner_)
        elementOwner_->namedElementSetEditorChanged(*this);
}

bool VXNamedElementSetEditor::hooterViewDoCommandBySelector(const QString& selector)
{
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    if (command == VXCommand::InsertNewline) {
        // While the question is open, Return gives the answer "create" and does not touch the
        // typed text.
        if (creationDialog_) {
            confirmNewElement();
            return true;
        }
        abortCompletionsDisplay();
        pf::Ref<pf::MutableAttributedString> text = getText();
        const pf::Range typed = VXNamedElementTypedRange(text.get());
        if (typed.location != pf::NotFound) {
            // Spaces around the name are dropped. A run of spaces alone gives no match, and the
            // rebuilt text then simply lacks it.
            const QString typedString = text->string().mid(qsizetype(typed.location), qsizetype(typed.length)).trimmed();
            uint64_t index = typed.location;
            // The character offset becomes the number of badges before the run. For badge A, "jo",
            // badge B it is 1, so the match goes between them and the caret ends at 2, after the
            // new badge.
            pf::Ref<pf::Array> elements = VXNamedElementsInTokenString(text.get(), &index);
            pf::Ref<pf::MutableArray> list = elements->mutableCopy();
            pf::Ref<VXNamedElement> match = typedString.isEmpty() ? nullptr : matchElementForStringCreate(typedString, true);
            // A name already in the field is not added twice; its typed text still disappears with
            // the rebuild.
            if (match && !list->containsObject(match.get())) {
                list->insertObjectAtIndex(pf::Ref<pf::Object>(match), index);
                ++index;
            }
            if (VXNamedElementTokenString(list.get(), nullptr)->string() != text->string()) {
                setElementSet(list.get());
                placeCaretAtTokenIndex(index);
                // The question opens after setElementSet for two reasons: it is placed by the new
                // badge, and a text change while it is open would cancel it.
                if (match && !match->representedObject())
                    displayNewElementDialogForElement(match.get());
                // The owner is told at once, even with the question still open, so it can meet an
                // element that has no represented object yet.
                if (elementOwner_)
                    elementOwner_->namedElementSetEditorChanged(*this);
                return true;
            }
        }
    } else if ((command == VXCommand::MoveDown || command == VXCommand::MoveUp) && completionList_) {
        // The arrow keys are taken only while the list is showing; otherwise they go on to
        // VXHooterView.
        moveCompletionSelection(command == VXCommand::MoveDown);
        return true;
    } else if (command == VXCommand::CancelOperation && creationDialog_) {
        cancelNewElement();
        return true;
    }
    return VXHooterView::hooterViewDoCommandBySelector(selector);
}

void VXNamedElementSetEditor::hooterViewDidLoseFocus()
{
    abortCompletionsDisplay();
    pf::Ref<pf::Array> elements = elementSet();
    // Characters typed but not confirmed with Return are dropped on leaving the field. The
    // elements stay the same, so the owner is not called, and text without such characters is not
    // set again.
    if (VXNamedElementTokenString(elements.get(), nullptr)->string() != getText()->string())
        setElementSet(elements.get());
    VXHooterView::hooterViewDidLoseFocus();
}
