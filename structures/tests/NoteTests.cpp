// Notes, note streams and the stream container: runtime identifiers, the
// resolution of settings through the note style, the rules that keep them
// consistent, matching streams of pasted text, and the XML forms, including
// what is written for older readers.

#include "structures/testing/StructuresTestSupport.h"
#include "attributes/styles/note/VXNoteStyle.h"

#include "structures/shared/VXContextualActionItem.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/notes/VXNoteSymbolFormatAndSuffix.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <QRegularExpression>

using namespace structurestest;

namespace {

pf::Ref<VXNoteStyle> footnoteStyle(const QString& name = QStringLiteral("Footnote"))
{
    return VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(name, VXCharacterStyle::defaultCharacterStyle(),
                                                                        VXParagraphStyle::defaultParagraphStyle());
}

pf::Ref<VXNoteStream> streamAt(int32_t position, const QString& name)
{
    auto stream = VXNoteStream::initWithNameNoteStyle(name, footnoteStyle().get());
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(position)), kNotePositionTypeOverride);
    return stream;
}

pf::Ref<VXNoteStreamContainer> containerWith(std::initializer_list<pf::Ref<pf::Object>> streams)
{
    return VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects(streams).get(), VXFloat::floatWithNumber(0.5).get(), VXBool::yes(), VXBool::no(), nullptr,
        nullptr);
}

TEST(Note, RuntimeIdentifiersAndTheRunAreTheNotes)
{
    auto stream = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), footnoteStyle().get());
    auto first = VXNote::initWithTextStreamRuntimeID(paragraphText(QStringLiteral("a")).get(), stream.get(), 0);
    // An ID of 0 asks for the next number. The check below expects exactly one more than the first
    // note's, so no other note may be made between these two.
    auto second = VXNote::initWithTextStreamRuntimeID(paragraphText(QStringLiteral("a")).get(), stream.get(), 0);
    ASSERT_TRUE(first && second);
    EXPECT_GT(first->runtimeID(), 0u);
    EXPECT_EQ(second->runtimeID(), first->runtimeID() + 1);
    // A given ID is kept. A note that takes the place of another passes on the old ID and so
    // counts as the same note, although it is a new object.
    auto replacement = VXNote::initWithTextStreamRuntimeID(first->text(), stream.get(), first->runtimeID());
    EXPECT_EQ(replacement->runtimeID(), first->runtimeID());

    // The note's run takes over the attributes around it, but its one character should lead to one
    // inline object, so the leftover autotitle has to go. The insertion mark is not an inline
    // object and stays, as the note belongs to the inserted text.
    auto surrounding = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::str("s")},
                                                       {kInlineAutotitleKey, pf::str("stale")},
                                                       {kCharacterInsertionKey, pf::str("change")}});
    auto run = first->modelString(surrounding.get());
    EXPECT_EQ(run->string(), QString(QChar(VXNoteCharacter)));
    pf::Dictionary* attributes = run->attributesAtIndex(0, nullptr);
    EXPECT_EQ(attributes->objectForKey(kInlineNoteKey), first.get());
    EXPECT_EQ(attributes->objectForKey(kInlineAutotitleKey), nullptr);
    EXPECT_NE(attributes->objectForKey(kCharacterInsertionKey), nullptr);

    // Deep equality looks at the stream's identification, not the object.
    auto sameStream = VXNoteStream::initWithNoteStream(stream.get());
    auto twin = VXNote::initWithTextStreamRuntimeID(paragraphText(QStringLiteral("a")).get(), sameStream.get(), 0);
    EXPECT_TRUE(first->isDeeplyEqualIgnoreStyleIDs(twin.get(), false));
    auto elsewhere = VXNote::initWithTextStreamRuntimeID(paragraphText(QStringLiteral("a")).get(),
                                                         VXNoteStream::initWithNameNoteStyle(QStringLiteral("F"), footnoteStyle().get()).get(), 0);
    EXPECT_FALSE(first->isDeeplyEqualIgnoreStyleIDs(elsewhere.get(), false));
}

TEST(Note, NoConcreteClassMakesNoNote)
{
    // The class that notes are made from is registered for the whole process, so it has to be put
    // back or later tests in the same run would get no notes. An EXPECT is used in between because
    // a failing ASSERT would leave the test before the registration is restored.
    VXNote::ConcreteSubclass registered = VXNote::concreteSubclass();
    VXNote::setConcreteSubclass(nullptr);
    EXPECT_FALSE(VXNote::initWithTextStreamRuntimeID(paragraphText(QString()).get(), nullptr, 0));
    VXNote::setConcreteSubclass(registered);
}

TEST(NoteStream, NewStreamsAndTheirSymbols)
{
    auto stream = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), footnoteStyle().get());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^NS-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(stream->identification())
                    .hasMatch())
        << stream->identification().toStdString();
    EXPECT_EQ(stream->shortcut(), "");
    EXPECT_EQ(stream->startingIndex(), 1);
    // Indexes count from 0 and the starting index is added to them: 0 with a start of 1 gives 1, 0
    // with a start of 5 gives 5, and 2 with a start of 5 gives 7.
    EXPECT_EQ(stream->generateNoteSymbolStringWithIndexFormat(0, false)->string(), "1");
    stream->setStartingIndex(5);
    EXPECT_EQ(stream->generateNoteSymbolStringWithIndexFormat(0, false)->string(), "5");
    EXPECT_EQ(stream->generateReferenceSymbolStringWithIndexBaseAttributes(2, nullptr)->string(), "7");

    // A new note's text: the string and U+0003 in the note text attributes.
    auto text = stream->initialNoteStringWithStringDirectionStyleSetLanguage(QStringLiteral("Note"),
                                                                            VXParagraphDirection::rightToLeft(), nullptr, nullptr);
    EXPECT_EQ(text->string(), QStringLiteral("Note") + eotString());
    EXPECT_EQ(text->attributesAtIndex(0, nullptr)->objectForKey(xml_direction), VXParagraphDirection::rightToLeft());
    EXPECT_EQ(text->attributesAtIndex(0, nullptr)->objectForKey(xml_paragraph_style), VXParagraphStyle::defaultParagraphStyle());
    // An empty string still yields the end character, so the new text has one position that can
    // carry the note text attributes.
    EXPECT_EQ(stream->initialNoteStringWithStringDirectionStyleSetLanguage(QString(), VXParagraphDirection::leftToRight(),
                                                                          nullptr, nullptr)
                  ->string(),
              eotString());
}

TEST(NoteStream, SettingsResolveThroughTheStyleAndStayConsistent)
{
    auto style = footnoteStyle();
    auto stream = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), style.get());
    EXPECT_EQ(stream->notePosition(), 0);
    EXPECT_EQ(stream->indexingType(), 1);
    EXPECT_FALSE(stream->maySeparate());
    EXPECT_DOUBLE_EQ(stream->dividerHeight(), 24.0);

    // The cached position answers the old value until the stream changes.
    style->setNotePosition(VXNotePosition::notePositionWithValue(2));
    EXPECT_EQ(stream->notePosition(), 0);
    // The new name itself does not matter. Changing it drops the cached position, and only then
    // does the style's 2 come through.
    stream->setName(QStringLiteral("Footnotes!"));
    EXPECT_EQ(stream->notePosition(), 2);
    style->setNotePosition(VXNotePosition::notePositionWithValue(0));
    stream->setName(QStringLiteral("Footnotes"));

    // Notes at the end of a section may always stand apart.
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(3)), kNotePositionTypeOverride);
    EXPECT_EQ(stream->attributes()->objectForKey(kMaySeparateOverride), VXBool::yes());
    EXPECT_FALSE(stream->enableSettingMaySeparate());
    EXPECT_FALSE(stream->enableSettingMaySplit());
    // Notes numbered per page at the foot of the column never do.
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(0)), kNotePositionTypeOverride);
    // The yes stored for position 3 turns into no once position 0 and numbering per page come
    // together, so the stored value follows later changes too. The starting index cannot be edited
    // either, because the numbers begin anew on every page.
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteIndexingType::restartAtEveryPage()), kIndexingTypeOverride);
    EXPECT_EQ(stream->attributes()->objectForKey(kMaySeparateOverride), VXBool::no());
    EXPECT_FALSE(stream->enableSettingStartAtIndex());

    // A new style drops every override.
    stream->setAttributeForKey(pf::Ref<pf::Object>(footnoteStyle(QStringLiteral("Endnote"))), kNoteStyleKey);
    // The one entry left is the style itself. Position, indexing type and may-separate are gone,
    // so these settings come from the new style again.
    EXPECT_EQ(stream->attributes()->count(), 1u);

    // A stream without style resolves nothing.
    auto bare = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex(QStringLiteral("x"), QStringLiteral("y"),
                                                                                      nullptr, QString(), 1);
    EXPECT_EQ(bare->notePosition(), 0);
    EXPECT_FALSE(bare->noteSymbolAttributes());
    EXPECT_FALSE(bare->generateNoteSymbolStringWithIndexFormat(0, true));
}

TEST(NoteStream, TurningOffADifferentNoteSymbolTypeFollowsTheReference)
{
    auto stream = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), footnoteStyle().get());
    // The note symbol first gets an override of type 1. Switching the difference off has to bring
    // its type back to that of the reference symbol, or the note would go on showing a type of its
    // own.
    auto roman = stream->noteSymbolAttributes()->noteSymbolAttributesWithSymbolType(VXNoteSymbolType::noteSymbolTypeWithValue(1));
    stream->setAttributeForKey(roman, kNoteSymbolAttributesOverride);
    stream->setUseDifferentSymbolTypeForNote(true);
    stream->setUseDifferentSymbolTypeForNote(false);
    EXPECT_EQ(stream->noteSymbolAttributes()->symbolType(), stream->referenceSymbolAttributes()->symbolType());
}

TEST(NoteStream, UndoableEditsGoThroughTheContainer)
{
    auto undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    auto stream = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), footnoteStyle().get());
    auto container = containerWith({stream});
    // The stream's edits are recorded through its container, so the undo manager is set there and
    // not on the stream. Without it the undo below would have nothing to take back.
    container->setOwnerUndoManager(nullptr, undo.get());
    EXPECT_EQ(stream->container(), container.get());
    EXPECT_EQ(stream->streamIndex(), 0u);
    stream->setNoteStreamNameShortcutAttributesStartingIndex(QStringLiteral("Notes"), QStringLiteral("F"), nullptr, 3);
    EXPECT_EQ(stream->name(), "Notes");
    // Open groups are closed first, so that the edit is complete before it is taken back. One undo
    // then restores the name and the starting index together, and the stream still has a style.
    undo->closeAllOpenGroups();
    undo->undo();
    EXPECT_EQ(stream->name(), "Footnotes");
    EXPECT_EQ(stream->startingIndex(), 1);
    EXPECT_NE(stream->noteStyle(), nullptr);
}

TEST(NoteStream, WritesTheOlderFormsAndReadsThem)
{
    auto stream = streamAt(4, QStringLiteral("Page-range notes"));
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteSymbolSuffix::noteSymbolSuffixWithValue(2)), kNoteSymbolSuffixOverride);
    auto note = VXNote::initWithTextStreamRuntimeID(paragraphText(QStringLiteral("See above.")).get(), stream.get(), 0);
    const QString xml = archivedXML(note);
    const QString pooled = elementNamed(xml, QStringLiteral("note-stream"));
    // Two forms stand side by side. The exact value comes first, followed by the nearest the older
    // form can say: a tab for the space, the end of the document for the end of the page range.
    EXPECT_TRUE(pooled.contains(QStringLiteral("<note-symbol-suffix value='space'/><note-symbol-tab value='yes'/>"))) << xml.toStdString();
    EXPECT_TRUE(pooled.contains(QStringLiteral("<note-position-type value='end-of-page-range'/><note-position value='end-of-document'/>")));
    EXPECT_TRUE(pooled.contains(QStringLiteral("<may-separate value='yes'/>")));
    // The note does not contain its stream but points to it by the ID nsm-0, so several notes can
    // share one written stream.
    EXPECT_TRUE(xml.contains(QStringLiteral("<v stream='nsm-0'>"))) << xml.toStdString();

    auto read = pf::dynamicCast<VXNote>(unarchivedValue(xml, VXNote::xmlBuilder()));
    ASSERT_TRUE(read);
    // Where both forms are present the exact one wins, so the stream comes back equal to the one
    // written. The older position key is not kept among the attributes, and the note gets a new
    // runtime ID instead of the one it had when written.
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(note.get(), false));
    EXPECT_NE(read->runtimeID(), note->runtimeID());
    EXPECT_EQ(read->text()->string(), QStringLiteral("See above.") + eotString());
    EXPECT_TRUE(read->stream()->isDeeplyEqualIgnoreStyleIDs(stream.get(), false));
    EXPECT_EQ(read->stream()->attributes()->objectForKey(kNotePositionOverride_deprecated), nullptr);

    // A stream of an older writer: only the tab flag and the older position.
    QString older = xml;
    // Each replacement has to match the written text to the letter. If the output changed, nothing
    // would be replaced and the exact forms would stay in, giving suffix 2 and position 4 where 1
    // and 3 are expected.
    older.replace(QStringLiteral("<note-symbol-suffix value='space'/>"), QString());
    older.replace(QStringLiteral("<note-position-type value='end-of-page-range'/>"), QString());
    older.replace(QStringLiteral("<note-position value='end-of-document'/>"), QStringLiteral("<note-position value='end-of-section'/>"));
    auto readOlder = pf::dynamicCast<VXNote>(unarchivedValue(older, VXNote::xmlBuilder()));
    ASSERT_TRUE(readOlder);
    EXPECT_EQ(readOlder->stream()->noteSymbolSuffix(), 1);   // tab
    EXPECT_EQ(readOlder->stream()->notePosition(), 3);
    EXPECT_EQ(readOlder->stream()->attributes()->objectForKey(kNoteSymbolTabOverride_deprecated), nullptr);
}

TEST(NoteStreamContainer, MatchingTiesPastedStreamsToTheDocuments)
{
    auto foot = streamAt(0, QStringLiteral("Foot"));
    auto end = streamAt(2, QStringLiteral("End"));
    auto container = containerWith({foot, end});
    // Matching goes in steps. The copy finds End by its identification, and Other, which has a new
    // one, finds it by the same position 2. Section at position 3 has neither and gets null,
    // unless a match is forced; then the container's first stream, Foot, is taken.
    EXPECT_EQ(container->matchAndRegisterNoteStreamForceMatch(VXNoteStream::initWithNoteStream(end.get()).get(), false), end);
    EXPECT_EQ(container->matchAndRegisterNoteStreamForceMatch(streamAt(2, QStringLiteral("Other")).get(), false), end);
    EXPECT_EQ(container->matchAndRegisterNoteStreamForceMatch(streamAt(3, QStringLiteral("Section")).get(), false), nullptr);
    EXPECT_EQ(container->matchAndRegisterNoteStreamForceMatch(streamAt(3, QStringLiteral("Section")).get(), true), foot);
    EXPECT_EQ(container->firstDocumentNoteStream(), end.get());
    EXPECT_EQ(container->streamNamed(QString()), nullptr);

    // Forced into a container without streams, the stream is taken in.
    auto empty = containerWith({});
    auto pasted = streamAt(1, QStringLiteral("Pasted"));
    EXPECT_EQ(empty->matchAndRegisterNoteStreamForceMatch(pasted.get(), true), pasted);
    EXPECT_EQ(empty->streams()->count(), 1u);
    EXPECT_EQ(pasted->container(), empty.get());
    EXPECT_EQ(empty->matchAndRegisterNoteStreamForceMatch(VXNoteStream::initWithNoteStream(pasted.get()).get(), true), pasted);
}

TEST(NoteStreamContainer, PastedNotesTakeTheReceivingDocumentsStream)
{
    auto source = streamAt(0, QStringLiteral("Foot"));
    const QString xml = archivedXML(VXNote::initWithTextStreamRuntimeID(paragraphText(QStringLiteral("n")).get(), source.get(), 0));
    auto mine = streamAt(0, QStringLiteral("My footnotes"));
    auto container = containerWith({mine});
    pf::Ref<VXNote> read;
    {
        // While the scope lives, streams read from XML are matched against this container. Its end
        // sets the context back to null, so that later reading is not affected; the note is
        // declared outside in order to outlive it.
        VXNoteStreamContextScope scope(container.get());
        read = pf::dynamicCast<VXNote>(unarchivedValue(xml, VXNote::xmlBuilder()));
    }
    EXPECT_EQ(VXNoteStream::noteStreamContext(), nullptr);
    ASSERT_TRUE(read);
    // Name and identification differ, but both streams have position 0. The note is therefore tied
    // to the container's own stream and not to one rebuilt from the XML.
    EXPECT_EQ(read->stream(), mine);
}

TEST(NoteStreamContainer, XMLAndMenuItems)
{
    auto foot = streamAt(0, QStringLiteral("Foot"));
    foot->setShortcut(QStringLiteral("F"));
    auto end = streamAt(2, QStringLiteral("End"));
    auto container = containerWith({foot, end});
    auto read = pf::dynamicCast<VXNoteStreamContainer>(roundTrip(container, VXNoteStreamContainer::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(container.get(), false));
    EXPECT_EQ(pf::as<VXNoteStream>(read->streams()->objectAtIndex(1))->container(), read.get());

    auto items = container->contextualActionItemsWithTargetInsertActionOptions(container.get(), QStringLiteral("insertNote:"), 7);
    // Two streams, a separator and the configure item make four. The shortcut F appears as a
    // lower-case f, with the modifier keys given apart in the mask, and the represented object
    // tells the action which stream was chosen.
    ASSERT_EQ(items->count(), 4u);
    auto* first = pf::as<VXContextualActionItem>(items->objectAtIndex(0));
    EXPECT_EQ(first->title(), "Foot");
    EXPECT_EQ(first->keyEquivalent(), "f");
    EXPECT_EQ(first->keyEquivalentModifierMask(), 0x180000u);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->representedObject(), foot.get());
    EXPECT_TRUE(pf::as<VXContextualActionItem>(items->objectAtIndex(2))->isSeparatorItem());
    EXPECT_EQ(pf::as<VXContextualActionItem>(items->objectAtIndex(3))->action(), "configureNotes:");

    auto alone = containerWith({})->contextualActionItemsWithTargetInsertActionOptions(nullptr, QStringLiteral("x:"), 2);
    ASSERT_EQ(alone->count(), 1u);
    EXPECT_EQ(pf::as<VXContextualActionItem>(alone->objectAtIndex(0))->title(), "Configure Notes...");
    EXPECT_FALSE(pf::as<VXContextualActionItem>(alone->objectAtIndex(0))->isEnabled());
}

TEST(NoteSymbolFormatAndSuffix, MenuOrder)
{
    pf::Ref<pf::Array> choices = VXNoteSymbolFormatAndSuffix::allInstancesInMenuOrder();
    ASSERT_EQ(choices->count(), 17u);
    // Null objects at 5 and 11 divide the 17 entries into three groups of five: 0 to 4, 6 to 10
    // and 12 to 16. Code that takes a choice by its index has to test for them before using it.
    EXPECT_TRUE(pf::isNull(choices->objectAtIndex(5)));
    EXPECT_TRUE(pf::isNull(choices->objectAtIndex(11)));
    auto* first = pf::as<VXNoteSymbolFormatAndSuffix>(choices->objectAtIndex(0));
    EXPECT_EQ(first->suffix()->value(), 0);
    EXPECT_TRUE(first->isEqual(VXNoteSymbolFormatAndSuffix::formatAndSuffixWithFormatSuffix(VXNoteSymbolFormat::none(),
                                                                                            VXNoteSymbolSuffix::noteSymbolSuffixWithValue(0))
                                   .get()));
    // Entry 7 is the second of its group, directly behind the one that follows the first divider.
    EXPECT_EQ(pf::as<VXNoteSymbolFormatAndSuffix>(choices->objectAtIndex(7))->stringDescription(), "Round Brackets (#) + Tab");
}

} // namespace
