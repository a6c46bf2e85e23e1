#pragma once
// Helpers of the tracked-change tests: archives written and read with the
// document format (whose reader knows the change records), the text of one
// pooled element, and texts built from pieces.

#include "platform/testing/TestSupport.h"

#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/MutableAttributedString.h"

#include <QRegularExpression>
#include <QString>

#include <initializer_list>
#include <utility>

namespace changestest {

// main.xml of an archive of the root dictionary.
inline QString archivedChangesXML(const pf::Dictionary* root)
{
    auto wrapper = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(root);
    return QString::fromUtf8(wrapper->regularFileContents());
}

// Reads main.xml text with the builders of the root's elements and the
// environment (or none); none, and the reason, when it cannot be read.
inline pf::Ref<pf::Dictionary> unarchivedChangesXML(const QString& xml, const VXXMLBuilderMap& builders,
                                                    pf::Object* environment = nullptr,
                                                    pf::Ref<pf::Error>* error = nullptr)
{
    auto wrapper = pf::FileWrapper::regularFileWithContents(xml.toUtf8());
    int64_t delta = 0;
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
        VXTarsinXMLUnarchiver>(wrapper.get(), VXXMLDictionaryBuilder::builderWithElementBuilders(builders), environment,
                               &delta, false, error);
    return pf::dynamicCast<pf::Dictionary>(root);
}

// A hand-written archive of that writer version.
inline QString changesArchive(const QString& pooled, const QString& root, int writerVersion = 24)
{
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><archive writer-version='%1' compatibility-version='18'>"
                          "<pooled-objects>%2</pooled-objects><root>%3</root></archive>")
        .arg(writerVersion)
        .arg(pooled, root);
}

// The first element of that name in the XML, with its content.
inline QString firstElement(const QString& xml, const QString& name)
{
    const QRegularExpression element(QStringLiteral("<%1( [^>]*)?(/>|>.*?</%1>)").arg(name),
                                     QRegularExpression::DotMatchesEverythingOption);
    return element.match(xml).captured(0);
}

inline pf::Ref<pf::Dictionary> attrs(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    return pf::Dictionary::withStringKeys(entries);
}

// A text from pieces of characters with their attributes.
inline pf::Ref<pf::MutableAttributedString> text(std::initializer_list<std::pair<QString, pf::Ref<pf::Dictionary>>> pieces)
{
    auto s = pf::MutableAttributedString::create();
    for (const auto& [characters, attributes] : pieces)
        s->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
    return s;
}

inline pf::Ref<VXChangeAuthor> author(const QString& name, int color = 0, uint64_t authorID = 1)
{
    return VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(name, VXAuthorColor::authorColorWithValue(color),
                                                                  authorID, true);
}

// Toggles every run whose hidden state does not fit the mode, walking as the
// display-mode adjustment does: it stays at an insertion it toggled, so that
// a deletion inside it is seen next, and steps over a deletion it toggled.
// Answers whether it toggled anything.
inline bool walkToDisplayMode(pf::MutableAttributedString* s, const VXTrackChangesDisplayMode* mode, uint16_t mask)
{
    bool toggled = false;
    uint64_t offset = 0;
    while (offset < s->length()) {
        pf::Range run;
        const pf::Dictionary* attributes =
            s->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, pf::makeRange(offset, s->length() - offset));
        auto* inserted = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterInsertionKey));
        auto* deleted = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterDeletionKey));
        if (inserted && inserted->isHidden() != mode->shouldHideInsertions()) {
            handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s, offset, kCharacterInsertionKey, mask, nullptr);
            toggled = true;
        } else if (deleted && deleted->isHidden() != mode->shouldHideDeletions()) {
            int64_t delta = 0;
            const uint64_t length =
                handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s, offset, kCharacterDeletionKey, mask, &delta);
            offset += uint64_t(int64_t(length) + delta);
            toggled = true;
        } else {
            offset = run.location + run.length;
        }
    }
    return toggled;
}

} // namespace changestest
