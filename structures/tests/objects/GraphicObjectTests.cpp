// The frame of graphic objects: what the bleed adds, proportional fitting,
// identities of copies, wrap modes per placement, and reading the frame from
// documents of every age.

#include "structures/tests/objects/ObjectsTestSupport.h"

#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <QRegularExpression>

namespace {

// Fresh image with the same content on each call, so tests can change one and compare it with
// another. The bytes are no real PNG; the tests here work on frames, attributes and XML and never
// ask for decoded pixels. The same bytes must stand in graphicReadImage().
pf::Ref<VXInlineImage> graphicTestImage(pf::Size frame = {40, 20})
{
    auto data = VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("not really a png"), "png", "pic");
    return VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, frame, 0);
}

// An image element as the current writer writes it, changed by the edit.
QString graphicImageXML(const std::function<void(QString&)>& edit)
{
    // Cuts the object's own element out of the written document, both tags included: the 4 is the
    // length of "</v>". With "<v>" at 100 and "</v>" at 900, mid() takes 804 characters.
    QString xml = QString::fromUtf8(objectsMainXML(graphicTestImage().get()));
    const qsizetype start = xml.indexOf(QStringLiteral("<v>"));
    const qsizetype end = xml.indexOf(QStringLiteral("</v>"));
    QString element = xml.mid(start, end + 4 - start);
    // The edit works on plain text. A pattern that matches nothing changes nothing and gives no
    // error, so the patterns in the tests have to follow the writer's spelling: single quotes and
    // self-closing tags.
    edit(element);
    return element;
}

// Reads an element from graphicImageXML() back through the image's own builder. The result is null
// when what was read is not an inline image, so callers assert on it before they look at the
// frame.
pf::Ref<VXInlineImage> graphicReadImage(const QString& element)
{
    // The side file the written element refers to.
    const std::map<QString, std::map<QString, QByteArray>> images{
        {"Images", {{"IMG-0.png", QByteArrayLiteral("not really a png")}}}};
    return pf::dynamicCast<VXInlineImage>(objectsReadXML(element, VXInlineImage::xmlBuilder(), QString(), images));
}

} // namespace

TEST(GraphicObject, BleedIsOneLineWidthOfAStrokedFrame)
{
    // The line width alone adds nothing: with stroke type 0 the bleed stays 0 although the width
    // is 3.
    auto image = graphicTestImage({40, 20});
    image->setFrameLineWidth(3);
    image->setFrameStrokeType(VXStrokeType::strokeTypeWithValue(0));
    EXPECT_EQ(image->bleed(), 0);
    EXPECT_EQ(image->boundsWithBleed(), (pf::Size{40, 20}));
    image->setFrameStrokeType(VXStrokeType::strokeTypeWithValue(1));
    EXPECT_EQ(image->bleed(), 3);
    // The width counts once per dimension, not once per edge: 40 + 3 and 20 + 3. Setting the
    // bounds runs the other way and takes the bleed off again: 53 - 3 = 50 and 13 - 3 = 10.
    EXPECT_EQ(image->boundsWithBleed(), (pf::Size{43, 23}));
    image->setBoundsWithBleed({53, 13});
    EXPECT_EQ(image->frameSize(), (pf::Size{50, 10}));
}

TEST(GraphicObject, LimitingToAContainerKeepsTheProportions)
{
    // The bounds with their bleed are what is scaled, while the line keeps its 2 points. Halving
    // 42 × 22 gives 21 × 11, and less the line that is a frame of 19 × 9, not 20 × 10. In the last
    // case the width brings the bounds to 21 × 11, then the height halves them again to 10.5 ×
    // 5.5, which leaves 8.5 × 3.5.
    struct Case {
        pf::Size container;
        pf::Size expectedFrame;
    };
    // Frame 40 × 20 with a 2-point solid line: bounds 42 × 22.
    const Case cases[] = {
        {{100, 100}, {40, 20}},   // fits: unchanged
        {{21, 100}, {19, 9}},     // half as wide: bounds 21 × 11
        {{100, 11}, {19, 9}},     // half as high
        {{21, 5.5}, {8.5, 3.5}},  // both: the height limits after the width did
    };
    for (const Case& c : cases) {
        // Limiting changes the image in place, so each case starts from a new one.
        auto image = graphicTestImage({40, 20});
        image->setFrameStrokeType(VXStrokeType::strokeTypeWithValue(1));
        image->setFrameLineWidth(2);
        image->limitSizeToContainerSize(c.container);
        EXPECT_DOUBLE_EQ(image->frameSize().width, c.expectedFrame.width) << c.container.width;
        EXPECT_DOUBLE_EQ(image->frameSize().height, c.expectedFrame.height) << c.container.height;
    }
}

TEST(GraphicObject, CopiesKeepTheIdentityAndDuplicatesTakeANewOne)
{
    auto image = graphicTestImage();
    auto copy = pf::dynamicCast<VXInlineImage>(image->copy());
    auto duplicate = pf::dynamicCast<VXInlineImage>(image->duplicate());
    ASSERT_TRUE(copy && duplicate);
    EXPECT_NE(copy.get(), image.get());
    // The runtime ID tells the two apart: copy() carries it over into a separate object,
    // duplicate() takes another one, which must not be 0 either.
    EXPECT_EQ(copy->runtimeID(), image->runtimeID());
    EXPECT_NE(duplicate->runtimeID(), image->runtimeID());
    EXPECT_NE(duplicate->runtimeID(), 0u);
    // Equal content, whatever the identity.
    EXPECT_TRUE(duplicate->isDeeplyEqualIgnoreStyleIDs(image.get(), false));
    // Changing the copy must show in the comparison and must leave the original's alpha at 1.0, so
    // the two do not share this value.
    copy->setAlpha(0.5);
    EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(image.get(), false));
    EXPECT_EQ(image->alpha(), 1.0);
    // A text box and an image never compare equal, even with equal frames.
    auto box = VXTextBox::initWithTextFrameSize(nullptr, {40, 20});
    // The qualified name bypasses virtual dispatch, so the comparison of the base class itself has
    // to notice the different classes.
    EXPECT_FALSE(box->VXGraphicObject::isDeeplyEqualIgnoreStyleIDs(image.get(), false));
}

TEST(GraphicObject, WrapModesSuitTheirPlacement)
{
    // Indexed by the stored value of the mode; the entry is the value expected after fitting it to
    // the placement. Floating objects trade 6 for 2 and 7 for 1, inline objects trade 4 for 3, and
    // the other modes stay as they are.
    const int32_t floating[8] = {0, 1, 2, 3, 4, 5, 2, 1};
    const int32_t inlined[8] = {0, 1, 2, 3, 3, 5, 6, 7};
    for (int32_t v = 0; v < 8; ++v) {
        VXWrapAroundType* type = VXWrapAroundType::wrapAroundTypeWithValue(v);
        EXPECT_EQ(type->wrapAroundTypeSuitableForFloating(true)->value(), floating[v]) << v;
        EXPECT_EQ(type->wrapAroundTypeSuitableForFloating(false)->value(), inlined[v]) << v;
    }
    EXPECT_EQ(VXWrapAroundType::wrapAroundTypeWithValue(7)->vxxmlValue(), "skip-and-align-right");
}

TEST(GraphicObject, FramesOfOnePointOrLessReadAsOnePoint)
{
    // Values up to 1, negative ones included, are raised to 1, while 1.5 passes unchanged, so the
    // limit is a lower bound and no rounding.
    const std::pair<const char*, double> cases[] = {{"0", 1.0}, {"0.5", 1.0}, {"1.0", 1.0}, {"1.5", 1.5}, {"-3", 1.0}};
    for (const auto& [stored, expected] : cases) {
        auto image = graphicReadImage(graphicImageXML([&](QString& e) {
            e.replace(QRegularExpression(QStringLiteral("<frame-width value='[^']*'/>")),
                      QStringLiteral("<frame-width value='%1'/>").arg(stored));
            // The height is taken out in each case, so its default is checked beside every stored
            // width.
            e.replace(QRegularExpression(QStringLiteral("<frame-height[^>]*/>")), QString());
        }));
        ASSERT_TRUE(image) << stored;
        EXPECT_EQ(image->frameSize().width, expected) << stored;
        EXPECT_EQ(image->frameSize().height, 1.0) << "a missing height reads as 0, then 1";
    }
}

TEST(GraphicObject, OlderFramesReadWithTheirDefaults)
{
    auto red = VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    // Keeps what stands between the first "<v" and the next "/>", that is the colour's attributes
    // without their tag name, so they can be put behind another tag such as "background-color".
    const QString redXML = QString::fromUtf8(objectsMainXML(red.get())).section("<v", 1).section("/>", 0, 0);
    // Before the fill type: always solid, the colour under "background-color".
    auto old = graphicReadImage(graphicImageXML([&](QString& e) {
        // The absent fill type is what marks the element as an old one here. The colour then has
        // to come from "background-color", which takes the place of "char-color", and the missing
        // alpha and wrap mode have to read as 1.0 and 0.
        e.replace(QRegularExpression(QStringLiteral("<fill-type[^>]*/>")), QString());
        e.replace(QRegularExpression(QStringLiteral("<char-color[^>]*/>")), "<background-color" + redXML + "/>");
        e.replace(QRegularExpression(QStringLiteral("<alpha[^>]*/>")), QString());
        e.replace(QRegularExpression(QStringLiteral("<wrap-around-type[^>]*/>")), QString());
    }));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->fillType()->value(), 1);
    EXPECT_TRUE(pf::isEqual(old->fillColor(), red.get()));
    EXPECT_EQ(old->alpha(), 1.0);
    EXPECT_EQ(old->wrapAroundType()->value(), 0);
    // With the fill type, "background-color" is left alone.
    auto current = graphicReadImage(graphicImageXML([&](QString& e) {
        // The replacement ends with "<alpha" again, so the alpha element survives and the extra
        // colour stands in front of it. Since the fill type is still present, type 0 and white
        // must come back, not red.
        e.replace(QStringLiteral("<alpha"), "<background-color" + redXML + "/><alpha");
    }));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->fillType()->value(), 0);
    EXPECT_TRUE(pf::isEqual(current->fillColor(), VXColor::whiteColor()));
}

TEST(GraphicObject, StoredNamesOfTheFrameChildren)
{
    auto image = graphicTestImage();
    image->setFillType(VXFillType::fillTypeWithValue(1));
    image->setFillColor(VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1).get());
    image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(6));
    image->setAlpha(0.25);
    const QString xml = QString::fromUtf8(objectsMainXML(image.get()));
    const QStringList order{"frame-width", "frame-height", "frame-type", "frame-line-width", "frame-corner-radius",
                            "frame-line-color", "fill-type", "char-color", "adjust-line-spacing", "vertical-position",
                            "wrap-around-type", "wrap-around-extra-space", "alpha"};
    // Each search starts where the previous tag was found. A tag that is absent, or stands only
    // before that point, gives -1 and fails, which makes this a check of the order as well as of
    // the names.
    qsizetype at = 0;
    for (const QString& tag : order) {
        const qsizetype found = xml.indexOf("<" + tag, at);
        ASSERT_GE(found, 0) << tag.toStdString() << " missing or out of order";
        at = found;
    }
    EXPECT_TRUE(xml.contains("<wrap-around-type value='skip-and-align-left'/>"));
    EXPECT_TRUE(xml.contains("<adjust-line-spacing value='yes'/>"));
    auto trip = objectsRoundTrip(image.get(), VXInlineImage::xmlBuilder());
    ASSERT_TRUE(trip.value) << (trip.error ? trip.error->localizedDescription().toStdString() : "");
    EXPECT_TRUE(image->isDeeplyEqualIgnoreStyleIDs(trip.value.get(), false));
    // The runtime ID does not travel with the content: the image read back is deeply equal and
    // still has an identity of its own.
    EXPECT_NE(pf::dynamicCast<VXInlineImage>(trip.value)->runtimeID(), image->runtimeID());
}

// Where a document from elsewhere placed a wrapped object survives the
// package: both offsets go out and come back, an object without them
// writes neither (so older packages stay byte for byte), a damaged value is
// kept within a page's reach, and choosing a wrap side drops the column
// offset, since the side then places the object.
TEST(GraphicObject, ColumnOffsetsOfWrappedObjectsRoundTrip)
{
    auto plain = graphicTestImage();
    const QString plainXML = QString::fromUtf8(objectsMainXML(plain.get()));
    EXPECT_FALSE(plainXML.contains("column-offset"));
    EXPECT_FALSE(plainXML.contains("offset-below-line"));
    EXPECT_FALSE(plainXML.contains("offset-below-page-top"));

    auto placed = graphicTestImage();
    placed->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(3));
    placed->setColumnOffset(144);
    placed->setOffsetBelowLine(36);
    placed->setOffsetBelowPageTop(300);
    EXPECT_FALSE(placed->isDeeplyEqualIgnoreStyleIDs(plain.get(), false));
    auto trip = objectsRoundTrip(placed.get(), VXInlineImage::xmlBuilder());
    ASSERT_TRUE(trip.value) << (trip.error ? trip.error->localizedDescription().toStdString() : "");
    auto read = pf::dynamicCast<VXInlineImage>(trip.value);
    // The column offset is optional, so its presence is asserted before it is dereferenced. The
    // two other offsets are plain numbers.
    ASSERT_TRUE(read->columnOffset());
    EXPECT_EQ(*read->columnOffset(), 144);
    EXPECT_EQ(read->offsetBelowLine(), 36);
    EXPECT_EQ(read->offsetBelowPageTop(), 300);
    EXPECT_TRUE(placed->isDeeplyEqualIgnoreStyleIDs(read.get(), false));

    // Expected for each of the three offsets alike: values are clamped to 14400 either way, and
    // "nan" becomes 0. The column offset counts as present even then, with the value 0.
    const std::pair<const char*, double> damaged[] = {{"99999999", 14400}, {"-99999999", -14400}, {"nan", 0}};
    for (const auto& [stored, expected] : damaged) {
        auto image = graphicReadImage(graphicImageXML([&](QString& e) {
            // One arg() call fills all three "%1" places with the same text.
            e.replace(QStringLiteral("<alpha"), QStringLiteral("<column-offset value='%1'/><offset-below-line value='%1'/>"
                                                                     "<offset-below-page-top value='%1'/><alpha")
                                                     .arg(QLatin1String(stored)));
        }));
        ASSERT_TRUE(image && image->columnOffset()) << stored;
        EXPECT_EQ(*image->columnOffset(), expected) << stored;
        EXPECT_EQ(image->offsetBelowLine(), expected) << stored;
        EXPECT_EQ(image->offsetBelowPageTop(), expected) << stored;
    }

    // Only the column offset goes when the side is chosen; the distance below the line stays at
    // 36.
    placed->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(1));
    EXPECT_FALSE(placed->columnOffset());
    EXPECT_EQ(placed->offsetBelowLine(), 36);
}
