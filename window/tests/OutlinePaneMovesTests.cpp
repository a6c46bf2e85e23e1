// The outline pane's commands that add headings and its drags of rows, on
// the sample document (three chapters; the first holds two sections, the
// second one; a footnote and a tracked insertion in the first chapter):
// where each new heading goes and of which stream, that its title opens
// for editing, which drops are taken, the text after each move, and that
// one undo gives the text back exactly.

#include "window/tests/DocumentTestSupport.h"
#include "foundation/undo/VXUndoManager.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/outline/VXNewTableViewCellTitleEditController.h"
#include "window/outline/VXOutlinePaneViewController.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/notes/VXNote.h"
#include "text-editing/typing/VXTextEditor.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/Pasteboard.h"
#include "window/aspect/VXDocumentAspect.h"

#include <functional>

namespace {

using doctest::PaneWindowFixture;

// "stream:title" of each autotitle in map order, joined by "|".
std::string movesAutotitles(VXTarsinDocumentModel* model)
{
    QStringList autotitles;
    VXAutotitleMap* map = model->autotitleMap();
    for (uint64_t i = 0; i < map->elementsCount(); ++i) {
        const VXAutotitle* autotitle = map->elementInfoAtIndex(i).fAutotitle;
        QString title = autotitle->attributedTitle()->string();
        title.remove(QChar(0x0003));
        autotitles << autotitle->streamIdentification() + ':' + title.trimmed();
    }
    return autotitles.join(QLatin1Char('|')).toStdString();
}

// The text with its controls and private-use characters written as <hex>,
// so that a failure shows where two texts part.
std::string movesReadable(const QString& text)
{
    std::string readable;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0xE000 && u < 0xF900) || u == 0xFFFC)
            readable += "<" + QString::number(u, 16).toStdString() + ">";
        else
            readable += QString(c).toStdString();
    }
    return readable;
}

} // namespace

// gtest prints a drop position by its fields.
inline void PrintTo(const VXNewTableViewDropPosition& p, std::ostream* out)
{
    *out << "{row " << p.row << ", kind " << p.relativePosition << ", indent " << p.indentLevel << "}";
}

namespace {

// The characters marked as a tracked insertion, in text order.
QString movesInsertedText(const pf::AttributedString* text)
{
    QString inserted;
    for (uint64_t i = 0; i < text->length(); ++i)
        if (text->attributeAtIndex(kCharacterInsertionKey, i, nullptr))
            inserted += text->characterAtIndex(i);
    return inserted;
}

// The texts of the notes in the text, sorted.
QStringList movesNoteTexts(const pf::AttributedString* text)
{
    QStringList notes;
    for (uint64_t i = 0; i < text->length(); ++i)
        if (auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, i, nullptr)))
            notes << note->text()->string();
    notes.sort();
    return notes;
}

class OutlinePaneMoves : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        fixture_ = std::make_unique<PaneWindowFixture>(document);
        fixture_->window().toggleSidePaneItem(QStringLiteral("outline"));
        uitest::settle();
        ASSERT_EQ(movesAutotitles(model()),
                  "chapter:English|section:A table|section:A picture|chapter:עברית|section:טבלה|chapter:العربية");
        giveEachHeadingItsStreamsBreak();
    }
    // The sample's chapters stand after page breaks that their stream does
    // not put there; a move leaves such a break with the text before it.
    // Here every heading follows its own stream's break, so that a moved
    // section is exactly the text from its break to the next one.
    void giveEachHeadingItsStreamsBreak()
    {
        VXAutotitleMap* map = model()->autotitleMap();
        VXAutotitleConfiguration* configuration = model()->autotitleConfiguration();
        for (uint64_t i = 0; i < map->elementsCount(); ++i) {
            const VXAutotitleMapElement info = map->elementInfoAtIndex(i);
            const char16_t wanted =
                configuration->streamWithIdentification(info.fAutotitle->streamIdentification())->effectivePrefixCharacter();
            ASSERT_NE(wanted, 0);
            ASSERT_GT(info.fOffset, 0u);
            if (text().at(qsizetype(info.fOffset - 1)) == QChar(wanted))
                continue;
            VXTextEditor* editor = fixture_->pane(0).currentTextEditor();
            editor->setSelectedRange(pf::makeRange(info.fOffset - 1, 1));
            editor->insertStringAtSelection(QString(QChar(wanted)));
            endOfEvent();
        }
    }
    void TearDown() override { fixture_.reset(); }

    VXOutlinePaneViewController& pane() { return *fixture_->window().outlinePane(); }
    VXTarsinDocumentModel* model() { return fixture_->model(); }
    QString text() { return model()->mainTextString()->string(); }
    // The text with its attributes as it stands now.
    pf::Ref<pf::AttributedString> snapshot()
    {
        const pf::AttributedString* now = model()->mainTextString();
        return now->attributedSubstringFromRange(pf::makeRange(0, now->length()));
    }
    uint64_t row(const QString& words)
    {
        for (uint64_t r = 0; r < pane().itemsTable()->rowCount(); ++r) {
            pf::Ref<VXOutlineItem> item = pane().browserController()->itemAtIndex(r);
            if (item && item->type != VXOutlineItemSectionHeader && item->title.contains(words))
                return r;
        }
        ADD_FAILURE() << "no row " << words.toStdString();
        return VXOutlineNotFound;
    }
    void select(const QString& words) { pane().itemsTable()->setSelectionNotify({row(words)}, true); }
    // The beat between two events of a person, which ends an undo step.
    static void endOfEvent()
    {
        VXIdleBeatManager::sharedManager()->idleBeat();
        uitest::settle();
    }
    void undo() { ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:"))); }
    // What a drag of the rows puts on its pasteboard.
    pf::ui::MemoryPasteboard dragOf(const VXIndexSet& rows)
    {
        pf::ui::MemoryPasteboard pasteboard;
        VXNewTableView& table = *pane().itemsTable();
        pane().tableViewWriteToDragPasboardForRowIndexes(table, pasteboard, pane().tableViewFilterDragIndexSet(table, rows));
        return pasteboard;
    }
    // The text offset where the autotitle's section starts: its break.
    uint64_t sectionStart(uint64_t autotitle) { return model()->autotitleMap()->elementOffsetAtIndex(autotitle) - 1; }

    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(OutlinePaneMoves, EachAddCommandPutsAnUntitledHeadingOfItsStreamInItsPlaceAndOpensItsTitle)
{
    const QString original = text();
    const pf::Ref<pf::AttributedString> attributed = snapshot();
    struct Case {
        const char* name;
        const char* selected;   // nothing selected when empty
        const char* action;
        int at;                  // the new heading's place among the autotitles
        const char* stream;
    };
    const Case cases[] = {
        {"sibling of a section", "A table", "outlineAddSibling:", 2, "section"},
        {"sibling of a chapter, after its sections", "English", "outlineAddSibling:", 3,
         "chapter"},
        {"first child", "English", "outlineAddChild:", 1, "section"},
        {"parent level after the chapter", "טבלה", "outlineAddAunt:", 5, "chapter"},
        {"next element of an open chapter: its first child", "English",
         "outlineAddNewElement:", 1, "section"},
        {"next element of a last section", "A picture", "outlineAddNewElement:", 3,
         "section"},
        {"next element of the last chapter, at the end", "العربية", "outlineAddNewElement:",
         6, "chapter"},
        {"plus button on a section", "A table", "plusButton:", 2, "section"},
        {"plus button without a selection: a first chapter", "", "plusButton:", 0, "chapter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.selected)
            select(QString::fromUtf8(c.selected));
        else
            pane().itemsTable()->setSelectionNotify({}, true);
        QStringList expected = QString::fromStdString(movesAutotitles(model())).split(QLatin1Char('|'));
        expected.insert(c.at, QString::fromLatin1(c.stream) + ':' + VXLocalizedString("untitled"));
        ASSERT_TRUE(pane().performAction(QString::fromLatin1(c.action)));
        endOfEvent();
        EXPECT_EQ(movesAutotitles(model()), expected.join(QLatin1Char('|')).toStdString());
        // The new heading's row is the one whose title is open.
        ASSERT_TRUE(pane().itemTitleEditController());
        pf::Ref<VXOutlineItem> edited = pane().browserController()->itemAtIndex(pane().itemTitleEditRow());
        ASSERT_TRUE(edited);
        EXPECT_EQ(edited->indexInOutlineMap, uint64_t(c.at));
        pane().cancelItemTitleEditing();
        undo();
        EXPECT_EQ(movesReadable(text()), movesReadable(original));
        EXPECT_TRUE(model()->mainTextString()->isEqualToAttributedString(attributed.get()));
    }
}

TEST_F(OutlinePaneMoves, AddCommandsNeedAHeadingAndTheStreamTheyAddIn)
{
    const QString original = text();
    select(QStringLiteral("English"));
    EXPECT_TRUE(pane().validateAction(QStringLiteral("outlineAddChild:")));
    // A chapter's stream has no parent stream; a section's none deeper.
    EXPECT_FALSE(pane().validateAction(QStringLiteral("outlineAddAunt:")));
    EXPECT_FALSE(pane().performAction(QStringLiteral("outlineAddAunt:")));
    pane().outlineAddAunt();
    select(QStringLiteral("A table"));
    EXPECT_TRUE(pane().validateAction(QStringLiteral("outlineAddAunt:")));
    EXPECT_FALSE(pane().validateAction(QStringLiteral("outlineAddChild:")));
    pane().outlineAddChild();
    EXPECT_EQ(text(), original);
    EXPECT_FALSE(pane().itemTitleEditController());
}

TEST_F(OutlinePaneMoves, ADraggedHeadingTakesItsSectionsAndDropsNextToItselfAreRefused)
{
    VXNewTableView& table = *pane().itemsTable();
    const uint64_t english = row(QStringLiteral("English"));
    EXPECT_EQ(pane().tableViewFilterDragIndexSet(table, {english}),
              VXIndexSet({english, row(QStringLiteral("A table")), row(QStringLiteral("A picture"))}));
    EXPECT_EQ(pane().tableViewFilterDragIndexSet(table, {0}), VXIndexSet());
    EXPECT_EQ(dragOf({english}).stringForType(VXOutlineRowsDragType), QStringLiteral("{0, 3}"));
    // Two headings apart: everything between them goes along.
    EXPECT_EQ(dragOf({row(QStringLiteral("A picture")), row(QStringLiteral("טבלה"))}).stringForType(VXOutlineRowsDragType),
              QStringLiteral("{2, 3}"));

    const pf::ui::MemoryPasteboard chapter = dragOf({english});
    struct Drop {
        const char* name;
        VXNewTableViewDropPosition position;
        VXNewTableViewDropPosition answer;
    };
    const uint64_t hebrew = row(QStringLiteral("עברית"));
    const Drop drops[] = {
        {"on the header", {0, 3, 0}, VXNewTableViewDropPositionNone},
        {"above itself", {english, 1, 0}, VXNewTableViewDropPositionNone},
        {"inside itself", {english + 1, 1, 0}, VXNewTableViewDropPositionNone},
        {"just below its last row", {english + 2, 3, 0}, VXNewTableViewDropPositionNone},
        // Onto the open chapter after it: above that chapter, where it is.
        {"on the next chapter", {hebrew, 2, 3}, VXNewTableViewDropPositionNone},
        {"below the last row", {hebrew + 2, 3, 1}, {hebrew + 2, 3, 0}},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.name);
        EXPECT_EQ(pane().validateDropPositionWithDragPasteboard(drop.position, chapter), drop.answer);
    }
    const QString original = text();
    EXPECT_FALSE(pane().acceptDropAtPositionPasteboard({english + 1, 1, 0}, chapter));
    EXPECT_EQ(text(), original);
    // Another chapter dropped onto that open chapter goes above it.
    const VXNewTableViewDropPosition onHebrew{hebrew, 2, 3};
    EXPECT_EQ(pane().validateDropPositionWithDragPasteboard(onHebrew, dragOf({row(QStringLiteral("العربية"))})),
              VXNewTableViewDropPosition({hebrew, 1, 0}));

    // No drag while a filter hides rows.
    pane().setTextFilter(QStringLiteral("picture"));
    EXPECT_EQ(pane().tableViewFilterDragIndexSet(table, {row(QStringLiteral("picture"))}), VXIndexSet());
}

TEST_F(OutlinePaneMoves, ADropMovesTheSectionsTextExactlyInOneUndoStep)
{
    const QString original = text();
    const pf::Ref<pf::AttributedString> attributed = snapshot();
    const QString inserted = movesInsertedText(model()->mainTextString());
    ASSERT_FALSE(inserted.isEmpty());
    const QStringList notes = movesNoteTexts(model()->mainTextString());
    ASSERT_EQ(notes.size(), 3);
    const uint64_t end = uint64_t(original.size()) - 1;   // the end-of-text character
    // The sections as text ranges, each from its break to the next one.
    auto section = [&](uint64_t from, uint64_t to) {
        const uint64_t start = sectionStart(from);
        const uint64_t stop = to < 6 ? sectionStart(to) : end;
        return original.mid(qsizetype(start), qsizetype(stop - start));
    };
    const QString front = original.left(qsizetype(sectionStart(0)));
    const QString chapter1 = section(0, 3), table = section(1, 2), picture = section(2, 3);
    const QString hebrewHeading = section(3, 4), hebrewSection = section(4, 5), chapter3 = section(5, 6);
    const QString last = original.right(1);
    ASSERT_EQ(front + chapter1 + hebrewHeading + hebrewSection + chapter3 + last, original);
    ASSERT_EQ(chapter1.right(picture.size()), picture);
    const QString chapter1Heading = chapter1.left(chapter1.size() - table.size() - picture.size());

    struct Move {
        const char* name;
        const char* dragged;
        const char* target;
        int32_t where;
        QString expected;
        const char* selected;
    };
    const Move moves[] = {
        {"the last chapter up above the second", "العربية", "עברית", 1,
         front + chapter1 + chapter3 + hebrewHeading + hebrewSection + last, "العربية"},
        {"a section down below its sibling", "A table", "A picture", 3,
         front + chapter1Heading + picture + table + hebrewHeading + hebrewSection + chapter3 + last, "A table"},
        // Onto a heading without subheadings is above it; below its row is
        // the end of its chapter.
        {"a section into the first chapter, after its sections", "טבלה", "A picture", 3,
         front + chapter1 + hebrewSection + hebrewHeading + chapter3 + last, "טבלה"},
        // At the end of the text a return closes the moved sections.
        {"the first chapter with its footnote and change to the end", "English", "العربية", 3,
         front + hebrewHeading + hebrewSection + chapter3 + chapter1 + '\r' + last, "English"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        const pf::ui::MemoryPasteboard pasteboard = dragOf({row(QString::fromUtf8(move.dragged))});
        const VXNewTableViewDropPosition position{row(QString::fromUtf8(move.target)), move.where, 0};
        ASSERT_NE(pane().validateDropPositionWithDragPasteboard(position, pasteboard), VXNewTableViewDropPositionNone);
        ASSERT_TRUE(pane().acceptDropAtPositionPasteboard(position, pasteboard));
        endOfEvent();
        EXPECT_EQ(movesReadable(text()), movesReadable(move.expected));
        EXPECT_EQ(movesInsertedText(model()->mainTextString()), inserted);
        EXPECT_EQ(movesNoteTexts(model()->mainTextString()), notes);
        // The rows follow the text, and the moved heading's row is selected.
        ASSERT_FALSE(pane().itemsTable()->selection().empty());
        EXPECT_TRUE(pane()
                        .browserController()
                        ->itemAtIndex(*pane().itemsTable()->selection().begin())
                        ->title.contains(QString::fromUtf8(move.selected)));
        undo();
        EXPECT_EQ(movesReadable(text()), movesReadable(original));
        EXPECT_TRUE(model()->mainTextString()->isEqualToAttributedString(attributed.get()));
    }
}

} // namespace
