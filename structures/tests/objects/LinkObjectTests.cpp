// Hyperlinks, comments, bookmarks, dates and live locators: the texts they
// stand for in the text, their XML, and the operations of the commands that
// make them.

#include "structures/tests/objects/ObjectsTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "attributes/values/VXTag.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <QLocale>
#include <QTimeZone>

namespace {

// Round trip through the document format, which pools change authors.
std::pair<QString, pf::Ref<pf::Dictionary>> linkRoundTrip(const pf::Dictionary* root, const VXXMLBuilderMap& builders)
{
    // The dictionary is written to a package and the same package is read back, so the returned
    // XML is exactly what the returned objects came from. Each key of the root is read with the
    // builder given under that key.
    auto package = VXDocumentFormatArchivedFileWrapper(root);
    const QString xml = QString::fromUtf8(package->fileWrappers().at("main.xml")->regularFileContents());
    pf::Ref<pf::Error> error;
    auto read = pf::dynamicCast<pf::Dictionary>(objectsReadPackage(package.get(), builders, &error));
    // A fatal check is not possible in a function that returns a value, so callers have to test
    // the dictionary themselves before using it.
    EXPECT_TRUE(read) << (error ? error->localizedDescription().toStdString() : "");
    return {xml, read};
}

// Each call makes a separate author, but the color, the number 7 and the visibility are fixed. Two
// calls with the same name therefore give equal authors in different objects, which the pooling
// test relies on.
pf::Ref<VXChangeAuthor> linkAuthor(const QString& name)
{
    return VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(name, VXAuthorColor::authorColorWithValue(2), 7, true);
}

// The size works as a tracer: giving each text a different one shows from which text a result took
// its attributes.
pf::Ref<pf::Dictionary> linkCharacterAttributes(double size)
{
    return pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
                                           {kCharacterMainSizeKey, pf::numDouble(size)}});
}

} // namespace

TEST(Hyperlink, ModelStringIsAsLongAsTheRenderedText)
{
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create("abc", linkCharacterAttributes(14)).get(), "https://example.org", true, 0);
    // The text around the link has size 9 and the link's own text has 14, so the two sources can
    // be told apart below.
    auto around = pf::MutableDictionary::create();
    around->addEntriesFromDictionary(linkCharacterAttributes(9).get());
    around->setObjectForKey(pf::str("old citation"), kInlineExternalCitationKey);
    around->setObjectForKey(pf::str("insertion"), kCharacterInsertionKey);
    around->setObjectForKey(pf::str("comments"), kAnnotationsKey);
    around->setObjectForKey(pf::str("marker"), kMarkerKey);
    auto model = link->modelString(around.get());
    // One placeholder for each rendered character: three for "abc" and one for the symbol that
    // ends the link.
    EXPECT_EQ(model->string(), QString(4, QChar(0xF702)));
    pf::Range run;
    pf::Dictionary* attributes = model->attributesAtIndex(0, &run);
    // All four placeholders form a single run, so the attributes read at index 0 hold for the
    // whole link.
    EXPECT_EQ(run.length, 4u);
    EXPECT_EQ(attributes->objectForKey(kHyperlinkKey), link.get());
    EXPECT_EQ(pf::doubleValue(attributes->objectForKey(kCharacterMainSizeKey)), 14) << "the display text's attributes";
    // A citation already at that place is dropped, while change records and comments are carried
    // over.
    EXPECT_EQ(attributes->objectForKey(kInlineExternalCitationKey), nullptr);
    EXPECT_EQ(pf::stringValue(attributes->objectForKey(kCharacterInsertionKey)), "insertion");
    EXPECT_EQ(pf::stringValue(attributes->objectForKey(kAnnotationsKey)), "comments");

    auto empty = link->hyperlinkBySettingDisplayText(pf::AttributedString::create().get());
    EXPECT_EQ(empty->identification(), link->identification());
    // Even without display text one placeholder is left for the symbol, so the link does not
    // vanish from the text.
    EXPECT_EQ(empty->modelString(around.get())->length(), 1u);
    // With no display text to take attributes from, the size comes from the surrounding text: 9.
    EXPECT_EQ(pf::doubleValue(empty->modelString(around.get())->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr)), 9);
    // An empty link is shown by a different symbol from the one that follows a text.
    EXPECT_EQ(empty->renderedString()->string(), QString(QChar(0xF41A)));

    auto rendered = link->renderedString();
    EXPECT_EQ(rendered->string(), "abc" + QString(QChar(0xF41B)));
    // Index 3 is the symbol after "abc". It takes the size of the display text, so it matches the
    // letters before it.
    EXPECT_EQ(pf::doubleValue(rendered->attributeAtIndex(kCharacterMainSizeKey, 3, nullptr)), 14);
    // The way back: the closing symbol is removed again and the link keeps its identification.
    // Otherwise each edit would add another symbol to the text.
    auto back = link->hyperlinkBySettingRenderedString(rendered.get());
    EXPECT_EQ(back->displayText()->string(), "abc");
    EXPECT_EQ(back->identification(), link->identification());
    // Passing 0 asks for a new identification, so two links made that way differ.
    EXPECT_NE(VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(nullptr, "", false, 0)->identification(),
              link->identification());
}

TEST(Hyperlink, MadeFromASelection)
{
    auto other = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create("the site").get(), "https://a.example", true, 0);
    auto selection = pf::MutableAttributedString::create("  Visit ", linkCharacterAttributes(11));
    // Puts the other link into the selection as placeholders, the way it stands in the document
    // text.
    selection->appendAttributedString(other->modelString(linkCharacterAttributes(11).get()).get());
    // Adds the characters that must not reach a link's text: an object placeholder, a paragraph
    // break and a control character at the end. Two addresses are included to show which one is
    // chosen.
    selection->appendAttributedString(
        pf::AttributedString::create(QString(QChar(0xFFFC)) + " at https://www.example.org/a?b=1\rsoon or www.example.net\x03").get());
    auto link = VXHyperlink::hyperlinkWithTarsinAttributedString(selection.get());
    // The outer spaces are trimmed, the inner link is replaced by its display text, the object
    // placeholder and the control character disappear, and the paragraph break becomes a space.
    EXPECT_EQ(link->displayText()->string(), "Visit the site at https://www.example.org/a?b=1 soon or www.example.net");
    EXPECT_EQ(link->urlString(), "https://www.example.org/a?b=1");
    EXPECT_TRUE(link->displayAsLink());
    // Index 10 lies in "site", the part that came from the inner link. That link's text had no
    // size, so 11 comes from the attributes its placeholders were given.
    EXPECT_EQ(pf::doubleValue(link->displayText()->attributeAtIndex(kCharacterMainSizeKey, 10, nullptr)), 11);
    EXPECT_EQ(VXHyperlink::hyperlinkWithTarsinAttributedString(pf::AttributedString::create("mail www.example.net").get())
                  ->urlString(),
              "http://www.example.net");

    // Words without an address become the display text, and the address stays empty for the user
    // to fill in.
    auto noAddress = VXHyperlink::hyperlinkWithTarsinAttributedString(pf::AttributedString::create("plain words").get());
    EXPECT_EQ(noAddress->displayText()->string(), "plain words");
    EXPECT_EQ(noAddress->urlString(), "");
    // Only white space is selected, so nothing is left after trimming. In this case the address is
    // the preset one and not an empty string, unlike for plain words.
    auto blank = VXHyperlink::hyperlinkWithTarsinAttributedString(pf::AttributedString::create(" \t\r ").get());
    EXPECT_EQ(blank->displayText()->length(), 0u);
    EXPECT_EQ(blank->urlString(), VXMakerWebSiteAddress);
}

TEST(Hyperlink, RoundTripsItsDisplayTextAndFlag)
{
    // The ampersand and the angle brackets make sure that the text and the address are escaped
    // when written and restored when read.
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create("Tarsin & co", linkCharacterAttributes(12)).get(), "https://example.org/?a=1&b=<2>",
        false, 0);
    auto trip = objectsRoundTrip(link.get(), VXHyperlink::xmlBuilder());
    ASSERT_TRUE(trip.value);
    auto read = pf::dynamicCast<VXHyperlink>(trip.value);
    EXPECT_TRUE(link->isDeeplyEqualIgnoreStyleIDs(read.get(), false));
    // The identification is not part of the stored form: a link that is read gets a new one, and
    // the deep comparison does not look at it.
    EXPECT_NE(read->identification(), link->identification());
    objectsExpectResavedIdentically(trip);
    const QString xml = QString::fromUtf8(trip.mainXML());
    EXPECT_TRUE(xml.contains("<v display-as-link='no'><display-text>"));
    EXPECT_TRUE(xml.contains("<url-string>https://example.org/?a=1&amp;b=&lt;2&gt;</url-string>"));
    // Reading accepts "yes" in upper or mixed case. Other spellings of true, such as "true" and
    // "1", count as no.
    for (const auto& [stored, expected] : {std::pair{"YES", true}, {"Yes", true}, {"true", false}, {"1", false}}) {
        auto flagged = pf::dynamicCast<VXHyperlink>(objectsReadXML(
            QStringLiteral("<v display-as-link='%1'><url-string>u</url-string></v>").arg(stored), VXHyperlink::xmlBuilder()));
        ASSERT_TRUE(flagged);
        EXPECT_EQ(flagged->displayAsLink(), expected) << stored;
    }
}

TEST(Annotation, PooledWithTheirAuthorsAndNewIdentifiers)
{
    auto author = linkAuthor("Dana");
    // Comments are written without style references: their text is plain.
    auto first = VXAnnotation::initWithAuthorTimeStampContent(
        author, 787000000.25, pf::AttributedString::create("Check this\rand that" + eotString()).get());
    // The author is a second object with the same values, and the time stamp is earlier than that
    // of the first comment. Both matter for the checks below.
    auto second = VXAnnotation::initWithAuthorTimeStampContent(linkAuthor("Dana"), 1.5,
                                                              objectsParagraphText("Same words").get());
    auto third = VXAnnotation::initWithAuthorTimeStampContent(author, 2, objectsParagraphText("Same words").get());
    // Identifiers rise in the order in which comments are made.
    EXPECT_LT(first->annotationID(), second->annotationID());
    // Comments are ordered by identifier and not by time: the first one comes before the second
    // although its time stamp is far later.
    EXPECT_EQ(first->compareToAnnotation(second.get()), -1);
    EXPECT_EQ(second->compareToAnnotation(first.get()), 1);
    EXPECT_EQ(first->annotationIDString(), QString::number(first->annotationID()));
    EXPECT_FALSE(second->isEqual(third.get())) << "two comments with the same words stay two";
    // New contents keep the identifier, so the edited comment still counts as the same one.
    auto edited = first->annotationBySettingContent(objectsParagraphText("Changed").get());
    EXPECT_EQ(edited->annotationID(), first->annotationID());

    // The first comment is entered twice, under "a" and "d", to show that it is written once and
    // referred to twice.
    auto root = pf::Dictionary::withStringKeys(
        {{"a", first}, {"b", second}, {"c", third}, {"d", first}});
    auto [xml, read] = linkRoundTrip(root.get(), {{"a", VXAnnotation::xmlBuilder()}, {"b", VXAnnotation::xmlBuilder()},
                                                  {"c", VXAnnotation::xmlBuilder()}, {"d", VXAnnotation::xmlBuilder()}});
    // linkRoundTrip reports a failed read but goes on, so the dictionary has to be checked here.
    ASSERT_TRUE(read);
    // Only references stand in the root. The second and third comment get entries of their own
    // despite their equal words, while "d" points to the entry of "a".
    EXPECT_TRUE(xml.contains("<a>an-0</a><b>an-1</b><c>an-2</c><d>an-0</d>"));
    EXPECT_TRUE(xml.contains("<change-author ref='cnga-0'"));
    // Two author objects were used, but they are equal and share one entry, so no second reference
    // may appear.
    EXPECT_FALSE(xml.contains("cnga-1"));
    EXPECT_TRUE(xml.contains("<annotation ref='an-0' author='cnga-0' time-stamp='787000000.25'>"));
    auto a = pf::dynamicCast<VXAnnotation>(pf::Ref<pf::Object>(read->objectForKey("a")));
    auto c = pf::dynamicCast<VXAnnotation>(pf::Ref<pf::Object>(read->objectForKey("c")));
    ASSERT_TRUE(a && c);
    EXPECT_EQ(read->objectForKey("d"), a.get()) << "one comment, one object";
    // After reading, both comments point to the same author object, although one entry served two
    // authors before. The next line rules out that the two are equal just because both are null.
    EXPECT_EQ(a->author(), c->author());
    ASSERT_TRUE(a->author());
    EXPECT_EQ(a->author()->name(), "Dana");
    // The fraction .25 can be stored exactly as a double, so an exact comparison is possible after
    // the trip through text.
    EXPECT_EQ(a->timeStamp(), 787000000.25);
    EXPECT_EQ(a->content()->string(), first->content()->string());
    // The third comment was the last one made here, so anything above its identifier was assigned
    // during reading.
    EXPECT_GT(a->annotationID(), third->annotationID()) << "read comments take new identifiers";
    EXPECT_NE(a->annotationID(), c->annotationID());
}

TEST(Bookmark, WritesOnlyWhatItHasAndKeepsItsMarker)
{
    auto plain = VXBookmark::bookmarkWithTargetID("chapter-2");
    const QString plainXML = QString::fromUtf8(objectsMainXML(plain.get()));
    // Comment and tags are left out when they are empty, so the element has a single attribute.
    EXPECT_TRUE(plainXML.contains("<v target-id='chapter-2'/>"));
    auto read = pf::dynamicCast<VXBookmark>(objectsRoundTrip(plain.get(), VXBookmark::xmlBuilder()).value);
    ASSERT_TRUE(read);
    // The attributes that were left out come back as an empty comment and an empty tag set, not as
    // null, so callers can use them without a check.
    EXPECT_EQ(read->comment()->content(), "");
    EXPECT_EQ(read->tags()->tags()->count(), 0u);
    // The runtime identification is not stored. It differs after reading, yet the deep comparison
    // still finds the two bookmarks equal.
    EXPECT_NE(read->runtimeIdentification(), plain->runtimeIdentification());
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(plain.get(), false));

    auto tags = VXTagSet::tagSetWithTags(pf::Array::withObjects({VXTag::tagWithValue("draft"), VXTag::tagWithValue("Sea")}).get());
    auto full = VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(
        "harbour", VXMetadataComment::metadataCommentWithContent("Revisit the Harbour scene"), tags, 0);
    auto trip = objectsRoundTrip(full.get(), VXBookmark::xmlBuilder());
    ASSERT_TRUE(trip.value);
    EXPECT_TRUE(full->isDeeplyEqualIgnoreStyleIDs(trip.value.get(), false));
    // Comment and tags are pooled like other shared values, so the bookmark holds references and
    // not the words themselves.
    EXPECT_TRUE(QString::fromUtf8(trip.mainXML()).contains("<v target-id='harbour' comment='mdc-0' tags='ts-0'/>"));
    // A new target keeps the runtime identification and the comment, so it still counts as the
    // same bookmark.
    auto renamed = full->bookmarkWithNewXrefTargetID("port");
    EXPECT_EQ(renamed->runtimeIdentification(), full->runtimeIdentification());
    EXPECT_EQ(renamed->comment(), full->comment());

    auto red = VXMarkerType::markerTypeWithValue(2);
    auto around = pf::Dictionary::withStringKeys({{kMarkerKey, pf::Ref<pf::Object>(red)},
                                                  {kInlineDateKey, pf::str("a date")},
                                                  {kAnnotationsKey, pf::str("comments")}});
    auto model = full->modelString(around.get());
    EXPECT_EQ(model->string(), QString(QChar(0xF6FB)));
    // The bookmark takes over the marker of the surrounding text.
    EXPECT_EQ(model->attributeAtIndex(kMarkerKey, 0, nullptr), red);
    EXPECT_EQ(model->attributeAtIndex(kInlineBookmarkKey, 0, nullptr), full.get());
    // One placeholder stands for one inline object, so the date at that place must not come along;
    // comments may.
    EXPECT_EQ(model->attributeAtIndex(kInlineDateKey, 0, nullptr), nullptr);
    EXPECT_NE(model->attributeAtIndex(kAnnotationsKey, 0, nullptr), nullptr);
    // Marker type 0 stands for no marker. Set on the bookmark, it takes precedence over the one in
    // the surrounding text, and the key is missing altogether.
    auto unmarked = full->wrapWithMarker(VXMarkerType::markerTypeWithValue(0))->modelString(around.get());
    EXPECT_EQ(unmarked->attributeAtIndex(kMarkerKey, 0, nullptr), nullptr);

    auto seaFilter = VXTagSet::tagSetWithTags(pf::Array::withObjects({VXTag::tagWithValue("Sea")}).get());
    auto markers = pf::Set::withObjects({pf::Ref<pf::Object>(red)});
    // These words occur in the comment but not in the target ID, so the comment must have been
    // searched, and without regard to case.
    EXPECT_TRUE(full->evaluateTextFilterTagFilterMarkerFilterMarker("HARBOUR SCENE", nullptr, nullptr, nullptr));
    // All filters have to pass: "harb" is in the target, "Sea" is one of the two tags, and the
    // marker passed in is in the set.
    EXPECT_TRUE(full->evaluateTextFilterTagFilterMarkerFilterMarker("harb", seaFilter.get(), markers.get(), red));
    // The same filters fail once no marker is passed in, which shows that the marker filter is
    // applied to the argument.
    EXPECT_FALSE(full->evaluateTextFilterTagFilterMarkerFilterMarker("harb", seaFilter.get(), markers.get(), nullptr));
    EXPECT_FALSE(plain->evaluateTextFilterTagFilterMarkerFilterMarker("", seaFilter.get(), nullptr, nullptr));
    EXPECT_FALSE(full->evaluateTextFilterTagFilterMarkerFilterMarker("dock", nullptr, nullptr, nullptr));
}

TEST(InlineDate, TypesPatternsAndOlderFormats)
{
    // Names of days and months and the long pattern depend on the default locale, so it is fixed
    // for this test and set back at the end. The setting holds for the whole process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // An unknown name such as "opening" and an empty one are read as 0, the same as "none".
    for (const auto& [name, type] : {std::pair{"document-creation-date", 1}, {"document-opening-date", 2}, {"none", 0},
                                     {"opening", 0}, {"", 0}}) {
        auto date = pf::dynamicCast<VXInlineDate>(
            objectsReadXML(QStringLiteral("<v type='%1' format-string='d MMM y'/>").arg(name), VXInlineDate::xmlBuilder()));
        ASSERT_TRUE(date);
        EXPECT_EQ(date->dateType(), type) << name;
    }
    // The reverse holds when writing: a number without a name becomes "none".
    EXPECT_EQ(VXInlineDate::dateTypeToString(7), "none");

    const QString longDate = VXInlineDate::formatStringForLongDate();
    EXPECT_EQ(longDate, "EEEE, MMMM d, y");
    // Old patterns use percent signs. Known ones are replaced by the current pattern for the same
    // kind of date: long, short or time.
    EXPECT_EQ(VXInlineDate::convertOldDateFormatStringIfNeeded("%A, %B %e, %Y"), longDate);
    EXPECT_EQ(VXInlineDate::convertOldDateFormatStringIfNeeded("%e/%m/%y"), VXInlineDate::formatStringForShortDate());
    EXPECT_EQ(VXInlineDate::convertOldDateFormatStringIfNeeded("%1I:%M %p"), VXInlineDate::formatStringForTime());
    // An old pattern with no counterpart is left alone, as is one that is already in the current
    // form.
    EXPECT_EQ(VXInlineDate::convertOldDateFormatStringIfNeeded("%Y"), "%Y");
    EXPECT_EQ(VXInlineDate::convertOldDateFormatStringIfNeeded("d MMM"), "d MMM");

    // A fixed moment in UTC keeps the results independent of the clock and the time zone of the
    // machine.
    const QDateTime when(QDate(2026, 12, 18), QTime(15, 5, 9), QTimeZone::utc());
    // The patterns cover names in long and short form, numbers with and without a leading zero,
    // and the 12-hour clock, where 15 becomes 3 PM. Text in single quotes is copied as it stands,
    // and a doubled quote inside it gives one apostrophe.
    const std::pair<const char*, const char*> patterns[] = {
        {"EEEE, MMMM d, y", "Friday, December 18, 2026"},
        {"EEE d MMM yy", "Fri 18 Dec 26"},
        {"'Day' d 'of' M, h:mm a", "Day 18 of 12, 3:05 PM"},
        {"HH:mm:ss 'o''clock'", "15:05:09 o'clock"},
        {"yyyy-MM-dd", "2026-12-18"},
    };
    for (const auto& [pattern, shown] : patterns)
        EXPECT_EQ(VXInlineDate::stringForDateFormat(when, pattern), shown) << pattern;
    // Conversion already happens when the date is made, so the object and its XML hold only the
    // current pattern and the old one is not written back.
    auto date = VXInlineDate::initWithDateTypeFormatString(2, "%A");
    EXPECT_EQ(date->formatString(), longDate);
    EXPECT_EQ(date->getStringForDate(when), "Friday, December 18, 2026");
    auto trip = objectsRoundTrip(date.get(), VXInlineDate::xmlBuilder());
    EXPECT_TRUE(date->isDeeplyEqualIgnoreStyleIDs(trip.value.get(), false));
    EXPECT_TRUE(QString::fromUtf8(trip.mainXML()).contains("<v type='document-opening-date' format-string='EEEE, MMMM d, y'/>"));
    auto model = date->modelString(pf::Dictionary::withStringKeys({{kInlineBookmarkKey, pf::str("b")}}).get());
    EXPECT_EQ(model->string(), QString(QChar(0xF6FC)));
    // A bookmark at the place of insertion is dropped, just as a bookmark drops a date.
    EXPECT_EQ(model->attributeAtIndex(kInlineBookmarkKey, 0, nullptr), nullptr);
    EXPECT_EQ(model->attributeAtIndex(kInlineDateKey, 0, nullptr), date.get());
    QLocale::setDefault(QLocale::c());
}

TEST(LiveLocator, OnePlaceholderPerCharacterAndItsTextInXML)
{
    auto locator = VXLiveLocator::initWithDisplayTextTargetIdentifier("12–14", "ir-7");
    auto around = pf::Dictionary::withStringKeys({{kAnnotationsKey, pf::str("comments")}});
    auto model = locator->modelString(around.get());
    // The text has five characters, the dash counting as one, so five placeholders stand for it.
    EXPECT_EQ(model->string(), QString(5, QChar(0xF705)));
    // Index 4 is the last placeholder; the locator must be attached there too and not just to the
    // first.
    EXPECT_EQ(model->attributeAtIndex(xml_live_locator, 4, nullptr), locator.get());
    EXPECT_NE(model->attributeAtIndex(kAnnotationsKey, 0, nullptr), nullptr);
    // An empty text gives no placeholder at all, unlike an empty hyperlink, which keeps one for
    // its symbol.
    EXPECT_EQ(VXLiveLocator::initWithDisplayTextTargetIdentifier("", "x")->modelString(around.get())->length(), 0u);
    auto trip = objectsRoundTrip(locator.get(), VXLiveLocator::xmlBuilder());
    EXPECT_TRUE(locator->isDeeplyEqualIgnoreStyleIDs(trip.value.get(), false));
    // The display text is the content of the element and not an attribute, so the dash must
    // survive as UTF-8.
    EXPECT_TRUE(QString::fromUtf8(trip.mainXML()).contains("<v target-id='ir-7'>12–14</v>"));
    auto empty = pf::dynamicCast<VXLiveLocator>(objectsReadXML("<v target-id='t'/>", VXLiveLocator::xmlBuilder()));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->displayText(), "");
    // An element without content must give an empty string and not a null one, a difference the
    // comparison above does not show.
    EXPECT_FALSE(empty->displayText().isNull());
}
