#pragma once
// A text editor over the flowed sample's main text, as the attribute
// facets' tests use it: the text, attributes at an offset, selecting, the
// end of an event (the idle beat that closes an undo step) and the bytes of
// main.xml as a saved package holds them.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/testing/ModelEditorOwner.h"

#include "document/package/VXDocumentPackage.h"
#include "foundation/undo/VXUndoManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace editingtest {

class FacetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        owner_ = std::make_unique<ModelEditorOwner>(doc_.model.get(), doc_.documentView.get());
        editor_ = VXTextEditor::initWithOwner(owner_.get());
        editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            doc_.model->textWrapper(), true, false, true, true);
    }
    // After the facets are installed.
    void startEditing()
    {
        editor_->startWorking();
        editor_->setIsFocused(true);
        undo()->closeAllOpenGroups();
        undo()->setIgnoreNextLeaveOpen(false);
    }

    VXUndoManager* undo() const { return doc_.model->undoManager(); }
    QString text() const { return doc_.model->mainTextString()->string(); }
    uint64_t at(const QString& words) const { return uint64_t(text().indexOf(words)); }
    pf::Dictionary* attributesAt(uint64_t offset) const
    {
        return doc_.model->mainTextString()->attributesAtIndex(offset, nullptr);
    }
    void select(uint64_t location, uint64_t length) { editor_->setSelectedRange(pf::makeRange(location, length)); }
    void endOfEvent() { undo()->idleBeat(); }
    QByteArray packageBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.tarsin"));
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(VXWriteDocumentPackageToPath(doc_.model->documentDictionaryClearTemplateInfo(nullptr, false).get(),
                                                 path, false, &error));
        QFile main(path + QStringLiteral("/main.xml"));
        return main.open(QIODevice::ReadOnly) ? main.readAll() : QByteArray();
    }

    OpenedDocument doc_;
    std::unique_ptr<ModelEditorOwner> owner_;
    pf::Ref<VXTextEditor> editor_;
};

} // namespace editingtest
