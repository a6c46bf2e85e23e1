#include "VXTarsinXMLStringCoding.h"

#include "VXCharacterEnums.h"
#include "VXLog.h"
#include "VXParagraphEnums.h"
#include "VXStyleKind.h"
#include "VXTarsinXMLOverrideCollection.h"
#include "VXTextAttributeKeys.h"
#include "VXTextLanguage.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

const QString kStyleAttribute = QStringLiteral("style");
const QString kOverridesAttribute = QStringLiteral("over");

bool isParagraphBreak(char16_t c)
{
    return c == 0x0003 || c == 0x000C || c == 0x000D || c == 0xF501 || c == 0xF502 || c == 0xF503;
}

// Characters that stand for an element of their own.
const char* plainInlineElement(char16_t c)
{
    switch (c) {
    case 0x0009: return "tab";
    case 0x00AD: return "soft-hyphen";
    case 0x2028: return "line-break";
    case 0xF500: return "dir-break-space";
    case 0xF6FF: return "total-number-of-pages";
    case 0xF800: return "page-number";
    case 0xF300: return "selection-anchor";
    case 0xF310: return "selection-end";
    case 0xF320: return "selection-insertion-point";
    default: return nullptr;
    }
}

// Inline object placeholders, with the words of the error mark written when
// the object cannot be written here.
struct MissingObject {
    char16_t character;
    const char* logName;
    const char* mark;
};
constexpr MissingObject kObjectPlaceholders[] = {
    {0xF401, "table", "[### error - invalid table ###]"},
    {0xF600, "note", "[### error - invalid note ###]"},
    {0xF6FD, "autotitle", "[### error - invalid autotitle ###]"},
    {0xF6FE, "citation", "[### error - invalid citation ###]"},
    {0xF702, "hyperlink", "[### error - invalid hyperink ###]"},
    {0xF705, "live locator", "[### error - invalid live locator ###]"},
    {0xF706, "table formula", "[### error - invalid table formula ###]"},
    {0xF6FC, "date", "[### error - invalid date ###]"},
    {0xF6FB, "bookmark", "[### error - invalid bookmark ###]"},
    {0xF6FA, "reference", "[### error - invalid reference ###]"},
    {0xF703, "index mark", "[### error - invalid index mark ###]"},
    {0xF704, "story point", "[### error - invalid story point ###]"},
    {0xFFFC, "inline graphic", "[### error - invalid inline graphic ###]"},
    {0xF701, "custom inline", "[### error - invalid custom inline ###]"},
};

const MissingObject* objectPlaceholder(char16_t c)
{
    for (const auto& entry : kObjectPlaceholders)
        if (entry.character == c)
            return &entry;
    return nullptr;
}

bool isSpecial(char16_t c)
{
    return plainInlineElement(c) || objectPlaceholder(c) || (c >= 0xF300 && c <= 0xF32F) || (c >= 0xF7EC && c <= 0xF7FF);
}

class Writer {
public:
    Writer(const pf::AttributedString* string, VXXMLEncoder* encoder, int32_t flags)
        : string_(string), encoder_(encoder), flags_(flags)
    {
    }

    void write()
    {
        uint64_t offset = 0;
        const uint64_t length = string_->length();
        if (!(flags_ & VXStringCodingParagraphsAndLists)) {
            while (offset < length)
                offset = writeParagraph(offset, nullptr);
            return;
        }
        bool listOpen = false;
        while (offset < length) {
            pf::Dictionary* attributes = string_->attributesAtIndex(offset, nullptr);
            pf::Object* level = attributes->objectForKey(kListLevel);
            const bool isList = level && ((flags_ & VXStringCodingNoStyles) || attributes->objectForKey(kListStyleKey));
            if (isList && !listOpen) {
                encoder_->startChildWithTag(QStringLiteral("list"));
                writeListAttributes(attributes);
                listOpen = true;
            } else if (!isList && listOpen) {
                encoder_->endChild();
                listOpen = false;
            }
            offset = writeParagraph(offset, isList ? level : nullptr);
        }
        if (listOpen)
            encoder_->endChild();
    }

private:
    QString pooledReference(const pf::Object* object, VXStyleKind kind)
    {
        return encoder_->getPooledObjectReferenceForType(object, QString::fromLatin1(VXStyleKindInfoFor(kind).pooledObjectTag));
    }

    void writeStyleReference(const pf::Dictionary* attributes, const QString& key, VXStyleKind kind)
    {
        if (flags_ & VXStringCodingNoStyles)
            return;
        if (pf::Object* style = attributes->objectForKey(key))
            encoder_->addAttributeStringValue(kStyleAttribute, pooledReference(style, kind));
    }

    void writeCollection(const VXTarsinXMLOverrideCollection& collection)
    {
        if (!collection.isEmpty())
            encoder_->addAttributeStringValue(kOverridesAttribute, encoder_->getPooledObjectReferenceForType(&collection, collection.collectionClass().pooledObjectTag()));
    }

    void writeListAttributes(const pf::Dictionary* attributes)
    {
        writeStyleReference(attributes, kListStyleKey, VXStyleKind::List);
        auto overrides = pf::make<VXTarsinXMLListOverrideCollection>(attributes);
        writeCollection(*overrides);
        // The order older readers expect.
        for (int level : {1, 2, 3, 4, 9, 8, 7, 6, 5}) {
            if (pf::Object* start = attributes->objectForKey(kListStartAt(level)))
                encoder_->addAttributeStringValue(QStringLiteral("level-%1-start").arg(level),
                                                  QString::number(pf::integerValue(start)));
        }
    }

    void writeParagraphAttributes(const pf::Dictionary* attributes, pf::Object* listLevel)
    {
        writeStyleReference(attributes, xml_paragraph_style, VXStyleKind::Paragraph);
        if (auto* direction = pf::as<VXEnum>(attributes->objectForKey(xml_direction)))
            encoder_->addAttributeStringValue(QStringLiteral("dir"), direction->vxxmlValue());
        else
            VXLog_imp(1, "%s missing paragraph direction", "-[VXTarsinXMLStringEncoder encodeParagraphAttributes:listLevel:]");
        auto overrides = pf::make<VXTarsinXMLParagraphOverrideCollection>(attributes);
        writeCollection(*overrides);
        if (auto* level = pf::as<VXEnum>(listLevel))
            encoder_->addAttributeStringValue(QStringLiteral("list-level"), level->vxxmlValue());
    }

    struct Span {
        pf::Object* style = nullptr;
        pf::Object* variation = nullptr;
        pf::Object* language = nullptr;
        pf::Object* marker = nullptr;
        pf::Ref<VXTarsinXMLCharacterOverrideCollection> overrides;
        bool sameAs(const Span& o) const
        {
            return style == o.style && variation == o.variation && language == o.language && marker == o.marker
                   && overrides->isEqual(o.overrides.get());
        }
    };

    Span spanOf(const pf::Dictionary* attributes) const
    {
        Span span;
        span.style = attributes->objectForKey(kCharacterStyleKey);
        span.variation = attributes->objectForKey(kCharacterStyleVariationKey);
        if (!span.variation && !(flags_ & VXStringCodingExplicitVariations))
            span.variation = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
        span.language = attributes->objectForKey(kTextLanguageKey);
        span.marker = attributes->objectForKey(kMarkerKey);
        span.overrides = pf::make<VXTarsinXMLCharacterOverrideCollection>(attributes);
        return span;
    }

    void openSpan(const Span& span)
    {
        encoder_->startChildWithTag(QStringLiteral("c"));
        if (!(flags_ & VXStringCodingNoStyles) && span.style)
            encoder_->addAttributeStringValue(kStyleAttribute, pooledReference(span.style, VXStyleKind::Character));
        if (auto* variation = pf::as<VXEnum>(span.variation);
            variation && ((flags_ & VXStringCodingExplicitVariations) || variation->value() != 0))
            encoder_->addAttributeStringValue(QStringLiteral("var"), variation->vxxmlValue());
        if (span.language)
            encoder_->addAttributeStringValue(QStringLiteral("lang"),
                                              encoder_->getPooledObjectReferenceForType(span.language, VXTextLanguage::pooledObjectTag()));
        if (auto* marker = pf::as<VXEnum>(span.marker))
            encoder_->addAttributeStringValue(QStringLiteral("marker"), marker->vxxmlValue());
        writeCollection(*span.overrides);
    }

    void flush(uint64_t from, uint64_t to)
    {
        if (to <= from)
            return;
        // A stretch that lies in one piece of the text's storage is pushed as
        // it stands; one that does not is joined first, so that no surrogate
        // pair is split between two pushes (each would be written alone).
        const pf::Range range = pf::makeRange(from, to - from);
        pf::CharacterChunks chunks = string_->characterChunksInRange(range);
        if (chunks.end() - chunks.begin() == 1) {
            push(*chunks.begin());
            return;
        }
        push(string_->substringWithRange(range));
    }

    void push(QStringView units)
    {
        encoder_->pushUnishortBufferLength(reinterpret_cast<const char16_t*>(units.data()), uint64_t(units.size()));
    }

    // Writes one special character and answers the offset after it.
    uint64_t writeSpecial(char16_t c, uint64_t offset)
    {
        if (const char* name = plainInlineElement(c)) {
            encoder_->standAloneTag(QString::fromLatin1(name));
        } else if (c >= 0xF301 && c <= 0xF32F) {
            const char16_t base = c >= 0xF320 ? 0xF320 : c >= 0xF310 ? 0xF310 : 0xF300;
            const char* element = base == 0xF320 ? "secondary-selection-point"
                                  : base == 0xF310 ? "secondary-selection-end"
                                                   : "secondary-selection-anchor";
            encoder_->standAloneTagAttributeIntValue(QString::fromLatin1(element), QStringLiteral("aspect-index"), c - base);
        } else if (c >= 0xF7EC && c <= 0xF7FF) {
            encoder_->standAloneTagAttributeIntValue(QStringLiteral("document-variable"), QStringLiteral("index"), 0xF800 - c);
        } else if (const MissingObject* object = objectPlaceholder(c)) {
            VXLog_imp(1, "%s %s character with no data at offset %lu", "-[VXTarsinXMLStringEncoder handleSpecialInline:offset:]",
                      object->logName, offset);
            encoder_->pushString(QString::fromLatin1(object->mark));
        }
        return offset + 1;
    }

    // One paragraph (with flag 2) or the text up to a break, in spans.
    uint64_t writeParagraph(uint64_t offset, pf::Object* listLevel)
    {
        const bool paragraphs = flags_ & VXStringCodingParagraphsAndLists;
        if (paragraphs) {
            encoder_->startChildWithTag(QStringLiteral("p"));
            writeParagraphAttributes(string_->attributesAtIndex(offset, nullptr), listLevel);
        }
        const uint64_t length = string_->length();
        bool spanOpen = false;
        Span open;
        bool ended = false;
        while (offset < length && !ended) {
            pf::Range run;
            pf::Dictionary* attributes = string_->attributesAtIndex(offset, &run);
            Span span = spanOf(attributes);
            if (!spanOpen || !span.sameAs(open)) {
                if (spanOpen)
                    encoder_->endChild();
                openSpan(span);
                open = span;
                spanOpen = true;
            }
            const uint64_t runEnd = run.location + run.length;
            uint64_t gathered = offset;
            while (offset < runEnd) {
                const char16_t c = string_->characterAtIndex(offset).unicode();
                if (isParagraphBreak(c)) {
                    flush(gathered, offset);
                    if (c == 0x000C)
                        encoder_->standAloneTag(QStringLiteral("page-break"));
                    else if (c == 0xF503)
                        encoder_->standAloneTag(QStringLiteral("column-break"));
                    ++offset;
                    ended = true;
                    break;
                }
                if (isSpecial(c)) {
                    flush(gathered, offset);
                    offset = writeSpecial(c, offset);
                    gathered = offset;
                    continue;
                }
                ++offset;
            }
            if (!ended)
                flush(gathered, offset);
        }
        if (spanOpen)
            encoder_->endChild();
        if (paragraphs)
            encoder_->endChild();
        return offset;
    }

    const pf::AttributedString* string_;
    VXXMLEncoder* encoder_;
    int32_t flags_;
};

} // namespace

void VXTarsinXMLStringEncoder::encodeStringWithEncoderFlags(const pf::AttributedString* string, VXXMLEncoder* encoder,
                                                            int32_t flags)
{
    if (!string || !encoder)
        return;
    Writer(string, encoder, flags).write();
}


