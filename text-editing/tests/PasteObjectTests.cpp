// Pasting what is no text: a copied citation and one written by a reference
// manager, a link with or without its title, images as objects, as image
// data, as picture bytes and as a copied file, and text boxes; the order in
// which those types are read among the others; and pasteboards whose
// declared type holds other bytes, which fall through to the next type.

#include "text-editing/tests/FacetTestSupport.h"

#include "text-editing/pasteboard/VXPasteboard.h"

#include "rtf/rtfimport/VXRTFImport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXImageData.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXObjectPasteboard.h"
#include "structures/objects/VXTextBox.h"
#include "text/helpers/VXModelTextHelpers.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

#include <functional>

namespace {

using namespace editingtest;

// Drives the editor's paste through a named pasteboard and checks which object or text lands at
// one fixed offset in the opened document. The fixture finds that offset once; a test then loads
// the pasteboard with offer, pastes with pasteAtPlace, and reads the result through objectAtPlace
// or the text itself. The two table-driven tests undo after each row, so the offset stays valid
// and the next row starts from the same package bytes. Picture input is generated in memory, and
// its size or bytes tell which source a pasted image came from.
QByteArray greenPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is encoded.
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QBuffer writes straight into bytes, and has to be open for writing before the image is saved
    // to it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PasteObjectTest : public FacetTest {
protected:
    void SetUp() override
    {
        // The order test expects words out of RTF bytes, so the importer is registered before
        // anything is opened or pasted.
        VXRTFImportRegister();
        FacetTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the model
        // without checking it again.
        ASSERT_TRUE(doc_.model);
        startEditing();
        pasteboard_ = VXPasteboard::pasteboardWithName(QStringLiteral("object paste test"));
        // The pasteboard is asked for by name, so it is emptied here and no test depends on what
        // an earlier one left under that name.
        pasteboard_->clear();
        // The search text begins with a space, so the offset lies between the end of the word
        // before and that space.
        place_ = at(QStringLiteral(" written"));
    }
    // Fills the pasteboard with the types in one step.
    void offer(const std::vector<std::pair<QString, QByteArray>>& data,
               const std::vector<std::pair<QString, QString>>& strings = {})
    {
        // Types left from the previous row would otherwise compete with the ones offered now.
        pasteboard_->clear();
        pasteboard_->startAdd();
        for (const auto& [type, bytes] : data)
            pasteboard_->addDataForType(bytes, type);
        for (const auto& [type, string] : strings)
            pasteboard_->addStringForType(string, type);
        pasteboard_->endAdd();
    }
    bool pasteAtPlace()
    {
        // The caret is set again on each call, since the paste and undo of the previous row may
        // have moved it. Length 0 means that nothing is replaced.
        select(place_, 0);
        return editor_->pasteFromPasteboardSelect(pasteboard_.get(), false);
    }
    // Looks only at the character at place_, the first one a paste puts there, and gives null when
    // it lacks the key. The pointer is not retained here, so the tests read it before they undo.
    pf::Object* objectAtPlace(const QString& key) const
    {
        return doc_.model->mainTextString()->attributeAtIndex(key, place_, nullptr);
    }

    pf::Ref<VXPasteboard> pasteboard_;
    uint64_t place_ = 0;
};

TEST_F(PasteObjectTest, ACopiedCitationPastesAsACitationAndJoinsTheGroupItMeets)
{
    // The citation is made from text without braces; the copied plain string has them, so "Atlas,
    // 2001 #12" comes out as "{Atlas, 2001 #12}".
    auto citation = VXExternalCitation::initWithTempCitation(
        pf::AttributedString::create(QStringLiteral("Atlas, 2001 #12")).get());
    select(place_, 0);
    editor_->insertExternalCitationAtSelectionAllowMergeWithGroup(citation.get(), false);
    endOfEvent();
    // The extent is asked from the text, so the test assumes nothing about how many characters a
    // citation takes up. The same range serves for the copy and, by its end, for the paste
    // position.
    const pf::Range range = getCitationRangeAtOffset(doc_.model->mainTextString(), place_);
    select(range.location, range.length);
    ASSERT_TRUE(editor_->selectionIsCitation());
    editor_->copyToPasteboard(pasteboard_.get());
    ASSERT_TRUE(pasteboard_->dataForType(VXTarsinCitationPasteboardType));
    EXPECT_EQ(*pasteboard_->plainString(), QStringLiteral("{Atlas, 2001 #12}"));
    // Under the type the desktop's plain text is, for other programs.
    EXPECT_EQ(pasteboard_->stringForType(VXPasteboardTypeString).value_or(QString()), QStringLiteral("{Atlas, 2001 #12}"));

    // Pasted right after it: the group gets a second member.
    select(pf::maxRange(range), 0);
    ASSERT_TRUE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    // Read at place_, the start of the first citation: a count of 2 there shows that the pasted
    // one joined the existing object and does not stand beside it as a second group.
    auto* group = pf::as<VXExternalCitation>(objectAtPlace(kInlineExternalCitationKey));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->groupCount(), 2u);

    // A reference manager's text, with the words around it.
    const uint64_t elsewhere = at(QStringLiteral("English"));
    offer({}, {{VXTarsinExternalCitationPasteboardType, QStringLiteral("see \u0003{Baker, 1999 #3}\u0003 above")}});
    // This offset was looked up after the first paste, so any characters that paste added before
    // it are already counted.
    select(elsewhere, 0);
    ASSERT_TRUE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    const QString after = text().mid(qsizetype(elsewhere));
    EXPECT_TRUE(after.startsWith(QStringLiteral("see "))) << after.left(20).toStdString();
    // "see " is four characters long, so the character at elsewhere + 4 is the first one after it
    // and must carry the citation.
    auto* baker = pf::as<VXExternalCitation>(
        doc_.model->mainTextString()->attributeAtIndex(kInlineExternalCitationKey, elsewhere + 4, nullptr));
    ASSERT_TRUE(baker);
    EXPECT_TRUE(baker->tempCitation()->string().contains(QStringLiteral("Baker")));
}

// Each row goes through the same cycle: offer, paste, check, undo, compare. Rows differ only in
// what they offer and in the check they run.
TEST_F(PasteObjectTest, EachObjectTypePastesItsObject)
{
    const QByteArray png = greenPng(16, 10);
    auto imageData = VXImageData::initWithDataExtensionOriginalFileName(png, QStringLiteral("png"), QStringLiteral("green"));
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(imageData, {16, 10}, 0);
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(QStringLiteral("Boxed\u0003")).get(), {80, 20});
    // The directory is removed when this object is destroyed, at the end of the test, so the file
    // is still there when its row is pasted.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copied.png"));
    {
        // The inner scope closes the file, and so flushes it, before a paste reads it by its path.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(greenPng(20, 30));
    }
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> data;
        std::vector<std::pair<QString, QString>> strings;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an image object", {{VXTarsinImagePasteboardType, VXArchivedPasteboardData(image.get(), QStringLiteral("image"))}}, {},
         [&] {
             // The bytes are compared, not just the size, so the picture must survive the archive
             // without being encoded anew.
             auto* pasted = pf::as<VXInlineImage>(objectAtPlace(kInlineElementObjectKey));
             ASSERT_TRUE(pasted);
             EXPECT_EQ(pasted->imageData()->originalData(), png);
         }},
        {"image data", {{VXTarsinImageDataPasteboardType, VXArchivedPasteboardData(imageData.get(), QStringLiteral("image-data"))}}, {},
         [&] {
             // The pasteboard holds bare image data here, yet the text must receive an inline
             // image built around it.
             auto* pasted = pf::as<VXInlineImage>(objectAtPlace(kInlineElementObjectKey));
             ASSERT_TRUE(pasted);
             EXPECT_EQ(pasted->imageData()->originalData(), png);
         }},
        {"a text box", {{VXTarsinTextBoxPasteboardType, VXArchivedPasteboardData(box.get(), QStringLiteral("text-box"))}}, {},
         [&] { EXPECT_TRUE(pf::as<VXTextBox>(objectAtPlace(kInlineElementObjectKey))); }},
        {"picture bytes", {{VXPasteboardTypePNG, png}}, {},
         [&] {
             // Nothing but the PNG itself gives a size here, so 16 by 10 has to come from the
             // decoded picture.
             auto* pasted = pf::as<VXInlineImage>(objectAtPlace(kInlineElementObjectKey));
             ASSERT_TRUE(pasted);
             EXPECT_EQ(pasted->imageSize(), (pf::Size{16, 10}));
         }},
        {"a copied image file", {}, {{VXFileURLPboardType, QUrl::fromLocalFile(file).toString()}},
         [&] {
             // Only the file on disk holds a 20 by 30 picture; the other images in this test are
             // 16 by 10.
             auto* pasted = pf::as<VXInlineImage>(objectAtPlace(kInlineElementObjectKey));
             ASSERT_TRUE(pasted);
             EXPECT_EQ(pasted->imageSize(), (pf::Size{20, 30}));
         }},
        {"a link with its title", {}, {{VXURLPboardType, QStringLiteral("https://example.org/a")}, {VXURLNamePboardType, QStringLiteral("Example")}},
         [&] {
             // Address and title arrive as two separate types and must end up in one hyperlink
             // object.
             auto* link = pf::as<VXHyperlink>(objectAtPlace(kHyperlinkKey));
             ASSERT_TRUE(link);
             EXPECT_EQ(link->urlString(), QStringLiteral("https://example.org/a"));
             EXPECT_EQ(link->displayText()->string(), QStringLiteral("Example"));
         }},
        {"a title with placeholder and control characters", {},
         {{VXURLPboardType, QStringLiteral("https://example.org/t")}, {VXURLNamePboardType, QStringLiteral("Ti\u0003t\uF600le")}},
         [&] {
             // Both U+0003 and U+F600 are dropped from the title, so the pieces "Ti", "t" and "le"
             // close up to "Title".
             auto* link = pf::as<VXHyperlink>(objectAtPlace(kHyperlinkKey));
             ASSERT_TRUE(link);
             EXPECT_EQ(link->displayText()->string(), QStringLiteral("Title"));
         }},
        {"a link without a title, control characters taken out", {}, {{VXURLPboardType, QStringLiteral("https://example.org/\u0007b")}},
         [&] {
             // U+0007 is gone from the address, and with no title offered the cleaned address also
             // serves as the display text.
             auto* link = pf::as<VXHyperlink>(objectAtPlace(kHyperlinkKey));
             ASSERT_TRUE(link);
             EXPECT_EQ(link->urlString(), QStringLiteral("https://example.org/b"));
             EXPECT_EQ(link->displayText()->string(), QStringLiteral("https://example.org/b"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole package catches leftovers that a comparison of the text alone would
        // miss, such as attributes.
        const QByteArray before = packageBytes();
        offer(c.data, c.strings);
        ASSERT_TRUE(pasteAtPlace());
        // The event is ended before the undo, so the paste is a finished step by the time it is
        // taken back.
        endOfEvent();
        // An ASSERT inside a check returns from that lambda only, so the undo below still runs and
        // the next row starts from the original text.
        c.check();
        undo()->undo();
        EXPECT_EQ(packageBytes(), before) << "one undo step";
    }
}

TEST_F(PasteObjectTest, TypesAreReadInTheirOrderAndBadBytesFallThrough)
{
    const QByteArray png = greenPng(8, 8);
    auto imageData = VXImageData::initWithDataExtensionOriginalFileName(png, QStringLiteral("png"), QStringLiteral("g"));
    const QByteArray rtf = "{\\rtf1\\ansi rtfword\\par}";
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> data;
        std::vector<std::pair<QString, QString>> strings;
        QString expectKey;    // the object found at the place; empty: text
        QString expectText;   // the text that starts at the place
    };
    // Most rows offer two types and name the one that must win. The order of adding does not
    // decide: the PNG bytes are added before the RTF, and the RTF is still the one pasted.
    const Case cases[] = {
        {"a link before our own type", {{VXTarsinPasteboardType, QByteArray("x")}},
         {{VXURLPboardType, QStringLiteral("https://example.org/")}}, kHyperlinkKey, QString()},
        {"a citation before a link", {},
         {{VXTarsinExternalCitationPasteboardType, QStringLiteral("{Cole, 2010 #5}")}, {VXURLPboardType, QStringLiteral("https://example.org/")}},
         kInlineExternalCitationKey, QString()},
        {"image data before RTF", {{VXTarsinImageDataPasteboardType, VXArchivedPasteboardData(imageData.get(), QStringLiteral("image-data"))}, {VXRTFPboardType, rtf}},
         {}, kInlineElementObjectKey, QString()},
        {"RTF before picture bytes", {{VXPasteboardTypePNG, png}, {VXRTFPboardType, rtf}}, {}, QString(), QStringLiteral("rtfword")},
        {"an image type holding other bytes gives way to the text", {{VXTarsinImageDataPasteboardType, QByteArray("not an archive")}},
         {{VXStringPboardType, QStringLiteral("plainword")}}, QString(), QStringLiteral("plainword")},
        {"a citation type holding other bytes gives way to the text", {{VXTarsinCitationPasteboardType, QByteArray("junk")}},
         {{VXURLPboardType, QStringLiteral("https://example.org/c")}}, kHyperlinkKey, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = packageBytes();
        offer(c.data, c.strings);
        // Unreadable bytes in one type must not fail the whole paste; the answer is still true
        // because another offered type is taken.
        ASSERT_TRUE(pasteAtPlace());
        endOfEvent();
        // Rows with a key look for an object at the place, whichever it is; the others compare as
        // many characters as the expected text has.
        if (!c.expectKey.isEmpty())
            EXPECT_TRUE(objectAtPlace(c.expectKey));
        else
            EXPECT_EQ(text().mid(qsizetype(place_), c.expectText.size()), c.expectText);
        undo()->undo();
        EXPECT_EQ(packageBytes(), before);
    }

    // Where no inline object may go, a link pastes as its text.
    editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        doc_.model->textWrapper(), false, false, true, true);
    // With inline objects refused, neither the picture nor the link object may go in, which leaves
    // the plain string. place_ still holds because every row above was undone.
    offer({{VXPasteboardTypePNG, png}}, {{VXURLPboardType, QStringLiteral("https://example.org/")},
                                          {VXStringPboardType, QStringLiteral("https://example.org/")}});
    ASSERT_TRUE(pasteAtPlace());
    EXPECT_FALSE(objectAtPlace(kHyperlinkKey));
    EXPECT_FALSE(objectAtPlace(kInlineElementObjectKey));
    // The address is exactly 20 characters long, so the whole of it is compared.
    EXPECT_EQ(text().mid(qsizetype(place_), 20), QStringLiteral("https://example.org/"));
}

} // namespace
