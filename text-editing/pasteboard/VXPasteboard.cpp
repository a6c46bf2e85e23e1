/*
 * Wraps a platform pasteboard, given directly or looked up by name, for reading, for writing one
 * type at once, and for writing several types as one item. An item is gathered in memory between
 * startAdd and endAdd, and the platform pasteboard changes only at endAdd. Conversion reads from
 * this pasteboard and yields one that holds just the requested attributes or plain text, using a
 * privately named pasteboard for the result when one has to be made.
 */
#include "text-editing/pasteboard/VXPasteboard.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLAttributedStringWrapper.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "unicode/database/VXNormalizationFixup.h"

#include "pf/Data.h"
#include "pf/String.h"

pf::Ref<VXPasteboard> VXPasteboard::initWithPasteboardNamePlatformPasteboard(const QString& name,
                                                                             pf::Ref<VXPlatformPasteboard> platform)
{
    auto pasteboard = pf::make<VXPasteboard>();
    pasteboard->name_ = name;
    pasteboard->platform_ = std::move(platform);
    return pasteboard;
}

pf::Ref<VXPasteboard> VXPasteboard::pasteboardWithPlatformPasteboard(pf::Ref<VXPlatformPasteboard> platform)
{
    return initWithPasteboardNamePlatformPasteboard(QString(), std::move(platform));
}

pf::Ref<VXPasteboard> VXPasteboard::generalPasteboard() { return initWithPasteboardNamePlatformPasteboard(QString(), nullptr); }

pf::Ref<VXPasteboard> VXPasteboard::pasteboardWithName(const QString& name)
{
    return initWithPasteboardNamePlatformPasteboard(name, nullptr);
}

// Resolved on each call and not stored. A pasteboard given directly wins over the name, and an
// empty name stands for the general one.
VXPlatformPasteboard* VXPasteboard::platformPasteboard() const
{
    if (platform_)
        return platform_.get();
    return name_.isEmpty() ? VXPlatformPasteboard::generalPasteboard() : VXPlatformPasteboard::pasteboardWithName(name_);
}

// The caller's order sets the preference, not the order of the types on the pasteboard. The result
// is an empty string when none is held.
QString VXPasteboard::availableTypeFromArray(const QStringList& types) const
{
    const QStringList held = platformPasteboard()->types();
    for (const QString& type : types)
        if (held.contains(type))
            return type;
    return QString();
}

std::optional<QByteArray> VXPasteboard::dataForType(const QString& type) const { return platformPasteboard()->dataForType(type); }

std::optional<QString> VXPasteboard::stringForType(const QString& type) const
{
    return platformPasteboard()->stringForType(type);
}

// The text is brought to composed form, so pasted characters may differ in code units from what
// stringForType returns.
std::optional<QString> VXPasteboard::plainString() const
{
    const QString type = availableTypeFromArray({VXStringPboardType, VXPasteboardTypeString});
    if (type.isEmpty())
        return std::nullopt;
    std::optional<QString> string = stringForType(type);
    if (!string)
        return std::nullopt;
    return precomposedStringWithCanonicalMapping_WithAdditionalFixes(*string);
}

// Clearing first means that this type replaces everything held, including other types. To offer
// several types together, use startAdd, the add methods and endAdd.
void VXPasteboard::setDataForType(const QByteArray& data, const QString& type)
{
    platformPasteboard()->clearContents();
    platformPasteboard()->setDataForType(data, type);
}

void VXPasteboard::setStringForType(const QString& string, const QString& type)
{
    platformPasteboard()->clearContents();
    platformPasteboard()->setStringForType(string, type);
}

// Anything gathered but not yet written by endAdd is discarded.
void VXPasteboard::startAdd()
{
    currentItem_ = pf::MutableDictionary::create();
    currentOrder_.clear();
}

void VXPasteboard::addDataForType(const QByteArray& data, const QString& type)
{
    if (!currentItem_)
        startAdd();
    // Adding a type again replaces its value but keeps its first position: adding A, B and then A
    // again writes A with the newer value, followed by B.
    if (!currentOrder_.contains(type))
        currentOrder_ << type;
    currentItem_->setObjectForKey(pf::Data::make(data), type);
}

void VXPasteboard::addStringForType(const QString& string, const QString& type)
{
    if (!currentItem_)
        startAdd();
    if (!currentOrder_.contains(type))
        currentOrder_ << type;
    // Strings and data share one dictionary, so a string replaces data added earlier under the
    // same type, and the reverse.
    currentItem_->setObjectForKey(pf::String::make(string), type);
}

// Types are written in the order they were first added. The gathered item is kept afterwards, so
// further adds extend it until startAdd begins a new one.
void VXPasteboard::endAdd()
{
    VXPlatformPasteboard* platform = platformPasteboard();
    platform->clearContents();
    for (const QString& type : currentOrder_) {
        pf::Object* value = currentItem_ ? currentItem_->objectForKey(type) : nullptr;
        // The class of the stored value decides which platform setter is used.
        if (auto* string = pf::as<pf::String>(value))
            platform->setStringForType(string->value(), type);
        else if (auto* data = pf::as<pf::Data>(value))
            platform->setDataForType(data->bytes(), type);
    }
}

// Ending an item with no types clears the platform pasteboard and writes nothing back.
void VXPasteboard::clear()
{
    startAdd();
    endAdd();
}

// Returns null when no suitable type is held, when the kind is unknown, or when the copied text
// cannot be read or is empty.
pf::Ref<VXPasteboard> VXPasteboard::convertedPasteboardWithTypeStyleEnvironment(int32_t kind,
                                                                                VXDocumentStyleEnvironment* environment)
{
    // The kind is the index into this table, so the order must match the kind values 0 to 2.
    static const QString attributeTypes[] = {VXTarsinCharacterAttributesPasteboardType,
                                             VXTarsinParagraphAttributesPasteboardType,
                                             VXTarsinListAttributesPasteboardType};
    // For attributes, the dedicated type is preferred and full copied text is the fallback from
    // which they can be extracted.
    QString available;
    if (kind >= 0 && kind <= 2)
        available = availableTypeFromArray({attributeTypes[kind], VXTarsinPasteboardType});
    else if (kind == VXConvertToPlainText)
        available = availableTypeFromArray({VXStringPboardType, VXPasteboardTypeString});
    if (available.isEmpty())
        return nullptr;
    // The dedicated type is already here, so the result is this very pasteboard and not a copy;
    // writing to the result would change the source.
    if (kind >= 0 && kind <= 2 && available == attributeTypes[kind])
        return pf::Ref<VXPasteboard>(this);
    // The name is fixed, so each conversion that gets as far as writing overwrites the result of
    // the one before.
    pf::Ref<VXPasteboard> scratch = pasteboardWithName(VXTarsinPrivatePasteboardName);
    if (kind == VXConvertToPlainText) {
        std::optional<QString> string = stringForType(available);
        // The text keeps the type it was found under; a failed read gives an empty string.
        scratch->setStringForType(string ? *string : QString(), available);
        return scratch;
    }
    std::optional<QByteArray> data = dataForType(VXTarsinPasteboardType);
    pf::Ref<pf::AttributedString> copied =
        data ? VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(*data, environment,
                                                                                                      true)
             : nullptr;
    if (!copied || copied->length() == 0)
        return nullptr;
    // The first character stands for the whole copied text: if it is bold and the rest is plain,
    // the character attributes extracted are the bold ones.
    const pf::Dictionary* first = copied->attributesAtIndex(0, nullptr);
    pf::Ref<pf::Dictionary> extracted;
    switch (kind) {
    case VXConvertToCharacterAttributes:
        // The internal keys are translated to their XML names before archiving.
        extracted = translatedDictionaryWithMapping(dictionaryByExtractingCharacterAttributes(first).get(),
                                                    character_internalToXMLMapping());
        break;
    case VXConvertToParagraphAttributes: extracted = dictionaryByExtractingParagraphAttributes(first); break;
    default:
        extracted = translatedDictionaryWithMapping(dictionaryByExtractingListAttributes(first, false).get(),
                                                    list_internalToXMLMapping());
        break;
    }
    // Stored under the same dedicated type that the early return looks for, so callers read both
    // results alike.
    scratch->setDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(extracted.get()),
                            attributeTypes[kind]);
    return scratch;
}
