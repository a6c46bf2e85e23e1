// Walking the notes of a text, and the session that edits a document's note
// streams on working copies.

#include "structures/testing/StructuresTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/noteediting/VXNewNoteEnumerator.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/noteediting/VXNoteStreamProxy.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

using texttest::TestRowGroup;
using texttest::u;

namespace {

pf::Ref<VXNoteStyle> noteEditingStyle(const QString& name)
{
    return VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(name, VXCharacterStyle::defaultCharacterStyle(),
                                                                        VXParagraphStyle::defaultParagraphStyle());
}

// Runtime ID 0 asks for a new number, so notes made here are told apart even when their words are
// equal.
pf::Ref<VXNote> noteEditingNote(VXNoteStream* stream, const QString& words)
{
    return VXNote::initWithTextStreamRuntimeID(structurestest::styledText(words + eotString()).get(), stream, 0);
}

// "abc" N "defghi" N "j" EOT with notes at 3 and 10, and a table at 12
// whose second cell holds a third note.
struct NotedText {
    // Members are initialized in the order of their declaration, and the three notes use the
    // stream, so it has to stay in front of them.
    pf::Ref<VXNoteStream> stream = VXNoteStream::initWithNameNoteStyle("F", noteEditingStyle("F").get());
    pf::Ref<VXNote> first = noteEditingNote(stream.get(), "first");
    pf::Ref<VXNote> second = noteEditingNote(stream.get(), "second");
    pf::Ref<VXNote> inCell = noteEditingNote(stream.get(), "cell");
    pf::Ref<pf::MutableAttributedString> text;

    NotedText()
    {
        const QString note = u(VXNoteCharacter);
        // The row group is built from bare strings, so the second cell gets just a note character
        // at first. The note is tied to it in the next step; without that attribute the character
        // would lead to no note.
        auto rowGroup = pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{"x", note});
        rowGroup->cellAtIndex(1)->contents()->addAttributeValueRange(kInlineNoteKey, inCell, pf::makeRange(0, 1));
        text = texttest::text({{"abc", nullptr},
                               {note, texttest::attrs({{kInlineNoteKey, first}})},
                               {"defghi", nullptr},
                               {note, texttest::attrs({{kInlineNoteKey, second}})},
                               {"j", nullptr},
                               {u(VXTableRowGroupCharacter), texttest::attrs({{kInlineTableRowGroupKey, rowGroup}})},
                               {eotString(), nullptr}});
    }
};

} // namespace

TEST(NewNoteEnumerator, WalksNotesInBothDirectionsIntoCells)
{
    NotedText noted;
    auto forwards = VXNewNoteEnumerator::noteEmumeratorWithString(noted.text.get());
    EXPECT_EQ(forwards->nextNote(), noted.first.get());
    EXPECT_TRUE(VXTextLocationsEqual(forwards->noteLocation(), VXTextLocationMakePlain(3)));
    EXPECT_EQ(forwards->nextNote(), noted.second.get());
    EXPECT_TRUE(VXTextLocationsEqual(forwards->noteLocation(), VXTextLocationMakePlain(10)));
    EXPECT_EQ(forwards->nextNote(), noted.inCell.get());
    // The location names the table's position 12 in the outer text, then cell 1, then character 0
    // inside it. Counting starts again at 0 in the cell.
    EXPECT_TRUE(VXTextLocationsEqual(forwards->noteLocation(), VXTextLocationMakeTableCell(12, 1, 0)));
    EXPECT_EQ(forwards->nextNote(), nullptr);
    // Asking again after the end gives null again and does not start over, and the location then
    // counts as not found.
    EXPECT_EQ(forwards->nextNote(), nullptr);
    EXPECT_TRUE(VXTextLocationNotFound(forwards->noteLocation()));

    // Backwards the cell's note comes first, read from its own cell.
    auto backwards = VXNewNoteEnumerator::backwardsNoteEmumeratorWithString(noted.text.get());
    EXPECT_EQ(backwards->nextNote(), noted.inCell.get());
    EXPECT_TRUE(VXTextLocationsEqual(backwards->noteLocation(), VXTextLocationMakeTableCell(12, 1, 0)))
        << VXTextLocationDescription(backwards->noteLocation()).toStdString();
    EXPECT_EQ(backwards->nextNote(), noted.second.get());
    EXPECT_EQ(backwards->nextNote(), noted.first.get());
    EXPECT_EQ(backwards->nextNote(), nullptr);

    for (bool reverse : {false, true}) {
        auto plain = texttest::text({{"no notes" + eotString(), nullptr}});
        auto walk = reverse ? VXNewNoteEnumerator::backwardsNoteEmumeratorWithString(plain.get())
                            : VXNewNoteEnumerator::noteEmumeratorWithString(plain.get());
        EXPECT_EQ(walk->nextNote(), nullptr);
        EXPECT_EQ(walk->nextNote(), nullptr);
    }
    // A null string still gives an enumerator, one without notes, so a caller can go straight to
    // the first nextNote.
    EXPECT_EQ(VXNewNoteEnumerator::noteEmumeratorWithString(nullptr)->nextNote(), nullptr);
}

namespace {

// Members are initialized from top to bottom: the style before the streams that use it, the
// streams before the container that holds them. Environment and session stay empty until the
// constructor body, because the style has to go into the set before they are built.
struct SessionFixture {
    pf::Ref<VXNoteStyle> sharedStyle = noteEditingStyle("Shared");
    pf::Ref<VXStyleSet> styleSet = VXStyleSet::initWithName("set");
    pf::Ref<VXNoteStream> a = VXNoteStream::initWithNameNoteStyle("A", sharedStyle.get());
    pf::Ref<VXNoteStream> b = VXNoteStream::initWithNameNoteStyle("B", sharedStyle.get());
    pf::Ref<VXNoteStream> c = VXNoteStream::initWithNameNoteStyle("C", sharedStyle.get());
    pf::Ref<VXNoteStreamContainer> container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({a, b, c}).get(), VXFloat::floatWithNumber(0.5).get(), VXBool::yes(), VXBool::no(), nullptr, nullptr);
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXStreamChangeSession> session;

    SessionFixture()
    {
        // Being in the set is what makes this a common style. The private styles listed in a later
        // test leave it out and show just the style of the added stream.
        styleSet->noteStylesArray()->addStyle(sharedStyle.get());
        environment = VXDocumentStyleEnvironment::initWithStyleSet(styleSet.get());
        session = VXStreamChangeSession::initWithStreamContainerStyleEnvironment(container.get(), environment.get());
    }
    QStringList names() const
    {
        QStringList out;
        for (uint64_t i = 0; i < session->countStreams(); ++i)
            out << session->streamAtIndex(i)->name();
        return out;
    }
};

} // namespace

TEST(StreamChangeSession, WorkingCopiesKeepIdentityAndLeaveOriginalsAlone)
{
    SessionFixture f;
    ASSERT_EQ(f.session->countStreams(), 3u);
    EXPECT_EQ(f.session->heightLimit(), f.container->heightLimit());
    VXNoteStream* copyOfB = f.session->streamAtIndex(1);
    EXPECT_NE(copyOfB, f.b.get());
    EXPECT_EQ(f.session->originalStreamAtIndex(1), f.b.get());
    // Copy and original are two objects with one identification. A search by identification
    // therefore has to choose between them, and it answers the working copy, the one that is
    // edited.
    EXPECT_EQ(copyOfB->identification(), f.b->identification());
    EXPECT_EQ(f.session->streamWithIdentification(f.b->identification()), copyOfB);
    EXPECT_EQ(f.session->indexOfStream(copyOfB), 1u);
    EXPECT_EQ(f.session->indexOfStream(f.b.get()), pf::NotFound);   // the original is not a working copy
    EXPECT_EQ(f.session->indexOfOriginalStream(f.b.get()), 1u);

    copyOfB->setName("Renamed");
    EXPECT_EQ(f.b->name(), "B");
}

TEST(StreamChangeSession, MovingStreams)
{
    // The target is a gap counted in the old order, before the stream is taken out, and the answer
    // is the index where it ends up. From 0 to 3, A goes behind C and lands at 2 because its own
    // place has closed up; from 0 to 2 it lands at 1. A target of 9 is past the end and means the
    // end.
    const struct {
        uint64_t from, to, answer;
        QStringList order;
    } cases[] = {
        {0, 3, 2, {"B", "C", "A"}},
        {2, 0, 0, {"C", "A", "B"}},
        {1, 1, 1, {"A", "B", "C"}},
        {0, 2, 1, {"B", "A", "C"}},
        {1, 9, 2, {"A", "C", "B"}},
    };
    for (const auto& c : cases) {
        // A move changes the order that the next case would start from, so each case gets a
        // session of its own.
        SessionFixture f;
        EXPECT_EQ(f.session->moveStreamFromTo(c.from, c.to), c.answer) << c.from << "->" << c.to;
        EXPECT_EQ(f.names(), c.order) << c.from << "->" << c.to;
    }
    SessionFixture f;
    // Three streams have the indexes 0 to 2, so 3 names none. The move answers NotFound and leaves
    // the order as it was.
    EXPECT_EQ(f.session->moveStreamFromTo(3, 0), pf::NotFound);
    EXPECT_EQ(f.names(), (QStringList{"A", "B", "C"}));
}

TEST(StreamChangeSession, DeletedAddedAndPrivateStyles)
{
    SessionFixture f;
    auto added = VXNoteStream::initWithNameNoteStyle("New", noteEditingStyle("Private").get());
    f.session->addStream(added.get());
    EXPECT_EQ(f.session->originalStreamAtIndex(3), added.get());   // its own original
    EXPECT_NE(f.session->streamAtIndex(3), added.get());

    auto styles = f.session->privateStyles();
    ASSERT_EQ(styles->count(), 1u);   // the working copy and its original share one style, listed once
    EXPECT_EQ(styles->objectAtIndex(0), added->noteStyle());

    // The higher index goes first. Deleting index 0 before it would shift the added stream from 3
    // to 2.
    f.session->deleteStream(f.session->streamAtIndex(3));
    f.session->deleteStream(f.session->streamAtIndex(0));
    f.session->deleteStream(f.a.get());   // no proxy holds the original as its working copy
    // Deleted streams are reported as originals, and only those the session began with: A counts,
    // the stream that was added and deleted again does not. Undeleted streams are reported as
    // working copies, here those of B and C.
    auto deleted = f.session->getActualDeletedStreams();
    ASSERT_EQ(deleted->count(), 1u);
    EXPECT_EQ(deleted->objectAtIndex(0), f.a.get());
    auto undeleted = f.session->getUndeletedStreams();
    ASSERT_EQ(undeleted->count(), 2u);
    EXPECT_EQ(undeleted->objectAtIndex(0), f.session->streamAtIndex(0));
    EXPECT_EQ(f.names(), (QStringList{"B", "C"}));
}
