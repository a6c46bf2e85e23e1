/*
 * Serves a nested text to a second editor as a string built on first request, and keeps that
 * string in step with the field's text. Edits arrive through the client callback and go to
 * writeBack with writing_ raised, so that a fieldTextChanged arriving meanwhile leaves the string
 * in place. At any other time fieldTextChanged drops it and raises the generation, and the next
 * request reads the contents again.
 */
#include "window/fields/VXHooterViewNestedText.h"

#include "text-editing/typing/VXTextEditor.h"
#include "foundation/logging/VXLog.h"

VXHooterViewNestedText::VXHooterViewNestedText(VXHooterView& field, pf::Ref<VXDocumentTextRange> location)
    : field_(field), location_(location->locationBySettingFineRange(pf::makeRange(0, 0)))
{
}

VXHooterViewNestedText::~VXHooterViewNestedText()
{
    // The string is reference-counted and may outlive this object, so it must not keep a pointer
    // to it as its client.
    if (string_)
        string_->unregisterClient(this);
}

VXString* VXHooterViewNestedText::provideStringModelForObject(pf::Object*)
{
    if (string_)
        return string_.get();
    pf::Ref<pf::AttributedString> contents = readContents();
    if (!contents)
        return nullptr;
    string_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(contents.get(), nullptr, false, false);
    // A replacement reaches the stored text as a removal and an insertion.
    string_->setNoAtomicReplace(true);
    string_->registerClient(this);
    return string_.get();
}

void VXHooterViewNestedText::dropString()
{
    if (string_)
        string_->unregisterClient(this);
    string_ = nullptr;
    ++generation_;
}

void VXHooterViewNestedText::fieldTextChanged()
{
    if (writing_ == 0)
        dropString();
}

void VXHooterViewNestedText::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage)
{
    if (string != string_.get() || demage.isCosmetic)
        return;
    // The end is counted in the old text, and delta carries it over to the new one. Typing one
    // character at 3 gives start 3, end 3, delta 1: the character from 3 to 4 replaces the empty
    // range at 3.
    const uint64_t newEnd = uint64_t(int64_t(demage.end) + demage.delta);
    pf::Ref<pf::AttributedString> shown =
        string->attributedString()->attributedSubstringFromRange(pf::makeRange(demage.start, newEnd - demage.start));
    ++writing_;
    const bool written = writeBack(pf::makeRange(demage.start, demage.end - demage.start), shown.get());
    --writing_;
    if (!written)
        VXLog_imp(1, "%s: the nested text is gone; the change is not written", className());
}

void VXHooterViewNestedText::openIn(VXTextEditor& editor, bool allowParagraphs)
{
    editor.setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        this, false, false, allowParagraphs, false);
    editor.adaptToNewString(true);
}

void VXHooterViewNestedText::closeIn(VXTextEditor& editor)
{
    if (editor.isWorking())
        editor.stopWorking(true);
    editor.setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        nullptr, false, false, false, false);
}

uint64_t VXHooterViewNestedText::editableLength(const pf::AttributedString* text)
{
    // A text of 5 characters gives 4; an empty or null one gives 0.
    return text && text->length() > 0 ? text->length() - 1 : 0;
}
