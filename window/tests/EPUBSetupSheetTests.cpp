// The EPUB setup sheet: what its rows read, the include boxes, reordering
// the reading order (and the drops that would move nothing), and the
// document's export through it: Export writes a book in the order and with
// the cover chosen, Save keeps the setup without a book, Cancel changes
// nothing; and every page option the sheet shows, stored by Save, left
// alone by Cancel and read back from the book it exports.

#include "window/tests/DocumentTestSupport.h"

#include "window/exports/VXEPUBSetupSheetController.h"

#include "controls/images/VXImageFileReading.h"
#include "controls/views/VXImageView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/values/VXEPUBSetup.h"
#include "attributes/values/VXImageData.h"

#include "window/exports/VXDPIFormatter.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXEnumPopup.h"
#include "controls/tables/VXNewTableView.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXStyle.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/ComboBox.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <optional>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace {

using doctest::DocumentTest;
using Element = VXPXSpineElement;

// Makes the cover in memory, so the tests need no picture file. It is encoded as PNG because the
// reader takes a file's bytes and a file name.
pf::Ref<VXImageData> redPicture()
{
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return VXImageDataFromBytes(png, QStringLiteral("cover.png"), nullptr);
}

// Fills in the spine and leaves the rest as a new setup has it. In particular there is no cover
// image, which the cover row's caption and its editing depend on.
pf::Ref<VXEPUBSetup> setupOf(std::vector<pf::Ref<Element>> elements)
{
    auto setup = pf::make<VXEPUBSetup>();
    setup->spine = VXPXSpine::spineWithElements(std::move(elements));
    return setup;
}

std::vector<QString> identities(const VXPXSpine* spine)
{
    // Page ranges are told apart by their identification, other elements just by their type, so
    // two endnotes units would look alike here. The order of the result is the reading order.
    std::vector<QString> found;
    for (const auto& element : spine->elements())
        found.push_back(element->type() == Element::PageRange ? element->identification()
                                                               : Element::spineElementTypeToString(element->type()));
    return found;
}

// The files a zip holds and one of them, as unzip reads them.
QByteArray unzip(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    // Waits up to a minute. If unzip cannot be started the output is empty, and the callers then
    // fail on a missing name or a wrong count instead of here.
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// The spine's itemrefs of the book's package file, in order: the files
// each names.
QStringList spineFilesOfBook(const QString& book)
{
    // The spine names its files indirectly, so this takes three steps: find the package file, map
    // the manifest's ids to files, then look up the itemrefs in their order.
    QString opf;
    // The listing has one name to a line. Should a book hold several package files, the last one
    // listed is used.
    for (const QString& name : QString::fromUtf8(unzip({QStringLiteral("-Z1"), book})).split(QLatin1Char('\n')))
        if (name.endsWith(QLatin1String(".opf")))
            opf = name;
    const QString package = QString::fromUtf8(unzip({QStringLiteral("-p"), book, opf}));
    QMap<QString, QString> hrefs;
    // The word boundary keeps itemref tags out: after "item" comes another letter there, so they
    // do not match.
    QRegularExpression item(QStringLiteral("<item\\b[^>]*>"));
    for (auto it = item.globalMatch(package); it.hasNext();) {
        const QString tag = it.next().captured(0);
        // The two attributes are searched for separately, so their order in the tag does not
        // matter. An item with id "toc" and href "toc.xhtml" is stored as toc.xhtml under toc.
        const QString id = QRegularExpression(QStringLiteral("\\bid=[\"']([^\"']*)")).match(tag).captured(1);
        hrefs[id] = QRegularExpression(QStringLiteral("\\bhref=[\"']([^\"']*)")).match(tag).captured(1);
    }
    QStringList files;
    QRegularExpression itemref(QStringLiteral("<itemref\\b[^>]*\\bidref=[\"']([^\"']*)"));
    // An itemref whose id is not in the manifest adds an empty string, so the length of the list
    // is still the number of itemrefs and a broken reference shows up in a comparison.
    for (auto it = itemref.globalMatch(package); it.hasNext();)
        files << hrefs.value(it.next().captured(1));
    return files;
}

TEST(EPUBSetupSheet, RowsReadTheirPartsAndTheCoverRowNeedsAPicture)
{
    // The controller is driven directly, without a document or its export command, so what is
    // checked is the sheet's own handling of the setup.
    VXEPUBSetupSheetController sheet;
    sheet.setEpubSetup(setupOf({Element::coverElement(), Element::tocElement(),
                                Element::pageRangeElement("AT-1", 0, "It was a dark night"),
                                Element::endnotesUnit("NS-1", "Footnotes")})
                           .get());
    EXPECT_EQ(sheet.captionOfSpineRow(0), QStringLiteral("Cover Page (Cover Image not set)"));
    EXPECT_FALSE(sheet.spineRowIsEditable(0));
    EXPECT_EQ(sheet.captionOfSpineRow(1), QStringLiteral("Table of Contents"));
    EXPECT_EQ(sheet.captionOfSpineRow(2), QStringLiteral("Unit: It was a dark night"));
    EXPECT_EQ(sheet.captionOfSpineRow(3), QStringLiteral("Endnotes: Footnotes"));
    // A box of a row that cannot be edited changes nothing.
    sheet.spineElementIncludeChanged(0, false);
    EXPECT_TRUE(sheet.epubSetup()->spine->elements()[0]->includeInSpine());

    // Set through the view and not on the setup, so the check that follows also proves that the
    // view tells the sheet about a new picture.
    sheet.coverImageView()->setImageDataNotify(redPicture(), true);
    ASSERT_TRUE(sheet.epubSetup()->coverImage);
    EXPECT_EQ(sheet.captionOfSpineRow(0), QStringLiteral("Cover Page"));
    EXPECT_TRUE(sheet.spineRowIsEditable(0));
    // Row 2 is switched off and row 3 looked at as well, to show that the box changes its own row
    // and leaves its neighbour alone.
    sheet.spineElementIncludeChanged(2, false);
    EXPECT_FALSE(sheet.epubSetup()->spine->elements()[2]->includeInSpine());
    EXPECT_TRUE(sheet.epubSetup()->spine->elements()[3]->includeInSpine());
}

TEST(EPUBSetupSheet, DroppedRowsMoveBeforeTheTargetAndADropBesideThemselvesIsRefused)
{
    // The target is a gap between rows, counted before the dragged rows are taken out, and runs
    // from 0 to the number of rows.
    struct Case {
        VXIndexSet rows;
        uint64_t target;
        bool moves;
        std::vector<QString> order;
    };
    // Row 0 dropped at 3 ends up at index 2, since its own removal shifts the others up: b, c, a,
    // d. Rows 0 and 2 dropped at 4 close up but keep their order: b, d, a, c.
    const std::vector<Case> cases = {
        {{0}, 0, false, {"a", "b", "c", "d"}},   // right above itself
        {{0}, 1, false, {"a", "b", "c", "d"}},   // right below itself
        {{0}, 3, true, {"b", "c", "a", "d"}},
        {{3}, 0, true, {"d", "a", "b", "c"}},
        {{0}, 4, true, {"b", "c", "d", "a"}},    // after the last row
        {{1, 2}, 0, true, {"b", "c", "a", "d"}},
        {{0, 2}, 4, true, {"b", "d", "a", "c"}},
    };
    for (const Case& c : cases) {
        // A new sheet for each case, because a move changes the spine and the next case counts
        // from a, b, c, d again.
        VXEPUBSetupSheetController sheet;
        sheet.setEpubSetup(setupOf({Element::pageRangeElement("a", 0, "A"), Element::pageRangeElement("b", 1, "B"),
                                    Element::pageRangeElement("c", 2, "C"), Element::pageRangeElement("d", 3, "D")})
                               .get());
        SCOPED_TRACE(c.target);
        EXPECT_EQ(sheet.moveSpineRowsToIndex(c.rows, c.target), c.moves);
        EXPECT_EQ(identities(sheet.epubSetup()->spine.get()), c.order);
        // The moved rows are expected to stay selected. Just their number is compared, not which
        // rows they are.
        if (c.moves)
            EXPECT_EQ(sheet.spineTable()->selection().size(), c.rows.size());
    }
    // The table's drop validation refuses the same drops, and a drop onto a
    // row becomes one above it.
    VXEPUBSetupSheetController sheet;
    sheet.setEpubSetup(setupOf({Element::pageRangeElement("a", 0, "A"), Element::pageRangeElement("b", 1, "B"),
                                Element::pageRangeElement("c", 2, "C")})
                           .get());
    pf::ui::MemoryPasteboard board;
    // Row 1, "b", is the one dragged, written by the table itself so that the board holds what
    // validation expects to read.
    sheet.tableViewWriteToDragPasboardForRowIndexes(*sheet.spineTable(), board, {1});
    // Both positions at row 1 would leave b where it is and are refused. The drop onto row 0 is
    // accepted but comes back with its second value changed from 2 to 1, the place above the row.
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({1, 1, 0}, board), VXNewTableViewDropPositionNone);
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({1, 3, 0}, board), VXNewTableViewDropPositionNone);
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({0, 2, 0}, board), (VXNewTableViewDropPosition{0, 1, 0}));
    pf::ui::MemoryPasteboard stranger;
    // The type is right, but there is no row 9 in a table of three, so having the type on the
    // board is not enough for a drop to be taken.
    stranger.setStringForType(QStringLiteral("9"), VXEPUBSetupSheetSpineElementDragType);
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({0, 1, 0}, stranger), VXNewTableViewDropPositionNone);
}

// Runs the document's own export command with both dialogs replaced: the save panel answers with a
// fixed path and the sheet is handled by the test's steps.
class EPUBSetupExportTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // The document is opened from a copy under the test's own path, so the tests do not work
        // on the sample itself.
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Sample.tarsin"))));
        document_ = open(path(QStringLiteral("Sample.tarsin")));
        ASSERT_TRUE(document_);
        // The runner is static and captures this fixture, so it must be taken out again in
        // TearDown; left in place it would point to a destroyed object for the next test.
        VXTarsinDocument::setExportPanelRunner(
            [this](VXTarsinDocument*, const pf::ui::SavePanelOptions&) { return path(QStringLiteral("Book.epub")); });
    }
    // Also runs when a fatal check in SetUp has failed, hence the test for a document that was
    // never opened.
    void TearDown() override
    {
        VXEPUBSetupSheetController::setRunner(nullptr);
        VXTarsinDocument::setExportPanelRunner(nullptr);
        if (document_)
            document_->close();
    }
    // The steps stand in for the person at the sheet, and their result says which button ended it.
    // They are finished when this returns, so they may capture a test's locals by reference.
    // Calling it again opens the sheet on whatever the document has kept by then.
    void runSheet(std::function<VXEPUBSetupSheetController::Result(VXEPUBSetupSheetController&)> steps)
    {
        VXEPUBSetupSheetController::setRunner(std::move(steps));
        document_->tarsinExportEPUB();
    }
    pf::Ref<VXTarsinDocument> document_;
};

TEST_F(EPUBSetupExportTest, TheCoverAndOrderChosenReachTheBookAndTheDocumentKeepsThem)
{
    runSheet([](VXEPUBSetupSheetController&) { return VXEPUBSetupSheetController::Export; });
    // Read before the second export, because both write to the same path and the first book is
    // gone after that.
    const QStringList before = spineFilesOfBook(path(QStringLiteral("Book.epub")));
    std::vector<QString> chosen;
    runSheet([&chosen](VXEPUBSetupSheetController& sheet) {
        sheet.coverImageView()->setImageDataNotify(redPicture(), true);
        // The text goes in at the field's selection and other title text may stay around it, so
        // the stored title is later asked just to contain it.
        sheet.titleField()->replaceSelection(QStringLiteral("Marsupial "));
        // The last unit of the text first, just after the cover.
        uint64_t unit = sheet.epubSetup()->spine->elements().size() - 1;
        while (unit > 0 && sheet.epubSetup()->spine->elements()[unit]->type() != Element::PageRange)
            --unit;
        EXPECT_TRUE(sheet.moveSpineRowsToIndex({unit}, 1));
        // Taken from the sheet after the move, then compared with the document's stored setup, so
        // the test need not know the sample's identifications.
        chosen = identities(sheet.epubSetup()->spine.get());
        return VXEPUBSetupSheetController::Export;
    });
    EXPECT_TRUE(alerts_.alerts.empty());
    const auto* stored = pf::as<VXEPUBSetup>(document_->documentModel()->epubSetup());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->coverImage);
    EXPECT_TRUE(stored->documentTitle.contains(QStringLiteral("Marsupial ")));
    EXPECT_EQ(identities(stored->spine.get()), chosen);
    const QStringList after = spineFilesOfBook(path(QStringLiteral("Book.epub")));
    // The book as it came, then with the cover first and the text's unit
    // (a file for each of the sample's three chapters) before the contents.
    ASSERT_EQ(before.size(), 4) << before.join(' ').toStdString();
    EXPECT_EQ(before.at(0), QStringLiteral("toc.xhtml"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(before.at(i).startsWith(QStringLiteral("content-unit")));
    ASSERT_EQ(after.size(), 5) << after.join(' ').toStdString();
    EXPECT_EQ(after.at(0), QStringLiteral("cover-page.xhtml"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(after.at(i).startsWith(QStringLiteral("content-unit")));
    EXPECT_EQ(after.at(4), QStringLiteral("toc.xhtml"));
}

TEST_F(EPUBSetupExportTest, SaveKeepsTheSetupWithoutABookAndCancelChangesNothing)
{
    // Cancel has to come first. After a Save the document would hold a setup, and its absence
    // could no longer show that Cancel kept nothing.
    runSheet([](VXEPUBSetupSheetController& sheet) {
        sheet.authorField()->setStringValue(QStringLiteral("A. Wombat"));
        return VXEPUBSetupSheetController::Cancel;
    });
    EXPECT_FALSE(document_->documentModel()->epubSetup());
    EXPECT_FALSE(document_->isDocumentEdited());
    runSheet([](VXEPUBSetupSheetController& sheet) {
        sheet.authorField()->setStringValue(QStringLiteral("A. Wombat"));
        return VXEPUBSetupSheetController::Save;
    });
    const auto* stored = pf::as<VXEPUBSetup>(document_->documentModel()->epubSetup());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->author, QStringLiteral("A. Wombat"));
    // The save panel's runner would have supplied this path, so a missing file shows that Save did
    // not go on to write a book.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Book.epub"))));
    EXPECT_TRUE(document_->isDocumentEdited());
}


// A popup's item chosen as a person picks it.
void pickItem(pf::ui::PopUpButton* popup, const std::function<bool(const pf::ui::MenuItem&)>& wanted)
{
    for (int i = 0; i < popup->numberOfItems(); ++i)
        if (wanted(*popup->itemAtIndex(i))) {
            // Selecting an item in code is kept apart from its action, so the action is called by
            // hand afterwards; it finds the new item already selected.
            popup->selectItemAtIndex(i);
            popup->action(*popup);
            return;
        }
    // Records a failure without stopping the caller, so the steps go on and the sheet still gets
    // its answer.
    ADD_FAILURE() << "no such item";
}

void pickStyleNamed(pf::ui::PopUpButton* popup, const QString& name)
{
    // Compares the style's own name, not the item's title. Items that carry something else, or
    // nothing, fail the cast and are passed over.
    pickItem(popup, [&name](const pf::ui::MenuItem& item) {
        auto* style = dynamic_cast<VXStyle*>(item.representedObject.get());
        return style && style->styleName() == name;
    });
}

// The book's file, as unzip reads it.
QString fileOfBook(const QString& book, const QString& suffix)
{
    // Takes the first name that ends in the suffix, so the folder inside the book does not matter.
    // With no match the result is an empty string.
    for (const QString& name : QString::fromUtf8(unzip({QStringLiteral("-Z1"), book})).split(QLatin1Char('\n')))
        if (name.endsWith(suffix))
            return QString::fromUtf8(unzip({QStringLiteral("-p"), book, name}));
    return QString();
}

TEST(EPUBSetupSheet, TheResolutionReadsItsLeadingNumberWithinTheLimitsAndShowsDPI)
{
    // The formatter works in both directions: a number to the text shown, and typed text back to a
    // number. Given something that is not a number, it shows nothing.
    VXDPIFormatter formatter;
    EXPECT_EQ(formatter.stringForObjectValue(pf::Number::withUnsignedLongLong(300).get()).toStdString(), "300 DPI");
    EXPECT_TRUE(formatter.stringForObjectValue(pf::String::make(QStringLiteral("300")).get()).isEmpty());
    struct Case {
        const char* text;
        std::optional<uint64_t> dpi;
    };
    // Values outside 72 to 2400 are moved to the nearer limit, not refused: 71 gives 72 and 2401
    // gives 2400. The long run of nines does not fit in 64 bits and still gives 2400. Text that
    // does not start with digits, apart from a space, is refused.
    const Case cases[] = {{"150", 150},      {"150 DPI", 150}, {" 600dpi", 600}, {"72", 72},         {"71", 72},
                          {"2400", 2400},    {"2401", 2400},   {"0", 72},        {"99999999999999999999999", 2400},
                          {"DPI 300", std::nullopt},           {"", std::nullopt}, {"-5", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pf::Ref<pf::Object> value;
        // Fatal, because the value below is read only on the understanding that the text was
        // accepted and a number was stored.
        ASSERT_EQ(formatter.getObjectValueForString(&value, QString::fromUtf8(c.text)), c.dpi.has_value());
        if (c.dpi)
            EXPECT_EQ(pf::as<pf::Number>(value.get())->unsignedLongLongValue(), *c.dpi);
    }
}

// Adds a known pair of languages to the export fixture, and helpers that change the options and
// then check them against the ones the sheet began with.
class EPUBSetupOptionsTest : public EPUBSetupExportTest {
protected:
    void SetUp() override
    {
        EPUBSetupExportTest::SetUp();
        // Two languages to choose from, whatever the machine's locale, from
        // the plain manager that reads them from the defaults, whatever an
        // earlier test installed.
        pf::UserDefaults::standard()->setObjectForKey(
            pf::Array::withObjects({pf::String::make(QStringLiteral("en")), pf::String::make(QStringLiteral("he"))}),
            QStringLiteral("favorite-languages"));
        // Made after the defaults are written, since it is from them that this manager reads its
        // languages.
        VXTextLanguageManager::setSharedManager(pf::make<VXTextLanguageManager>());
    }
    void TearDown() override
    {
        // The manager and the defaults are shared by the whole process, so both are put away here
        // before the base fixture closes the document.
        VXTextLanguageManager::setSharedManager(nullptr);
        pf::UserDefaults::standard()->removeObjectForKey(QStringLiteral("favorite-languages"));
        EPUBSetupExportTest::TearDown();
    }
    // Every option away from what the document's prepared setup holds.
    void changeEveryOption(VXEPUBSetupSheetController& sheet)
    {
        // Asserts in this helper end the helper and not the test. They check the starting point,
        // as a direction already right to left or sizes already relative would make the later
        // comparisons meaningless.
        const VXPXCSSExportOptions* css = sheet.epubSetup()->cssExportOptions.get();
        ASSERT_TRUE(css);
        ASSERT_FALSE(css->documentDirection() && css->documentDirection()->isRTL());
        pickItem(sheet.bookDirectionPopup(), [](const pf::ui::MenuItem& item) {
            auto* direction = dynamic_cast<VXParagraphDirection*>(item.representedObject.get());
            return direction && direction->isRTL();
        });
        pickItem(sheet.languagePopup(), [](const pf::ui::MenuItem& item) {
            auto* language = dynamic_cast<VXTextLanguage*>(item.representedObject.get());
            return language && language->identifier() == QLatin1String("he");
        });
        // A click turns a box to its opposite, whatever it was. The expected values are therefore
        // the starting ones negated, not fixed ones.
        for (VXCheckboxButton* box : {sheet.exportFontFamilyNamesCheckbox(), sheet.showReferencesAsLinksCheckbox(),
                                      sheet.expandStoryPointsCheckbox(), sheet.exportMarkersCheckbox()})
            box->handleClick();
        // Relative sizes on: 11 points, then typed.
        ASSERT_FALSE(sheet.relativeSizeCheckbox()->isOn());
        sheet.relativeSizeCheckbox()->handleClick();
        // The options are fetched from the setup again instead of through css, which was taken
        // before the changes and may no longer be the object in use.
        EXPECT_EQ(sheet.epubSetup()->cssExportOptions->referenceFontSize(), 11);
        sheet.relativeSizeField()->setStringValue(QStringLiteral("16 pt"));
        pickItem(sheet.imageFormatPopup(), [](const pf::ui::MenuItem& item) {
            auto* format = dynamic_cast<VXPXCSSExportImageFormatType*>(item.representedObject.get());
            return format && format->value() == 0;
        });
        sheet.imageResolutionCombo()->setStringValue(QStringLiteral("150"));
        sheet.placeholderForPageReferencesField()->setStringValue(QStringLiteral("[see]"));
        sheet.tocHeadingTextField()->setStringValue(QStringLiteral("Wombat Contents"));
        // The last item is taken so that no style name of the sample is written into the test. The
        // same name must also be in the other two popups, or pickItem reports a failure.
        const QString last = sheet.tocHeadingParagraphStylePopup()->itemAtIndex(
                                       sheet.tocHeadingParagraphStylePopup()->numberOfItems() - 1)->title;
        pickStyleNamed(sheet.tocHeadingParagraphStylePopup(), last);
        pickStyleNamed(sheet.tagFlowHeadingParagraphStylePopup(), last);
        pickStyleNamed(sheet.noteSectionHeadingParagraphStylePopup(), last);
        lastStyle = last;
    }
    // What changeEveryOption chose, as the setup holds it.
    void expectEveryOptionChanged(const VXEPUBSetup* setup)
    {
        // Needs defaults and lastStyle filled in beforehand: the first by the test's steps, the
        // second by changeEveryOption. A null setup stops the helper here.
        ASSERT_TRUE(setup && setup->cssExportOptions);
        const VXPXCSSExportOptions* css = setup->cssExportOptions.get();
        EXPECT_TRUE(css->documentDirection() && css->documentDirection()->isRTL());
        ASSERT_TRUE(setup->language);
        EXPECT_EQ(setup->language->identifier(), QStringLiteral("he"));
        EXPECT_EQ(css->exportFontFamilyNames(), !defaults->exportFontFamilyNames());
        // This option is worded the other way round from its checkbox, which shows references as
        // links, but a click flips either one, so the comparison has the same form.
        EXPECT_EQ(css->suppressLinkDecorationsForReferences(), !defaults->suppressLinkDecorationsForReferences());
        EXPECT_EQ(css->expandStoryPointsInline(), !defaults->expandStoryPointsInline());
        EXPECT_EQ(css->exportMarkers(), !defaults->exportMarkers());
        EXPECT_EQ(css->referenceFontSize(), 16);
        ASSERT_TRUE(css->exportImageFormat());
        EXPECT_EQ(css->exportImageFormat()->value(), 0);
        EXPECT_EQ(css->exportImageResolution(), 150u);
        EXPECT_EQ(css->placeholderTextForPageNumberReferences(), QStringLiteral("[see]"));
        EXPECT_EQ(css->tocHeadingText(), QStringLiteral("Wombat Contents"));
        EXPECT_EQ(css->tocHeadingParagraphStyle(), lastStyle);
        EXPECT_EQ(css->tagFlowHeadingParagraphStyle(), lastStyle);
        EXPECT_EQ(css->noteSectionHeadingParagraphStyle(), lastStyle);
    }
    // The options the sheet opened with, kept by reference. Comparing against them works because a
    // change puts other options into the setup and leaves this object as it was.
    pf::Ref<VXPXCSSExportOptions> defaults;
    QString lastStyle;
};

TEST_F(EPUBSetupOptionsTest, EveryPageOptionIsKeptBySaveAndNoneByCancel)
{
    runSheet([this](VXEPUBSetupSheetController& sheet) {
        defaults = sheet.epubSetup()->cssExportOptions;
        changeEveryOption(sheet);
        // The controls show what the setup now holds.
        sheet.setEpubSetup(sheet.epubSetup());
        EXPECT_TRUE(sheet.relativeSizeCheckbox()->isOn());
        EXPECT_EQ(sheet.imageResolutionCombo()->stringValue().toStdString(), "150 DPI");
        EXPECT_EQ(sheet.tocHeadingParagraphStylePopup()->selectedItem()->title, lastStyle);
        return VXEPUBSetupSheetController::Cancel;
    });
    // Still null if the sheet was never shown, in which case the checks on Cancel below would pass
    // without proving anything.
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(document_->documentModel()->epubSetup()) << "Cancel kept something";
    EXPECT_FALSE(document_->isDocumentEdited());

    runSheet([this](VXEPUBSetupSheetController& sheet) {
        // Starts from a newly prepared setup, since Cancel kept nothing. The helper's checks on
        // the starting direction and sizes rely on that.
        changeEveryOption(sheet);
        return VXEPUBSetupSheetController::Save;
    });
    const auto* stored = pf::as<VXEPUBSetup>(document_->documentModel()->epubSetup());
    expectEveryOptionChanged(stored);

    // Shown again from the stored setup; relative sizes off again, and a
    // resolution the field refuses keeps the one before.
    runSheet([this](VXEPUBSetupSheetController& sheet) {
        expectEveryOptionChanged(sheet.epubSetup());
        EXPECT_TRUE(sheet.relativeSizeCheckbox()->isOn());
        sheet.relativeSizeCheckbox()->handleClick();
        // Zero is how the options say that sizes are not relative, so switching the box off clears
        // the 16 points typed earlier.
        EXPECT_EQ(sheet.epubSetup()->cssExportOptions->referenceFontSize(), 0);
        // There is no leading number in this text, so the formatter refuses it and the 150 stored
        // by the earlier run must still be there.
        sheet.imageResolutionCombo()->setStringValue(QStringLiteral("lots"));
        EXPECT_EQ(sheet.epubSetup()->cssExportOptions->exportImageResolution(), 150u);
        return VXEPUBSetupSheetController::Save;
    });
    stored = pf::as<VXEPUBSetup>(document_->documentModel()->epubSetup());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cssExportOptions->referenceFontSize(), 0);
}

TEST_F(EPUBSetupOptionsTest, TheChosenOptionsReachTheBooksPackagePagesAndStyleSheet)
{
    runSheet([this](VXEPUBSetupSheetController& sheet) {
        defaults = sheet.epubSetup()->cssExportOptions;
        changeEveryOption(sheet);
        return VXEPUBSetupSheetController::Export;
    });
    // A failed export would be reported to the person as an alert, so this is checked before the
    // book is opened.
    EXPECT_TRUE(alerts_.alerts.empty());
    const QString book = path(QStringLiteral("Book.epub"));
    const QString package = fileOfBook(book, QStringLiteral(".opf"));
    ASSERT_FALSE(package.isEmpty());
    EXPECT_TRUE(package.contains(QStringLiteral("<dc:language>he</dc:language>"))) << package.toStdString();
    EXPECT_TRUE(package.contains(QRegularExpression(QStringLiteral("page-progression-direction=[\"']rtl[\"']"))))
        << package.toStdString();
    // The language and direction are looked for in the package, the heading in the contents page
    // and the sizes in the style sheet, as each option ends up in a different file.
    const QString toc = fileOfBook(book, QStringLiteral("toc.xhtml"));
    EXPECT_TRUE(toc.contains(QStringLiteral("Wombat Contents"))) << toc.left(2000).toStdString();
    const QString sheet = fileOfBook(book, QStringLiteral("main.css"));
    ASSERT_FALSE(sheet.isEmpty());
    // Sizes in em of the 16 points chosen, none in pixels.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("font-size:\\s*[0-9.]+em"))));
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("font-size:\\s*[0-9.]+px"))));
    // Family names left out: only the generic families.
    ASSERT_TRUE(defaults->exportFontFamilyNames());
    // A quotation mark straight after the property marks a named family; generic families are
    // written without quotes.
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("font-family:\\s*\"")))) << sheet.left(2000).toStdString();
    // And the book is still one that readers take.
    QProcess check;
    check.start(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), book});
    // Needs java and the checker installed on the machine and allows it five minutes. Exit code 0
    // means that no errors were found; otherwise its whole output goes into the failure message.
    ASSERT_TRUE(check.waitForFinished(300000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString() << check.readAllStandardError().toStdString();
}


TEST_F(EPUBSetupOptionsTest, ANoteStreamGatheredAtTheEndGetsAUnitInTheReadingOrderAndKeepsItsHeading)
{
    // Joins identification and heading, as in "id/Wombat Notes", so that one comparison covers the
    // number of units, the stream they belong to and their names.
    auto endnoteUnits = [](const VXEPUBSetup* setup) {
        std::vector<QString> found;
        for (const auto& element : setup->spine->elements())
            if (element->type() == Element::EndnotesUnit)
                found.push_back(element->identification() + QLatin1Char('/') + element->name());
        return found;
    };
    QString stream;
    runSheet([&](VXEPUBSetupSheetController& sheet) {
        VXEPUBSetup* setup = sheet.epubSetup();
        // A fatal assert returns without a value, which a lambda that must return a result does
        // not allow. The failure is recorded here and the sheet is then cancelled by hand.
        EXPECT_FALSE(setup->noteStreamOptionsPairs.empty()) << "the sample has no note stream";
        if (setup->noteStreamOptionsPairs.empty())
            return VXEPUBSetupSheetController::Cancel;
        EXPECT_EQ(sheet.noteStreamsTable()->rowCount(), setup->noteStreamOptionsPairs.size());
        EXPECT_EQ(sheet.noteStreamsTable()->selection(), (VXIndexSet{0}));
        // A click beside the rows keeps the stream selected.
        EXPECT_EQ(sheet.filterNewSelectionForTableView({}, *sheet.noteStreamsTable()), (VXIndexSet{0}));
        stream = setup->noteStreamOptionsPairs[0].streamIdentification;
        sheet.noteStreamsHeadingField()->setStringValue(QStringLiteral("Wombat Notes"));
        // Setting the text in code is followed by the change handler, called here directly. The
        // heading is in place before the unit is created, so the unit must carry it from the
        // start.
        sheet.noteStreamsHeadingChanged();
        pickItem(sheet.noteStreamsPlacementPopup(), [](const pf::ui::MenuItem& item) {
            auto* placement = dynamic_cast<VXEPUBNotePlacement*>(item.representedObject.get());
            return placement && placement->value() == 2;
        });
        // Choosing the placement with value 2 must add exactly one unit, and the next check wants
        // it behind everything else in the spine.
        EXPECT_EQ(endnoteUnits(setup), (std::vector<QString>{stream + QStringLiteral("/Wombat Notes")}));
        EXPECT_EQ(setup->spine->elements().back()->type(), Element::EndnotesUnit) << "not at the end";
        return VXEPUBSetupSheetController::Save;
    });
    // Filled in by the steps above, so an empty one means the sheet was cancelled early or not
    // shown and there is nothing stored to look at.
    ASSERT_FALSE(stream.isEmpty());
    const auto* stored = pf::as<VXEPUBSetup>(document_->documentModel()->epubSetup());
    ASSERT_TRUE(stored);
    const VXPXNoteStreamOptions* options = stored->optionsForStream(stream);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->noteSectionHeading(), QStringLiteral("Wombat Notes"));
    EXPECT_EQ(options->placementValue(), 2);
    EXPECT_EQ(endnoteUnits(stored).size(), 1u);

    // Back beside their references: the unit goes, the rest stays.
    runSheet([&](VXEPUBSetupSheetController& sheet) {
        // The heading is read back in a sheet opened afresh, which shows that it came from the
        // document's stored setup.
        EXPECT_EQ(sheet.noteStreamsHeadingField()->stringValue(), QStringLiteral("Wombat Notes"));
        const size_t before = sheet.epubSetup()->spine->elements().size();
        pickItem(sheet.noteStreamsPlacementPopup(), [](const pf::ui::MenuItem& item) {
            auto* placement = dynamic_cast<VXEPUBNotePlacement*>(item.representedObject.get());
            return placement && placement->value() == 0;
        });
        EXPECT_TRUE(endnoteUnits(sheet.epubSetup()).empty());
        // One element fewer, together with no endnotes unit left, means that the unit alone was
        // removed and the rest of the reading order was kept.
        EXPECT_EQ(sheet.epubSetup()->spine->elements().size(), before - 1);
        return VXEPUBSetupSheetController::Export;
    });
    const QString book = path(QStringLiteral("Book.epub"));
    // Searches the names of the files in the spine, so it shows that the removed unit is out of
    // the book's reading order and not just out of the sheet.
    EXPECT_FALSE(spineFilesOfBook(book).join(QLatin1Char(' ')).contains(QStringLiteral("endnote")));
}

} // namespace
