// A document's EPUB setup, written into a document and read back, and its
// reading order brought up to date with the document: the user's order and
// choices stay for what still exists.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/values/VXEPUBSetup.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

namespace {

using Element = VXPXSpineElement;

// Turns a spine into one line of text, so a failed comparison shows both orders at a glance. An
// element with an identification is written as type:identification/index/excerpt, one without as
// its type alone, so index and excerpt go unchecked there. Left-out elements end in "(out)": range
// AT-a at index 0 with "Uno" gives "page-range:AT-a/0/Uno(out)".
QString describe(const VXPXSpine* spine)
{
    QStringList parts;
    for (const auto& e : spine->elements()) {
        QString part = Element::spineElementTypeToString(e->type());
        if (!e->identification().isEmpty())
            part += QLatin1Char(':') + e->identification() + QLatin1Char('/') + QString::number(e->index()) + QLatin1Char('/') + e->excerpt();
        if (!e->includeInSpine())
            part += QStringLiteral("(out)");
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

TEST(EPUBSetup, EveryFieldSurvivesAWriteAndRead)
{
    auto setup = pf::make<VXEPUBSetup>();
    // The angle brackets, ampersand and quotes have to be escaped in XML, and the next value has
    // letters outside ASCII; both must come back unchanged.
    setup->documentTitle = QStringLiteral("A <book> & \"more\"");
    setup->author = QStringLiteral("מחבר");
    setup->uniqueID = VXEPUBSetup::generateUniqueID();
    VXPXCSSExportOptions::Values values;
    values.tocHeadingText = QStringLiteral("Contents");
    setup->cssExportOptions = VXPXCSSExportOptions::optionsWithValues(values);
    setup->noteStreamOptionsPairs = {
        {QStringLiteral("NS-1"), VXPXNoteStreamOptions::noteStreamOptions(QStringLiteral("Footnotes"), QStringLiteral("Notes"),
                                                                            VXEPUBNotePlacement::epubNotePlacementWithValue(2))}};
    // Mixes elements with and without an identification, a range with a nonzero index, and a cover
    // that is left out, so a lost flag or index shows up in describe().
    setup->spine = VXPXSpine::spineWithElements(
        {Element::coverElement()->spineElementBySettingIncludeInSpine(false), Element::tocElement(),
         Element::pageRangeElement(QStringLiteral("AT-x"), 3, QStringLiteral("Chapter one")),
         Element::endnotesUnit(QStringLiteral("NS-1"), QStringLiteral("Notes"))});

    // The cast gives null if the builder produced another class, so the assertion below must come
    // before any field is read.
    auto read = pf::dynamicCast<VXEPUBSetup>(styleRoundTrip(setup, VXEPUBSetup::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->documentTitle, setup->documentTitle);
    EXPECT_EQ(read->author, setup->author);
    EXPECT_EQ(read->uniqueID, setup->uniqueID);
    // Never set above: a field without a value must come back empty.
    EXPECT_TRUE(read->category.isEmpty());
    ASSERT_TRUE(read->cssExportOptions);
    EXPECT_EQ(read->cssExportOptions->tocHeadingText(), QStringLiteral("Contents"));
    // The size is asserted first because the lines below index element 0.
    ASSERT_EQ(read->noteStreamOptionsPairs.size(), 1u);
    EXPECT_EQ(read->noteStreamOptionsPairs[0].streamIdentification, QStringLiteral("NS-1"));
    EXPECT_TRUE(read->noteStreamOptionsPairs[0].options->isEqual(setup->noteStreamOptionsPairs[0].options.get()));
    ASSERT_TRUE(read->spine);
    EXPECT_EQ(describe(read->spine.get()), describe(setup->spine.get()));
}

TEST(EPUBSetup, UpdatingTheSpineKeepsTheUsersOrderAndChoices)
{
    // One update: stored is the spine with the user's order, fresh the one that matches the
    // document now, and mask limits the element types that the update may touch. In the cases
    // below, a mask of 0 sets no limit.
    struct Case {
        const char* what;
        std::vector<pf::Ref<Element>> stored;
        std::vector<pf::Ref<Element>> fresh;
        uint64_t mask;
        const char* result;
    };
    const auto range = [](const char* id, uint64_t index, const char* excerpt) {
        return Element::pageRangeElement(QString::fromUtf8(id), index, QString::fromUtf8(excerpt));
    };
    // In the second case AT-c is missing from the fresh spine and goes, while PR-1 lands behind
    // AT-a, its predecessor there. In the third, the cover has no predecessor in the fresh spine
    // and so goes last, while the endnotes unit follows AT-a.
    const Case cases[] = {
        {"moved and left-out units keep their place and flag; ranges take their new index and words",
         {Element::tocElement(), range("AT-b", 1, "Two"), Element::coverElement(), range("AT-a", 0, "One")->spineElementBySettingIncludeInSpine(false)},
         {Element::coverElement(), Element::tocElement(), range("AT-a", 0, "Uno"), range("AT-b", 1, "Dos")},
         0,
         "toc page-range:AT-b/1/Dos cover page-range:AT-a/0/Uno(out)"},
        {"a removed range goes, a new one follows its neighbour in the text",
         {Element::coverElement(), Element::tocElement(), range("AT-a", 0, "One"), range("AT-c", 2, "Three")},
         {Element::coverElement(), Element::tocElement(), range("AT-a", 0, "One"), range("PR-1", 1, "New")},
         0,
         "cover toc page-range:AT-a/0/One page-range:PR-1/1/New"},
        {"with a mask, out-of-scope elements stay, a new first element goes last, another follows its neighbour",
         {range("AT-a", 0, "One")},
         {Element::coverElement(), range("AT-a", 0, "One"), Element::endnotesUnit(QStringLiteral("NS-1"), QStringLiteral("Notes"))},
         VXPXSpineElementTypeMask(Element::EndnotesUnit) | VXPXSpineElementTypeMask(Element::Cover),
         "page-range:AT-a/0/One endnotes-unit:NS-1/0/Notes cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = VXPXSpine::spineWithElements(c.stored);
        auto fresh = VXPXSpine::spineWithElements(c.fresh);
        // The stored spine is the receiver and the fresh one the argument. Swapped, the document's
        // order would win over the user's.
        EXPECT_EQ(describe(stored->spineByUpdatingWithSpine(fresh.get(), c.mask).get()), QString::fromUtf8(c.result));
    }
}

} // namespace
