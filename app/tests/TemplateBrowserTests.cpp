// The template browser: the grid's geometry and keys, the folders and
// pictures it shows from a library of the test's own, the menu of a
// template, the window's frame and split kept per arrangement of screens,
// the folder list's snapping in both windows, the sheet that picks a
// template, and the preferences' default templates chosen in it.

#include "app/controller/VXTarsinAppController.h"
#include "app/controller/VXTarsinDocumentController.h"
#include "app/startup/VXTarsinStartUp.h"
#include "app/templates/VXFileBrowser.h"
#include "app/templates/VXFileBrowserController.h"
#include "app/templates/VXFileBrowserItem.h"
#include "app/templates/VXOpenTemplateWindow.h"
#include "app/templates/VXTemplateBrowserSheet.h"
#include "app/preferences/VXPreferencesWindowController.h"

#include "foundation/zip/VXZipFunctions.h"
#include "libraries/templates/VXTemplateManager.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "window/document/VXTarsinDocument.h"
#include "controls/additions/VXScreenAdditions.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleImageView.h"
#include "controls/colors/VXInterfaceColors.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "window/container/VXSplitView.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Dictionary.h"
#include "pf/GraphicsContext.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Window.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <variant>

namespace {

// A grid of `count` items and nothing else.
struct CountingGridSource : VXFileBrowserDataSource {
    uint64_t count = 0;
    int selectionChanges = 0;
    int doubleClicks = 0;
    uint64_t numberOfItemsInFileBrowser(VXFileBrowser&) override { return count; }
    // No item object is handed out: geometry, selection and clicks need just the count, so these
    // tests run without a template or a picture.
    std::unique_ptr<VXFileBrowserItem> fileBrowserItemAtIndex(VXFileBrowser&, uint64_t) override { return nullptr; }
    void selectedItemChangedInFileBrowser(VXFileBrowser&) override { ++selectionChanges; }
    void doubleClickedItem(VXFileBrowser&) override { ++doubleClicks; }
};

TEST(TemplateGrid, ItemsPerRowAndRectanglesFollowTheWidthAndDirection)
{
    // A cell is 196 points wide. The argument is the width left after the 10-point margin: 590
    // holds three cells (588), while 150 and 0 hold none and still give one column.
    EXPECT_EQ(VXFileBrowser::numOfItemsPerRowForWidth(150), 1u);
    EXPECT_EQ(VXFileBrowser::numOfItemsPerRowForWidth(600 - 10), 3u);
    EXPECT_EQ(VXFileBrowser::numOfItemsPerRowForWidth(0), 1u);

    uitest::application();
    CountingGridSource source;
    source.count = 7;
    VXFileBrowser grid(pf::makeRect(0, 0, 598, 232));
    grid.setIsRTL(false);
    grid.setDataSource(&source);
    grid.reloadData();
    // Item 4 with three per row is row 1, column 1: x = 10 + 196 = 206 and y = 232. The point
    // (220, 240) below lies just inside that corner.
    EXPECT_EQ(grid.itemRectForItemIndex(4), pf::makeRect(206, 232, 196, 232));
    EXPECT_EQ(grid.hitTestItemAtPoint({220, 240}), 4u);
    EXPECT_EQ(grid.hitTestItemAtPoint({5, 10}), VXFileBrowser::kNotFound); // the leading margin
    // Seven items take three rows, which end at y = 696; this point is at 701, below the last of
    // them.
    EXPECT_EQ(grid.hitTestItemAtPoint({300, 3 * 232 + 5}), VXFileBrowser::kNotFound);
    // Right to left: item 0 at the right edge, and a click there finds it.
    grid.setIsRTL(true);
    // Columns are counted from the right: item 0 spans 392 to 588, and the margin lies at 588 to
    // 598. The click at x = 570 falls in item 0.
    EXPECT_EQ(grid.itemRectForItemIndex(0), pf::makeRect(598 - 10 - 196, 0, 196, 232));
    EXPECT_EQ(grid.hitTestItemAtPoint({590 - 20, 100}), 0u);
}

TEST(TemplateGrid, ArrowKeysStepThroughTheItemsAndBeepOutside)
{
    uitest::application();
    CountingGridSource source;
    source.count = 7;
    VXFileBrowser grid(pf::makeRect(0, 0, 598, 232));
    grid.setDataSource(&source);
    grid.reloadData();
    EXPECT_EQ(grid.selectedItemIndex(), -1);
    grid.moveRight(); // nothing selected: the first
    EXPECT_EQ(grid.selectedItemIndex(), 0);
    struct Step {
        int64_t from;
        void (VXFileBrowser::*move)();
        int64_t to;
    };
    // Seven items in three columns stand as 0 1 2, 3 4 5, 6. Moving down from 4 would reach 7,
    // which doesn't exist, so the last item is taken; moving up from 6 takes off three and gives
    // 3.
    const Step steps[] = {
        {4, &VXFileBrowser::moveDown, 6},  // into the short last row: its last item
        {2, &VXFileBrowser::moveRight, 3}, // past the last column: the next row
        {3, &VXFileBrowser::moveLeft, 2},  // before the first: the row above
        {1, &VXFileBrowser::moveUp, 1},    // out at the top: stays
        {6, &VXFileBrowser::moveRight, 6}, // past the last item: stays
        {6, &VXFileBrowser::moveUp, 3},
    };
    for (const Step& step : steps) {
        // Each step begins from its own selection, so steps can be added in front freely; the last
        // one has to end at 3, which the check after the loop relies on.
        grid.setSelectedItemIndex(step.from);
        (grid.*step.move)();
        EXPECT_EQ(grid.selectedItemIndex(), step.to) << "from " << step.from;
    }
    grid.setSelectedItemIndex(9); // past the items: ignored
    EXPECT_EQ(grid.selectedItemIndex(), 3);

    // A click selects and tells; a second click of a double click opens.
    pf::ui::MouseEvent click;
    click.location = {220, 240};
    const int changes = source.selectionChanges;
    grid.mouseDown(click);
    EXPECT_EQ(grid.selectedItemIndex(), 4);
    EXPECT_EQ(source.selectionChanges, changes + 1);
    EXPECT_EQ(source.doubleClicks, 0);
    click.clickCount = 2;
    grid.mouseDown(click);
    EXPECT_EQ(source.doubleClicks, 1);
    click.location = {5, 5}; // the margin: no item
    // The click count is still 2 here, so this is a double click on empty ground: it opens nothing
    // and leaves item 4 selected.
    grid.mouseDown(click);
    EXPECT_EQ(grid.selectedItemIndex(), 4);
    EXPECT_EQ(source.doubleClicks, 1);
}

TEST(TemplateGrid, LongNamesShrinkToNinePointsAndAreCutInTheMiddle)
{
    uitest::application();
    EXPECT_EQ(VXFileBrowserItem::nameFontSizeForName("Letter"), 12);
    EXPECT_EQ(VXFileBrowserItem::shownNameForName("Letter"), "Letter");
    // The forty x's make the name too wide even at nine points, so the smallest size and the
    // ellipsis (U+2026) both come into play, and the two ends stay readable.
    const QString longName = "Annual report of the society " + QString(40, 'x') + " final version";
    EXPECT_EQ(VXFileBrowserItem::nameFontSizeForName(longName), 9);
    const QString shown = VXFileBrowserItem::shownNameForName(longName);
    ASSERT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith("Annual"));
    EXPECT_TRUE(shown.endsWith("version"));
    // A wide picture fills the width of the 160-point square, centred on
    // the preview square.
    EXPECT_EQ(VXFileBrowserItem::imageRectForImageSizeInCellWidth({400, 200}, 196), pf::makeRect(18, 66, 160, 80));
    // Both pictures are scaled by the largest factor that fits 160 by 160. 400 by 200 shrinks by
    // 0.4 to 160 by 80, at x = (196 - 160) / 2 = 18 and y = 26 + 40 = 66; 10 by 20 grows by 8 to
    // 80 by 160, at x = 58 and y = 26, the top of the square.
    EXPECT_EQ(VXFileBrowserItem::imageRectForImageSizeInCellWidth({10, 20}, 196), pf::makeRect(58, 26, 80, 160));
}

// Fixture with a template library in a temporary folder, reached by pointing XDG_DATA_HOME at it.
// SetUp makes the folder Letters with two templates, Formal and Plain, which the grid lists in
// that order. Tests work through window_ or build windows and sheets of their own on the same
// library. The choices kept in user defaults are cleared, since a remembered template, folder or
// frame would change how the next window opens.
class TemplateBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // The picture decoder, as the program registers it.
        VXTarsinStartUp();
        saved_ = qgetenv("XDG_DATA_HOME");
        // Has to come before the template manager is used, so that its lookups go to the test's
        // folder and not to the user's own templates.
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
        for (const QString& key : {VXOpenTemplateWindow::configurationKey(), VXOpenTemplateWindow::lastChosenTemplateIDKey(),
                                   VXOpenTemplateWindow::lastChosenGroupKey(),
                                   VXOpenTemplateWindow::defaultTemplateWhenLastChosenKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
        // Letters: one template with a picture of its own, red over blue
        // (its top half red), one without.
        const QString letters = libraryFolder("Letters");
        // A template is a folder whose name ends in .tartem, and its picture is found by this
        // fixed path inside it. Formal and Plain hold no document: enough for listing and
        // choosing, not for importing.
        QDir().mkpath(letters + "/Formal.tartem/Template info");
        QImage picture(60, 40, QImage::Format_ARGB32);
        picture.fill(QColor(0, 0, 255));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                picture.setPixelColor(x, y, QColor(255, 0, 0));
        ASSERT_TRUE(picture.save(letters + "/Formal.tartem/Template info/template-image.png"));
        QDir().mkpath(letters + "/Plain.tartem");
        // The folders were made behind the manager's back, so it has to be told before it lists
        // them. Tests that add or remove a template on disk by hand do the same.
        VXTemplateManager::sharedManager()->didModifyTemplates();
    }
    void TearDown() override
    {
        pf::ui::Alert::setResponder(nullptr);
        // Null removes the stored template; left behind, it would be the default of the next test,
        // pointing into a library that is deleted by then.
        VXTarsinDocumentController::setDefaultTemplateID(nullptr);
        VXTarsinDocumentController::setDefaultImportTemplateID(nullptr);
        pf::UserDefaults::standard()->removeObjectForKey(VXOpenTemplateWindow::configurationKey());
        qputenv("XDG_DATA_HOME", saved_);
    }
    QString libraryFolder(const QString& group)
    {
        // The place below the data folder where user templates are looked up, one folder per
        // group. mkpath succeeds on a folder that exists, so this serves both to make a group and
        // to ask for its path.
        const QString folder = home_.path() + "/tarsin/Library/Templates/" + group;
        QDir().mkpath(folder);
        return folder;
    }
    static pf::Ref<VXTemplateID> letter(const QString& name)
    {
        return VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, "Letters", name + ".tartem");
    }
    // The browser showing the Letters folder.
    VXOpenTemplateWindow& browser()
    {
        // Shown first, because show makes a selection of its own from the last choice, which could
        // replace one made before it.
        window_.show();
        window_.browserController().selectItemWithIDInSubfolderWithID(letter("Formal").get(), "Letters");
        uitest::settle();
        return window_;
    }
    // Asks the controller for each cell in the way the grid does, so the list is what the grid
    // offers, in its order, without drawing anything.
    QStringList gridNames()
    {
        QStringList names;
        VXFileBrowserController& controller = window_.browserController();
        for (uint64_t i = 0; i < controller.fileBrowser()->numberOfItems(); ++i)
            names << controller.fileBrowserItemAtIndex(*controller.fileBrowser(), i)->templateItem()->templateName();
        return names;
    }

    // Members are destroyed from the last to the first, so the window goes before the controller
    // it was given, and the library folder goes last.
    QTemporaryDir home_;
    QByteArray saved_;
    VXTarsinDocumentController controller_;
    VXOpenTemplateWindow window_{controller_};
};

// Counts of red and of drawn (not white, not clear) pixels in the part of
// an image.
struct CellPixels {
    int red = 0;
    int drawn = 0;
    int lowestRed = -1;   // the lowest row holding red, the highest blue
    int highestBlue = -1;
};
// Counts in the columns from left up to, not including, right. Rows are read from the top, so
// lowestRed is overwritten until the last red row while highestBlue is set once; each stays -1
// when its colour is missing.
CellPixels cellPixels(const QImage& image, int left, int right)
{
    CellPixels counted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right && x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The strict limits leave out the mixed pixels where scaling blends red into blue,
            // which would otherwise blur the border that the orientation check needs.
            if (p.alpha() > 200 && p.red() > 200 && p.green() < 60 && p.blue() < 60) {
                ++counted.red;
                counted.lowestRed = y;
            }
            if (p.alpha() > 200 && p.blue() > 200 && p.green() < 60 && p.red() < 60 && counted.highestBlue < 0)
                counted.highestBlue = y;
            if (p.alpha() > 100 && (p.red() < 200 || p.green() < 200 || p.blue() < 200))
                ++counted.drawn;
        }
    return counted;
}

TEST_F(TemplateBrowser, TheFolderListHasItsHeadersAndTheGridAFoldersTemplatesWithPictures)
{
    VXOpenTemplateWindow& window = browser();
    VXFileBrowserController& controller = window.browserController();
    const auto& rows = controller.templateItemGroups();
    // The least that can be there: the header Default with the group all, and the header Custom
    // Templates with Letters. Other groups may stand between, so the custom part is read from the
    // end.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(std::get<QString>(rows.front()), "Default");
    EXPECT_EQ(std::get<pf::Ref<VXTemplateItemGroup>>(rows[1])->groupID(), "all");
    EXPECT_EQ(std::get<QString>(rows[rows.size() - 2]), "Custom Templates");
    EXPECT_EQ(std::get<pf::Ref<VXTemplateItemGroup>>(rows.back())->groupName(), "Letters");
    // A header is never selected: the group after it is.
    EXPECT_EQ(controller.filterNewSelectionForTableView({rows.size() - 2}, *controller.folderTable()),
              VXIndexSet{rows.size() - 1});
    EXPECT_EQ(controller.filterNewSelectionForTableView({0}, *controller.folderTable()), VXIndexSet{1});

    ASSERT_EQ(controller.selectedSubfolderID(), "Letters");
    EXPECT_EQ(gridNames(), (QStringList{"Formal", "Plain"}));
    ASSERT_TRUE(controller.selectedItemID());
    EXPECT_TRUE(controller.selectedItemID()->isEqualToTemplateID(letter("Formal").get()));
    EXPECT_TRUE(window.openButtonControl()->isEnabled());

    // The picture of its own shows, the right way up: its red half above
    // its blue half; the one without shows the generic icon, drawn but
    // with no red.
    VXFileBrowser grid(pf::makeRect(0, 0, 2 * 196 + 10, 232));
    // A grid of the test's own, fed by the same controller, has a known width and direction: two
    // cells of 196 after the margin put Formal at x 10 to 206 and Plain at 206 to 402.
    grid.setIsRTL(false);
    grid.setDataSource(&controller);
    grid.reloadData();
    auto drawn = grid.drawIntoImage();
    ASSERT_TRUE(drawn);
    const QString path = home_.path() + "/grid.png";
    ASSERT_TRUE(drawn->writePNG(path));
    const QImage image(path);
    ASSERT_EQ(image.width(), 402);
    const CellPixels formal = cellPixels(image, 10, 206);
    const CellPixels plain = cellPixels(image, 206, 402);
    // The 60 by 40 picture grows to 160 by about 107, so its red half covers some 160 by 53
    // pixels; 150 by 50 leaves room for soft edges.
    EXPECT_GT(formal.red, 150 * 50);
    ASSERT_GE(formal.highestBlue, 0);
    EXPECT_LT(formal.lowestRed, formal.highestBlue);
    EXPECT_EQ(plain.red, 0);
    EXPECT_GT(plain.drawn, 500);
    grid.setDataSource(nullptr);
}

TEST_F(TemplateBrowser, AGarbageTemplateIsRefusedWithOneLineAndALinkOutOfTheLibraryIsNotListed)
{
    // A package of junk, and a package that is a link to a folder outside
    // the library (holding what could pass for a document).
    const QString letters = libraryFolder("Letters");
    QDir().mkpath(letters + "/Junk.tartem");
    QFile junk(letters + "/Junk.tartem/main.xml");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArrayLiteral("\x89PNG not a document <archive"));
    junk.close();
    QTemporaryDir outside;
    QFile::copy(qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/extensions/sample/tests/PlainSample.tarsin", outside.path() + "/main.zip");
    ASSERT_TRUE(QFile::link(outside.path(), letters + "/Outside.tartem"));
    VXTemplateManager::sharedManager()->didModifyTemplates();

    // Each refusal is one alert; no document opens.
    QStringList errors;
    // Refusals can come through the controller's presentError or as an alert. Both go into one
    // list, so a size of 1 shows that a failure was told once and not by two layers.
    controller_.presentError = [&errors](const QString& message, const QString&) { errors << message; };
    pf::ui::Alert::setResponder([&errors](const pf::ui::Alert& alert) {
        errors << alert.messageText;
        return 0;
    });
    VXTarsinAppController application(controller_);
    application.tarsinOpenTemplate(letter("Junk").get());
    EXPECT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
    EXPECT_TRUE(controller_.documents().empty());

    browser();
    EXPECT_FALSE(gridNames().contains(QStringLiteral("Outside"))) << gridNames().join(", ").toStdString();
    errors.clear();
    // Hidden from the grid, the link can still be named by an ID, as a stored choice might;
    // opening it by that ID has to be refused as well.
    application.tarsinOpenTemplate(letter("Outside").get());
    EXPECT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
    EXPECT_TRUE(controller_.documents().empty());
}

TEST_F(TemplateBrowser, TheMenuMakesATemplateTheDefaultAndDeletesOnlyWhenConfirmed)
{
    VXOpenTemplateWindow& window = browser();
    const auto titles = [](const pf::ui::Menu& menu) {
        QStringList found;
        for (const auto& item : menu.items())
            found << item->title;
        return found;
    };
    // The test makes no such template: the menu follows from the category in the ID, and a factory
    // template gets no Delete.
    auto factory = VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryFactory, "Letters", "Any");
    EXPECT_EQ(titles(*window.menuForItemWithIDBrowserController(factory.get(), window.browserController())),
              (QStringList{"Open Template", "Make Default"}));
    EXPECT_FALSE(window.menuForItemWithIDBrowserController(nullptr, window.browserController()));

    // The grid asks for the menu of the item under the pointer.
    pf::ui::MouseEvent click;
    click.location = window.browserController().fileBrowser()->itemRectForItemIndex(1).origin;
    click.location.x += 98;
    click.location.y += 100;
    auto menu = window.browserController().fileBrowser()->menuForEvent(click);
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (QStringList{"Open Template", "Make Default", "Delete Template"}));
    menu->items()[1]->action(*menu->items()[1]);
    uitest::settle();
    EXPECT_TRUE(VXTarsinDocumentController::defaultTemplateID()->isEqualToTemplateID(letter("Plain").get()));

    QStringList asked;
    // Captured by reference below, so that one responder first cancels and then, with 0, deletes.
    int answer = 1; // Cancel
    pf::ui::Alert::setResponder([&](const pf::ui::Alert& alert) {
        asked << alert.messageText;
        EXPECT_EQ(alert.informativeText, "You cannot undo this operation");
        return answer;
    });
    const QString plain = libraryFolder("Letters") + "/Plain.tartem";
    menu->items()[2]->action(*menu->items()[2]);
    uitest::settle();
    EXPECT_EQ(asked, QStringList{"Are you sure you want to delete \"Plain\"?"});
    EXPECT_TRUE(QFileInfo::exists(plain));
    answer = 0; // Delete Template
    menu->items()[2]->action(*menu->items()[2]);
    uitest::settle();
    EXPECT_FALSE(QFileInfo::exists(plain));
    // The grid follows the library at once.
    EXPECT_EQ(gridNames(), QStringList{"Formal"});
}

TEST_F(TemplateBrowser, TheLastChoiceIsPreselectedOnlyWhileTheDefaultStaysTheSame)
{
    // Set ahead of the choice: the last choice is valid only under the default in force when it
    // was stored.
    VXTarsinDocumentController::setDefaultTemplateID(letter("Formal").get());
    VXOpenTemplateWindow::setLastChosenTemplateIDSubfolderID(letter("Plain").get(), "all");
    // A missing folder leaves the stored one.
    VXOpenTemplateWindow::setLastChosenTemplateIDSubfolderID(letter("Plain").get(), QString());
    QString folder;
    // Returns the ID and writes the folder through the pointer. When the default has changed, the
    // folder is emptied too, so the earlier "all" doesn't linger in the variable.
    pf::Ref<VXTemplateID> preselected = VXOpenTemplateWindow::lastChosenTemplateIDFolder(&folder);
    EXPECT_TRUE(preselected->isEqualToTemplateID(letter("Plain").get()));
    EXPECT_EQ(folder, "all");
    window_.show();
    EXPECT_EQ(window_.browserController().selectedSubfolderID(), "all");
    EXPECT_TRUE(window_.browserController().selectedItemID()->isEqualToTemplateID(letter("Plain").get()));
    // Taken off the screen so that the next show selects afresh from the changed default.
    window_.orderOut();

    // The default changed since: the new default, without a folder.
    VXTarsinDocumentController::setDefaultTemplateID(nullptr);
    preselected = VXOpenTemplateWindow::lastChosenTemplateIDFolder(&folder);
    EXPECT_TRUE(preselected->isEqualToTemplateID(VXTemplateManager::blankTemplateID().get()));
    EXPECT_TRUE(folder.isEmpty());
    window_.show();
    EXPECT_EQ(window_.browserController().selectedSubfolderID(), "all");
    // The blank default is not in this library: the first template.
    EXPECT_EQ(window_.browserController().fileBrowser()->selectedItemIndex(), 0);
    // A plain show leaves the box hidden, since the box is about what New does and this window
    // wasn't opened by New.
    EXPECT_TRUE(window_.dontShowAgainCheckbox()->isHidden());
    // As the answer to New it offers the box.
    ASSERT_TRUE(window_.showIfAnyTemplate());
    EXPECT_FALSE(window_.dontShowAgainCheckbox()->isHidden());
}

TEST_F(TemplateBrowser, TheSkipBoxShowsWhatNewDoesAndOpenKeepsWhatItShows)
{
    // True has to come last: it leaves the skip stored, so the unticked box and Open further down
    // have something to change.
    for (const bool skipping : {false, true}) {
        VXOpenTemplateWindow::setSkipTemplateBrowser(skipping);
        ASSERT_TRUE(window_.showIfAnyTemplate());
        EXPECT_EQ(window_.dontShowAgainCheckbox()->isOn(), skipping);
        window_.orderOut();
    }
    // Unticked and Open: New shows the browser again.
    ASSERT_TRUE(window_.showIfAnyTemplate());
    window_.dontShowAgainCheckbox()->setOn(false);
    window_.openButton();
    uitest::settle();
    EXPECT_FALSE(VXOpenTemplateWindow::skipTemplateBrowser());
}

TEST_F(TemplateBrowser, RightToLeftPutsTheFolderListAtTheRightAndTheFirstTemplateBesideIt)
{
    // The direction has to be set while the window is built and shown. It is put back before the
    // checks, which also shows that the window keeps the direction it was made with.
    pf::ui::Appearance::setInterfaceIsRTL(true);
    VXOpenTemplateWindow window(controller_);
    window.show();
    window.browserController().selectItemWithIDInSubfolderWithID(letter("Formal").get(), "Letters");
    uitest::settle();
    pf::ui::Appearance::setInterfaceIsRTL(false);
    VXSplitView* split = window.mainSplit();
    const pf::ui::View* folders = split->panes()[1];
    EXPECT_NEAR(window.folderListWidth(), VXOpenTemplateWindow::kDefaultSplitPosition, 1);
    EXPECT_NEAR(folders->frame().origin.x + folders->frame().size.width, split->bounds().size.width, 0.5);
    // The grid's first item stands at its right edge.
    VXFileBrowser* grid = window.browserController().fileBrowser();
    EXPECT_TRUE(grid->isRTL());
    EXPECT_NEAR(pf::maxX(grid->itemRectForItemIndex(0)), grid->bounds().size.width - VXFileBrowser::kLeadingMargin, 0.5);
}

TEST_F(TemplateBrowser, TheFrameAndSplitComeBackUnderTheSameScreens)
{
    VXOpenTemplateWindow& window = browser();
    const pf::Rect frame = pf::makeRect(40, 60, 800, 560);
    window.window()->setContentRect(frame);
    uitest::settle();
    window.mainSplit()->setPositionOfDivider(320);
    // About 320 / 800 = 0.4. Measured and not written out, since the stored ratio is compared to
    // within 1e-9 and the divider may land up to a point off.
    const double proportion = window.folderListWidth() / window.mainSplit()->bounds().size.width;
    ASSERT_NEAR(window.folderListWidth(), 320, 1);
    window.saveConfiguration();
    window.orderOut();

    pf::Ref<pf::Dictionary> stored = pf::UserDefaults::standard()->dictionaryForKey(VXOpenTemplateWindow::configurationKey());
    ASSERT_TRUE(stored);
    // The frame is kept as text under a key naming the present arrangement of screens; the split
    // ratio has a single key of its own in the same dictionary.
    EXPECT_EQ(pf::stringValue(stored->objectForKey(VXCurrentScreenConfigurationKey())), pf::stringFromRect(frame));
    EXPECT_NEAR(pf::doubleValue(stored->objectForKey(VXOpenTemplateWindow::mainSplitRatioKey())), proportion, 1e-9);
    {
        VXOpenTemplateWindow again(controller_);
        again.show();
        uitest::settle();
        EXPECT_EQ(again.window()->contentRect(), frame);
        EXPECT_NEAR(again.folderListWidth(), 320, 1);
    }
    // A frame kept for other screens leaves this window centred.
    pf::Ref<pf::MutableDictionary> elsewhere = pf::make<pf::MutableDictionary>();
    // A key for a single screen of one by one point, which the arrangement in use doesn't match.
    // The new dictionary replaces the stored one and has no ratio, so the split falls back to its
    // default as well.
    elsewhere->setObjectForKey(pf::str(pf::stringFromRect(frame)), "{{0, 0}, {1, 1}}");
    pf::UserDefaults::standard()->setObjectForKey(elsewhere, VXOpenTemplateWindow::configurationKey());
    VXOpenTemplateWindow other(controller_);
    other.show();
    uitest::settle();
    EXPECT_NE(other.window()->contentRect(), frame);
    EXPECT_NEAR(other.folderListWidth(), VXOpenTemplateWindow::kDefaultSplitPosition, 1);
}

TEST_F(TemplateBrowser, BothWindowsSnapTheFolderListToItsWidestTitleAndKeepItsWidthOnResize)
{
    // A long folder name makes the widest title well above the least width.
    libraryFolder("Correspondence of the society");
    VXTemplateManager::sharedManager()->didModifyTemplates();
    VXOpenTemplateWindow& window = browser();
    VXTemplateBrowserSheet sheet(letter("Formal").get());
    uitest::settle();
    for (VXFileBrowserController* controller : {&window.browserController(), &sheet.browserController()}) {
        const double optimal = controller->optimalSourceListWidth();
        // Keeps the cases apart: with the widest title above 125, a proposal 10.5 below it is
        // still above the least width of 110 and isn't raised to it.
        ASSERT_GT(optimal, 125);
        struct Case {
            double proposed, total, expected;
        };
        // The grid needs 150 points and the divider 9, so of 700 the list gets at most 541. With a
        // widest title of 200 and a total of 300, the limit is 141, and the snap to 200 gives way.
        const Case cases[] = {
            {optimal - 10, 700, optimal},           // within 10 points: snaps
            {optimal + 10, 700, optimal},
            {optimal + 10.5, 700, optimal + 10.5},  // beyond: stays
            {optimal - 10.5, 700, optimal - 10.5},
            {50, 700, 110},                         // the least width
            {650, 700, 700 - 150 - 9},              // the grid keeps its least width
            {optimal, optimal + 100, optimal + 100 - 150 - 9}, // the grid wins over the snap
        };
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(controller->constrainSplitPosition(c.proposed, c.total, VXSplitView::kDividerThickness),
                             c.expected)
                << c.proposed << " of " << c.total;
    }
    // A divider moved near the widest title lands on it, in both windows.
    const double optimal = window.browserController().optimalSourceListWidth();
    window.mainSplit()->setPositionOfDivider(optimal + 6);
    EXPECT_DOUBLE_EQ(window.folderListWidth(), optimal);
    sheet.mainSplit()->setPositionOfDivider(optimal - 6);
    EXPECT_DOUBLE_EQ(sheet.folderListWidth(), sheet.browserController().optimalSourceListWidth());

    // A resized window keeps the folder list's width, narrowed only as far
    // as the grid needs.
    window.mainSplit()->setPositionOfDivider(300);
    const pf::Rect frame = window.window()->contentRect();
    window.window()->setContentRect(pf::makeRect(frame.origin.x, frame.origin.y, 1000, 560));
    uitest::settle();
    EXPECT_DOUBLE_EQ(window.mainSplit()->bounds().size.width, 1000);
    // 300 stays only because it is more than 10 points from the widest title. A change to the long
    // folder name above that brings the title near 300 would make the divider snap.
    EXPECT_DOUBLE_EQ(window.folderListWidth(), 300);
    EXPECT_NEAR(pf::maxX(window.openButtonControl()->frame()), 1000 - 20, 0.5);
    window.window()->setContentRect(pf::makeRect(frame.origin.x, frame.origin.y, 420, 560));
    uitest::settle();
    EXPECT_DOUBLE_EQ(window.folderListWidth(), 420 - 150 - 9);
    window.window()->setContentRect(pf::makeRect(frame.origin.x, frame.origin.y, 900, 560));
    uitest::settle();
    // The 300 isn't remembered: the narrowed 261 has become the width that is kept, so widening to
    // 900 gives the extra room to the grid.
    EXPECT_DOUBLE_EQ(window.folderListWidth(), 420 - 150 - 9);
}

TEST_F(TemplateBrowser, TheSheetStartsOnItsTemplateAndOffersNoMenu)
{
    VXTemplateBrowserSheet sheet(letter("Plain").get());
    uitest::settle();
    VXFileBrowserController& controller = sheet.browserController();
    // No folder given: the template's own.
    EXPECT_EQ(controller.selectedSubfolderID(), "Letters");
    ASSERT_TRUE(sheet.choosenTemplateID());
    EXPECT_TRUE(sheet.choosenTemplateID()->isEqualToTemplateID(letter("Plain").get()));
    EXPECT_TRUE(sheet.chooseButtonControl()->isEnabled());
    // A template is already selected, yet nothing has been chosen: that takes the button, Return
    // or a double click.
    EXPECT_FALSE(sheet.didChoose());
    EXPECT_FALSE(sheet.menuForItemWithIDBrowserController(letter("Plain").get(), controller));
    pf::ui::MouseEvent click;
    click.location = controller.fileBrowser()->itemRectForItemIndex(0).origin;
    click.location.x += 98;
    click.location.y += 100;
    EXPECT_FALSE(controller.fileBrowser()->menuForEvent(click));
    // The list is one point narrower than the side panel, whose last point is the line at its
    // edge.
    EXPECT_NEAR(sheet.folderListWidth() + 1, VXTemplateBrowserSheet::kSidePanelWidth, 0.5);

    // Another folder chosen: no template selected in it yet, nothing to
    // choose until one is.
    controller.folderTable()->setSelectionNotify({1}, true);
    ASSERT_EQ(controller.selectedSubfolderID(), "all");
    EXPECT_FALSE(sheet.choosenTemplateID());
    EXPECT_FALSE(sheet.chooseButtonControl()->isEnabled());
    // With nothing selected, the first move selects item 0, which is enough to enable the button.
    controller.fileBrowser()->moveRight();
    EXPECT_TRUE(sheet.chooseButtonControl()->isEnabled());

    // Without a template: the first of all.
    VXTemplateBrowserSheet first(nullptr);
    EXPECT_EQ(first.browserController().selectedSubfolderID(), "all");
    EXPECT_EQ(first.browserController().fileBrowser()->selectedItemIndex(), 0);
}

TEST_F(TemplateBrowser, TheSheetEndsByReturnEscapeAndDoubleClick)
{
    struct Case {
        const char* name;
        std::function<void(VXTemplateBrowserSheet&)> act;
        int code;
        const char* chosen; // none: not chosen
    };
    // Builds an act that sends the keys one after another to the grid. The list is captured by
    // value, since the act runs long after this call has returned.
    const auto keys = [](std::vector<Qt::Key> pressed) {
        return [pressed](VXTemplateBrowserSheet& sheet) {
            for (Qt::Key key : pressed)
                QTest::keyClick(sheet.browserController().fileBrowser()->nativeWidget(), key);
        };
    };
    // Each case starts on Formal, item 0, so the right arrow leads to Plain. Escape follows a move
    // as well, to show that a changed selection alone chooses nothing.
    const Case cases[] = {
        {"Return", keys({Qt::Key_Return}), 1, "Formal"},
        {"arrow, then Return", keys({Qt::Key_Right, Qt::Key_Return}), 1, "Plain"},
        {"Escape", keys({Qt::Key_Right, Qt::Key_Escape}), 0, nullptr},
        {"double click",
         [](VXTemplateBrowserSheet& sheet) {
             VXFileBrowser* grid = sheet.browserController().fileBrowser();
             pf::ui::MouseEvent click;
             click.location = grid->itemRectForItemIndex(1).origin;
             click.location.x += 98;
             click.location.y += 100;
             grid->mouseDown(click);
             click.clickCount = 2;
             grid->mouseDown(click);
         },
         1, "Plain"},
        {"Return with nothing to choose, then Escape",
         [this](VXTemplateBrowserSheet& sheet) {
             sheet.browserController().folderTable()->setSelectionNotify({1}, true);
             QTest::keyClick(sheet.browserController().fileBrowser()->nativeWidget(), Qt::Key_Return);
             uitest::settle();
             // Return must leave the sheet open here. The Escape after it is needed too: without
             // it runSheetForWindow would go on waiting and the test would not end.
             EXPECT_TRUE(sheet.window()->isVisible());
             QTest::keyClick(sheet.browserController().fileBrowser()->nativeWidget(), Qt::Key_Escape);
         },
         0, nullptr},
    };
    pf::ui::Window parent(pf::makeRect(100, 100, 400, 300), pf::ui::Window::Titled, QStringLiteral("Preferences"));
    parent.makeKeyAndShow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXTemplateBrowserSheet sheet(letter("Formal").get());
        bool shown = false;
        // runSheetForWindow returns once the sheet has ended, so the act has to run from inside
        // it, through this callback. The flag shown also proves that the callback ran.
        sheet.didShow = [&](VXTemplateBrowserSheet& s) {
            shown = s.window()->isVisible();
            c.act(s);
        };
        EXPECT_EQ(sheet.runSheetForWindow(&parent), c.code);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(sheet.window()->isVisible());
        EXPECT_EQ(sheet.didChoose(), c.chosen != nullptr);
        if (c.chosen) {
            ASSERT_TRUE(sheet.choosenTemplateID());
            EXPECT_TRUE(sheet.choosenTemplateID()->isEqualToTemplateID(letter(c.chosen).get()));
        }
    }
}

TEST_F(TemplateBrowser, ThePreferencesStoreTheTemplatesChosenInTheSheetAndShowThem)
{
    VXTarsinAppController::registerDefaults();
    const QString formal = libraryFolder("Letters") + "/Formal.tartem";
    {
        // A block of its own, so the file is closed and its text written out before the pane reads
        // it.
        QFile description(formal + "/Template info/template-description.txt");
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write("Letters to the society");
    }
    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    const pf::Ref<VXTemplateID> blank = VXTemplateManager::blankTemplateID();
    VXPreferencesWindowController c;
    c.showWindow();
    uitest::settle();
    // Nothing stored: the blank template for both.
    EXPECT_EQ(c.opensave_default_template_name_field_()->text(), templates->localizedTemplateNameForID(blank.get()));
    EXPECT_EQ(c.opensave_defaultImportTemplateField_()->text(), templates->localizedTemplateNameForID(blank.get()));
    EXPECT_FALSE(c.opensave_default_template_preview_()->image());
    EXPECT_TRUE(c.opensave_defaultImportTemplateBrowse_()->isEnabled());

    // The person picks Formal for new documents.
    QStringList offered;
    // Stands for the person at the sheet. It has to be set before handleClick, which returns after
    // the sheet has closed with its result stored. The empty folder name means the template's own
    // folder.
    c.templateBrowserSheetDidShow = [&](VXTemplateBrowserSheet& sheet) {
        sheet.browserController().selectItemWithIDInSubfolderWithID(letter("Formal").get(), QString());
        sheet.chooseButton();
    };
    c.opensave_default_template_browse_()->handleClick();
    ASSERT_TRUE(VXTarsinDocumentController::defaultTemplateID()->isEqualToTemplateID(letter("Formal").get()));
    EXPECT_EQ(c.opensave_default_template_name_field_()->text(), "Formal");
    EXPECT_EQ(c.opensave_default_template_description_()->text(), "Letters to the society");
    EXPECT_TRUE(c.opensave_default_template_preview_()->image());
    // Imports fall back on it while they have none of their own.
    EXPECT_EQ(c.opensave_defaultImportTemplateField_()->text(), templates->localizedTemplateNameForID(blank.get()));
    EXPECT_EQ(QFileInfo(VXTarsinDocumentController::defaultImportTemplatePath()), QFileInfo(formal));

    // Plain for imports.
    c.templateBrowserSheetDidShow = [&](VXTemplateBrowserSheet& sheet) {
        sheet.browserController().selectItemWithIDInSubfolderWithID(letter("Plain").get(), QString());
        sheet.chooseButton();
    };
    c.opensave_defaultImportTemplateBrowse_()->handleClick();
    EXPECT_TRUE(VXTarsinDocumentController::defaultImportTemplateID()->isEqualToTemplateID(letter("Plain").get()));
    EXPECT_TRUE(VXTarsinDocumentController::defaultTemplateID()->isEqualToTemplateID(letter("Formal").get()));
    EXPECT_EQ(c.opensave_defaultImportTemplateField_()->text(), "Plain");
    EXPECT_EQ(QFileInfo(VXTarsinDocumentController::defaultImportTemplatePath()),
              QFileInfo(libraryFolder("Letters") + "/Plain.tartem"));

    // Cancelled: nothing stored, the pane read again. Each sheet starts on
    // the template stored for it.
    offered.clear();
    c.templateBrowserSheetDidShow = [&](VXTemplateBrowserSheet& sheet) {
        // Noted before the selection changes, as choosenTemplateID follows the selection.
        offered << sheet.choosenTemplateID()->stringRepresentation();
        // Plain is selected before cancelling, so the sheet for new documents holds something
        // other than the stored Formal that it could wrongly keep.
        sheet.browserController().selectItemWithIDInSubfolderWithID(letter("Plain").get(), QString());
        sheet.cancelButton();
    };
    c.opensave_default_template_browse_()->handleClick();
    c.opensave_defaultImportTemplateBrowse_()->handleClick();
    EXPECT_TRUE(VXTarsinDocumentController::defaultTemplateID()->isEqualToTemplateID(letter("Formal").get()));
    EXPECT_TRUE(VXTarsinDocumentController::defaultImportTemplateID()->isEqualToTemplateID(letter("Plain").get()));
    EXPECT_EQ(offered, (QStringList{letter("Formal")->stringRepresentation(), letter("Plain")->stringRepresentation()}));

    // The default template deleted: the pane shows the blank one, the stored
    // choice stays.
    ASSERT_TRUE(QDir(formal).removeRecursively());
    // The pane is not touched here: the manager's notice of the change makes it read its templates
    // again.
    templates->didModifyTemplates();
    uitest::settle();
    EXPECT_EQ(c.opensave_default_template_name_field_()->text(), templates->localizedTemplateNameForID(blank.get()));
    EXPECT_EQ(c.opensave_default_template_description_()->text(), templates->localizedTemplateDescriptionForID(blank.get()));
    EXPECT_FALSE(c.opensave_default_template_preview_()->image());
    EXPECT_TRUE(VXTarsinDocumentController::defaultTemplateID()->isEqualToTemplateID(letter("Formal").get()));
    EXPECT_EQ(c.opensave_defaultImportTemplateField_()->text(), "Plain");
}

// A drawing's pixels as an image; the colour a fill gives.
QImage sheetPixels(pf::GraphicsContext& image, const QString& path)
{
    // The drawing is written as a PNG and read back. QImage loads the file whole, so the next call
    // may write over the same path.
    EXPECT_TRUE(image.writePNG(path));
    return QImage(path);
}
QColor sheetFillColor(VXFColor color, const QString& path)
{
    // The expected colour is made by a fill that goes through the same kind of image and file as
    // the sheet, so a conversion of colour on the way changes both alike.
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), color);
    swatch->fillRect(pf::makeRect(0, 0, 1, 1));
    return sheetPixels(*swatch, path).pixelColor(0, 0);
}
bool sheetNear(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

TEST_F(TemplateBrowser, TheSheetDrawsItsSidePanelAndLinesOnTheLeadingSideInBothAppearances)
{
    const QString path = home_.path() + "/sheet.png";
    for (const bool rtl : {false, true})
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(rtl ? "right to left" : "left to right") + (dark ? ", dark" : ", light"));
            pf::ui::Appearance::setInterfaceIsRTL(rtl);
            pf::ui::Appearance::setDarkOverride(dark);
            VXTemplateBrowserSheet sheet(letter("Formal").get());
            auto drawn = sheet.backgroundView()->drawIntoImage();
            ASSERT_TRUE(drawn);
            const QImage image = sheetPixels(*drawn, path);
            const uint32_t flags = dark ? uint32_t(VXInterfaceColorDark) : 0u;
            const QColor panel = sheetFillColor(VXFColor_InterfaceColor(11, flags), path);
            const QColor line = sheetFillColor(VXFColor_InterfaceColor(27, flags), path);
            const QColor ground = sheetFillColor(VXFColorMakeGray(dark ? 0.12 : 1.0, 1), path);
            // If the panel and the ground looked alike, the checks below would pass wherever the
            // panel was drawn.
            ASSERT_FALSE(sheetNear(panel, ground));
            const int w = image.width();
            // x measured from the leading edge; the band over the grid is
            // the top 60 rows.
            const auto at = [&](int x, int y) { return image.pixelColor(rtl ? w - 1 - x : x, y); };
            // The panel is 260 points wide: x = 130 is its middle, 259 its last column, and 400
            // lies past it, over the grid. Row 59 is the last of the band and carries the line.
            // Right to left, the lambda mirrors x, so 130 reads column w - 131.
            EXPECT_TRUE(sheetNear(at(130, 30), panel));
            EXPECT_TRUE(sheetNear(at(400, 30), ground));
            EXPECT_TRUE(sheetNear(at(259, 30), line));   // the panel's edge
            EXPECT_TRUE(sheetNear(at(400, 59), line));   // under the band
            EXPECT_TRUE(sheetNear(at(130, 59), panel));  // not across the panel
            // The panes show them through: the list on the panel, the grid
            // on the sheet's background.
            EXPECT_TRUE(sheetNear(at(130, 450), panel));
            EXPECT_TRUE(sheetNear(at(600, 450), ground));
            // Choose at the trailing end of the band.
            const pf::Rect choose = sheet.chooseButtonControl()->frame();
            EXPECT_EQ(rtl, pf::midX(choose) < w / 2.0);
        }
    // Direction and appearance are shared by the whole program, so they are put back for the tests
    // that follow.
    pf::ui::Appearance::setInterfaceIsRTL(false);
    pf::ui::Appearance::clearOverride();
}

TEST_F(TemplateBrowser, ImportedTextTakesTheStylesOfTheImportTemplateOrElseOfTheDefault)
{
    const QString sample = libraryFolder("Letters") + "/Sample.tartem";
    // Unlike Formal and Plain this one holds a document, unpacked from a sample in the source
    // tree. TARSIN_SOURCE_DIR has to name that tree, or the cases that expect Sample Styles fail.
    extractZipFromTo(qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/extensions/sample/tests/PlainSample.tarsin", sample);
    VXTemplateManager::sharedManager()->didModifyTemplates();
    const auto importedStyleSet = [] {
        pf::Ref<VXTarsinDocument> document = pf::make<VXTarsinDocument>();
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(document->loadPlainTextStringEncodingError(QStringLiteral("Imported words"), 20, &error));
        // Read before close, while the document still has its model. An import without a model or
        // style set gives an empty name, which counts as not having the sample's styles.
        const QString name = document->documentModel() && document->documentModel()->styleSet()
                                 ? document->documentModel()->styleSet()->name()
                                 : QString();
        document->close();
        return name;
    };
    struct Case {
        const char* name;
        const char* importTemplate; // none: nothing stored
        const char* defaultTemplate;
        bool sampleStyles;
    };
    // Gone is a name for which no folder is made, so its ID is stored while the template is
    // missing.
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, false},
        {"the import template", "Sample", nullptr, true},
        {"the default when imports have none", nullptr, "Sample", true},
        // Formal is no document: reading it would fail the import.
        {"the import template before the default", "Sample", "Formal", true},
        {"the default when the import template is gone", "Gone", "Sample", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are set in each case, null included, so a template stored by the case before can't
        // carry over.
        VXTarsinDocumentController::setDefaultImportTemplateID(c.importTemplate ? letter(c.importTemplate).get() : nullptr);
        VXTarsinDocumentController::setDefaultTemplateID(c.defaultTemplate ? letter(c.defaultTemplate).get() : nullptr);
        EXPECT_EQ(importedStyleSet() == "Sample Styles", c.sampleStyles);
    }
}

} // namespace
