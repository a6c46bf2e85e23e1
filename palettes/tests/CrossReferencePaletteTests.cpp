// The cross-reference palette: which controls its front client and its own
// enabling allow, which client it answers to, and which kind of reference
// its find buttons ask for.
#include "palettes/crossrefs/VXCrossReferencePalette.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class RecordingClient : public VXCrossReferencePaletteClient {
public:
    bool canInsertCrossReferences() override { return canInsert; }
    void insertBookmarkForCrossReferencePalette() override { calls << "bookmark"; }
    void insertReferenceForCrossReferencePalette() override { calls << "reference"; }
    void findNextReference(uint32_t kind) override { calls << QStringLiteral("next %1").arg(kind); }
    void findPreviousReference(uint32_t kind) override { calls << QStringLiteral("previous %1").arg(kind); }
    bool canInsert = true;
    QStringList calls;
};

// "inserts finds": which of the two groups of controls are on.
QString enabled(VXCrossReferencePalette& palette)
{
    const bool inserts = palette.insertBookmarkButton()->isEnabled() && palette.insertReferenceButton()->isEnabled();
    EXPECT_EQ(inserts, palette.insertBookmarkButton()->isEnabled() || palette.insertReferenceButton()->isEnabled());
    const bool finds = palette.findNextButton()->isEnabled() && palette.findPreviousButton()->isEnabled() &&
                       palette.findKindButton(0)->isEnabled() && palette.findKindButton(2)->isEnabled();
    return QStringLiteral("%1 %2").arg(inserts ? "inserts" : "-", finds ? "finds" : "-");
}

TEST(CrossReferencePalette, ControlsFollowTheClientAndTheEnabling)
{
    uitest::application();
    VXCrossReferencePalette palette;
    RecordingClient pane, other;
    EXPECT_EQ(enabled(palette), "- -");
    palette.registerFrontClient(&pane);
    EXPECT_EQ(enabled(palette), "inserts finds");
    // A client that cannot insert (a heading's title selected, editing
    // blocked) still finds.
    pane.canInsert = false;
    palette.adjustForClient(&other);
    EXPECT_EQ(enabled(palette), "inserts finds");
    palette.adjustForClient(&pane);
    EXPECT_EQ(enabled(palette), "- finds");
    palette.setPaletteEnabled(false);
    EXPECT_EQ(enabled(palette), "- -");
    palette.setPaletteEnabled(true);
    // Only the front client's resignation counts.
    palette.resignFrontClient(&other);
    EXPECT_EQ(palette.frontClient(), &pane);
    palette.resignFrontClient(&pane);
    EXPECT_EQ(palette.frontClient(), nullptr);
    EXPECT_EQ(enabled(palette), "- -");
    // Nothing is sent without a client.
    palette.findNext();
    palette.insertReference();
    EXPECT_TRUE(pane.calls.isEmpty());
}

TEST(CrossReferencePalette, TheFindButtonsSendTheChosenKind)
{
    uitest::application();
    VXCrossReferencePalette palette;
    RecordingClient pane;
    palette.registerFrontClient(&pane);
    palette.insertBookmark();
    palette.insertReference();
    palette.findNext();
    palette.findKindButton(2)->handleClick();
    EXPECT_TRUE(palette.findKindButton(2)->isOn());
    EXPECT_FALSE(palette.findKindButton(0)->isOn());
    palette.findPrevious();
    palette.findKindButton(1)->handleClick();
    palette.findNext();
    EXPECT_EQ(pane.calls, (QStringList{"bookmark", "reference", "next 0", "previous 2", "next 1"}));
}

} // namespace
