// Spelling over a whole document against the hunspell program run on the
// same words: the background check marks main text, note, cells and text
// boxes while the live document stays as it was until the marks are taken
// in; the word-by-word walk visits every text part in reading order (notes
// at their placeholders, comments, headers and footers) and offers the
// dictionary's suggestions.

#include "foundation/services/VXServiceSlot.h"
#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/UndoableTestNote.h"

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/parts/VXDocumentPart.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structures/objects/VXTextBox.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/SpellChecker.h"

#include <optional>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using adaptortest::OverrideHooterResolver;

namespace {

// documentText() stores the header and footer texts under this page type, and the walk test builds
// its header and footer parts with it. The two uses have to agree, or the walk would ask for a
// text that was not stored.
constexpr int kSpellingOddPages = 1;
constexpr uint64_t kSpellingCommentID = 4242;

// The words hunspell's English dictionary rejects, in the order given.
QStringList spellingOracleMisspelled(const QString& text)
{
    QProcess hunspell;
    hunspell.start("hunspell", {"-l", "-i", "utf-8", "-d", "/usr/share/hunspell/en_US"});
    hunspell.write(text.toUtf8() + "\n");
    // hunspell reads its standard input to the end, so without closing the channel it would wait
    // for more words until waitForFinished gives up after 30 seconds. If the program cannot be
    // started, the EXPECT fails and the caller gets an empty list.
    hunspell.closeWriteChannel();
    EXPECT_TRUE(hunspell.waitForFinished(30000));
    // With -l each rejected word stands on a line of its own. The final line break leaves an empty
    // piece, which SkipEmptyParts drops, so a text without mistakes gives an empty list and not a
    // list of one empty string.
    return QString::fromUtf8(hunspell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// hunspell's suggestions for one word ("& word n offset: a, b, c").
QStringList spellingOracleSuggestions(const QString& word)
{
    QProcess hunspell;
    hunspell.start("hunspell", {"-a", "-i", "utf-8", "-d", "/usr/share/hunspell/en_US"});
    hunspell.write(word.toUtf8() + "\n");
    hunspell.closeWriteChannel();
    EXPECT_TRUE(hunspell.waitForFinished(30000));
    // In -a mode the first character of a line tells its kind, and '&' stands for a rejected word
    // with suggestions. From a line like "& wrogn 2 0: wrong, grown" the part after the first
    // colon is taken, trimmed and split into "wrong" and "grown".
    for (const QString& line : QString::fromUtf8(hunspell.readAllStandardOutput()).split('\n'))
        if (line.startsWith('&'))
            return line.section(':', 1).trimmed().split(QStringLiteral(", "));
    // Reached when hunspell accepts the word or rejects it without any suggestion.
    return {};
}

// Every marked stretch of a text, in order.
QStringList spellingMarkedWords(const pf::AttributedString* text)
{
    QStringList words;
    // Goes from run to run, marked or not, and keeps the text of the marked ones. The search range
    // starts at the current position, so a run is never reported from before it.
    for (uint64_t position = 0; position < text->length();) {
        pf::Range run{};
        if (text->attributeAtIndexLongestEffectiveRangeInRange(kCharacterSpellingKey, position, &run,
                                                              pf::makeRange(position, text->length() - position)))
            words << text->substringWithRange(run);
        // The step is at least one character, so the loop ends even if a run comes back empty.
        position = std::max(run.location + run.length, position + 1);
    }
    return words;
}

// Gives each test a model of its own, built from documentText(), with a spell checker on its
// owner. Tests either start the background check and compare marksOfTexts() with oracleOfTexts(),
// or step through the words with walkFrom().
class DocumentSpellingTest : public DocumentModelTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXHooterTextResolver>> resolverScope_;
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        resolverScope_.emplace(&resolver_);
        // The note class is a setting of the whole program, so the one found here is kept and put
        // back in TearDown; otherwise later tests would make their notes with this fixture's
        // class.
        registeredNoteClass_ = VXNote::concreteSubclass();
        VXNote::setConcreteSubclass(&UndoableTestNote::make);
        owner_.spellChecker = &checker_;
        // documentText() makes a note through VXNote, so the note class has to be set before this
        // line, and so does the resolver scope, which the model takes up when it is made.
        model_ = VXTarsinDocumentModel::initWithText(documentText().get());
        model_->setOwner(&owner_);
    }
    void TearDown() override
    {
        // The model goes first, while the note class and the resolver it was made with are still
        // in place; the steps of SetUp are then taken back in reverse.
        model_ = nullptr;
        VXNote::setConcreteSubclass(registeredNoteClass_);
        // Ended by hand because resolver_ is declared after resolverScope_ and is therefore
        // destroyed before it. Left to the destructors, the scope would outlive the resolver it
        // points to.
        resolverScope_.reset();
        DocumentModelTest::TearDown();
    }

    pf::Ref<pf::AttributedString> inEnglish(const pf::AttributedString* text, VXTextLanguage* language = nullptr)
    {
        // Works on a copy, so the given text keeps its own attributes. The language covers the
        // full length, placeholders included, and english_ stands in when no language is given.
        auto copy = text->mutableCopy();
        copy->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(language ? language : english_.get()),
                                     pf::makeRange(0, copy->length()));
        return pf::dynamicCast<pf::AttributedString>(copy->copy());
    }
    pf::Ref<pf::AttributedString> englishParagraph(const QString& words)
    {
        return inEnglish(structurestest::paragraphText(words).get());
    }

    // Main text with a note, a text box, a commented stretch and a table of
    // one row; a header, a footer and a floating text box on its only page
    // range. Each holds misspellings of its own.
    pf::Ref<pf::AttributedString> documentText()
    {
        const QString plain = QStringLiteral("Intro wrogn") + QChar(VXNoteCharacter) + QStringLiteral(" then mispeled") +
                              QChar(VXInlineElementCharacter) + QStringLiteral(" commented wurds\r") +
                              QChar(VXTableRowGroupCharacter) + QStringLiteral("Aftr the tabel");
        auto text = inEnglish(structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get()).get())->mutableCopy();
        // Offsets are searched in the built text and not in `plain`, since building it can add
        // characters: the test of very long texts shows it to be one longer than its input. Each
        // placeholder occurs once, so indexOf finds the right one.
        const QString shown = text->string();
        const uint64_t note = shown.indexOf(QChar(VXNoteCharacter));
        text->addAttributeValueRange(
            kInlineNoteKey, VXNote::initWithTextStreamRuntimeID(englishParagraph("Notte text").get(), nullptr, 0),
            pf::makeRange(note, 1));
        text->addAttributeValueRange(kInlineElementObjectKey,
                                     VXTextBox::initWithTextFrameSize(englishParagraph("Boxx words").get(), pf::Size{40, 20}),
                                     pf::makeRange(shown.indexOf(QChar(VXInlineElementCharacter)), 1));
        const VXTableRowGroupArray table =
            tabletest::makeTextTable(tabletest::makeDefinition(tableStyle_), {{"cel one", "good celll"}});
        // The table helper takes plain strings, so the language is laid over the cell contents
        // afterwards, by setting a copy in English back into the cell.
        for (uint64_t i = 0; i < table[0]->cellCount(); ++i) {
            VXTableCellInterface* cell = table[0]->cellAtIndex(i);
            cell->contents()->setAttributedString(inEnglish(cell->contents()).get());
        }
        text->addAttributeValueRange(kInlineTableRowGroupKey, table[0], pf::makeRange(shown.indexOf(QChar(VXTableRowGroupCharacter)), 1));
        const pf::Range whole = pf::makeRange(0, text->length());
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kSpellingOddPages, true), englishParagraph("Heder line"), whole);
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kSpellingOddPages, false), englishParagraph("Foter line"), whole);
        auto floating = VXTextBox::initWithTextFrameSize(englishParagraph("Floting box").get(), pf::Size{60, 30});
        // Laid over the whole text, as the header and footer are; floatingBox() relies on this
        // when it reads the container at offset 0.
        text->addAttributeValueRange(kFloatingElementsKey,
                                     VXFloatingElementsContainer::initWithAllElements(
                                         {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
                                             floating, QStringLiteral("f1"), 0, pf::Point{})}),
                                     whole);
        // The wrapper does not copy `text`, so the comment added through it lands in `text` itself
        // and is part of the copy returned at the end.
        auto commented = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            text.get(), nullptr, true, false);
        const auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
            changestest::author(QStringLiteral("Rahel")), 8.0e8, englishParagraph("A coment here").get(), kSpellingCommentID);
        // 15 characters are "commented wurds" (9 + 1 + 5), so the comment's stretch holds a
        // misspelling of the main text as well.
        addAnnotationToRange(commented.get(), comment.get(), pf::makeRange(text->string().indexOf(QStringLiteral("commented")), 15));
        return pf::dynamicCast<pf::AttributedString>(text->copy());
    }

    pf::MutableAttributedString* main() const { return model_->mainTextString(); }
    // The accessors below search the live text on each call, so they see the objects the document
    // holds at that moment. The text asked for has to be present: a failed search gives -1, which
    // turns into a huge offset.
    uint64_t offsetOf(const QString& what) const { return uint64_t(main()->string().indexOf(what)); }
    VXNote* note() const { return pf::as<VXNote>(main()->attributeAtIndex(kInlineNoteKey, offsetOf(QChar(VXNoteCharacter)), nullptr)); }
    VXTextBox* box() const
    {
        return pf::as<VXTextBox>(main()->attributeAtIndex(kInlineElementObjectKey, offsetOf(QChar(VXInlineElementCharacter)), nullptr));
    }
    VXTableRowGroupInterface* rowGroup() const
    {
        return pf::as<VXTableRowGroupInterface>(main()->attributeAtIndex(kInlineTableRowGroupKey, offsetOf(QChar(VXTableRowGroupCharacter)), nullptr));
    }
    VXTextBox* floatingBox() const
    {
        auto* container = pf::as<VXFloatingElementsContainer>(main()->attributeAtIndex(kFloatingElementsKey, 0, nullptr));
        return pf::as<VXTextBox>(container->allTextBoxes().front()->graphicObject());
    }

    // The marks of each checked text, one list per text.
    std::vector<QStringList> marksOfTexts() const
    {
        // The order is fixed: 0 main text, 1 note, 2 inline text box, 3 floating text box, then
        // the cells, here 4 and 5. The tests use these indexes, and oracleOfTexts() has to keep
        // the same order. The comment, header and footer are not part of it.
        std::vector<QStringList> marks{spellingMarkedWords(main()), spellingMarkedWords(note()->text()),
                                       spellingMarkedWords(box()->mutableTextString()),
                                       spellingMarkedWords(floatingBox()->mutableTextString())};
        for (uint64_t i = 0; i < rowGroup()->cellCount(); ++i)
            marks.push_back(spellingMarkedWords(rowGroup()->cellAtIndex(i)->contents()));
        return marks;
    }
    std::vector<QStringList> oracleOfTexts() const
    {
        // Reads the texts as they are now, so after an edit the oracle has to be asked again. A
        // placeholder becomes a space and does not simply vanish, which keeps the words on both
        // sides of it apart.
        auto words = [](const pf::AttributedString* text) {
            QString plain = text->string();
            // Placeholders and the end of text are no words for hunspell.
            plain.replace(QRegularExpression(QStringLiteral("[\\x{F500}-\\x{F8FF}\\x{0003}\\r]")), QStringLiteral(" "));
            return spellingOracleMisspelled(plain);
        };
        std::vector<QStringList> oracle{words(main()), words(note()->text()), words(box()->mutableTextString()),
                                        words(floatingBox()->mutableTextString())};
        for (uint64_t i = 0; i < rowGroup()->cellCount(); ++i)
            oracle.push_back(words(rowGroup()->cellAtIndex(i)->contents()));
        return oracle;
    }

    // Steps through the document from its start, as the spelling panel
    // does, one found word after another.
    QStringList walkFrom(const pf::Ref<VXDocumentTextRange>& start, QStringList* parts = nullptr)
    {
        QStringList words;
        pf::Ref<VXDocumentTextRange> at = start;
        // The test document gives about ten words, so 50 rounds are ample; the limit turns a
        // search that keeps finding the same word into a failure instead of an endless loop.
        for (int guard = 0; guard < 50; ++guard) {
            pf::Ref<VXDocumentTextRange> found = model_->findNextMisspelledWordStartAtSpellChecker(at.get(), &checker_);
            if (!found)
                return words;
            words << model_->substringAtRange(found.get());
            if (parts)
                *parts << QString::number(found->documentPart()->type());
            // The next search starts at the end of the found word, with an empty range in the same
            // part. "wrogn" stands at 6 with length 5, so the walk goes on at 11, where the note's
            // placeholder is. Starting at 6 again would find "wrogn" again.
            at = found->locationBySettingFineOffset(found->fineRange().location + found->fineRange().length)
                     ->locationBySettingRangeLength(0);
        }
        ADD_FAILURE() << "the walk does not end";
        return words;
    }

    pf::Ref<VXDocumentTextRange> mainStart() const
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                              VXTextLocationMakePlain(0));
    }

    // "en_US" is the spelling language and names the same dictionary the oracle functions give to
    // hunspell, which is what makes the two results comparable.
    pf::Ref<VXTextLanguage> english_ = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("English"), QStringLiteral("test-en"), 0, QStringLiteral("en_US"), QString());
    VXNote::ConcreteSubclass registeredNoteClass_ = nullptr;
    pf::Ref<VXTableStyle> tableStyle_ = VXTableStyle::defaultTableStyle();
    OverrideHooterResolver resolver_;
    VXSpellCheckerImp checker_;
    pf::Ref<VXTarsinDocumentModel> model_;
};

} // namespace

TEST_F(DocumentSpellingTest, BackgroundCheckMarksEveryTextAsHunspellDoesAndOnlyWhenTakenIn)
{
    // A missing dictionary stops the test here with a clear cause, before it could show up as
    // differing marks.
    ASSERT_TRUE(pf::SpellChecker::shared().hasDictionary("en_US"));
    const std::vector<QStringList> oracle = oracleOfTexts();
    // Every text holds a misspelling for the oracle too.
    for (const QStringList& words : oracle)
        EXPECT_FALSE(words.isEmpty());

    // One empty list for each text, which is how marksOfTexts() looks when nothing is marked.
    const std::vector<QStringList> unmarked(oracle.size());
    model_->checkSpellingInEntireDocument(true);
    // Waits for the check to end without taking in its result, so the next comparison sees a
    // finished check whose marks are still kept apart.
    while (model_->spellingCheckIsRunning())
        QThread::msleep(1);
    EXPECT_EQ(marksOfTexts(), unmarked) << "the check marks its own copy only";

    const int flowsBefore = owner_.flows;
    EXPECT_TRUE(model_->finishSpellingCheck());
    EXPECT_EQ(marksOfTexts(), oracle);
    EXPECT_GT(owner_.flows, flowsBefore) << "the marks are drawn anew";
    EXPECT_FALSE(model_->finishSpellingCheck()) << "one check, taken in once";

    model_->removeSpellingMarks();
    EXPECT_EQ(marksOfTexts(), unmarked);
}

TEST_F(DocumentSpellingTest, EditsDuringTheCheckKeepTheirTextsAndTheCopyNeverReachesTheLiveDocument)
{
    model_->checkSpellingInEntireDocument(true);
    // Edits made while the check runs, in place as the note's editor makes
    // them: the note's text and a cell's.
    note()->text()->replaceCharactersInRangeWithString(pf::makeRange(0, 5), QStringLiteral("Noet"));
    // Both edits change the length ("Notte" to "Noet", "cel" to "celx"), so ranges found in the
    // old text would no longer fit: "text" in the note moves from 6 to 5.
    rowGroup()->cellAtIndex(0)->contents()->replaceCharactersInRangeWithString(pf::makeRange(0, 3), QStringLiteral("celx"));
    const QString noteAfterEdit = note()->text()->string();

    // False does not mean that nothing was taken in: the main text and the second cell get their
    // marks below. It tells that at least one text had to be left out.
    EXPECT_FALSE(model_->finishSpellingCheck()) << "two texts changed meanwhile";
    EXPECT_EQ(note()->text()->string(), noteAfterEdit);
    std::vector<QStringList> marks = marksOfTexts();
    EXPECT_EQ(marks[0], oracleOfTexts()[0]) << "the unchanged main text is marked";
    EXPECT_TRUE(marks[1].isEmpty()) << "the edited note keeps its old (no) marks";
    EXPECT_TRUE(marks[4].isEmpty()) << "the edited cell keeps its old (no) marks";
    EXPECT_EQ(marks[5], oracleOfTexts()[5]);

    // An edit of the main text leaves every text as it was.
    model_->removeSpellingMarks();
    model_->checkSpellingInEntireDocument(true);
    // The new word is as long as the old one, so the edit cannot be noticed from the text's
    // length.
    main()->replaceCharactersInRangeWithString(pf::makeRange(0, 5), QStringLiteral("Intra"));
    EXPECT_FALSE(model_->finishSpellingCheck());
    for (const QStringList& words : marksOfTexts())
        EXPECT_TRUE(words.isEmpty());
}

TEST_F(DocumentSpellingTest, OnlyForcedChecksRunOnVeryLongTexts)
{
    // The cases stand on both sides of the limit: 199999 characters are still checked unasked,
    // 200000 only when forced.
    const struct {
        uint64_t length;
        bool force;
        bool runs;
    } cases[] = {{199999, false, true}, {200000, false, false}, {200000, true, true}};
    for (const auto& c : cases) {
        // One letter fewer than wanted, because building the main text adds a character; the
        // ASSERT below confirms the total.
        auto model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText(QString(qsizetype(c.length - 1), QLatin1Char('a')), delegate_.getDefaultStyleSet().get()).get());
        model->setOwner(&owner_);
        ASSERT_EQ(model->mainTextString()->length(), c.length);
        model->checkSpellingInEntireDocument(c.force);
        // Called without waiting for the check, so the result has to be right even while it still
        // runs. Here the return value alone tells whether a check was started.
        EXPECT_EQ(model->finishSpellingCheck(), c.runs) << c.length << " " << c.force;
    }
}

TEST_F(DocumentSpellingTest, WordByWordWalkVisitsEveryPartInReadingOrder)
{
    QStringList parts;
    const QStringList walked = walkFrom(mainStart(), &parts);
    // The note's misspelling comes at its placeholder, between the main
    // text's words before and after it; the comment's and the cells' come
    // in the main text's walk.
    const QStringList expectedOrder{"wrogn", "Notte", "mispeled", "Boxx", "wurds", "coment", "cel", "celll", "Aftr", "tabel"};
    // Compared as sets, since the full order is not laid down here; the lines below fix the first
    // three words and the last one.
    EXPECT_EQ(QSet<QString>(walked.begin(), walked.end()), QSet<QString>(expectedOrder.begin(), expectedOrder.end()));
    // Also guards walked.last() below, which needs a list that is not empty.
    ASSERT_GE(walked.size(), 3);
    EXPECT_EQ(walked.mid(0, 3), expectedOrder.mid(0, 3));
    EXPECT_EQ(parts.mid(0, 3), (QStringList{QString::number(kDP_MainColumn), QString::number(kDP_Note), QString::number(kDP_MainColumn)}));
    EXPECT_EQ(walked.last(), "tabel");

    // Every word hunspell rejects anywhere in the walk's texts is found.
    QStringList oracle = spellingOracleMisspelled(
        "Intro wrogn Notte text then mispeled Boxx words commented wurds A coment here cel one good celll Aftr the tabel");
    // Sorted lists are compared, not sets, so a word found twice would fail. The floating box's
    // "Floting" is missing from the oracle's text because a walk from the main text does not offer
    // it.
    std::sort(oracle.begin(), oracle.end());
    QStringList sorted = walked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, oracle);

    // A walk started in a header or footer stays in it.
    for (bool header : {true, false}) {
        auto part = header ? VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, kSpellingOddPages, 0)
                           : VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(0, kSpellingOddPages, 0);
        const QStringList hooter =
            walkFrom(VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(part, VXTextLocationMakePlain(0)));
        EXPECT_EQ(hooter, spellingOracleMisspelled(header ? "Heder line" : "Foter line"));
    }

    // A start inside a word finds that word; nothing after the last one.
    const uint64_t inside = offsetOf("mispeled") + 3;
    // The start lies three letters into the word, after "mis", and the whole word is expected
    // back, not the rest of it.
    auto found = model_->findNextMisspelledWordStartAtSpellChecker(
        VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(), VXTextLocationMakePlain(inside))
            .get(),
        &checker_);
    ASSERT_TRUE(found);
    EXPECT_EQ(model_->substringAtRange(found.get()), "mispeled");
    // Starts right behind "tabel". An empty result shows that a word ending at the start is not
    // found again and that the search does not wrap round to the beginning.
    EXPECT_FALSE(model_->findNextMisspelledWordStartAtSpellChecker(
        VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                      VXTextLocationMakePlain(offsetOf("tabel") + 5))
            .get(),
        &checker_));
}

TEST_F(DocumentSpellingTest, SuggestionsAreHunspellsAndNeedASpellingLanguage)
{
    auto found = model_->findNextMisspelledWordStartAtSpellChecker(mainStart().get(), &checker_);
    ASSERT_TRUE(found);
    ASSERT_EQ(model_->substringAtRange(found.get()), "wrogn");
    const std::optional<QStringList> guesses = model_->guessesForWordRangeSpellChecker(found.get(), &checker_);
    ASSERT_TRUE(guesses);
    EXPECT_EQ(*guesses, spellingOracleSuggestions("wrogn"));
    // Two empty lists would also pass the comparison above; this makes sure there are suggestions
    // at all.
    EXPECT_TRUE(guesses->contains("wrong"));

    // The same word in a language without a dictionary name gets none.
    auto none = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("Unchecked"), QStringLiteral("test-none"), 0, QString(), QString());
    // Replaces the language over the found word alone. The characters stay the same, so `found`
    // still fits, and the answer is no list at all rather than an empty one.
    main()->addAttributeValueRange(kTextLanguageKey, none, found->fineRange());
    EXPECT_FALSE(model_->guessesForWordRangeSpellChecker(found.get(), &checker_));
}
