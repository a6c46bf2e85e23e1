/*
 * Builds a thirty-paragraph document with one inline text box and one floating one, and acts as
 * the owner that the inline and floating element editors call back. makeDocument must come first:
 * it fills model_ and, through reflow, documentView_, from which the callbacks answer questions
 * about pages, transforms and text frames. Calls that would change or show something, such as
 * deleting the floater or showing guides, are only recorded for the test to inspect. runDrag plays
 * a scripted mouse drag through the real tracking loop, undoSteps counts what can be undone, and
 * drawnWordsOfFirstPage checks the result outside the process by way of a PDF.
 */
#include "object-editing/tests/ObjectDocumentFixture.h"
#include "foundation/undo/VXUndoManager.h"

#include "object-editing/editors/VXDocumentInlineElementModel.h"
#include "object-editing/guides/VXTrackingGuideLocation.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "rendering/page/VXRenderedPageImp.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"

#include "document/package/VXDocumentPackage.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/testing/StructuresTestSupport.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Error.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace objectstest {

void ObjectDocumentTest::SetUp()
{
    DocumentTest::SetUp();
}

void ObjectDocumentTest::makeDocument(int32_t floaterWrap, int32_t inlineWrap, const QString& textFont)
{
    // Kept because inlineLocation picks the kind of location by it later.
    inlineWrap_ = inlineWrap;
    QString plain;
    for (int p = 0; p < 30; ++p) {
        for (int w = 0; w < 14; ++w) {
            // The word number is padded to two digits, as in "p3w07", so words within a paragraph
            // have equal length.
            plain += QStringLiteral("p%1w%2 ").arg(p).arg(w, 2, 10, QLatin1Char('0'));
            if (p == 1 && w == 3) {
                // Taken before the object character is appended, so it is that character's own
                // offset. Paragraph 0 takes 84 characters with its return, and four words of six
                // follow, which gives 108.
                inlineOffset_ = uint64_t(plain.size());
                plain += QChar(0xFFFC);
                plain += QLatin1Char(' ');
            }
        }
        // The trailing space gives way to the return. After the loop the last return is dropped
        // too, so the text does not end in an empty paragraph.
        plain.chop(1);
        plain += QLatin1Char('\r');
    }
    plain.chop(1);
    pf::Ref<pf::MutableAttributedString> text =
        structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
    if (!textFont.isEmpty()) {
        // Through the font layer itself: the fixture's registrations put
        // the test font class back when the test ends.
        VXRegisterCharacterFontConcrete();
        text->addAttributeValueRange(kCharacterStyleKey,
                                     VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
                                         textFont, QStringLiteral("Book"), 12, VXColor::colorWithWhite(0).get()),
                                     pf::makeRange(0, text->length()));
    }
    auto box = VXTextBox::initWithTextFrameSize(structurestest::paragraphText(QStringLiteral("inbox")).get(), kInlineSize);
    // In its line (0), or anchored there with the text wrapping around it.
    box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(inlineWrap));
    // The box hangs on the single object character. inlineBox and inlineLocation both rely on this
    // offset, so an edit that inserts text before it makes them point elsewhere.
    text->addAttributeValueRange(kInlineElementObjectKey, box, pf::makeRange(inlineOffset_, 1));
    model_ = VXTarsinDocumentModel::initWithText(text.get());
    model_->setOwner(&owner_);
    auto floating = VXTextBox::initWithTextFrameSize(structurestest::paragraphText(QStringLiteral("floatbox")).get(),
                                                    kFloaterSize);
    floating->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(floaterWrap));
    model_->addFloatingElementPageRangeStart(
        VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(floating, kFloaterID, 0,
                                                                                     kFloaterOrigin),
        0);
    // Whatever the setup recorded is closed and then thrown away, so that undoSteps counts only
    // what the test itself does.
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->reset();
    reflow();
}

void ObjectDocumentTest::reflow()
{
    // The text is flowed before the new view is made over the model. The old view is destroyed,
    // and pages taken from it should be looked up again.
    model_->flowTextAndUpdateXrefs();
    documentView_ = std::make_unique<editingtest::HeadlessDocumentView>(model_.get());
}

pf::Ref<VXDocumentTextRange> ObjectDocumentTest::inlineLocation() const
{
    // A zero-length location at the object character. A wrap of 0 names an element in its line,
    // and other values name one that text can wrap around.
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
               VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(inlineOffset_), 0))
        ->locationByMakingInline(inlineWrap_ ? kILT_WrappableInline : kILT_InlineElement);
}

pf::Ref<VXInlineElementEditor> ObjectDocumentTest::inlineEditor()
{
    auto editor = VXInlineElementEditor::initWithOwner(this);
    editor->setLocationStringModel(inlineLocation(),
                                   pf::make<VXDocumentInlineElementModel>(model_.get(), inlineLocation()));
    return editor;
}

pf::Ref<VXFloatingElementEditor> ObjectDocumentTest::floatingEditor()
{
    auto editor = VXFloatingElementEditor::initWithOwner(this);
    editor->setPageRangeStartFloatingElementID(0, kFloaterID);
    return editor;
}

VXTextBox* ObjectDocumentTest::inlineBox()
{
    // Read from the model on each call, so after an edit this gives the box now in the text, not
    // the one makeDocument put there. The returned pointer holds no reference of its own.
    pf::Ref<pf::AttributedString> text = model_->attributedStringAtRange(
        VXDocumentTextRange::documentTextRangeWithDocumentPart(VXDocumentPart::mainColumnPart()).get());
    return text ? pf::as<VXTextBox>(text->attributeAtIndex(kInlineElementObjectKey, inlineOffset_, nullptr)) : nullptr;
}

pf::Ref<VXFloatingElement> ObjectDocumentTest::floater()
{
    return model_->floatingElementWithIdentificationPageRangeStart(kFloaterID, 0);
}

VXUndoManager* ObjectDocumentTest::undoManager()
{
    return model_->undoManager();
}

pf::Ref<VXTextFrameAccessorProvider> ObjectDocumentTest::textFrameAccessorProviderForLocationForInlineElementEditor(
    const VXDocumentTextRange* location, VXInlineElementEditor*)
{
    return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(documentView_.get(), model_.get(),
                                                                                   location);
}

void ObjectDocumentTest::deleteFloatingElementForEditor(VXFloatingElementEditor*)
{
    // Only counted. The floater stays in the model, so a test checks deletions rather than
    // floater().
    ++deletions;
}

VXFloatingElementDocumentModel* ObjectDocumentTest::documentModelForFloatingElementEditor(VXFloatingElementEditor*)
{
    return model_.get();
}

VXTextShowingPage* ObjectDocumentTest::renderedPageWithIndex(uint64_t pageIndex)
{
    // Indexes past the planned pages are answered here with null, before the view is asked for
    // such a page.
    if (pageIndex >= pageCount())
        return nullptr;
    VXDocumentPage* page = documentView_->documentPageForIndex(pageIndex);
    return page ? page->documentPageRendering() : nullptr;
}

uint64_t ObjectDocumentTest::pageCount()
{
    const pf::Array* pages = documentView_->documentPlannedPages();
    return pages ? pages->count() : 0;
}

VXTextShowingPage* ObjectDocumentTest::renderedPageAtDocumentLocation(const VXDocumentTextRange* location)
{
    // The page that shows the element the location names.
    const QString id = location && location->documentPart() ? location->documentPart()->uniqueID() : QString();
    // Pages are tried in order and the first that shows the element wins. Pages without a
    // rendering are skipped.
    for (uint64_t i = 0; i < pageCount(); ++i)
        if (VXTextShowingPage* page = renderedPageWithIndex(i); page && VXFloatingElementRenderingOnPage(page, id))
            return page;
    return nullptr;
}

VXTransformAndView ObjectDocumentTest::transformAndViewForPageAtIndex(uint64_t pageIndex)
{
    VXDocumentPage* page = documentView_->documentPageForIndex(pageIndex);
    // A page the view does not have yields a default pair.
    return page ? VXTransformAndView{page->documentPageRenderingTransform(), view()} : VXTransformAndView{};
}

VXEditorView* ObjectDocumentTest::graphicObjectTrackerView()
{
    return view();
}

VXTextShowingPage* ObjectDocumentTest::pageRenderingAtPointForGraphicObjectTracker(pf::Point point, uint64_t* pageIndex)
{
    // The page under the point, or the nearest one.
    double best = 0;
    VXTextShowingPage* found = nullptr;
    for (uint64_t i = 0; i < pageCount(); ++i) {
        VXTextShowingPage* page = renderedPageWithIndex(i);
        // The page bounds are carried into the view by the page's own transform, and the distance
        // to the point is measured there.
        const pf::Rect r = VXAffineTransformApplyToRect(transformAndViewForPageAtIndex(i).transform, page->textPageBounds());
        const double d = CGDeltaPointToRect(point, r);
        // The test on found lets the first page in although best starts at 0. The strict
        // comparison keeps the earlier page on a tie: distances 12, 5 and 5 give page 1. With no
        // pages the result is null and *pageIndex is left as it was.
        if (!found || d < best) {
            best = d;
            found = page;
            if (pageIndex)
                *pageIndex = i;
        }
    }
    return found;
}

pf::Ref<pf::Array> ObjectDocumentTest::possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
    uint64_t pageIndex, const std::optional<QString>& excludedID)
{
    return VXPossibleTrackingGuideLocations(renderedPageWithIndex(pageIndex), excludedID ? &*excludedID : nullptr);
}

void ObjectDocumentTest::setTrackingGuideLocationsForPageIndexPlusOne(pf::Ref<pf::Array> guides,
                                                                     uint64_t pageIndexPlusOne)
{
    // Kept in call order with the index as passed, still one higher than the page's.
    shownGuides.emplace_back(std::move(guides), pageIndexPlusOne);
}

void ObjectDocumentTest::runDrag(VXTracker* tracker, pf::Point from, const std::vector<pf::Point>& moves)
{
    // Gives the undo manager a beat before each event is fetched, so that its idle work happens
    // during the drag and not just at the end.
    class BeatingDrag : public ScriptedDrag {
    public:
        BeatingDrag(pf::Point press, VXUndoManager* undo) : ScriptedDrag(press), undo_(undo) {}
        std::optional<VXTrackingEvent> nextEventBefore(double deadline) override
        {
            undo_->idleBeat();
            return ScriptedDrag::nextEventBefore(deadline);
        }

    private:
        VXUndoManager* undo_;
    };
    // The press and the moves go through the same conversion out of the view's coordinates, so
    // distances between them stay consistent.
    const pf::Point press = view()->convertPointToView(from, nullptr);
    BeatingDrag drag(press, model_->undoManager());
    for (pf::Point p : moves)
        drag.moveTo(view()->convertPointToView(p, nullptr));
    // The whole script, release included, is queued before the loop starts, because the loop pulls
    // its events from the drag while it runs.
    drag.release();
    RecordingHost host(&drag);
    VXTrackingLoop(&drag, &host).runTrackerWithMouseDown(tracker, drag.mouseDown());
    // The beats in the loop come before an event, so the work done for the last one needs this
    // extra beat.
    model_->undoManager()->idleBeat();
}

int ObjectDocumentTest::undoSteps()
{
    // An edit whose group is still open is closed first so that it counts. The counting really
    // undoes the edits: after two separate steps this returns 2, the model is back at its start,
    // and a second call returns 0. The view is not laid out again here.
    model_->undoManager()->closeAllOpenGroups();
    int steps = 0;
    while (model_->undoManager()->undoManager()->canUndo()) {
        model_->undoManager()->undo();
        ++steps;
    }
    return steps;
}

std::vector<PdfWord> ObjectDocumentTest::drawnWordsOfFirstPage(double* pageHeight)
{
    std::vector<PdfWord> words;
    // The directory and both files vanish on return, so the words are copied out before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("objects.tarsin"));
    const QString pdf = dir.filePath(QStringLiteral("objects.pdf"));
    pf::Ref<pf::Error> error;
    if (!VXWriteDocumentPackageToPath(model_->documentDictionaryClearTemplateInfo(nullptr, false).get(), path, false,
                                      &error)) {
        // ADD_FAILURE does not leave the function, and the fatal assertions cannot be used in one
        // that returns a value, so an explicit return follows.
        ADD_FAILURE() << "the document does not save";
        return words;
    }
    // canonicalPath gives the directory of the running test program without its name. A test in
    // /build/tests therefore starts /build/tests/../preview/tarsin-preview.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                            QStringLiteral("/../preview/tarsin-preview");
    QProcess preview;
    preview.start(program, {path, pdf});
    // A program that does not start, or runs longer than two minutes, fails here as well as one
    // that exits with an error.
    if (!preview.waitForFinished(120000) || preview.exitCode() != 0) {
        ADD_FAILURE() << "the preview program failed";
        return words;
    }
    QProcess text;
    // Limited to page 1, with a box for each word, written to standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    // The caller's height changes only when the page tag is found and a pointer was given.
    if (auto m = page.match(html); m.hasMatch() && pageHeight)
        *pageHeight = m.captured(2).toDouble();
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        // The text is the fifth capture but the first field. The four edges follow in the order of
        // the tag: xMin, yMin, xMax, yMax.
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

} // namespace objectstest
