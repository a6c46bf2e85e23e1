/*
 * Builds the form that edits one index record inside its list row and carries values both ways:
 * adjustToRecord fills the controls from the record, flushEditing stores the controls into it. The
 * views own the controls; the controller keeps bare pointers, which rowViewWillClose and
 * cellWillClose clear when the views go. The first cellView call makes the form, and later calls
 * move it into a new cell or build it again. The sort, marker, alias and add buttons flush first,
 * so that text still being typed is stored before the form is filled again.
 */
#include "window/index/VXIndexRecordEditController.h"

#include "window/views/VXCommandTable.h"
#include "window/fields/VXTagSetEditor.h"
#include "window/fields/VXTarsinPartialAttributesTextField.h"
#include "window/fields/VXTarsinTextField.h"
#include "window/index/VXIndexRecordView.h"

#include "attributes/colors/VXColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/markers/VXMarkerSelectorView.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "controls/views/VXLabelView.h"
#include "foundation/strings/VXStringAdditions.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "text/editing/VXString.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// These heights are used twice: summed in kRecordEditFormFixedHeight and stepped through in
// makeForm. A row added or resized in one place must be changed in the other too, or the
// references no longer meet their caption. With the present values the fixed part is 228.
constexpr double kRecordEditFormMargin = 4;
constexpr double kRecordEditFormGap = 4;
constexpr double kRecordEditNameHeight = 26;
constexpr double kRecordEditFieldHeight = 24;
constexpr double kRecordEditLineHeight = 18;
constexpr double kRecordEditCaptionHeight = 14;
constexpr double kRecordEditNameFontSize = 17;
// Also the width used when the list gives none; cellView lets a given width go down to 80 less,
// 166.
constexpr double kRecordEditFormMinWidth = 246;
// name; sort string; exclusion; comment caption and field; marker; tags
// caption and field; alias; the cross-references' caption.
constexpr double kRecordEditFormFixedHeight = kRecordEditFormMargin + kRecordEditNameHeight + kRecordEditFormGap + kRecordEditLineHeight + kRecordEditFormGap + kRecordEditLineHeight
                                    + kRecordEditFormGap + kRecordEditCaptionHeight + kRecordEditFieldHeight + kRecordEditFormGap + kRecordEditLineHeight + kRecordEditFormGap
                                    + kRecordEditCaptionHeight + kRecordEditFieldHeight + kRecordEditFormGap + kRecordEditLineHeight + kRecordEditFormGap + kRecordEditLineHeight
                                    + kRecordEditFormMargin;

// Null gives an empty string, which referenceTitleAtIndex relies on when a key leads to no record.
QString recordEditName(const VXIndexRecord* record)
{
    pf::Ref<pf::AttributedString> name = record ? record->name() : nullptr;
    return stringByDeletingEOTIfNeeded(name ? name->string() : QString());
}

// A field without a text object reads as empty, the same as one whose text is only the end-of-text
// character.
QString recordEditFieldText(const VXHooterView* field)
{
    VXString* text = field ? field->text() : nullptr;
    return text ? stringByDeletingEOTIfNeeded(text->attributedString()->string()) : QString();
}

pf::TextLabel::Run recordEditLinkRun(bool underline, bool italic, bool pressed)
{
    pf::TextLabel::Run run;
    run.size = 12;
    run.italic = italic;
    run.underline = underline ? pf::TextLabel::Run::Underline::Single : pf::TextLabel::Run::Underline::None;
    const double link[4] = {0.1, 0.35, 0.85, 1};
    const double text[4] = {0, 0, 0, 1};
    // Pressed links are black, the others blue; both arrays have four elements, red to alpha, to
    // match the copy of four.
    std::copy(pressed ? text : link, (pressed ? text : link) + 4, run.rgba);
    return run;
}

void recordEditLinkLooks(VXRolloverTextButton& button, bool italic)
{
    // At rest the link is plain, under the mouse it is underlined, and while pressed it stays
    // underlined but turns black.
    button.setTitleTextAttributes(recordEditLinkRun(false, italic, false));
    button.setMouseOverTextAttributes(recordEditLinkRun(true, italic, false));
    button.setPressedTextAttributes(recordEditLinkRun(true, italic, true));
}

// The row view of the open record: it tells the controller when it goes.
class VXIndexRecordEditRowView : public VXIndexRecordView {
public:
    explicit VXIndexRecordEditRowView(VXIndexRecordEditController* controller) : controller_(controller) {}
    ~VXIndexRecordEditRowView() override
    {
        // This body runs before the base class is taken down, so the form's fields still exist
        // when rowViewWillClose detaches them from the controller.
        if (controller_)
            controller_->rowViewWillClose(this);
    }
    // Used when the controller goes first or has already dropped this view; the destructor then
    // calls nobody.
    void forgetController() { controller_ = nullptr; }

private:
    VXIndexRecordEditController* controller_;
};

// The open row's cell; a field that had the keyboard before the controls
// moved here takes it back once the cell stands in the window.
class VXIndexRecordEditCellView : public VXNewTableViewCellView {
public:
    VXIndexRecordEditCellView(const pf::Rect& frame, VXIndexRecordEditController* controller)
        : VXNewTableViewCellView(frame), controller_(controller)
    {
    }
    ~VXIndexRecordEditCellView() override
    {
        if (controller_)
            controller_->cellWillClose(this);
    }
    void forgetController() { controller_ = nullptr; }
    void setRefocuses(bool refocus) { refocuses_ = refocus; }
    void frameDidChange() override
    {
        // Focus can be taken only inside a window, so frame changes before that are passed over.
        // The flag falls before the call, so later resizes do not pull the keyboard back again.
        VXNewTableViewCellView::frameDidChange();
        if (!refocuses_ || !window() || !controller_)
            return;
        refocuses_ = false;
        controller_->refocusAfterMove();
    }

private:
    VXIndexRecordEditController* controller_;
    bool refocuses_ = false;
};

// A popover is let go after the call that reported its close.
void recordEditForgetLater(std::function<void()> work)
{
    // Without an application object there is no later turn to wait for, and the work runs at once,
    // inside the caller.
    if (pf::ui::Application* application = pf::ui::Application::shared())
        application->performLater(std::move(work));
    else
        work();
}

} // namespace

VXIndexRecordEditController::VXIndexRecordEditController(VXIndexRecordEditControllerOwner* owner, pf::Ref<VXIndexRecord> record)
    : owner_(owner), record_(std::move(record))
{
}

VXIndexRecordEditController::~VXIndexRecordEditController()
{
    // The views may outlive the controller, so the fields must stop calling it as their owner.
    for (VXHooterView* field : {static_cast<VXHooterView*>(nameField_), static_cast<VXHooterView*>(commentField_),
                                static_cast<VXHooterView*>(tagsField_)})
        if (field)
            field->setOwner(nullptr);
    // The pointers are held as the base types; the casts hold because cellView stores only these
    // two classes in them.
    if (rowView_)
        static_cast<VXIndexRecordEditRowView*>(rowView_)->forgetController();
    if (cell_)
        static_cast<VXIndexRecordEditCellView*>(cell_)->forgetController();
}

double VXIndexRecordEditController::contentHeightForIndexRecord(const VXIndexRecord* record)
{
    pf::Ref<pf::Array> references = record ? record->references() : nullptr;
    // A record without references, or no record, gives 228; three references give 228 plus three
    // times ReferenceRowHeight. layoutReferences uses the same row height.
    return kRecordEditFormFixedHeight + double(references ? references->count() : 0) * ReferenceRowHeight;
}

double VXIndexRecordEditController::rowHeightForIndexRecord(const VXIndexRecord* record, double)
{
    // The width plays no part, since the form is a single column of lines with fixed heights.
    return VXNewTableViewCellView::cellHeightForContentHeight(contentHeightForIndexRecord(record), 1);
}

std::unique_ptr<VXNewTableViewCellView> VXIndexRecordEditController::cellView(double contentWidth)
{
    const double height = contentHeightForIndexRecord(record_.get());
    // A width of 0 or less becomes 246, a width of 100 is raised to 166, and 300 stays 300.
    const double width = std::max(kRecordEditFormMinWidth - 80, contentWidth > 0 ? contentWidth : kRecordEditFormMinWidth);
    std::unique_ptr<pf::ui::View> content;
    bool refocus = false;
    // Both pointers are needed: the row view holds the controls, and the cell is where it must be
    // taken from.
    if (rowView_ && cell_) {
        // The list asks again: the controls move into the new cell.
        VXHooterView* focused = nullptr;
        for (VXHooterView* field : {static_cast<VXHooterView*>(nameField_), static_cast<VXHooterView*>(commentField_),
                                    static_cast<VXHooterView*>(tagsField_)})
            if (field && field->isFirstResponder())
                focused = field;
        // With the keyboard in a field the form is kept at its old width, as a rebuild would
        // destroy the field being typed in. Differences of up to 1 do not count as a new width.
        if (!focused && std::abs(width - formWidth_) > 1) {
            // A new width: the controls are made anew for it.
            flushEditing();
            // Both views are told to forget the controller first, so that their destructors, which
            // run later, do not report back. rowViewWillClose then clears rowView_, and the nested
            // call takes the building branch instead of coming here again.
            static_cast<VXIndexRecordEditCellView*>(cell_)->forgetController();
            cell_ = nullptr;
            static_cast<VXIndexRecordEditRowView*>(rowView_)->forgetController();
            rowViewWillClose(rowView_);
            return cellView(contentWidth);
        }
        refocusField_ = focused;
        refocus = focused != nullptr;
        static_cast<VXIndexRecordEditCellView*>(cell_)->forgetController();
        // Taking the row view out keeps the controls alive when the list drops the old cell.
        content = cell_->takeContentView();
        cell_ = nullptr;
    }
    if (!content) {
        auto row = std::make_unique<VXIndexRecordEditRowView>(this);
        row->setFrame(pf::makeRect(0, 0, width + 44, height));
        // 4 plus half of 26 is 17, the middle of the name line, which starts 4 below the top of
        // the form.
        row->iconVerticalOffset = 4 + kRecordEditNameHeight / 2;
        // Set before adjustToRecord, since adjustIcon does nothing while rowView_ is null.
        rowView_ = row.get();
        formWidth_ = width;
        row->setContentView(makeForm(pf::makeRect(0, 0, width, height)));
        content = std::move(row);
        adjustToRecord();
    } else {
        // Only the height follows the record here; the width stays the one the controls were laid
        // out for.
        content->setFrame(pf::makeRect(0, 0, content->frame().size.width, height));
    }
    rowView_->setRecord(record_.get());
    auto cell = std::make_unique<VXIndexRecordEditCellView>(pf::makeRect(0, 0, width + 44, height), this);
    cell->setMinContentWidth(width + 44);
    cell->setType(1);
    cell->setCollapseBlock([this](VXNewTableViewCellView&, VXBlockBasedButton&) { triggerCollapse(); });
    cell->setContentView(std::move(content));
    // Set after the content is in the cell; the field takes the keyboard back at a later frame
    // change, once the cell has a window.
    cell->setRefocuses(refocus);
    cell_ = cell.get();
    return cell;
}

void VXIndexRecordEditController::rowViewWillClose(const pf::ui::View* view)
{
    // A row view that has already been replaced must not clear the pointers to its successor's
    // controls.
    if (view != rowView_)
        return;
    for (VXHooterView* field : {static_cast<VXHooterView*>(nameField_), static_cast<VXHooterView*>(commentField_),
                                static_cast<VXHooterView*>(tagsField_)})
        if (field)
            field->setOwner(nullptr);
    // The controls belong to the row view and go with it. From here on null pointers tell the
    // other methods that there is no form, and they skip the fields.
    rowView_ = nullptr;
    form_ = nullptr;
    nameField_ = nullptr;
    sortButton_ = nullptr;
    excludeCheckbox_ = nullptr;
    commentField_ = nullptr;
    markerSelector_ = nullptr;
    tagsField_ = nullptr;
    aliasCheckbox_ = nullptr;
    aliasButton_ = nullptr;
    addButton_ = nullptr;
    referencesView_ = nullptr;
    refocusField_ = nullptr;
}

void VXIndexRecordEditController::cellWillClose(const VXNewTableViewCellView* cell)
{
    // An old cell may go after a new one has been made; only the present one is forgotten.
    if (cell == cell_)
        cell_ = nullptr;
}

void VXIndexRecordEditController::refocusAfterMove()
{
    if (VXHooterView* field = refocusField_) {
        // Cleared before the call, so that anything which comes back here while the focus moves
        // finds nothing to do.
        refocusField_ = nullptr;
        field->makeFirstResponder();
    }
}

std::unique_ptr<pf::ui::View> VXIndexRecordEditController::makeForm(const pf::Rect& frame)
{
    auto form = std::make_unique<pf::ui::View>(frame);
    form_ = form.get();
    const double width = frame.size.width;
    // y grows upwards, so the layout starts at the top edge and top decreases. In a form 228 high,
    // top starts at 224, the name field gets y 198, and the next line starts from 194.
    double top = frame.size.height - kRecordEditFormMargin;
    // Only computes a rectangle and does not move top, so two controls can share a line, as the
    // alias check box and its link do. A negative w means the rest of the width after x.
    auto place = [&](double height, double x = 0, double w = -1) {
        const pf::Rect rect = pf::makeRect(x, top - height, w < 0 ? width - x : w, height);
        return rect;
    };
    auto advance = [&](double height) { top -= height + kRecordEditFormGap; };
    // Moves down by its own height without the gap, so that the field stands directly under its
    // caption.
    auto caption = [&](const char* text) {
        form->addSubview(std::make_unique<VXLabelView>(place(kRecordEditCaptionHeight), VXLocalizedString(text), 10, false));
        top -= kRecordEditCaptionHeight;
    };

    auto name = std::make_unique<VXTarsinPartialAttributesTextField>(place(kRecordEditNameHeight));
    const auto font = VXCharacterFont::systemFont();
    name->setCharacterStyle(VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(font->familyName(), font->faceName(),
                                                                                  kRecordEditNameFontSize, VXColor::blackColor())
                                .get());
    name->setAccessibleName(VXLocalizedString("Record name"));
    nameField_ = static_cast<VXTarsinPartialAttributesTextField*>(form->addSubview(std::move(name)));
    nameField_->setOwner(this);
    nameField_->embed();
    nameField_->setEnabled(true);
    advance(kRecordEditNameHeight);

    form->addSubview(std::make_unique<VXLabelView>(place(kRecordEditLineHeight, 0, 60), VXLocalizedString("Sort by:"), 11, false));
    auto sort = std::make_unique<VXRolloverTextButton>(place(kRecordEditLineHeight, 62));
    recordEditLinkLooks(*sort, false);
    sort->setAction([this](VXRolloverButton&) { sortStringButton(); });
    sort->setAccessibleName(VXLocalizedString("Sort string"));
    sortButton_ = static_cast<VXRolloverTextButton*>(form->addSubview(std::move(sort)));
    advance(kRecordEditLineHeight);

    auto exclude = std::make_unique<VXCheckboxButton>(place(kRecordEditLineHeight), VXLocalizedString("Exclude from index"));
    exclude->setAction([this](VXBlockBasedButton&) { excludeCheckbox(); });
    excludeCheckbox_ = static_cast<VXCheckboxButton*>(form->addSubview(std::move(exclude)));
    advance(kRecordEditLineHeight);

    caption("Comment");
    auto comment = std::make_unique<VXTarsinTextField>(place(kRecordEditFieldHeight));
    // Character attributes are switched off because flushEditing stores the comment as a bare
    // string and would drop them.
    VXHooterViewFlags plain = VXTarsinPartialAttributesTextField::defaultFlags();
    plain.allowEditingCharacterAttributes = false;
    plain.partialCharacterAttributes = false;
    comment->setFlags(plain);
    comment->setAccessibleName(VXLocalizedString("Comment"));
    commentField_ = static_cast<VXTarsinTextField*>(form->addSubview(std::move(comment)));
    commentField_->setOwner(this);
    commentField_->embed();
    commentField_->setEnabled(true);
    advance(kRecordEditFieldHeight);

    auto marker = std::make_unique<VXMarkerSelectorView>(place(kRecordEditLineHeight, 0, std::min(width, 9 * 22.0)));
    marker->setAction([this](VXMarkerSelectorView&) { markerSelector(); });
    marker->setAccessibleName(VXLocalizedString("Marker"));
    markerSelector_ = static_cast<VXMarkerSelectorView*>(form->addSubview(std::move(marker)));
    advance(kRecordEditLineHeight);

    caption("Tags");
    auto tags = std::make_unique<VXTagSetEditor>(place(kRecordEditFieldHeight));
    tags->setAccessibleName(VXLocalizedString("Tags"));
    tagsField_ = static_cast<VXTagSetEditor*>(form->addSubview(std::move(tags)));
    tagsField_->setOwner(this);
    tagsField_->setEnabled(true);
    advance(kRecordEditFieldHeight);

    auto alias = std::make_unique<VXCheckboxButton>(place(kRecordEditLineHeight, 0, 80), VXLocalizedString("Alias of"));
    alias->setAction([this](VXBlockBasedButton&) { aliasCheckbox(); });
    aliasCheckbox_ = static_cast<VXCheckboxButton*>(form->addSubview(std::move(alias)));
    auto aliasName = std::make_unique<VXRolloverTextButton>(place(kRecordEditLineHeight, 82));
    recordEditLinkLooks(*aliasName, true);
    aliasName->setAction([this](VXRolloverButton&) { aliasNameButton(); });
    aliasName->setAccessibleName(VXLocalizedString("Alias target"));
    aliasButton_ = static_cast<VXRolloverTextButton*>(form->addSubview(std::move(aliasName)));
    advance(kRecordEditLineHeight);

    form->addSubview(std::make_unique<VXLabelView>(place(kRecordEditLineHeight, 0, width - 24), VXLocalizedString("Cross-references"), 11, false));
    auto add = std::make_unique<VXIconButton>(place(kRecordEditLineHeight, width - 20, 18));
    add->setImageName(QStringLiteral("icon_16_plus"));
    add->setToolTip(VXLocalizedString("Add Cross-Reference"));
    add->setAction([this](VXBlockBasedButton&) { addReferencesButton(); });
    addButton_ = static_cast<VXBlockBasedButton*>(form->addSubview(std::move(add)));
    advance(kRecordEditLineHeight);

    // After the last line top equals the references' total height, 0 without references, so this
    // frame starts out the same as the one layoutReferences sets.
    referencesView_ = form->addSubview(std::make_unique<pf::ui::View>(pf::makeRect(0, kRecordEditFormMargin, width, std::max(0.0, top + kRecordEditFormGap - kRecordEditFormMargin))));
    return form;
}

void VXIndexRecordEditController::layoutReferences()
{
    if (!referencesView_ || !form_)
        return;
    // The rows are thrown away and made again, because their buttons hold positions: after a
    // removal the old positions would name other references.
    while (!referencesView_->subviews().empty())
        referencesView_->subviews().back()->removeFromSuperview();
    pf::Ref<pf::Array> references = record_ ? record_->references() : nullptr;
    const uint64_t count = references ? references->count() : 0;
    const double width = form_->bounds().size.width;
    referencesView_->setFrame(pf::makeRect(0, kRecordEditFormMargin, width, double(count) * ReferenceRowHeight));
    for (uint64_t i = 0; i < count; ++i) {
        auto* reference = pf::as<VXIndexRecordCrossReference>(references->objectAtIndex(i));
        const bool generic = reference && reference->type() && reference->type()->value() == 1;
        // Puts the first reference at the top. With three, index 0 lies two row heights up, index
        // 1 one, and index 2 at 0.
        const double y = double(count - 1 - i) * ReferenceRowHeight;
        // Type value 1 is a generic reference, shown by its text; the others are shown by the name
        // of the record they point to.
        const QString title = (generic ? VXLocalizedString("See: ") : VXLocalizedString("See record: ")) + referenceTitleAtIndex(i);
        auto* label = referencesView_->addSubview(std::make_unique<VXLabelView>(pf::makeRect(4, y + 3, width - 48, 16), title, 11, false));
        label->setAccessibleName(title);
        auto edit = std::make_unique<VXIconButton>(pf::makeRect(width - 42, y + 2, 18, 18));
        edit->setImageName(QStringLiteral("icon_16_pencil"));
        edit->setToolTip(VXLocalizedString("Edit Cross-Reference"));
        edit->setAction([this, i](VXBlockBasedButton&) { editReferenceAction(i); });
        referencesView_->addSubview(std::move(edit));
        auto remove = std::make_unique<VXIconButton>(pf::makeRect(width - 20, y + 2, 18, 18));
        remove->setImageName(QStringLiteral("icon_16_trash"));
        remove->setToolTip(VXLocalizedString("Delete Cross-Reference"));
        remove->setAction([this, i](VXBlockBasedButton&) { deleteReferenceAtIndex(i); });
        referencesView_->addSubview(std::move(remove));
    }
}

QString VXIndexRecordEditController::referenceTitleAtIndex(uint64_t index) const
{
    pf::Ref<pf::Array> references = record_ ? record_->references() : nullptr;
    // An index past the end, a missing list and a reference without a type all give an empty
    // title.
    auto* reference = references && index < references->count() ? pf::as<VXIndexRecordCrossReference>(references->objectAtIndex(index)) : nullptr;
    if (!reference || !reference->type())
        return QString();
    if (reference->type()->value() == 1)
        return stringByDeletingEOTIfNeeded(reference->genericText() ? reference->genericText()->string() : QString());
    // The owner's soup comes first and the record's own is the fallback. The const_cast is there
    // because the owner's method takes a non-const controller.
    VXSoup* soup = owner_ ? owner_->soupForRecordEditController(*const_cast<VXIndexRecordEditController*>(this)) : record_->soup();
    // A key that leads to no object, or to one that is not a record, ends as an empty name.
    pf::Ref<VXSoupModelObject> object = soup ? soup->modelObjectForKey(reference->directReferenceID()) : nullptr;
    return recordEditName(pf::as<VXIndexRecord>(object.get()));
}

void VXIndexRecordEditController::adjustToRecord()
{
    // While flushEditing stores the fields one by one, a refill would overwrite those not yet
    // stored with the record's old values.
    if (blockAdjusting_ > 0 || !record_)
        return;
    adjustIcon();
    if (nameField_) {
        // The field holds the name without its end-of-text character.
        pf::Ref<pf::AttributedString> name = record_->name();
        // Works on a copy, so that cutting off the end-of-text character does not touch the
        // record's name.
        pf::Ref<pf::MutableAttributedString> shown = name ? name->mutableCopy() : pf::MutableAttributedString::create(QString());
        if (shown->string().endsWith(QChar(0x0003)))
            shown->deleteCharactersInRange(pf::makeRange(shown->length() - 1, 1));
        // The text is set only when it differs, attributes included, so a field that already shows
        // the name is not written again. The comment and tags fields are compared in the same way.
        pf::Ref<pf::MutableAttributedString> current = nameField_->getText();
        if (!current || !current->isEqual(shown.get()))
            nameField_->setText(shown.get());
    }
    if (sortButton_) {
        const QString sort = record_->sortString();
        // An empty sort string means that the record sorts by its name, and the link says so in
        // place of a blank title.
        sortButton_->setTitle(sort.isEmpty() ? VXLocalizedString("use record name") : sort);
        sortButton_->setAccessibleName(sortButton_->title());
    }
    if (excludeCheckbox_)
        excludeCheckbox_->setOn(record_->excludeFromIndex());
    if (commentField_) {
        const QString comment = record_->comment()->content();
        if (recordEditFieldText(commentField_) != comment)
            commentField_->setText(pf::AttributedString::create(comment).get());
    }
    if (tagsField_ && !pf::isEqual(tagsField_->tagSet().get(), record_->tags().get()))
        tagsField_->setTagSet(record_->tags().get());
    if (markerSelector_)
        markerSelector_->setMarker(record_->marker());
    pf::Ref<VXIndexRecord> target = record_->aliasTarget();
    if (aliasCheckbox_)
        aliasCheckbox_->setOn(bool(target));
    if (aliasButton_) {
        aliasButton_->setTitle(target ? recordEditName(target.get()) : QString());
        aliasButton_->setAccessibleName(target ? recordEditName(target.get()) : VXLocalizedString("Alias target"));
        // The name link serves to replace an existing target, so it is off without one; a first
        // target is picked through the check box.
        aliasButton_->setEnabled(bool(target));
    }
    layoutReferences();
}

// The icon is computed from the record and not from the fields, so after typing flushEditing has
// to run before this.
void VXIndexRecordEditController::adjustIcon()
{
    if (!rowView_ || !record_)
        return;
    // The tags as typed, so that the icon follows the field.
    rowView_->tagIcon = VXIndexRecordIcon(record_.get());
    rowView_->setNeedsDisplay();
}

void VXIndexRecordEditController::flushEditing()
{
    if (!record_)
        return;
    // A counter and not a flag, so a nested flush does not lift the block of the outer one.
    ++blockAdjusting_;
    if (nameField_ && nameField_->text()) {
        // Puts back the end-of-text character that adjustToRecord cut off: "Fig" in the field is
        // stored as "Fig" plus U+0003, and a name that already ends with it is not given a second
        // one.
        pf::Ref<pf::MutableAttributedString> name = nameField_->getText();
        if (!name->string().endsWith(QChar(0x0003)))
            name->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003))).get());
        record_->setName(name.get());
    }
    if (commentField_)
        record_->setComment(VXMetadataComment::metadataCommentWithContent(recordEditFieldText(commentField_)).get());
    if (tagsField_)
        record_->setTags(tagsField_->tagSet().get());
    // No chosen marker leaves the record's marker as it is.
    if (markerSelector_ && markerSelector_->marker())
        record_->setMarker(markerSelector_->marker());
    if (excludeCheckbox_)
        record_->setExcludeFromIndex(excludeCheckbox_->isOn());
    --blockAdjusting_;
    // Done after the last field is stored, so that the row view is handed the record with all its
    // new values.
    if (rowView_)
        rowView_->setRecord(record_.get());
}

// The strip's button is still handling its press: the row closes, taking
// the button with it, once that is over.
void VXIndexRecordEditController::triggerCollapse()
{
    // The reference keeps the controller alive until the delayed call. owner_ is tested only then,
    // as it may have been cleared in between.
    pf::Ref<VXIndexRecordEditController> keep(this);
    recordEditForgetLater([keep] {
        if (keep->owner_)
            keep->owner_->recordEditCellControllerCollapse(*keep);
    });
}

void VXIndexRecordEditController::editName()
{
    if (!nameField_)
        return;
    nameField_->makeFirstResponder();
    nameField_->selectAll();
}

bool VXIndexRecordEditController::setAliasTarget(VXIndexRecord* target)
{
    if (!record_)
        return false;
    // A null target is not tested, so an alias can be taken away whatever the record would accept.
    if (target && !record_->canTakeAliasTarget(target)) {
        pf::ui::Application::beep();
        // Puts the check box and the link back to the target that the record still has.
        adjustToRecord();
        return false;
    }
    record_->setAliasTarget(target);
    adjustToRecord();
    return true;
}

bool VXIndexRecordEditController::referenceAllowed(VXIndexRecordCrossReference* reference) const
{
    if (!reference || !reference->type())
        return false;
    // Only direct references, type value 0, are put to the record. record_ is used unchecked here,
    // so callers must have made sure of it; addReference tests it first, and
    // replaceReferenceAtIndex has a list only when there is a record.
    return reference->type()->value() != 0 || record_->canTakeDirectReferenceToRecordID(reference->directReferenceID());
}

void VXIndexRecordEditController::setReferences(const pf::Array* references)
{
    record_->setReferences(references);
    // Builds the reference rows again, which their position-bound buttons need after each change
    // of the list.
    adjustToRecord();
}

bool VXIndexRecordEditController::addReference(VXIndexRecordCrossReference* reference)
{
    if (!record_ || !referenceAllowed(reference)) {
        pf::ui::Application::beep();
        return false;
    }
    pf::Ref<pf::Array> current = record_->references();
    // The change is made on a copy and given back through setReferences, so the record gets it as
    // one new list.
    auto list = current ? current->mutableCopy() : pf::MutableArray::create();
    list->addObject(pf::Ref<pf::Object>(reference));
    setReferences(list.get());
    return true;
}

bool VXIndexRecordEditController::replaceReferenceAtIndex(VXIndexRecordCrossReference* reference, uint64_t index)
{
    pf::Ref<pf::Array> current = record_ ? record_->references() : nullptr;
    // The position was taken when a popover opened, and the list may have become shorter since
    // then; such a late answer is dropped without a beep.
    if (!current || index >= current->count())
        return false;
    auto* old = pf::as<VXIndexRecordCrossReference>(current->objectAtIndex(index));
    // A reference equal to the one it replaces is taken without asking the record, so confirming
    // an unchanged choice is not refused.
    const bool same = old && reference && old->isEqual(reference);
    if (!same && !referenceAllowed(reference)) {
        pf::ui::Application::beep();
        return false;
    }
    auto list = current->mutableCopy();
    list->replaceObjectAtIndexWithObject(index, pf::Ref<pf::Object>(reference));
    setReferences(list.get());
    return true;
}

void VXIndexRecordEditController::deleteReferenceAtIndex(uint64_t index)
{
    pf::Ref<pf::Array> current = record_ ? record_->references() : nullptr;
    if (!current || index >= current->count())
        return;
    auto list = current->mutableCopy();
    list->removeObjectAtIndex(index);
    setReferences(list.get());
}

// ---- actions

void VXIndexRecordEditController::sortStringButton()
{
    // Stores the typed name first, since it is read from the record just below and handed to the
    // popover.
    flushEditing();
    // A popover already open keeps the second press from opening another; the pointer becomes null
    // only after the popover has closed.
    if (sortStringPopover_ || !sortButton_ || !record_)
        return;
    const QString name = recordEditName(record_.get());
    const QString sort = record_->sortString();
    sortStringPopover_ = VXIndexRecordSortStringEditController::create();
    pf::Ref<VXIndexRecordEditController> keep(this);
    // An empty sort string is passed as no value, so the popover can tell "use the name" from a
    // string of its own.
    sortStringPopover_->showForView(sortButton_, name, sort.isEmpty() ? std::nullopt : std::optional<QString>(sort),
                                    [this, keep, name](std::optional<QString> result) {
                                        // No value from the conversion leaves the stored sort
                                        // string alone. The block may use this because keep holds
                                        // the controller.
                                        if (std::optional<QString> stored = VXIndexRecordSortStringForEdit(name, result)) {
                                            record_->setSortString(*stored);
                                            adjustToRecord();
                                        }
                                        recordEditForgetLater([keep] { keep->sortStringPopover_ = nullptr; });
                                    });
}

void VXIndexRecordEditController::excludeCheckbox() { flushEditing(); }

void VXIndexRecordEditController::markerSelector()
{
    flushEditing();
    // If the selector ended up without a marker, flushEditing stored none, and this shows the
    // record's marker again.
    adjustToRecord();
}

// completion runs only when a record was chosen, so callers need not handle a closed picker. One
// picker at a time: while one is open, a further call does nothing. The same holds without a view
// to attach to or without an owner.
void VXIndexRecordEditController::pickRecord(VXIndexRecord* start, pf::ui::View* from,
                                             std::function<void(pf::Ref<VXIndexRecord>)> completion)
{
    if (recordPickerPopover_ || !from || !owner_)
        return;
    recordPickerPopover_ = VXIndexRecordPickerPopover::create();
    // Held by the block, so the controller is still there when the answer comes, even if the row
    // has closed meanwhile.
    pf::Ref<VXIndexRecordEditController> keep(this);
    recordPickerPopover_->showForView(from, owner_->documentIndexesForRecordEditController(*this),
                                      pf::Ref<VXIndex>(owner_->currentDocumentIndexForRecordEditController(*this)),
                                      pf::Ref<VXIndexRecord>(start), record_,
                                      [keep, completion](pf::Ref<VXIndexRecord> picked) {
                                          if (picked)
                                              completion(std::move(picked));
                                          // The popover goes once it has closed, chosen or not.
                                          recordEditForgetLater([keep] { keep->recordPickerPopover_ = nullptr; });
                                      });
}

// Works like pickRecord, for text: one popover at a time, completion only with a result, and the
// popover released after the call that reported it.
void VXIndexRecordEditController::editGenericText(const pf::AttributedString* text, pf::ui::View* from,
                                                  std::function<void(pf::Ref<pf::AttributedString>)> completion)
{
    if (genericPopover_ || !from)
        return;
    genericPopover_ = VXGenericIndexRecordReferenceEditPopover::create();
    pf::Ref<VXIndexRecordEditController> keep(this);
    genericPopover_->showForView(from, text, [keep, completion](pf::Ref<pf::AttributedString> result) {
        if (result)
            completion(result);
        recordEditForgetLater([keep] { keep->genericPopover_ = nullptr; });
    });
}

void VXIndexRecordEditController::aliasCheckbox()
{
    flushEditing();
    if (!aliasCheckbox_ || !record_)
        return;
    // The box already shows its new state. flushEditing holds off adjustToRecord, which would set
    // it back to the stored alias before it is read here. Off removes the target at once; on
    // leaves the record unchanged until one is picked.
    if (!aliasCheckbox_->isOn()) {
        setAliasTarget(nullptr);
        return;
    }
    pf::Ref<VXIndexRecordEditController> keep(this);
    pickRecord(record_->aliasTarget().get(), aliasButton_ ? static_cast<pf::ui::View*>(aliasButton_) : aliasCheckbox_,
               [keep](pf::Ref<VXIndexRecord> picked) { keep->setAliasTarget(picked.get()); });
}

void VXIndexRecordEditController::aliasNameButton()
{
    flushEditing();
    pf::Ref<VXIndexRecord> target = record_ ? record_->aliasTarget() : nullptr;
    if (!target)
        return;
    pf::Ref<VXIndexRecordEditController> keep(this);
    // The present target is passed as the picker's start, and it stays the target unless another
    // record is picked.
    pickRecord(target.get(), aliasButton_, [keep](pf::Ref<VXIndexRecord> picked) { keep->setAliasTarget(picked.get()); });
}

void VXIndexRecordEditController::addReferencesButton()
{
    if (!addButton_)
        return;
    flushEditing();
    pf::ui::Menu menu;
    menu.addItemWithTitle(VXLocalizedString("Add direct reference"), [this](pf::ui::MenuItem&) { addDirectReferenceAction(); });
    menu.addItemWithTitle(VXLocalizedString("Add generic reference"), [this](pf::ui::MenuItem&) { addGenericReferenceAction(); });
    const pf::Rect b = addButton_->bounds();
    // Centres the menu under the button: with a button 18 wide from 0 and a menu 158 wide, x is 9
    // - 79 = -70.
    menu.popUp(*addButton_, pf::Point{b.origin.x + b.size.width / 2 - menu.popUpSize().width / 2, -4});
}

void VXIndexRecordEditController::addDirectReferenceAction()
{
    pf::Ref<VXIndexRecordEditController> keep(this);
    pickRecord(nullptr, addButton_, [keep](pf::Ref<VXIndexRecord> picked) {
        // The reference keeps the record's soup key and not the record; the name is looked up each
        // time the title is made.
        if (picked)
            keep->addReference(VXIndexRecordCrossReference::directReferenceWithRecordID(picked->soupKey()).get());
    });
}

void VXIndexRecordEditController::addGenericReferenceAction()
{
    pf::Ref<VXIndexRecordEditController> keep(this);
    // The editor starts with text that holds only the end-of-text character, which is how an empty
    // text is stored.
    editGenericText(pf::AttributedString::create(QString(QChar(0x0003))).get(), addButton_,
                    [keep](pf::Ref<pf::AttributedString> text) {
                        keep->addReference(VXIndexRecordCrossReference::genericReferenceWithText(text.get()).get());
                    });
}

void VXIndexRecordEditController::editReferenceAction(uint64_t index)
{
    pf::Ref<pf::Array> references = record_ ? record_->references() : nullptr;
    auto* reference = references && index < references->count() ? pf::as<VXIndexRecordCrossReference>(references->objectAtIndex(index)) : nullptr;
    if (!reference || !reference->type())
        return;
    // The popover hangs on the add button and not on the row's pencil, because layoutReferences
    // may remove the pencil while the popover is open.
    pf::ui::View* from = addButton_;
    pf::Ref<VXIndexRecordEditController> keep(this);
    if (reference->type()->value() == 1) {
        // Only the position is kept. replaceReferenceAtIndex checks it against the list as it is
        // when the answer arrives.
        editGenericText(reference->genericText(), from, [keep, index](pf::Ref<pf::AttributedString> text) {
            keep->replaceReferenceAtIndex(VXIndexRecordCrossReference::genericReferenceWithText(text.get()).get(), index);
        });
    } else if (reference->type()->value() == 0) {
        VXSoup* soup = owner_ ? owner_->soupForRecordEditController(*this) : nullptr;
        pf::Ref<VXSoupModelObject> object = soup ? soup->modelObjectForKey(reference->directReferenceID()) : nullptr;
        // If the record can't be found, the picker starts without one.
        pickRecord(pf::as<VXIndexRecord>(object.get()), from, [keep, index](pf::Ref<VXIndexRecord> picked) {
            if (picked)
                keep->replaceReferenceAtIndex(VXIndexRecordCrossReference::directReferenceWithRecordID(picked->soupKey()).get(), index);
        });
    }
}

// ---- the fields

VXDocumentStyleEnvironment* VXIndexRecordEditController::hooterViewStyleEnvironment(VXHooterView&)
{
    return owner_ ? owner_->styleEnvironmentForRecordEditController(*this) : nullptr;
}

bool VXIndexRecordEditController::hooterViewDoCommandBySelector(VXHooterView& field, const QString& selector)
{
    // Other commands return false, which leaves them to the field's own handling.
    if (VXCommandNamed(selector) != VXCommand::InsertNewline)
        return false;
    if (&field == nameField_ || &field == commentField_) {
        // Return stores the form and selects the text; true marks the command as done, so no line
        // break goes into the name or comment.
        flushEditing();
        field.selectAll();
        return true;
    }
    if (&field == tagsField_) {
        // The tags are packed first so that the flush stores them in their packed form.
        tagsField_->packTags();
        flushEditing();
        adjustIcon();
        return true;
    }
    return false;
}

void VXIndexRecordEditController::hooterViewTextDidChange(VXHooterView& field)
{
    // Only tags are stored at each keystroke, which lets the icon follow them. Name and comment
    // wait for Return, for the loss of focus or for an action that flushes.
    if (&field == tagsField_) {
        flushEditing();
        adjustIcon();
    }
}

void VXIndexRecordEditController::hooterViewDidLoseFocus(VXHooterView& field)
{
    // Leaving a field stores all the controls, not just this one, so a value changed elsewhere in
    // the form goes in at the same time.
    if (&field == nameField_ || &field == commentField_ || &field == tagsField_) {
        flushEditing();
        adjustIcon();
    }
}
