/*
 * Lets the person choose what a cross-reference points to and how it reads. The constructor walks
 * the main text once and fills targets_ with headings, bookmarks, pictures and equations, then
 * adds the laid-out targets, identifiers that references alone name and a row for a new one.
 * shown_ holds the indexes into targets_ that pass the filters; a list row goes through it, while
 * row_ is an index into targets_ itself. selectTarget brings the ID field, the format choices and
 * the preview in line with the row. ok() checks the answer and finish() records it, after which
 * chosenTarget, chosenTargetID and chosenFormat give the result.
 */
#include "window/sheets/VXCrossReferenceDialog.h"

#include "window/sheets/VXPageNumberTextsPanel.h"
#include "window/sheets/VXReferenceFormatText.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/images/VXControlImage.h"
#include "controls/images/VXImageBuilders.h"
#include "controls/markers/VXMarkerFilter.h"
#include "controls/panels/VXModalGetterPanels.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXStaticTextView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXImageDecoding.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "libraries/xrefformats/VXXrefFormatManager.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXReference.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "window/outline/VXOutlineItem.h"
#include "window/story/VXStoryBrowserSupport.h"
#include "window/story/VXStoryElementView.h"

#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <QFileInfo>

#include <algorithm>

namespace {
constexpr double kCrossReferenceWidth = 480;
constexpr double kCrossReferenceHeight = 500;
// A title shows this much of itself in its row.
constexpr qsizetype kCrossReferenceLabelLength = 80;
// The cross-reference map's kinds of laid-out target.
constexpr int32_t kLaidOutBookmark = 3;
constexpr int32_t kLaidOutAutotitle = 4;
// The upper end of the range that addLaidOutTargets takes over; 5, 6 and 7 all become picture
// targets there.
constexpr int32_t kLaidOutFloating = 7;

QString plainText(QString text)
{
    // The end of text and the object characters are no part of the words.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0xF000 && c.unicode() <= 0xF8FF); });
    // Blanks are joined before the cut, so runs of them do not use up the 80 characters. A longer
    // title comes out as 81 characters, the ellipsis included.
    text = text.simplified();
    return text.size() > kCrossReferenceLabelLength ? text.left(kCrossReferenceLabelLength) + QChar(0x2026) : text;
}

QString plainTitle(const pf::AttributedString* title) { return plainText(title ? title->string() : QString()); }

// The marker of the run at the offset, or else the first one its paragraph has.
int32_t paragraphMarker(const pf::AttributedString* text, uint64_t offset, const pf::Dictionary* attributes)
{
    // A value of 0 stands for no marker, here and in the walk below.
    if (const int32_t marker = VXAttributeEnumValue(attributes->objectForKey(kMarkerKey)))
        return marker;
    const pf::Range paragraph = rangeOfParagraphAtOffset(text, offset);
    if (paragraph.location == pf::NotFound)
        return 0;
    for (uint64_t i = paragraph.location; i < pf::maxRange(paragraph);) {
        pf::Range run;
        if (const int32_t marker = VXAttributeEnumValue(text->attributeAtIndex(kMarkerKey, i, &run)))
            return marker;
        // Goes on by whole runs, but by one character at least, so that an empty run cannot hold
        // the loop in place.
        i = std::max(i + 1, pf::maxRange(run));
    }
    return 0;
}

std::shared_ptr<const VXControlImage> tagIconOf(const pf::Object* object)
{
    // Null when the object has no tag icon; the row is then drawn without a trailing image.
    VXImage* image = VXOutlineTagIcon(object);
    return image ? VXControlImageWithImage(pf::Ref<VXImage>(image)) : nullptr;
}

void warn(pf::ui::Window* over, const QString& message, const QString& informative)
{
    pf::ui::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(over);
}
} // namespace

// The targets the main text's own lines do not hold, by identifier: a
// bookmark, heading or picture in a note, a table cell, a header or a text
// box is offered as the layout knows it, its title being its identifier.
void VXCrossReferenceDialog::addLaidOutTargets(std::vector<LaidOutTarget> laidOut)
{
    // These targets have no offset in the main text, so their identifiers give the order of their
    // rows.
    std::sort(laidOut.begin(), laidOut.end(),
              [](const LaidOutTarget& a, const LaidOutTarget& b) { return QString::localeAwareCompare(a.targetID, b.targetID) < 0; });
    for (const LaidOutTarget& each : laidOut) {
        // The search covers the rows this loop has added as well, so an identifier that comes
        // twice in laidOut gets one row.
        const bool listed = std::any_of(targets_.begin(), targets_.end(),
                                        [&](const Target& target) { return target.targetID == each.targetID; });
        if (listed || each.targetID.isEmpty() || each.itemType < kLaidOutBookmark || each.itemType > kLaidOutFloating)
            continue;
        const QString shown = each.targetID.left(kCrossReferenceLabelLength);
        if (each.itemType == kLaidOutBookmark)
            targets_.push_back({false, pf::NotFound, each.targetID, VXLocalizedString("Bookmark") + QStringLiteral(": ") + shown, false,
                                Target::Bookmark});
        else if (each.itemType == kLaidOutAutotitle)
            targets_.push_back({true, pf::NotFound, each.targetID, VXLocalizedString("Auto-Title") + QStringLiteral(": ") + shown});
        else
            targets_.push_back({false, pf::NotFound, each.targetID, VXLocalizedString("Picture") + QStringLiteral(": ") + shown, false,
                                Target::Picture});
    }
}

std::vector<pf::Ref<VXReferenceFormat>> VXCrossReferenceDialog::formatsForAutotitles(bool autotitle)
{
    // kPageFormat is an index into this list, so the order of the factory formats and that
    // constant must stay in step.
    const std::vector<pf::Ref<VXReferenceFormat>>& all = VXXrefFormatManager::factoryFormats();
    return autotitle ? all : std::vector<pf::Ref<VXReferenceFormat>>{all[kPageFormat]};
}

VXCrossReferenceDialog::VXCrossReferenceDialog(const pf::AttributedString* mainText, const VXAutotitleConfiguration* configuration,
                                               std::function<bool(const QString&)> isFree, const VXReference* editing,
                                               std::vector<LaidOutTarget> laidOut)
    : isFree_(std::move(isFree)), mainText_(mainText)
{
    // Counted over the whole text, titled ones included: an untitled picture after two titled ones
    // is shown as image #3.
    uint64_t pictures = 0, equations = 0;
    std::vector<QString> referenced;   // the identifiers the references name, in their order
    for (uint64_t i = 0; mainText && i < mainText->length();) {
        pf::Range run;
        pf::Dictionary* attributes = mainText->attributesAtIndexLongestEffectiveRangeInRange(i, &run, pf::makeRange(0, mainText->length()));
        // A reference is no target itself. Its identifier is kept until all targets are known, to
        // find the identifiers that nothing carries.
        if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey))) {
            if (!reference->xRefTargetID().isEmpty())
                referenced.push_back(reference->xRefTargetID());
        } else if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey))) {
            // Without a configuration, or when it does not know the stream, the label uses the
            // general word in place of the stream's name.
            VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
            const QString kind = stream && !stream->identification().isEmpty() ? stream->name() : VXLocalizedString("Auto-Title");
            targets_.push_back({true, i, autotitle->xRefTargetID(), kind + QStringLiteral(": ") + plainTitle(autotitle->attributedTitle().get())});
        } else if (auto* bookmark = pf::as<VXBookmark>(attributes->objectForKey(kInlineBookmarkKey))) {
            // A bookmark without an identifier gets no row, while headings, pictures and equations
            // without one are listed and get a proposed identifier when selected.
            if (!bookmark->xRefTargetID().isEmpty())
                targets_.push_back({false, i, bookmark->xRefTargetID(), VXLocalizedString("Bookmark") + QStringLiteral(": ") + bookmark->xRefTargetID().left(kCrossReferenceLabelLength),
                                    false, Target::Bookmark});
        } else if (auto* image = pf::as<VXInlineImage>(attributes->objectForKey(kInlineElementObjectKey))) {
            // Pictures and equations in the lines, numbered by kind as they come.
            const bool equation = image->isEquation();
            const uint64_t number = ++(equation ? equations : pictures);
            const QString title = plainText(image->imageTitle());
            const QString shown = !title.isEmpty() ? title
                                  : equation      ? VXLocalizedStringWithFormat("equation #%ld", long(number))
                                                  : VXLocalizedStringWithFormat("image #%ld", long(number));
            targets_.push_back({false, i, image->xRefTargetID(),
                                (equation ? VXLocalizedString("Equation") : VXLocalizedString("Picture")) + QStringLiteral(": ") + shown, false,
                                equation ? Target::Equation : Target::Picture});
        }
        // True when this pass has added a row: offsets rise from pass to pass, so a row with
        // offset i cannot stem from an earlier run.
        if (!targets_.empty() && targets_.back().offset == i && targets_.back().kind != Target::Virtual && !targets_.back().object) {
            Target& added = targets_.back();
            added.object = pf::Ref<pf::Object>(attributes->objectForKey(added.isAutotitle              ? kInlineAutotitleKey
                                                                        : added.kind == Target::Bookmark ? kInlineBookmarkKey
                                                                                                         : kInlineElementObjectKey));
            // Kept with the row, so that filtering and underlining need not search the paragraph
            // again.
            added.marker = paragraphMarker(mainText, i, attributes);
            if (!added.tagIcon && added.kind != Target::Picture && added.kind != Target::Equation)
                added.tagIcon = tagIconOf(added.isAutotitle ? attributes->objectForKey(kInlineAutotitleKey)
                                                            : attributes->objectForKey(kInlineBookmarkKey));
        }
        i = std::max(i + 1, pf::maxRange(run));
    }
    // Must come before the references are compared with the targets: a bookmark in a note or table
    // cell would otherwise be listed as virtual.
    addLaidOutTargets(std::move(laidOut));
    // What references name and no target takes: chosen again from the list,
    // as a typed identifier that is in use is refused.
    for (const QString& identifier : referenced) {
        // The rows added by this loop are searched too, so an identifier named by several
        // references is listed once.
        const bool known = std::any_of(targets_.begin(), targets_.end(), [&](const Target& target) { return target.targetID == identifier; });
        if (!known)
            targets_.push_back({false, 0, identifier,
                                VXLocalizedString("Virtual Target") + QStringLiteral(": ") + identifier.left(kCrossReferenceLabelLength), false,
                                Target::Virtual});
    }
    // The row where a new one is typed into the target ID field.
    targets_.push_back({false, 0, QString(), VXLocalizedString("Virtual Target") + QChar(0x2026), false, Target::Virtual});
    // An index into targets_, not a list row. The two agree as long as the list shows every
    // target, as selectTarget at the end of the constructor needs.
    int64_t editedRow = -1;
    if (editing) {
        const auto found = std::find_if(targets_.begin(), targets_.end(),
                                        [&](const Target& target) { return target.targetID == editing->xRefTargetID(); });
        // An edited reference met in the walk has had its identifier listed above, if need be as
        // virtual, so this row is for a reference that lies elsewhere, such as in a note.
        if (found == targets_.end()) {
            // Kept as it is unless another target is chosen.
            targets_.push_back({false, 0, editing->xRefTargetID(),
                                VXLocalizedString("Missing Target") + QStringLiteral(": ") + editing->xRefTargetID().left(kCrossReferenceLabelLength),
                                true, Target::Missing});
            editedRow = int64_t(targets_.size()) - 1;
        } else {
            editedRow = found - targets_.begin();
        }
    }

    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kCrossReferenceWidth, kCrossReferenceHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Cross-Reference"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors the layout when the interface runs from right to left: a label at x 20 with width 80
    // goes to 480 - 20 - 80 = 380.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kCrossReferenceWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kCrossReferenceWidth, kCrossReferenceHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    addFilterStrip(*content, place);
    content->addSubview(std::make_unique<VXLabelView>(place(20, 434, 440, 20), VXLocalizedString("Refer to:"), 12, true));
    auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 250, 440, 180))));
    auto list = std::make_unique<VXTableView>(pf::makeRect(0, 0, 440, 10));
    // The dialog itself answers for the rows, and does so through shown_, which refilter fills.
    list->setDataSource(this);
    list->setRowHeight(18);
    list->setDrawsImages(true);
    list_ = static_cast<VXTableView*>(scroll->setDocumentView(std::move(list)));
    list_->awakeFromNib();

    content->addSubview(std::make_unique<VXLabelView>(place(20, 220, 80, 20), VXLocalizedString("Target ID:"), 12, false));
    auto targetID = std::make_unique<pf::ui::TextField>(place(100, 218, 360, 22));
    targetID->setAccessibleName(VXLocalizedString("Target ID"));
    targetID->setRightToLeft(rtl);
    // Return in a field reaches the window's own answer (below) once: a
    // field action besides it would run OK twice, the second time over
    // the warning the first one showed.
    targetIDField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(targetID)));

    content->addSubview(std::make_unique<VXLabelView>(place(20, 186, 60, 20), VXLocalizedString("Show:"), 12, false));
    // One choice per program format a heading offers; a bookmark offers its page.
    const std::vector<pf::Ref<VXReferenceFormat>> all = formatsForAutotitles(true);
    // Two columns, filled row by row: choice 3 stands at x 80 + 190 = 270 and y 184 - 24 = 160.
    for (size_t i = 0; i < all.size(); ++i) {
        auto radio = std::make_unique<VXCheckboxButton>(place(80 + double(i % 2) * 190, 184 - double(i / 2) * 24, 185, 22),
                                                        all[i]->formatName());
        radio->setRadio(true);
        // The number handed on is the index of the factory format; chooseFormat and rebuildFormats
        // rely on formatChoices_ having the same order.
        radio->setAction([this, i](VXBlockBasedButton&) { chooseFormat(int(i)); });
        formatChoices_.push_back(static_cast<VXCheckboxButton*>(content->addSubview(std::move(radio))));
    }

    content->addSubview(std::make_unique<VXLabelView>(place(20, 126, 60, 20), VXLocalizedString("Format:"), 12, false));
    auto format = std::make_unique<pf::ui::TextField>(place(80, 124, 380, 24));
    format->setAccessibleName(VXLocalizedString("Reference Format"));
    format->setRightToLeft(rtl);
    format->textDidChange = [this] {
        // Typed over, the line is a format of its own.
        format_ = -1;
        rebuildFormats();
    };
    formatField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(format)));

    auto elements = std::make_unique<pf::ui::PopUpButton>(place(80, 92, 185, 24));
    // Item 0 serves as the button's title. It has no element behind it, and the action selects it
    // again after a choice, so the popup works as a menu of commands and keeps no state.
    elements->menu().addItemWithTitle(VXLocalizedString("Insert Element"));
    for (const pf::Ref<VXReferenceFormatElement>& element : VXReferenceFormatInsertableElements()) {
        pf::ui::MenuItem* item = elements->menu().addItemWithTitle(VXReferenceFormatElementDisplayString(element->type()));
        item->representedObject = element;
    }
    elements->selectItemAtIndex(0);
    elements->action = [this](pf::ui::PopUpButton& popup) {
        pf::ui::MenuItem* item = popup.selectedItem();
        auto* element = item ? pf::as<VXReferenceFormatElement>(item->representedObject.get()) : nullptr;
        popup.selectItemAtIndex(0);
        if (!element)
            return;
        formatField_->replaceSelection(VXReferenceFormatTokenOfElement(element));
        format_ = -1;
        rebuildFormats();
    };
    elementPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(elements)));

    auto library = std::make_unique<pf::ui::PopUpButton>(place(275, 92, 185, 24));
    library->action = [this](pf::ui::PopUpButton& popup) {
        pf::ui::MenuItem* item = popup.selectedItem();
        // Tag and name are read out before anything is done: saving rebuilds this menu, and the
        // item does not outlast its old contents.
        const bool save = item && item->tag == 1;
        const QString name = item && item->representedObject ? pf::stringValue(item->representedObject.get()) : QString();
        popup.selectItemAtIndex(0);
        if (save)
            saveFormat();
        else if (!name.isEmpty())
            loadLibraryFormat(name);
    };
    libraryPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(library)));
    rebuildLibraryPopup();
    // The block captures this, so the observer must not outlive the dialog; the destructor removes
    // it by this token.
    libraryToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXreferenceFormatNotificationReferenceFormatAddedOrChanged, nullptr, [this](const pf::Notification&) { rebuildLibraryPopup(); });

    auto* previewScroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 44, 320, 44))));
    preview_ = static_cast<VXStaticTextView*>(previewScroll->setDocumentView(std::make_unique<VXStaticTextView>(pf::makeRect(0, 0, 320, 44))));
    preview_->observeEnclosingScrollView();
    content->addSubview(VXMakePanelButton(place(350, 58, 110, 24), VXLocalizedString("Page Texts..."), false, [this] { editPageNumberTexts(); }));
    content->addSubview(VXMakePanelButton(place(kCrossReferenceWidth - 130, 14, 110, 24),
                                          editing ? VXLocalizedString("OK") : VXLocalizedString("Insert"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(kCrossReferenceWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*window_, [this] { ok(); }, [this] { cancel(); });
    // Has to wait until the fields, choices and preview exist, because it ends in selectTarget,
    // which writes to them. It also fills shown_, without which no row could be selected below.
    refilter();
    if (editing) {
        pf::Ref<VXReferenceFormat> shown(editing->format());
        const auto& factory = VXXrefFormatManager::factoryFormats();
        // A format equal to one of the program's turns on that choice; for another one the index
        // is -1 and the choices stay off.
        const auto same = std::find_if(factory.begin(), factory.end(), [&](const auto& f) { return shown && f->isEqual(shown.get()); });
        showFormat(shown, same == factory.end() ? -1 : int(same - factory.begin()));
        // Comes after showFormat, so that a program format the target does not offer is exchanged
        // for the page format here.
        selectTarget(editedRow);
    } else {
        showFormat(all[0], 0);
        selectTarget(targets_.empty() ? -1 : 0);
    }
}

void VXCrossReferenceDialog::addFilterStrip(pf::ui::View& content, const std::function<pf::Rect(double, double, double, double)>& place)
{
    auto kinds = std::make_unique<pf::ui::PopUpButton>(place(20, 468, 170, 24));
    // The order is that of the kinds from AllTargets to VirtualTargets, because the index of the
    // chosen item is handed to showKind as the kind. A new entry needs its place in both.
    for (const char* title : {"All Targets", "Existing Targets", "Auto-titles", "Images", "Equations", "Virtual Target"})
        kinds->menu().addItemWithTitle(VXLocalizedString(title));
    kinds->selectItemAtIndex(AllTargets);
    kinds->setAccessibleName(VXLocalizedString("Show"));
    kinds->action = [this](pf::ui::PopUpButton& popup) { showKind(popup.indexOfSelectedItem()); };
    kindPopup_ = static_cast<pf::ui::PopUpButton*>(content.addSubview(std::move(kinds)));

    auto filter = std::make_unique<pf::ui::TextField>(place(200, 469, 196, 22));
    filter->setAccessibleName(VXLocalizedString("Filter"));
    filter->setRightToLeft(pf::ui::Appearance::interfaceIsRTL());
    filter->textDidChange = [this] { setTextFilter(filterField_->stringValue()); };
    filterField_ = static_cast<pf::ui::TextField*>(content.addSubview(std::move(filter)));

    tagFilterButton_ = static_cast<VXTagFilter*>(content.addSubview(std::make_unique<VXTagFilter>(place(400, 469, 28, 22))));
    // The button asks its owner for the tags to offer and reports a new choice through
    // tagFilterChanged.
    tagFilterButton_->setOwner(this);
    markerFilterButton_ = static_cast<VXMarkerFilter*>(content.addSubview(std::make_unique<VXMarkerFilter>(place(432, 469, 28, 22))));
    markerFilterButton_->setAction([this](VXMarkerFilter& button) { setMarkerFilter(pf::Ref<pf::Array>(button.markerSet())); });
}

void VXCrossReferenceDialog::showKind(int kind)
{
    // The kind may also come from a caller other than the popup. A number past the end becomes
    // VirtualTargets, a negative one AllTargets, and the popup is moved to match.
    const int shown = std::clamp(kind, int(AllTargets), int(VirtualTargets));
    if (kindPopup_ && kindPopup_->indexOfSelectedItem() != shown)
        kindPopup_->selectItemAtIndex(shown);
    if (shown == kind_)
        return;
    kind_ = shown;
    refilter();
}

void VXCrossReferenceDialog::setTextFilter(const QString& text)
{
    if (text == textFilter_)
        return;
    textFilter_ = text;
    refilter();
}

void VXCrossReferenceDialog::setTagFilter(pf::Ref<VXTagSet> tags)
{
    // An empty tag set counts as no filter. passesFilters tests for null, so an empty set left in
    // place would hide the virtual and missing rows.
    if (tags && (!tags->tags() || tags->tags()->count() == 0))
        tags = nullptr;
    if (pf::isEqual(tags.get(), tagFilter_.get()))
        return;
    tagFilter_ = std::move(tags);
    refilter();
}

void VXCrossReferenceDialog::setMarkerFilter(pf::Ref<pf::Array> markers)
{
    // Held as a set, so that the same markers in another order compare equal and cause no new
    // filtering. An empty array becomes null, which means no filter.
    pf::Ref<pf::Set> set = markers && markers->count() > 0 ? pf::Set::withArray(markers.get()) : nullptr;
    if (pf::isEqual(set.get(), markerFilter_.get()))
        return;
    markerFilter_ = std::move(set);
    refilter();
}

pf::Ref<VXTagSet> VXCrossReferenceDialog::tagReprtoireForTagFilter(VXTagFilter&)
{
    // The tags of the headings and bookmarks the list can show.
    std::vector<const VXTagSet*> sets;
    // Goes over all of targets_ and not just shown_, so the tags on offer do not shrink as filters
    // are set. Pictures and laid-out targets add none.
    for (const Target& target : targets_) {
        if (auto* autotitle = pf::as<VXAutotitle>(target.object.get()))
            sets.push_back(autotitle->tags());
        else if (auto* bookmark = pf::as<VXBookmark>(target.object.get()))
            sets.push_back(bookmark->tags());
    }
    return VXStoryBrowserTagRepertoire(sets);
}

void VXCrossReferenceDialog::tagFilterChanged(VXTagFilter& filter) { setTagFilter(pf::Ref<VXTagSet>(filter.tagSet())); }

bool VXCrossReferenceDialog::isOfShownKind(const Target& target) const
{
    switch (kind_) {
    // Goes by the identifier alone, so virtual and missing targets that have one pass too; a
    // heading without one does not.
    case ExistingTargets: return !target.targetID.isEmpty();
    case Autotitles: return target.isAutotitle;
    case Images: return target.kind == Target::Picture;
    case Equations: return target.kind == Target::Equation;
    case VirtualTargets: return target.kind == Target::Virtual;
    default: return true;
    }
}

bool VXCrossReferenceDialog::passesFilters(const Target& target) const
{
    const bool byTags = tagFilter_ != nullptr;
    const bool byMarkers = markerFilter_ != nullptr;
    // With no filter set, every target passes, virtual and missing ones included. Once a filter is
    // on, those two drop out at the end, as they have no object to test.
    if (textFilter_.isEmpty() && !byTags && !byMarkers)
        return true;
    VXMarkerType* marker = VXMarkerType::markerTypeWithValue(target.marker);
    if (auto* autotitle = pf::as<VXAutotitle>(target.object.get()))
        return autotitle->evaluateTextFilterTagFilterMarkerFilterMarker(textFilter_, tagFilter_.get(), markerFilter_.get(), marker);
    if (auto* bookmark = pf::as<VXBookmark>(target.object.get()))
        return bookmark->evaluateTextFilterTagFilterMarkerFilterMarker(textFilter_, tagFilter_.get(), markerFilter_.get(), marker);
    if (auto* image = pf::as<VXInlineImage>(target.object.get()))
        return image->evaluateTextFilterTagFilterMarkerFilterMarker(textFilter_, tagFilter_.get(), markerFilter_.get(), marker);
    // A target in a note or a cell is known by its identifier alone, and
    // has no tags or marker the dialog could see.
    const bool laidOut = target.offset == pf::NotFound && !target.missing && target.kind != Target::Virtual;
    return laidOut && !byTags && !byMarkers && VXEvaluateTextFilter(textFilter_, target.targetID);
}

void VXCrossReferenceDialog::refilter()
{
    // Taken first: the list's reload may tell of a selection it lost.
    const int64_t chosenTarget = row_;
    shown_.clear();
    for (size_t i = 0; i < targets_.size(); ++i)
        if (isOfShownKind(targets_[i]) && passesFilters(targets_[i]))
            shown_.push_back(i);
    list_->reloadData();
    // The chosen target stays chosen while it is shown: with target 5 chosen and shown_ holding 2,
    // 5 and 9, list row 1 is selected. When the filters hide it, nothing is selected, and lifting
    // them does not bring it back.
    const auto chosen = std::find(shown_.begin(), shown_.end(), size_t(chosenTarget));
    selectTarget(chosenTarget >= 0 && chosen != shown_.end() ? int64_t(chosen - shown_.begin()) : -1);
}

const VXCrossReferenceDialog::Target* VXCrossReferenceDialog::targetOfRow(int64_t row) const
{
    // Takes a list row, not an index into targets_. A row outside the list, -1 included, gives
    // null. The pointer leads into the vector and holds as long as targets_ does not grow.
    return row >= 0 && uint64_t(row) < shown_.size() ? &targets_[shown_[size_t(row)]] : nullptr;
}

VXCrossReferenceDialog::~VXCrossReferenceDialog() { pf::NotificationCenter::defaultCenter().removeObserver(libraryToken_); }

QString VXCrossReferenceDialog::stringForRowTableView(int64_t row, VXTableView&)
{
    const Target* target = targetOfRow(row);
    return target ? target->label : QString();
}

void VXCrossReferenceDialog::tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&)
{
    // Selected first, because ok() answers for row_ and not for the row clicked. A click outside
    // the rows leaves nothing selected, and ok() then beeps.
    selectTarget(row);
    ok();
}

void VXCrossReferenceDialog::selectTarget(int64_t row)
{
    // Turns the list row into an index into targets_. row_ keeps that index, so it means the same
    // target after the filters have changed the rows.
    const int64_t listRow = targetOfRow(row) ? row : -1;
    row_ = listRow >= 0 ? int64_t(shown_[size_t(listRow)]) : -1;
    // Set without notice, as the selection is already being handled here; a notice could lead back
    // into this method.
    if (list_->selectedRow() != listRow)
        list_->setSelectedRowNotify(listRow, false);
    // A bookmark has only its page of the program's formats.
    if (row_ >= 0 && !targets_[size_t(row_)].offersHeadingFormats() && format_ >= 0 && format_ != kPageFormat)
        showFormat(VXXrefFormatManager::factoryFormats()[kPageFormat], kPageFormat);
    adjustTargetIDField();
    rebuildFormats();
    refreshPreview();
}

void VXCrossReferenceDialog::setAutotitleText(AutotitleText text)
{
    // The constructor has already drawn the preview without this function, so a selected heading
    // must be drawn again.
    autotitleText_ = std::move(text);
    refreshPreview();
}

void VXCrossReferenceDialog::refreshPreview()
{
    if (!preview_)
        return;
    const pf::ui::ScrollView* scroll = preview_->enclosingScrollView();
    const pf::Size fit = scroll ? scroll->contentSize() : preview_->bounds().size;
    // The room for a picture is the visible area less both horizontal margins and 2 points each
    // way, so a fitted picture stays clear of the edges.
    preview_->setTarsinAttributedString(previewAttributedText(pf::makeSize(fit.width - 2 * preview_->horizontalMargin() - 2, fit.height - 2)).get());
    // The plain words serve as the accessible name, since a preview that consists of a picture has
    // no text to read out.
    preview_->setAccessibleName(previewText());
}

namespace {

// A one-character text showing the picture within the size, never enlarged.
pf::Ref<pf::AttributedString> pictureFittingSize(const VXInlineImage& image, pf::Size fit)
{
    const pf::Size size = image.frameSize();
    if (!image.imageData() || size.width <= 0 || size.height <= 0 || fit.width <= 0 || fit.height <= 0)
        return nullptr;
    // Fits the width first and then the height, keeping the proportions. A picture of 600 by 400
    // in a space of 300 by 100 becomes 300 by 200, then, with a heightScale of 0.5, 150 by 100.
    // Both scales stop at 1.
    const double widthScale = fit.width < size.width ? fit.width / size.width : 1;
    const double width = std::min(fit.width, size.width);
    const double height = size.height * widthScale;
    const double heightScale = fit.height < height ? fit.height / height : 1;
    auto scaled = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        pf::Ref<VXImageData>(image.imageData()), pf::makeSize(width * heightScale, std::min(fit.height, height)), 0);
    // The object character stands for the picture, which it carries as an attribute; the text is
    // one character long, so the range below covers it whole.
    pf::Ref<pf::MutableAttributedString> text =
        tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(QString(QChar(0xFFFC)), 13, false, nullptr, false, 0)->mutableCopy();
    text->addAttributeValueRange(kInlineElementObjectKey, pf::Ref<pf::Object>(scaled), pf::makeRange(0, 1));
    return text;
}

} // namespace

pf::Ref<pf::AttributedString> VXCrossReferenceDialog::previewAttributedText(pf::Size fit) const
{
    const Target* target = row_ >= 0 ? &targets_[size_t(row_)] : nullptr;
    if (!target)
        return nullptr;
    // Must be asked before the offset is used: these rows carry offset 0 and would otherwise show
    // the first paragraph of the text.
    if (target->kind == Target::Virtual || target->missing)
        return tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(previewText(), 13, false, nullptr, false, 0);
    // Laid-out targets have NotFound as their offset and end here, because their text is not part
    // of mainText_. The preview stays empty for them.
    if (!mainText_ || target->offset >= mainText_->length())
        return nullptr;
    if (target->kind == Target::Picture || target->kind == Target::Equation) {
        const pf::Dictionary* attributes = mainText_->attributesAtIndex(target->offset, nullptr);
        const auto* image = attributes ? pf::as<VXInlineImage>(attributes->objectForKey(kInlineElementObjectKey)) : nullptr;
        return image ? pictureFittingSize(*image, fit) : nullptr;
    }
    if (target->isAutotitle) {
        // The function may be unset or give nothing for this offset; the heading's plain words
        // take its place then.
        pf::Ref<pf::AttributedString> shown = autotitleText_ ? autotitleText_(target->offset) : nullptr;
        return shown ? shown : tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(previewText(), 13, false, nullptr, false, 0);
    }
    // The paragraph that holds the bookmark, its end included.
    const pf::Range range = rangeOfParagraphAtOffset(mainText_, target->offset);
    if (range.location == pf::NotFound || range.length == 0)
        return nullptr;
    return mainText_->attributedSubstringFromRange(range);
}

QString VXCrossReferenceDialog::previewText() const
{
    // Gives the words both for the preview's plain cases and for its accessible name. No selection
    // gives an empty string, and a target that is nowhere gives a message about itself.
    const Target* target = row_ >= 0 ? &targets_[size_t(row_)] : nullptr;
    if (!target)
        return QString();
    if (target->kind == Target::Virtual)
        return target->targetID.isEmpty() ? VXLocalizedString("Type the target ID a bookmark or heading is to take later")
                                          : VXLocalizedString("This target is not associated with any part of the document");
    if (target->missing)
        return VXLocalizedString("This target is not associated with any part of the document");
    if (!mainText_ || target->offset >= mainText_->length())
        return QString();
    // The paragraph that holds the target, as its words read.
    const pf::Range range = rangeOfParagraphAtOffset(mainText_, target->offset);
    if (range.location == pf::NotFound)
        return QString();
    const QString text = mainText_->string();
    const qsizetype start = qsizetype(range.location);
    // Reads at most 4 * 80 = 320 characters from the start of the paragraph; what follows in a
    // longer one is left out.
    const qsizetype end = std::min<qsizetype>(qsizetype(pf::maxRange(range)), start + 4 * kCrossReferenceLabelLength);
    QString paragraph = text.mid(start, end - start);
    // Drops the same characters as plainText and U+FFFC besides, which holds the place of a
    // picture and reads as nothing.
    paragraph.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0xF000 && c.unicode() <= 0xF8FF) || c == QChar(0xFFFC); });
    paragraph = paragraph.simplified();
    if (target->isAutotitle) {
        // The heading's title stands in its autotitle, not in the paragraph's characters.
        const qsizetype colon = target->label.indexOf(QStringLiteral(": "));
        const QString title = colon >= 0 ? target->label.mid(colon + 2) : target->label;
        return paragraph.isEmpty() ? title : title + QStringLiteral(" ") + paragraph;
    }
    return paragraph;
}

std::shared_ptr<const VXControlImage> VXCrossReferenceDialog::tableViewImageForRowSelected(VXTableView&, int64_t row, bool selected)
{
    const Target* target = targetOfRow(row);
    if (!target)
        return nullptr;
    // Picks the drawing: 2 for a target that is nowhere, 0 for a heading, 1 for a bookmark, 3 for
    // a picture or equation. Missing and virtual are asked first, so they win over what the other
    // members say.
    const int kind = target->missing || target->kind == Target::Virtual ? 2 : target->isAutotitle ? 0 : target->kind == Target::Bookmark ? 1 : 3;
    const bool dark = pf::ui::Appearance::isDark();
    const double grey = selected || dark ? 1.0 : 0.3;
    // The drawing function copies kind and grey and keeps no pointer to the target or the dialog,
    // so the image does not depend on either when it is drawn.
    return std::make_shared<VXControlImage>(pf::makeSize(16, 16), [kind, grey](pf::GraphicsContext& c, const pf::Rect& r) {
        c.setFillColor(grey, grey, grey, 1);
        c.setStrokeColor(grey, grey, grey, 1);
        // Heights count from the bottom: the heading's bar at 0.62 of the height lies above the
        // two lines at 0.36 and 0.14.
        const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
        if (kind == 0) {
            // A heading over two lines of text.
            c.fillRect(pf::makeRect(x + 2, y + h * 0.62, w - 4, h * 0.2));
            c.fillRect(pf::makeRect(x + 2, y + h * 0.36, w - 6, h * 0.1));
            c.fillRect(pf::makeRect(x + 2, y + h * 0.14, w - 8, h * 0.1));
        } else if (kind == 1) {
            // A bookmark's ribbon, notched at its foot.
            c.moveTo(pf::makePoint(x + w * 0.25, y + h * 0.92));
            c.lineTo(pf::makePoint(x + w * 0.75, y + h * 0.92));
            c.lineTo(pf::makePoint(x + w * 0.75, y + h * 0.08));
            c.lineTo(pf::makePoint(x + w * 0.5, y + h * 0.3));
            c.lineTo(pf::makePoint(x + w * 0.25, y + h * 0.08));
            c.closePath();
            c.fillPath();
        } else if (kind == 3) {
            // A picture or an equation: a framed hill.
            c.setLineWidth(1);
            c.addRect(pf::insetRect(r, 1.5, 2.5));
            c.strokePath();
            c.moveTo(pf::makePoint(x + 3, y + 4));
            c.lineTo(pf::makePoint(x + w * 0.45, y + h * 0.65));
            c.lineTo(pf::makePoint(x + w * 0.65, y + h * 0.45));
            c.lineTo(pf::makePoint(x + w - 3, y + 4));
            c.closePath();
            c.fillPath();
        } else {
            // A target that is nowhere: an empty, dashed frame.
            const double dash[] = {2, 2};
            c.setLineWidth(1);
            c.setLineDash(dash, 2, 0);
            c.addRect(pf::insetRect(r, 2.5, 2.5));
            c.strokePath();
        }
    });
}

std::optional<VXFColor> VXCrossReferenceDialog::tableViewUnderlineColorForRow(VXTableView&, int64_t row)
{
    const Target* target = targetOfRow(row);
    // Marker 0 means that neither the target nor its paragraph has one, and the row gets no
    // underline.
    if (!target || !target->marker)
        return std::nullopt;
    return VXMarkerType::fColorWithMarkerTypeValue(target->marker);
}

std::shared_ptr<const VXControlImage> VXCrossReferenceDialog::tableViewTrailingImageForRowSelected(VXTableView&, int64_t row, bool selected)
{
    const Target* target = targetOfRow(row);
    if (!target || !target->tagIcon)
        return nullptr;
    // In the colour of the kind's icon.
    const double grey = selected || pf::ui::Appearance::isDark() ? 1.0 : 0.3;
    return VXImageTintedWithFColor(target->tagIcon, VXFColorMakeGray(grey, 1));
}

void VXCrossReferenceDialog::rebuildFormats()
{
    // With nothing selected the heading formats are assumed, yet the loop still disables every
    // choice, because it asks for a row as well.
    const bool autotitle = row_ < 0 || targets_[size_t(row_)].offersHeadingFormats();
    for (size_t i = 0; i < formatChoices_.size(); ++i) {
        formatChoices_[i]->setEnabled(row_ >= 0 && (autotitle || int(i) == kPageFormat));
        // A format_ of -1 equals no index, so a line of the person's own turns all choices off.
        formatChoices_[i]->setOn(int(i) == format_);
    }
}

void VXCrossReferenceDialog::rebuildLibraryPopup()
{
    libraryPopup_->removeAllItems();
    pf::ui::Menu& menu = libraryPopup_->menu();
    // This title item has neither a tag nor an object, by which the popup's action knows that
    // there is nothing to do.
    menu.addItemWithTitle(VXLocalizedString("Reference Format"));
    // Only the formats that read: a damaged file is logged and not offered.
    for (const pf::Ref<VXReferenceFormat>& format : VXXrefFormatManager::sharedManager()->readableReferenceFormats())
        menu.addItemWithTitle(format->formatName())->representedObject = pf::str(format->formatName());
    menu.addSeparator();
    // The command is known by its tag and not by its title, so a library format that happens to
    // have the same name is still loaded as a format.
    menu.addItemWithTitle(VXLocalizedString("Save Format..."))->tag = 1;
    libraryPopup_->selectItemAtIndex(0);
}

void VXCrossReferenceDialog::showFormat(const pf::Ref<VXReferenceFormat>& format, int factoryIndex)
{
    // The object is kept beside its text, because the line does not show everything in it, such as
    // the page number texts. currentFormat hands this object back while the text is unchanged.
    shownFormat_ = format;
    formatField_->setStringValue(VXReferenceFormatEditorText(format.get()));
    // Set after the text, so the index stands even if setting the field runs textDidChange, which
    // would put -1 here.
    format_ = factoryIndex;
    rebuildFormats();
}

void VXCrossReferenceDialog::chooseFormat(int index)
{
    const bool autotitle = row_ < 0 || targets_[size_t(row_)].offersHeadingFormats();
    // For a target without heading formats any index leads to the page format; otherwise the index
    // is held within the existing choices.
    const int chosen = autotitle ? std::clamp<int>(index, 0, int(formatChoices_.size()) - 1) : kPageFormat;
    showFormat(VXXrefFormatManager::factoryFormats()[size_t(chosen)], chosen);
}

bool VXCrossReferenceDialog::loadLibraryFormat(const QString& name)
{
    pf::Ref<VXReferenceFormat> format = VXXrefFormatManager::sharedManager()->referenceFormatNamed(name);
    if (!format) {
        pf::ui::Application::beep();
        return false;
    }
    // Index -1 turns the program's choices off and keeps selectTarget from exchanging the format
    // when a bookmark is selected next.
    showFormat(format, -1);
    return true;
}

void VXCrossReferenceDialog::saveFormat()
{
    pf::Ref<VXReferenceFormat> format = currentFormat();
    // A format without elements would show nothing in the text, so there is nothing worth saving.
    if (format->elements().empty()) {
        pf::ui::Application::beep();
        return;
    }
    VXXrefFormatManager* store = VXXrefFormatManager::sharedManager();
    // Judges a name before the panel takes it: blank names and those of the program's formats are
    // refused, and a name in use needs the person's consent. It may live on the stack because the
    // panel runs and ends within this method.
    class Approval : public VXModalStringGetterPanelDelegate {
    public:
        explicit Approval(VXXrefFormatManager* store) : store_(store) {}
        bool stringGetterPanelApproveString(VXModalStringGetterPanel& panel, const QString& name) override
        {
            if (name.trimmed().isEmpty())
                return false;
            if (VXXrefFormatManager::isFactoryFormatName(name)) {
                warn(panel.panel(), VXLocalizedStringWithFormat("The Reference Format \"%@\" is one of the program's.", name),
                     VXLocalizedString("The program's formats cannot be replaced; choose another name."));
                return false;
            }
            if (!store_->referenceFormatWithNameExists(name))
                return true;
            pf::ui::Alert alert;
            alert.messageText = VXLocalizedStringWithFormat("The Reference Format \"%@\" already exists. Do you want to replace it?", name);
            alert.informativeText =
                VXLocalizedString("A reference Format with that name already exists. Replacing it will overwrite its current contents.");
            alert.buttons = {VXLocalizedString("Replace"), VXLocalizedString("Cancel")};
            // The answer is the index of the button, so 0 is Replace; any other answer refuses the
            // name and leaves the stored format alone.
            return alert.runModal(panel.panel()) == 0;
        }

    private:
        VXXrefFormatManager* store_;
    } approval(store);
    VXModalStringGetterPanel panel;
    panel.setDelegate(&approval);
    // The approval above refuses the names of the program's formats, so a format that still bears
    // one, or none, starts with a neutral proposal.
    const QString proposed = format->formatName().isEmpty() || VXXrefFormatManager::isFactoryFormatName(format->formatName())
                                 ? VXLocalizedString("untitled Reference Format")
                                 : format->formatName();
    std::optional<QString> name = panel.runPanelInitialStringPanelTitleParentWindow(proposed, VXLocalizedString("Save Reference Format"), window_.get());
    if (!name)
        return;
    // An existing file of the name in another case is the one replaced.
    QString fileName = *name;
    // completeBaseName takes off the last extension alone: an item called "My.Style.ext" gives
    // "My.Style".
    if (pf::Ref<VXAssetItem> item = store->itemForFormatName(*name))
        fileName = QFileInfo(item->name()).completeBaseName();
    if (!store->saveReferenceFormatName(format.get(), fileName)) {
        warn(window_.get(), VXLocalizedStringWithFormat("The Reference Format \"%@\" could not be saved.", *name),
             VXLocalizedString("The library folder of reference formats cannot be written."));
        return;
    }
    rebuildLibraryPopup();
    // The line now shows the saved format, under the name it has in the library.
    if (pf::Ref<VXReferenceFormat> saved = store->referenceFormatNamed(fileName))
        showFormat(saved, -1);
}

void VXCrossReferenceDialog::editPageNumberTexts()
{
    pf::Ref<VXReferenceFormat> format = currentFormat();
    const auto& elements = format->elements();
    // The first page number element is the one edited, here and in applyPageNumberElement; further
    // ones in the line keep their texts.
    const auto page = std::find_if(elements.begin(), elements.end(),
                                   [](const auto& element) { return element->type() == VXReferenceFormatElement::PageNumber; });
    if (page == elements.end()) {
        pf::ui::Application::beep();
        return;
    }
    // The panel works on an element owned by the format; the reference held in this method keeps
    // it alive until the panel has closed.
    VXPageNumberTextsPanel panel(page->get());
    if (pf::Ref<VXReferenceFormatElement> edited = panel.runModalOverWindow(window_.get()))
        applyPageNumberElement(edited.get());
}

bool VXCrossReferenceDialog::applyPageNumberElement(const VXReferenceFormatElement* element)
{
    pf::Ref<VXReferenceFormat> format = currentFormat();
    // A copy of the list, in which one entry is exchanged. The format may be an object shared with
    // the program's formats or the library, so its own elements must stay as they are.
    std::vector<pf::Ref<VXReferenceFormatElement>> elements = format->elements();
    const auto page = std::find_if(elements.begin(), elements.end(),
                                   [](const auto& e) { return e->type() == VXReferenceFormatElement::PageNumber; });
    if (!element || page == elements.end())
        return false;
    *page = pf::Ref<VXReferenceFormatElement>(const_cast<VXReferenceFormatElement*>(element));
    // The line reads the same; the format it stands for has the new texts.
    showFormat(format->formatWithNewElements(std::move(elements)), -1);
    return true;
}

void VXCrossReferenceDialog::adjustTargetIDField()
{
    const Target* target = row_ >= 0 ? &targets_[size_t(row_)] : nullptr;
    if (!target) {
        // With no target selected, text left in the field would seem to belong to something, so it
        // is emptied and locked.
        targetIDField_->setStringValue(QString());
        targetIDField_->setEditable(false);
        return;
    }
    // A target that has an identifier keeps it; one without gets a proposal
    // to change; a new virtual target's is typed.
    if (target->kind == Target::Virtual && target->targetID.isEmpty()) {
        targetIDField_->setStringValue(QString());
        targetIDField_->setEditable(true);
        return;
    }
    targetIDField_->setStringValue(target->targetID.isEmpty() ? proposedTargetID(*target) : target->targetID);
    // The field can be typed in exactly when the target has no identifier yet. One it already has
    // stays locked, since references may name it.
    targetIDField_->setEditable(target->targetID.isEmpty());
}

QString VXCrossReferenceDialog::proposedTargetID(const Target& target) const
{
    // A new identifier for the heading (the picture, the equation), free in
    // the document.
    const QString base = target.kind == Target::Picture    ? QStringLiteral("picture")
                         : target.kind == Target::Equation ? QStringLiteral("equation")
                                                           : QStringLiteral("heading");
    // Without an isFree_ function nothing can be compared, and the bare word is proposed.
    if (!isFree_ || isFree_(base))
        return base;
    // Tries base-1, base-2 and so on: with heading and heading-1 in use, the result is heading-2.
    // The loop ends when isFree_ accepts a candidate, so that function must not refuse every name.
    for (uint64_t counter = 1;; ++counter)
        if (const QString candidate = base + QLatin1Char('-') + QString::number(counter); isFree_(candidate))
            return candidate;
}

bool VXCrossReferenceDialog::verifyTargetID(const QString& identifier) const
{
    // ok() passes the field's trimmed text, and does so for targets without an identifier, so this
    // judges what the person typed or accepted as proposed.
    if (identifier.trimmed().isEmpty()) {
        warn(window_.get(), VXLocalizedString("Target ID Missing"),
             VXLocalizedString("The reference needs a target ID for its target; type one."));
        return false;
    }
    // A new virtual target takes no identifier the list has: one that
    // references name already is chosen from its row.
    const bool typingVirtual = row_ >= 0 && targets_[size_t(row_)].kind == Target::Virtual;
    const bool listed = typingVirtual && std::any_of(targets_.begin(), targets_.end(), [&](const Target& target) {
                            return target.targetID == identifier;
                        });
    // Headings, pictures and equations are judged by isFree_ alone; when that function is unset,
    // any text that is not blank passes for them.
    if (listed || (isFree_ && !isFree_(identifier))) {
        warn(window_.get(), VXLocalizedString("Target ID already Used"),
             VXLocalizedStringWithFormat("The target ID \"%@\" is already used, try choosing another ID.", identifier));
        return false;
    }
    return true;
}

const VXCrossReferenceDialog::Target* VXCrossReferenceDialog::chosenTarget() const
{
    // Null until the dialog has ended with OK, so after Cancel there is no target, and
    // chosenTargetID and chosenFormat are empty too.
    return ok_ && row_ >= 0 ? &targets_[size_t(row_)] : nullptr;
}

QString VXCrossReferenceDialog::chosenTargetID() const
{
    const Target* target = chosenTarget();
    if (!target)
        return QString();
    // Trimmed in the same way as in ok(), so the caller gets the very text that was verified.
    return target->targetID.isEmpty() ? targetIDField_->stringValue().trimmed() : target->targetID;
}

pf::Ref<VXReferenceFormat> VXCrossReferenceDialog::currentFormat() const
{
    const QString text = formatField_->stringValue();
    // Unchanged text gives back the object itself, with the parts that the line does not show.
    if (shownFormat_ && text == VXReferenceFormatEditorText(shownFormat_.get()))
        return shownFormat_;
    // Edited text is read anew. The name of the shown format goes along, so that saveFormat can
    // propose it again.
    return VXReferenceFormatFromEditorText(text, shownFormat_ ? shownFormat_->formatName() : QString(), shownFormat_.get());
}

pf::Ref<VXReferenceFormat> VXCrossReferenceDialog::chosenFormat() const
{
    return chosenTarget() ? currentFormat() : nullptr;
}

bool VXCrossReferenceDialog::runSheetForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // Tells finish() that the modal loop is this dialog's own and may be stopped; it is set for
    // the length of the call below.
    running_ = true;
    // Does not return until the loop is stopped. finish() has set ok_ by then, so the answer can
    // be read right after it.
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return ok_;
}

void VXCrossReferenceDialog::ok()
{
    // Nothing to refer to, or nothing to show of it: the dialog stays.
    if (row_ < 0 || currentFormat()->elements().empty()) {
        pf::ui::Application::beep();
        return;
    }
    // A target with an identifier skips the check: that identifier is in use by the target itself
    // and would be refused as taken.
    if (targets_[size_t(row_)].targetID.isEmpty() && !verifyTargetID(targetIDField_->stringValue().trimmed()))
        return;
    finish(true);
}

void VXCrossReferenceDialog::cancel() { finish(false); }

void VXCrossReferenceDialog::finish(bool ok)
{
    // Recorded before the loop is stopped, because runSheetForWindow returns this value and the
    // chosen results depend on it.
    ok_ = ok;
    window_->orderOut();
    // The dialog may be answered without its own modal loop running; running_ keeps it from
    // stopping a loop that belongs to another window.
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}
