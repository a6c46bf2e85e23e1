// Header… and Footer… in a pane on Qt's offscreen platform: the dialog opens
// on the header of the page at the caret, writes a saved text back as the
// page range's own header for that kind of page, and leaves the document as
// it was after Cancel.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/fields/VXHooterTextEditorDialog.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "editing/text/typing/VXTextEditor.h"
#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/text/vocabulary/VXTextKeyLists.h"

#include "pf/MutableAttributedString.h"
#include "platform/ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

using doctest::PaneWindowFixture;

const QString kOddHeader = QStringLiteral("Running head");

class HooterDialogPane : public doctest::DocumentTest {
protected:
    void SetUp() override { uitest::application(); }

    // The sample with a header of its own on its odd pages, and no footer.
    std::unique_ptr<PaneWindowFixture> openHeadedSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (!document)
            return nullptr;
        VXTarsinDocumentModel* model = document->documentModel();
        pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
        const pf::Ref<pf::Dictionary> around(text->attributesAtIndex(0, nullptr));
        const pf::Range whole = pf::makeRange(0, text->length());
        text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(1, true),
                                     pf::Ref<pf::Object>(VXBool::yes()), whole);
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(1, true),
                                     pf::Ref<pf::Object>(pf::AttributedString::create(kOddHeader + QChar(0x0003), around.get())),
                                     whole);
        model->mainTextWrapper()->setString(text.get());
        return std::make_unique<PaneWindowFixture>(document);
    }

    static QString oddHeader(VXTarsinDocumentModel* model)
    {
        auto* text = pf::as<pf::AttributedString>(
            model->mainTextString()->attributeAtIndex(hooterTextOverrideKeyForPageTypeHeader(1, true), 0, nullptr));
        return text ? text->string().remove(QChar(0x0003)) : QString();
    }
};

TEST_F(HooterDialogPane, SavedTextBecomesThePagesHeaderAndCancelLeavesTheDocumentAsItWas)
{
    std::unique_ptr<PaneWindowFixture> fixture = openHeadedSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    ASSERT_EQ(oddHeader(model), kOddHeader);
    EXPECT_TRUE(pane.validateEditHooter(true));
    EXPECT_FALSE(pane.validateEditHooter(false)) << "the page shows no footer";
    EXPECT_FALSE(pane.performEditHooter(false));

    // What the dialog shows, and an edit that is then cancelled.
    QString shown;
    QString title;
    auto typeAndEnd = [&](bool save) {
        return [&, save](VXHooterTextEditorDialog& dialog) {
            shown = dialog.hooterText()->string().remove(QChar(0x0003));
            title = dialog.panel()->title();
            VXTextEditor* editor = dialog.editorView()->hooterView()->editor();
            editor->setSelectedRange(pf::makeRange(uint64_t(kOddHeader.size()), 0));
            editor->insertStringAtSelection(QStringLiteral(" \u05E2\u05D1\u05E8\u05D9\u05EA and more"));
            save ? dialog.save() : dialog.cancel();
        };
    };
    const uint64_t changes = model->changeCount();
    EXPECT_FALSE(pane.performEditHooter(true, typeAndEnd(false)));
    EXPECT_EQ(shown, kOddHeader);
    EXPECT_TRUE(title.endsWith(QStringLiteral(": Odd Pages: Header"))) << title.toStdString();
    EXPECT_EQ(oddHeader(model), kOddHeader);
    EXPECT_EQ(model->changeCount(), changes) << "Cancel changes nothing";
    EXPECT_FALSE(model->hooterOverride()) << "nothing is left open for editing";

    EXPECT_TRUE(pane.performEditHooter(true, typeAndEnd(true)));
    EXPECT_EQ(oddHeader(model), kOddHeader + QStringLiteral(" \u05E2\u05D1\u05E8\u05D9\u05EA and more"));
    EXPECT_FALSE(model->hooterOverride());
    fixture->document()->undo();
    EXPECT_EQ(oddHeader(model), kOddHeader) << "one undo takes the saved header back";
}

} // namespace
