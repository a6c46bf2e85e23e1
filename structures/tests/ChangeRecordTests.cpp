// The records of tracked changes: insertions and deletions, and the five
// kinds of attribute change, as values and in the document archive.

#include "structures/testing/ChangesTestSupport.h"

#include "structures/changes/VXAttributesChangeClasses.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"

#include "pf/Error.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using namespace changestest;

namespace {

// Builds a plain insertion that is not part of a replacement. The defaults describe visible text;
// hidden text passes the flag together with its contents, and optionally the attributes that
// follow it.
pf::Ref<VXCharacterInsertionDeletion> insertion(VXChangeAuthor* who, double when, bool hidden = false,
                                                const pf::AttributedString* contents = nullptr,
                                                const pf::Dictionary* next = nullptr)
{
    return VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeInsertion, false, who, when, hidden, contents, next);
}

// Writes the value under "v" with the document archiver and reads it back.
pf::Ref<pf::Object> recordRoundTrip(const pf::Ref<pf::Object>& value, QString* xml = nullptr)
{
    // The value sits under "v" only as a reference, since records are written among the pooled
    // objects. That is why reading uses the pooled reference builder rather than a builder for one
    // class, and why the same helper serves every kind of record.
    const QString written = archivedChangesXML(attrs({{"v", value}}).get());
    if (xml)
        *xml = written;
    auto root = unarchivedChangesXML(written, {{"v", VXXMLPooledReferenceBuilder()}});
    // A failed read gives null here, which the callers catch with an ASSERT after their cast.
    return root ? pf::Ref<pf::Object>(root->objectForKey("v")) : nullptr;
}

// The element names inside "original-attributes", in order.
QStringList originalElementNames(const QString& xml)
{
    // The search starts after the first '>', so the enclosing element does not list itself. End
    // tags do not match because '/' is not among the characters allowed after '<'. For example, an
    // alignment element inside the originals adds "alignment" once, from its start tag.
    const QString originals = firstElement(xml, "original-attributes");
    QStringList names;
    const QRegularExpression child(QStringLiteral("<([a-z0-9-]+)[ />]"));
    for (auto it = child.globalMatch(originals.mid(originals.indexOf('>') + 1)); it.hasNext();) {
        const QString name = it.next().captured(1);
        // A name is taken once, however often its element occurs.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

TEST(CharacterInsertionDeletion, TypeNamesAndTheirReading)
{
    // The names are what the archive stores in the type attribute, so they must read back to the
    // same numbers.
    const std::pair<int, const char*> names[] = {{0, "none"}, {1, "insertion"}, {2, "deletion"}};
    for (const auto& [type, name] : names) {
        EXPECT_EQ(VXCharacterInsertionDeletion::characterInsertionDeletionTypeToString(type), name);
        EXPECT_EQ(VXCharacterInsertionDeletion::characterInsertionDeletionTypeFromString(name), type);
    }
    // Reading is exact about case and lenient about failure: "Insertion" and "delete" give 0, the
    // same value as "none", and raise nothing.
    for (const char* other : {"Insertion", "", "delete"})
        EXPECT_EQ(VXCharacterInsertionDeletion::characterInsertionDeletionTypeFromString(other), 0) << other;
    // Writing is strict where reading is lenient: a number without a name raises, so it cannot end
    // up in an archive as some other type.
    try {
        VXCharacterInsertionDeletion::characterInsertionDeletionTypeToString(3);
        FAIL() << "type 3 has no name";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
        EXPECT_EQ(e.reason(), "unknown value for VXCharacterInsertionDeletionType");
    }
}

TEST(CharacterInsertionDeletion, EqualityTakesTheAuthorObjectAndTheContentsButNotTheNextAttributes)
{
    auto dana = author("Dana");
    auto contents = text({{"ab", attrs({{kCharacterMainSizeKey, VXFloat::floatWithNumber(9)}})}});
    // This record has next attributes while the one compared with it below has none. They are
    // equal all the same, and their hashes must agree too, or equal records would fall into
    // different places in a hashed collection.
    auto hidden = insertion(dana.get(), 10, true, contents.get(), attrs({{"alignment", pf::num(1)}}).get());
    EXPECT_TRUE(hidden->isEqual(insertion(dana.get(), 10, true, contents->mutableCopy().get(), nullptr).get()));
    EXPECT_EQ(hidden->hash(), insertion(dana.get(), 10, true, contents.get())->hash());
    // The contents are compared with their attributes: the same letters "ab" without the font size
    // make a different record. A mutable copy with the same text and attributes, as above, is
    // equal.
    EXPECT_FALSE(hidden->isEqual(insertion(dana.get(), 10, true, text({{"ab", nullptr}}).get()).get()));
    EXPECT_FALSE(hidden->isEqual(insertion(dana.get(), 10, false).get()));
    EXPECT_FALSE(hidden->isEqual(insertion(dana.get(), 11, true, contents.get()).get()));

    // An equal author that is another object makes another record; deep
    // equality, which compares texts read from two archives, accepts it.
    auto twin = insertion(author("Dana").get(), 10, true, contents.get());
    EXPECT_FALSE(hidden->isEqual(twin.get()));
    // The second comparison shows the limit of this leniency: an author with another name is a
    // difference for deep equality as well.
    EXPECT_TRUE(hidden->isDeeplyEqualIgnoreStyleIDs(twin.get(), false));
    EXPECT_FALSE(hidden->isDeeplyEqualIgnoreStyleIDs(insertion(author("Omar").get(), 10, true, contents.get()).get(),
                                                     false));

    // The copies keep the change and set or drop what packing adds.
    auto visible = hidden->copyByRemovingContents();
    // Removing the contents also clears the hidden flag and the next attributes, so the result
    // describes text that is back in view. The author stays the very same object, which ordinary
    // equality depends on.
    EXPECT_FALSE(visible->isHidden());
    EXPECT_EQ(visible->contents(), nullptr);
    EXPECT_EQ(visible->nextRangingAttributes(), nullptr);
    EXPECT_EQ(visible->author(), dana.get());
    // Handing the contents back restores a record equal to the first one, although it gets no next
    // attributes this time.
    auto packed = visible->copyBySettingContentsNextRangingAttributes(contents.get(), nullptr);
    EXPECT_TRUE(packed->isEqual(hidden.get()));
    // The text handed in is changed from "ab" to "zb" afterwards. Without a copy, a later edit of
    // that text would alter what the record holds.
    contents->replaceCharactersInRangeWithString(pf::makeRange(0, 1), "z");
    EXPECT_EQ(packed->contents()->string(), "ab") << "the record keeps its own copy";
}

TEST(CharacterInsertionDeletion, ArchiveHoldsTheAttributesInTheirOrderAndNoContents)
{
    auto dana = author("Dana", 3, 2);
    // Every field is filled here, contents and next attributes included, so that their absence
    // from the XML below is a result and not a lack of data. The fraction .125 has an exact binary
    // form, which lets the time stamp be compared without a tolerance.
    auto record = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeDeletion, true, dana.get(), 757382400.125, true,
        text({{"gone", nullptr}}).get(), attrs({{"alignment", pf::num(1)}}).get());
    QString xml;
    auto read = pf::dynamicCast<VXCharacterInsertionDeletion>(recordRoundTrip(record, &xml));
    // The element is compared whole, which fixes the order of its attributes. It closes itself
    // with "/>", so neither the text "gone" nor the alignment can be inside it. The author is
    // given by reference, 'cnga-0'.
    EXPECT_EQ(firstElement(xml, "insertion-deletion"),
              "<insertion-deletion ref='cid-0' type='deletion' is-replace='yes' author='cnga-0' "
              "time-stamp='757382400.125' hidden='yes'/>")
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<change-author ref='cnga-0'")) << "the author is written among the pooled objects";
    // The author is referred to by the record, so its element has to stand earlier in the pool.
    EXPECT_LT(xml.indexOf("<change-author "), xml.indexOf("<insertion-deletion ")) << "authors come first";
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), VXCharacterInsertionDeletionTypeDeletion);
    EXPECT_TRUE(read->isReplace());
    EXPECT_TRUE(read->isHidden()) << "hidden, but its text comes back only when the reader packs it";
    EXPECT_EQ(read->contents(), nullptr);
    EXPECT_EQ(read->timeStamp(), 757382400.125);
    ASSERT_TRUE(read->author());
    // The author is compared by value, since the one read from the archive need not be the object
    // that was written.
    EXPECT_TRUE(read->author()->isEqual(dana.get()));

    // Type 0 is a legal value to write, unlike 3 above, and a time stamp may be negative. The same
    // xml variable is used again, so the checks that follow see only this second archive.
    auto none = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(0, false, dana.get(), -1.5);
    auto readNone = pf::dynamicCast<VXCharacterInsertionDeletion>(recordRoundTrip(none, &xml));
    EXPECT_TRUE(xml.contains("type='none' is-replace='no'")) << xml.toStdString();
    ASSERT_TRUE(readNone);
    EXPECT_FALSE(readNone->isHidden());
    EXPECT_EQ(readNone->timeStamp(), -1.5);
}

TEST(CharacterInsertionDeletion, MissingOrUnknownAttributesReadAsNone)
{
    // The element lacks the author, the time stamp and the replacement flag, and its type is
    // unknown. The root names it by its ref, 'cid-0', just as a written archive would. Reading
    // must still yield a record, with defaults in place of what is absent.
    auto root = unarchivedChangesXML(changesArchive("<insertion-deletion ref='cid-0' type='moved' hidden='true'/>",
                                                    "<v>cid-0</v>"),
                                     {{"v", VXXMLPooledReferenceBuilder()}});
    ASSERT_TRUE(root);
    auto* read = pf::as<VXCharacterInsertionDeletion>(root->objectForKey("v"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), 0);
    EXPECT_FALSE(read->isHidden()) << "only \"yes\" is true";
    EXPECT_EQ(read->timeStamp(), 0);
    EXPECT_EQ(read->author(), nullptr);
}

TEST(AttributesChange, EachKindKeepsItsOwnAttributesUnderItsOwnNames)
{
    // One dictionary mixes attributes of several kinds, so each kind has something to pick and
    // something to leave. The insertion record belongs to none of the kinds tried below and must
    // not turn up in any of them.
    auto full = attrs({{kCharacterMainSizeKey, pf::num(14.5)},
                       {kCharacterColorKey, VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1)},
                       {xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3))},
                       {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())},
                       {kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(2))},
                       {kListStartAt(1), pf::num(4)},
                       {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight())},
                       {kColumnGutterWidthOverride, VXFloat::floatWithNumber(20)},
                       {kCharacterInsertionKey, insertion(author("Omar").get(), 1)}});
    // The kind is held by reference, because the check after reading compares its address and not
    // its content.
    struct Case {
        const VXAttributesChange::Kind& kind;
        const char* tag;
        QStringList keys;       // the originals it keeps
        QStringList xmlNames;   // as written, in order
    };
    // The list level counts as a paragraph attribute, while the start number of a level is a list
    // attribute. The level is part of the written name: the start of level 1 becomes
    // "level-1-start". Page changes are left to a test of their own, as their originals can be
    // converted on reading.
    const Case cases[] = {
        {VXCharacterAttributesChange::changeKind(), "character-attributes-change",
         {kCharacterMainSizeKey, kCharacterColorKey}, {"main-font-size", "char-color"}},
        {VXParagraphAttributesChange::changeKind(), "paragraph-attributes-change",
         {xml_direction, xml_alignment, kListLevel}, {"direction", "alignment", "list-level"}},
        {VXListAttributesChange::changeKind(), "list-attributes-change", {kListStartAt(1)}, {"level-1-start"}},
        {VXSectionAttributesChange::changeKind(), "section-attributes-change", {kColumnOrderKey, kColumnGutterWidthOverride},
         {"column-order", "gutter-width"}},
    };
    auto dana = author("Dana", 1, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The initializer for full attributes takes everything found on the text and keeps only
        // what belongs to the kind. The one without "Full" in its name, used in other tests, takes
        // originals already chosen.
        auto record = VXAttributesChange::initWithKindAuthorTimeStampOriginalFullAttributes(c.kind, dana.get(), 12.25,
                                                                                            full.get());
        QStringList kept;
        for (const auto& entry : *record->originalAttributes())
            kept << pf::stringValue(entry.key);
        // Both lists are sorted before they are compared, so the check does not depend on the
        // order in which the dictionary yields its entries.
        std::sort(kept.begin(), kept.end());
        QStringList expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected);

        QString xml;
        auto read = pf::dynamicCast<VXAttributesChange>(recordRoundTrip(record, &xml));
        const QString element = firstElement(xml, c.tag);
        // The start tag ends in '>' rather than "/>", because the originals follow as child
        // elements. The prefix of the ref is asked of the kind, so each kind has references that
        // tell it apart in the pool.
        EXPECT_TRUE(element.startsWith(QStringLiteral("<%1 ref='%2-0' author='cnga-0' time-stamp='12.25'>")
                                           .arg(c.tag, VXAttributesChange::pooledObjectPrefixForKind(c.kind))))
            << element.toStdString();
        // Sorting both sides makes this a check of which names are written, not of their order.
        QStringList names = originalElementNames(element);
        std::sort(names.begin(), names.end());
        QStringList expectedNames = c.xmlNames;
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(names, expectedNames) << element.toStdString();
        ASSERT_TRUE(read);
        // Each kind is one shared object, so equal addresses mean that the reader recognised the
        // element as the right kind.
        EXPECT_EQ(&read->kind(), &c.kind);
        // The values have to survive as well as their names: the record read back must equal the
        // written one, and both descriptions are printed if it does not.
        EXPECT_TRUE(read->isEqual(record.get())) << read->description().toStdString() << "\n" << record->description().toStdString();
    }
}

TEST(AttributesChange, CopyingForAnotherAuthorKeepsKindAndOriginals)
{
    auto originals = attrs({{xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(1))}});
    auto first = VXParagraphAttributesChange::initWithAuthorTimeStampOriginalAttributes(author("Dana").get(), 1,
                                                                                       originals.get());
    auto omar = author("Omar");
    // The copy is made through a method that knows no kind from its arguments, so the class of the
    // result has to come from the record itself.
    auto copy = first->copyBySettingAuthorTimeStamp(omar.get(), 2);
    EXPECT_TRUE(pf::as<VXParagraphAttributesChange>(copy));
    EXPECT_EQ(copy->author(), omar.get());
    EXPECT_EQ(copy->timeStamp(), 2);
    EXPECT_TRUE(copy->originalAttributes()->isEqual(originals.get()));

    // Records of two kinds with the same originals are different records.
    auto list = VXListAttributesChange::initWithAuthorTimeStampOriginalAttributes(author("Dana").get(), 1,
                                                                                 originals.get());
    // This comparison passes over the kind; only isEqual also requires it to match. The two
    // records were given separate author objects for "Dana", so equality of attribute changes
    // accepts equal authors, whereas insertion and deletion records ask for the same author
    // object.
    EXPECT_TRUE(first->isEqualToAttributesChange(list.get()));
    EXPECT_FALSE(first->isEqual(list.get()));
}

TEST(AttributesChange, TheAbstractKindAnswersNothing)
{
    const VXAttributesChange::Kind& base = VXAttributesChange::abstractKind();
    // Takes each call as a closure, so that one helper can check both the name and the exact
    // reason of the exception. ADD_FAILURE records a missing exception and lets the remaining
    // calls still be tried.
    auto expectRaise = [](const std::function<void()>& call, const QString& reason) {
        try {
            call();
            ADD_FAILURE() << "no exception for " << reason.toStdString();
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
            EXPECT_EQ(e.reason(), reason);
        }
    };
    expectRaise([&] { VXAttributesChange::extractOriginalAttributesForKind(base, attrs({}).get()); },
                "VXAttributesChange extractOriginalAttributes not implemented by subclass");
    expectRaise([&] { VXAttributesChange::pooledObjectTagForKind(base); },
                "VXAttributesChange pooledObjectTag not implemented by subclass");
    expectRaise([&] { VXAttributesChange::pooledObjectPrefixForKind(base); },
                "VXAttributesChange pooledObjectPrefix not implemented by subclass");
    expectRaise([&] { VXAttributesChange::internalToXMLMappingForKind(base); },
                "VXAttributesChange internalToXMLMapping not implemented by subclass");
    expectRaise([&] { VXAttributesChange::xmlToInternalMappingForKind(base); },
                "VXAttributesChange xmlToInternalMapping not implemented by subclass");
    // The reason names attributeXMLBuilders and not the function called here. The text is compared
    // whole, so it has to stay as it is.
    expectRaise([&] { VXAttributesChange::pooledObjectXMLBuilderForKind(base); },
                "VXAttributesChange attributeXMLBuilders not implemented by subclass");
    auto unchanged = attrs({{"x", pf::num(1)}});
    // Conversion is the one question the abstract kind does answer: it returns the dictionary it
    // was given, the same object, even for an old version such as 3. A kind that needs no
    // conversion can rely on that.
    EXPECT_EQ(VXAttributesChange::convertArchivedAttributesForKind(base, unchanged.get(), 3).get(), unchanged.get());
}

TEST(PageAttributesChange, OriginalsOfOldArchivesAreConverted)
{
    auto originals = attrs({{kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())},
                            {kPageStyleTypeOverride_deprecated, pf::Ref<pf::Object>(VXPageStyleType::pageStyleTypeWithValue(1))},
                            {kCharacterMainSizeKey, VXFloat::floatWithNumber(3)}});
    // The initializer for full attributes filters: three entries go in and one is kept. It
    // therefore cannot be used to build the old form of the originals needed below.
    EXPECT_EQ(VXPageAttributesChange::initWithAuthorTimeStampOriginalFullAttributes(author("Dana").get(), 5,
                                                                                  originals.get())
                  ->originalAttributes()
                  ->count(),
              1u)
        << "only the page attributes of text are kept";
    // Older archives hold overrides that text no longer carries.
    auto record = VXPageAttributesChange::initWithAuthorTimeStampOriginalAttributes(author("Dana").get(), 5,
                                                                                  originals.get());
    QString xml;
    auto current = pf::dynamicCast<VXPageAttributesChange>(recordRoundTrip(record, &xml));
    ASSERT_TRUE(current) << xml.toStdString();
    EXPECT_TRUE(firstElement(xml, "page-attributes-change").startsWith("<page-attributes-change ref='pgac-0'"));
    // The archive is written with the current version, so the deprecated override passes through
    // the writer and the reader untouched. This is the baseline for the altered versions that
    // follow.
    EXPECT_TRUE(current->originalAttributes()->objectForKey(kPageStyleTypeOverride_deprecated))
        << "version 16 and later are taken as written";

    struct Version {
        int writerVersion;
        bool converted;
    };
    // These are the two sides of the limit: 15 is the last version that is converted and 16 the
    // first that is not.
    for (const Version v : {Version{15, true}, Version{16, false}}) {
        QString old = xml;
        // Only the version in the text is changed, and everything else stays as written. The
        // search expects exactly '24'. If the archiver wrote another number, nothing would be
        // replaced, the archive would be read as current, and the row for 15 would fail.
        old.replace("writer-version='24'", QStringLiteral("writer-version='%1'").arg(v.writerVersion));
        auto root = unarchivedChangesXML(old, {{"v", VXXMLPooledReferenceBuilder()}});
        ASSERT_TRUE(root) << v.writerVersion;
        auto* read = pf::as<VXPageAttributesChange>(root->objectForKey("v"));
        ASSERT_TRUE(read);
        // Conversion removes the deprecated override; without it the override is still there.
        // Comparing with null first gives a truth value that can be held against the expectation
        // for the version.
        EXPECT_EQ(read->originalAttributes()->objectForKey(kPageStyleTypeOverride_deprecated) == nullptr, v.converted)
            << v.writerVersion;
        // Conversion also puts a new override in place of the old one. For version 15, style type
        // 1 turns into "different odd and even pages" set to yes. The comparison is by pointer and
        // so relies on yes being one shared object.
        EXPECT_EQ(read->originalAttributes()->objectForKey(kDifferentOddAndEvenPagesOverride) == VXBool::yes(),
                  v.converted)
            << v.writerVersion;
    }

    // Originals without a page style cannot be converted and stay as read.
    auto styleless = attrs({{kPageStyleTypeOverride_deprecated, pf::Ref<pf::Object>(VXPageStyleType::pageStyleTypeWithValue(1))}});
    // The method is called directly with version 15, which would otherwise convert. With no page
    // style among the originals it leaves the deprecated override where it is.
    EXPECT_TRUE(VXPageAttributesChange::convertArchivedAttributesFromArchiveFormatVersion(styleless.get(), 15)
                    ->isEqual(styleless.get()));
}
