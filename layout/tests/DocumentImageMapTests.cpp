// The images and equations of a document as reference targets: the walk
// over inline objects through the main text and its notes, and the image
// map's entries (floating ones included) in document order with their
// places and cross-reference kinds.

#include "layout/maps/VXDocumentImageMap.h"
#include "layout/maps/VXXrefMapItem.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/pages/VXColumnStatus.h"
#include "layout/testing/NoteLayoutTestSupport.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/navigation/VXInlineGraphicObjectSearch.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Data.h"
#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

namespace {

// Each picture gets the same bytes and the same 40 by 30 frame, so the title is the only thing
// that tells two of them apart. It is set as the image title because titleOf reads that back when
// the tests check what was found.
pf::Ref<VXInlineImage> picture(const QString& title)
{
    auto data = VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("picture bytes"), "png", title);
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, {40, 30}, 0);
    image->setImageTitle(title);
    return image;
}

// A one-page PDF of the size, as equations are kept.
QByteArray equationPDF(double width, double height)
{
    // Collects the stream's output. Cairo keeps only its address as the closure, so it has to
    // outlive the surface.
    QByteArray pdf;
    // Captures nothing, since cairo takes a plain function pointer; the target array comes back
    // through the closure argument. Cairo may call it many times with partial chunks, hence the
    // append.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Finishing makes cairo write out what remains of the PDF, so it must come before pdf is
    // returned; an array read earlier could lack the end of the document.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// The 30 by 12 page matches the image size passed beside it. The source doubles as the image
// title, so titleOf names equations in the same way as pictures.
pf::Ref<VXInlineImage> equation(const QString& source)
{
    auto image = VXInlineImage::initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
        equationPDF(30, 12), 2, {30, 12}, source, 12, 3);
    image->setImageTitle(source);
    return image;
}

// A text built piece by piece; an object stands on its placeholder.
struct TextBuilder {
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create();
    TextBuilder& plain(const QString& s)
    {
        text->appendAttributedString(pf::AttributedString::create(s).get());
        return *this;
    }
    // Appends exactly one character, so offsets in the built text can be counted by hand. A null
    // value leaves the placeholder without its key, which is how the fixture makes an object that
    // got lost.
    TextBuilder& object(char16_t placeholder, const QString& key, pf::Ref<pf::Object> value)
    {
        auto attributes = pf::MutableDictionary::create();
        if (value)
            attributes->setObjectForKey(value, key);
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(placeholder)), attributes.get()).get());
        return *this;
    }
    TextBuilder& inlineObject(pf::Ref<pf::Object> value)
    {
        return object(VXInlineElementCharacter, kInlineElementObjectKey, std::move(value));
    }
};

// "A[sunrise]B<note: x[harbour]y[e=mc2]>C[box][ ][tide, wrapped]" on a first
// page range that floats a picture "float one" and a text box, then "D[x^2]"
// on a second one that floats "float two". [ ] is a placeholder that lost
// its object.
struct SmallDocument {
    // Main text offsets: A 0, sunrise 1, B 2, note 3, C 4, box 5, lost object 6, tide 7, page
    // break 8, D 9, x^2 10, end character 11. Note offsets: x 0, harbour 1, y 2, e=mc2 3, end
    // character 4. The expected tables in both tests rest on these, so inserting a character here
    // shifts them.
    pf::Ref<VXNoteStream> stream = notelayouttest::noteStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    pf::Ref<VXNoteLayoutImp> note;
    pf::Ref<pf::MutableAttributedString> text;
    uint64_t notePlaceholder = 0;
    uint64_t secondRange = 0;

    SmallDocument()
    {
        auto tide = picture("tide");
        // Wrapping is what makes the image map report tide as VXXRefItemTypeWrappedImage instead
        // of VXXRefItemTypeInlineImage. The inline search still returns it like the other objects.
        tide->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(2));
        TextBuilder noteText;
        noteText.plain("x").inlineObject(picture("harbour")).plain("y").inlineObject(equation("e=mc2")).plain("\x03");
        note = VXNoteLayoutImp::initWithTextStreamRuntimeID(noteText.text.get(), stream.get(), 0);
        // A constructor cannot use the ASSERT macros, as they return from the enclosing function
        // with a value-less failure, so this check is non-fatal.
        EXPECT_TRUE(note);
        TextBuilder main;
        main.plain("A").inlineObject(picture("sunrise")).plain("B");
        // Has to be read just before the note is appended: the length at that moment, 3, is the
        // index the note's placeholder is about to take.
        notePlaceholder = main.text->length();
        main.object(VXNoteCharacter, kInlineNoteKey, note).plain("C");
        main.inlineObject(VXTextBox::initWithTextFrameSize(pf::AttributedString::create("boxed").get(), {50, 20}));
        main.inlineObject(nullptr).inlineObject(tide).plain(QString(QChar(VXPageStyleBreakCharacter)));
        // The page break at 8 closes the first range, so the second starts at 9.
        secondRange = main.text->length();
        main.plain("D").inlineObject(equation("x^2")).plain("\x03");
        text = main.text;
        // The floats go on last because the second range needs the final length of 12. The two
        // ranges, 0 to 8 and 9 to 11, meet without overlapping.
        floatOver(pf::makeRange(0, secondRange),
                  {floating(picture("float one"), "f1"),
                   floating(VXTextBox::initWithTextFrameSize(pf::AttributedString::create("aside").get(), {50, 20}), "t1")});
        floatOver(pf::makeRange(secondRange, text->length() - secondRange), {floating(picture("float two"), "f2")});
    }
    static pf::Ref<VXFloatingElement> floating(pf::Ref<VXGraphicObject> object, const QString& id)
    {
        return VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(object, id, 0, {10, 10});
    }
    // Floating elements have no placeholder of their own; one container is set as an attribute
    // over the whole page range, so the range's start serves as their place in the text.
    void floatOver(pf::Range range, std::vector<pf::Ref<VXFloatingElement>> elements)
    {
        text->addAttributeValueRange(kFloatingElementsKey,
                                     pf::Ref<pf::Object>(VXFloatingElementsContainer::initWithAllElements(elements)), range);
    }
};

// Images and equations give their title and text boxes give "box". Null or any other type gives
// "?", so a wrong hit shows up as a mismatch instead of a crash.
QString titleOf(const pf::Object* object)
{
    if (auto* image = dynamic_cast<const VXInlineImage*>(object))
        return image->imageTitle();
    return dynamic_cast<const VXTextBox*>(object) ? QStringLiteral("box") : QStringLiteral("?");
}

} // namespace

// Feeds each hit back in as the next start until the search reports not found. The walk must leave
// the note after e=mc2 and resume in the main text behind the note's placeholder, where it meets
// the box at 5.
TEST(InlineGraphicObjectSearch, WalksTheMainTextAndEntersEachNoteAtItsPlaceholder)
{
    SmallDocument doc;
    struct Hit {
        QString title;
        VXDocumentPartType part;
        uint64_t offset;   // in the part's text
        bool operator==(const Hit&) const = default;
    };
    std::vector<Hit> hits;
    VXTextLocation from = VXTextLocationMakePlain(0);
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    // Six hits and one final miss need seven rounds. The bound keeps a search that never advances
    // from hanging the test; the size check below then fails.
    for (int guard = 0; guard < 20; ++guard) {
        pf::Ref<VXDocumentPart> found;
        const VXTextLocationRange hit =
            findNextInlineGraphicObjectStartingAtDocumentPartFoundDocumentPart(doc.text.get(), from, part.get(), &found);
        if (VXTextLocationNotFound(hit.location)) {
            EXPECT_EQ(hit.length, 0u);
            EXPECT_FALSE(found);
            break;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.length, 1u);
        // The hit's offset counts within the part it was found in, so the object must be looked up
        // in that part's own text.
        const pf::AttributedString* in = found->type() == kDP_Note ? doc.note->text() : doc.text.get();
        hits.push_back({titleOf(in->attributeAtIndex(kInlineElementObjectKey, hit.location.rootOffset, nullptr)),
                        found->type(), hit.location.rootOffset});
        // A hit inside a note must also tell which note it is in and where that note hangs in the
        // main text, here offset 3.
        if (found->type() == kDP_Note) {
            EXPECT_EQ(found->notePointer().runtimeID, doc.note->runtimeID());
            EXPECT_EQ(found->notePointer().cache_noteTextLocation.rootOffset, doc.notePlaceholder);
        }
        // Location and part must move on together, as an offset means nothing alone: 2 is B in the
        // main text but y in the note.
        from = VXTextLocationRangeGetLocationAfter(hit);
        part = found;
    }
    // The note's placeholder, the lost object at 6 and the floating elements are absent, since the
    // search returns only objects that stand inline.
    const std::vector<Hit> expected{
        {"sunrise", kDP_MainColumn, 1}, {"harbour", kDP_Note, 1}, {"e=mc2", kDP_Note, 3},
        {"box", kDP_MainColumn, 5},     {"tide", kDP_MainColumn, 7}, {"x^2", kDP_MainColumn, doc.secondRange + 1},
    };
    // Fatal, because the loop below indexes both lists by the same counter.
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].title, expected[i].title) << i;
        EXPECT_EQ(hits[i].part, expected[i].part) << i;
        EXPECT_EQ(hits[i].offset, expected[i].offset) << i;
    }

    // A start inside the note goes on in it; a part of another kind (a
    // header) starts at the top of the main text.
    pf::Ref<VXDocumentPart> found;
    auto notePart = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(doc.note->runtimeID(), VXTextLocationMakePlain(doc.notePlaceholder)));
    // Offset 2 read in the note leads to e=mc2 at 3. Read in the main text it would lead into the
    // note from its top and give harbour at 1.
    EXPECT_EQ(findNextInlineGraphicObjectStartingAtDocumentPartFoundDocumentPart(
                  doc.text.get(), VXTextLocationMakePlain(2), notePart.get(), &found)
                  .location.rootOffset,
              3u);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->type(), kDP_Note);
    auto header = VXDocumentPart::documentPartWithHooterTypeIndexPageRangeStart(2, 0);
    // The given offset 6 is ignored: continuing from it in the main text would give tide at 7,
    // while the expected 1 is sunrise.
    EXPECT_EQ(findNextInlineGraphicObjectStartingAtDocumentPartFoundDocumentPart(
                  doc.text.get(), VXTextLocationMakePlain(6), header.get(), &found)
                  .location.rootOffset,
              1u);
    // A note part whose note is gone finds nothing (rather than starting over).
    auto gone = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(999999, VXTextLocationMakePlain(3)));
    EXPECT_TRUE(VXTextLocationNotFound(findNextInlineGraphicObjectStartingAtDocumentPartFoundDocumentPart(
                                           doc.text.get(), VXTextLocationMakePlain(0), gone.get(), &found)
                                           .location));
    // An earlier search filled found, so null here shows that a miss clears it.
    EXPECT_FALSE(found);
}

// A floating image is listed at the start of its page range, ahead of the inline images in that
// range: float two at 9 comes after tide at 7 and before x^2 at 10. Text boxes, inline or
// floating, are left out, although the inline search does return them.
TEST(DocumentImageMap, ListsEachImageOnceInDocumentOrderWithItsPlaceAndKind)
{
    SmallDocument doc;
    auto map = VXDocumentImageMap::initWithDocumentString(doc.text.get());
    struct Entry {
        QString title;
        int32_t kind;
        VXDocumentPartType part;
        uint64_t offset;
    };
    const Entry expected[] = {
        {"float one", VXXRefItemTypeFloatingElement, kDP_FloatingElement, 0},
        {"sunrise", VXXRefItemTypeInlineImage, kDP_MainColumn, 1},
        {"harbour", VXXRefItemTypeInlineImage, kDP_Note, 1},
        {"e=mc2", VXXRefItemTypeInlineImage, kDP_Note, 3},
        {"tide", VXXRefItemTypeWrappedImage, kDP_MainColumn, 7},
        {"float two", VXXRefItemTypeFloatingElement, kDP_FloatingElement, doc.secondRange},
        {"x^2", VXXRefItemTypeInlineImage, kDP_MainColumn, doc.secondRange + 1},
    };
    ASSERT_EQ(map->count(), std::size(expected));
    for (uint64_t i = 0; i < map->count(); ++i) {
        const Entry& e = expected[i];
        SCOPED_TRACE(e.title.toStdString());
        EXPECT_EQ(titleOf(map->imageAtIndex(i)), e.title);
        EXPECT_EQ(map->xrefItemTypeOfImageAtIndex(i), e.kind);
        ASSERT_TRUE(map->documentPartOfImageAtIndex(i));
        EXPECT_EQ(map->documentPartOfImageAtIndex(i)->type(), e.part);
        EXPECT_EQ(map->textLocationOfImageAtIndex(i).rootOffset, e.offset);

        const pf::Dictionary* entry = map->entryAtIndex(i);
        EXPECT_EQ(entry->count(), 4u);
        const bool floating = e.kind == VXXRefItemTypeFloatingElement;
        EXPECT_EQ(pf::stringValue(entry->objectForKey("floatingImage")), floating ? "YES" : "NO");
        // The location is stored as the raw bytes of the struct, so the entry's data has exactly
        // its size.
        EXPECT_EQ(pf::dataValue(entry->objectForKey("textLocation")).size(), qsizetype(sizeof(VXTextLocation)));
        EXPECT_EQ(entry->objectForKey("documentPart"), map->documentPartOfImageAtIndex(i));
        pf::Object* object = entry->objectForKey("object");
        // For a floating image the entry holds the element that wraps it, while imageAtIndex gives
        // the image inside. For an inline image both are the same object.
        if (floating) {
            auto* element = dynamic_cast<VXFloatingElement*>(object);
            ASSERT_TRUE(element);
            EXPECT_EQ(element->graphicObject(), map->imageAtIndex(i));
            // The part carries the same range start as the text location: 0 for float one, 9 for
            // float two.
            EXPECT_EQ(map->documentPartOfImageAtIndex(i)->pageRangeStart(), e.offset);
        } else {
            EXPECT_EQ(object, map->imageAtIndex(i));
        }
    }
    // Entry 3 is e=mc2. Its kind equals that of a plain inline picture, so only the image itself
    // tells that it is an equation.
    EXPECT_TRUE(static_cast<VXInlineImage*>(map->imageAtIndex(3))->isEquation());

    // A text without images has no entries.
    TextBuilder plain;
    // The inline text box makes this more than an empty case: an object is present, but it is not
    // an image.
    plain.plain("no pictures here").inlineObject(VXTextBox::initWithTextFrameSize(pf::AttributedString::create("b").get(), {9, 9}));
    EXPECT_EQ(VXDocumentImageMap::initWithDocumentString(plain.text.get())->count(), 0u);
}
