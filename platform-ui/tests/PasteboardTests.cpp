/*
 * Checks that contents stored by type keep their names, order and bytes, from the mapping to MIME
 * types through a board in memory to QMimeData and the system clipboard. A write begins with
 * clearContents and then sets one type at a time. The general and find boards are shared by the
 * whole process and can be replaced by pointer, so a test that puts its own local board there
 * passes nullptr before that board goes out of scope.
 */
#include "pf/ui/Pasteboard.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace pf::ui;

TEST(Pasteboard, TypesTravelAsTheDesktopsMimeTypesAndComeBack)
{
    struct Case {
        QString type;
        QString mime;
    };
    // Each row is checked in both directions. A type with no MIME name of its own travels with
    // application/x- in front, which is taken off again on reading.
    const Case cases[] = {
        {PasteboardTypeString, "text/plain;charset=utf-8"},
        {PasteboardTypeRTF, "text/rtf"},
        {PasteboardTypeHTML, "text/html"},
        {PasteboardTypePNG, "image/png"},
        {PasteboardTypeJPEG, "image/jpeg"},
        {"com.vindar.tarsin.pasteboard.tarsin", "application/x-com.vindar.tarsin.pasteboard.tarsin"},
        {"VXTarsinTableCellArrayXML", "application/x-VXTarsinTableCellArrayXML"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mimeTypeForPasteboardType(c.type), c.mime);
        EXPECT_EQ(pasteboardTypeForMimeType(c.mime), c.type);
    }
    // What other programs offer under other names still reads as ours.
    EXPECT_EQ(pasteboardTypeForMimeType("text/plain"), PasteboardTypeString);
    EXPECT_EQ(pasteboardTypeForMimeType("application/rtf"), PasteboardTypeRTF);
    // A MIME type that matches no known type and lacks the application/x- prefix comes back
    // unchanged, not empty.
    EXPECT_EQ(pasteboardTypeForMimeType("image/webp"), "image/webp");
}

TEST(Pasteboard, MemoryPasteboardKeepsTypesInOrderAndCountsClears)
{
    MemoryPasteboard board;
    EXPECT_EQ(board.changeCount(), 0);
    board.clearContents();
    board.setStringForType("hello", PasteboardTypeString);
    board.setDataForType("<x/>", "VXTarsinTableCellArrayXML");
    board.setStringForType("again", PasteboardTypeString);   // replaces, keeps its place
    // Three writes followed a single clear and the count is still 1, so writing does not move it;
    // the clear further down makes it 2.
    EXPECT_EQ(board.changeCount(), 1);
    EXPECT_EQ(board.types(), QStringList({PasteboardTypeString, "VXTarsinTableCellArrayXML"}));
    EXPECT_EQ(board.stringForType(PasteboardTypeString), "again");
    // RTF is asked for first but is not on the board, so the next type in the list that is there
    // gets returned.
    EXPECT_EQ(board.availableTypeFromArray({PasteboardTypeRTF, "VXTarsinTableCellArrayXML"}),
              "VXTarsinTableCellArrayXML");
    EXPECT_TRUE(board.availableTypeFromArray({PasteboardTypeRTF}).isEmpty());
    board.clearContents();
    EXPECT_TRUE(board.types().isEmpty());
    EXPECT_EQ(board.changeCount(), 2);
}

// The find pasteboard is not the clipboard: a search written there leaves
// what was copied alone, and a board set in its place takes over.
TEST(Pasteboard, TheFindPasteboardIsABoardOfItsOwn)
{
    MemoryPasteboard general;
    Pasteboard::setGeneral(&general);
    general.clearContents();
    general.setStringForType("copied", PasteboardTypeString);
    Pasteboard::find().clearContents();
    Pasteboard::find().setStringForType("searched", PasteboardTypeString);
    EXPECT_EQ(general.stringForType(PasteboardTypeString), "copied");
    EXPECT_EQ(Pasteboard::find().stringForType(PasteboardTypeString), "searched");
    MemoryPasteboard replacement;
    Pasteboard::setFind(&replacement);
    EXPECT_EQ(&Pasteboard::find(), &replacement);
    EXPECT_TRUE(Pasteboard::find().types().isEmpty());
    // Passing nullptr brings back the earlier find board with its contents, so a replacement only
    // stands in front of it and does not empty it.
    Pasteboard::setFind(nullptr);
    EXPECT_EQ(Pasteboard::find().stringForType(PasteboardTypeString), "searched");
    Pasteboard::setGeneral(nullptr);
}

TEST(Pasteboard, MimeDataReadsBackAsTheSameTypes)
{
    MemoryPasteboard board;
    // Hebrew letters take two bytes each in UTF-8, so text read back in a one-byte encoding would
    // not match.
    board.setStringForType("שלום", PasteboardTypeString);
    board.setDataForType("cells", "VXTarsinTableCellArrayXML");
    // The caller owns the returned object. Declared before the board that reads from it, it is
    // also destroyed after that board.
    std::unique_ptr<QMimeData> mime(board.toMimeData());
    // The plain name has to be found too, although the type is mapped to the name with a charset.
    EXPECT_TRUE(mime->hasFormat("text/plain"));
    MimeDataPasteboard offered(mime.get());
    EXPECT_EQ(offered.types(), QStringList({PasteboardTypeString, "VXTarsinTableCellArrayXML"}));
    EXPECT_EQ(offered.stringForType(PasteboardTypeString), "שלום");
    // A board over offered data refuses writes and says so by returning false.
    EXPECT_FALSE(offered.setDataForType("x", PasteboardTypeRTF));
}

TEST(Pasteboard, TheGeneralPasteboardIsTheClipboard)
{
    uitest::application();
    Pasteboard& general = Pasteboard::general();
    // Only growth from this value is checked, since the shared count may have any value when the
    // test starts.
    const int before = general.changeCount();
    general.clearContents();
    general.setStringForType("copied", PasteboardTypeString);
    general.setDataForType("<cells/>", "VXTarsinTableCellArrayXML");
    EXPECT_GT(general.changeCount(), before);
    // Asking Qt's clipboard directly shows that the writes reached it and were not just kept by
    // the Pasteboard object.
    const QMimeData* onClipboard = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(onClipboard, nullptr);
    EXPECT_EQ(onClipboard->text(), "copied");
    EXPECT_EQ(onClipboard->data("application/x-VXTarsinTableCellArrayXML"), "<cells/>");
    EXPECT_EQ(general.stringForType(PasteboardTypeString), "copied");

    MemoryPasteboard memory;
    Pasteboard::setGeneral(&memory);
    EXPECT_EQ(&Pasteboard::general(), &memory);
    Pasteboard::setGeneral(nullptr);
}
