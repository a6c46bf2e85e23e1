// The user's equation templates: one file per name, found by name without
// regard to case, named by the file whatever it holds, and names that are
// no plain file name refused.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/equations/VXEquationTemplateLibrary.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"
#include "pf/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// The library is opened on a sandboxed home that each test gets anew. folder_ is only a path here,
// and a test that needs the folder before the first save creates it.
class EquationTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        folder_ = home_.dataHome() + "/tarsin/Library/Equation Templates";
        library_ = pf::make<VXEquationTemplateLibrary>();
    }

    pftest::SandboxedHome home_;
    QString folder_;
    pf::Ref<VXEquationTemplateLibrary> library_;
};

TEST_F(EquationTemplateTest, SavedUnderItsNameAndFoundWithoutRegardToCase)
{
    int told = 0;
    // The callback counts into a local variable, so the registration must not outlive this test.
    // The token is kept for the removal at the end.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(VXEquationTemplateLibrary::templatesChangedNotificationName(),
                                                                     library_.get(), [&](const pf::Notification&) { ++told; });
    ASSERT_TRUE(library_->saveEquationNamed("x = \\frac{-b \\pm \\sqrt{b^2-4ac}}{2a}", "Quadratic"));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/Quadratic.equation"));
    auto found = library_->templateWithName("quadratic");
    ASSERT_TRUE(found);
    // The lookup ignored case, but the name that comes back is spelled as the file is, not as it
    // was asked for.
    EXPECT_EQ(found->name(), "Quadratic");
    EXPECT_EQ(found->equationCode(), "x = \\frac{-b \\pm \\sqrt{b^2-4ac}}{2a}");

    // Saving looks the file up by its exact name.
    ASSERT_TRUE(library_->saveEquationNamed("y", "quadratic"));
    // With the line above there are now two files whose names differ only in case, which needs a
    // file system that tells them apart.
    ASSERT_TRUE(library_->saveEquationNamed("e^{i\\pi}+1=0", "Euler"));
    ASSERT_TRUE(library_->saveEquationNamed("a^2+b^2=c^2", "pythagoras"));
    QStringList names = library_->userTemplateNames();
    // Checked before the sort, as this is the library's own order. The sort below is
    // case-sensitive and puts capitals first, which makes the full comparison independent of how
    // the library orders Quadratic and quadratic.
    EXPECT_EQ(names.first(), "Euler");
    names.sort();
    EXPECT_EQ(names, (QStringList{"Euler", "Quadratic", "pythagoras", "quadratic"}));
    EXPECT_EQ(library_->cloudSyncClientLocalSummary(), "4 equations");

    // A file renamed in the folder keeps its contents under its new name.
    ASSERT_TRUE(QFile::rename(folder_ + "/Euler.equation", folder_ + "/Identity.equation"));
    auto renamed = library_->templateWithName("Identity");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), "Identity");
    EXPECT_EQ(renamed->equationCode(), "e^{i\\pi}+1=0");
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(EquationTemplateTest, NamesThatAreNoPlainFileNameAreRefused)
{
    // Made before the snapshot, so that a refused save which merely created the folder would not
    // show up as a difference.
    ASSERT_TRUE(QDir().mkpath(folder_));
    LogCapture log;
    const QStringList before = listTree(home_.path());
    // The last name is 300 times the letter n: it has no separator or leading dot, but is longer
    // than the 255 bytes common file systems allow for one name.
    for (const QString& name : QStringList{"../escape", "../../../etc/x", "/tmp/x", "a/b", ".hidden", QString(300, QChar(0x6e))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(library_->saveEquationNamed("x", name));
    }
    // The whole sandboxed home is compared, not just the template folder, so a file that landed in
    // a folder above it would be noticed.
    EXPECT_EQ(listTree(home_.path()), before);
}

TEST_F(EquationTemplateTest, DamagedTemplateFilesReadAsNone)
{
    ASSERT_TRUE(library_->saveEquationNamed("x", "Good"));
    const QByteArray good = readFile(folder_ + "/Good.equation");
    // Half of a valid file begins like a template and then breaks off, while the other file is no
    // XML from its first byte.
    writeFile(folder_ + "/Cut.equation", good.left(good.size() / 2));
    writeFile(folder_ + "/Noise.equation", "\x01\x02 not xml");
    LogCapture log;
    EXPECT_FALSE(library_->templateWithName("Cut"));
    EXPECT_FALSE(library_->templateWithName("Noise"));
    // One line for each of the two failed lookups.
    EXPECT_EQ(log.lines().filter("unable to read template").size(), 2);
    // The damaged neighbours in the folder do not keep a good template from being read.
    EXPECT_TRUE(library_->templateWithName("Good"));
}

} // namespace
