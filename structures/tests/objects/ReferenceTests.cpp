// Cross-references and their pooled formats: model strings, the stored
// forms, relative page-number texts and the element type names.

#include "structures/tests/objects/ObjectsTestSupport.h"

#include "structures/objects/VXReference.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// The pairs map a position name to the text shown there. "default" is what remains when no closer
// name fits, and "#" in a text stays as it is in the strings compared here.
pf::Ref<VXReferenceFormatElement> referencePageElement(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> contents)
{
    return VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
        VXReferenceFormatElement::PageNumber, pf::Dictionary::withStringKeys(contents).get(), nullptr);
}

// Two of the three entries are character attributes. The paragraph style is the odd one out: the
// stored-forms test checks that no trace of it gets into the XML.
pf::Ref<pf::Dictionary> referenceLargeAttributes()
{
    return pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
                                           {kCharacterMainSizeKey, pf::numDouble(13)},
                                           {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())}});
}

// The tests below rely on the positions: 0 is free text, 1 the title with character attributes, 2
// a page number with a text for "above", 3 a number with a level index of 2. Each call builds new
// objects, so two calls with the same name give formats that are equal in content but not
// identical.
pf::Ref<VXReferenceFormat> referenceSeeFormat(const QString& name)
{
    return VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::freeTextElementWithText("see "),
         VXReferenceFormatElement::autotitleTitleElement()->referenceFormatElementByChangingCharacterAttributes(
             referenceLargeAttributes().get()),
         referencePageElement({{"default", pf::str("on page #")}, {"above", pf::str("above")}}),
         VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
             VXReferenceFormatElement::AutotitlePreviousNumber,
             pf::Dictionary::withStringKeys({{"previous-level-index", pf::num(2)}}).get(), nullptr)},
        name);
}

} // namespace

TEST(Reference, ModelStringIsARunOfPlaceholdersCarryingTheReference)
{
    // The length of 3 decides how many placeholder characters the model string below has.
    auto reference = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        "fig-1", referenceSeeFormat("See"), VXReference::generateReferenceUniqueID(), 3);
    EXPECT_TRUE(reference->uniqueID().startsWith("xr-"));
    // These stand for the attributes of the text around the reference. Of the four, the hyperlink
    // is the one that must not pass to the model string.
    auto around = pf::Dictionary::withStringKeys({{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(3))},
                                                  {kHyperlinkKey, pf::str("link")},
                                                  {kCharacterDeletionKey, pf::str("deletion")},
                                                  {kAnnotationsKey, pf::str("comments")}});
    auto model = reference->modelString(around.get());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->string(), QString(3, QChar(0xF6FA)));
    pf::Range run;
    // The run has to cover all three characters: a split would mean that the placeholders carry
    // different attributes.
    pf::Dictionary* attributes = model->attributesAtIndex(0, &run);
    EXPECT_EQ(run.length, 3u);
    // Compared by pointer, so the attribute must hold this very reference and not an equal copy.
    EXPECT_EQ(attributes->objectForKey(kInlineReferenceKey), reference.get());
    EXPECT_NE(attributes->objectForKey(kMarkerKey), nullptr) << "a marker stays";
    EXPECT_EQ(attributes->objectForKey(kHyperlinkKey), nullptr);
    EXPECT_NE(attributes->objectForKey(kCharacterDeletionKey), nullptr);
    EXPECT_NE(attributes->objectForKey(kAnnotationsKey), nullptr);
    // A length of 0 gives no string at all rather than an empty one, so callers have to check the
    // result.
    EXPECT_FALSE(reference->referenceWithNewModelLength(0)->modelString(around.get()));

    auto longer = reference->referenceWithNewModelLength(9);
    EXPECT_TRUE(longer->isDeeplyEqualIgnoreStyleIDs(reference.get(), false)) << "the length is not compared";
    // The next three lines change one property each. Target, unique ID and format all take part in
    // the comparison, and for the format a different name is enough although its elements are the
    // same.
    EXPECT_FALSE(reference->referenceWithNewTargetID("fig-2")->isDeeplyEqualIgnoreStyleIDs(reference.get(), false));
    EXPECT_FALSE(reference->referenceWithNewUniqueID("xr-x")->isDeeplyEqualIgnoreStyleIDs(reference.get(), false));
    EXPECT_FALSE(reference->referenceWithNewFormat(referenceSeeFormat("Other"))->isDeeplyEqualIgnoreStyleIDs(reference.get(), false));
}

TEST(Reference, StoredFormsShareTheirFormats)
{
    auto named = referenceSeeFormat("See");
    // The references a and b get formats built separately with equal content, while the third
    // format has the same elements but no name. The pool must therefore merge the first two into
    // rf-0 and keep the third apart as rf-1.
    auto a = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength("fig-1", named, "xr-a", 12);
    auto b = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength("bm-2", referenceSeeFormat("See"), "xr-b", 4);
    auto nameless = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength("fn-3", referenceSeeFormat(QString()),
                                                                                      "xr-c", 1);
    auto root = pf::Dictionary::withStringKeys({{"a", a}, {"b", b}, {"c", nameless}});
    auto package = VXDocumentFormatArchivedFileWrapper(root.get());
    const QString xml = QString::fromUtf8(package->fileWrappers().at("main.xml")->regularFileContents());
    EXPECT_TRUE(xml.contains("<a format='rf-0' unique-id='xr-a' model-string-length='12'><target-id>fig-1</target-id></a>"));
    EXPECT_TRUE(xml.contains("<b format='rf-0' "));
    EXPECT_TRUE(xml.contains("<c format='rf-1' "));
    EXPECT_TRUE(xml.contains("<reference-format ref='rf-0' name='See'><elements><element><type>free-text</type>"
                             "<contents><default>see </default></contents></element>"));
    // A null name leaves the attribute out altogether, which is how reading can give back null
    // instead of an empty name.
    EXPECT_TRUE(xml.contains("<reference-format ref='rf-1'><elements>"));
    EXPECT_TRUE(xml.contains("<element><type>autotitle-previous-number</type><contents><previous-level-index value='2'/>"
                             "</contents></element>"));
    EXPECT_TRUE(xml.contains("<element><type>autotitle-title</type><character-attributes>"));
    EXPECT_FALSE(xml.contains("paragraph-style")) << "only character attributes are kept";
    // Two pooled formats with one styled element out of four each make 2. If b had stored a format
    // of its own, the count would be 3.
    EXPECT_EQ(xml.count("<character-attributes>"), 2) << "one per format, on the styled element only";

    pf::Ref<pf::Error> error;
    // Each key of the root dictionary needs its own builder, which is why the one-value helper for
    // "v" does not serve here.
    auto read = pf::dynamicCast<pf::Dictionary>(objectsReadPackage(
        package.get(), {{"a", VXReference::xmlBuilder()}, {"b", VXReference::xmlBuilder()}, {"c", VXReference::xmlBuilder()}},
        &error));
    ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : "");
    auto readA = pf::dynamicCast<VXReference>(pf::Ref<pf::Object>(read->objectForKey("a")));
    auto readB = pf::dynamicCast<VXReference>(pf::Ref<pf::Object>(read->objectForKey("b")));
    auto readC = pf::dynamicCast<VXReference>(pf::Ref<pf::Object>(read->objectForKey("c")));
    ASSERT_TRUE(readA && readB && readC);
    EXPECT_TRUE(readA->isDeeplyEqualIgnoreStyleIDs(a.get(), false));
    EXPECT_TRUE(readC->isDeeplyEqualIgnoreStyleIDs(nameless.get(), false));
    // Checked separately because the deep comparison above ignores the length and would pass with
    // a wrong one.
    EXPECT_EQ(readA->modelStringLength(), 12u);
    EXPECT_EQ(readA->format(), readB->format()) << "one pooled format, one object";
    // The test is for null and not for empty, since the last comparison below tells the two apart.
    EXPECT_TRUE(readC->format()->formatName().isNull());
    // Index 3 is the previous-number element, whose level was stored as an element with a value
    // attribute and must come back as a number.
    EXPECT_EQ(pf::integerValue(readA->format()->elements()[3]->contents()->objectForKey("previous-level-index")), 2);
    // Two formats without a name can be equal, but a null name and an empty one make them
    // different.
    EXPECT_TRUE(referenceSeeFormat(QString())->isDeeplyEqualIgnoreStyleIDs(referenceSeeFormat(QString()).get(), false));
    EXPECT_FALSE(referenceSeeFormat(QString())->isDeeplyEqualIgnoreStyleIDs(referenceSeeFormat("").get(), false));

    // Files from before the length was stored, and lengths no text has.
    const QString pooled = xml.section("<pooled-objects>", 1).section("</pooled-objects>", 0, 0);
    // A missing length reads as 50, a negative one as 0, and a valid one such as 4 is kept. The
    // pooled formats cut from the XML above are put into each package so that rf-0 can be
    // resolved.
    for (const auto& [attribute, length] : {std::pair{"", 50u}, {" model-string-length='-7'", 0u}, {" model-string-length='4'", 4u}}) {
        auto old = pf::dynamicCast<VXReference>(objectsReadXML(
            QStringLiteral("<v format='rf-0' unique-id='xr-z'%1><target-id>t</target-id></v>").arg(attribute),
            VXReference::xmlBuilder(), pooled));
        ASSERT_TRUE(old) << attribute;
        EXPECT_EQ(old->modelStringLength(), length) << attribute;
    }
}

TEST(ReferenceFormat, RelativePageNumbersChooseTheirText)
{
    auto plain = VXReferenceFormatElement::pageNumberElement();
    EXPECT_FALSE(plain->isRelaive());
    // Adding a text for "above" beside the default is enough to turn the plain page number into a
    // relative one.
    auto relative = plain->referenceFormatElementByChangingContents(
        pf::Dictionary::withStringKeys({{"default", pf::str("#")}, {"above", pf::str("above")}}).get());
    EXPECT_TRUE(relative->isRelaive());
    EXPECT_FALSE(VXReferenceFormat::initWithFormatElementsFormatName({plain}, "p")->hasRelativeElements());
    // One relative element among several makes the whole format relative.
    EXPECT_TRUE(VXReferenceFormat::initWithFormatElementsFormatName({plain, relative}, "p")->hasRelativeElements());
    // The contents alone do not decide: a free text given an "above" entry still does not count as
    // relative.
    EXPECT_FALSE(VXReferenceFormatElement::freeTextElementWithText("a")->referenceFormatElementByChangingContents(
                                                                         pf::Dictionary::withStringKeys({{"default", pf::str("a")}, {"above", pf::str("b")}}).get())
                     ->isRelaive());

    // This element has a text for each position tried below. The three after it leave some out, to
    // show which text is taken in place of a missing one.
    auto all = referencePageElement({{"default", pf::str("p. #")}, {"above", pf::str("above")}, {"below", pf::str("below")},
                                     {"above-same-page", pf::str("just above")}, {"below-same-page", pf::str("just below")},
                                     {"previous-page", pf::str("overleaf back")}, {"next-page", pf::str("on the next page")},
                                     {"opposite-page", pf::str("opposite")}});
    auto nextOnly = referencePageElement({{"default", pf::str("p. #")}, {"next-page", pf::str("on the next page")}});
    auto fallback = referencePageElement({{"default", pf::str("p. #")}, {"below", pf::str("below")}});
    auto bare = VXReferenceFormatElement::pageNumberElement();
    // The flag before says that the target comes ahead of the reference. It decides between above
    // and below when both are on one page. The element pointers are borrowed from the references
    // above, which outlive the loop.
    struct Case {
        VXReferenceFormatElement* element;
        int64_t target, reference;
        bool before, odd;
        const char* shown;
    };
    // From page 4 to 5 with odd set, the choice goes from "opposite" to "next-page" to "below" to
    // the default, as each earlier text is missing: all four elements are tried with these
    // numbers. Page 9 from 4 is not adjacent and gives "below" at once. Going back from 4 to 1
    // without an "above" text gives "p. #", as a "below" text is not used for a target that comes
    // before.
    const Case cases[] = {
        {all.get(), 4, 4, true, false, "just above"},   {all.get(), 4, 4, false, false, "just below"},
        {all.get(), 5, 4, false, true, "opposite"},     {all.get(), 5, 4, false, false, "on the next page"},
        {nextOnly.get(), 5, 4, false, true, "on the next page"},
        {fallback.get(), 5, 4, false, true, "below"},   {bare.get(), 5, 4, false, true, "#"},
        {all.get(), 3, 4, true, true, "overleaf back"}, {all.get(), 9, 4, false, true, "below"},
        {all.get(), 1, 4, true, false, "above"},        {fallback.get(), 1, 4, true, false, "p. #"},
        {fallback.get(), 4, 4, false, false, "below"},  {fallback.get(), 4, 4, true, false, "p. #"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.element->pageNumberTextForTargetPageReferencePage(c.target, c.reference, c.before, c.odd), c.shown)
            << c.target << " from " << c.reference;
}

TEST(ReferenceFormat, TypeNamesAndStyledComponents)
{
    EXPECT_EQ(VXReferenceFormatElement::stringToReferenceFormatElementType("image-title"), 9);
    EXPECT_EQ(VXReferenceFormatElement::stringToReferenceFormatElementType("autotitle-range-end"), 8);
    // A name that is not known gives 0 instead of an error, and in the other direction a number
    // without a name gives an empty string.
    EXPECT_EQ(VXReferenceFormatElement::stringToReferenceFormatElementType("page-numbers"), 0);
    EXPECT_EQ(VXReferenceFormatElement::referenceFormatElementTypeToString(2), "note-symbol");
    EXPECT_EQ(VXReferenceFormatElement::referenceFormatElementTypeToString(12), "");
    auto read = pf::dynamicCast<VXReferenceFormatElement>(
        objectsReadXML("<v><type>no-such-kind</type></v>", VXReferenceFormatElement::xmlBuilder()));
    // An unknown type in a stored element must not make reading fail; the element comes back as
    // free text.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), VXReferenceFormatElement::FreeText);

    auto format = referenceSeeFormat("See");
    // Setting the name it already has returns the same object, so no second format arises.
    EXPECT_EQ(format->referenceFormatBySettingName("See").get(), format.get());
    EXPECT_EQ(format->referenceFormatBySettingName("Other")->elements().size(), 4u);
    const auto components = format->styledComponants();
    // Of the four elements the title alone has character attributes, so there is one component: a
    // single space that carries them.
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0]->string(), " ");
    EXPECT_EQ(pf::doubleValue(components[0]->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr)), 13);
    // New components are matched to the styled elements in order, so the single one given here
    // lands on element 1 and changes its size from 13 to 20.
    auto restyled = format->formatWithNewStyledComponants(
        {pf::AttributedString::create(" ", pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::numDouble(20)}}))});
    EXPECT_EQ(pf::doubleValue(restyled->elements()[1]->characterAttributes()->objectForKey(kCharacterMainSizeKey)), 20);
    // An element without a style is shared between the old format and the new one, not rebuilt.
    EXPECT_EQ(restyled->elements()[0].get(), format->elements()[0].get());
    EXPECT_EQ(restyled->formatName(), "See");
    EXPECT_TRUE(VXReferenceFormat::initWithFormatElementsFormatName({VXReferenceFormatElement::noteSymbolElement()}, "n")
                    ->styledComponants()
                    .empty());
    EXPECT_TRUE(format->elements()[1]->description().contains("autotitle-title"));
}
