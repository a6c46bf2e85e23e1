#include "window/sheets/VXReferenceFormatText.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <map>

namespace {

using Element = VXReferenceFormatElement;

// A parent level past this is not offered; the menu of levels has nine.
constexpr int64_t kMaximumParentLevel = 9;

int64_t previousLevelIndexOf(const Element* element)
{
    const pf::Object* value = element->contents() ? element->contents()->objectForKey(VXReferenceContentsPreviousLevelIndex) : nullptr;
    return value ? int64_t(pf::integerValue(value)) : 0;
}

pf::Ref<Element> previousNumberElement(int64_t index)
{
    if (index <= 0)
        return Element::autotitlePreviousNumberElement();
    auto contents = pf::MutableDictionary::create();
    contents->setObjectForKey(pf::Number::withInteger(index), VXReferenceContentsPreviousLevelIndex);
    return Element::initWithElementTypeContentsCharacterAttributes(Element::AutotitlePreviousNumber, contents.get(), nullptr);
}

// The element a token names, or none.
pf::Ref<Element> elementOfToken(const QString& token)
{
    for (const pf::Ref<Element>& element : VXReferenceFormatInsertableElements())
        if (element->type() != Element::AutotitlePreviousNumber &&
            token.compare(VXReferenceFormatElementDisplayString(element->type()), Qt::CaseInsensitive) == 0)
            return element;
    for (int64_t index = 0; index < kMaximumParentLevel; ++index)
        if (token.compare(VXReferenceFormatElementDisplayString(Element::AutotitlePreviousNumber, index), Qt::CaseInsensitive) == 0)
            return previousNumberElement(index);
    return nullptr;
}

} // namespace

QString VXReferenceFormatElementDisplayString(int32_t type, int64_t previousLevelIndex)
{
    switch (type) {
    case Element::PageNumber:
        return VXLocalizedString("Page #");
    case Element::NoteSymbol:
        return VXLocalizedString("Note #");
    case Element::AutotitleFormat:
        return VXLocalizedString("Auto-title Format");
    case Element::AutotitleTitle:
        return VXLocalizedString("Auto-title Title");
    case Element::AutotitleCurrentNumber:
        return VXLocalizedString("Auto-title Level #");
    case Element::AutotitlePreviousNumber:
        return previousLevelIndex <= 0 ? VXLocalizedString("Auto-title Parent Level #")
                                       : VXLocalizedStringWithFormat("Auto-title Parent Level %ld #", long(previousLevelIndex + 1));
    case Element::AutotitleRangeStart:
        return VXLocalizedString("Auto-title Range Start");
    case Element::AutotitleRangeEnd:
        return VXLocalizedString("Auto-title Range End");
    case Element::ImageTitle:
        return VXLocalizedString("Image Title");
    default:
        return QStringLiteral("?");
    }
}

std::vector<pf::Ref<VXReferenceFormatElement>> VXReferenceFormatInsertableElements()
{
    return {Element::pageNumberElement(),          Element::noteSymbolElement(),           Element::autotitleFormatElement(),
            Element::autotitleTitleElement(),      Element::autotitleCurrentNumberElement(), Element::autotitlePreviousNumberElement(),
            Element::autotitleRangeStartElement(), Element::autotitleRangeEndElement(),     Element::imageTitleElement()};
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
    for (const pf::Ref<Element>& element : format->elements()) {
        if (element->type() == Element::FreeText) {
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
    std::map<int32_t, std::vector<const Element*>> before;
    if (original)
        for (const pf::Ref<Element>& element : original->elements())
            before[element->type()].push_back(element.get());
    std::map<int32_t, size_t> used;
    const auto fromOriginal = [&](pf::Ref<Element> made) -> pf::Ref<Element> {
        const std::vector<const Element*>& same = before[made->type()];
        const size_t n = used[made->type()]++;
        if (n >= same.size())
            return made;
        const Element* old = same[n];
        // A parent-level number's level is what the token says.
        const pf::Dictionary* contents = made->type() == Element::AutotitlePreviousNumber || made->type() == Element::FreeText
                                             ? made->contents()
                                             : old->contents();
        return Element::initWithElementTypeContentsCharacterAttributes(made->type(), contents, old->characterAttributes());
    };

    std::vector<pf::Ref<Element>> elements;
    QString pending;
    const auto flushText = [&] {
        if (!pending.isEmpty())
            elements.push_back(fromOriginal(Element::freeTextElementWithText(pending)));
        pending.clear();
    };
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), at + 1);
            if (close > at)
                if (pf::Ref<Element> element = elementOfToken(text.mid(at + 1, close - at - 1).trimmed())) {
                    flushText();
                    elements.push_back(fromOriginal(element));
                    at = close + 1;
                    continue;
                }
        }
        pending += text[at++];
    }
    flushText();
    return VXReferenceFormat::initWithFormatElementsFormatName(std::move(elements), name);
}
