#pragma once
// Shared pieces of the structures tests: the note class the tests register
// (programs register their own), texts in the default styles, and archives
// written by the document format's archiver and read by its reader.

#include "foundation/testing/LogCapture.h"

#include "structures/notes/VXNote.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/MutableAttributedString.h"
#include "pf/NotificationCenter.h"

#include <QString>

#include <gtest/gtest.h>

namespace structurestest {

// The note class of the tests: notes with nothing added.
class TestNote : public VXNote {
public:
    TestNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) : VXNote(text, stream, runtimeID) {}
    static pf::Ref<VXNote> make(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    {
        return pf::make<TestNote>(text, stream, runtimeID);
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

// Character attributes of the default character style.
inline pf::Ref<pf::Dictionary> plainCharacters()
{
    return pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
         {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
}

// A run of characters in the default character style.
inline pf::Ref<pf::AttributedString> styledText(const QString& text)
{
    return pf::AttributedString::create(text, plainCharacters());
}

// A text of paragraphs (each ending in U+000D, the last in U+0003) in the
// default paragraph and character styles.
inline pf::Ref<pf::AttributedString> paragraphText(const QString& text)
{
    auto attributes = plainCharacters()->mutableCopy();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    return pf::AttributedString::create(stringByAppendingEOTIfNeeded(text), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

// main.xml of an archive whose root dictionary holds the value under "v".
template <class Archiver = VXTarsinXMLArchiver>
QString archivedXML(const pf::Ref<pf::Object>& value)
{
    auto root = pf::Dictionary::withStringKeys({{"v", value}});
    auto wrapper = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<Archiver>(root.get());
    return QString::fromUtf8(wrapper->regularFileContents());
}

// Reads the value under "v" of main.xml text; none (with the reason) when the
// archive cannot be read.
inline pf::Ref<pf::Object> unarchivedValue(const QString& xml, const pf::Ref<VXXMLObjectBuilding>& builder,
                                           bool wantsUniqueObjects = false, pf::Ref<pf::Error>* error = nullptr)
{
    auto wrapper = pf::FileWrapper::regularFileWithContents(xml.toUtf8());
    int64_t delta = 0;
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
        VXTarsinXMLUnarchiver>(wrapper.get(), VXXMLDictionaryBuilder::builderWithElementBuilders({{"v", builder}}), nullptr,
                               &delta, wantsUniqueObjects, error);
    auto* dictionary = pf::as<pf::Dictionary>(root);
    return dictionary ? pf::Ref<pf::Object>(dictionary->objectForKey("v")) : nullptr;
}

// Writes the value and reads it back with the builder.
template <class Archiver = VXTarsinXMLArchiver>
pf::Ref<pf::Object> roundTrip(const pf::Ref<pf::Object>& value, const pf::Ref<VXXMLObjectBuilding>& builder)
{
    return unarchivedValue(archivedXML<Archiver>(value), builder);
}

// A hand-written archive: the root's content and the pooled objects.
inline QString archiveWithRoot(const QString& rootContent, const QString& pooledContent = QString())
{
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><archive writer-version='24' compatibility-version='18'>"
                          "<pooled-objects>%1</pooled-objects><root>%2</root></archive>")
        .arg(pooledContent, rootContent);
}

// The text of the first element named `name` (with its attributes and
// content), or an empty string.
inline QString elementNamed(const QString& xml, const QString& name)
{
    const qsizetype start = xml.indexOf(QLatin1Char('<') + name);
    if (start < 0)
        return QString();
    const qsizetype selfClose = xml.indexOf(QStringLiteral("/>"), start);
    const qsizetype close = xml.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), start);
    const qsizetype firstEnd = xml.indexOf(QLatin1Char('>'), start);
    if (selfClose >= 0 && selfClose + 1 == firstEnd)
        return xml.mid(start, firstEnd + 1 - start);
    return close < 0 ? QString() : xml.mid(start, close + name.size() + 3 - start);
}

// Counts the notifications of one name while it lives.
class NotificationCounter {
public:
    explicit NotificationCounter(const QString& name)
        : token_(pf::NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const pf::Notification& n) {
              ++count;
              last = n.userInfo;
              lastObject = n.object;
          }))
    {
    }
    ~NotificationCounter() { pf::NotificationCenter::defaultCenter().removeObserver(token_); }
    int count = 0;
    pf::Ref<pf::Dictionary> last;
    pf::Ref<pf::Object> lastObject;

private:
    pf::NotificationCenter::Token token_;
};

} // namespace structurestest
