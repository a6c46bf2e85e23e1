// The rich-text field alone in a window, for the window tests: a field of
// paragraphs holding a link, a second link of another kind and a small
// table, and a one-line field below it that Tab leaves for the next. It
// reports what its fields tell their owner, one line per event. Two small
// preview views stand to the right, one of them in a right-to-left
// paragraph. Control+Shift+B inserts a text box at the rich field's caret.
//
//     tarsin-field-gallery [--report FILE]

#include "window/aspect/VXDesktopEditingServices.h"
#include "window/fields/VXHooterView.h"
#include "window/fields/VXHyperlinkEditPanel.h"
#include "window/views/VXTarsinPreviewView.h"

#include "preview/startup/VXPreviewStartUp.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <cstdio>
#include <memory>

namespace {

// Writes the report one line at a time, to a file it owns or else to standard output. The owners
// and the closures in main keep references to it, so it must outlive them.
class FieldReport {
public:
    explicit FieldReport(const QString& path)
    {
        // Opening with "w" empties an earlier report. If the file can't be opened, file_ stays
        // null and the lines go to standard output, as they do without a path.
        if (!path.isEmpty())
            file_ = std::fopen(path.toLocal8Bit().constData(), "w");
    }
    ~FieldReport()
    {
        // Closes only a file opened here; standard output is left open.
        if (file_)
            std::fclose(file_);
    }
    void line(const QString& text)
    {
        FILE* out = file_ ? file_ : stdout;
        std::fprintf(out, "%s\n", text.toUtf8().constData());
        // Flushed after each line, so that a test reading along sees an event while the program
        // still runs.
        std::fflush(out);
    }
    // Writes the name, x, y, width and height parted by spaces. The names used in this program
    // hold no space, so a reader can split the line at them.
    void frame(const QString& name, const pf::Rect& r)
    {
        line(QStringLiteral("frame %1 %2 %3 %4 %5").arg(name).arg(r.origin.x).arg(r.origin.y).arg(r.size.width).arg(r.size.height));
    }

private:
    FILE* file_ = nullptr;
};

// Works on its own copy of the text. The end mark is cut off first, then breaks and tables are
// replaced: "Hi", a break, "End" and the end mark become "Hi|End". An empty text stays empty.
QString oneLine(QString text)
{
    text.chop(1);
    text.replace(QChar(0x000D), QLatin1Char('|'));
    text.replace(QChar(0xF401), QStringLiteral("[table]"));
    return text;
}

// The text as one line: paragraph breaks as "|", a table as "[table]", a
// text box as "[box:" its own text "]".
QString reportedText(const VXHooterView& field)
{
    const pf::AttributedString* stored = field.text()->attributedString();
    QString text;
    const QString string = stored->string();
    for (qsizetype i = 0; i < string.size(); ++i) {
        // Only the object replacement character is looked up for an attached object. Where that
        // object isn't a text box the result is null, and the character goes into the report as it
        // is.
        auto* box = string.at(i) == QChar(0xFFFC)
            ? pf::as<VXTextBox>(stored->attributeAtIndex(kInlineElementObjectKey, uint64_t(i), nullptr))
            : nullptr;
        // The box's text has an end mark of its own, which oneLine cuts off. A box inside a box is
        // not opened up, as only the string of the outer one is read.
        text += box ? QStringLiteral("[box:%1]").arg(oneLine(box->text()->string())) : QString(string.at(i));
    }
    // Runs over the whole line last, to cut the field's own end mark: "A", a box holding "Hi" and
    // the end mark come out as "A[box:Hi]".
    return oneLine(text);
}

// Turns the calls of one field into report lines that carry the field's name. Main makes one for
// each of the two fields, so their events can be told apart.
class ReportingOwner : public VXHooterViewOwner {
public:
    ReportingOwner(FieldReport& report, QString name) : report_(report), name_(std::move(name)) {}
    void hooterViewTextDidChange(VXHooterView& field) override
    {
        report_.line(QStringLiteral("text %1 %2").arg(name_, reportedText(field)));
    }
    void hooterViewAdjustUI(VXHooterView& field) override
    {
        // Written as location and length, so a length of 0 is a bare caret.
        const pf::Range r = field.selectedRange();
        report_.line(QStringLiteral("selection %1 %2 %3").arg(name_).arg(r.location).arg(r.length));
    }
    void hooterViewDidGetFocus(VXHooterView&) override { report_.line(QStringLiteral("focus %1").arg(name_)); }
    bool hooterViewPerformKeyEquivalent(VXHooterView& field, const pf::ui::KeyEvent& key) override
    {
        // With Shift held the letter may arrive as "B", hence the comparison without case. Any
        // other key returns false and so isn't claimed here.
        if (!(key.modifiers & pf::ui::ModifierShift) || key.charactersIgnoringModifiers.compare(QLatin1String("b"), Qt::CaseInsensitive) != 0)
            return false;
        // Acts on the field that made the call, so the owner needs no pointer to it.
        field.tarsinInsertTextBox();
        return true;
    }


private:
    FieldReport& report_;
    QString name_;
};

// No display text is passed, since the link is laid over words that already stand in the text.
pf::Ref<VXHyperlink> linkTo(const QString& address)
{
    return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(nullptr, address, true, 0);
}

// Two rows of two cells of 90 points, each cell's text closed by its end mark.
pf::Ref<pf::AttributedString> smallTable(const pf::Ref<pf::Dictionary>& attributes)
{
    // All four counts are 0: no header or footer rows and no leading or trailing columns, so the
    // four cells are plain body cells.
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::leftToRight(), 0, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray({90, 90}).get(), 0, 0, 0);
    VXTableRowGroupArray groups;
    // Each row becomes a row group of its own, which is why the finished table takes two
    // characters in the text.
    for (uint64_t row = 0; row < 2; ++row) {
        auto cells = pf::MutableArray::create();
        for (int64_t column = 0; column < 2; ++column) {
            // Names the cells by column letter and row number from 1: column 1 of row 0 is "B1".
            const QString name = QStringLiteral("%1%2").arg(QChar(char16_t(u'A' + column))).arg(row + 1);
            // The grid row is 0 in both passes because it counts within the group, and a group
            // holds a single row.
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(column, 0, 1, 1), pf::AttributedString::create(name + QChar(0x0003), attributes).get(),
                nullptr));
        }
        // The row's place in the table is told here, by its offset and the total of 2. That total
        // must agree with the loop's bound.
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), row, 2));
    }
    return VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(groups, attributes.get());
}

// "Visit our site or the file." then the table, then "End".
pf::Ref<pf::AttributedString> firstText(const VXHooterView& field)
{
    // Takes over the attributes of the field's present text, so there must be a character at index
    // 0 and the call has to come before that text is replaced.
    pf::Ref<pf::Dictionary> attributes(field.text()->attributedString()->attributesAtIndex(0, nullptr));
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Visit our site or the file.\r"), attributes).get());
    // Counted from 0, "site" stands at 10 to 13 and "file" at 22 to 25. Main reports the places of
    // the same ranges, so a change to the sentence means changing both.
    text->addAttributeValueRange(kHyperlinkKey, pf::Ref<pf::Object>(linkTo(QStringLiteral("https://example.org/"))),
                                 pf::makeRange(10, 4));
    text->addAttributeValueRange(kHyperlinkKey, pf::Ref<pf::Object>(linkTo(QStringLiteral("file:///etc/hostname"))),
                                 pf::makeRange(22, 4));
    // The first paragraph takes 28 characters with its break, so the table stands at 28 and 29 and
    // "End" starts at 30. Appending leaves the link ranges above as they were.
    text->appendAttributedString(smallTable(attributes).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("End\u0003"), attributes).get());
    return text;
}

} // namespace

// Sets up the application and its services, then builds, fills and wires the fields before the
// window is shown. The positions are reported only from the running event loop.
int main(int argc, char** argv)
{
    QString reportPath;
    // Stops one short of the last argument, so argv[i + 1] is there to read. A closing "--report"
    // without a file is ignored, and of several the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--report") == 0)
            reportPath = QString::fromLocal8Bit(argv[i + 1]);
    pf::ui::Application& application = pf::ui::Application::create(argc, argv);
    VXPreviewStartUp();
    VXInstallDesktopEditingServices();
    // As in the application: the beat after each event closes the undo
    // step the event made.
    VXIdleBeatManager::sharedManager()->applicationDidFinishLaunching();
    // Declared before the window and the owners, so it is destroyed after them.
    FieldReport report(reportPath);

    pf::ui::Window window(pf::makeRect(100, 100, 640, 240), pf::ui::Window::Titled, QStringLiteral("Tarsin field gallery"));
    auto* content = window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 640, 240)));
    // The content view takes the new views over, and the pointers kept here only refer to them.
    // Here y runs upward: the one-line field covers 10 to 40 and so lies below the rich one at 60
    // to 230.
    auto* rich = static_cast<VXHooterView*>(content->addSubview(std::make_unique<VXHooterView>(pf::makeRect(10, 60, 400, 170))));
    auto* line = static_cast<VXHooterView*>(content->addSubview(std::make_unique<VXHooterView>(pf::makeRect(10, 10, 400, 30))));
    auto* preview = static_cast<VXTarsinPreviewView*>(
        content->addSubview(std::make_unique<VXTarsinPreviewView>(pf::makeRect(420, 180, 210, 50))));
    auto* rtlPreview = static_cast<VXTarsinPreviewView*>(
        content->addSubview(std::make_unique<VXTarsinPreviewView>(pf::makeRect(420, 120, 210, 50))));
    // These views are made in code, so the call that loading from a nib would make is made by
    // hand, before any text is set.
    for (VXTarsinPreviewView* view : {preview, rtlPreview})
        view->awakeFromNib();
    // Hebrew letters followed by a Latin word, so that both writing directions meet in one line.
    rtlPreview->setText(QStringLiteral("\u05E9\u05DC\u05D5\u05DD Duze"));
    rtlPreview->setDirection(1);
    rtlPreview->setShouldTabToNextField(false);
    ReportingOwner richOwner(report, QStringLiteral("rich"));
    ReportingOwner lineOwner(report, QStringLiteral("line"));

    VXHooterViewFlags richFlags;
    richFlags.allowTables = true;
    rich->setUsesFixedFrame(true);
    // Tables are allowed before the text that holds one is set.
    rich->setFlags(richFlags);
    rich->setText(firstText(*rich).get());
    // Set after the text, so a call to the owner made while setText runs doesn't reach the report.
    rich->setOwner(&richOwner);
    VXHooterViewFlags lineFlags;
    lineFlags.allowMultipleParagraphs = false;
    lineFlags.tabMovesToNextField = true;
    line->setUsesFixedFrame(true);
    line->setFlags(lineFlags);
    line->setOwner(&lineOwner);
    line->refreshRendering();

    // The policy decides; the desktop's part is only reported, and what
    // needs asking is refused. Links are made and edited in the panel.
    for (VXHooterView* field : {rich, line}) {
        field->hyperlinkEditor = VXHyperlinkEditPanel::hyperlinkEditorForField(*field);
        field->hyperlinkOpener().open = [&report](const QString& address) {
            // Returning true tells the opener that the address was opened, though nothing is
            // started on the desktop.
            report.line(QStringLiteral("opened %1").arg(address));
            return true;
        };
        field->hyperlinkOpener().confirm = [&report](const QString& address, const QString&) {
            report.line(QStringLiteral("asked %1").arg(address));
            return false;
        };
    }
    // Return in the one-line field reaches the window, as a default button.
    window.keyEquivalent = [&report](const pf::ui::KeyEvent& key) {
        // Only Return is claimed; for other keys false leaves them to the usual handling.
        if (key.key != pf::ui::Key::Return)
            return false;
        report.line(QStringLiteral("default button"));
        return true;
    };

    window.makeKeyAndShow();
    // Both owners are in place by now, so this first change of focus can already be reported.
    rich->makeFirstResponder();
    report.line(QStringLiteral("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
    // Put off until the event loop runs, when the window has been shown. Capturing by reference is
    // sound because main stays inside run() meanwhile.
    application.performLater([&] {
        report.frame(QStringLiteral("rich"), rich->convertRectToScreen(rich->bounds()));
        report.frame(QStringLiteral("line"), line->convertRectToScreen(line->bounds()));
        report.frame(QStringLiteral("preview"), preview->convertRectToScreen(preview->bounds()));
        report.frame(QStringLiteral("rtlpreview"), rtlPreview->convertRectToScreen(rtlPreview->bounds()));
        // Where the link and the table stand, in screen points.
        for (auto [name, range] : {std::pair{QStringLiteral("visit"), pf::makeRange(0, 5)},
                                   std::pair{QStringLiteral("link"), pf::makeRange(10, 4)},
                                   std::pair{QStringLiteral("filelink"), pf::makeRange(22, 4)},
                                   std::pair{QStringLiteral("table"), pf::makeRange(28, 2)},
                                   std::pair{QStringLiteral("end"), pf::makeRange(30, 3)}}) {
            // A range without rectangles is left out, so its frame line is missing while the
            // others still come.
            auto rects = rich->strikeBox()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, true, true);
            if (!rects || rects->empty())
                continue;
            // Only the first rectangle is reported; for a range that runs over several lines this
            // is its first piece.
            pf::Rect r = rects->front();
            // The rectangles count from the strike box, so its origin is added before the field
            // converts them: with a box at (5, 5), a rectangle at (40, 12) moves to (45, 17).
            r.origin.x += rich->strikeBox()->box().origin.x;
            r.origin.y += rich->strikeBox()->box().origin.y;
            report.frame(name, rich->convertRectToScreen(r));
        }
        // Written after the frames, so a reader that waits for this line has them all.
        report.line(QStringLiteral("ready"));
    });
    return application.run();
}
