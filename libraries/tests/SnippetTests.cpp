// Snippets: their files in the snippet library, the first version's set
// brought over once, damaged and hostile files, and the expander that
// answers the text editor after each typed character.

#include "libraries/tests/LibraryTestSupport.h"

#include "text-editing/snippets/VXSnippetExpanderImp.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"
#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace librarytest;

namespace {

// Exercises the snippet library against real files in a sandboxed home, and the expander that
// answers out of that library. SetUp registers the shared document format before anything is
// archived, clears two settings that could carry over between tests, and makes the library. Tests
// put snippets in through store and get them back through loaded, or look at the bytes under
// folder_ themselves. The home is declared first, so it exists before folder_ is computed from it
// and is still there when the library is destroyed.
class SnippetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey(VXAutoExpanderOnKey);
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        folder_ = home_.dataHome() + "/tarsin/Library/Auto Expansion Snippet Sets/version.2";
        library_ = pf::make<VXExpansionSnippetLibrary>();
    }
    // The expander test switches this setting off and on, and the standard defaults are shared, so
    // the value must not reach the next test.
    void TearDown() override { pf::UserDefaults::standard()->removeObjectForKey(VXAutoExpanderOnKey); }

    pf::Ref<VXExpansionSnippet> store(const QString& abbreviation, const QString& text)
    {
        auto snippet = VXExpansionSnippet::snippetWithAbbreviationLabelText(abbreviation, QString(), text);
        library_->storeSnippet(snippet.get());
        return snippet;
    }
    // Loads the whole library again and searches it by identification. The answer is null when no
    // snippet has it, so callers assert before they use the result.
    pf::Ref<VXExpansionSnippet> loaded(const QString& identification)
    {
        for (auto& snippet : library_->loadSnippets())
            if (snippet->identification() == identification)
                return snippet;
        return nullptr;
    }

    pftest::SandboxedHome home_;
    QString folder_;
    pf::Ref<VXExpansionSnippetLibrary> library_;
};

TEST_F(SnippetTest, FilesKeepLineBreaksAndOnlyTheFieldsASnippetHas)
{
    auto letter = VXExpansionSnippet::snippetWithAbbreviationLabelText("dsir", "Letter", "Dear Sir,\nThank you");
    auto bare = VXExpansionSnippet::snippetWithAbbreviationLabelText("", "", "Just text");
    EXPECT_TRUE(letter->identification().startsWith("AES-"));
    library_->storeSnippet(letter.get());
    library_->storeSnippet(bare.get());

    // The file is read as plain text, past the library, so the stored form is checked apart from
    // what loading makes of it.
    const QString stored = QString::fromUtf8(readFile(folder_ + "/" + letter->identification() + ".snippet"));
    // One line break has three forms: U+F420 in the file, a newline in text() and a carriage
    // return in textForTyping().
    EXPECT_TRUE(stored.contains(QString("Dear Sir,") + QChar(0xF420) + "Thank you"));
    auto read = loaded(letter->identification());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(), "Dear Sir,\nThank you");
    EXPECT_EQ(read->textForTyping(), "Dear Sir,\rThank you");
    EXPECT_EQ(read->label(), "Letter");
    EXPECT_EQ(read->abbreviation(), "dsir");

    const QString bareFile = QString::fromUtf8(readFile(folder_ + "/" + bare->identification() + ".snippet"));
    // An empty field leaves no element in the file, which is how a label stored as "" comes back
    // null below.
    EXPECT_FALSE(bareFile.contains("<label")) << bareFile.toStdString();
    EXPECT_FALSE(bareFile.contains("<abbreviation"));
    auto readBare = loaded(bare->identification());
    ASSERT_TRUE(readBare);
    EXPECT_TRUE(readBare->label().isNull());
    // The visual getters fill the gaps: a missing label shows the text, a missing abbreviation
    // shows "<--->", and "-" is left when there is no text either.
    EXPECT_EQ(readBare->visualLabel(), "Just text");
    EXPECT_EQ(readBare->visualAbbreviaion(), "<--->");
    EXPECT_EQ(VXExpansionSnippet::snippetWithAbbreviationLabelText("", "", "")->visualLabel(), "-");
    EXPECT_EQ(library_->cloudSyncClientLocalSummary(), "2 snippets");

    int told = 0;
    // The callback refers to the local counter, so the observer is removed at the end, before the
    // counter goes out of scope.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(VXExpansionSnippetLibrary::expansionSetChangedNotificationName(),
                                                                     nullptr, [&](const pf::Notification&) { ++told; });
    library_->deleteSnippet(bare.get());
    EXPECT_EQ(told, 1);
    // Capturing starts after the first deletion, so the line counted below comes from the second
    // one, which also posts nothing.
    LogCapture log;
    library_->deleteSnippet(bare.get());   // already gone
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.lines().filter("can't find item for snippet").size(), 1);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

// The first version kept every snippet in one set file.
TEST_F(SnippetTest, FirstVersionSetIsBroughtOverOnce)
{
    // The old set file is put together by hand: each snippet is archived in the normal way, and
    // what its root holds is cut out and wrapped in a snippet element.
    QStringList inner;
    for (const char* abbreviation : {"one", "two", "three"}) {
        auto snippet = VXExpansionSnippet::initWithIdentificationAbbreviationLabelText(QString("AES-old-") + abbreviation, abbreviation,
                                                                                      "", QString("text of ") + abbreviation);
        const QString archive = QString::fromUtf8(
            VXDocumentFormat::shared().archivedFileWrapperWithRootObject(snippet.get(), true)->regularFileContents());
        // 6 is the length of "<root>", so start is the first character after the tag. For
        // "<root>ab</root>" start is 6, the closing tag is at 8, and two characters are taken.
        const qsizetype start = archive.indexOf("<root>") + 6;
        inner << "<snippet>" + archive.mid(start, archive.indexOf("</root>") - start) + "</snippet>";
    }
    // An archived empty snippet supplies the heading of the set file: everything up to and
    // including its root tag is kept, and the rest is replaced.
    const QString sample = QString::fromUtf8(VXDocumentFormat::shared()
                                                 .archivedFileWrapperWithRootObject(VXExpansionSnippet::snippetWithAbbreviationLabelText("", "", "").get(), true)
                                                 ->regularFileContents());
    const QString set = sample.left(sample.indexOf("<root>") + 6) + "<name>Default</name><snippets>" + inner.join("") + "</snippets></root></archive>";
    ASSERT_TRUE(writeFile(home_.dataHome() + "/tarsin/Library/Auto Expansion Snippet Sets/Default.expansionSet", set.toUtf8()));

    library_->upgradeAssetsIfNeeded();
    // QDir sorts by name unless told otherwise, so "three" comes before "two".
    QStringList names = QDir(folder_).entryList(QDir::Files);
    EXPECT_EQ(names, (QStringList{"AES-old-one.snippet", "AES-old-three.snippet", "AES-old-two.snippet"}));
    ASSERT_TRUE(loaded("AES-old-two"));
    EXPECT_EQ(loaded("AES-old-two")->text(), "text of two");
    // With one file taken away, a second migration would show: the file would be back and the
    // count 3 instead of 2.
    QFile::remove(folder_ + "/AES-old-one.snippet");
    library_->upgradeAssetsIfNeeded();   // the second start does nothing
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files).size(), 2);
}

TEST_F(SnippetTest, DamagedHostileAndManyFilesAreSkippedOrRefused)
{
    auto good = store("ok", "fine");
    // These valid bytes are the model for the cut file and for the thousand copies further down.
    const QByteArray bytes = readFile(folder_ + "/" + good->identification() + ".snippet");
    writeFile(folder_ + "/cut.snippet", bytes.left(bytes.size() / 2));
    writeFile(folder_ + "/noise.snippet", "\x00\x01\x02garbage");
    {
        // The inner scope closes the file before the library reads the folder.
        QFile huge(folder_ + "/huge.snippet");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte past the limit is the smallest size that has to be refused.
        ASSERT_TRUE(huge.resize(VXAssetItemSizeLimit + 1));
    }
    LogCapture log;
    const QStringList before = listTree(home_.path());
    // Three steps up from folder_ is the tarsin folder, so this identification taken as a file
    // name would put the file outside Library.
    auto hostile = VXExpansionSnippet::initWithIdentificationAbbreviationLabelText("../../../escape", "x", "", "y");
    library_->storeSnippet(hostile.get());
    EXPECT_EQ(log.lines().filter("failed to create an item for snippet").size(), 1);
    // The negative lookahead drops one subfolder of the data folder from both listings, so changes
    // in there do not count.
    EXPECT_EQ(listTree(home_.path()).filter(QRegularExpression("^(?!data/com\\.vindar\\.tarsin)")),
              before.filter(QRegularExpression("^(?!data/com\\.vindar\\.tarsin)")));

    const auto snippets = library_->loadSnippets();
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_EQ(snippets[0]->identification(), good->identification());
    // One line for each of cut, noise and huge; none of them keeps the good snippet from loading.
    EXPECT_EQ(log.lines().filter("failed to load snippet from item").size(), 3);

    // Many snippets: every one is read, none is lost.
    QFile::remove(folder_ + "/cut.snippet");
    QFile::remove(folder_ + "/noise.snippet");
    QFile::remove(folder_ + "/huge.snippet");
    constexpr int kMany = 1000;
    const QByteArray id = good->identification().toUtf8();
    for (int i = 0; i < kMany; ++i) {
        const QByteArray other = "AES-many-" + QByteArray::number(i);
        // The identification is changed inside the bytes as well as in the file name, so each copy
        // is a snippet of its own. replace edits in place, hence the copy of bytes.
        ASSERT_TRUE(writeFile(folder_ + "/" + QString::fromUtf8(other) + ".snippet", QByteArray(bytes).replace(id, other)));
    }
    EXPECT_EQ(library_->loadSnippets().size(), size_t(kMany) + 1);
}

TEST_F(SnippetTest, ExpanderTakesTheFirstShortcutThatEndsTheTypedText)
{
    auto adr = store("adr", "12 Main Street\nSpringfield");
    auto dr = store("dr", "Doctor");
    // Any text ends with the empty string, so a snippet without an abbreviation has to be left out
    // of the matching or it could answer everything.
    store("", "never");
    VXSnippetExpanderImp expander(library_.get());
    // Whichever of the two the library lists first wins for "adr".
    QString expected;
    for (const auto& snippet : expander.snippets()) {
        if (!snippet->abbreviation().isEmpty() && QString("adr").endsWith(snippet->abbreviation())) {
            expected = snippet->textForTyping();
            break;
        }
    }
    // Case matters: "Adr" does not end with "adr" but does end with "dr", so two characters are
    // replaced and the A stays. "ADR" ends with neither, and "d" is only part of a shortcut.
    struct Case {
        const char* typed;
        const char* expansion;   // nullptr: none
        uint64_t replaced;
    } cases[] = {
        {"Adr", "Doctor", 2}, {"ADR", nullptr, 0}, {"", nullptr, 0}, {"never", nullptr, 0}, {"d", nullptr, 0},
    };
    // 99 is no valid answer here, so a call that left the length unset would be noticed.
    uint64_t replaced = 99;
    EXPECT_EQ(expander.expansionForCandidateTextReplacedLength("adr", &replaced), expected);
    EXPECT_EQ(replaced, expected == "Doctor" ? 2u : 3u);
    EXPECT_EQ(expander.expansionForCandidateTextReplacedLength("xadr", &replaced), expected);   // no word boundary
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString answer = expander.expansionForCandidateTextReplacedLength(c.typed, &replaced);
        // A null and an empty QString compare equal, so either counts as no expansion.
        EXPECT_EQ(answer, c.expansion ? QString(c.expansion) : QString());
        EXPECT_EQ(replaced, c.replaced);
    }

    // Turned off: nothing; a snippet added: at once.
    pf::UserDefaults::standard()->setBoolForKey(false, VXAutoExpanderOnKey);
    // The setting is written first and announced second, so whoever reads it on the notification
    // finds the new value.
    pf::NotificationCenter::defaultCenter().postNotification(VXAutoExpanderPanelStatusChangedNotification, nullptr);
    EXPECT_TRUE(expander.expansionForCandidateTextReplacedLength("Adr", &replaced).isEmpty());
    pf::UserDefaults::standard()->setBoolForKey(true, VXAutoExpanderOnKey);
    pf::NotificationCenter::defaultCenter().postNotification(VXAutoExpanderPanelStatusChangedNotification, nullptr);
    // Stored after the expander was made, and the test posts nothing itself, yet the next call
    // must find it.
    store("sig", "Yours,\nAnna");
    EXPECT_EQ(expander.expansionForCandidateTextReplacedLength("best sig", &replaced), "Yours,\rAnna");
    EXPECT_EQ(replaced, 3u);
}

} // namespace
