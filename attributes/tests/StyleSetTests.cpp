// Style sets: their lists and batched containment notifications, upgrade and
// duplicate repair on reading, style-set files (naming, writing, reading, the
// unique copy of a factory set) and the bibliography setup.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A set named "Mine" with a character style "Lead" and a paragraph style
// "Body" whose associated character style is "Lead".
} // namespace

// SetUp runs before each test, so tests may rename, relink or delete these styles without
// affecting one another. The static helpers turn a set into its main.xml and back in memory, which
// lets a test edit the XML in between to imitate other stored files.
class StyleSetTest : public StyleTest {
protected:
    void SetUp() override
    {
        set_ = VXStyleSet::initWithName(QStringLiteral("Mine"));
        lead_ = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
        body_ = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
        // The attribute holds a VXOptional around the character style and not the style itself, so
        // the style has to be wrapped here and unwrapped again in associatedStyle.
        body_->setAttributeForKey(VXOptional::optionalWithObjectOrNil(lead_).get(), xml_x_associated_character_style);
        set_->characterStylesArray()->addStyle(lead_.get());
        set_->paragraphStylesArray()->addStyle(body_.get());
    }

    // Writes the set to a package in memory and returns the text of main.xml. Nothing touches the
    // disk, and the other files of the package, if there are any, are not returned.
    static QString mainXML(const VXStyleSet* set)
    {
        return QString::fromUtf8(set->styleSetFileWrapper()->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents());
    }

    // Reads a set from a package that has main.xml and nothing beside it. On failure the result is
    // null, and the reason goes to error when the caller passes one.
    static pf::Ref<VXStyleSet> readXML(const QString& xml, pf::Ref<pf::Error>* error = nullptr)
    {
        auto package = pf::FileWrapper::directoryWithFileWrappers(
            {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(xml.toUtf8())}});
        return VXStyleSet::styleSetWithFileWrapper(package.get(), error);
    }

    // The argument must really be a paragraph style, because the static_cast does not check it.
    // The result is null if the attribute is no optional or if the optional does not hold a
    // character style, so a failed lookup shows in the caller's comparison.
    static VXCharacterStyle* associatedStyle(const VXStyle* paragraphStyle)
    {
        auto* optional = pf::as<VXOptional>(
            static_cast<const VXParagraphStyle*>(paragraphStyle)->attributeForKey(xml_x_associated_character_style));
        return optional ? pf::as<VXCharacterStyle>(optional->object()) : nullptr;
    }

    // The members keep the original objects alive for the whole test. Many checks compare against
    // these pointers to tell the same style from an equal copy.
    pf::Ref<VXStyleSet> set_;
    pf::Ref<VXCharacterStyle> lead_;
    pf::Ref<VXParagraphStyle> body_;
};

namespace {

// Counts the containment notifications of one kind while it lives.
class NotificationCounter {
public:
    // Registers for the notification name that belongs to the kind and names no sender. The
    // callback records the object that posted last, so a test can check the sender itself.
    explicit NotificationCounter(VXStyleKind kind)
    {
        token_ = pf::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(VXStyleKindInfoFor(kind).containmentNotification), nullptr,
            [this](const pf::Notification& n) {
                ++count;
                object = n.object;
            });
    }
    // The callback captures this, so the observer has to be removed before the counter goes away.
    // A notification posted later would otherwise write into a destroyed object.
    ~NotificationCounter() { pf::NotificationCenter::defaultCenter().removeObserver(token_); }
    int count = 0;
    // Held as a plain pointer without ownership. It is good for comparing with a sender that is
    // still alive, such as the fixture's set.
    pf::Object* object = nullptr;

private:
    pf::NotificationCenter::Token token_;
};

TEST_F(StyleSetTest, NewSetHasNineEmptyListsAndIsNotValid)
{
    auto set = VXStyleSet::initWithName(QStringLiteral("Fresh"));
    for (VXStyleKind kind : VXAllStyleKinds) {
        // An empty list still has its array of styles, so callers can ask for the count or walk
        // through it without a null check.
        ASSERT_NE(set->styleArrayForKind(kind)->styles(), nullptr);
        EXPECT_EQ(set->styleArrayForKind(kind)->count(), 0u) << VXStyleKindInfoFor(kind).className;
    }
    // A set needs styles before it is valid; the later test that gives it one of every kind finds
    // it valid.
    EXPECT_FALSE(set->isValidStyleSet());
    EXPECT_FALSE(set->isLocked());
    EXPECT_TRUE(set->stylesetID().startsWith(QStringLiteral("VXSS-")));
    // The identifier does not depend on the name: a second set called "Fresh" gets a different
    // one.
    EXPECT_NE(set->stylesetID(), VXStyleSet::initWithName(QStringLiteral("Fresh"))->stylesetID());
}

TEST_F(StyleSetTest, ReadingGivesAbsentListsOneDefaultStyleButKeepsEmptyOnes)
{
    const QString xml = mainXML(set_.get());
    ASSERT_TRUE(xml.contains(QStringLiteral("<section-styles/>")));

    QString withoutSections = xml;
    // An absent list and an empty one mean different things. Without the element the reader takes
    // the set for one stored before that kind existed in it and supplies a default style; with an
    // empty element the list is kept empty.
    withoutSections.remove(QStringLiteral("<section-styles/>"));
    auto upgraded = readXML(withoutSections);
    ASSERT_TRUE(upgraded);
    ASSERT_EQ(upgraded->sectionStylesArray()->count(), 1u);
    EXPECT_EQ(upgraded->sectionStylesArray()->styleAtIndex(0)->styleName(), QStringLiteral("Default Section Style"));

    auto kept = readXML(xml);
    ASSERT_TRUE(kept);
    // The empty lists stay empty even though this leaves the set invalid. Reading does not add
    // styles to a list that the file plainly has.
    EXPECT_EQ(kept->sectionStylesArray()->count(), 0u);
    EXPECT_EQ(kept->tableStylesArray()->count(), 0u);
    EXPECT_FALSE(kept->isValidStyleSet());

    QString nameless = xml;
    // The name is required. Without it the read returns null and fills in the error, where a
    // missing list is merely completed.
    nameless.remove(QStringLiteral("<name>Mine</name>"));
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(readXML(nameless, &error));
    EXPECT_TRUE(error);
}

TEST_F(StyleSetTest, AStyleListedTwiceIsReadAsTwoIndependentStyles)
{
    auto table = VXTableStyle::initWithNameStyleSet(QStringLiteral("Grid"), set_.get());
    set_->tableStylesArray()->addStyle(table.get());
    QString xml = mainXML(set_.get());
    const QString once = QStringLiteral("<table-styles><style>tas-0</style></table-styles>");
    ASSERT_TRUE(xml.contains(once)) << xml.toStdString();
    // The pooled table style is still written once, but the list now names it twice. Read as it
    // stands, the list would hold one object in two places, and editing one entry would change the
    // other.
    xml.replace(once, QStringLiteral("<table-styles><style>tas-0</style><style>tas-0</style></table-styles>"));

    auto read = readXML(xml);
    ASSERT_TRUE(read);
    VXStyleSetStyleArray* tables = read->tableStylesArray();
    ASSERT_EQ(tables->count(), 2u);
    EXPECT_NE(tables->styleAtIndex(0), tables->styleAtIndex(1));
    EXPECT_EQ(tables->styleAtIndex(0)->styleID(), table->styleID()) << "the first keeps its identity";
    EXPECT_NE(tables->styleAtIndex(1)->styleID(), table->styleID());
    // The second entry becomes a copy with a new identifier and the same values, hence the
    // comparison that ignores style identifiers.
    EXPECT_TRUE(tables->styleAtIndex(1)->isDeeplyEqualIgnoreStyleIDs(tables->styleAtIndex(0), true));
    EXPECT_FALSE(tables->styleContainmentChanged()) << "the repair is no change";
}

TEST_F(StyleSetTest, ChangesInsideOneBatchAnnounceEachKindOnce)
{
    NotificationCounter characters(VXStyleKind::Character);
    NotificationCounter paragraphs(VXStyleKind::Paragraph);
    // Two nested batches are opened, and three styles are added inside them. The inner end posts
    // nothing, and the outer end posts a single notification for the character styles, with the
    // set as its object. The untouched paragraph styles are not announced.
    set_->startModification();
    set_->startModification();
    for (const char* name : {"A", "B", "C"})
        set_->characterStylesArray()->addStyle(VXCharacterStyle::initWithCharacterStyleName(QString::fromLatin1(name)).get());
    set_->endModification();
    EXPECT_EQ(characters.count, 0) << "an inner end posts nothing";
    set_->endModification();
    EXPECT_EQ(characters.count, 1);
    EXPECT_EQ(characters.object, set_.get());
    EXPECT_EQ(paragraphs.count, 0);

    // A change outside any batch is forgotten by the next batch's start.
    set_->paragraphStylesArray()->deleteStyleAtIndex(0);
    // The list held "Body" alone and is empty by now, so index 7 is far outside it. Deleting there
    // has to be harmless.
    set_->paragraphStylesArray()->deleteStyleAtIndex(7);
    // Starting a batch clears the marks left by earlier changes. The deletion above therefore
    // stays unannounced, although the paragraph list did change.
    set_->startModification();
    set_->endModification();
    EXPECT_EQ(paragraphs.count, 0);
}

TEST_F(StyleSetTest, UnbalancedEndIsReportedAndLaterBatchesStillAnnounce)
{
    NotificationCounter characters(VXStyleKind::Character);
    {
        // The capture lives in its own block so that it ends before the balanced batch below, and
        // it collects just the output of the unmatched end.
        ConsoleCapture console;
        set_->characterStylesArray()->addStyle(VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("X")).get());
        // The added style has marked the list as changed, but an end without a start reports the
        // wrong nesting and posts nothing.
        set_->endModification();
        EXPECT_EQ(console.lines(), QStringList{QStringLiteral("Ilegal modification nesting")});
    }
    EXPECT_EQ(characters.count, 0);

    // The unmatched end must not leave the nesting depth below zero. If it did, this pair would no
    // longer count as the outermost batch, and its change would go unannounced.
    set_->startModification();
    set_->characterStylesArray()->deleteStyleAtIndex(0);
    set_->endModification();
    EXPECT_EQ(characters.count, 1);
}

TEST_F(StyleSetTest, MovingCountsBothIndexesBeforeTheMove)
{
    // The target is a gap in the list as it was before the move. Moving 0 to 3 puts A before D,
    // and because A leaves a place behind it ends up at index 2. Moving 1 to 5 puts B after the
    // last style, at index 4. When moving towards the front, as from 4 to 0, the target is also
    // the final index.
    struct Case {
        size_t from, to;
        const char* order;
        size_t newIndex;
    };
    const Case cases[] = {
        {0, 3, "BCADE", 2},
        {2, 2, "ABCDE", 2},
        {4, 0, "EABCD", 0},
        {1, 5, "ACDEB", 4},
        {3, 1, "ADBCE", 1},
    };
    for (const Case& c : cases) {
        auto set = VXStyleSet::initWithName(QStringLiteral("Order"));
        VXStyleSetStyleArray* array = set->characterStylesArray();
        for (QChar letter : QStringLiteral("ABCDE"))
            array->addStyle(VXCharacterStyle::initWithCharacterStyleName(QString(letter)).get());
        // Adding the five styles has already marked the list as changed. Clearing the mark makes
        // the check after the move speak for the move alone.
        array->clearContainmentChangeFlag();
        EXPECT_EQ(array->moveStyleFromTo(c.from, c.to), c.newIndex) << c.from << "->" << c.to;
        EXPECT_EQ(array->description().remove(QStringLiteral(", ")), QString::fromLatin1(c.order)) << c.from << "->" << c.to;
        // This holds for every row, also for the move from 2 to 2 that leaves the order as it was.
        // A set mark therefore does not prove that the order differs.
        EXPECT_TRUE(array->styleContainmentChanged());
    }
}

TEST_F(StyleSetTest, FileNameIsThePlainIdentifierWithTheExtension)
{
    set_->setStylesetID(QStringLiteral("VXSS-1234"));
    EXPECT_EQ(set_->filename(), QStringLiteral("VXSS-1234.styleset"));

    // An identifier is refused as a file name if it is empty, holds a slash, holds two dots in a
    // row even in the middle of other letters, or holds a control character. U+0085 stands for the
    // control characters above the ASCII range.
    const QString unsafe[] = {
        QString(),
        QStringLiteral("../escape"),
        QStringLiteral("sub/dir"),
        QStringLiteral(".."),
        QStringLiteral("a..b"),
        QStringLiteral("tab\there"),
        QStringLiteral("line\nbreak"),
        QString(QChar(0x85)),
    };
    for (const QString& id : unsafe) {
        set_->setStylesetID(id);
        pf::Ref<pf::Error> error;
        // A refused identifier gives an empty name together with an error that has the style set
        // domain and its own code. A caller that passes no error must test for the empty name
        // before joining it to a folder.
        EXPECT_TRUE(set_->filename(&error).isEmpty()) << id.toStdString();
        ASSERT_TRUE(error) << id.toStdString();
        EXPECT_EQ(error->domain(), VXStyleSetErrorDomain);
        EXPECT_EQ(error->code(), VXStyleSetUnsafeIdentifier);
    }
}

TEST_F(StyleSetTest, AnUnsafeIdentifierReadFromAFileIsRefusedAsAFileName)
{
    QTemporaryDir root;
    // The library is a folder inside the temporary root. A file written one level too high would
    // then land beside it, still within reach of the last check.
    const QString library = root.filePath(QStringLiteral("library"));
    ASSERT_TRUE(QDir().mkpath(library));
    QString xml = mainXML(set_.get());
    xml.replace(set_->stylesetID(), QStringLiteral("../outside"));
    auto read = readXML(xml);
    ASSERT_TRUE(read);
    // Reading accepts the identifier as it is stored. The refusal comes at the point where it
    // would become a file name, so a set from such a file can be opened but not written into a
    // folder.
    ASSERT_EQ(read->stylesetID(), QStringLiteral("../outside"));

    pf::Ref<pf::Error> error;
    EXPECT_FALSE(read->writeToFolder(library, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), VXStyleSetUnsafeIdentifier);
    // Both places are examined: nothing was left in the library by the failed write, and nothing
    // appeared next to it.
    EXPECT_TRUE(QDir(library).isEmpty());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("library")});
}

TEST_F(StyleSetTest, StyleSetFileRoundTripsAndReadsEqualStylesAsOne)
{
    // A second object equal to "Lead" in name, ID and values.
    auto twin = VXCharacterStyle::initWithCharacterStyleUniqueID(lead_.get(), false);
    ASSERT_NE(twin.get(), lead_.get());
    // The paragraph style now refers to the twin while the set lists the original, so two equal
    // objects exist in memory. After reading, both references must lead to one object, which the
    // pointer comparison further down checks.
    body_->setAttributeForKey(VXOptional::optionalWithObjectOrNil(twin).get(), xml_x_associated_character_style);
    set_->listStylesArray()->addStyle(VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Steps"), lead_.get()).get());

    // Lower levels come first: what a pooled style refers to is already read.
    const QString xml = mainXML(set_.get());
    EXPECT_LT(xml.indexOf(QStringLiteral("<character-style ref=")), xml.indexOf(QStringLiteral("<list-style ref=")));
    EXPECT_LT(xml.indexOf(QStringLiteral("<character-style ref=")), xml.indexOf(QStringLiteral("<paragraph-style ref=")));
    // After the name, the identifier and the locking state come the nine lists in a fixed order.
    // An empty list has its element too.
    EXPECT_EQ(childElementNames(elementText(xml, QStringLiteral("root"))),
              (QStringList{"name", "unique-id", "locking-state", "character-styles", "paragraph-styles", "list-styles",
                           "section-styles", "page-styles", "note-styles", "index-styles", "table-styles",
                           "autotitle-styles"}));

    QTemporaryDir library;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(set_->writeToFolder(library.path(), &error));
    const QString path = QDir(library.path()).filePath(set_->stylesetID() + QStringLiteral(".styleset"));
    auto read = VXStyleSet::styleSetWithContentsOfFile(path, &error);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(set_.get(), false));
    EXPECT_EQ(associatedStyle(read->paragraphStylesArray()->styleAtIndex(0)), read->characterStylesArray()->styleAtIndex(0))
        << "equal styles of one file are read as one object";

    // Writing again replaces the file.
    set_->setName(QStringLiteral("Renamed"));
    ASSERT_TRUE(set_->writeToFolder(library.path(), &error));
    EXPECT_EQ(VXStyleSet::styleSetWithContentsOfFile(path, &error)->name(), QStringLiteral("Renamed"));

    // A path that does not exist gives null and an error, in the same way as a file whose content
    // cannot be read as a set.
    EXPECT_FALSE(VXStyleSet::styleSetWithContentsOfFile(library.filePath(QStringLiteral("none.styleset")), &error));
    EXPECT_TRUE(error);
}

TEST_F(StyleSetTest, EveryKindRoundTripsThroughAStyleSetFileWithItsPooledLevel)
{
    // The fixture supplies the character and the paragraph style, and the next lines add one style
    // for each of the seven other kinds. The order matters: the index and table styles are made
    // from the set, which already has its text styles at this point.
    set_->listStylesArray()->addStyle(VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Steps"), lead_.get()).get());
    set_->sectionStylesArray()->addStyle(VXSectionStyle::initWithSectionStyleName(QStringLiteral("Columns")).get());
    set_->pageStylesArray()->addStyle(
        VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(QStringLiteral("Chapter"), body_.get(), lead_.get()).get());
    set_->noteStylesArray()->addStyle(
        VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Footnote"), lead_.get(), body_.get()).get());
    set_->indexStylesArray()->addStyle(VXIndexStyle::initWithNameStyleSet(QStringLiteral("Index"), set_.get()).get());
    set_->tableStylesArray()->addStyle(VXTableStyle::initWithNameStyleSet(QStringLiteral("Grid"), set_.get()).get());
    set_->autotitleStylesArray()->addStyle(VXAutotitleStyle::initWithName(QStringLiteral("Figure")).get());
    ASSERT_TRUE(set_->isValidStyleSet());

    // Each kind's pooled elements come after those of every lower level.
    const QString xml = mainXML(set_.get());
    for (VXStyleKind kind : VXAllStyleKinds) {
        const VXStyleKindInfo& info = VXStyleKindInfoFor(kind);
        // The first pooled element of a kind has the number 0 after the prefix, for example ss for
        // section styles and pgs for page styles.
        const QString own = QStringLiteral("<%1 ref='%2-0'>").arg(QLatin1String(info.pooledObjectTag), QLatin1String(info.pooledObjectPrefix));
        const qsizetype at = xml.indexOf(own);
        ASSERT_NE(at, -1) << own.toStdString();
        for (VXStyleKind lower : VXAllStyleKinds) {
            const VXStyleKindInfo& other = VXStyleKindInfoFor(lower);
            if (other.pooledLevel < info.pooledLevel) {
                // The last element of a lower level is compared with the first of this kind, which
                // covers all the elements in between. Kinds on the same level are not compared, so
                // their order among themselves is free.
                EXPECT_LT(xml.lastIndexOf(QStringLiteral("<%1 ref=").arg(QLatin1String(other.pooledObjectTag))), at)
                    << other.pooledObjectTag << " before " << info.pooledObjectTag;
            }
        }
        // The list in the root names its first style by the same reference, so the lists and the
        // pooled elements are numbered alike.
        EXPECT_NE(xml.indexOf(QStringLiteral("<%1><style>%2-0</style>").arg(QLatin1String(info.styleSetKey), QLatin1String(info.pooledObjectPrefix))), -1)
            << info.styleSetKey;
    }

    QTemporaryDir library;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(set_->writeToFolder(library.path(), &error));
    QProcess xmllint;
    // The set is written as a folder with main.xml inside, so the path goes through the file name
    // of the set. The external tool checks that the text is well formed independently of the
    // reader used here; with --noout it prints nothing but its messages.
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), library.filePath(set_->filename() + QStringLiteral("/main.xml"))});
    // The wait is limited to 30 seconds. It also fails if the tool could not be started, so
    // xmllint has to be installed where the tests run.
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();

    auto read = VXStyleSet::styleSetWithContentsOfFile(library.filePath(set_->filename()), &error);
    ASSERT_TRUE(read);
    for (VXStyleKind kind : VXAllStyleKinds)
        EXPECT_TRUE(read->styleArrayForKind(kind)->isDeeplyEqualIgnoreStyleIDs(set_->styleArrayForKind(kind), false))
            << VXStyleKindInfoFor(kind).className;
    // The header text holds its styles as text attributes. After reading they must be the same
    // objects as in the set's lists, because an equal copy would no longer follow changes to the
    // listed style.
    EXPECT_EQ(static_cast<VXPageStyle*>(read->pageStylesArray()->styleAtIndex(0))->oddAttributes()->headerText()->attributeAtIndex(
                  kCharacterStyleKey, 0, nullptr),
              read->characterStylesArray()->styleAtIndex(0))
        << "the header text refers to the set's own character style";
}

TEST_F(StyleSetTest, DeepEqualityNeverIgnoresTheSetsOwnIdentifier)
{
    auto copy = readXML(mainXML(set_.get()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isDeeplyEqualIgnoreStyleIDs(set_.get(), false));
    // Changing one style identifier is enough to make the sets differ when the flag is false, and
    // makes no difference when it is true. The flag does not reach the identifier of the set,
    // which is changed next and compared in both cases.
    copy->characterStylesArray()->styleAtIndex(0)->setStyleID(QStringLiteral("VXCS-other"));
    EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(set_.get(), false));
    EXPECT_TRUE(copy->isDeeplyEqualIgnoreStyleIDs(set_.get(), true));
    copy->setStylesetID(QStringLiteral("VXSS-other"));
    EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(set_.get(), true));
}

TEST_F(StyleSetTest, RelatedStylesAreTheClosureInFirstReachedOrder)
{
    auto set = VXStyleSet::initWithName(QStringLiteral("Partial"));
    // The set lists the paragraph style but not "Lead", to which that style refers. The collection
    // has to follow the reference to find it.
    set->paragraphStylesArray()->addStyle(body_.get());
    auto related = set->allRelatedStyles();
    EXPECT_EQ(related->name(), QStringLiteral("all related styles of Partial"));
    EXPECT_NE(related->stylesetID(), set->stylesetID());
    ASSERT_EQ(related->paragraphStylesArray()->count(), 1u);
    // The new set holds the same style objects and not copies, so editing a style through it would
    // change the original.
    EXPECT_EQ(related->paragraphStylesArray()->styleAtIndex(0), body_.get());
    ASSERT_EQ(related->characterStylesArray()->count(), 1u);
    EXPECT_EQ(related->characterStylesArray()->styleAtIndex(0), lead_.get());
    EXPECT_EQ(set->characterStylesArray()->count(), 0u) << "the set itself is unchanged";
}

TEST_F(StyleSetTest, UniqueCopyOfAFactorySetGivesEverythingNewIdentifiers)
{
    auto twin = VXCharacterStyle::initWithCharacterStyleUniqueID(lead_.get(), false);
    // As in the file test, the reference and the list lead to two equal objects. The copying has
    // to treat them as one style; otherwise the new paragraph style would refer to a character
    // style that the new set does not list.
    body_->setAttributeForKey(VXOptional::optionalWithObjectOrNil(twin).get(), xml_x_associated_character_style);
    auto folder = set_->styleSetFileWrapper();
    auto zipped = fileWrapperByZipping(set_->styleSetFileWrapper().get());

    // A factory set may come as a folder or as a single zipped file, and both must give the same
    // result.
    for (const auto& package : {folder, zipped}) {
        auto copy = VXStyleSet::makeUniqueFromDefaultFileWrapper(package.get());
        ASSERT_TRUE(copy);
        // The set gets a new identifier but keeps its name, so a user sees the copy under the same
        // name as the factory set.
        EXPECT_NE(copy->stylesetID(), set_->stylesetID());
        EXPECT_EQ(copy->name(), set_->name());
        VXStyle* lead = copy->characterStylesArray()->styleAtIndex(0);
        VXStyle* body = copy->paragraphStylesArray()->styleAtIndex(0);
        EXPECT_NE(lead->styleID(), lead_->styleID());
        EXPECT_NE(body->styleID(), body_->styleID());
        EXPECT_TRUE(lead->isDeeplyEqualIgnoreStyleIDs(lead_.get(), true));
        // The comparison ignores identifiers at every depth: the style associated with the copied
        // paragraph style has a new identifier as well, and the two still count as equal.
        EXPECT_TRUE(body->isDeeplyEqualIgnoreStyleIDs(body_.get(), true));
        EXPECT_EQ(associatedStyle(body), lead) << "equal styles are copied once and shared";
    }
}

TEST_F(StyleSetTest, UniqueCopyOfAPackageThatCannotBeUnzippedIsNone)
{
    LogCapture log;
    // A regular file is taken for a zipped package, and these bytes cannot be unzipped. The method
    // then returns null and logs one error; it has no error parameter through which it could
    // report more.
    auto broken = pf::FileWrapper::regularFileWithContents(QByteArrayLiteral("no zip archive"));
    EXPECT_FALSE(VXStyleSet::makeUniqueFromDefaultFileWrapper(broken.get()));
    const QStringList messages = log.messages();
    ASSERT_EQ(messages.size(), 1);
    // Just the start of the message is compared, because the rest depends on the reason that the
    // unzipping gives.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("E: +[VXStyleSet makeUniqueFromDefaultFileWrapper:], unzipping failed: ")))
        << messages[0].toStdString();
}

// ---- the bibliography setup ----

pf::Ref<pf::Dictionary> mapping(VXCharacterStyle* style, int variation)
{
    // Makes one entry of a mapping table, a character style together with a variation. The
    // bibliography and the citation tables of the tests below both take entries of this form.
    return pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(style)},
         {kCharacterStyleVariationKey,
          pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(variation))}});
}

TEST_F(StyleSetTest, BibliographySetupStartsFromTheSetsDefaultStyles)
{
    // Without a set there are no styles to start from, so the result is null and not an empty
    // setup.
    EXPECT_FALSE(VXBibliographySetup::setupWithStyleSet(nullptr));
    auto setup = VXBibliographySetup::setupWithStyleSet(set_.get());
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->bibliographyParagraphStyle(), body_.get());
    EXPECT_EQ(setup->bibliographyCharacterStyle(), lead_.get());
    ASSERT_EQ(setup->bibliographyCharacterStyleMappings()->count(), 8u);
    // The eight bibliography entries start as empty dictionaries, while each citation entry
    // checked below has a variation. Code that reads a bibliography entry must expect both keys to
    // be missing.
    EXPECT_EQ(pf::as<pf::Dictionary>(setup->bibliographyCharacterStyleMappings()->objectAtIndex(0))->count(), 0u);
    EXPECT_FALSE(setup->citationStyleMappingActive());
    ASSERT_EQ(setup->citationStyleMappings()->count(), 11u);
    // Index 10 is the last of the eleven entries. It has the variation with the value 0 and no
    // character style, so the absence of a style is shown by a missing key.
    auto* plain = pf::as<pf::Dictionary>(setup->citationStyleMappings()->objectAtIndex(10));
    EXPECT_TRUE(plain->objectForKey(kCharacterStyleVariationKey)->isEqual(VXCharacterStyleVariation::characterStyleVariationWithValue(0)));
    EXPECT_EQ(plain->objectForKey(kCharacterStyleKey), nullptr);
}

TEST_F(StyleSetTest, ShortCitationTablesArePaddedToEleven)
{
    struct Case {
        size_t given, expected;
    };
    // Shorter tables are filled up at the end to eleven entries: 3 given entries get 8 more, 11
    // stay as they are, and 12 are kept without cutting the last one off.
    for (Case c : {Case{0, 11}, Case{3, 11}, Case{10, 11}, Case{11, 11}, Case{12, 12}}) {
        auto citations = pf::MutableArray::create();
        for (size_t i = 0; i < c.given; ++i)
            citations->addObject(mapping(lead_.get(), 1));
        auto setup = VXBibliographySetup::initWithBibliographyParagraphStyleBibliographyCharacterStyleBibliographyCharacterStyleMappingsCitationStyleMappingActiveCitationStyleMappings(
            body_.get(), lead_.get(), nullptr, true, citations.get());
        ASSERT_EQ(setup->citationStyleMappings()->count(), c.expected) << c.given;
        // Needed because c.given is unsigned. For the empty table c.given - 1 would wrap around to
        // a huge index.
        if (c.given) {
            EXPECT_EQ(pf::as<pf::Dictionary>(setup->citationStyleMappings()->objectAtIndex(c.given - 1))->objectForKey(kCharacterStyleKey),
                      lead_.get())
                << "given entries come first";
        }
    }
}

TEST_F(StyleSetTest, BibliographySetupRoundTripsWithStyleReferences)
{
    auto bibliography = pf::MutableArray::create();
    // Seven of the eight entries are empty and the one at index 2 is filled. The empty ones must
    // be written too, since an entry is found by its position and would otherwise move forward.
    for (int i = 0; i < 8; ++i)
        bibliography->addObject(i == 2 ? mapping(lead_.get(), 3) : pf::Dictionary::create());
    // One citation entry is given, and the setup fills the table up to eleven. The round trip
    // therefore also covers the entries that the setup added itself.
    auto setup = VXBibliographySetup::initWithBibliographyParagraphStyleBibliographyCharacterStyleBibliographyCharacterStyleMappingsCitationStyleMappingActiveCitationStyleMappings(
        body_.get(), lead_.get(), bibliography.get(), true, pf::Array::withObjects({mapping(lead_.get(), 2)}).get());

    const QString xml = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", setup}}).get());
    EXPECT_EQ(childElementNames(elementText(xml, QStringLiteral("v"))),
              (QStringList{"bibliography-paragraph-style", "bibliography-character-style", "bibliography-style-mappings",
                           "citation-style-mapping-active", "citation-style-mappings"}));
    // The entry refers to the pooled character style by cs-0 and does not contain the style, so
    // the setup read back shares the style with other users of the archive.
    EXPECT_TRUE(xml.contains(QStringLiteral("<mapping><character-style>cs-0</character-style>"
                                            "<character-style-variation value='d'/></mapping>")))
        << xml.toStdString();

    auto read = pf::dynamicCast<VXBibliographySetup>(styleRoundTrip(setup, VXBibliographySetup::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(setup.get(), false));
    EXPECT_EQ(read->bibliographyParagraphStyle()->styleName(), QStringLiteral("Body"));

    QString withoutParagraphStyle = xml;
    // elementText returns the element with its tags, so removing that text takes the whole child
    // away and does not leave an empty one behind.
    withoutParagraphStyle.remove(elementText(xml, QStringLiteral("bibliography-paragraph-style")));
    // The setup declines, and a dictionary reader refuses a child it cannot make.
    EXPECT_FALSE(styleUnarchivedXML(withoutParagraphStyle, {{"v", VXBibliographySetup::xmlBuilder()}}));
}

// A set brought into a document: every kind's references to character and
// paragraph styles become the document's own styles of equal name, ID and
// values, through the re-binding archive each kind writes.
TEST_F(StyleSetTest, BringingASetIntoAnEnvironmentRebindsEveryKindsReferences)
{
    // The environment is made from the fixture's set, so lead_ and body_ play the part of the
    // document's own styles. Every reference checked at the end has to lead to one of these two
    // objects.
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set_.get());
    // The copies have to agree with the originals in name, identifier and values, because styles
    // are matched by these. A copy with a new identifier would count as a different style and
    // would not be replaced.
    auto lead = pf::dynamicCast<VXCharacterStyle>(lead_->copyStyle(false));
    auto body = pf::dynamicCast<VXParagraphStyle>(body_->copyStyle(false));
    auto brought = VXStyleSet::initWithName(QStringLiteral("Brought"));
    brought->characterStylesArray()->addStyle(lead.get());
    brought->paragraphStylesArray()->addStyle(body.get());
    auto list = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Steps"), lead.get());
    auto page = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(QStringLiteral("Chapter"), body.get(), lead.get());
    auto note = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Foot"), lead.get(), body.get());
    // The table and the index style take their text styles from the set that is passed in. The two
    // copies are therefore added to that set before these styles are made.
    auto table = VXTableStyle::initWithNameStyleSet(QStringLiteral("Grid"), brought.get());
    auto index = VXIndexStyle::initWithNameStyleSet(QStringLiteral("Index"), brought.get());
    brought->listStylesArray()->addStyle(list.get());
    brought->pageStylesArray()->addStyle(page.get());
    brought->noteStylesArray()->addStyle(note.get());
    brought->tableStylesArray()->addStyle(table.get());
    brought->indexStylesArray()->addStyle(index.get());

    // The styles themselves stay the same objects, and what they refer to is exchanged. This is
    // why the local variables made above can be examined afterwards.
    brought->reloadInternalsWithEnvironment(environment.get());

    // Returns null when the value is missing or is no dictionary. A wrong structure then fails the
    // comparison with an ordinary message and does not crash the test.
    auto styleUnder = [](const pf::Object* dictionary, const QString& key) {
        auto* d = pf::as<pf::Dictionary>(dictionary);
        return d ? d->objectForKey(key) : nullptr;
    };
    // Level 3 stands as a sample for the levels of the list style, which was made with a single
    // character style.
    EXPECT_EQ(styleUnder(list->listLevelAttributesForLevel(3)->symbolCharacterAttributes(), kCharacterStyleKey), lead_.get());
    const pf::AttributedString* header = page->firstAttributes()->headerText();
    EXPECT_EQ(header->attributeAtIndex(kCharacterStyleKey, 0, nullptr), lead_.get());
    EXPECT_EQ(header->attributeAtIndex(xml_paragraph_style, 0, nullptr), body_.get());
    EXPECT_EQ(styleUnder(note->noteSymbolAttributes()->characterAttributes(), kCharacterStyleKey), lead_.get());
    EXPECT_EQ(styleUnder(note->noteTextAttributes(), xml_paragraph_style), body_.get());
    const pf::Object* common = table->attributes()->objectForKey(QStringLiteral("common-cell-attributes"));
    EXPECT_EQ(styleUnder(common, kCharacterStyleKey), lead_.get());
    EXPECT_EQ(styleUnder(common, xml_paragraph_style), body_.get());
    EXPECT_EQ(styleUnder(index->attributes()->objectForKey(QStringLiteral("index-character-attributes")), kCharacterStyleKey),
              lead_.get());
    EXPECT_EQ(styleUnder(index->attributes()->objectForKey(QStringLiteral("index-paragraph-attributes")), xml_paragraph_style),
              body_.get());
    // Bringing in the set must leave no style override behind for any kind. One that remained
    // would affect styles handled later, outside this call.
    for (VXStyleKind kind : VXAllStyleKinds)
        EXPECT_EQ(VXStyleContextOverride(kind), nullptr) << VXStyleKindInfoFor(kind).className;
}

} // namespace

TEST_F(StyleSetTest, AListKeepsOnlyStylesOfItsOwnKind)
{
    // A hand-made file whose character list names the text language and the
    // paragraph style of its pooled section besides its character style.
    QString xml = mainXML(set_.get());
    const QString characters = QStringLiteral("<character-styles><style>cs-0</style></character-styles>");
    ASSERT_TRUE(xml.contains(characters)) << xml.toStdString();
    // Makes sure that the reference tl-0 inserted below leads to an existing pooled object. The
    // entry is then refused because of its kind and not because nothing was found.
    ASSERT_TRUE(xml.contains(QStringLiteral("<text-language ref='tl-0'")));
    xml.replace(characters,
                QStringLiteral("<character-styles><style>tl-0</style><style>ps-0</style><style>cs-0</style></character-styles>"));

    pf::Ref<VXStyleSet> read;
    {
        // The capture surrounds just this read. Two messages are expected, one for each entry of
        // the wrong kind, so an entry is not dropped without a trace.
        LogCapture log;
        read = readXML(xml);
        EXPECT_EQ(log.messages().size(), 2) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_TRUE(read);
    ASSERT_EQ(read->characterStylesArray()->count(), 1u);
    EXPECT_EQ(read->characterStylesArray()->styleAtIndex(0)->styleName(), QStringLiteral("Lead"));
    // Refusing ps-0 in the character list does not touch the paragraph list, which names the same
    // pooled style and still keeps it.
    ASSERT_EQ(read->paragraphStylesArray()->count(), 1u);
    EXPECT_EQ(read->paragraphStylesArray()->styleAtIndex(0)->styleName(), QStringLiteral("Body"));
    // Collecting the related styles goes through the lists again. An entry of a wrong kind that
    // had slipped in would be met here as a character style.
    EXPECT_EQ(read->allRelatedStyles()->characterStylesArray()->count(), 1u);
}
// A stored set with no character, paragraph or section style and no index
// list: the index style its upgrade makes must still be written readably.
TEST_F(StyleSetTest, UpgradingASetWithoutStylesGivesAWritableIndexStyle)
{
    QString xml = mainXML(VXStyleSet::initWithName(QStringLiteral("Bare")).get());
    ASSERT_TRUE(xml.contains(QStringLiteral("<index-styles/>")));
    // With the element gone the list counts as absent, so the reader makes a default index style,
    // although the set has no character or paragraph style to offer it.
    xml.remove(QStringLiteral("<index-styles/>"));
    pf::Ref<pf::Error> error;
    auto read = readXML(xml, &error);
    ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
    ASSERT_EQ(read->indexStylesArray()->count(), 1u);

    auto again = readXML(mainXML(read.get()), &error);
    ASSERT_TRUE(again) << (error ? error->localizedDescription().toStdString() : std::string());
    // The identifiers are compared as well. The style made during the upgrade must therefore keep
    // its identity from the first save on and not be made anew at the next read.
    EXPECT_TRUE(again->indexStylesArray()->styleAtIndex(0)->isDeeplyEqualIgnoreStyleIDs(
        read->indexStylesArray()->styleAtIndex(0), false));
}
