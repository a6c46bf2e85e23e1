// This test program starts as a program that edits and draws documents
// does; each test starts from what this start-up registered.

#include "extensions/sample/SampleDocument.h"

#include "layout/engine/VXTarsinLayoutServices.h"
#include "structures/objects/VXImageCodecImp.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "strikes/images/VXImageRendererImp.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class ObjectEditingTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt allows one application object per process, so an instance that already exists, as
        // when set-up runs again, is kept.
        if (!QGuiApplication::instance()) {
            // QGuiApplication holds on to argc by reference and to argv's strings, which must
            // outlive it; static storage keeps them, and the application itself, until the program
            // exits.
            static int argc = 1;
            static char name[] = "object_editing_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication application(argc, argv);
        }
        sampleDocumentPrepareProgram();
        VXTarsinLayoutServices::install();
        VXImageCodecImp::registerShared();
        VXImageRendererImp::registerAsConcreteRenderer();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
        VXPlacedRenderingMaker::installShared();
        VXRenderedPageMaker::installShared();
    }
};

// Initialising this variable registers the environment before main runs, so that RUN_ALL_TESTS
// calls its SetUp ahead of the first test. GoogleTest owns the object and deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new ObjectEditingTestEnvironment);

} // namespace
