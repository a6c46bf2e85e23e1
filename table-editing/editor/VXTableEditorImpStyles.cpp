// Styles made from a table selection, a style changed by what the
// selection's first cell overrides, and spell checking of the selected cells.

#include "table-editing/editor/VXTableEditorImp.h"
#include "table-editing/editor/VXTableStyleChanges.h"
#include "table-editing/grid/VXEditableTable.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXOptional.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/NotificationCenter.h"

#include <algorithm>

namespace {

QString copyNameOf(const VXStyle* style) { return QStringLiteral("%1 copy").arg(style->styleName()); }

bool sameCellRect(VXGridRect a, VXGridRect b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

// A missing attribute, or one of another type, counts as variation 0.
int characterVariationIn(const pf::Dictionary* attributes)
{
    auto* variation = pf::as<VXCharacterStyleVariation>(attributes->objectForKey(kCharacterStyleVariationKey));
    return variation ? variation->value() : 0;
}

} // namespace

// Null as soon as one link from model to style environment is missing, so callers have to test the
// answer.
VXStyleSet* VXTableEditorImp::styleSet() const
{
    VXTarsinDocumentModel* document = model_ ? model_->documentModel() : nullptr;
    VXDocumentStyleEnvironment* environment = document ? document->styleEnvironment() : nullptr;
    return environment ? environment->styleSet() : nullptr;
}

// Callers post this last, when the style is complete and, for a new style, after the cells have
// taken it.
void VXTableEditorImp::postStylesModified()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
}

// ---- paragraph and character styles ----

bool VXTableEditorImp::saveParagraphStyleChanges(const QString& newName)
{
    // Moves what the first selected cell overrides into its style. The style object itself is
    // changed, so other texts that refer to it are affected too; createNewParagraphStyle is the
    // way that leaves a shared style alone. Without overrides there is nothing to save, and the
    // owner beeps.
    pf::Ref<pf::Dictionary> attributes = firstCellTextAttributes();
    if (!attributes || !hasParagraphStyleOverrides(attributes.get())) {
        if (owner_)
            owner_->beepForTableEditor(this);
        return false;
    }
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    if (!style) {
        VXLog_imp(1, "%s", "saveParagraphStyleChanges: no paragraph style in text!");
        return false;
    }
    VXStyleSet* set = styleSet();
    // The lock protects styles that belong to the set, so a private style can be changed even when
    // the set is locked. alertIfStyleSetLocked stands last in the condition because it shows the
    // alert: it must not run for a private style.
    if (set && set->paragraphStylesArray() && set->paragraphStylesArray()->containsStyle(style)
        && alertIfStyleSetLocked(set))
        return false;
    // All refusals lie above this line, so the triggers switched off here are switched on again on
    // every normal way out.
    disableEditorTriggers();
    style->applyOverridesFromDictionary(attributes.get());
    if (!newName.isEmpty())
        style->setName(newName);
    postStylesModified();
    triggerStatusAdjust();
    enableEditorTriggers();
    return true;
}

bool VXTableEditorImp::saveCharacterStyleChanges(const QString& newName)
{
    pf::Ref<pf::Dictionary> attributes = firstCellTextAttributes();
    if (!attributes || !hasCharacterStyleOverrides(attributes.get())) {
        if (owner_)
            owner_->beepForTableEditor(this);
        return false;
    }
    auto* style = pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey));
    VXStyleSet* set = styleSet();
    // The order of the tests matters: a missing style passes over the lock test without an alert
    // and is reported below.
    if (style && set && set->characterStylesArray() && set->characterStylesArray()->containsStyle(style)
        && alertIfStyleSetLocked(set))
        return false;
    if (!style) {
        VXLog_imp(1, "%s", "saveCharacterStyleChanges: no paragraph style in text!");
        return false;
    }
    disableEditorTriggers();
    // The overrides are taken relative to the variation the first cell's text is in, which
    // therefore has to come from the same attributes.
    style->applyCharacterOverridesFromDictionaryVariation(attributes.get(), characterVariationIn(attributes.get()));
    if (!newName.isEmpty())
        style->setStyleName(newName);
    postStylesModified();
    triggerStatusAdjust();
    enableEditorTriggers();
    return true;
}

// Works on a copy of the first cell's style until the name is settled or the style editor
// confirmed; cancelling before that leaves the document and the set as they were. A null answer
// covers a locked set, a missing style and a cancelled editor alike.
pf::Ref<VXParagraphStyle> VXTableEditorImp::createNewParagraphStyle(const QString& name)
{
    VXStyleSet* set = styleSet();
    if (!set || !set->paragraphStylesArray())
        return nullptr;
    if (alertIfStyleSetLocked(set))
        return nullptr;
    pf::Ref<pf::Dictionary> attributes = firstCellTextAttributes();
    auto* current = attributes ? pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style)) : nullptr;
    if (!current)
        return nullptr;
    // Asked before anything is added to the set, since the answer decides both the name and which
    // of the two objects is kept.
    const bool shared = set->paragraphStylesArray()->containsStyle(current);
    pf::Ref<VXParagraphStyle> made = VXParagraphStyle::initWithParagraphStyleUniqueID(current, true);
    // The shortcut stays with the style copied from; otherwise both would claim it.
    made->setShortcut(QString());
    made->applyOverridesFromDictionary(attributes.get());
    auto* associated = pf::as<VXOptional>(made->attributeForKey(xml_x_associated_character_style));
    pf::Object* characterStyle = attributes->objectForKey(kCharacterStyleKey);
    // The association is replaced when the copied style already has a character style in it and
    // the text names one. An optional that is present but holds no style is left as it is.
    if (associated && pf::as<VXCharacterStyle>(associated->object()) && characterStyle)
        made->setAttributeForKey(VXOptional::initWithObject(pf::Ref<pf::Object>(characterStyle)).get(),
                                 xml_x_associated_character_style);
    // A private style keeps its own name.
    if (shared)
        made->setName(name.isEmpty() ? copyNameOf(current) : name);
    // A given name skips the style editor. Without a name somebody has to confirm the style, so a
    // missing owner ends here just like a cancel.
    if (name.isEmpty() && !(owner_ && owner_->editStyleForTableEditor(made.get(), this)))
        return nullptr;
    pf::Ref<VXParagraphStyle> result = made;
    // For a private style the copy's values go back into the object the texts already refer to,
    // and that object joins the set. The copy has then served its purpose, and the caller gets the
    // old object.
    if (!shared) {
        current->applyStyle(made.get());
        result = pf::Ref<VXParagraphStyle>(current);
    }
    set->startModification();
    set->paragraphStylesArray()->addStyle(result.get());
    set->endModification();
    setCurrentParagraphAttributeValueSmart(xml_paragraph_style, result, true);
    postStylesModified();
    return result;
}

pf::Ref<VXCharacterStyle> VXTableEditorImp::createNewCharacterStyle(const QString& name)
{
    VXStyleSet* set = styleSet();
    if (!set || !set->characterStylesArray())
        return nullptr;
    if (alertIfStyleSetLocked(set))
        return nullptr;
    pf::Ref<pf::Dictionary> attributes = firstCellTextAttributes();
    auto* current = attributes ? pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey)) : nullptr;
    if (!current)
        return nullptr;
    // A named style made from a private one takes that style's place in
    // the set under the private style's own name.
    const bool updatesPrivate = !name.isEmpty() && !set->characterStylesArray()->containsStyle(current);
    pf::Ref<VXCharacterStyle> made = VXCharacterStyle::initWithCharacterStyleUniqueID(current, true);
    made->setShortcut(QString());
    made->applyCharacterOverridesFromDictionaryVariation(attributes.get(), characterVariationIn(attributes.get()));
    if (!updatesPrivate)
        made->setStyleName(name.isEmpty() ? copyNameOf(current) : name);
    if (name.isEmpty() && !(owner_ && owner_->editStyleForTableEditor(made.get(), this)))
        return nullptr;
    pf::Ref<VXCharacterStyle> result = made;
    if (updatesPrivate) {
        current->applyStyle(made.get());
        result = pf::Ref<VXCharacterStyle>(current);
    }
    set->startModification();
    set->characterStylesArray()->addStyle(result.get());
    set->endModification();
    // The cells take the style before the news of the changed styles makes
    // the document set its texts again.
    setCurrentCharacterAttributeValueSmart(kCharacterStyleKey, result, true);
    postStylesModified();
    return result;
}

// ---- table styles ----

pf::Ref<VXTableStyle> VXTableEditorImp::createNewTableStyleOpenEditor(bool openEditor)
{
    VXStyleSet* set = styleSet();
    // Tested with a set that may still be null: alertIfStyleSetLocked counts that as not locked,
    // and the test for null follows below.
    if (alertIfStyleSetLocked(set))
        return nullptr;
    VXEditableTable* table = tableRepresentation(false);
    VXTableStyle* current = tableStyle();
    if (!set || !set->tableStylesArray() || !table || !current)
        return nullptr;
    const bool shared = set->tableStylesArray()->containsStyle(current);
    pf::Ref<VXTableStyle> made = pf::dynamicCast<VXTableStyle>(current->copyStyle(true));
    if (!made)
        return nullptr;
    // What the table overrides goes into the copy before the editor opens, so that the user sees
    // the style as the table looks now.
    if (pf::Ref<pf::Dictionary> overrides = table->tableStyleOverrides(); overrides && !overrides->isEmpty())
        made->applyStyleOverrides(overrides.get());
    if (shared)
        made->setStyleName(copyNameOf(made.get()));
    // Up to this point only the copy has been changed, so a cancel needs no undoing.
    if (openEditor && !(owner_ && owner_->editStyleForTableEditor(made.get(), this)))
        return nullptr;
    // The style and the set change in the step that changes the table.
    VXUndoManager* undo = model_->documentModel() ? model_->documentModel()->undoManager() : nullptr;
    pf::Ref<VXTableStyle> result = made;
    if (!shared) {
        // A private style takes over the copy's values and stays the table's own object, as for
        // paragraph styles, but here through the undo manager.
        VXApplyTableStyleUndoably(undo, pf::Ref<VXTableStyle>(current), made);
        result = pf::Ref<VXTableStyle>(current);
    }
    // The table takes the style before the set's notice of a new style has
    // the document set its texts again, which leaves this editor's table
    // behind until the selection is taken anew.
    applyTableStyle(result.get());
    VXAddTableStyleToStyleSetUndoably(undo, set, result);
    return result;
}

// ---- spelling ----

void VXTableEditorImp::checkSpellingInSelection()
{
    // Without a checker, a table range or a document there is nothing to do, and no alert is
    // shown.
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForTableEditor(this) : nullptr;
    const VXDocumentTextRange* range = tableRange();
    VXTarsinDocumentModel* document = model_ ? model_->documentModel() : nullptr;
    if (!checker || !range || !document)
        return;
    // Marks are display state: they go onto the cells' texts in the
    // document in place, without undo, and the table is drawn again.
    const pf::Ref<pf::AttributedString> text = document->stringForDocumentPart(range->documentPart());
    const pf::Range placeholders = range->fineRange();
    // Keeps the positions read below inside the text in case the range reaches past its end.
    if (!text || pf::maxRange(placeholders) > text->length())
        return;
    const uint64_t tableStart = placeholders.location;
    // In object mode the whole table is selected and no specs are needed. Otherwise an empty list
    // means that no cell is selected, and the check ends without drawing anything again.
    const std::vector<pf::Ref<VXCellSpec>> specs = objectMode_ ? std::vector<pf::Ref<VXCellSpec>>{} : selectionAsAbsoluteSpecs();
    if (!objectMode_ && specs.empty())
        return;
    // Each character of the table's range carries one row group as its attribute. With the table
    // at 40, g = 2 asks position 42, which is also the table offset the specs of that group must
    // have. A position without a group is passed over by the inner loop's condition.
    for (uint64_t g = 0; g < placeholders.length; ++g) {
        auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, tableStart + g, nullptr));
        for (uint64_t i = 0; group && i < group->cellCount(); ++i) {
            VXNewTableCell* cell = group->cellAtIndex(i);
            pf::MutableAttributedString* contents = cell ? cell->contents() : nullptr;
            // A text shorter than two characters has at most its end mark and no word to check.
            if (!contents || contents->length() < 2)
                continue;
            // A cell is selected when both parts agree: the offset names the row group and the
            // rect the cell within it.
            const bool selected = objectMode_ || std::any_of(specs.begin(), specs.end(), [&](const pf::Ref<VXCellSpec>& spec) {
                                      return spec->tableOffset() == tableStart + g &&
                                             sameCellRect(spec->gridRect(), cell->gridRect());
                                  });
            if (selected)
                checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
                    contents, pf::makeRange(0, contents->length() - 1), checker, false, false, false, true, nullptr);
        }
    }
    // Once for the whole table after the last cell, not for each text that got marks.
    document->damageRenderingInRange(range);
}

// True means that the caller has to stop. The refusal does not depend on the owner: without one
// the locked set is still reported as locked, just without an alert. A null set counts as
// unlocked.
bool VXTableEditorImp::alertIfStyleSetLocked(const VXStyleSet* set)
{
    if (!set || !set->isLocked())
        return false;
    if (owner_)
        owner_->showLockedStyleSetAlertForTableEditor(this);
    return true;
}

// The suggested style has no influence: the new style starts from the table's current one, as in
// createNewTableStyleOpenEditor.
pf::Ref<VXTableStyle> VXTableEditorImp::createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle*, bool openEditor)
{
    return createNewTableStyleOpenEditor(openEditor);
}
