// Notes and bookmarks made from text: what the new object keeps of its
// source and what it takes from its stream.

#include "structures/testing/StructuresTestSupport.h"
#include "text/testing/TextTestSupport.h"

#include "structure-operations/editing/VXNotesAndBookmarksFromText.h"
#include "structures/notes/VXNoteStream.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/strings/VXAttributedStringAdditions.h"

#include "pf/Number.h"

#include <gtest/gtest.h>

// The source has two runs, one with a size of 99 and a right-to-left direction and one with no
// attributes at all, so both kinds of input pass through one call.
TEST(NotesFromText, TheNoteKeepsTheCharactersAndDirectionButNotTheFormatting)
{
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
    auto source = texttest::text(
        {{QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD"),
          texttest::attrs({{kCharacterMainSizeKey, pf::Number::withFloat(99.0f)},
                           {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}})},
         {" ok", nullptr}});
    auto note = noteWithTarsinAttributedStringNoteStream(source.get(), stream.get());
    ASSERT_TRUE(note);
    // The source holds seven characters and no end-of-text character; the note's text has to gain
    // one.
    EXPECT_EQ(note->text()->string(), QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD ok") + eotString());
    // Index 0 lies in the run that had size 99, so a null here means the size was dropped rather
    // than replaced by a default.
    EXPECT_EQ(note->text()->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr), nullptr);
    EXPECT_EQ(note->text()->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::rightToLeft());
    EXPECT_NE(note->runtimeID(), 0u);
    EXPECT_EQ(note->stream().get(), stream.get());
    // Moved to another stream, it keeps its runtime identifier and text.
    auto other = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("E", "e", nullptr, "", 1);
    // The conversion returns a note, and the checks below compare it with the first one, which
    // therefore has to stay alive.
    auto moved = noteByConvertingToNoteStream(note.get(), other.get());
    EXPECT_EQ(moved->runtimeID(), note->runtimeID());
    EXPECT_EQ(moved->stream().get(), other.get());
    EXPECT_EQ(moved->text()->string(), note->text()->string());
}

TEST(BookmarksFromText, TheNameIsTheTrimmedPlainTextOrUntitled)
{
    // Trimming takes the carriage return as well as the spaces, and a null block leaves the
    // trimmed name as it is.
    const auto named = bookmarkWithTarsinAttributedStringUniqueifingBlock(pf::AttributedString::create("  Intro\r ").get(), nullptr);
    EXPECT_EQ(named->xRefTargetID(), "Intro");
    const auto untitled = bookmarkWithTarsinAttributedStringUniqueifingBlock(
        pf::AttributedString::create(" \t ").get(), [](const QString& proposed) { return proposed + " 2"; });
    // The block runs after the fallback has been chosen: the blank text gives "untitled bookmark",
    // and the block then adds " 2".
    EXPECT_EQ(untitled->xRefTargetID(), "untitled bookmark 2");
}
