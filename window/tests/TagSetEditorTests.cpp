// The tag-set field on Qt's offscreen platform: typed words become badges
// at a comma, Return or leaving the field, the caret stays at its tag, the
// owner hears only of changed badges, and badges follow the tag store's
// icons.

#include "window/fields/VXTagSetEditor.h"

#include "controls/drawing/VXControlDrawing.h"

#include "libraries/tags/VXTagManager.h"
#include "structures/objects/VXImageCodecImp.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"
#include "pf/ui/Window.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cairo.h>

#include <cmath>

namespace {

struct TagFieldOwner : VXHooterViewOwner {
    int changes = 0;
    int focusLost = 0;
    QStringList commands;
    void hooterViewTextDidChange(VXHooterView&) override { ++changes; }
    void hooterViewDidLoseFocus(VXHooterView&) override { ++focusLost; }
    bool hooterViewDoCommandBySelector(VXHooterView&, const QString& selector) override
    {
        commands << selector;
        return false;
    }
};

pf::Ref<VXTagSet> tagSetOf(const QStringList& values)
{
    auto tags = pf::MutableArray::create();
    for (const QString& v : values)
        tags->addObject(VXTag::tagWithValue(v));
    return VXTagSet::tagSetWithTags(tags.get());
}

QStringList tagValues(const VXTagSet* set)
{
    QStringList values;
    if (set)
        for (const auto& t : *set->tags())
            values << static_cast<const VXTag*>(t.get())->value();
    return values;
}

// A tag field of its own window, showing the tags, the caret at the end.
struct TagFieldWindow {
    explicit TagFieldWindow(const QStringList& tags)
        : window(pf::makeRect(100, 100, 400, 40), pf::ui::Window::Titled)
    {
        uitest::application();
        field = static_cast<VXTagSetEditor*>(
            window.setContentView(std::make_unique<VXTagSetEditor>(pf::makeRect(0, 0, 400, 40))));
        field->setUsesFixedFrame(true);
        field->setOwner(&owner);
        field->setTagSet(tagSetOf(tags).get());
        window.show();
        uitest::settle();
        field->editor()->setSelectedRange(pf::makeRange(uint64_t(tags.size()), 0));
    }
    // Every character but the end of text a badge.
    bool onlyBadges() const
    {
        QString s = field->text()->attributedString()->string();
        s.chop(1);
        return s == QString(s.size(), QChar(VXCustomInlineCharacter));
    }
    double badgeWidth(uint64_t index) const
    {
        auto rects = field->strikeBox()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(index, 1), true, true);
        return rects->empty() ? 0 : rects->front().size.width;
    }

    // The badge's rectangle in the view's space, y upwards.
    pf::Rect badgeRect(uint64_t index) const
    {
        auto rects = field->strikeBox()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(index, 1), true, true);
        pf::Rect r = rects->front();
        r.origin.x += field->strikeBox()->box().origin.x;
        r.origin.y += field->strikeBox()->box().origin.y;
        return r;
    }
    // The red value of the field's pixels along a row (y upwards), drawn afresh.
    std::vector<int> redsOfRow(int y) const
    {
        auto image = pf::GraphicsContext::createImage(400, 40);
        field->drawRect(*image, field->bounds());
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) + (39 - y) * cairo_image_surface_get_stride(surface);
        std::vector<int> reds;
        for (int x = 0; x < 400; ++x)
            reds.push_back(row[x * 4 + 2]);
        return reds;
    }

    TagFieldOwner owner;
    pf::ui::Window window;
    VXTagSetEditor* field = nullptr;
};

} // namespace

TEST(TagSetEditor, TypedWordsBecomeBadgesAtACommaAndTheOwnerHearsOnlyThen)
{
    TagFieldWindow w({"one"});
    VXTagSetEditor& field = *w.field;
    field.insertText(QStringLiteral("Alpha"));
    EXPECT_EQ(w.owner.changes, 0) << "a word being typed is no change yet";
    EXPECT_EQ(tagValues(field.tagSet().get()), QStringList({"one", "alpha"}));
    EXPECT_EQ(tagValues(field.lastTagSet()), QStringList({"one"}));

    field.insertText(QStringLiteral(","));
    EXPECT_EQ(w.owner.changes, 1);
    field.insertText(QStringLiteral("beta"));
    field.insertText(QStringLiteral(","));
    EXPECT_EQ(w.owner.changes, 2);
    EXPECT_TRUE(w.onlyBadges());
    EXPECT_EQ(tagValues(field.tagSet().get()), QStringList({"one", "alpha", "beta"}));
    EXPECT_EQ(tagValues(field.lastTagSet()), QStringList({"one", "alpha", "beta"}));
    EXPECT_EQ(field.selectedRange().location, 3u) << "the caret after the last badge";

    // A word equal to a badge adds none; a blank after the comma stays in
    // the value, a tag of its own.
    field.insertText(QStringLiteral("ONE,"));
    EXPECT_EQ(tagValues(field.tagSet().get()), QStringList({"one", "alpha", "beta"}));
    field.insertText(QStringLiteral(" beta,"));
    EXPECT_EQ(tagValues(field.tagSet().get()), QStringList({"one", "alpha", "beta", " beta"}));
    EXPECT_TRUE(w.onlyBadges());

    // Between two badges the caret stays before the tag that follows it.
    field.editor()->setSelectedRange(pf::makeRange(1, 0));
    field.insertText(QStringLiteral("mid,"));
    EXPECT_EQ(tagValues(field.tagSet().get()), QStringList({"one", "mid", "alpha", "beta", " beta"}));
    EXPECT_EQ(field.selectedRange().location, 2u);

    // Deleting a badge is a change of the badges.
    const int before = w.owner.changes;
    field.doCommandBySelector(QStringLiteral("deleteBackward:"));
    EXPECT_EQ(tagValues(field.tagSet().get()), QStringList({"one", "alpha", "beta", " beta"}));
    EXPECT_EQ(w.owner.changes, before + 1);
}

TEST(TagSetEditor, ReturnAndLeavingTheFieldPackTheTypedWord)
{
    TagFieldWindow w({"one"});
    VXTagSetEditor& field = *w.field;
    field.insertText(QStringLiteral("Two"));
    EXPECT_TRUE(field.doCommandBySelector(QStringLiteral("insertNewline:")));
    EXPECT_TRUE(w.onlyBadges());
    EXPECT_EQ(tagValues(field.lastTagSet()), QStringList({"one", "two"}));
    EXPECT_EQ(w.owner.changes, 1);
    EXPECT_FALSE(w.owner.commands.contains("insertNewline:")) << "a Return that packed is the field's";

    // With nothing to pack, Return goes on to the owner.
    field.doCommandBySelector(QStringLiteral("insertNewline:"));
    EXPECT_TRUE(w.owner.commands.contains("insertNewline:"));
    EXPECT_EQ(w.owner.changes, 1);

    field.insertText(QStringLiteral("three"));
    field.hooterViewDidLoseFocus();
    EXPECT_TRUE(w.onlyBadges());
    EXPECT_EQ(tagValues(field.lastTagSet()), QStringList({"one", "two", "three"}));
    EXPECT_EQ(w.owner.focusLost, 1);
    EXPECT_FALSE(field.packTags()) << "nothing left to pack";
}

TEST(TagSetEditor, AnEmptyFieldHoldsNoTagsAndBadgesTakeTheirWidth)
{
    TagFieldWindow empty({});
    EXPECT_EQ(empty.field->tagSet()->tags()->count(), 0u);
    empty.field->setTagSet(nullptr);
    EXPECT_EQ(empty.field->tagSet()->tags()->count(), 0u);

    // Laid out, each badge is as wide as its word makes it.
    TagFieldWindow w({"a", "a much longer tag"});
    const double shortWidth = w.badgeWidth(0);
    const double longWidth = w.badgeWidth(1);
    ASSERT_GT(shortWidth, 0);
    EXPECT_NEAR(longWidth / shortWidth,
                VXTagBadgeWidth("a much longer tag", false, nullptr) / VXTagBadgeWidth("a", false, nullptr), 0.02);
}

TEST(TagSetEditor, TheFieldDrawsEachBadgeFramedWhereItsTagStands)
{
    TagFieldWindow w({"x"});
    const pf::Rect badge = w.badgeRect(0);
    const std::vector<int> reds = w.redsOfRow(int(std::lround(pf::midY(badge))));
    const int left = int(std::lround(pf::minX(badge)));
    const int right = int(std::ceil(pf::maxX(badge)));
    // The grey frame at both ends of the badge, the light field after it.
    auto darkBetween = [&](int from, int to) {
        int dark = 0;
        for (int x = std::max(from, 0); x < std::min(to, 400); ++x)
            dark += reds[size_t(x)] < 150;
        return dark;
    };
    EXPECT_GT(darkBetween(left, left + 3), 0);
    EXPECT_GT(darkBetween(right - 3, right), 0);
    EXPECT_EQ(darkBetween(right + 4, 400), 0);
    EXPECT_GT(reds[size_t(right + 10)], 200);
}

TEST(TagSetEditor, ANewIconInTheTagStoreWidensTheBadgesOfOpenFields)
{
    VXImageCodecImp::registerShared();
    // A library folder of the test's own; settings stay where they are.
    QTemporaryDir folder;
    pftest::ScopedEnvironment data("XDG_DATA_HOME", folder.path() + QStringLiteral("/data"));
    const QString id = QStringLiteral("tag-set-editor-test");
    const QString value = QStringLiteral("tag-set-editor-test-value");
    VXTagManager* store = VXTagManager::sharedManager();
    store->setAssetAccessor(nullptr);
    store->setCustomTagValueForTagIdentification(value, id);
    store->clearCache();

    TagFieldWindow w({value});
    const double plain = w.badgeWidth(0);
    ASSERT_GT(plain, 0);
    // Given an icon as the preferences give one: saved through its record.
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(16, 16, pf::Size{16, 16});
    QString error;
    auto icon = VXImageCodec::shared()->imageWithDataExtension(
        VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1), QStringLiteral("png"),
        &error);
    ASSERT_TRUE(icon) << error.toStdString();
    auto info = VXTagInfo::initWithIdentificationTagValueBuiltIn(id, value, false);
    info->setTagImage(icon.get());
    info->saveTag();
    uitest::settle();
    EXPECT_GT(w.badgeWidth(0), plain + 5) << "the icon's room";

    store->deleteCustomTagWithIdentification(id);
    store->setAssetAccessor(nullptr);
    store->clearCache();
}
