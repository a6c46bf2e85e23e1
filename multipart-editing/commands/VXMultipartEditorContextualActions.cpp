// The context menu of a pane, as items independent of any menu: what the
// selected element offers, the current editor's own entries, the comment,
// the clipboard and what may be inserted where the caret is.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXReference.h"
#include "structures/tables/VXTableFormula.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "object-editing/editors/VXInlineElementEditor.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

QString localized(const char* title)
{
    // The context is fixed, so translations of these titles must be filed under VXMultipartEditor.
    // A title without a translation comes back as it was given.
    return QCoreApplication::translate("VXMultipartEditor", title);
}

// The menu titles a command's item by the command's row.
pf::Ref<VXContextualActionItem> item(pf::Object* target, VXCommand command, pf::Ref<pf::Object> object = nullptr)
{
    return VXContextualActionItem::contextualActionItemWithTargetCommand(target, command, std::move(object));
}

// An item whose command goes up the responder chain.
pf::Ref<VXContextualActionItem> chainItem(VXCommand command)
{
    return item(nullptr, command);
}

// The title is given in English and translated here. Submenus titled by a command's row don't come
// through here but use the factory that takes a command.
pf::Ref<VXContextualActionItem> submenu(const char* title, std::initializer_list<pf::Ref<VXContextualActionItem>> items)
{
    auto list = pf::MutableArray::create();
    for (const auto& entry : items)
        list->addObject(entry);
    return VXContextualActionItem::contextualActionItemWithTitleSubitemsAutoenablesItems(localized(title), list, true);
}

} // namespace

pf::Ref<VXContextualActionItem> VXMultipartEditor::cpySpecialContextualAction()
{
    return submenu("Copy Special", {chainItem(VXCommand::CopyPlainText), VXContextualActionItem::seperatorItem(),
                                    chainItem(VXCommand::CopyCharacterAttributes),
                                    chainItem(VXCommand::CopyParagraphAttributes),
                                    chainItem(VXCommand::CopyListAttributes)});
}

pf::Ref<VXContextualActionItem> VXMultipartEditor::pasteSpecialContextualAction()
{
    return submenu("Paste Special",
                   {chainItem(VXCommand::PastePlainText), VXContextualActionItem::seperatorItem(),
                    chainItem(VXCommand::PasteCharacterAttributes),
                    chainItem(VXCommand::PasteParagraphAttributes),
                    chainItem(VXCommand::PasteListAttributes)});
}

pf::Ref<VXContextualActionItem> VXMultipartEditor::commentContextualAction()
{
    // Titled by its row, as every submenu whose items may be on.
    auto items = pf::MutableArray::create();
    for (const pf::Ref<VXContextualActionItem>& entry :
         {chainItem(VXCommand::AddComment), VXContextualActionItem::seperatorItem(),
          chainItem(VXCommand::GoToPreviousComment), chainItem(VXCommand::GoToNextComment)})
        items->addObject(entry);
    return VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(VXCommand::CommentMenu, items,
                                                                                          true);
}

// Each item carries a finished formula as its represented object, so a single insert command
// serves all the entries and its handler needs no knowledge of this table.
pf::Ref<pf::Array> VXMultipartEditor::tableFormulaContextualActionItems()
{
    struct Entry {
        const char* name;
        const char* function;
        const char* parameter;
    };
    // An entry without a name is a separator.
    static const Entry kEntries[] = {
        {"Sum of Column", "SUM", "col_all"},           {"Average of Column", "AVERAGE", "col_all"},
        {"Standard Deviation of Column", "STDEV", "col_all"}, {"Product of Column", "PRODUCT", "col_all"},
        {nullptr, nullptr, nullptr},                   {"Sum of Row", "SUM", "row_all"},
        {"Average of Row", "AVERAGE", "row_all"},      {"Standard Deviation of Row", "STDEV", "row_all"},
        {"Product of Row", "PRODUCT", "row_all"},
    };
    auto items = pf::MutableArray::create();
    for (const Entry& entry : kEntries) {
        if (!entry.name) {
            items->addObject(VXContextualActionItem::seperatorItem());
            continue;
        }
        // "Sum of Column" becomes a formula with the function SUM and the parameter col_all; "Sum
        // of Row" differs from it only in row_all. The two strings go into the formula as they
        // stand and are not translated, unlike the title.
        pf::Ref<VXTableFormula> formula = VXTableFormula::tableFormulaWithFunctionParameter(
            QString::fromLatin1(entry.function), QString::fromLatin1(entry.parameter));
        // The items share one command, so the command's row could not tell them apart and each
        // gets a title of its own. The null target sends the command up the responder chain.
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
            localized(entry.name), QString(), nullptr, VXCommand::InsertTableFormula, formula));
    }
    return items;
}

pf::Ref<VXContextualActionItem> VXMultipartEditor::tableFormulasContextualAction()
{
    return VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(
        VXCommand::InsertTableFormula, tableFormulaContextualActionItems(), true);
}

// Appends to the caller's list in a fixed order: the selected element's entries, the comment's,
// the clipboard's, then the insertions. The element and comment groups written here end with their
// own separator, so a group that is left out leaves no stray line behind.
void VXMultipartEditor::addItemsForContextualActions(pf::MutableArray* items)
{
    if (!items)
        return;
    auto separator = [&] { items->addObject(VXContextualActionItem::seperatorItem()); };

    // The element the selection covers exactly.
    pf::Ref<VXDocumentTextRange> selected = selectedInlineLocation();
    // No selected element counts as kILT_None and so reaches the default case, as does an element
    // of a type not named here.
    switch (selected ? selected->inlineType() : kILT_None) {
    case kILT_Hyperlink:
        items->addObject(item(this, VXCommand::EditSelectedHyperlink));
        items->addObject(item(this, VXCommand::RemoveSelectedHyperlink));
        separator();
        break;
    case kILT_XRef:
        // The location's type alone is not enough, since the items below need the reference
        // itself. If the lookup gives no reference, nothing is added, and the current editor's
        // entries are not offered in its place.
        if (auto* reference = pf::as<VXReference>(documentEditor_->inlineAtLocation(selected.get()).get())) {
            items->addObject(item(this, VXCommand::EditSelectedReference));
            separator();
            // The represented object is what performContextualCommandWithItem reads back, and its
            // type must match there: a string with the target's ID for this jump, the reference
            // itself for the next one. With another type the command returns false.
            items->addObject(item(this, VXCommand::JumpToReferenceTarget,
                                          pf::Ref<pf::Object>(pf::String::make(reference->xRefTargetID()))));
            items->addObject(item(this, VXCommand::JumpToNextSimilarReference,
                                          pf::Ref<pf::Object>(reference)));
            separator();
        }
        break;
    case kILT_Bookmark:
        if (auto* bookmark = pf::as<VXBookmark>(documentEditor_->inlineAtLocation(selected.get()).get())) {
            items->addObject(item(this, VXCommand::EditSelectedBookmark));
            separator();
            // Runs the opposite way to the reference's jump: the string is the bookmark's own ID,
            // and the command looks for a reference that points to it.
            items->addObject(item(this, VXCommand::JumpToTargetReference,
                                          pf::Ref<pf::Object>(pf::String::make(bookmark->xRefTargetID()))));
            separator();
        }
        break;
    default:
        // The current editor's own entries, or the selected picture's or
        // text box's.
        if (currentEditor_)
            currentEditor_->addItemsForContextualActions(items);
        else if (currentInlineEditor_)
            currentInlineEditor_->addItemsForContextualActions(items);
        break;
    }

    // A comment on the selection, outside the comment's own editor.
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (currentEditor_ && currentEditor_ != annotationEditor_.get() && currentEditor_->stringModel()) {
        const pf::AttributedString* text = currentEditor_->stringModel()->attributedString();
        const pf::Range range = currentEditor_->selectedRange();
        // Only the first selected character, or the one after a bare caret, is asked for the
        // attribute. The length test must come before the lookup: in a text of 20 characters a
        // caret at 20 has no character after it, and then no comment entries are offered.
        if (text && range.location < text->length() && text->attributeAtIndex(kAnnotationsKey, range.location, nullptr)) {
            items->addObject(chainItem(VXCommand::EditComment));
            items->addObject(chainItem(VXCommand::DeleteComment));
            separator();
        }
    }

    // The clipboard.
    items->addObject(chainItem(VXCommand::Cut));
    items->addObject(chainItem(VXCommand::Copy));
    items->addObject(cpySpecialContextualAction());
    items->addObject(chainItem(VXCommand::Paste));
    items->addObject(pasteSpecialContextualAction());
    separator();
    items->addObject(chainItem(VXCommand::CreateSnippetFromSelection));

    // What may be inserted where the caret is, by the editor's configuration.
    if (!currentEditor_ || !current)
        return;
    // The insertions are gathered in a list of their own, so that the separator before them is
    // added only when there is something to follow it.
    auto insertions = pf::MutableArray::create();
    const bool plainInline = current->inlineType() == kILT_None;
    // The formulas depend on the cell alone and not on the configuration mask.
    if (current->inTableCell())
        insertions->addObject(tableFormulasContextualAction());
    if (pf::Ref<VXContextualActionItem> note = noteContextualAction(*current))
        insertions->addObject(note);
    // Each mask bit tested here opens one group: 0x4 the table, 0x8 the image, hyperlink and index
    // entries, 0x1 the comment submenu. The note submenu also needs 0x1, tested in
    // noteContextualAction, so clearing that bit removes both.
    if ((configurationMask_ & 0x4) && current->isPlain())
        insertions->addObject(chainItem(VXCommand::InsertTable));
    if ((configurationMask_ & 0x8) && plainInline) {
        insertions->addObject(chainItem(VXCommand::InsertImage));
        insertions->addObject(chainItem(VXCommand::InsertHyperlink));
        insertions->addObject(submenu("Index", {chainItem(VXCommand::InsertIndexMark),
                                                VXContextualActionItem::seperatorItem(),
                                                chainItem(VXCommand::NewIndexRecord),
                                                chainItem(VXCommand::NewIndexRecordAndMark)}));
    }
    if (configurationMask_ & 0x1)
        insertions->addObject(commentContextualAction());
    // Must run after the other insertions are in, because it looks at the list's count to decide
    // whether its first group needs a separator.
    addManagersContextualItems(insertions.get());
    if (insertions->count() == 0)
        return;
    separator();
    for (size_t i = 0; i < insertions->count(); ++i)
        items->addObject(pf::Ref<pf::Object>(insertions->objectAtIndex(i)));
}

// The note streams' submenu, from the program's note manager: not inside a
// note, nor over an element.
pf::Ref<VXContextualActionItem> VXMultipartEditor::noteContextualAction(const VXDocumentTextRange& current)
{
    VXEditUIProvider* provider = owner_ ? owner_->editUIProviderForMultipartEditor(this) : nullptr;
    const VXDocumentPart* part = current.documentPart();
    // A location without a document part passes the note test; only a part known to be a note is
    // refused. The returned item may itself be null, and the caller then adds nothing.
    if (!provider || !provider->noteUI() || !(configurationMask_ & 0x1) || (part && part->type() == kDP_Note)
        || current.inlineType() != kILT_None)
        return nullptr;
    return provider->noteUI()->contextualActionItem();
}

// After what may be inserted, the submenus of the program's language
// manager, markers palette and character and paragraph style managers, in
// three groups; one that gives none leaves its place out.
void VXMultipartEditor::addManagersContextualItems(pf::MutableArray* insertions)
{
    VXEditUIProvider* provider = owner_ ? owner_->editUIProviderForMultipartEditor(this) : nullptr;
    if (!provider)
        return;
    // Each inner list is one group between separators. A manager the provider doesn't have, or one
    // without an item, leaves a null here that the loop below passes over.
    const std::vector<std::vector<pf::Ref<VXContextualActionItem>>> groups = {
        {provider->textLanguageUI() ? provider->textLanguageUI()->contextualActionItem() : nullptr},
        {provider->markerAttributesUI() ? provider->markerAttributesUI()->contextualActionItem() : nullptr},
        {provider->characterStyleUI() ? provider->characterStyleUI()->contextualActionItem() : nullptr,
         provider->paragraphStylesUI() ? provider->paragraphStylesUI()->contextualActionItem() : nullptr}};
    for (const auto& group : groups) {
        const bool given = std::any_of(group.begin(), group.end(), [](const auto& item) { return bool(item); });
        if (!given)
            continue;
        // The count is tested for each group, so the list never begins with a separator. With an
        // empty list, no language item, a markers item and both style items, the result is
        // markers, separator, character styles, paragraph styles.
        if (insertions->count() > 0)
            insertions->addObject(VXContextualActionItem::seperatorItem());
        for (const auto& item : group)
            if (item)
                insertions->addObject(item);
    }
}

// The selection is read again when the command runs, not kept from the time the menu was built. If
// another kind of element, or none, is selected by then, nothing happens.
void VXMultipartEditor::editSelectedInlineObjectOfType(VXInlineLocationType type)
{
    pf::Ref<VXDocumentTextRange> selected = selectedInlineLocation();
    if (owner_ && selected && selected->inlineType() == type)
        owner_->editObjectAtLocationForMultipartEditor(selected.get(), this);
}

// Checks the type again for the same reason as editSelectedInlineObjectOfType, but goes straight
// to the document and doesn't need the owner.
void VXMultipartEditor::removeSelectedHyperlink()
{
    pf::Ref<VXDocumentTextRange> selected = selectedInlineLocation();
    if (selected && selected->inlineType() == kILT_Hyperlink)
        documentEditor_->removeHyperlinkAtLocation(selected.get());
}

// These are the commands of the items that addItemsForContextualActions aims at this object. The
// list must agree with the switch in performContextualCommandWithItem: a command named only here
// would be claimed and then refused there.
bool VXMultipartEditor::respondsToContextualCommand(VXCommand command) const
{
    switch (command) {
    case VXCommand::EditSelectedHyperlink:
    case VXCommand::RemoveSelectedHyperlink:
    case VXCommand::EditSelectedReference:
    case VXCommand::EditSelectedBookmark:
    case VXCommand::JumpToReferenceTarget:
    case VXCommand::JumpToNextSimilarReference:
    case VXCommand::JumpToTargetReference:
        return true;
    default:
        return false;
    }
}

// True means that the command was taken, not that it changed something: an edit or remove command
// returns true even if its element is no longer selected. The jumps return false when the item
// doesn't carry the object they need.
bool VXMultipartEditor::performContextualCommandWithItem(VXCommand command, VXContextualActionItem* sender)
{
    // The edit and remove commands work from the selection and so run without a sender; the jumps
    // depend on the object it carries.
    pf::Object* represented = sender ? sender->representedObject() : nullptr;
    auto* text = pf::as<pf::String>(represented);
    switch (command) {
    case VXCommand::EditSelectedHyperlink:
        editSelectedInlineObjectOfType(kILT_Hyperlink);
        return true;
    case VXCommand::RemoveSelectedHyperlink:
        removeSelectedHyperlink();
        return true;
    case VXCommand::EditSelectedReference:
        editSelectedInlineObjectOfType(kILT_XRef);
        return true;
    case VXCommand::EditSelectedBookmark:
        editSelectedInlineObjectOfType(kILT_Bookmark);
        return true;
    case VXCommand::JumpToReferenceTarget:
        if (!text)
            return false;
        navigateToTarget(text->value());
        return true;
    case VXCommand::JumpToNextSimilarReference:
        // The jump needs the whole reference to compare others with, so a plain ID string is
        // refused here.
        if (!pf::as<VXReference>(represented))
            return false;
        navigateToNextReferenceForTargetWithReference(pf::as<VXReference>(represented));
        return true;
    case VXCommand::JumpToTargetReference:
        if (!text)
            return false;
        navigateToReferenceToTarget(text->value());
        return true;
    default:
        return false;
    }
}
