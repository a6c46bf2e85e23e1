// The page number's texts by where the target lies: the panel shows which
// places have a text of their own, and OK gives exactly the default and
// the places turned on; the dialog puts the element into its format, the
// line reading the same.

#include "window/sheets/VXCrossReferenceDialog.h"
#include "window/sheets/VXPageNumberTextsPanel.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Dictionary.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

QStringList contentsOf(const VXReferenceFormatElement* element)
{
    QStringList found;
    const pf::Dictionary* contents = element->contents();
    for (const QString key : {VXReferenceContentsDefault, VXReferenceContentsAbove, VXReferenceContentsBelow,
                              VXReferenceContentsAboveSamePage, VXReferenceContentsBelowSamePage, VXReferenceContentsNextPage,
                              VXReferenceContentsPreviousPage, VXReferenceContentsOppositePage})
        if (const pf::Object* value = contents ? contents->objectForKey(key) : nullptr)
            found << key + QLatin1Char('=') + pf::stringValue(value);
    return found;
}

TEST(PageNumberTextsPanel, OKGivesTheDefaultAndThePlacesTurnedOn)
{
    uitest::application();
    VXPageNumberTextsPanel plain(VXReferenceFormatElement::pageNumberElement().get());
    EXPECT_EQ(plain.defaultField()->stringValue(), "#");
    EXPECT_FALSE(plain.placeBox(1)->isOn());
    EXPECT_FALSE(plain.placeField(1)->isEditable());
    EXPECT_EQ(plain.placeField(1)->stringValue(), "<use default>");
    // "below" on, its field left empty: an empty text is a text.
    plain.placeBox(1)->handleClick();
    EXPECT_TRUE(plain.placeField(1)->isEditable());
    EXPECT_EQ(plain.placeField(1)->stringValue(), "");
    pf::Ref<VXReferenceFormatElement> below = plain.editedElement();
    EXPECT_EQ(contentsOf(below.get()), (QStringList{"default=#", "below="}));
    EXPECT_TRUE(below->isRelaive());

    // Opened on texts: they show, and a place turned off goes.
    auto contents = pf::MutableDictionary::create();
    contents->setObjectForKey(pf::str("p. #"), VXReferenceContentsDefault);
    contents->setObjectForKey(pf::str("above"), VXReferenceContentsAbove);
    contents->setObjectForKey(pf::str("overleaf"), VXReferenceContentsOppositePage);
    VXPageNumberTextsPanel texts(
        VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(VXReferenceFormatElement::PageNumber, contents.get(), nullptr).get());
    EXPECT_TRUE(texts.placeBox(0)->isOn());
    EXPECT_EQ(texts.placeField(6)->stringValue(), "overleaf");
    texts.placeBox(0)->handleClick();
    texts.defaultField()->setStringValue("page #");
    EXPECT_EQ(contentsOf(texts.editedElement().get()), (QStringList{"default=page #", "opposite-page=overleaf"}));
}

TEST(PageNumberTextsPanel, TheDialogPutsTheTextsIntoItsFormat)
{
    uitest::application();
    VXCrossReferenceDialog dialog(nullptr, nullptr, {});
    dialog.formatField()->setStringValue("<Note #> see p. <Page #>, <Page #>");
    VXPageNumberTextsPanel panel(dialog.currentFormat()->elements()[2].get());
    panel.placeBox(4)->handleClick();
    panel.placeField(4)->setStringValue("next page");
    ASSERT_TRUE(dialog.applyPageNumberElement(panel.editedElement().get()));
    EXPECT_EQ(dialog.formatField()->stringValue(), "<Note #> see p. <Page #>, <Page #>");
    pf::Ref<VXReferenceFormat> format = dialog.currentFormat();
    ASSERT_EQ(format->elements().size(), 5u);
    EXPECT_EQ(contentsOf(format->elements()[2].get()), (QStringList{"default=#", "next-page=next page"}));
    // Only the first page number takes them.
    EXPECT_FALSE(format->elements()[4]->isRelaive());
    // A format without a page number has nothing to take them.
    dialog.formatField()->setStringValue("<Note #>");
    EXPECT_FALSE(dialog.applyPageNumberElement(panel.editedElement().get()));
}

} // namespace
