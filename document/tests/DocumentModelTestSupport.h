/*
 * Records what a document model reports to its owner, so that a test can act on the model and then
 * compare counters and lists. The fixture installs its edit delegate before the test body runs;
 * newModel builds a text with that delegate's style set, makes a model over it and attaches the
 * fixture's owner. Models from newModel share that one owner, so its records mix their notices
 * until a test attaches another.
 */
#pragma once
// A document model as a document window holds it: made over a text of the
// test style set, with an owner that records what the model tells it.

#include "foundation/testing/ScopedRegistrations.h"
#include "attributes/testing/TestCharacterFont.h"
#include "structures/testing/TextModelTestSupport.h"

#include "document/model/VXTarsinDocumentModel.h"

#include <QStringList>
#include <QTimeZone>

#include <vector>

class RecordingDocumentModelOwner : public VXTarsinDocumentModelOwner {
public:
    // Codes are appended in the order they arrive and the model argument is dropped, so a test
    // clears the list before the action it wants to look at.
    void changeMadeForDocumentModel(int32_t change, VXTarsinDocumentModel*) override { changes.push_back(change); }
    void willMakeChangeForDocumentModel(int32_t change, VXTarsinDocumentModel*) override { willChanges.push_back(change); }
    void willLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override { events << "will-load"; }
    void didLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*) override { events << "did-load"; }
    VXTextFlowProgressNotifier* textFlowProgressNotifierForDocumentModel(VXTarsinDocumentModel*) override
    {
        return nullptr;
    }
    // Counts the notice and lays nothing out; tests that need pages add them to the model's
    // plannedPages themselves.
    void documentModelDidFlowText(VXTarsinDocumentModel*) override { ++flows; }
    void snapshotEditingStateForDocumentModel(VXPlatformUndoManager*, VXTarsinDocumentModel*) override { ++snapshots; }
    VXSpellChecker* spellCheckerForDocumentModel(VXTarsinDocumentModel*) override { return spellChecker; }
    QDateTime documentCreationDateForDocumentModel(VXTarsinDocumentModel*) override { return creation; }
    QDateTime documentOpeningDateForDocumentModel(VXTarsinDocumentModel*) override { return opening; }
    void resetMarkedTextForDocumentModel(VXTarsinDocumentModel*) override { ++markedTextResets; }
    void triggerNestingChangedForDocumentModelDelta(VXTarsinDocumentModel*, int32_t delta) override
    {
        nestingDeltas.push_back(delta);
    }
    QString defaultAuthorNameForDocumentModel(VXTarsinDocumentModel*) override { return QStringLiteral("Tester"); }
    VXAuthorColor* defaultAuthorColorForDocumentModel(VXTarsinDocumentModel*) override { return nullptr; }
    void documentModelWillArchiveFileWrapper(VXTarsinDocumentModel*) override { events << "will-archive"; }
    // Ignored here. An owner that holds selections overrides this and applies the transform to
    // them.
    void transformSelectionForDocumentModel(const SelectionTransform&, VXTarsinDocumentModel*) override {}
    void documentModelWillRender(VXTarsinDocumentModel*) override {}
    void documentModelDidRender(VXTarsinDocumentModel*) override {}
    VXElementLengthChangeNotificationClient* lengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return nullptr;
    }
    VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return nullptr;
    }

    std::vector<int32_t> changes;
    std::vector<int32_t> willChanges;
    std::vector<int32_t> nestingDeltas;
    QStringList events;
    int flows = 0;
    int snapshots = 0;
    int markedTextResets = 0;
    // Borrowed, and handed out as it stands; null until a test sets it.
    VXSpellChecker* spellChecker = nullptr;
    // Both dates are invalid until a test sets them.
    QDateTime creation;
    QDateTime opening;
};

class DocumentModelTest : public ::testing::Test {
protected:
    // A derived fixture that overrides SetUp has to call this one before it builds any text.
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    // Puts back the delegate that SetUp sets.
    testsupport::ScopedRegistrations registrations_;

    pf::Ref<VXTarsinDocumentModel> newModel(const QString& plain = QStringLiteral("One\rTwo"))
    {
        auto model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get()).get());
        // Attached after the model is made, so nothing the model does while being built is
        // recorded.
        model->setOwner(&owner_);
        return model;
    }

    // The built-in styles hold fonts, which must resolve to be read back.
    TestFontRegistration fonts_;
    structurestest::TextModelEditDelegate delegate_;
    RecordingDocumentModelOwner owner_;
};
