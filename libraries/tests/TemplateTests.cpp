// Templates: their identifiers' one-line form, and the manager's lists of
// the program's factory templates and the user's own, with names,
// descriptions, previews, deletion and names from outside that must not
// reach out of the template library.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/templates/VXTemplateManager.h"

#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"
#include "pf/Exception.h"
#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// Runs both directions of the text form. An accepted text must come back unchanged from
// stringRepresentation(), and a refused one must give null and one log line with its reason.
TEST(TemplateIDTest, TextFormsParseBackOrAreRefusedWithTheirReason)
{
    // The refused rows leave group and name empty because the loop never reads them there; logged
    // is null in the accepted rows for the same reason.
    struct Case {
        const char* text;
        int category;   // -1: refused
        const char* group;
        const char* name;
        const char* logged;
    } cases[] = {
        {"factory:blank/blank_modern_a4", 0, "blank", "blank_modern_a4", nullptr},
        {"user:My Templates/Letter.tartem", 1, "My Templates", "Letter.tartem", nullptr},
        {"factory-blank/blank", -1, "", "", "not a template id"},
        {"user:a:b/c", -1, "", "", "not a template id"},
        {"user:Letter.tartem", -1, "", "", "not a template id"},
        {"user:a/b/c.tartem", -1, "", "", "not a template id"},
        {"shared:a/b.tartem", -1, "", "", "unknown prefix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each case, so the count below covers the lines of this text alone.
        LogCapture log;
        auto parsed = VXTemplateID::templateIDWithStringRepresentation(c.text);
        if (c.category < 0) {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(log.lines().filter(c.logged).size(), 1);
            // The checks below dereference parsed, which is null for a refused text.
            continue;
        }
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->category(), c.category);
        EXPECT_EQ(parsed->group(), c.group);
        EXPECT_EQ(parsed->name(), c.name);
        EXPECT_EQ(parsed->stringRepresentation(), c.text);
        // The second identifier is built from its parts as a separate object, so this holds only
        // if isEqual compares values and not addresses.
        EXPECT_TRUE(parsed->isEqual(VXTemplateID::templateIDWithCategoryGroupName(c.category, c.group, c.name).get()));
        // 1 - category swaps 0 and 1: "user:My Templates/Letter.tartem" is compared with the
        // factory identifier of the same group and name, which must differ.
        EXPECT_FALSE(parsed->isEqual(VXTemplateID::templateIDWithCategoryGroupName(1 - c.category, c.group, c.name).get()));
    }
    EXPECT_EQ(VXTemplateManager::blankTemplateID()->stringRepresentation(), "factory:blank/blank_modern_a4");
}

TEST(TemplateManagerSharedTest, RaisesWithoutAConcreteClass)
{
    // The concrete class is a static setting that the fixture below also sets, so it is cleared
    // here whatever test ran before.
    VXTemplateManager::setConcreteSubclass(nullptr);
    try {
        VXTemplateManager::sharedManager();
        // Reached only if sharedManager() returns; without it a missing exception would pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), "VXTemplateManager: concrete subclass not set");
    }
}

// Four groups, of which two can be listed: the second has no identifier and the third has no
// templates. The file name of "escape" climbs two folders from resources/factory_templates, so it
// resolves to outside/x.tartem in the sandbox home. Formal.tartem is never written to disk, yet
// its template is expected in the lists.
const char* kInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<factory-templates>
  <group><identifier>blank</identifier><localized-name>Blank</localized-name>
    <templates>
      <template><identifier>blank_modern_a4</identifier><localized-name>Modern A4</localized-name>
        <localized-description>An empty A4 page.</localized-description><file-name>Blank.tartem</file-name></template>
      <template><identifier>escape</identifier><localized-name>Escape</localized-name>
        <file-name>../../outside/x.tartem</file-name></template>
    </templates></group>
  <group><localized-name>No identifier</localized-name><templates><template><identifier>x</identifier></template></templates></group>
  <group><identifier>empty</identifier><localized-name>Empty</localized-name><templates/></group>
  <group><identifier>letters</identifier><localized-name>Letters</localized-name>
    <templates><template><identifier>formal</identifier><localized-name>Formal</localized-name><file-name>Formal.tartem</file-name></template></templates></group>
</factory-templates>
)";

// Gives each test a library and a factory folder of its own in a sandboxed home. The tests set
// TARSIN_RESOURCE_DIR to resources_ themselves, and must do so before they ask the manager for
// factory templates.
class TemplateManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncOnKey);
        resources_ = home_.path() + "/resources";
        writeFile(resources_ + "/factory_templates/info.xml", kInfo);
        writeFile(resources_ + "/factory_templates/Blank.tartem/main.xml", "<blank/>");
        library_ = home_.dataHome() + "/tarsin/Library/Templates";
        // "b letter" is written before "A letter" and has neither description nor preview; the
        // lists are expected in the opposite order.
        makePackage("Letters/b letter.tartem", "", "");
        makePackage("Letters/A letter.tartem", "Dear sir,", "PNG bytes");
        makePackage("Odd/Report.TARTEM", "", "");
        makePackage("Loose.tartem", "", "");
        QDir().mkpath(library_ + "/Empty");
        // Has to precede the first manager() call, since sharedManager() raises while no concrete
        // class is set.
        VXTemplateManager::setConcreteSubclass(&VXTemplateManagerConcrete::make);
    }

    // A package is a folder with a main.xml. An empty description or image writes no file at all,
    // so a bare package has no "Template info" folder and the manager must cope with its absence.
    void makePackage(const QString& path, const QByteArray& description, const QByteArray& image)
    {
        const QString package = library_ + "/" + path;
        writeFile(package + "/main.xml", "<doc/>");
        if (!description.isEmpty())
            writeFile(package + "/Template info/template-description.txt", description);
        if (!image.isEmpty())
            writeFile(package + "/Template info/template-image.png", image);
    }

    VXTemplateManager* manager() { return VXTemplateManager::sharedManager(); }
    // Builds the identifier from parts, without the text parser. That lets the tests make groups
    // such as "../..", which the text form would refuse for their extra slash.
    static pf::Ref<VXTemplateID> user(const QString& group, const QString& name)
    {
        return VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, group, name);
    }

    pftest::SandboxedHome home_;
    QString resources_;
    QString library_;
};

// Keeps the order of the group's items, so comparisons check the sorting too. User templates show
// without their extension: "A letter.tartem" gives "A letter".
QStringList namesOf(const VXTemplateItemGroup& group)
{
    QStringList names;
    for (const auto& item : group.items())
        names << item->templateName();
    return names;
}

TEST_F(TemplateManagerTest, ListsFactoryAndUserTemplatesByGroup)
{
    pftest::ScopedEnvironment resources("TARSIN_RESOURCE_DIR", resources_);
    QStringList folders = manager()->customGroupNames();
    // Sorted here, so the test demands no particular order of customGroupNames().
    folders.sort();
    // A package in the top folder is a folder there too.
    EXPECT_EQ(folders, (QStringList{"Empty", "Letters", "Loose.tartem", "Odd"}));

    // Each group becomes one string of identifier, names and kind, so a single comparison covers
    // order and content. The "all" group comes first with five names: two of blank, one of letters
    // and two of the user's Letters.
    const auto groups = manager()->allGroups();
    QStringList shown;
    for (const auto& group : groups)
        shown << group->groupID() + "=" + namesOf(*group).join(",") + (group->isUserGroup() ? " (user)" : "");
    // Factory groups in the file's order; the user's sorted, only those with
    // templates (an upper-case extension is none); root items are none.
    EXPECT_EQ(shown, (QStringList{"all=Modern A4,Escape,Formal,A letter,b letter", "blank=Modern A4,Escape", "letters=Formal",
                                  "Letters=A letter,b letter (user)"}));
}

TEST_F(TemplateManagerTest, DescriptionsAndPreviewsComeFromTheTemplates)
{
    pftest::ScopedEnvironment resources("TARSIN_RESOURCE_DIR", resources_);
    auto withBoth = user("Letters", "A letter.tartem");
    auto bare = user("Letters", "b letter.tartem");
    auto factory = VXTemplateManager::blankTemplateID();
    EXPECT_EQ(manager()->localizedTemplateDescriptionForID(withBoth.get()), "Dear sir,");
    // The package has no description file, so the manager answers with a fixed text instead of an
    // empty one.
    EXPECT_EQ(manager()->localizedTemplateDescriptionForID(bare.get()), "No description for this template");
    // For a factory template the description comes from info.xml; the Blank.tartem package holds
    // nothing but main.xml.
    EXPECT_EQ(manager()->localizedTemplateDescriptionForID(factory.get()), "An empty A4 page.");
    EXPECT_EQ(manager()->localizedTemplateNameForID(factory.get()), "Modern A4");

    auto item = VXTemplateItem::initWithTemplateID(withBoth);
    // The bytes come back as stored. They are no real PNG, so nothing on this path may decode
    // them.
    EXPECT_EQ(item->templateImage(), "PNG bytes");
    EXPECT_TRUE(item->imageIsCustom());
    // Starts as true, so the false below proves that the call writes the flag even when it finds
    // no preview.
    bool custom = true;
    EXPECT_TRUE(manager()->templatePreviewForTemplateIDIsCustom(bare.get(), &custom).isEmpty());
    EXPECT_FALSE(custom);
    // The identifier is resolved through the file-name in info.xml: blank_modern_a4 leads to
    // Blank.tartem, which is a folder.
    ASSERT_TRUE(manager()->assetItemForTemplateID(factory.get()));
    EXPECT_TRUE(manager()->assetItemForTemplateID(factory.get())->isDirectory());

    // A preview that is a link out of the package is not read.
    ASSERT_TRUE(QDir().mkpath(library_ + "/Letters/b letter.tartem/Template info"));
    // The link stands exactly where makePackage() would put a preview, so the name alone would
    // have it picked up.
    ASSERT_TRUE(QFile::link("/etc/hostname", library_ + "/Letters/b letter.tartem/Template info/template-image.png"));
    EXPECT_TRUE(manager()->templatePreviewForTemplateIDIsCustom(bare.get(), &custom).isEmpty());
}

// Identifiers come from the user defaults and from other programs' files.
TEST_F(TemplateManagerTest, IdentifiersFromOutsideNeverReachOutOfTheLibrary)
{
    pftest::ScopedEnvironment resources("TARSIN_RESOURCE_DIR", resources_);
    // This is where the "escape" template's file name leads, so that identifier points at a
    // package that exists.
    writeFile(home_.path() + "/outside/x.tartem/main.xml", "<secret/>");
    LogCapture log;   // the log's own folder made before the listing
    const QStringList before = listTree(home_.path());
    const pf::Ref<VXTemplateID> hostile[] = {
        user("..", "Templates.tartem"), user("../..", "x.tartem"), user("Letters", "../Odd"), user("/etc", "passwd"),
        VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryFactory, "blank", "escape"),
    };
    for (const auto& id : hostile) {
        SCOPED_TRACE(id->stringRepresentation().toStdString());
        // Finding, making and deleting are tried in turn, since each has to turn the identifier
        // into a path. user("Letters", "../Odd") would stay inside the library but leave its
        // group, and is refused as well.
        EXPECT_FALSE(manager()->assetItemForTemplateID(id.get()));
        EXPECT_FALSE(manager()->makeAssetItemForTemplateID(id.get()));
        manager()->deleteTemplateWithID(id.get());
    }
    // Compares the whole sandbox home, so a folder made by makeAssetItemForTemplateID() or a
    // package lost to the deletion would show.
    EXPECT_EQ(listTree(home_.path()), before);
}

TEST_F(TemplateManagerTest, DeletingAUserTemplateRefreshesTheListsAndTellsOnce)
{
    pftest::ScopedEnvironment resources("TARSIN_RESOURCE_DIR", resources_);
    int told = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(VXTemplateManager::customTemplateChangedNotificationName(),
                                                                     nullptr, [&](const pf::Notification&) { ++told; });
    // Letters is the one group, as Empty and Odd hold no templates. Reading the groups before the
    // deletion also means that a list kept from here would fail the later check.
    ASSERT_EQ(manager()->customGroups().size(), 1u);
    // Deleting a factory template must do nothing: no notification is posted and its package
    // stays.
    manager()->deleteTemplateWithID(VXTemplateManager::blankTemplateID().get());
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(QFileInfo::exists(resources_ + "/factory_templates/Blank.tartem"));

    manager()->deleteTemplateWithID(user("Letters", "A letter.tartem").get());
    // Checked without running an event loop, so the notification has to be posted before
    // deleteTemplateWithID() returns.
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(QFileInfo::exists(library_ + "/Letters/A letter.tartem"));
    ASSERT_EQ(manager()->customGroups().size(), 1u);
    EXPECT_EQ(namesOf(*manager()->customGroups()[0]), QStringList{"b letter"});
    // The observer refers to the local counter, so it must be gone before the test returns.
    pf::NotificationCenter::defaultCenter().removeObserver(token);

    auto fromPath = manager()->templateIDFromPath(library_ + "/Letters/b letter.tartem");
    ASSERT_TRUE(fromPath);
    EXPECT_EQ(fromPath->stringRepresentation(), "user:Letters/b letter.tartem");
    // A package directly in the top folder has no group, so no identifier can be made for its
    // path.
    EXPECT_FALSE(manager()->templateIDFromPath(library_ + "/Loose.tartem"));
    auto* client = dynamic_cast<VXCloudSyncClientProtocol*>(manager());
    ASSERT_TRUE(client);
    // Of the four packages made in SetUp three are left. The four folders are the names
    // customGroupNames() gives: Empty, Letters, Loose.tartem and Odd. The summary thus counts more
    // than the groups show.
    EXPECT_EQ(client->cloudSyncClientLocalSummary(), "3 templates, 4 folders");
    EXPECT_TRUE(client->cloudSyncClientCloudSummary().isNull());
}

} // namespace
