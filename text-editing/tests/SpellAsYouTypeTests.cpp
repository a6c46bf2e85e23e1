// Spelling while typing on the flowed sample, against the hunspell program
// with the same dictionaries: per word, each finished word in English,
// Hebrew and Arabic paragraphs is marked exactly when `hunspell -l` lists
// it, the word holding the caret shows no mark and gets it back when the
// caret leaves; per paragraph, nothing is marked until the paragraph ends;
// with the mode off nothing is marked.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/testing/ModelEditorOwner.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/shared/VXContextualActionItem.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/SpellChecker.h"
#include "pf/String.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Types into an editor on the flowed sample one character at a time, then reads the misspelling
// marks back from the main text string and compares them with an outside judge, the hunspell
// program run on the same text. Both sides are reduced to sets of words, so order and repeats do
// not count. The spell-as-you-type mode is a static default and not a setting of one editor, so
// each test sets it before typing and TearDown puts it back to 0. The tests need hunspell and its
// dictionaries under /usr/share/hunspell.
QSet<QString> misspelledByHunspell(const QString& text, const QString& dictionary)
{
    QProcess hunspell;
    // With -l hunspell prints only the misspelled words, one a line. The dictionary path goes in
    // without an ending, since hunspell adds .aff and .dic itself.
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("utf-8"),
                                                QStringLiteral("-d"), QStringLiteral("/usr/share/hunspell/") + dictionary});
    hunspell.write(text.toUtf8() + "\n");
    // Closing the channel gives hunspell its end of input. Without it the program would wait for
    // more text and the wait below would run its full 30 seconds.
    hunspell.closeWriteChannel();
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failure here the
    // function goes on and may return an empty set.
    EXPECT_TRUE(hunspell.waitForFinished(30000));
    QSet<QString> words;
    for (const QString& line : QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        words.insert(line.trimmed());
    return words;
}

class SpellAsYouTypeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        owner_ = std::make_unique<ModelEditorOwner>(doc_.model.get(), doc_.documentView.get());
        editor_ = VXTextEditor::initWithOwner(owner_.get());
        // The editor gets the model's own text, with custom inlines as the one kind of attribute
        // refused.
        editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            doc_.model->textWrapper(), true, false, true, true);
        // An editor that is not working drops the triggers raised on it, so work has to start
        // before anything is typed.
        editor_->startWorking();
        editor_->setIsFocused(true);
    }
    void TearDown() override { VXTextEditor::setDefaultSpellAsYouTypeMode(0); }

    QString text() const { return doc_.model->mainTextString()->string(); }
    // The first occurrence counts. The words must be in the text, because a miss (-1) would become
    // the greatest uint64_t.
    uint64_t at(const QString& words) const { return uint64_t(text().indexOf(words)); }
    QString dictionaryAt(uint64_t offset) const
    {
        // Stays null when no language is found at the offset, which then gives an empty name.
        VXTextLanguage* language = nullptr;
        getLanguageRangeInRange(doc_.model->mainTextString(), pf::makeRange(offset, 1), &language);
        return language ? language->spellingLanguage() : QString();
    }
    // The marked words inside the range.
    QSet<QString> markedIn(pf::Range range) const
    {
        QSet<QString> words;
        const pf::AttributedString* main = doc_.model->mainTextString();
        // Each search starts where the last mark ended and is cut at the end of the range. For a
        // range of 100 to 120 with a mark at 106 of length 5, the next search covers 111 to 120.
        // Stopping on a zero length keeps the loop from standing still.
        for (uint64_t o = range.location; o < pf::maxRange(range);) {
            const pf::Range marked = getNextMispelledRangeInRange(main, pf::makeRange(o, pf::maxRange(range) - o));
            if (marked.location == pf::NotFound || marked.length == 0)
                break;
            words.insert(main->string().mid(qsizetype(marked.location), qsizetype(marked.length)));
            o = pf::maxRange(marked);
        }
        return words;
    }
    // Typed in the text language of the dictionary (the keyboard's).
    void typeAt(uint64_t offset, const QString& typed, const QString& dictionary)
    {
        // The dictionary name is given as the spelling language, which is what dictionaryAt reads
        // back from the typed text. The identifier gets a prefix, as in "test-he_IL".
        pf::Ref<VXTextLanguage> language = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
            dictionary, QStringLiteral("test-") + dictionary, 0, dictionary, QString());
        editor_->setSelectedRange(pf::makeRange(offset, 0));
        // Single characters are sent because the editor decides at each keystroke whether a word
        // or paragraph has ended. A QChar is one UTF-16 unit, enough for each letter typed in
        // these tests.
        for (QChar c : typed) {
            editor_->typeStringAtSelectionTextLanguage(QString(c), language.get());
            doc_.model->undoManager()->idleBeat();
        }
    }

    // Members are destroyed in reverse order: the editor reference goes first, then the owner it
    // was made with, then the document whose model and view the owner was given.
    OpenedDocument doc_;
    std::unique_ptr<ModelEditorOwner> owner_;
    pf::Ref<VXTextEditor> editor_;
};

TEST_F(SpellAsYouTypeTest, PerWordEachFinishedWordIsMarkedAsHunspellJudgesIt)
{
    // Mode 1 checks when a word ends, for example at a space or comma, mode 2 waits for the
    // Return, and mode 0 does not check. Each text typed below ends in a space, so its last word
    // is finished too.
    VXTextEditor::setDefaultSpellAsYouTypeMode(1);
    const struct {
        QString before;   // where the words are typed: at the start of this sentence
        QString typed;
        QString dictionary;
    } cases[] = {
        {sample::kEnglishSentence, QStringLiteral("Thiss sentense has sevral wrods and some right ones, \"quoted\" "),
         QStringLiteral("en_US")},
        {sample::kHebrewSentence, QString::fromUtf8("קקקקק זזזזזז שלום "), QStringLiteral("he_IL")},
        {sample::kArabicSentence, QString::fromUtf8("كتابب جميل والعالمم "), QStringLiteral("ar")},
    };
    for (const auto& c : cases) {
        // Looked up again for each case, because text typed by an earlier case may have moved this
        // sentence.
        const uint64_t start = at(c.before);
        typeAt(start, c.typed, c.dictionary);
        EXPECT_EQ(dictionaryAt(start), c.dictionary);
        const QSet<QString> expected = misspelledByHunspell(c.typed, c.dictionary);
        // Guards the comparison below: if hunspell failed or listed nothing, an editor that marks
        // nothing would pass as well.
        EXPECT_FALSE(expected.isEmpty()) << "dictionary " << c.dictionary.toStdString();
        EXPECT_EQ(markedIn(pf::makeRange(start, uint64_t(c.typed.size()))), expected) << c.dictionary.toStdString();
    }

    // The caret in a marked word hides its mark; leaving gives it back.
    const uint64_t sevral = at(QStringLiteral("sevral"));
    const pf::Range word = pf::makeRange(sevral, 6);
    // The mark must be there first, or its absence in the next step would prove nothing.
    ASSERT_EQ(markedIn(word), QSet<QString>{QStringLiteral("sevral")});
    editor_->setSelectedRange(pf::makeRange(sevral + 3, 0));
    EXPECT_TRUE(markedIn(word).isEmpty());
    // The word takes six characters and the space one, so offset 9 lies two characters into
    // "wrods". The caret now hides that word's mark, which is outside the range checked here.
    editor_->setSelectedRange(pf::makeRange(sevral + 9, 0));
    EXPECT_EQ(markedIn(word), QSet<QString>{QStringLiteral("sevral")});
}

TEST_F(SpellAsYouTypeTest, PerParagraphNothingIsMarkedUntilTheParagraphEnds)
{
    VXTextEditor::setDefaultSpellAsYouTypeMode(2);
    const uint64_t start = at(sample::kEnglishSentence);
    // No space or Return follows the last word, so the paragraph is still open when the marks are
    // first read.
    const QString typed = QStringLiteral("Thiss sentense hass mistakes");
    typeAt(start, typed, QStringLiteral("en_US"));
    const pf::Range range = pf::makeRange(start, uint64_t(typed.size()));
    EXPECT_TRUE(markedIn(range).isEmpty());
    // The Return goes in after the typed text, so the range still covers the same words.
    editor_->insertNewline();
    const QSet<QString> expected = misspelledByHunspell(typed, QStringLiteral("en_US"));
    // "Thiss", "sentense" and "hass" are wrong and "mistakes" is right. The fixed count also
    // catches a hunspell run that returned nothing.
    EXPECT_EQ(expected.size(), 3);
    EXPECT_EQ(markedIn(range), expected);
}

TEST_F(SpellAsYouTypeTest, TheContextMenuOffersGuessesAndIgnoresAWordInThisDocumentOnly)
{
    VXTextEditor::setDefaultSpellAsYouTypeMode(1);
    const uint64_t start = at(sample::kEnglishSentence);
    typeAt(start, QStringLiteral("sevral wrods "), QStringLiteral("en_US"));

    // Gives one entry for each item, with "-" for a separator, so a position in this list is also
    // the item's index in the array.
    auto titles = [](const pf::Array* items) {
        QStringList out;
        for (const pf::Ref<pf::Object>& object : *items) {
            auto* item = static_cast<VXContextualActionItem*>(object.get());
            out << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
        }
        return out;
    };
    // A caret inside the word is not enough: the guesses come only when the whole word is
    // selected, as in the next step.
    editor_->setSelectedRange(pf::makeRange(start + 1, 0));
    EXPECT_EQ(titles(editor_->spellingContextualItems().get()), QStringList{QStringLiteral("No Spelling Suggestions")});

    editor_->setSelectedRange(pf::makeRange(start, 6));
    ASSERT_TRUE(editor_->selectionIsSingleMissplelledWord());
    pf::Ref<pf::MutableArray> items = editor_->spellingContextualItems();
    const QStringList shown = titles(items.get());
    // Three fixed entries close the menu, so four is the least that leaves room for a guess.
    ASSERT_GE(shown.size(), 4);
    EXPECT_TRUE(shown.contains(QStringLiteral("several")));
    EXPECT_EQ(shown.mid(shown.size() - 3), (QStringList{QStringLiteral("-"), QStringLiteral("Ignore spelling"),
                                                        QStringLiteral("Learn spelling")}));
    auto* several = static_cast<VXContextualActionItem*>(items->objectAtIndex(uint64_t(shown.indexOf(QStringLiteral("several")))));
    // Chosen from the menu: validated, then performed through the item.
    several->validate();
    ASSERT_TRUE(several->isEnabled());
    several->performAction();
    // The guess is one letter longer than the typed word: 7 for "several", 1 for the space and 5
    // for "wrods" make 13.
    EXPECT_EQ(text().mid(qsizetype(start), 13), QStringLiteral("several wrods"));

    // Ignoring "wrods" takes its mark away here; another document's
    // checker still finds it.
    const uint64_t wrods = at(QStringLiteral("wrods"));
    editor_->setSelectedRange(pf::makeRange(wrods, 5));
    ASSERT_EQ(markedIn(pf::makeRange(wrods, 5)), QSet<QString>{});   // the selected word shows no mark
    items = editor_->spellingContextualItems();
    // The ignore item is the last but one, as the order checked above shows.
    auto* ignore = static_cast<VXContextualActionItem*>(items->objectAtIndex(items->count() - 2));
    ASSERT_EQ(ignore->title(), QStringLiteral("Ignore spelling"));
    // This time the action goes through the editor, while the guess above was performed by the
    // item itself.
    EXPECT_TRUE(editor_->performContextualActionWithItem(ignore->action(), ignore));
    EXPECT_TRUE(owner_->spellChecker.ignoredWordsList().contains(QStringLiteral("wrods")));
    // The caret has to leave the word, since a word that is selected or holds the caret shows no
    // mark whether it is ignored or not.
    editor_->setSelectedRange(pf::makeRange(wrods + 8, 0));
    EXPECT_TRUE(markedIn(pf::makeRange(wrods, 5)).isEmpty()) << "ignored, it is not marked when the caret leaves";
    // Ignored words belong to the owner's checker. A new checker has not been told of them and
    // reports the one word in the range.
    VXSpellCheckerImp otherDocument;
    const auto found = otherDocument.checkSpellingOfStringRangeLanguage(doc_.model->mainTextString(),
                                                                         pf::makeRange(wrods, 5), QStringLiteral("en_US"));
    EXPECT_EQ(found.size(), 1u);
}

// The edit delegate of the program, with a learned-word list of its own.
class LearnedListDelegate : public VXEditGlobalDelegate {
public:
    // The path is the directory of the lists, without a closing slash: "spelling" and "en_US" give
    // "spelling/en_US". The other questions go to the program's delegate, which is borrowed and
    // must outlive this object.
    LearnedListDelegate(VXEditGlobalDelegate* program, QString path) : program_(program), path_(std::move(path)) {}
    QString learnedWordListFilePath(const QString& language) override { return path_ + QLatin1Char('/') + language; }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return program_->defaultLanguage(); }
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return program_->getDefaultStyleSet(); }

private:
    VXEditGlobalDelegate* program_;
    QString path_;
};

TEST_F(SpellAsYouTypeTest, ALearnedWordIsNoLongerMarkedAnywhereAndIsKeptInTheLearnedList)
{
    // Kept to answer what the test's delegate does not, and to be set again in the last step.
    VXEditGlobalDelegate* program = VXEditGlobalDelegateManager::delegate();
    // The lists go into a temporary directory that is removed with its contents when this object
    // is destroyed.
    QTemporaryDir home;
    // One list a language.
    const QString list = home.filePath(QStringLiteral("spelling/en_US"));
    // A word learned before the program started is read from the list.
    QDir().mkpath(home.filePath(QStringLiteral("spelling")));
    // Written and closed before the delegate that names the list is set, so the word is already on
    // disk when the list is first asked for.
    QFile earlier(list);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("quorpelish\n");
    earlier.close();
    LearnedListDelegate delegate(program, home.filePath(QStringLiteral("spelling")));
    VXEditGlobalDelegateManager::setDelegate(&delegate);

    VXTextEditor::setDefaultSpellAsYouTypeMode(1);
    const uint64_t start = at(sample::kEnglishSentence);
    const QString typed = QStringLiteral("The zimbrath and quorpelish met a zimbrath there. ");
    typeAt(start, typed, QStringLiteral("en_US"));
    const pf::Range paragraph = pf::makeRange(start, uint64_t(typed.size() + sample::kEnglishSentence.size()));
    // "quorpelish" passes because of the list. The set cannot tell one marked "zimbrath" from two,
    // so it is the empty set after learning that covers both places.
    EXPECT_EQ(markedIn(paragraph), QSet<QString>{QStringLiteral("zimbrath")});

    // Learned from the menu: both places lose their marks at once.
    const uint64_t word = at(QStringLiteral("zimbrath"));
    editor_->setSelectedRange(pf::makeRange(word, 8));
    pf::Ref<pf::MutableArray> items = editor_->spellingContextualItems();
    auto* learn = static_cast<VXContextualActionItem*>(items->objectAtIndex(items->count() - 1));
    ASSERT_EQ(learn->title(), QStringLiteral("Learn spelling"));
    learn->validate();
    ASSERT_TRUE(learn->isEnabled());
    learn->performAction();
    // Moves the selection off the learned word, as a selected word would show no mark in any case.
    editor_->setSelectedRange(pf::makeRange(start, 0));
    EXPECT_TRUE(markedIn(paragraph).isEmpty());

    // Kept in the list in the form Hunspell reads as a personal dictionary:
    // with it, Hunspell passes the same words as the editor.
    QFile kept(list);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The new word is added after the earlier one, and each entry ends with a line feed.
    EXPECT_EQ(kept.readAll(), QByteArray("quorpelish\nzimbrath\n"));
    QProcess hunspell;
    // The option -p names the personal dictionary, here the very file the editor has written.
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("utf-8"),
                                                QStringLiteral("-d"), QStringLiteral("/usr/share/hunspell/en_US"),
                                                QStringLiteral("-p"), list});
    hunspell.write(text().mid(qsizetype(paragraph.location), qsizetype(paragraph.length)).toUtf8() + "\n");
    hunspell.closeWriteChannel();
    ASSERT_TRUE(hunspell.waitForFinished(30000));
    // Empty output means hunspell found no wrong word in the paragraph, neither in the typed text
    // nor in the sentence after it.
    EXPECT_EQ(QString::fromUtf8(hunspell.readAllStandardOutput()).trimmed(), QString());
    // Another document's checker passes it too: learned words are the user's.
    VXSpellCheckerImp otherDocument;
    EXPECT_TRUE(otherDocument.checkSpellingOfStringRangeLanguage(doc_.model->mainTextString(), paragraph,
                                                                 QStringLiteral("en_US")).empty());
    // Learned in English, the word is the English list's alone: another
    // language's dictionary is not taught it, and its list stays apart.
    EXPECT_TRUE(pf::SpellChecker::shared().learnedWords(QStringLiteral("en_US")).contains(QStringLiteral("zimbrath")));
    EXPECT_FALSE(pf::SpellChecker::shared().learnedWords(QStringLiteral("he_IL")).contains(QStringLiteral("zimbrath")));
    // Asking without a language does not give the words of all languages together.
    EXPECT_FALSE(pf::SpellChecker::shared().learnedWords().contains(QStringLiteral("zimbrath")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("spelling/he_IL"))));
    // What no personal dictionary can hold is refused.
    EXPECT_FALSE(otherDocument.learnWordLanguage(QStringLiteral("*forbidden"), QStringLiteral("en_US")));
    // The list holds one word a line, so a line feed inside a word would make two entries of it.
    EXPECT_FALSE(otherDocument.learnWordLanguage(QStringLiteral("two\nlines"), QStringLiteral("en_US")));
    VXEditGlobalDelegateManager::setDelegate(program);
}

TEST_F(SpellAsYouTypeTest, WithTheModeOffNothingIsMarked)
{
    VXTextEditor::setDefaultSpellAsYouTypeMode(0);
    const uint64_t start = at(sample::kEnglishSentence);
    // Holds both a space and a Return, so the word end and the paragraph end are both tried.
    const QString typed = QStringLiteral("Thiss sentense\r");
    typeAt(start, typed, QStringLiteral("en_US"));
    EXPECT_TRUE(markedIn(pf::makeRange(start, uint64_t(typed.size()))).isEmpty());
}

} // namespace
