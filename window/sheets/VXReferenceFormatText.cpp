/*
 * Turns a cross-reference format into one editable line and reads an edited line back into a
 * format. Going out, the free text and the bracketed tokens are joined in order. Coming back, the
 * line is scanned for brackets, each name is looked up among the same display strings that wrote
 * it, and contents and styles are borrowed from the original format. The names are localized, so a
 * line is to be read back in the interface language it was written in.
 */
#include "window/sheets/VXReferenceFormatText.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <map>

namespace {

using RFEElement = VXReferenceFormatElement;

// A parent level past this is not offered; the menu of levels has nine.
constexpr int64_t kMaximumParentLevel = 9;

// A missing contents dictionary or key counts as 0, the level whose token carries no number.
int64_t previousLevelIndexOf(const RFEElement* element)
{
    const pf::Object* value = element->contents() ? element->contents()->objectForKey(VXReferenceContentsPreviousLevelIndex) : nullptr;
    return value ? int64_t(pf::integerValue(value)) : 0;
}

pf::Ref<RFEElement> previousNumberElement(int64_t index)
{
    // Level 0 takes the stock element; a higher level is stored under the key that
    // previousLevelIndexOf reads, so the two must agree on it.
    if (index <= 0)
        return RFEElement::autotitlePreviousNumberElement();
    auto contents = pf::MutableDictionary::create();
    contents->setObjectForKey(pf::Number::withInteger(index), VXReferenceContentsPreviousLevelIndex);
    return RFEElement::initWithElementTypeContentsCharacterAttributes(RFEElement::AutotitlePreviousNumber, contents.get(), nullptr);
}

// The element a token names, or none.
pf::Ref<RFEElement> elementOfToken(const QString& token)
{
    // The list has one parent-level element, so that kind is skipped here and its levels are tried
    // one by one below.
    for (const pf::Ref<RFEElement>& element : VXReferenceFormatInsertableElements())
        if (element->type() != RFEElement::AutotitlePreviousNumber &&
            token.compare(VXReferenceFormatElementDisplayString(element->type()), Qt::CaseInsensitive) == 0)
            return element;
    // Index 0 matches the name without a number and index 2 matches "Auto-title Parent Level 3 #";
    // the last index tried is 8, shown as level 9.
    for (int64_t index = 0; index < kMaximumParentLevel; ++index)
        if (token.compare(VXReferenceFormatElementDisplayString(RFEElement::AutotitlePreviousNumber, index), Qt::CaseInsensitive) == 0)
            return previousNumberElement(index);
    return nullptr;
}

} // namespace

QString VXReferenceFormatElementDisplayString(int32_t type, int64_t previousLevelIndex)
{
    switch (type) {
    case RFEElement::PageNumber:
        return VXLocalizedString("Page #");
    case RFEElement::NoteSymbol:
        return VXLocalizedString("Note #");
    case RFEElement::AutotitleFormat:
        return VXLocalizedString("Auto-title Format");
    case RFEElement::AutotitleTitle:
        return VXLocalizedString("Auto-title Title");
    case RFEElement::AutotitleCurrentNumber:
        return VXLocalizedString("Auto-title Level #");
    case RFEElement::AutotitlePreviousNumber:
        return previousLevelIndex <= 0 ? VXLocalizedString("Auto-title Parent Level #")
                                       : VXLocalizedStringWithFormat("Auto-title Parent Level %ld #", long(previousLevelIndex + 1));
    case RFEElement::AutotitleRangeStart:
        return VXLocalizedString("Auto-title Range Start");
    case RFEElement::AutotitleRangeEnd:
        return VXLocalizedString("Auto-title Range End");
    case RFEElement::ImageTitle:
        return VXLocalizedString("Image Title");
    default:
        return QStringLiteral("?");
    }
}

std::vector<pf::Ref<VXReferenceFormatElement>> VXReferenceFormatInsertableElements()
{
    return {RFEElement::pageNumberElement(),          RFEElement::noteSymbolElement(),           RFEElement::autotitleFormatElement(),
            RFEElement::autotitleTitleElement(),      RFEElement::autotitleCurrentNumberElement(), RFEElement::autotitlePreviousNumberElement(),
            RFEElement::autotitleRangeStartElement(), RFEElement::autotitleRangeEndElement(),     RFEElement::imageTitleElement()};
}

QString VXReferenceFormatTokenOfElement(const VXReferenceFormatElement* element)
{
    return QLatin1Char('<') + VXReferenceFormatElementDisplayString(element->type(), previousLevelIndexOf(element)) + QLatin1Char('>');
}

QString VXReferenceFormatEditorText(const VXReferenceFormat* format)
{
    QString text;
    if (!format)
        return text;
    for (const pf::Ref<RFEElement>& element : format->elements()) {
        if (element->type() == RFEElement::FreeText) {
            const pf::Object* value = element->contents() ? element->contents()->objectForKey(VXReferenceContentsDefault) : nullptr;
            text += value ? pf::stringValue(value) : QString();
        } else {
            text += VXReferenceFormatTokenOfElement(element.get());
        }
    }
    return text;
}

pf::Ref<VXReferenceFormat> VXReferenceFormatFromEditorText(const QString& text, const QString& name, const VXReferenceFormat* original)
{
    // The elements of the original by kind, to take their contents and styles.
    std::map<int32_t, std::vector<const RFEElement*>> before;
    if (original)
        for (const pf::Ref<RFEElement>& element : original->elements())
            before[element->type()].push_back(element.get());
    std::map<int32_t, size_t> used;
    const auto fromOriginal = [&](pf::Ref<RFEElement> made) -> pf::Ref<RFEElement> {
        // The count goes up for the kind even when the original has no partner left, and such an
        // extra element stays as made. With two page numbers before and three now, the third keeps
        // its stock contents.
        const std::vector<const RFEElement*>& same = before[made->type()];
        const size_t n = used[made->type()]++;
        if (n >= same.size())
            return made;
        const RFEElement* old = same[n];
        // A parent-level number's level is what the token says.
        const pf::Dictionary* contents = made->type() == RFEElement::AutotitlePreviousNumber || made->type() == RFEElement::FreeText
                                             ? made->contents()
                                             : old->contents();
        // Free text keeps the words just typed and takes only the old character attributes.
        return RFEElement::initWithElementTypeContentsCharacterAttributes(made->type(), contents, old->characterAttributes());
    };

    std::vector<pf::Ref<RFEElement>> elements;
    QString pending;
    const auto flushText = [&] {
        // Empty text makes no element, so two tokens side by side get nothing between them and use
        // up no free-text partner from the original.
        if (!pending.isEmpty())
            elements.push_back(fromOriginal(RFEElement::freeTextElementWithText(pending)));
        pending.clear();
    };
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), at + 1);
            // Spaces just inside the brackets are dropped, so "< page # >" is read as the page
            // number. Without a closing bracket indexOf gives -1 and the "<" falls through to the
            // text.
            if (close > at)
                if (pf::Ref<RFEElement> element = elementOfToken(text.mid(at + 1, close - at - 1).trimmed())) {
                    // The text before the token goes in first, which keeps the elements in the
                    // order of the line.
                    flushText();
                    elements.push_back(fromOriginal(element));
                    at = close + 1;
                    continue;
                }
        }
        // Just one character is taken after a failed match, so a later token is still found: in "a
        // < b <Page #>" the first "<" yields the unknown name "b <Page #" and becomes text, then
        // the second yields the page number.
        pending += text[at++];
    }
    flushText();
    return VXReferenceFormat::initWithFormatElementsFormatName(std::move(elements), name);
}
