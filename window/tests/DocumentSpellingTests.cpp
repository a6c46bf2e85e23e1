// A document's spelling on the offscreen platform: its own checker marks
// the misspelled words of every text once it is read, a word ignored in it
// loses every mark in it (and in no other document), and the ignored words
// are saved with it.

#include "window/tests/DocumentTestSupport.h"
#include "foundation/undo/VXUndoManager.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/locations/VXDocumentTextRange.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/spelling/VXSpellChecker.h"

#include "attributes/language/VXTextLanguage.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/String.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using doctest::DocumentTest;

const QString kWord = QStringLiteral("wrods");

// The sample with the misspelled word twice in its English text.
QString writeFixture(const QString& folder)
{
    pf::Ref<VXTarsinDocument> sample = VXTarsinDocument::create();
    EXPECT_TRUE(sample->readFromURLOfTypeError(doctest::samplePath(), VXDocumentTypeForFileAtPath(doctest::samplePath()),
                                               nullptr));
    VXTarsinDocumentModel* model = sample->documentModel();
    for (const QString& before : {QStringLiteral("written in English."), QStringLiteral("a tracked change.")}) {
        const qsizetype at = model->mainTextString()->string().indexOf(before);
        EXPECT_GE(at, 0);
        model->mainTextString()->replaceCharactersInRangeWithString(pf::makeRange(uint64_t(at + before.size() - 1), 0),
                                                                    QLatin1Char(' ') + kWord);
    }
    const QString path = folder + QStringLiteral("/Misspelled.tarsin");
    EXPECT_TRUE(sample->saveToURLOfTypeForSaveOperationError(path, VXTarsinZippedDocumentDocumentType,
                                                            VXTarsinDocument::kSaveOperation, nullptr));
    sample->close();
    return path;
}

// The offsets of the word in the main text and whether each is marked.
std::vector<bool> marksOfWord(VXTarsinDocumentModel* model)
{
    const pf::AttributedString* text = model->mainTextString();
    std::vector<bool> marks;
    for (qsizetype at = text->string().indexOf(kWord); at >= 0; at = text->string().indexOf(kWord, at + 1))
        marks.push_back(text->attributeAtIndex(kCharacterSpellingKey, uint64_t(at), nullptr) != nullptr);
    return marks;
}

class DocumentSpelling : public DocumentTest {
protected:
    // A whole check with the document's checker, finished as the document
    // finishes the checks it starts.
    static void check(VXTarsinDocument* document)
    {
        document->documentModel()->checkSpellingInEntireDocument(true);
        document->documentModel()->finishSpellingCheck();
    }
};

TEST_F(DocumentSpelling, AnIgnoredWordLosesEveryMarkInItsDocumentOnlyAndIsSavedWithIt)
{
    const QString path = writeFixture(folder());
    pf::Ref<VXTarsinDocument> document = open(path);
    pf::Ref<VXTarsinDocument> other = open(path);
    ASSERT_TRUE(document && other);
    check(document.get());
    check(other.get());
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{true, true}));

    VXSpellChecker* checker = document->spellCheckerForDocumentModel(document->documentModel());
    ASSERT_TRUE(checker);
    // The document checks itself again on its checker's word.
    checker->ignoreWord(kWord);
    document->documentModel()->finishSpellingCheck();
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{false, false}));
    EXPECT_EQ(marksOfWord(other->documentModel()), (std::vector<bool>{true, true})) << "the other document's word";

    ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(path, VXTarsinZippedDocumentDocumentType,
                                                              VXTarsinDocument::kSaveOperation, nullptr));
    document->close();
    other->close();
    pf::Ref<VXTarsinDocument> reopened = open(path);
    ASSERT_TRUE(reopened);
    check(reopened.get());
    EXPECT_TRUE(reopened->spellCheckerForDocumentModel(reopened->documentModel())->isIgnoredWord(kWord));
    EXPECT_EQ(marksOfWord(reopened->documentModel()), (std::vector<bool>{false, false}));
    reopened->close();
}

} // namespace

namespace {

// A guess chosen from the context menu is one step of undo: Undo gives the
// misspelt word back, Redo the guess again.
TEST_F(DocumentSpelling, ACorrectionFromTheContextMenuIsOneUndoStep)
{
    uitest::application();
    pf::Ref<VXTarsinDocument> document = open(writeFixture(folder()));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    const QString before = fixture.model()->mainTextString()->string();
    const qsizetype at = before.indexOf(kWord);
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), uint64_t(kWord.size()))).get(), 0));
    pf::Ref<pf::MutableArray> items = pane.currentTextEditor()->spellingContextualItems();
    ASSERT_GT(items->count(), 0u);
    auto* guess = pf::as<VXContextualActionItem>(items->objectAtIndex(0));
    ASSERT_TRUE(guess && pf::as<pf::String>(guess->representedObject()));
    const QString word = pf::as<pf::String>(guess->representedObject())->value();
    guess->performAction();
    const QString corrected = fixture.model()->mainTextString()->string();
    ASSERT_EQ(corrected, QString(before).replace(at, kWord.size(), word));

    ASSERT_TRUE(pane.performEditCommand(VXCommand::Undo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), before);
    ASSERT_TRUE(pane.performEditCommand(VXCommand::Redo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), corrected);
}

// A word just typed and corrected at once: Undo takes the correction back
// and leaves the typed word, each in its own step.
TEST_F(DocumentSpelling, ACorrectionOfAWordJustTypedIsAStepOfItsOwn)
{
    uitest::application();
    pf::Ref<VXTarsinDocument> document = open(writeFixture(folder()));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    const QString before = fixture.model()->mainTextString()->string();
    const qsizetype at = before.indexOf(QStringLiteral("This page is written"));
    ASSERT_GE(at, 0);
    VXMultipartEditor* editor = pane.multipartEditor();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), 0)).get(), 0));
    VXIdleBeatManager::sharedManager()->idleBeat();
    pane.currentTextEditor()->typeStringAtSelectionTextLanguage(kWord + QLatin1Char(' '), nullptr);
    VXIdleBeatManager::sharedManager()->idleBeat();
    const QString typed = fixture.model()->mainTextString()->string();
    ASSERT_EQ(typed, QString(before).insert(at, kWord + QLatin1Char(' ')));
    // The right click selects the word; the menu's first guess replaces it.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), uint64_t(kWord.size()))).get(), 0));
    VXIdleBeatManager::sharedManager()->idleBeat();
    pf::Ref<pf::MutableArray> items = pane.currentTextEditor()->spellingContextualItems();
    auto* guess = items->count() > 0 ? pf::as<VXContextualActionItem>(items->objectAtIndex(0)) : nullptr;
    ASSERT_TRUE(guess && pf::as<pf::String>(guess->representedObject()));
    guess->performAction();
    VXIdleBeatManager::sharedManager()->idleBeat();
    ASSERT_NE(fixture.model()->mainTextString()->string(), typed);

    ASSERT_TRUE(pane.performEditCommand(VXCommand::Undo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), typed);
    ASSERT_TRUE(pane.performEditCommand(VXCommand::Undo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), before);
}

} // namespace

namespace {

// Spell-as-you-type turned off while a document is open takes its marks
// away; turned on again, the document checks itself and marks them anew.
TEST_F(DocumentSpelling, TheSpellAsYouTypeSettingTakesEffectInOpenDocuments)
{
    VXTextEditor::setDefaultSpellAsYouTypeMode(1);
    pf::Ref<VXTarsinDocument> document = open(writeFixture(folder()));
    ASSERT_TRUE(document);
    check(document.get());
    ASSERT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{true, true}));

    VXTextEditor::setDefaultSpellAsYouTypeMode(0);
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{false, false}));
    VXTextEditor::setDefaultSpellAsYouTypeMode(1);
    // The check it started, finished as its timer would.
    document->documentModel()->finishSpellingCheck();
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{true, true}));
    VXTextEditor::setDefaultSpellAsYouTypeMode(0);
    document->close();
}

} // namespace

namespace {

// The words hunspell rejects in the text with the named dictionary.
QStringList hunspellMisspelled(const QString& text, const QString& dictionary)
{
    QProcess hunspell;
    hunspell.start("hunspell", {"-l", "-i", "utf-8", "-d", QStringLiteral("/usr/share/hunspell/") + dictionary});
    hunspell.write(text.toUtf8() + "\n");
    hunspell.closeWriteChannel();
    EXPECT_TRUE(hunspell.waitForFinished(30000));
    return QString::fromUtf8(hunspell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Hunspell's English suggestions for the word, in its order.
QStringList hunspellSuggestions(const QString& word)
{
    QProcess hunspell;
    hunspell.start("hunspell", {"-a", "-i", "utf-8", "-d", QStringLiteral("/usr/share/hunspell/en_US")});
    hunspell.write(word.toUtf8() + "\n");
    hunspell.closeWriteChannel();
    EXPECT_TRUE(hunspell.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(hunspell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (lines.size() < 2 || !lines[1].startsWith(QLatin1Char('&')))
        return {};
    QStringList guesses = lines[1].section(QLatin1Char(':'), 1).split(QLatin1Char(','));
    for (QString& guess : guesses)
        guess = guess.trimmed();
    return guesses;
}

bool isHebrew(QChar c) { return c.unicode() >= 0x0590 && c.unicode() <= 0x05FF; }
bool isArabic(QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; }
bool isPlaceholder(QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; }

class NextMisspelling : public DocumentSpelling {
protected:
    pf::Ref<VXTextLanguage> language(const QString& name, const QString& dictionary)
    {
        return VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
            name, QStringLiteral("test-") + dictionary, 0, dictionary, QString());
    }
    // Hebrew letters in Hebrew, Arabic letters in Arabic, the rest English.
    void setLanguagesByScript(pf::MutableAttributedString* text)
    {
        const QString plain = text->string();
        for (qsizetype i = 0; i < plain.size(); ++i) {
            VXTextLanguage* chosen = isHebrew(plain[i]) ? hebrew_.get() : isArabic(plain[i]) ? arabic_.get() : english_.get();
            text->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(chosen), pf::makeRange(uint64_t(i), 1));
        }
    }
    void setLanguagesEverywhere(VXTarsinDocumentModel* model)
    {
        pf::MutableAttributedString* main = model->mainTextString();
        setLanguagesByScript(main);
        forEachInner(main, [this](pf::MutableAttributedString* inner) { setLanguagesByScript(inner); });
    }
    // The notes' and the cells' texts at their places in the main text.
    template <typename F>
    static void forEachInner(const pf::AttributedString* main, F&& each)
    {
        for (uint64_t i = 0; i < main->length(); ++i) {
            if (auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, i, nullptr));
                note && main->string().at(qsizetype(i)) == QChar(VXNoteCharacter))
                each(note->text());
            if (auto* group = pf::as<VXTableRowGroupInterface>(main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr));
                group && main->string().at(qsizetype(i)) == QChar(VXTableRowGroupCharacter))
                for (uint64_t c = 0; c < group->cellCount(); ++c)
                    each(group->cellAtIndex(c)->contents());
        }
    }
    // What hunspell rejects, stretch by stretch of one spelling language,
    // with the notes' and cells' words at their places.
    static QStringList oracle(const pf::AttributedString* text, bool inner = false)
    {
        QStringList words;
        QString stretch;
        QString dictionary;
        auto flush = [&] {
            if (!dictionary.isEmpty() && !stretch.trimmed().isEmpty())
                words << hunspellMisspelled(stretch, dictionary);
            stretch.clear();
        };
        const QString plain = text->string();
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QChar c = plain[i];
            if (isPlaceholder(c) || c == QChar(0x0003) || c == '\r' || c == '\f') {
                flush();
                if (!inner) {
                    const pf::Dictionary* attributes = text->attributesAtIndex(uint64_t(i), nullptr);
                    if (auto* note = attributes ? pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)) : nullptr;
                        note && c == QChar(VXNoteCharacter))
                        words << oracle(note->text(), true);
                    if (auto* group = attributes ? pf::as<VXTableRowGroupInterface>(attributes->objectForKey(kInlineTableRowGroupKey)) : nullptr;
                        group && c == QChar(VXTableRowGroupCharacter))
                        for (uint64_t cell = 0; cell < group->cellCount(); ++cell)
                            words << oracle(group->cellAtIndex(cell)->contents(), true);
                }
                continue;
            }
            VXTextLanguage* language = resolveTextLanguage(text->attributesAtIndex(uint64_t(i), nullptr));
            const QString spelling = language ? language->spellingLanguage() : QString();
            if (spelling != dictionary) {
                flush();
                dictionary = spelling;
            }
            stretch += c;
        }
        flush();
        return words;
    }

    pf::Ref<VXTextLanguage> english_ = language(QStringLiteral("English"), QStringLiteral("en_US"));
    pf::Ref<VXTextLanguage> hebrew_ = language(QStringLiteral("Hebrew"), QStringLiteral("he_IL"));
    pf::Ref<VXTextLanguage> arabic_ = language(QStringLiteral("Arabic"), QStringLiteral("ar"));
};

// Next Misspelling, pressed again and again from the top of a document in
// English, Hebrew and Arabic with notes and a table, selects exactly the
// words hunspell rejects in each stretch with that stretch's dictionary, in
// reading order (a note's words at its mark, the cells' at the table); past
// the last one it beeps and keeps the selection, and the next press starts
// from the top again.
TEST_F(NextMisspelling, StopsAtTheWordsHunspellRejectsInEachLanguageThroughNotesAndCells)
{
    uitest::application();
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    // A misspelling at the start of the first note and of the first cell.
    bool noteDone = false, cellDone = false;
    forEachInner(document->documentModel()->mainTextString(), [&](pf::MutableAttributedString* inner) {
        const bool isNote = inner->string().contains(QStringLiteral("footnote"));
        if ((isNote && !noteDone) || (!isNote && !cellDone && !inner->string().contains(QStringLiteral("footnote")))) {
            (isNote ? noteDone : cellDone) = true;
            inner->replaceCharactersInRangeWithString(pf::makeRange(0, 0), isNote ? QStringLiteral("Nottte ") : QStringLiteral("Celll "));
        }
    });
    ASSERT_TRUE(noteDone && cellDone);
    setLanguagesEverywhere(document->documentModel());
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    VXTarsinDocumentModel* model = fixture.model();
    VXMultipartEditor* editor = pane.multipartEditor();
    // One misspelling typed in each language's sentence.
    const struct {
        QString before;
        QString word;
        VXTextLanguage* language;
    } typed[] = {{QStringLiteral("written in English."), QStringLiteral("wrods "), english_.get()},
                 {QStringLiteral("כתוב בעברית"), QStringLiteral("שגיאהה "), hebrew_.get()},
                 {QStringLiteral("مكتوبة باللغة"), QStringLiteral("خطأأأ "), arabic_.get()}};
    for (const auto& entry : typed) {
        const qsizetype at = model->mainTextString()->string().indexOf(entry.before);
        ASSERT_GE(at, 0) << entry.before.toStdString();
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), 0)).get(), 0));
        pane.currentTextEditor()->typeStringAtSelectionTextLanguage(entry.word, entry.language);
        VXIdleBeatManager::sharedManager()->idleBeat();
    }
    const QStringList expected = oracle(model->mainTextString());
    for (const auto& entry : typed)
        EXPECT_TRUE(expected.contains(entry.word.trimmed())) << "hunspell rejects " << entry.word.toStdString();

    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(0, 0)).get(), 0));
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::NextMisspelling));
    QStringList walked;
    QStringList parts;
    pf::Ref<VXDocumentTextRange> last;
    for (int guard = 0; guard <= expected.size() + 5; ++guard) {
        ASSERT_TRUE(pane.performEditCommand(VXCommand::NextMisspelling));
        pf::Ref<VXDocumentTextRange> at = editor->currentDocumentTextRange();
        ASSERT_TRUE(at);
        if (last && at->isEqualToDocumentTextRange(last.get()))
            break;
        walked << model->substringAtRange(at.get());
        parts << QString::number(at->documentPart() ? at->documentPart()->type() : 0);
        last = at;
    }
    EXPECT_EQ(walked, expected);
    const qsizetype note = walked.indexOf(QStringLiteral("Nottte"));
    ASSERT_GE(note, 0) << "the walk goes into the notes";
    EXPECT_EQ(parts[note], QString::number(kDP_Note));
    EXPECT_TRUE(walked.contains(QStringLiteral("Celll"))) << "the walk goes into the cells";
    for (const auto& entry : typed)
        EXPECT_TRUE(walked.contains(entry.word.trimmed()));
    // After the search that found nothing, the next press starts at the top.
    ASSERT_TRUE(pane.performEditCommand(VXCommand::NextMisspelling));
    ASSERT_FALSE(walked.isEmpty());
    EXPECT_EQ(model->substringAtRange(editor->currentDocumentTextRange().get()), walked.first());
}

// The spelling panel's cycle on the pane, in the main text and in a note:
// the word found comes with hunspell's guesses; a correction is refused once
// the selection moved (and the word is then forgotten, even selected again),
// and replaces the word found again, as one undo step.
TEST_F(NextMisspelling, ACorrectionReplacesTheWordFoundOnlyWhileItIsStillSelected)
{
    uitest::application();
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    bool noteDone = false;
    forEachInner(document->documentModel()->mainTextString(), [&](pf::MutableAttributedString* inner) {
        if (!noteDone && inner->string().contains(QStringLiteral("footnote"))) {
            noteDone = true;
            inner->replaceCharactersInRangeWithString(pf::makeRange(0, 0), QStringLiteral("Nottte "));
        }
    });
    ASSERT_TRUE(noteDone);
    setLanguagesEverywhere(document->documentModel());
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    VXTarsinDocumentModel* model = fixture.model();
    VXMultipartEditor* editor = pane.multipartEditor();
    const qsizetype at = model->mainTextString()->string().indexOf(QStringLiteral("written in English."));
    ASSERT_GE(at, 0);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), 0)).get(), 0));
    pane.currentTextEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("wrods "), english_.get());
    VXIdleBeatManager::sharedManager()->idleBeat();
    // The word's text, wherever it is.
    auto textOf = [&] {
        QString all = model->mainTextString()->string();
        forEachInner(model->mainTextString(), [&](pf::MutableAttributedString* inner) { all += inner->string(); });
        return all;
    };
    // From the top to the word: the range it was found at.
    auto findFromTop = [&](const QString& word) -> pf::Ref<VXDocumentTextRange> {
        EXPECT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(0, 0)).get(), 0));
        for (int guard = 0; guard < 30; ++guard) {
            const QString found = pane.selectNextMisspelledWord();
            if (found == word)
                return editor->currentDocumentTextRange();
            if (found.isEmpty())
                break;
        }
        ADD_FAILURE() << "the walk never found " << word.toStdString();
        return nullptr;
    };
    const struct {
        QString word;
        QString correction;
    } cases[] = {{QStringLiteral("wrods"), QStringLiteral("words")}, {QStringLiteral("Nottte"), QStringLiteral("Note")}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.word.toStdString());
        pf::Ref<VXDocumentTextRange> found = findFromTop(entry.word);
        ASSERT_TRUE(found);
        const std::optional<QStringList> guesses = pane.guessesForSelectedWord();
        ASSERT_TRUE(guesses);
        const QStringList hunspell = hunspellSuggestions(entry.word);
        EXPECT_EQ(*guesses, hunspell);
        const QString before = textOf();
        // The selection moved: one letter less.
        pane.currentTextEditor()->setSelectedRange(pf::makeRange(pane.currentTextEditor()->selectedRange().location,
                                                                 uint64_t(entry.word.size() - 1)));
        EXPECT_FALSE(pane.correctSpelling(entry.correction));
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(found.get(), 0));
        EXPECT_FALSE(pane.correctSpelling(entry.correction)) << "the refused word is forgotten";
        EXPECT_EQ(textOf(), before);

        ASSERT_TRUE(findFromTop(entry.word));
        ASSERT_TRUE(pane.correctSpelling(entry.correction));
        const QString after = textOf();
        EXPECT_EQ(after.count(entry.correction + QLatin1Char(' ')), before.count(entry.correction + QLatin1Char(' ')) + 1);
        EXPECT_FALSE(after.contains(entry.word));
        model->undoManager()->closeAllOpenGroups();
        model->undoManager()->undo();
        EXPECT_EQ(textOf(), before) << "one undo gives the word back";
    }
}

} // namespace
