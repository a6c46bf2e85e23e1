/*
 * Builds document models in memory and turns a model into bytes that can be compared. A test takes
 * a model from modelWithNote or modelWithNestedTexts, edits it, and compares what savedPackage
 * returns before and after an edit, an undo or a redo. Both builders work the same way: they take
 * a mutable copy of the main text, change the copy and hand it back through
 * mainTextWrapper()->setString. The edit global delegate is in place for the length of each test,
 * and its default style set dresses the texts the models start from.
 */
#pragma once
// Document models the document-wide find and replace tests work on: one with
// a note, one whose nested objects, headers, footers and floating text box
// each say "zebra" once; and the saved package of a model, file by file.

#include "find/tests/RegexTestBuilders.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/testing/TestCharacterFont.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/testing/TableTestSupport.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Array.h"
#include "pf/FileWrapper.h"
#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

#include <functional>

namespace findtest {

// Every file of the package the model saves, under its path.
inline QByteArray savedPackage(VXTarsinDocumentModel* model)
{
    pf::Ref<pf::MutableDictionary> document = model->documentDictionaryClearTemplateInfo(nullptr, true);
    // The selections are taken out before archiving, so two packages that differ just in what is
    // selected still give the same bytes.
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    const pf::Ref<pf::FileWrapper> package =
        VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(document.get());
    QByteArray bytes;
    // A named std::function, captured by reference, because the lambda has to call itself to go
    // down into directories.
    std::function<void(const pf::FileWrapper*, const QString&)> collect = [&](const pf::FileWrapper* w,
                                                                             const QString& path) {
        // Path and contents both go into the bytes, so a file that is renamed or moved counts as a
        // difference even when its contents stay the same.
        if (w->isRegularFile()) {
            bytes += path.toUtf8() + '\n' + w->regularFileContents() + '\n';
            return;
        }
        for (const auto& [name, child] : w->fileWrappers())
            collect(child.get(), path + QLatin1Char('/') + name);
    };
    // Without a package the result is an empty array. The root starts with an empty path, so its
    // children are named "/name".
    if (package)
        collect(package.get(), QString());
    return bytes;
}

class DocumentModelTest : public ::testing::Test {
protected:
    // The manager is given the address of a member of this fixture. TearDown runs before the
    // members are destroyed, so clearing it there keeps the global pointer from outliving the
    // delegate.
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    // "the cat sat" with a note "a cat", then "cat".
    pf::Ref<VXTarsinDocumentModel> modelWithNote()
    {
        auto model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText("the cat sat\rcat", delegate_.getDefaultStyleSet().get()).get());
        // Offset 7 is just past "the cat" (4 + 3 characters), so the note's placeholder lands
        // between "cat" and " sat".
        addNote(model.get(), 7, "a cat");
        return model;
    }

    // Puts a note of the first stream saying the words at the offset.
    static void addNote(VXTarsinDocumentModel* model, uint64_t offset, const QString& words)
    {
        pf::Array* streams = model->noteStreamContainer() ? model->noteStreamContainer()->streams() : nullptr;
        // With no note stream the model is left as it is, without a note and without an error; a
        // test that needs the note has to check for it.
        if (!streams || streams->count() == 0)
            return;
        auto* stream = dynamic_cast<VXNoteStream*>(streams->objectAtIndex(0));
        auto note = VXNote::initWithTextStreamRuntimeID(pf::AttributedString::create(words + eotString()).get(), stream, 0);
        pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
        // The placeholder takes over the attributes of the character now at the offset, so it
        // joins the formatting around it. They must be read before the insertion, and the offset
        // must be one that has attributes.
        auto placeholder = pf::MutableAttributedString::create(QString(QChar(VXNoteCharacter)),
                                                               text->attributesAtIndex(offset, nullptr));
        placeholder->addAttributeValueRange(kInlineNoteKey, pf::Ref<pf::Object>(note), pf::makeRange(0, 1));
        // A range of length 0 replaces nothing and so inserts; the text from the offset on moves
        // up by one.
        text->replaceCharactersInRangeWithAttributedString(pf::makeRange(offset, 0), placeholder.get());
        model->mainTextWrapper()->setString(text.get());
    }

    // "zebra: " then an autotitle, a hyperlink, an inline text box and "end", the
    // colon and space commented; the page range has a header, a footer and a floating
    // text box. Every one of them says "zebra" once.
    pf::Ref<VXTarsinDocumentModel> modelWithNestedTexts()
    {
        auto model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText("zebra: end", delegate_.getDefaultStyleSet().get()).get());
        // In "zebra: end" the colon is at 5, the space at 6 and "end" starts at 7. The offsets
        // used below count on this.
        pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
        const pf::Ref<pf::Dictionary> around(text->attributesAtIndex(0, nullptr));
        const auto plain = [&](const QString& words) { return pf::AttributedString::create(words, around.get()); };
        auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
            plain("a zebra link").get(), QStringLiteral("https://example.org"), true, 0);
        auto box = VXTextBox::initWithTextFrameSize(plain("boxed zebra" + eotString()).get(), {80, 20});
        VXAutotitle::Values titleValues;
        titleValues.streamIdentification = QStringLiteral("figures");
        titleValues.attributedTitle = plain("zebra title" + eotString());
        titleValues.modelStringLength = 5;
        titleValues.xRefTargetID = QStringLiteral("fig-1");
        auto autotitle = VXAutotitle::initWithValues(std::move(titleValues));
        // The three objects are joined first and inserted at 7 in one go, so their order is
        // autotitle, link, box and no offset has to be worked out between them.
        auto objects = pf::MutableAttributedString::create();
        objects->appendAttributedString(autotitle->modelString(around.get()).get());
        objects->appendAttributedString(link->modelString(around.get()).get());
        objects->appendAttributedString(box->modelString(around.get()).get());
        text->replaceCharactersInRangeWithAttributedString(pf::makeRange(7, 0), objects.get());
        auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
            QStringLiteral("Dana"), VXAuthorColor::authorColorWithValue(2), 7, true);
        auto comment = VXAnnotation::initWithAuthorTimeStampContent(
            author, 1.5, pf::AttributedString::create("why a zebra?" + eotString()).get());
        // Characters 5 and 6, the colon and the space, stand before the insertion point, so adding
        // the objects has not moved them.
        text->addAttributeValueRange(kAnnotationsKey, pf::Set::withObjects({comment}), pf::makeRange(5, 2));
        // Measured after the objects are in, so that the header, footer and floating box
        // attributes cover them too.
        const pf::Range whole = pf::makeRange(0, text->length());
        // Each pass sets both the visibility and the text, once for the header and once for the
        // footer of the same page type.
        for (const bool header : {true, false}) {
            text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(1, header),
                                         pf::Ref<pf::Object>(VXBool::yes()), whole);
            text->addAttributeValueRange(
                hooterTextOverrideKeyForPageTypeHeader(1, header),
                pf::Ref<pf::Object>(plain((header ? "head zebra" : "foot zebra") + eotString())), whole);
        }
        auto floating = VXFloatingElementsContainer::initWithAllElements(
            {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
                VXTextBox::initWithTextFrameSize(plain("floating zebra" + eotString()).get(), {80, 30}),
                VXFloatingElement::generateUniqueElementID(), 0, {72, 144})});
        text->addAttributeValueRange(kFloatingElementsKey, pf::Ref<pf::Object>(floating), whole);
        model->mainTextWrapper()->setString(text.get());
        return model;
    }

    // Declared before the delegate, so the fonts are registered before it is constructed and stay
    // until it is destroyed.
    TestFontRegistration fonts_;
    structurestest::TextModelEditDelegate delegate_;
};

} // namespace findtest
