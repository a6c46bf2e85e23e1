// The sorting engine on items as the text editor cuts them: secondary items
// under their primary item (and under a dummy before the first), the ignore
// list and a leading bracketed part, numeric keys, delimiters staying in
// place, Hebrew marks; and the alphabetic order against `sort` under the
// same locale on the same lines.

#include "structure-operations/sorting/VXSortCommands.h"
#include "structure-operations/sorting/VXSortingEngine.h"
#include "structure-operations/sorting/VXSortingOptions.h"

#include "foundation/containers/VXExceptionNames.h"
#include "platform/testing/TestSupport.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

pf::Ref<pf::AttributedString> sortText(const QString& s) { return pf::AttributedString::create(s, pf::Dictionary::create()); }

// Items of the given texts, each key its text; the delimiter after each.
pf::Ref<pf::MutableArray> items(const QStringList& texts, const QString& delimiter = QString())
{
    auto list = pf::MutableArray::create();
    // The last item gets no trailing text, and an empty delimiter gives none at all. For b, a, c
    // with a comma and blank, the first two items carry the delimiter and c does not.
    for (qsizetype i = 0; i < texts.size(); ++i)
        list->addObject(VXSortItem::textSortItemWithPlainTextContentTextTrailingText(
            texts[i], sortText(texts[i]), i + 1 < texts.size() && !delimiter.isEmpty() ? sortText(delimiter) : nullptr));
    return list;
}

// Joins the content of each item with its trailing text, so one comparison checks both the order
// and the positions of the delimiters. The array must hold VXSortItem objects, because the cast
// below is not checked.
QStringList contents(const pf::Array* sorted)
{
    QStringList out;
    for (size_t i = 0; i < sorted->count(); ++i) {
        auto* item = static_cast<VXSortItem*>(sorted->objectAtIndex(i));
        out << item->contentText()->string() +
                   (item->trailingText() ? item->trailingText()->string() : QString());
    }
    return out;
}

// Starts from the ascending defaults with the language fixed to English, so the expected orders do
// not hang on the default language. The change is applied after that and can replace the language,
// as the Hebrew and German tests do.
pf::Ref<VXSortingOptions> ascending(std::function<void(VXSortingOptions::Values&)> change = {})
{
    pf::Ref<VXSortingOptions> options =
        VXSortingOptions::defaultAscendingSortOptions()->sortingOptionsBySetting([](VXSortingOptions::Values& v) {
            v.languageIdentifier = QStringLiteral("en");
        });
    return change ? options->sortingOptionsBySetting(change) : options;
}

// The item list and the sorted list are temporaries that live until the whole expression ends, so
// the raw pointers stay valid through the sort and through the reading in contents().
QStringList sorted(const QStringList& texts, const pf::Ref<VXSortingOptions>& options, const QString& delimiter = {})
{
    return contents(VXSortingEngine::sharedEngine().sortItemsWithOptions(items(texts, delimiter).get(), options.get()).get());
}

TEST(SortingEngine, TheCasesOfTheRules)
{
    // The prefix is left at its default, and the cases use a tab for it. With b, \ty, \tx, a the
    // items y and x belong to b: the primaries sort to a, b, then x and y sort within b and move
    // along with it.
    auto secondary = ascending([](auto& v) { v.secondarySortActive = true; });
    // An ignored word is left out of the key, not out of the text: An apple counts as apple and
    // The Zoo as Zoo. Theatre keeps its first letters; cut to atre it would come before banana.
    auto ignoring = ascending([](auto& v) { v.ignoreActive = true; });
    // The case sorts (3) cherry by cherry, behind apple, although its text comes back as 3 cherry;
    // by that text the digit would put it before apple. (b banana has no closing bracket, so it is
    // left whole and its bracket sorts first.
    auto brackets = ascending([](auto& v) { v.ignoreEnclosure = VXIgnoreEnclosureType::ignoreEnclosureTypeWithValue(0); });
    // Method 1 compares numbers: 9 y comes before 10 x, where a comparison by characters would put
    // the 1 first. In that case the texts without a number, the empty one and abc, come ahead of
    // 9.
    auto numeric = ascending([](auto& v) { v.sortingMethod = 1; });
    auto numericDown = ascending([](auto& v) {
        v.sortingMethod = 1;
        v.sortAscending = false;
    });
    // Derived from the secondary options, which stay as they were and still serve the paragraph
    // cases. Secondary sorting is on here too, but with words as items the tab prefix does not
    // make \ta belong to b.
    auto words = secondary->sortingOptionsBySetting([](auto& v) { v.sortItemDelimterType = VXSortItemWord; });
    // Equal keys keep their input order: b, A, a, B gives A, a, b, B. Secondary items before the
    // first primary, \tz and \ty, are sorted among themselves and stay ahead of a and c. Twice
    // prefixed items stay with the secondary item they follow: \t\t2 and \t\t1 remain under \tq
    // when \tp moves ahead of it.
    struct Case {
        const char* name;
        QStringList in;
        pf::Ref<VXSortingOptions> options;
        QStringList out;
        QString delimiter;
    } cases[] = {
        {"secondary under their primary", {"b", "\ty", "\tx", "a"}, secondary, {"a", "b", "\tx", "\ty"}, {}},
        {"secondary before any primary go as one group",
         {"\tz", "\ty", "c", "a"}, secondary, {"\ty", "\tz", "a", "c"}, {}},
        {"twice prefixed under a secondary", {"b", "\tq", "\t\t2", "\t\t1", "\tp", "a"}, secondary,
         {"a", "b", "\tp", "\tq", "\t\t1", "\t\t2"}, {}},
        {"not paragraphs: prefixed items are ordinary", {"b", "\ta", "c"}, words, {"\ta", "b", "c"}, {}},
        {"the ignore list", {"The Zoo", "Theatre", "An apple", "banana"}, ignoring,
         {"An apple", "banana", "Theatre", "The Zoo"}, {}},
        {"a bracketed part, removed", {"(3) cherry", "(b banana", "apple"}, brackets, {"(b banana", "apple", "3 cherry"}, {}},
        {"numeric", {"10 x", "9 y", "abc", ""}, numeric, {"", "abc", "9 y", "10 x"}, {}},
        {"numeric descending", {"10 x", "9 y", "abc", ""}, numericDown, {"10 x", "9 y", "abc", ""}, {}},
        {"numbers with points and signs", {"2.5", "-1", "  3e1 z", "0.75"}, numeric, {"-1", "0.75", "2.5", "  3e1 z"}, {}},
        {"case does not count", {"b", "A", "a", "B"}, ascending(), {"A", "a", "b", "B"}, {}},
        {"delimiters stay in place", {"b", "a", "c"}, ascending(), {"a, ", "b, ", "c"}, QStringLiteral(", ")},
    };
    for (const Case& c : cases) {
        // Puts the case name into a failure message. EXPECT_EQ lets the remaining cases run after
        // a failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(c.in, c.options, c.delimiter), c.out);
    }
}

TEST(SortingEngine, HebrewMarksDoNotCountAndTheCountMustHold)
{
    // A quote mark between Hebrew letters is taken out of the key. At the start of the text, and
    // between Latin letters as in it's, the mark stays.
    EXPECT_EQ(VXSortingEngine::processStringForHebrew(QStringLiteral("ג'ירפה")), QStringLiteral("גירפה"));
    EXPECT_EQ(VXSortingEngine::processStringForHebrew(QStringLiteral("צה\"ל")), QStringLiteral("צהל"));
    EXPECT_EQ(VXSortingEngine::processStringForHebrew(QStringLiteral("'א")), QStringLiteral("'א")) << "not at the start";
    EXPECT_EQ(VXSortingEngine::processStringForHebrew(QStringLiteral("it's")), QStringLiteral("it's"));
    auto hebrew = ascending([](auto& v) { v.languageIdentifier = QStringLiteral("he"); });
    // Without its mark the second word reads גירפה. Dalet comes before yod, so גדי is first; then
    // lamed before resh puts גיל ahead of it. A mark that counted by its character code would have
    // put that word first.
    EXPECT_EQ(sorted({QStringLiteral("גיל"), QStringLiteral("ג'ירפה"), QStringLiteral("גדי")}, hebrew),
              (QStringList{QStringLiteral("גדי"), QStringLiteral("גיל"), QStringLiteral("ג'ירפה")}));

    // Trailing texts are handed back position by position, so the two lists must have the same
    // length. The reason gives the original count first and then the count of the other list: (2,
    // 1).
    auto original = items({QStringLiteral("a"), QStringLiteral("b")});
    auto fewer = items({QStringLiteral("a")});
    try {
        VXSortingEngine::sharedEngine().applyOriginalTrailersFromItemsOnItems(original.get(), fewer.get());
        // Reached when the call returns normally; without this line a call that no longer raises
        // would pass the test.
        ADD_FAILURE() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        EXPECT_EQ(e.reason(), QStringLiteral("applyOriginalDelimitersFromItems:onItems item count mismatch (2, 1)"));
    }
}

// The lines as `sort` orders them in the locale (stable, case folded).
QStringList sortedBySort(const QStringList& lines, const QString& locale, const QString& locpath, bool reverse)
{
    QProcess sort;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables, so the locale of the calling environment
    // does not leak into the order.
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // LOCPATH tells glibc where to look for compiled locales, which lets `sort` use one that is
    // not installed on the system.
    if (!locpath.isEmpty())
        environment.insert(QStringLiteral("LOCPATH"), locpath);
    sort.setProcessEnvironment(environment);
    // -f folds lower case to upper case for the comparison. -s switches off the last comparison by
    // bytes, so lines that are equal when folded keep their input order.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-f")};
    if (reverse)
        arguments << QStringLiteral("-r");
    sort.start(QStringLiteral("sort"), arguments);
    sort.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // `sort` cannot write its first line before it has read its whole input, so the end of input
    // must be signalled before the wait.
    sort.closeWriteChannel();
    sort.waitForFinished();
    // The newline after the last line leaves an empty part, which is skipped. Empty lines in the
    // input would be lost the same way, so callers must not pass them. A `sort` that did not run
    // gives an empty list, which then fails the comparison.
    return QString::fromUtf8(sort.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(SortingEngine, AlphabeticOrderAgreesWithSortUnderTheSameLocale)
{
    // Words of letters in mixed case, no two alike when case is folded.
    QRandomGenerator random(56);
    QStringList words;
    while (words.size() < 200) {
        QString word;
        // The start value is computed once, 2 plus 0 to 5, so a word has two to seven letters.
        for (int n = 2 + int(random.bounded(6)); n > 0; --n) {
            const QChar letter(u'a' + char16_t(random.bounded(26)));
            word += random.bounded(2) ? letter.toUpper() : letter;
        }
        // Words equal apart from case would tie, and the order of ties, above all in reverse,
        // would then decide the result. Without ties there is one right order.
        if (!words.contains(word, Qt::CaseInsensitive))
            words << word;
    }
    for (bool reverse : {false, true}) {
        // The engine gets English while `sort` gets C.UTF-8; for unaccented letters with case
        // folded, both come down to the order of the alphabet.
        auto options = ascending([&](auto& v) { v.sortAscending = !reverse; });
        EXPECT_EQ(sorted(words, options), sortedBySort(words, QStringLiteral("C.UTF-8"), QString(), reverse));
    }

    // German words with umlauts, in a German locale compiled for the test.
    QTemporaryDir folder;
    // The locale lies in a temporary folder that is deleted with its object, so folder must live
    // until the last comparison is done.
    const QString locales = pftest::compiledCommaDecimalLocaleFolder(folder.path());
    // The skip leaves the test here. The comparisons above have already run, and a failure among
    // them still counts.
    if (locales.isEmpty())
        GTEST_SKIP() << "no German locale could be compiled";
    // By character code Ä and Ö come after z, while a German locale files them beside A and O.
    // Neighbours such as Apfel and Äpfel make the difference show.
    const QStringList german{QStringLiteral("Zebra"), QStringLiteral("Äpfel"), QStringLiteral("Bär"),
                             QStringLiteral("ändern"), QStringLiteral("Baum"), QStringLiteral("Öl"),
                             QStringLiteral("Ofen"), QStringLiteral("über"), QStringLiteral("Ufer"),
                             QStringLiteral("Apfel"), QStringLiteral("zahm")};
    auto germanOptions = ascending([](auto& v) { v.languageIdentifier = QStringLiteral("de"); });
    EXPECT_EQ(sorted(german, germanOptions), sortedBySort(german, QStringLiteral("de_DE.UTF-8"), locales, false));
}

} // namespace

// Runs the options through the shared user defaults and back. The stored entry does not go away
// with the test's own objects, so it is cleared at the start and again at the end.
TEST(SortingOptions, TheLastOptionsAreStoredWholeOrNotAtAll)
{
    VXSortingOptions::setLastSortingOptions(nullptr);
    EXPECT_FALSE(VXSortingOptions::lastSortingOptions()) << "none stored";

    // Every option away from its default, with an enclosure.
    auto options = VXSortingOptions::defaultAscendingSortOptions()->sortingOptionsBySetting([](auto& v) {
        v.sortAscending = false;
        v.sortItemDelimterType = VXSortItemCustomDelimited;
        v.customSortItemDelimiter = QStringLiteral(";");
        v.sortingMethod = 1;
        v.secondarySortActive = true;
        v.secondarySortPrefix = QStringLiteral("--");
        v.ignoreActive = true;
        v.ignoreList = {QStringLiteral("der "), QStringLiteral("die ")};
        v.ignoreEnclosure = VXIgnoreEnclosureType::ignoreEnclosureTypeWithValue(2);
        v.removeIgnoreEnclosure = false;
        v.languageIdentifier = QStringLiteral("de");
    });
    VXSortingOptions::setLastSortingOptions(options.get());
    pf::Ref<VXSortingOptions> read = VXSortingOptions::lastSortingOptions();
    ASSERT_TRUE(read);
    // Equality with the options read back shows that no value was lost on the way. The check
    // against the defaults makes sure that isEqual can also say no.
    EXPECT_TRUE(read->isEqual(options.get()));
    EXPECT_FALSE(read->isEqual(VXSortingOptions::defaultAscendingSortOptions().get()));
    // Without an enclosure the key is left out and read back as none.
    auto plain = VXSortingOptions::defaultDescendingSortOptions();
    EXPECT_FALSE(plain->dictionaryRepresentation()->objectForKey(QStringLiteral("ignoreEnclosure")));
    VXSortingOptions::setLastSortingOptions(plain.get());
    ASSERT_TRUE(VXSortingOptions::lastSortingOptions());
    EXPECT_TRUE(VXSortingOptions::lastSortingOptions()->isEqual(plain.get()));

    // A stored entry that is not what it says is refused whole.
    struct Damage {
        const char* name;
        QString key;
        pf::Ref<pf::Object> value;   // none: the key is removed
    };
    const Damage damages[] = {
        {"a missing key", QStringLiteral("sortingMethod"), nullptr},
        {"a string for a flag", QStringLiteral("sortAscending"), pf::String::make(QStringLiteral("yes"))},
        {"a flag for a number", QStringLiteral("sortItemDelimterType"), pf::numBool(true)},
        {"a number in the ignore list", QStringLiteral("ignoreList"), pf::Array::withObjects({pf::num(3)})},
        {"an unknown enclosure", QStringLiteral("ignoreEnclosure"), pf::num(9)},
        {"a real for the enclosure", QStringLiteral("ignoreEnclosure"), pf::numDouble(1.5)},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each round damages a fresh copy of a complete dictionary, so the damages do not add up
        // and one wrong entry alone must cause the refusal.
        auto stored = options->dictionaryRepresentation()->mutableCopy();
        if (damage.value)
            stored->setObjectForKey(damage.value, damage.key);
        else
            stored->removeObjectForKey(damage.key);
        // Written straight to the defaults, because setLastSortingOptions takes an options object
        // and could not store a damaged entry.
        pf::UserDefaults::standard()->setObjectForKey(stored, VXSortingOptionsLastSortingOptionsKey);
        EXPECT_FALSE(VXSortingOptions::lastSortingOptions());
    }
    pf::UserDefaults::standard()->setObjectForKey(pf::String::make(QStringLiteral("junk")),
                                                  VXSortingOptionsLastSortingOptionsKey);
    EXPECT_FALSE(VXSortingOptions::lastSortingOptions());
    VXSortingOptions::setLastSortingOptions(nullptr);
}

namespace {

// An editor that records the options it is told to sort with.
class RecordingSortingEditor : public VXSortingEditor {
public:
    bool canSort() const override { return sortable; }
    int32_t preferredSortItemDelimiter() const override { return preferred; }
    void sortSelectionWithOptions(const VXSortingOptions* options) override
    {
        // The Ref holds a pointer that is not const, hence the cast; the tests just read the
        // recorded options.
        sorted.push_back(pf::Ref<VXSortingOptions>(const_cast<VXSortingOptions*>(options)));
    }
    bool sortable = true;
    int32_t preferred = VXSortItemParagraph;
    std::vector<pf::Ref<VXSortingOptions>> sorted;
};

// Stands in for the dialog: it returns the answer the test has set and records what it was given.
// Entry n of shown and of tables belongs to call n, counted from 0.
class ScriptedSortDialog : public VXSortingDialogRunner {
public:
    pf::Ref<VXSortingOptions> runDialogWithSortingOptionsForTable(const VXSortingOptions* options, bool table) override
    {
        shown.push_back(pf::Ref<VXSortingOptions>(const_cast<VXSortingOptions*>(options)));
        tables.push_back(table);
        return answer;
    }
    pf::Ref<VXSortingOptions> answer;   // none: cancelled
    std::vector<pf::Ref<VXSortingOptions>> shown;
    std::vector<bool> tables;
};

} // namespace

TEST(SortCommands, DefaultsTakeTheEditorsItemKindAndTheAdvancedSortIsRemembered)
{
    VXSortingOptions::setLastSortingOptions(nullptr);
    RecordingSortingEditor editor;
    editor.preferred = VXSortItemTableRow;
    VXSortCommands::sortAscending(&editor);
    VXSortCommands::sortDescending(&editor);
    ASSERT_EQ(editor.sorted.size(), 2u);
    EXPECT_TRUE(editor.sorted[0]->sortAscending());
    EXPECT_FALSE(editor.sorted[1]->sortAscending());
    EXPECT_EQ(editor.sorted[0]->sortItemDelimterType(), VXSortItemTableRow);
    VXSortCommands::repeatLastSort(&editor);
    EXPECT_EQ(editor.sorted.size(), 2u) << "nothing stored to repeat";

    // The dialog starts from the defaults in its table form; cancelled, it
    // sorts and stores nothing.
    ScriptedSortDialog dialog;
    VXSortCommands::advancedSort(&editor, &dialog);
    ASSERT_EQ(dialog.shown.size(), 1u);
    // The table flag follows the editor's item kind, while the options shown are still the plain
    // defaults.
    EXPECT_TRUE(dialog.shown[0]->isEqual(VXSortingOptions::defaultAscendingSortOptions().get()));
    EXPECT_TRUE(dialog.tables[0]);
    EXPECT_EQ(editor.sorted.size(), 2u);
    EXPECT_FALSE(VXSortingOptions::lastSortingOptions());

    // Sorted: the options are stored, shown next time and repeated.
    dialog.answer = VXSortingOptions::defaultDescendingSortOptions()->sortingOptionsBySetting(
        [](VXSortingOptions::Values& v) { v.sortingMethod = 1; });
    editor.preferred = VXSortItemParagraph;
    VXSortCommands::advancedSort(&editor, &dialog);
    ASSERT_EQ(editor.sorted.size(), 3u);
    EXPECT_TRUE(editor.sorted[2]->numeric());
    EXPECT_FALSE(dialog.tables[1]);
    ASSERT_TRUE(VXSortingOptions::lastSortingOptions());
    EXPECT_TRUE(VXSortingOptions::lastSortingOptions()->isEqual(dialog.answer.get()));
    // The third dialog starts from the stored options instead of the defaults, so shown[2] must
    // equal the descending numeric options that the second one returned.
    VXSortCommands::advancedSort(&editor, &dialog);
    EXPECT_TRUE(dialog.shown[2]->isEqual(dialog.answer.get()));
    VXSortCommands::repeatLastSort(&editor);
    EXPECT_TRUE(editor.sorted.back()->isEqual(dialog.answer.get()));

    // A selection that cannot be sorted is left alone.
    editor.sortable = false;
    // Options are stored and the dialog has an answer at this point, so the three commands below
    // hold back because of canSort and not for want of options.
    const size_t before = editor.sorted.size();
    VXSortCommands::sortAscending(&editor);
    VXSortCommands::repeatLastSort(&editor);
    VXSortCommands::advancedSort(&editor, &dialog);
    EXPECT_EQ(editor.sorted.size(), before);
    VXSortingOptions::setLastSortingOptions(nullptr);
}
