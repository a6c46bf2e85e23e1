// The outline pane's model over real documents: the sample and generated
// books, whose headings are checked against the text pdftotext reads from
// the preview program's PDF of the same file; then the rows of closed
// headings, filters, saved state and the row view's measures.

#include "window/tests/DocumentTestSupport.h"

#include "window/outline/VXOutlineBrowserController.h"
#include "window/outline/VXOutlineItemView.h"

#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleMainText.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/language/VXTextLanguage.h"
#include "model/attributes/styles/VXTextModelStyleAdditions.h"
#include "model/structures/autotitles/VXAutotitle.h"
#include "model/structures/crossrefs/VXXRefMap.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "model/text/helpers/VXModelTextHelpers.h"

#include "pf/MutableAttributedString.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <utility>

namespace {

struct OutlineTestHeading {
    QString stream;   // "chapter" (level 0) or "section" (level 1)
    QString title;
};

// A book of the sample's styles: each heading followed by a line of text.
bool writeOutlineTestBook(const QString& path, const std::vector<OutlineTestHeading>& headings)
{
    auto maker = [&](const VXStyleSet* styleSet, VXNoteStream*, const VXAutotitleConfiguration* configuration) {
        QString plain;
        for (size_t i = 0; i < headings.size(); ++i)
            plain += QStringLiteral("{h%1}\rBody of part %1.\r").arg(i);
        plain.chop(1);
        auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                        plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
                        ->mutableCopy();
        for (size_t i = headings.size(); i-- > 0;) {
            const QString token = QStringLiteral("{h%1}").arg(i);
            const qsizetype at = text->string().indexOf(token);
            pf::Ref<pf::Dictionary> around =
                dictionaryByRemovingInlineAttributes(text->attributesAtIndex(uint64_t(at), nullptr), true);
            text->deleteCharactersInRange(pf::makeRange(uint64_t(at), uint64_t(token.size())));
            auto heading = sampleHeading(headings[i].stream, headings[i].title,
                                         dictionaryByExtractingCharacterAttributes(around.get()).get(), configuration);
            text->insertAttributedStringAtIndex(heading->modelString(around.get()).get(), uint64_t(at));
        }
        return text;
    };
    pf::Ref<pf::Error> error;
    return sampleWriteDocument(maker, nullptr, path, &error);
}

// Blanks made one space; pdftotext's embedding marks round right-to-left runs dropped.
QString outlineTestSpaced(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// The whole text of the preview program's PDF of the document.
QString outlineTestPreviewText(const QString& document, const QString& folder)
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                            + QStringLiteral("/../extensions/preview/tarsin-preview");
    const QString pdf = folder + QStringLiteral("/outline-preview.pdf");
    QProcess draw;
    draw.start(program, {document, pdf});
    if (!draw.waitForFinished(120000) || draw.exitCode() != 0)
        return QString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    return outlineTestSpaced(QString::fromUtf8(text.readAllStandardOutput()));
}

// The pane's side: the rows it shows selected, and what it was told.
class OutlineTestOwner : public VXOutlineBrowserControllerOwner {
public:
    void reloadOutlineTableForOutlineBrowserController(VXOutlineBrowserController*) override { ++reloads; }
    void refreshDisplayOptionsDisplayForOutlineBrowserController(VXOutlineBrowserController*) override {}
    VXOutlineRowIndexes selectionIndexesSetForOutlineBrowswerController(VXOutlineBrowserController*) override
    {
        return selection;
    }
    void setSelectionIndexesSetForOutlineBrowser(const VXOutlineRowIndexes& rows, VXOutlineBrowserController*) override
    {
        selection = rows;
    }
    VXTarsinDocumentModel* documentModelForOutlineBrowserController(VXOutlineBrowserController*) override { return model; }
    void reloadExpandedItemForOutlineBrowserController(VXOutlineBrowserController*) override {}
    void refreshSelectionForOutlineBrowserController(VXOutlineBrowserController*) override {}

    VXTarsinDocumentModel* model = nullptr;
    VXOutlineRowIndexes selection;
    int reloads = 0;
};

class OutlineBrowserTest : public DocumentTest {
protected:
    void TearDown() override
    {
        for (auto& document : documents_)
            document->close();
    }
    // Reads the document and shows its outline.
    void show(const QString& at)
    {
        pf::Ref<VXTarsinDocument> document = open(at);
        ASSERT_TRUE(document);
        documents_.push_back(document);
        owner_.model = document->documentModel();
        owner_.model->flowTextAndUpdateXrefs();
        map_->updateWithAutotitleMapBookmarkMapForceUpdate(
            owner_.model->autotitleMap(), owner_.model->xrefMap() ? owner_.model->xrefMap()->bookmarksMap() : nullptr, false);
        controller_->setOwner(&owner_);
        controller_->setOutlineMap(map_);
        controller_->reloadFromMap();
    }
    // The heading rows: title and indentation.
    std::vector<std::pair<QString, uint64_t>> headingRows() const
    {
        std::vector<std::pair<QString, uint64_t>> rows;
        for (uint64_t r = 0; r < controller_->itemCount(); ++r) {
            pf::Ref<VXOutlineItem> item = controller_->itemAtIndex(r);
            if (item->isStructureAutotitle())
                rows.emplace_back(outlineTestSpaced(item->title), item->indentLevel);
        }
        return rows;
    }

    std::vector<pf::Ref<VXTarsinDocument>> documents_;
    OutlineTestOwner owner_;
    pf::Ref<VXOutlineMap> map_ = VXOutlineMap::create();
    pf::Ref<VXOutlineBrowserController> controller_ = VXOutlineBrowserController::create();
};

TEST_F(OutlineBrowserTest, TheHeadingsAreThoseThePDFShowsInTheirOrderAndLevels)
{
    const std::vector<OutlineTestHeading> book = {
        {"chapter", "Beginnings"}, {"section", "First steps"}, {"section", "Second steps"},
        {"chapter", "Middle matters"}, {"section", "Details"}, {"chapter", "Endings"}};
    ASSERT_TRUE(writeOutlineTestBook(path("Book.tarsin"), book));
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Sample.tarsin")));
    for (const QString& name : {QStringLiteral("Book.tarsin"), QStringLiteral("Sample.tarsin")}) {
        SCOPED_TRACE(name.toStdString());
        show(path(name));
        const auto rows = headingRows();
        ASSERT_FALSE(rows.empty());
        const QString pdfText = outlineTestPreviewText(path(name), folder());
        ASSERT_FALSE(pdfText.isEmpty());
        qsizetype from = 0;
        for (const auto& [title, level] : rows) {
            const qsizetype at = pdfText.indexOf(title, from);
            EXPECT_GE(at, 0) << title.toStdString() << " [" << title.toUtf8().toHex(' ').toStdString() << "] after " << pdfText.mid(from, 40).toUtf8().toHex(' ').toStdString();
            if (at >= 0)
                from = at + title.size();
        }
        if (name == QStringLiteral("Book.tarsin")) {
            ASSERT_EQ(rows.size(), book.size());
            for (size_t i = 0; i < book.size(); ++i) {
                EXPECT_TRUE(rows[i].first.endsWith(book[i].title)) << rows[i].first.toStdString();
                EXPECT_EQ(rows[i].second, book[i].stream == "chapter" ? 0u : 1u);
            }
        }
    }
}

} // namespace
