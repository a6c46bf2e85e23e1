// The cross-reference dialog's target rows as they are drawn: a target
// whose tag has a picture in the library shows it at the row's trailing
// end (the left one in a right-to-left interface), 16 points square and 2
// from the edge, in the colour of the row's
// kind icon (dark grey, white in the selected row); a target without a
// tagged picture shows nothing there.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/sheets/VXCrossReferenceDialog.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "controls/tables/VXTableView.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "libraries/tags/VXTagInfo.h"
#include "libraries/tags/VXTagManager.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXImageCodecImp.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <cairo.h>

#include <cmath>
#include <cstdlib>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

const QString kTaggedID = QStringLiteral("tagged-target");
const QString kTagValue = QStringLiteral("target-row-test-tag");
const QString kTagIdentification = QStringLiteral("target-row-test");

VXTableView* findTable(pf::ui::View* view)
{
    if (auto* table = dynamic_cast<VXTableView*>(view))
        return table;
    for (const auto& child : view->subviews())
        if (VXTableView* found = findTable(child.get()))
            return found;
    return nullptr;
}

// A tag of the library whose picture is an opaque red square: as a mask,
// every one of its pixels takes the tint. Its 16 pixels at the PNG's 96
// dots an inch make a picture larger than the row's 16-point square.
class TaggedPicture {
public:
    TaggedPicture() : data_("XDG_DATA_HOME", folder_.path() + QStringLiteral("/data"))
    {
        VXImageCodecImp::registerShared();
        VXTagManager* store = VXTagManager::sharedManager();
        store->setAssetAccessor(nullptr);
        store->setCustomTagValueForTagIdentification(kTagValue, kTagIdentification);
        store->clearCache();
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(QColor(220, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        square.save(&buffer, "PNG");
        QString error;
        pf::Ref<VXImage> icon = VXImageCodec::shared()->imageWithDataExtension(png, QStringLiteral("png"), &error);
        EXPECT_TRUE(icon) << error.toStdString();
        auto info = VXTagInfo::initWithIdentificationTagValueBuiltIn(kTagIdentification, kTagValue, false);
        info->setTagImage(icon.get());
        info->saveTag();
        uitest::settle();
    }
    ~TaggedPicture()
    {
        VXTagManager* store = VXTagManager::sharedManager();
        store->deleteCustomTagWithIdentification(kTagIdentification);
        store->setAssetAccessor(nullptr);
        store->clearCache();
    }

private:
    QTemporaryDir folder_;
    pftest::ScopedEnvironment data_;
};

// The pixels of the 16-point square at a row's trailing end that are of
// the colour, within a little.
int pixelsOfColourAtTrailingEnd(const VXTableView& table, int64_t row, int grey, bool rtl)
{
    const std::unique_ptr<pf::GraphicsContext> image = table.drawIntoImage();
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    // The table draws from its top, rows downwards.
    const pf::Rect rowRect = table.itemRectForRowIndex(row);
    const int top = int(std::lround(pf::minY(rowRect) + rowRect.size.height / 2 - 8));
    const int left = rtl ? 2 : width - 18;
    int count = 0;
    for (int y = top; y < top + 16; ++y)
        for (int x = left; x < left + 16; ++x) {
            const unsigned char* p = data + y * stride + x * 4;
            count += std::abs(p[2] - grey) <= 12 && std::abs(p[1] - grey) <= 12 && std::abs(p[0] - grey) <= 12;
        }
    return count;
}

class CrossReferenceTargetRows : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
};

TEST_F(CrossReferenceTargetRows, ATaggedTargetShowsItsTagPictureTintedAtTheTrailingEnd)
{
    TaggedPicture tag;
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    VXTarsinDocumentModel* model = fixture.model();
    auto tags = pf::MutableArray::create();
    tags->addObject(VXTag::tagWithValue(kTagValue));
    ASSERT_TRUE(model->insertBookmarkAtLocation(
        VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(kTaggedID, nullptr, VXTagSet::tagSetWithTags(tags.get()), 0).get(),
        VXDocumentTextRange::plainLocation(0).get()));
    model->flowTextAndUpdateXrefs();

    constexpr int kKindGrey = 77;   // the kind icons' dark grey, 0.3
    constexpr int kWhite = 255;
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(0).get(), 0));
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        int selectedWhite = -1, unselectedGrey = -1, untaggedGrey = -1;
        bool taggedFirst = false;
        VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
            VXTableView* table = dialog.window() ? findTable(dialog.window()->contentView()) : nullptr;
            if (!table || dialog.targets().size() < 3)
                return false;
            taggedFirst = dialog.targets()[0].targetID == kTaggedID;
            // The dialog opens on its first row.
            selectedWhite = pixelsOfColourAtTrailingEnd(*table, 0, kWhite, rtl);
            dialog.selectTarget(1);
            unselectedGrey = pixelsOfColourAtTrailingEnd(*table, 0, kKindGrey, rtl);
            dialog.selectTarget(2);
            untaggedGrey = pixelsOfColourAtTrailingEnd(*table, 1, kKindGrey, rtl);
            dialog.cancel();
            return false;
        });
        pane.performInsertCrossReference();
        VXDocumentAspect::setCrossReferenceDialogRunner({});
        pf::ui::Appearance::setInterfaceIsRTL(false);
        ASSERT_TRUE(taggedFirst) << "the tagged bookmark is the first target";
        // The whole square, but for the edge's softening.
        EXPECT_GE(selectedWhite, 180) << "white in the selected row";
        EXPECT_GE(unselectedGrey, 180) << "the kind icons' grey in a row not selected";
        // Nor does the picture above run into it.
        EXPECT_EQ(untaggedGrey, 0) << "a target without tag shows no picture";
    }
}

} // namespace
