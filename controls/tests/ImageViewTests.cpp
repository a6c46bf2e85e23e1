/*
 * Checks that pictures are accepted or refused by their content, whether they come from a file, a
 * pasteboard, a drop or a file chooser. The test pictures are mostly built byte by byte, which
 * lets a small file claim enormous dimensions or stop in the middle. A fixture writes them to a
 * temporary folder and registers the image codec first; a second one builds on it and adds an
 * image well in a shown window. The reading functions are tested on their own, and the two views
 * are then expected to follow their verdict. Mouse releases for the well and its buttons are put
 * on timers before the press is sent.
 */
#include "controls/images/VXImageFileReading.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/views/VXImageView.h"
#include "controls/views/VXSimpleImageView.h"

#include "structures/objects/VXImageCodecImp.h"
#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>
#include <zlib.h>

using pf::makeRect;

namespace {

// PNG stores its numbers with the highest byte first, so the shift runs from 24 down to 0: 12
// becomes 00 00 00 0C.
QByteArray bigEndian(uint32_t value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(value >> shift));
    return bytes;
}

// A PNG chunk is a length, a four-letter kind, the data and a checksum. The length counts the data
// alone, but the checksum covers the kind as well, which is why the two are joined first.
QByteArray chunk(const char* kind, const QByteArray& data)
{
    const QByteArray typed = QByteArray(kind) + data;
    return bigEndian(uint32_t(data.size())) + typed
           + bigEndian(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// A gray PNG that says it is wide × high and holds a few rows of zeros:
// a few hundred bytes that would take wide × high pixels when decoded.
QByteArray declaredPNG(uint32_t wide, uint32_t high, uint32_t rows)
{
    // Each row is one filter byte followed by one byte a pixel, so the 12 × 8 picture takes 8 × 13
    // = 104 bytes. With fewer rows than the header states, the picture ends early.
    QByteArray pixels(qsizetype(rows) * (wide + 1), '\0');
    // compressBound() gives room for the worst case. compress() then sets length to what it really
    // used, and the rest must be cut off or it would end up in the chunk.
    QByteArray packed(qsizetype(compressBound(uLong(pixels.size()))), '\0');
    uLongf length = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(pixels.constData()),
             uLong(pixels.size()));
    packed.truncate(qsizetype(length));
    // The length of 5 is given because the literal holds zero bytes, at which a plain C string
    // would end.
    const QByteArray header = bigEndian(wide) + bigEndian(high) + QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", {});
}

// A real 12 × 8 picture.
QByteArray smallPNG() { return declaredPNG(12, 8, 8); }

// The common ground of these tests: the application, the image codec and a folder of their own.
// Each test makes its own, so registerShared() is called several times in one process.
struct Files {
    Files()
    {
        uitest::application();
        VXImageCodecImp::registerShared();
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // Opening for writing replaces a file of the same name, so one name can serve many cases.
        // The file closes on return, which flushes its bytes before a caller reads the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The folder is deleted along with this object, so paths from write() hold only while it
    // lives.
    QTemporaryDir dir;
};

pf::ui::MemoryPasteboard dropOfFile(const QString& path)
{
    pf::ui::MemoryPasteboard board;
    // A list of URLs ends its lines with a carriage return and a line feed, so a reader has to
    // strip both.
    board.setStringForType(QUrl::fromLocalFile(path).toString() + "\r\n", pf::ui::PasteboardTypeURL);
    return board;
}

} // namespace

TEST(ImageFileReading, TakesPicturesByTheirBytesAndRefusesTheRestWithAReason)
{
    Files files;
    struct Case {
        const char* what;
        QString path;
        const char* extension;   // none: refused
    };
    // A sparse file past the size limit: nothing of it is read.
    const QString huge = files.dir.filePath("huge.png");
    {
        // The scope closes the file before the cases read it.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Begins with a good picture, so nothing but the size, one byte past the limit, can be the
        // reason to refuse it.
        file.write(smallPNG());
        ASSERT_TRUE(file.resize(VXMaximumImageFileBytes + 1));
    }
    // Names and contents disagree on purpose in the first two cases. The signature and header
    // chunk take 8 + 25 = 33 bytes, so the PNG cut at 40 has a whole header and breaks off in its
    // pixel data. /dev/zero never ends, so it has to be refused without reading on to its end.
    const Case cases[] = {
        {"a PNG named as text", files.write("picture.txt", smallPNG()), "png"},
        {"text named as a PNG", files.write("notes.png", "Just some words, no picture.\n"), nullptr},
        {"a decompression bomb", files.write("bomb.png", declaredPNG(100000, 100000, 4)), nullptr},
        {"a PNG that breaks off", files.write("cut.png", smallPNG().left(40)), nullptr},
        {"an empty file", files.write("empty.png", {}), nullptr},
        {"a file past the size limit", huge, nullptr},
        {"a device", "/dev/zero", nullptr},
        {"a folder", files.dir.path(), nullptr},
        {"a missing file", files.dir.filePath("absent.png"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a message from the case before cannot pass for this one's
        // reason.
        QString error;
        pf::Ref<VXImageData> data = VXImageDataFromLocalFile(c.path, &error);
        if (c.extension) {
            ASSERT_TRUE(data) << error.toStdString();
            EXPECT_EQ(data->fileExtension(), c.extension);
            EXPECT_FALSE(data->image()->isMissingImage());
        } else {
            EXPECT_FALSE(data);
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

// A GIF of one white pixel (the image library reads GIF but writes none).
static QByteArray tinyGIF()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                      "\x21\xf9\x04\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                      "\x02\x02\x44\x01\x00\x3b",
                      43);
}

// A picture of another format, as the image library writes it.
static QByteArray writtenPicture(const char* format, QSize size)
{
    // A new QImage holds uninitialised pixels, so it is filled before it is written.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 160, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Where Qt lacks a writer for the format, this names it, and the caller goes on with empty
    // bytes.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// What goes into a document's text from a file: the formats a document
// keeps as they are, GIF and WebP as PNG at their own size, SVG as PDF at
// the size it states, and what does not decode within the bounds refused
// with its reason.
TEST(ImageFileReading, PicturesForTheTextKeepTheirFormatOrBecomePNG)
{
    Files files;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* extension;   // none: refused
        // In points, 72 to the inch. The JPEG's 10 × 20 pixels at 96 to the inch give 7.5 × 15,
        // and the SVG's 40 × 20 CSS pixels, also 96 to the inch, give 30 × 15. The PNG, GIF and
        // WebP here count one point a pixel.
        pf::Size points;
    };
    // The refused cases fail for different reasons: a stated size far too large (63,360 inches, or
    // 400 million pixels), data that stops early, and text that merely starts with a GIF's first
    // letters.
    const Case cases[] = {
        {"a PNG", smallPNG(), "png", {12, 8}},
        // At the 96 dots per inch the writer states.
        {"a JPEG", writtenPicture("JPEG", {10, 20}), "jpeg", {7.5, 15}},
        {"a GIF", tinyGIF(), "png", {1, 1}},
        {"a WebP", writtenPicture("WEBP", {9, 7}), "png", {9, 7}},
        // 40 × 20 CSS pixels, after a byte-order mark, a comment and a
        // document type.
        {"an SVG", "\xEF\xBB\xBF<!-- a flag --><!DOCTYPE svg>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                   "height=\"20\"><rect width=\"20\" height=\"20\" fill=\"red\"/></svg>",
         "pdf", {30, 15}},
        {"an SVG a mile wide", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"63360in\" height=\"1in\"/>", nullptr, {}},
        {"20,000 × 20,000 pixels", declaredPNG(20000, 20000, 1), nullptr, {}},
        {"a GIF that breaks off", tinyGIF().left(20), nullptr, {}},
        {"words", "GIF89a, and then some words", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        // The cases share one file name without an extension, so the bytes alone can tell the
        // format.
        pf::Ref<VXImageData> data = VXPictureDataFromLocalFile(files.write(QStringLiteral("picture"), c.bytes), &error);
        if (!c.extension) {
            EXPECT_FALSE(data);
            EXPECT_FALSE(error.isEmpty());
            // The reason has to be a single line of text.
            EXPECT_FALSE(error.contains(QLatin1Char('\n'))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(data) << error.toStdString();
        EXPECT_EQ(data->fileExtension(), c.extension);
        EXPECT_EQ(data->image()->size(), c.points);
    }
}

TEST(ImageFileReading, DropsNameOnlyLocalFilesAndTheirBytesDecide)
{
    Files files;
    const QString png = files.write("a.png", smallPNG());
    pf::ui::MemoryPasteboard board;
    // Of these entries only the plain local path may remain. The comment, the file on another
    // host, the URL without a path and the web address are all passed over.
    board.setStringForType("# a comment\r\nfile://elsewhere.example/tmp/a.png\r\nfile://\r\n" + QUrl::fromLocalFile(png).toString()
                               + "\r\nhttps://example.com/b.png\r\n",
                           pf::ui::PasteboardTypeURL);
    EXPECT_EQ(VXLocalFilesOfPasteboard(board), QStringList{png});
    EXPECT_TRUE(VXPasteboardOffersLocalImageFile(board));
    EXPECT_FALSE(VXPasteboardOffersLocalImageFile(dropOfFile(files.write("b.png", "text"))));
    // An SVG is known by its root element, after the XML declaration.
    const QString svg = files.write("c.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                             "width=\"8\" height=\"8\"/>");
    EXPECT_TRUE(VXPasteboardOffersLocalImageFile(dropOfFile(svg)));
    // An XML declaration is not enough; with html as the root element the file is refused despite
    // its name.
    EXPECT_FALSE(VXPasteboardOffersLocalImageFile(dropOfFile(files.write("d.svg", "<?xml version=\"1.0\"?><html/>"))));

    // Bytes carried by the drop itself are judged the same way.
    pf::ui::MemoryPasteboard bytes;
    // The pasteboard calls these bytes a PNG, but that label counts for as little as a file's
    // extension.
    bytes.setDataForType("not a picture", pf::ui::PasteboardTypePNG);
    QString error;
    EXPECT_FALSE(VXImageDataFromPasteboard(bytes, &error));
    bytes.clearContents();
    bytes.setDataForType(smallPNG(), pf::ui::PasteboardTypePNG);
    EXPECT_TRUE(VXImageDataFromPasteboard(bytes, &error));
    // Another program's JPEG, as the clipboard names it.
    bytes.clearContents();
    bytes.setDataForType(writtenPicture("JPEG", {6, 4}), pf::ui::pasteboardTypeForMimeType(QStringLiteral("image/jpeg")));
    pf::Ref<VXImageData> jpeg = VXImageDataFromPasteboard(bytes, &error);
    ASSERT_TRUE(jpeg) << error.toStdString();
    EXPECT_EQ(jpeg->fileExtension(), "jpeg");
}

TEST(SimpleImageView, TakesADroppedPictureOnlyWhenEditableAndKeepsItsOwnWhenTheFileDoesNotLoad)
{
    Files files;
    // The view needs no window here, as the drag methods are called directly.
    VXSimpleImageView view(makeRect(0, 0, 40, 40));
    int actions = 0;
    view.setActionBlock([&](VXSimpleImageView&) { ++actions; });
    const auto png = dropOfFile(files.write("a.png", smallPNG()));
    EXPECT_EQ(view.draggingEntered(png, {5, 5}), pf::ui::DragOperation::None) << "not editable";
    EXPECT_FALSE(view.performDragOperation(png, {5, 5}));

    view.setEditable(true);
    // The same drop that was refused above is now offered as a copy. The drag highlight goes on
    // with the entry and has to be off again after the drop.
    EXPECT_EQ(view.draggingEntered(png, {5, 5}), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(view.dragIndication());
    EXPECT_TRUE(view.performDragOperation(png, {5, 5}));
    EXPECT_FALSE(view.dragIndication());
    ASSERT_TRUE(view.image());
    EXPECT_EQ(view.image()->size().width, 12);
    EXPECT_EQ(actions, 1);

    // Kept as a plain pointer to compare identity: the view must still hold this very image, not
    // an equal one loaded again.
    VXImage* before = view.image();
    const auto broken = dropOfFile(files.write("b.png", smallPNG().left(30)));
    EXPECT_TRUE(view.performDragOperation(broken, {5, 5})) << "the drop is taken even when its file does not load";
    EXPECT_EQ(view.image(), before);
    // Taking the drop and changing the picture are separate: performDragOperation() returns true,
    // yet the action does not run again.
    EXPECT_EQ(actions, 1);
}

TEST(SimpleImageView, AClickNeverRunsTheDoubleClickBlock)
{
    pf::ui::Window window((uitest::application(), makeRect(100, 100, 100, 100)), pf::ui::Window::Titled);
    auto* view = static_cast<VXSimpleImageView*>(
        window.contentView()->addSubview(std::make_unique<VXSimpleImageView>(makeRect(10, 10, 50, 50))));
    window.show();
    uitest::settle();
    int clicks = 0, doubleClicks = 0;
    view->setClickBlock([&](VXSimpleImageView&) { ++clicks; });
    view->setDoubleClickBlock([&](VXSimpleImageView&) { ++doubleClicks; });
    QWidget* w = view->nativeWidget();
    // The release is sent straight after the press, so this view's press handler has to return
    // without waiting for it.
    const auto click = [w] {
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    };
    click();
    uitest::settle(0.1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 0);
    // Two quick clicks (the window system tells the second as a double
    // click): the first is a click, the second the double click. Clicks
    // are counted by the events' times, which the test's events keep apart
    // unless made a double click.
    click();
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    uitest::settle(0.1);
    // One click from the first part and one from the pair. The second click of the pair adds to
    // doubleClicks alone, where a view that counted both would reach 3.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubleClicks, 1);
}

namespace {

// An image well of 80 × 60 in a window.
struct WellWindow : Files {
    // The base constructor runs first, so the application and the codec exist before the window
    // member is built.
    WellWindow() : window(makeRect(100, 100, 200, 120), pf::ui::Window::Titled)
    {
        well = static_cast<VXImageView*>(
            window.contentView()->addSubview(std::make_unique<VXImageView>(makeRect(20, 20, 80, 60))));
        // The block keeps this fixture's address, so a WellWindow must not be copied or moved.
        well->setAction([this](VXImageView&) { ++actions; });
        window.makeKeyAndShow();
        uitest::settle();
    }
    // Presses inside the well and releases at the point (widget pixels).
    void pressAndRelease(QPoint release)
    {
        // The move and the release are queued for 30 and 60 ms before the press goes out, because
        // they have to arrive while the press is being tracked. The 0.2 s wait afterwards covers
        // both. The well is 80 wide, so a release at x = 150 lies outside.
        QWidget* w = well->nativeWidget();
        QTimer::singleShot(30, w, [w, release] { QTest::mouseMove(w, release); });
        QTimer::singleShot(60, w, [w, release] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, release); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        uitest::settle(0.2);
    }
    // The button tracks its press until the release, which comes later.
    void clickButton(VXBlockBasedButton* button)
    {
        QWidget* b = button->nativeWidget();
        // The widget is the timer's context object, so Qt drops the release if the widget is
        // destroyed first.
        QTimer::singleShot(30, b, [b] { QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); });
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        uitest::settle(0.1);
    }
    pf::ui::Window window;
    // Owned by the window's content view, and valid only as long as the window.
    VXImageView* well = nullptr;
    int actions = 0;
};

} // namespace

TEST(ImageView, AnEmptyWellBrowsesOnAClickThatEndsInsideAndTakesTheChosenPicture)
{
    WellWindow w;
    int asked = 0;
    const QString text = w.write("words.png", "words");
    const QString png = w.write("real.txt", smallPNG());
    QString answer = text;
    // Captures answer by reference, so assigning it later changes what the next click chooses.
    w.well->setFileChooser([&] {
        ++asked;
        return answer;
    });
    EXPECT_FALSE(w.well->deleteButton());
    // The press is inside at (40, 30), but the release is 70 past the right edge, which calls the
    // click off.
    w.pressAndRelease(QPoint(150, 30));
    EXPECT_EQ(asked, 0) << "a press released outside browsed";
    w.pressAndRelease(QPoint(40, 30));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(w.well->imageData()) << "a text file became the picture";
    answer = png;
    w.pressAndRelease(QPoint(40, 30));
    ASSERT_TRUE(w.well->imageData());
    EXPECT_EQ(w.actions, 1);
    // Both buttons belong to a picture: the well had no delete button while it was empty and gets
    // the two once one is chosen.
    EXPECT_TRUE(w.well->deleteButton());
    EXPECT_TRUE(w.well->hideImageButton());
}

TEST(ImageView, ButtonsHideShowAndDeleteThePicture)
{
    WellWindow w;
    w.well->setImageData(VXImageDataFromBytes(smallPNG(), "a", nullptr));
    ASSERT_TRUE(w.well->hideImageButton());
    int visibility = 0;
    w.well->setVisibilityChanged([&](VXImageView&) { ++visibility; });
    // The button is asked for again before each click, since the set changes with the state:
    // hiding takes away the delete button and brings the show button.
    w.clickButton(w.well->hideImageButton());
    EXPECT_TRUE(w.well->hideImage());
    EXPECT_EQ(visibility, 1);
    EXPECT_FALSE(w.well->deleteButton());
    ASSERT_TRUE(w.well->showImageButton());
    w.clickButton(w.well->showImageButton());
    EXPECT_FALSE(w.well->hideImage());
    ASSERT_TRUE(w.well->deleteButton());
    w.clickButton(w.well->deleteButton());
    EXPECT_FALSE(w.well->imageData());
    // Only the deletion counts as an action. Setting the picture from code does not run it, and
    // hiding and showing report through the visibility block instead.
    EXPECT_EQ(w.actions, 1);
    EXPECT_FALSE(w.well->deleteButton());

    // Without hiding, the delete button alone stands centred, 7 below the top.
    w.well->setEnableHiding(false);
    w.well->setImageData(VXImageDataFromBytes(smallPNG(), "a", nullptr));
    EXPECT_FALSE(w.well->hideImageButton());
    ASSERT_TRUE(w.well->deleteButton());
    const pf::Rect frame = w.well->deleteButton()->frame();
    // Centred in a well 80 wide, x = 33 means a button 14 wide: (80 − 14) / 2. As y grows upward,
    // its top edge is at 60 − 7 = 53.
    EXPECT_EQ(frame.origin.x, 33);
    EXPECT_EQ(pf::maxY(frame), 60 - 7);
}

TEST(ImageView, DropsTakePicturesAndRefuseTheRest)
{
    WellWindow w;
    const auto text = dropOfFile(w.write("a.png", "no picture"));
    EXPECT_EQ(w.well->draggingEntered(text, {5, 5}), pf::ui::DragOperation::None);
    EXPECT_FALSE(w.well->performDragOperation(text, {5, 5}));
    const auto bomb = dropOfFile(w.write("b.png", declaredPNG(100000, 100000, 2)));
    // The well reports a drop it cannot load as not taken, unlike the simple image view, which
    // takes a broken file and keeps its old picture.
    EXPECT_FALSE(w.well->performDragOperation(bomb, {5, 5}));
    EXPECT_FALSE(w.well->imageData());
    EXPECT_EQ(w.actions, 0);

    const auto png = dropOfFile(w.write("c.png", smallPNG()));
    EXPECT_EQ(w.well->draggingEntered(png, {5, 5}), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(w.well->performDragOperation(png, {5, 5}));
    EXPECT_FALSE(w.well->dragIndication());
    ASSERT_TRUE(w.well->imageData());
    EXPECT_EQ(w.actions, 1);

    // A drop that comes without its data takes the files its drag named at
    // its entry, judged as ever.
    w.well->setImageData(nullptr);
    // Holds nothing at all, so a picture that appears after dropping it can only come from the
    // files remembered at draggingEntered().
    const pf::ui::MemoryPasteboard empty;
    // Remembered files pass through the same check as dropped ones: the text file stays refused
    // even when the drop itself is empty.
    ASSERT_EQ(w.well->draggingEntered(text, {5, 5}), pf::ui::DragOperation::None);
    EXPECT_FALSE(w.well->performDragOperation(empty, {5, 5}));
    ASSERT_EQ(w.well->draggingEntered(png, {5, 5}), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(w.well->performDragOperation(empty, {5, 5}));
    EXPECT_TRUE(w.well->imageData());
    // The files are used up by one drop. Without a new draggingEntered() the next empty drop has
    // nothing to take.
    EXPECT_FALSE(w.well->performDragOperation(empty, {5, 5})) << "a later drop took the files of an earlier drag";

    w.well->setEnabled(false);
    EXPECT_EQ(w.well->draggingEntered(png, {5, 5}), pf::ui::DragOperation::None);
}

TEST(ImageView, MagnifiesSmallPicturesToTwiceTheWellAndShrinksHugeOnesToTheScreen)
{
    WellWindow w;
    const pf::Rect screen = w.well->screenFrame();
    // The size checks below compare with the screen and would mean nothing if it had no width.
    ASSERT_GT(screen.size.width, 0);
    w.well->setImageData(VXImageDataFromBytes(smallPNG(), "a", nullptr));
    pf::Size size = w.well->sizeForMagnifiedImage();
    // 12 × 8 grows by the larger of 160 / 12 and 120 / 8 (15).
    EXPECT_DOUBLE_EQ(size.width, 180);
    // Taking the larger factor makes the copy cover twice the well on both sides: the height meets
    // 120 exactly and the width goes past 160.
    EXPECT_DOUBLE_EQ(size.height, 120);

    // All 2,000 rows are present, so unlike the pictures that only claim their size this one
    // decodes. It is 12,002,000 bytes before packing.
    w.well->setImageData(VXImageDataFromBytes(declaredPNG(6000, 2000, 2000), "b", nullptr));
    ASSERT_TRUE(w.well->imageData());
    size = w.well->sizeForMagnifiedImage();
    // The proportions survive the shrinking: 6000 to 2000 is 3 to 1.
    EXPECT_NEAR(size.width / size.height, 3, 1e-9);
    EXPECT_LE(size.width, screen.size.width + 1e-9);
    EXPECT_LE(size.height, screen.size.height + 1e-9);
    // One side has to meet the screen exactly, so the copy is no smaller than it must be. This
    // counts on a screen that 6000 × 2000 does not fit.
    EXPECT_TRUE(size.width == screen.size.width || size.height == screen.size.height);

    // A click on the shown picture opens the magnified copy; a click in it
    // closes it.
    w.pressAndRelease(QPoint(40, 30));
    ASSERT_TRUE(w.well->popoverWindow());
    EXPECT_TRUE(w.well->popoverWindow()->isVisible());
    w.well->dismissPopover();
    // The popover is checked after a wait and not right after the call, which leaves the event
    // loop time to finish closing it.
    uitest::settle(0.4);
    EXPECT_FALSE(w.well->popoverWindow());
}
