// Section styles with line numbering, and page styles with their spread
// parts, background images, margins, overrides and the conversion of older
// elements and overrides.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

namespace {

// Adds nothing to StyleTest. The type exists so that the section tests run and are reported as a
// suite of their own.
class StyleSectionTest : public StyleTest {};
} // namespace

// Also an empty extension of StyleTest, but declared outside the unnamed namespaces, so its name
// has external linkage. Another test source linked into the same program must not define a
// different class with this name. The tests below use it from inside the unnamed namespace and,
// for the last one, from outside.
class StylePageTest : public StyleTest {};

namespace {

TEST_F(StyleSectionTest, NewSectionStyleDefaults)
{
    auto style = VXSectionStyle::initWithSectionStyleName(QStringLiteral("Two"));
    EXPECT_EQ(style->columnCount()->intValue(), 1);
    EXPECT_EQ(style->balanceColumns(), VXBool::yes());
    EXPECT_EQ(style->gutterWidth()->number(), 11.0);
    EXPECT_EQ(style->gutterLineType()->value(), 0);
    EXPECT_FALSE(style->backgroundColor()->isDrawn());
    // A style without line numbering still has a VXLineNumbering object; what is null is the
    // attributes it holds. Code that asks whether lines are numbered has to test attributes(), not
    // the holder.
    EXPECT_EQ(style->lineNumbering()->attributes(), nullptr);
    const QString other = VXStyleSet::generateUniqueStyleSetID();
    // Five characters is the length of a prefix such as "VXSS-", so this compares the fixed part
    // and leaves out the unique tail. The next check shows that two generated identifiers still
    // differ as a whole.
    EXPECT_EQ(style->styleID().left(5), other.left(5)) << "section styles and style sets share the prefix";
    EXPECT_NE(style->styleID(), other);
}

TEST_F(StyleSectionTest, ArchiveFormHasThirteenChildrenInOrder)
{
    auto style = VXSectionStyle::initWithSectionStyleName(QStringLiteral("Two"));
    style->setColumnCount(pf::num(2).get());
    const QString xml = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", pf::Ref<pf::Object>(style)}}).get());
    // The root entry "v" holds just a reference; the style itself is written once among the pooled
    // objects as ss-0, so the children are looked up there.
    const QString pooled = elementText(xml, QStringLiteral("section-style ref='ss-0'"));
    // The list fixes both the names and their order. A new child, a renamed one or a changed order
    // fails here, although the round trip below might still pass.
    EXPECT_EQ(childElementNames(pooled),
              (QStringList{"name", "unique-id", "column-count", "balance-columns", "gutter-width", "gutter-line-type",
                           "gutter-line-color", "gutter-line-width", "gutter-line-top", "gutter-line-bottom",
                           "background-color", "space-above-column", "line-numbering"}));
    // Null line numbering attributes are written as an empty element and not left out, so the
    // child count stays the same with and without numbering.
    EXPECT_EQ(elementText(pooled, QStringLiteral("line-numbering")), QStringLiteral("<line-numbering/>"));
    auto read = pf::dynamicCast<VXSectionStyle>(styleRoundTrip(style, VXSectionStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    // The two false arguments mean that neither the name nor the identifier is ignored. The style
    // read back must therefore agree in both as well as in its values, among them the column count
    // of 2 that differs from the default of 1.
    EXPECT_TRUE(read->isEqualToSectionStyleIgnoreNameIgnoreID(style.get(), false, false));
}

TEST_F(StyleSectionTest, MissingChildrenReadAsTheDefaults)
{
    // The stored style has a name, an identifier and a column count, and nothing else. The count
    // of 3 differs from the default 1, so the test can tell a value that was read from one that
    // was filled in.
    const QString xml = archiveWithRoot(QStringLiteral("<v>ss-0</v>"),
                                        QStringLiteral("<section-style ref='ss-0'><name>Bare</name><unique-id>s1</unique-id>"
                                                       "<column-count value='3'/></section-style>"));
    auto root = styleUnarchivedXML(xml, {{"v", VXSectionStyle::xmlBuilder()}});
    auto* style = pf::as<VXSectionStyle>(root ? root->objectForKey("v") : nullptr);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->columnCount()->intValue(), 3);
    // Checked before the first use because the width is dereferenced below. The reader has to put
    // default objects in place of the missing children; a null left here would reach code that
    // expects an object, as the defaults test does when it calls isDrawn() on the background
    // color.
    ASSERT_TRUE(style->gutterWidth() && style->backgroundColor() && style->gutterLineColor() && style->lineNumbering());
    EXPECT_EQ(style->gutterWidth()->number(), 11.0);
}

TEST_F(StyleSectionTest, OverridesAndRedundancy)
{
    auto style = VXSectionStyle::initWithSectionStyleName(QStringLiteral("S"));
    // A new style has no line numbering attributes, so a key that addresses one of them gives null
    // and does not throw.
    EXPECT_EQ(style->attributeForKey(kLineNumberingStartAt), nullptr);
    // An override is redundant when it repeats what the style already says. The new style has one
    // column, so an override of 1 is collected and, in the next case, an override of 2 is not.
    auto same = style->collectRedundentOverrideKeys(pf::Dictionary::withStringKeys({{kColumnCountOverride, pf::num(1)}}).get());
    EXPECT_EQ(same->count(), 1u);
    auto different = style->collectRedundentOverrideKeys(pf::Dictionary::withStringKeys({{kColumnCountOverride, pf::num(2)}}).get());
    ASSERT_TRUE(different);
    EXPECT_EQ(different->count(), 0u) << "an empty array, not none";

    style->startModification();
    // The dictionary is empty, so no value changes. That endModification still reports a change
    // comes from the second argument, which forces the notification.
    style->applySectionOverridesFromDictionaryForceNotification(pf::Dictionary::create().get(), true);
    EXPECT_TRUE(style->endModification());
}

TEST_F(StyleSectionTest, LineNumberingRoundTripsAndFillsMissingSettings)
{
    auto defaults = VXLineNumberingAttributes::defaultLineNumberingAttributes();
    EXPECT_TRUE(defaults->isEqual(VXLineNumberingAttributes::defaultLineNumberingAttributes().get()));
    // The setting method gives back a changed object and leaves the one it was called on as it
    // was. The test relies on this, since it goes on comparing with the same defaults further
    // down.
    auto every5 = defaults->lineNumberingAttributesBySettingDisplayEvery(pf::num(5).get());
    EXPECT_FALSE(every5->isEqual(defaults.get()));
    EXPECT_EQ(every5->increment(), defaults->increment());

    auto holder = VXLineNumbering::lineNumberingWithAttributes(every5);
    auto read = pf::dynamicCast<VXLineNumbering>(styleRoundTrip(holder, VXLineNumbering::xmlBuilder()));
    ASSERT_TRUE(read && read->attributes());
    EXPECT_TRUE(read->isEqual(holder.get()));
    // The state without numbering needs its own round trip: its holder has no attributes to write,
    // and reading the empty element must give an equal holder, not one filled with default
    // attributes.
    EXPECT_TRUE(pf::dynamicCast<VXLineNumbering>(styleRoundTrip(VXLineNumbering::noLineNumbering(), VXLineNumbering::xmlBuilder()))
                    ->isEqual(VXLineNumbering::noLineNumbering().get()));

    const QString xml = archiveWithRoot(QStringLiteral("<v><attributes><display-every value='3'/></attributes></v>"));
    auto root = styleUnarchivedXML(xml, {{"v", VXLineNumbering::xmlBuilder()}});
    auto* partial = pf::as<VXLineNumbering>(root ? root->objectForKey("v") : nullptr);
    ASSERT_TRUE(partial && partial->attributes());
    EXPECT_EQ(partial->attributes()->displayEvery()->intValue(), 3);
    // Setting the one stored value back from 3 to 1 must make the whole object equal to the
    // defaults. This checks all the other settings in one comparison, and also that the default
    // for display-every is 1.
    EXPECT_TRUE(partial->attributes()->lineNumberingAttributesBySettingDisplayEvery(pf::num(1).get())->isEqual(defaults.get()))
        << "every missing setting takes its default";

    // Resolving the default attributes gives a single entry, the shared default style for line
    // numbers. The comparison is by pointer, so the same style object has to come back on separate
    // calls.
    auto resolved = defaults->resolvedCharacterAttributes();
    EXPECT_EQ(resolved->count(), 1u);
    EXPECT_EQ(resolved->objectForKey(kCharacterStyleKey), VXCharacterStyle::defaultLineNumberingCharactareStyle());
    auto other = VXCharacterStyle::create();
    // When the numbering attributes name a character style of their own, resolving keeps that
    // style and does not put the default one over it.
    auto own = defaults->lineNumberingAttributesBySettingNumberingCharacterAttributes(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, other}}).get());
    EXPECT_EQ(own->resolvedCharacterAttributes()->objectForKey(kCharacterStyleKey), other.get());
}

// ---- pages ----

pf::Ref<pf::AttributedString> headerText(const QString& text)
{
    // Builds a header or footer text that has one set of attributes over its whole length:
    // character style, paragraph style and left-to-right direction. The Ref wrappers put the three
    // different types into the dictionary as plain objects.
    pf::Ref<pf::Object> character(VXCharacterStyle::defaultCharacterStyle());
    auto attributes = pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, character},
         {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
         {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())}});
    // U+0003 is the end character of such a text. The reader adds it to a stored text, as the test
    // of a part without version shows, so texts built here carry it too and can be compared with
    // texts that were read.
    return pf::AttributedString::create(text + QChar(0x0003), attributes);
}

TEST_F(StylePageTest, DefaultPageStyleSharesOnePartForAllPages)
{
    VXPageStyle* style = VXPageStyle::defaultPageStyle();
    EXPECT_EQ(style, VXPageStyle::defaultPageStyle());
    // These are pointer comparisons: one part object serves odd, even and first pages. Changing
    // that object in place would change all three kinds of page, which is why the setters
    // elsewhere in these tests put a changed copy in its place.
    EXPECT_EQ(style->oddAttributes(), style->evenAttributes());
    EXPECT_EQ(style->oddAttributes(), style->firstAttributes());
    EXPECT_EQ(style->oddAttributes()->headerHeight()->number(), 20.0);
    EXPECT_EQ(style->marginsAndOrientation()->topMargin(), 90.0);
}

TEST_F(StylePageTest, ArchiveFormKeepsTheNineChildrenAndTheHeaderTexts)
{
    auto style = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
        QStringLiteral("Chapter"), VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
    auto header = headerText(QStringLiteral("Page ") + QChar(0xF800) + QStringLiteral(" of ") + QChar(0xF6FF));
    // The key joins a page family and a field, so this changes the header text of the even part
    // and leaves the odd and first parts alone.
    style->setAttributeForKey(header.get(), spreadPartKey(VXPageFamily::Even, VXSpreadPartField::HeaderText));
    style->setDifferentOddAndEven(VXBool::yes());

    const QString xml = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", pf::Ref<pf::Object>(style)}}).get());
    // The names belong to the stored form, including the underscore in "different-odd-and_even".
    // Tidying up that spelling would change what is written to files.
    EXPECT_EQ(childElementNames(elementText(xml, QStringLiteral("page-style ref='pgs-0'"))),
              (QStringList{"name", "unique-id", "different-first-page", "different-odd-and_even", "page-number-type",
                           "margins-and-orientation", "odd-attributes", "even-attributes", "first-attributes"}));
    // The version mark tells the reader that the part is in its present form. A part without it is
    // converted on reading, so leaving the mark out would send newly written parts through that
    // conversion.
    EXPECT_NE(elementText(xml, QStringLiteral("odd-attributes")).indexOf(QLatin1String("version='1'")), -1);
    auto read = pf::dynamicCast<VXPageStyle>(styleRoundTrip(style, VXPageStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqualToStyleIgnoreNameIgnoreID(style.get(), false, false));
    EXPECT_EQ(read->evenAttributes()->headerText()->string(), header->string());
}

TEST_F(StylePageTest, OldElementsWithoutAFirstPartAreConverted)
{
    // Builds a page style in the older form, which has a page-style-type and two visibility flags
    // for the first page instead of a first-attributes element. Odd and even pages show both
    // header and footer, the first page shows its header, and the caller chooses whether it shows
    // its footer.
    auto old = [](const QString& firstFooter) {
        const QString part = QStringLiteral("<header-visible value='yes'/><footer-visible value='yes'/>");
        const QString xml = archiveWithRoot(
            QStringLiteral("<v>pgs-0</v>"),
            QStringLiteral("<page-style ref='pgs-0'><name>Old</name><unique-id>a1</unique-id>"
                           "<page-style-type value='even-odd'/><odd-attributes>%1</odd-attributes>"
                           "<even-attributes>%1</even-attributes><first-header-visible value='yes'/>"
                           "<first-footer-visible value='%2'/></page-style>")
                .arg(part, firstFooter));
        // A failed read leaves root null, and the lambda then returns a null reference that the
        // caller's ASSERT_TRUE reports.
        auto root = styleUnarchivedXML(xml, {{"v", VXPageStyle::xmlBuilder()}});
        // The style is put into a Ref before root goes out of scope. Returning the plain pointer
        // would leave it without an owner here once the dictionary is released.
        return pf::Ref<VXPageStyle>(pf::as<VXPageStyle>(root ? root->objectForKey("v") : nullptr));
    };
    // The first page's flags, yes and yes, match the odd part. The conversion then needs no
    // separate first page: the flag is no, and the first part is the very same object as the odd
    // one.
    auto same = old(QStringLiteral("yes"));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->differentOddAndEven(), VXBool::yes());
    EXPECT_EQ(same->differentFirstPage(), VXBool::no());
    EXPECT_EQ(same->firstAttributes(), same->oddAttributes());
    EXPECT_EQ(same->marginsAndOrientation()->innerMargin(), 72.0) << "missing margins are the default ones";

    // Now the first footer is no while the odd part says yes. The difference turns on a separate
    // first page, whose part takes over the hidden footer and keeps the visible header.
    auto different = old(QStringLiteral("no"));
    ASSERT_TRUE(different);
    EXPECT_EQ(different->differentFirstPage(), VXBool::yes());
    EXPECT_EQ(different->firstAttributes()->hasFooter(), VXBool::no());
    EXPECT_EQ(different->firstAttributes()->hasHeader(), VXBool::yes());
}

TEST_F(StylePageTest, AttributeKeysAddressTheStyleAndItsParts)
{
    auto style = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
        QStringLiteral("P"), VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
    EXPECT_EQ(style->attributeForKey(spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::FooterText)),
              style->firstAttributes()->footerText());
    // Asking for the deprecated page type key throws and does not quietly return null. Such keys
    // have to go through convertOverridesFromPre29 before the style is asked about them.
    EXPECT_THROW(style->attributeForKey(kPageStyleTypeOverride_deprecated), pf::Exception);

    // Held, so the new parts cannot take the old ones' place in memory.
    const pf::Ref<VXSpreadPartAttributes> even(style->evenAttributes());
    style->startModification();
    // Parts are replaced, not edited: the even part becomes a new object with a header height of
    // 30, while the odd part keeps its 20.
    style->setAttributeForKey(VXFloat::floatWithNumber(30).get(), spreadPartKey(VXPageFamily::Even, VXSpreadPartField::HeaderHeight));
    EXPECT_TRUE(style->endModification());
    EXPECT_NE(style->evenAttributes(), even.get());
    EXPECT_EQ(style->oddAttributes()->headerHeight()->number(), 20.0);
    // Setting under an unknown key must not throw, unlike the lookup above. There is no
    // expectation on this line because an exception would already fail the test.
    style->setAttributeForKey(VXFloat::floatWithNumber(30).get(), QStringLiteral("noSuchKey"));

    // The new style does not set its first page apart, so an override of no repeats it and is
    // collected, while an override of yes is not. In the second case the result is null, whereas a
    // section style answers with an empty array, so callers have to allow for both.
    auto overrides = pf::Dictionary::withStringKeys({{kDifferentFirstPageOverride, pf::Ref<pf::Object>(VXBool::no())}});
    auto keys = style->collectRedundentOverrideKeys(overrides.get());
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->count(), 1u);
    EXPECT_EQ(style->collectRedundentOverrideKeys(
                  pf::Dictionary::withStringKeys({{kDifferentFirstPageOverride, pf::Ref<pf::Object>(VXBool::yes())}}).get()),
              nullptr);
}

TEST_F(StylePageTest, MarginChangesAreReportedAsRenderingChanges)
{
    auto style = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
        QStringLiteral("P"), VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
    style->startModification();
    // The margins object is not changed in place; the method returns a copy with a top margin of
    // 40, and it takes the setter to put that copy into the style and have the change noticed.
    style->setMarginsAndOrientation(style->marginsAndOrientation()->marginsAndOrierntationBySettingTopMargin(40).get());
    EXPECT_TRUE(style->endModification()) << "new margins must lead to a new layout";

    // An editor applying an edited copy that differs only in the margins.
    auto edited = pf::dynamicCast<VXPageStyle>(style->copyStyle(false));
    // The new margins start from the style's present ones, which already have the top margin of
    // 40. The copy therefore differs from the style in the inner margin alone, 10 against the
    // default 72, and applyStyle has to notice a difference of that size.
    edited->setMarginsAndOrientation(style->marginsAndOrientation()->marginsAndOrierntationBySettingInnerMargin(10).get());
    style->startModification();
    EXPECT_TRUE(style->applyStyle(edited.get()));
    EXPECT_TRUE(style->endModification());
}

TEST_F(StylePageTest, OldOverridesGetAFirstPagePartOfTheirOwn)
{
    auto style = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
        QStringLiteral("P"), VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
    // One changed part with a visible header is made and then set for both odd and even pages. The
    // odd part has to show its header explicitly, because the conversion below compares the old
    // first page flag with it.
    auto shown = style->oddAttributes()->spreadPartAttributesBySettingValueForKey(
        VXBool::yes(), spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderVisible));
    style->setOddAttributes(shown.get());
    style->setEvenAttributes(shown.get());

    // The old type value 1 becomes the override for different odd and even pages. The old flag
    // hides the first header while the odd part shows it, so the result also sets the first page
    // apart and stores the hidden header under the first page key.
    auto converted = style->convertOverridesFromPre29(
        pf::Dictionary::withStringKeys({{kPageStyleTypeOverride_deprecated, pf::Ref<pf::Object>(VXPageStyleType::pageStyleTypeWithValue(1))},
                                        {kFirstHeaderVisibleOverride_deprecated, pf::Ref<pf::Object>(VXBool::no())}})
            .get());
    EXPECT_EQ(converted->objectForKey(kDifferentOddAndEvenPagesOverride), VXBool::yes());
    EXPECT_EQ(converted->objectForKey(kDifferentFirstPageOverride), VXBool::yes());
    EXPECT_EQ(converted->objectForKey(spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderVisible)), VXBool::no());
    // The deprecated keys must be gone from the result, since looking one up in a page style
    // throws.
    EXPECT_EQ(converted->objectForKey(kPageStyleTypeOverride_deprecated), nullptr);
    EXPECT_EQ(converted->objectForKey(kFirstHeaderVisibleOverride_deprecated), nullptr);

    auto text = headerText(QStringLiteral("T"));
    // An old override for the odd header text is entered for the first page as well, and the odd
    // entry stays. Old overrides have no key of their own for a first page text, so without the
    // copy the first page would not get the overriding text.
    auto copiedText = style->convertOverridesFromPre29(
        pf::Dictionary::withStringKeys({{spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderText), text}}).get());
    EXPECT_EQ(copiedText->objectForKey(spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderText)), text.get());
    EXPECT_EQ(copiedText->objectForKey(spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderText)), text.get());
}

TEST_F(StylePageTest, SpreadPartSettingReturnsItselfWhenNothingIsSet)
{
    auto part = VXSpreadPartAttributes::create();
    // With nothing to set, the part returns itself and not an equal copy. Callers can thus see by
    // comparing pointers that no change was made.
    EXPECT_EQ(part->spreadPartAttributesBySettingAttributesFromDictionary(allEvenAttributesOverrides(),
                                                                          pf::Dictionary::create().get())
                  .get(),
              part.get());
    auto text = headerText(QStringLiteral("Footer"));
    // The even key works on any part, because a single part looks at the field and not at the page
    // family. The copy takes the new footer text and shares the header text object with the
    // original.
    auto changed = part->spreadPartAttributesBySettingValueForKey(text.get(),
                                                                  spreadPartKey(VXPageFamily::Even, VXSpreadPartField::FooterText));
    EXPECT_EQ(changed->footerText()->string(), text->string());
    EXPECT_EQ(changed->headerText(), part->headerText());
    // The same rule seen from the reading side: odd and first page keys for one field give the
    // same value when asked of a single part.
    EXPECT_EQ(part->attributeForKey(spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderHeight)),
              part->attributeForKey(spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderHeight)));
    // This key belongs to the page style as a whole and addresses no field of a part, so the
    // lookup throws.
    EXPECT_THROW(part->attributeForKey(kPageNumberTypeOverride), pf::Exception);
}

TEST_F(StylePageTest, SpreadPartWithoutVersionConvertsItsTextsAndDefaults)
{
    // The element has no version attribute, which makes the reader convert it. Its text has one
    // paragraph and one run that refer to pooled styles, but neither an end character nor a
    // direction, and the checks below show that both are added.
    const QString xml = archiveWithRoot(
        QStringLiteral("<v><header-text><p style='ps-0'><c style='cs-0'>Head</c></p></header-text></v>"),
        QStringLiteral("<character-style ref='cs-0'><name>C</name><unique-id>c</unique-id></character-style>"
                       "<paragraph-style ref='ps-0'><name>P</name><unique-id>p</unique-id></paragraph-style>"));
    auto root = styleUnarchivedXML(xml, {{"v", VXSpreadPartAttributes::xmlBuilder()}});
    auto* part = pf::as<VXSpreadPartAttributes>(root ? root->objectForKey("v") : nullptr);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->autoHeaderHeight(), VXBool::yes());
    // The part without an image gets the shared null image object, not a null pointer.
    EXPECT_EQ(part->backgroundImage(), VXPageBackgroundImage::nullImage());
    EXPECT_EQ(part->headerText()->string(), QStringLiteral("Head") + QChar(0x0003));
    EXPECT_EQ(part->headerText()->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());
}

TEST_F(StylePageTest, BackgroundImagesKeepTheirBytes)
{
    // Reading a null image gives back the one shared object. Code can therefore test for it by
    // comparing pointers, which an equal copy would break.
    EXPECT_EQ(pf::dynamicCast<VXPageBackgroundImage>(
                  styleRoundTrip(pf::Ref<pf::Object>(VXPageBackgroundImage::nullImage()), VXPageBackgroundImage::xmlBuilder()))
                  .get(),
              VXPageBackgroundImage::nullImage());

    auto data = VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("\x89PNG pixels"), QStringLiteral("png"),
                                                                   QStringLiteral("paper"));
    auto named = VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
        QStringLiteral("Paper"), data, VXBackgroundImagePositioning::backgroundImagePositioningWithValue(9), 0.5);
    // Sends an image through a whole package instead of a single XML text, because the image bytes
    // are stored as a file of their own beside the XML. The package is handed back through the
    // pointer so that the caller can look at its files.
    auto packageRoundTrip = [](const pf::Ref<VXPageBackgroundImage>& image, pf::Ref<pf::FileWrapper>* package) {
        *package = VXTarsinXMLArchiver::archivedFileWrapperWithRootObject(pf::Dictionary::withStringKeys({{"v", image}}).get());
        auto root = pf::dynamicCast<pf::Dictionary>(VXTarsinXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
            package->get(), VXXMLDictionaryBuilder::builderWithElementBuilders({{"v", VXPageBackgroundImage::xmlBuilder()}}),
            nullptr));
        return pf::Ref<VXPageBackgroundImage>(pf::as<VXPageBackgroundImage>(root ? root->objectForKey("v") : nullptr));
    };
    pf::Ref<pf::FileWrapper> package;
    auto read = packageRoundTrip(named, &package);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->imageName(), QStringLiteral("Paper"));
    EXPECT_EQ(read->alpha(), 0.5);
    EXPECT_EQ(read->positioning()->value(), 9);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(named.get(), false));
    // The count is asserted before the next line looks inside the folder, so a missing Images
    // folder ends the test here. The file name joins a running number with the extension given to
    // the image data: IMG-0 and png.
    ASSERT_EQ(package->fileWrappers().count(QStringLiteral("Images")), 1u);
    EXPECT_EQ(package->fileWrappers().at(QStringLiteral("Images"))->fileWrappers().count(QStringLiteral("IMG-0.png")), 1u);

    // An image that has bytes but no name is not lost on saving.
    auto nameless = VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
        QString(), data, VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4), 1.0);
    auto kept = packageRoundTrip(nameless, &package);
    ASSERT_TRUE(kept && kept->imageData());
    EXPECT_EQ(kept->imageData()->originalData(), data->originalData());

    // Without "alpha" the image is opaque.
    const QString noAlpha = archiveWithRoot(QStringLiteral("<v><image-name>X</image-name></v>"));
    auto opaque = styleUnarchivedXML(noAlpha, {{"v", VXPageBackgroundImage::xmlBuilder()}});
    EXPECT_EQ(pf::as<VXPageBackgroundImage>(opaque->objectForKey("v"))->alpha(), 1.0);
}

TEST_F(StylePageTest, MarginsFormAndPageMargins)
{
    auto margins = VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
    const QString xml = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", margins}}).get());
    EXPECT_EQ(childElementNames(elementText(xml, QStringLiteral("v"))),
              (QStringList{"facing-pages", "landscape-orientation", "top-margin", "bottom-margin", "outer-margin", "inner-margin"}));
    EXPECT_NE(xml.indexOf(QLatin1String("<facing-pages value='no'/>")), -1);
    // The default margins have no facing pages, yet the same four fields serve both cases: the
    // inner or left field takes the inner margin of 72, and the outer or right field the outer
    // one.
    const VXPageMargins pm = margins->pageMargins();
    EXPECT_EQ(pm.top, 90.0);
    EXPECT_EQ(pm.innerOrLeft, 72.0);
    EXPECT_EQ(pm.bottom, 90.0);
    EXPECT_EQ(pm.outerOrRight, 72.0);
    auto landscape = margins->marginsAndOrierntationBySettingLandscapeOrientation(true);
    // The arguments are the facing pages flag and then the four margins, of which the second is
    // the inner or left one, so innerMargin becomes 2. The orientation is not among them and has
    // to be carried over from the object the method is called on.
    auto moved = landscape->marginsAndOrierntationBySettingPageMargins(VXPageMarginsMake(true, 1, 2, 3, 4));
    EXPECT_TRUE(moved->landscapeOrientation());
    EXPECT_TRUE(moved->facingPages());
    EXPECT_EQ(moved->innerMargin(), 2.0);
    auto read = styleRoundTrip(margins, VXPageMarginsAndOrientation::xmlBuilder());
    EXPECT_TRUE(pf::isEqual(read.get(), margins.get()));
}

} // namespace

// A file that opens must open again after it is saved: a header text stored
// as an empty element reads as the end character alone, and what that is
// written as must read back the same.
TEST_F(StylePageTest, AnEmptyHeaderTextSurvivesASaveAndASecondRead)
{
    // The pooled style has no name, no identifier and just an even part, and that part has no
    // version. Reading it therefore exercises the filling in of defaults and the conversion of
    // texts together with the empty header.
    const QString stored = QStringLiteral(
        "<?xml version='1.0' encoding='UTF-8'?><archive writer-version='24' compatibility-version='18'>"
        "<pooled-objects><page-style ref='pgs-0'><even-attributes><header-text></header-text></even-attributes>"
        "</page-style></pooled-objects><root><v>pgs-0</v></root></archive>");
    pf::Ref<pf::Error> error;
    auto first = styleUnarchivedXML(stored, {{"v", VXPageStyle::xmlBuilder()}}, nullptr, &error);
    ASSERT_TRUE(first) << (error ? error->localizedDescription().toStdString() : "");
    auto style = pf::Ref<VXPageStyle>(dynamic_cast<VXPageStyle*>(first->objectForKey("v")));
    ASSERT_TRUE(style);

    // What is saved is the style after its conversion, so the second read sees the present form
    // and not the one above. A converted text that the writer puts out wrongly shows up at this
    // second read.
    const QString saved = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", pf::Ref<pf::Object>(style)}}).get());
    auto second = styleUnarchivedXML(saved, {{"v", VXPageStyle::xmlBuilder()}}, nullptr, &error);
    ASSERT_TRUE(second) << saved.toStdString();
    auto again = pf::Ref<VXPageStyle>(dynamic_cast<VXPageStyle*>(second->objectForKey("v")));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEqualToStyleIgnoreNameIgnoreID(style.get(), false, false));
    // And the second save writes what the first did.
    EXPECT_EQ(styleArchiveXML(pf::Dictionary::withStringKeys({{"v", pf::Ref<pf::Object>(again)}}).get()), saved);
}
