// The field's insert actions: characters and variables, dates, pictures,
// text boxes, paragraph direction, list levels, styles and mentions (tables,
// links and equations: VXHooterViewInsertObjects.cpp). Each goes through the
// field's own editor inside one bracket of changes, so that it is one step
// of undo and the owner hears of it once; one the flags forbid only beeps.

#include "window/fields/VXHooterView.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXAttributesEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/values/VXImageDecoding.h"
#include "attributes/values/VXImageData.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/objects/VXInlineDate.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"
#include "unicode/database/VXUDB.h"
#include "structures/objects/VXTextBox.h"
#include "controls/panels/VXInsertDateSheet.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/Events.h"
#include "pf/ui/FilePanel.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The date types of the insert date sheet: plain (today's), and the
// document's creation and opening dates.
constexpr int32_t kFieldPlainDateType = 0;
constexpr int32_t kFieldCreationDateType = 1;
constexpr int32_t kFieldOpeningDateType = 2;

// A refusal is the beep and nothing more: the actions test before they open a bracket of changes,
// so text, selection and undo stay as they were.
void hooterViewRefuseInsertion() { VXInterfaceServices::shared().beep(); }

} // namespace

void VXHooterView::tarsinInsertSpacialCharacter(const QString& characters)
{
    // Plain characters need only an enabled field, so canInsertInlineObjects is not asked here as
    // it is for dates and pictures. An empty string is refused with the same beep, and no empty
    // step of undo comes of it.
    if (!enabled_ || characters.isEmpty()) {
        hooterViewRefuseInsertion();
        return;
    }
    wrapChangesBlock([&](VXTextEditor* editor) { editor->typeStringAtSelectionTextLanguage(characters, nullptr); });
}

// ---- dates

void VXHooterView::tarsinInsertDate(const std::function<void(VXInsertDateSheet&)>& didShow)
{
    // Asked before the sheet opens, so that nobody fills in a sheet whose result could not go in.
    if (!canInsertInlineObjects()) {
        hooterViewRefuseInsertion();
        return;
    }
    VXInsertDateSheet sheet;
    sheet.didShow = didShow;
    // A sheet that ends without a choice is no refusal: it returns without a beep and changes
    // nothing.
    if (!sheet.run())
        return;
    insertDateOfTypeWithFormat(sheet.getDateType(), sheet.getDateFormat());
}

void VXHooterView::insertDateOfTypeWithFormat(int32_t dateType, const QString& format)
{
    // Asked again although tarsinInsertDate has asked: the sheet has run in between, and callers
    // may also come here directly.
    if (!canInsertInlineObjects()) {
        hooterViewRefuseInsertion();
        return;
    }
    // The plain date is formatted once, from the clock at this moment, and goes in as ordinary
    // characters. The other two types go in as a date object. A type outside these three falls
    // through both branches and inserts nothing, without a beep.
    if (dateType == kFieldPlainDateType) {
        const QString today = VXInlineDate::stringForDateFormat(QDateTime::currentDateTime(), format);
        wrapChangesBlock([&](VXTextEditor* editor) { editor->insertStringAtSelection(today); });
    } else if (dateType == kFieldCreationDateType || dateType == kFieldOpeningDateType) {
        // The object is given the type and the format instead of a finished string, which is what
        // sets it apart from the plain date.
        pf::Ref<VXInlineDate> date = VXInlineDate::initWithDateTypeFormatString(dateType, format);
        wrapChangesBlock([&](VXTextEditor* editor) { editor->inserDateAtSelection(date.get()); });
    }
}

// ---- pictures and text boxes

void VXHooterView::tarsinInsertImage()
{
    if (!canInsertInlineObjects()) {
        hooterViewRefuseInsertion();
        return;
    }
    pf::ui::OpenPanelOptions options;
    options.types.push_back({VXLocalizedString("Image"), VXImageData::tarsinSupportedImageExtensions()});
    // An empty path means that no file was chosen, and the action then ends without a sound.
    const QString path = pf::ui::runOpenPanel(window(), options);
    if (!path.isEmpty())
        insertImageAtURL(path);
}

// False covers both a forbidden insertion, which beeps, and a file that is no usable picture,
// which is silent. True says that the picture was handed to the editor.
bool VXHooterView::insertImageAtURL(const QString& path)
{
    if (!canInsertInlineObjects()) {
        hooterViewRefuseInsertion();
        return false;
    }
    // A file that does not decode as a picture would go in as the missing
    // picture's placeholder: it goes in not at all.
    pf::Ref<VXImageData> image = VXImageData::initWithFilePath(path);
    // The order matters: the data object itself must be there before its decoded image and its
    // error text can be asked for. A decoding error alone is enough to turn the file away, even
    // when some image came out of it.
    if (!image || !image->image() || !image->imageDecodingError().isEmpty())
        return false;
    wrapChangesBlock([&](VXTextEditor* editor) { editor->insertInlineImageAtSelectionWithImageDataSelect(image, true); });
    return true;
}

void VXHooterView::tarsinInsertTextBox()
{
    if (!canInsertInlineObjects()) {
        hooterViewRefuseInsertion();
        return;
    }
    // The box's text takes the field's styles and the direction of the
    // paragraph it goes into.
    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    // The entries are copied into a dictionary of the box's own, so that the direction set below
    // changes the box alone. The copy must come first, or the field's own direction would
    // overwrite the paragraph's.
    attributes->addEntriesFromDictionary(freshTextAttributes().get());
    const pf::AttributedString* stored = text_->attributedString();
    // A caret behind the last character has no character of its own to read. In a text of length
    // 10 a caret at 10 is read at 9, one at 4 stays at 4. The subtraction is unsigned, so the text
    // must hold at least one character.
    const uint64_t at = std::min<uint64_t>(editor_->selectedRange().location, stored->length() - 1);
    // This reads only a direction stored at that character. Where there is none, the box keeps
    // whatever direction the field's fresh attributes brought.
    if (pf::Object* direction = stored->attributeAtIndex(xml_direction, at, nullptr))
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    const QString placeholder = VXLocalizedString("Enter your text here") + QChar(0x0003);
    pf::Ref<pf::AttributedString> boxText = pf::AttributedString::create(placeholder, pf::Ref<pf::Dictionary>(attributes.get()));
    pf::Ref<VXTextBox> box = VXTextBox::initWithTextFrameSize(boxText.get(), {NewTextBoxWidth, NewTextBoxHeight});
    wrapChangesBlock([&](VXTextEditor* editor) { editor->insertInlineGraphicObjectAtSelectionSelect(box.get(), true); });
}

// ---- paragraphs

void VXHooterView::tarsinSetDirectionLTR() { setParagraphDirectionOfSelection(false); }
void VXHooterView::tarsinSetDirectionRTL() { setParagraphDirectionOfSelection(true); }
void VXHooterView::tarsinListResetLevel() { changeListLevel(0); }
void VXHooterView::tarsinListDecrementLevel() { changeListLevel(-1); }
void VXHooterView::tarsinListIncrementLevel() { changeListLevel(1); }

// The editor's attribute facets work while the field has the keyboard,
// where the menus send these commands.
void VXHooterView::setParagraphDirectionOfSelection(bool rightToLeft)
{
    // This must come before the facet is asked for, because the lookup below relies on a working
    // editor.
    ensureEditorWorks();
    // The cast gives null both when the editor has no facet under this key and when the facet is
    // of another kind, and the two cases are refused alike.
    auto* paragraphs = dynamic_cast<VXParagraphAttributesUIClient*>(editor_->attributesEditorForKey(VXParagraphAttributesEditorKey));
    if (!canEditParagraphAttributes() || !paragraphs) {
        hooterViewRefuseInsertion();
        return;
    }
    pf::Ref<pf::Object> direction(VXParagraphDirection::paragraphDirectionWithIsRTL(rightToLeft));
    // The change goes through the facet, so the block has no use for the editor it is handed. The
    // bracket is still what makes it one step of undo.
    wrapChangesBlock([&](VXTextEditor*) { paragraphs->setCurrentParagraphAttribute(xml_direction, direction); });
}

void VXHooterView::changeListLevel(int32_t change)
{
    ensureEditorWorks();
    auto* lists = dynamic_cast<VXListAttributesUIClient*>(editor_->attributesEditorForKey(VXListAttributesEditorKey));
    if (!canEditParagraphAttributes() || !lists) {
        hooterViewRefuseInsertion();
        return;
    }
    // Only the sign of the change counts, so 3 would move the list by one level just as 1 does.
    // Zero does not mean "no change" but sends the list back to level zero.
    wrapChangesBlock([&](VXTextEditor*) {
        if (change > 0)
            lists->incrementListLevel();
        else if (change < 0)
            lists->decrementListLevel();
        else
            lists->resetListLevelToLevelZero();
    });
}

// ---- styles

namespace {

// Only Option without Command gives false. No modifier, Command alone, and Option with Command all
// give true.
bool hooterViewAppliesSmartly(uint32_t modifiers)
{
    const bool option = modifiers & pf::ui::ModifierOption;
    const bool command = modifiers & pf::ui::ModifierCommand;
    return !(option && !command);
}

} // namespace

void VXHooterView::setTarsinParagraphStyle(VXParagraphStyle* style, uint32_t modifiers)
{
    ensureEditorWorks();
    auto* facet = editor_->attributesEditorForKey(VXParagraphAttributesEditorKey);
    auto* styles = dynamic_cast<VXParagraphStyleUIClient*>(facet);
    // The facet is kept beside its cast because isBlocker belongs to the facet. It is asked last:
    // a non-null cast has by then proved that the facet exists.
    if (!canEditParagraphAttributes() || !styles || !style || facet->isBlocker()) {
        hooterViewRefuseInsertion();
        return;
    }
    wrapChangesBlock([&](VXTextEditor*) {
        styles->setCurrentParagraphStyleSmartCharacterStyleApplication(style, hooterViewAppliesSmartly(modifiers));
    });
}

void VXHooterView::setTarsinCharacterStyle(VXCharacterStyle* style, uint32_t modifiers)
{
    ensureEditorWorks();
    auto* facet = editor_->attributesEditorForKey(VXCharacterAttributesEditorKey);
    auto* styles = dynamic_cast<VXCharacterStyleUIClient*>(facet);
    // Character styles have a flag of their own and do not depend on canEditParagraphAttributes. A
    // standing range of table cells refuses them too.
    if (!enabled_ || !flags_.allowEditingCharacterAttributes || !styles || !style || facet->isBlocker() || currentCellRange()) {
        hooterViewRefuseInsertion();
        return;
    }
    wrapChangesBlock([&](VXTextEditor*) { styles->setCurrentCharacterStyleSmart(style, hooterViewAppliesSmartly(modifiers)); });
}

// ---- mentions

void VXHooterView::insertAutotitleForStreamIdentification(const QString& streamIdentification)
{
    // The configuration is fetched only when the insertion is allowed, so a null here stands for
    // either reason. An unknown stream is turned away as well, which lets the stream be used below
    // without a test.
    const VXAutotitleConfiguration* configuration = canInsertAutotitle() ? autotitleConfiguration() : nullptr;
    if (!configuration || !configuration->hasStreamWithIdentification(streamIdentification)) {
        hooterViewRefuseInsertion();
        return;
    }
    VXAutotitleFormat* format = configuration->streamWithIdentification(streamIdentification)->mentionFormat();
    const pf::AttributedString* stored = text_->attributedString();
    pf::Range range = editor_->selectedRange();
    // A selection that ends with a paragraph break gives that break up, so that the mention does
    // not join the paragraph to the next one. Five characters selected at 5, the last a break,
    // become four, and the range ends at 9. The length is tested first because an empty range at 0
    // has no character before its end.
    if (range.length > 0 && VXUDBCharacterIsParagraphBreak(stored->characterAtIndex(pf::maxRange(range) - 1).unicode()))
        --range.length;
    // The look comes from the character behind the range, which after the trimming above is the
    // paragraph break itself. At the end of the text it comes from the last character.
    const uint64_t after = std::min<uint64_t>(pf::maxRange(range), stored->length() - 1);
    pf::Ref<pf::Dictionary> surrounding(stored->attributesAtIndex(after, nullptr));
    VXAutotitle::Values values;
    values.streamIdentification = streamIdentification;
    values.attributedTitle =
        VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(nullptr, format, surrounding.get());
    values.modelStringLength = VXAutotitle::defaultModelStringLength();
    pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
    pf::Ref<pf::AttributedString> run = autotitle->modelString(surrounding.get());
    wrapChangesBlock([&](VXTextEditor* editor) {
        // The insertion works on the editor's selection, so the trimmed range must be put there
        // first.
        editor->setSelectedRange(range);
        editor->insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
            run.get(), true, false, true, false, false);
        // Noted before the paragraph attributes change, so that the caret can be set back to this
        // place at the end.
        const uint64_t end = editor->selectedRange().location;
        // The mention format's paragraph look, in the paragraph's own direction.
        if (format && format->paragraphAttributes()) {
            // One step back from the caret lands on the mention itself, and so in its paragraph: a
            // caret at 12 gives 11. At 0 there is no step back, since the offset is unsigned.
            const uint64_t inParagraph = end > 0 ? end - 1 : 0;
            // The attributes are read from the text again, because the string taken at the top
            // dates from before the insertion.
            pf::Object* direction = resolveParagraphAttribute(text_->attributedString()->attributesAtIndex(inParagraph, nullptr),
                                                              xml_direction);
            pf::Ref<pf::Dictionary> look = format->paragraphAttributesWithDirection(direction);
            replaceParagraphAttributesRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationClearListAttributesChangeAuthor(
                text_.get(), look.get(), text_->getParagraphRangeAtOffset(inParagraph), configuration, true, true, true,
                nullptr);
        }
        editor->setSelectedRange(pf::makeRange(end, 0));
    });
}

// ---- the commands that carry no argument

bool VXHooterView::performInsertCommand(VXCommand command)
{
    switch (command) {
    case VXCommand::InsertDate:
        tarsinInsertDate();
        return true;
    case VXCommand::InsertImage:
        tarsinInsertImage();
        return true;
    case VXCommand::InsertTextBox:
        tarsinInsertTextBox();
        return true;
    case VXCommand::InsertTable:
        tarsinInsertTable();
        return true;
    case VXCommand::InsertHyperlink:
        tarsinInsertHyperlink();
        return true;
    case VXCommand::InsertEquation:
        tarsinInsertEquation();
        return true;
    case VXCommand::SetDirectionLeftToRight:
        tarsinSetDirectionLTR();
        return true;
    case VXCommand::SetDirectionRightToLeft:
        tarsinSetDirectionRTL();
        return true;
    case VXCommand::ListResetLevel:
        tarsinListResetLevel();
        return true;
    case VXCommand::ListDecrementLevel:
        tarsinListDecrementLevel();
        return true;
    case VXCommand::ListIncrementLevel:
        tarsinListIncrementLevel();
        return true;
    default:
        return false;
    }
}

// The result means something only when known comes back true, and known must point to a variable
// because it is written without a test. The answers come from the conditions the actions check, so
// that a menu offers what the action would accept.
bool VXHooterView::validateInsertAction(const QString& action, bool* known) const
{
    const std::optional<VXCommand> command = VXCommandNamed(action);
    *known = command.has_value();
    if (!command)
        return false;
    // A name can be a valid command and still not be an insert action. The default case then takes
    // known back to false, so that the caller can look elsewhere.
    switch (*command) {
    case VXCommand::InsertSpecialCharacter:
    case VXCommand::InsertCustomCharacter:
    case VXCommand::InsertVariable:
        return enabled_;
    case VXCommand::InsertDate:
    case VXCommand::InsertImage:
    case VXCommand::InsertTextBox:
        return canInsertInlineObjects();
    case VXCommand::SetDirectionLeftToRight:
    case VXCommand::SetDirectionRightToLeft:
    case VXCommand::ListResetLevel:
    case VXCommand::ListDecrementLevel:
    case VXCommand::ListIncrementLevel:
    case VXCommand::SetParagraphStyle:
        return canEditParagraphAttributes();
    case VXCommand::InsertAutotitle:
        return canInsertAutotitle();
    case VXCommand::InsertTable:
        // Asking the owner for its style set changes nothing of the field.
        return const_cast<VXHooterView*>(this)->canInsertTable();
    case VXCommand::InsertHyperlink:
        return canInsertHyperlinks();
    case VXCommand::InsertEquation:
        return canInsertEquation();
    case VXCommand::SetCharacterStyle:
        return enabled_ && flags_.allowEditingCharacterAttributes && !cellText_;
    default:
        *known = false;
        return false;
    }
}
