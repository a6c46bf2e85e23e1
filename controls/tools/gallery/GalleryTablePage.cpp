/*
 * Shows two lists in one window and a drop area in another, and writes what the user does with
 * them to a GalleryReport. The tables ask a data source for counts, cells and names, and call it
 * back on selection, scrolling, typing and drops. GalleryTableSource owns the row names: a rename
 * or a move changes them there first, and the table is brought up to date afterwards. The page
 * must hand that source its table before an edit or a drop. Each show() reports frames and ends
 * with "ready", so a reader can wait for that line.
 */
#include "controls/tools/gallery/GalleryTablePage.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/tables/VXTableView.h"
#include "controls/views/VXTextField.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Timer.h"
#include "pf/ui/Window.h"

#include <QElapsedTimer>
#include <QStringList>

namespace {

constexpr uint64_t GalleryRowCount = 100000;
constexpr double GalleryRowHeight = 22;
const QString GalleryRowsType = QStringLiteral("com.vindar.tarsin.gallery.rows");

uint32_t pageColorFlags() { return pf::ui::Appearance::isDark() ? VXInterfaceColorDark : 0; }

class PageBackground : public pf::ui::View {
public:
    using View::View;
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(11, pageColorFlags()));
        context.fillRect(bounds());
    }
};

// Takes the level once, when called, while PageBackground asks for the appearance again at each
// draw. The dark level goes with GalleryRowContent, which draws its names in white when the
// appearance is dark.
void setListBackground(pf::ui::ScrollView& scroll)
{
    const double level = pf::ui::Appearance::isDark() ? 0.12 : 1;
    scroll.setBackgroundColor(level, level, level, 1);
}

// A row's name; white on a focused selection, as the desktop's lists show it.
class GalleryRowContent : public pf::ui::View {
public:
    GalleryRowContent(const QString& name) : View(pf::makeRect(0, 0, 10, 10)), name_(name)
    {
        setIgnoresMouseEvents(true);
    }
    void setName(const QString& name)
    {
        name_ = name;
        setNeedsDisplay();
    }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        // A null cell counts as not selected. In the light appearance a selected row keeps its
        // black text while its cell has no focus and turns white when it has; in the dark one the
        // text is white either way.
        auto* cell = enclosingTableViewCellView(superview());
        const bool dark = pf::ui::Appearance::isDark();
        const bool inverted = cell && cell->selected() && cell->isFocused();
        pf::TextLabel::Run attributes = VXInterfaceTextAttributes(12);
        VXSetTextColor(attributes, inverted || dark ? VXFColorWhite() : VXFColorBlack());
        VXDrawStringInRectTruncatingIfNeeded(context, name_, pf::insetRect(bounds(), 4, 0), attributes);
    }

private:
    QString name_;
};

// Lists at most 20 indexes but counts all the rows, which keeps a large selection to a short line:
// rows 0 to 29 end in "18,19 count 30". An empty set gives just " count 0".
QString rowList(const VXIndexSet& rows)
{
    QStringList names;
    for (uint64_t row : rows) {
        if (names.size() == 20)
            break;
        names << QString::number(row);
    }
    return names.join(',') + QString(" count %1").arg(rows.size());
}

// The 100,000 rows: "Row 1" onwards with a few named ones to type.
class GalleryTableSource : public VXNewTableViewDataSource {
public:
    GalleryTableSource(GalleryReport& report) : report_(report)
    {
        names_.reserve(GalleryRowCount);
        for (uint64_t i = 0; i < GalleryRowCount; ++i)
            names_.push_back(QString("Row %1").arg(i + 1));
        // The indexes count from 0, so "Meadow" stands where "Row 13" would be. The last two share
        // "Zeb": typing "zeb" finds row 54321, and a further "u" moves on to 54322.
        names_[12] = "Meadow";
        names_[54321] = "Zebra crossing";
        names_[54322] = "Zebu";
        typed_.start();
    }
    void setTable(VXNewTableView* table) { table_ = table; }
    const std::vector<QString>& names() const { return names_; }

    uint64_t rowCountInTableView(VXNewTableView&) override { return names_.size(); }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&) override
    {
        return GalleryRowHeight;
    }
    // A new cell gets the name as it is now and keeps its own copy, which is why a rename has to
    // call setName and a move has to call reloadData.
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView&) override
    {
        return VXNewTableViewCellView::viewWithContentView(std::make_unique<GalleryRowContent>(names_[row]));
    }
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }

    void tableViewSelectionChangedFromTo(VXNewTableView& table, const VXIndexSet&, const VXIndexSet& to) override
    {
        report_.line("selection " + rowList(to));
        // The table leaves scrolling to its owner: the moving end stays in sight.
        if (!to.empty()) {
            // A negative end, or one outside the new selection, scrolls nothing. The sign is
            // tested before the cast, which would turn -1 into a huge row number.
            const int64_t end = table.lastSelectionEnd();
            if (end >= 0 && to.count(uint64_t(end)))
                table.scrollToShowRowAtIndex(uint64_t(end));
        }
    }
    void tableViewDidScroll(VXNewTableView& table) override
    {
        const double offset = table.enclosingScrollView()->documentVisibleRect().origin.y;
        // Repeated calls at one offset write a single line. Since lastOffset_ starts at -1, a
        // first call at offset 0 is still reported.
        if (offset != lastOffset_) {
            lastOffset_ = offset;
            report_.line(QString("offset %1").arg(offset));
        }
    }
    bool handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent&) override
    {
        startEditing(row);
        return true;
    }
    bool insertTextForTableView(const QString& text, VXNewTableView& table) override;

    bool implementsWriteToDragPasteboard() const override { return true; }
    void tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& board,
                                                   const VXIndexSet& rows) override
    {
        // The two lists run in step: rows 12 and 54322 give "Meadow" and "Zebu" as text and
        // "12,54322" as indexes. The drop reads the indexes, because a rename can make two names
        // alike.
        QStringList names, indexes;
        for (uint64_t row : rows) {
            names << names_[row];
            indexes << QString::number(row);
        }
        // Another program gets the names as text, never a path.
        board.clearContents();
        board.setStringForType(names.join('\n'), pf::ui::PasteboardTypeString);
        board.setStringForType(indexes.join(','), GalleryRowsType);
    }
    // A board without the private type is refused, so plain text cannot be dropped among the rows.
    // Other positions keep their row; a relativePosition of 2 becomes 3, which
    // acceptDropAtPositionPasteboard takes as the place after that row.
    VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                     const pf::ui::Pasteboard& board) override
    {
        if (!board.hasType(GalleryRowsType))
            return VXNewTableViewDropPositionNone;
        // A flat list: rows go between rows, never into one.
        if (position.relativePosition == 2)
            position.relativePosition = 3;
        position.indentLevel = 0;
        return position;
    }
    bool implementsAcceptDrop() const override { return true; }
    bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position, const pf::ui::Pasteboard& board) override;

private:
    void startEditing(uint64_t row);
    void finishEditing();

    GalleryReport& report_;
    VXNewTableView* table_ = nullptr;
    std::vector<QString> names_;
    QString typedText_;
    QElapsedTimer typed_;
    double lastOffset_ = -1;
    // Null unless a name is being edited. The cell owns the field and this only points to it;
    // while it is set, startEditing refuses a second edit.
    pf::ui::TextField* field_ = nullptr;
    uint64_t editedRow_ = 0;
    std::unique_ptr<pf::ui::Timer> later_;
};

// Selects the first row from the top whose name begins with the typed letters, in either case: "m"
// finds row 12, while "r" stops at row 0. Without a match the letters are kept, the selection
// stays as it was and the text still counts as handled.
bool GalleryTableSource::insertTextForTableView(const QString& text, VXNewTableView& table)
{
    // Letters typed within a second of each other make one name to look for.
    if (typed_.elapsed() > 1000)
        typedText_.clear();
    // Restarted at each key, so the second runs from the last key and not from the first: letters
    // 0.8 seconds apart go on adding up.
    typed_.restart();
    typedText_ += text;
    for (uint64_t row = 0; row < names_.size(); ++row)
        if (names_[row].startsWith(typedText_, Qt::CaseInsensitive)) {
            // The ends are set before the selection, because tableViewSelectionChangedFromTo reads
            // lastSelectionEnd() to choose the row to scroll to.
            table.setLastSelectionStartEnd(int64_t(row), int64_t(row));
            table.setSelectionNotify({row}, true);
            table.scrollToShowRowAtIndex(row);
            report_.line(QString("typed %1 row %2").arg(typedText_).arg(row));
            return true;
        }
    return true;
}

// Puts a text field over the name inside the row's cell. A row that has no cell at the moment
// cannot hold one and is left alone, as is a request made during another edit.
void GalleryTableSource::startEditing(uint64_t row)
{
    VXNewTableViewCellView* cell = table_->cellForRowIndex(row);
    if (!cell || field_)
        return;
    editedRow_ = row;
    auto field = std::make_unique<VXTextField>(cell->frameForContentView(), names_[row]);
    field_ = static_cast<pf::ui::TextField*>(cell->addSubview(std::move(field)));
    field_->action = [this] { finishEditing(); };
    field_->makeFirstResponder();
    field_->selectText();
    report_.line(QString("editing %1").arg(row));
}

// Takes the name at once but leaves the field's removal to a timer. Spaces at the ends are cut
// off, and if nothing remains the old name stays, though the "renamed" line is still written. A
// second call for the same edit finds field_ null and returns.
void GalleryTableSource::finishEditing()
{
    if (!field_)
        return;
    const QString name = field_->stringValue().trimmed();
    if (!name.isEmpty())
        names_[editedRow_] = name;
    report_.line(QString("renamed %1 %2").arg(editedRow_).arg(names_[editedRow_]));
    pf::ui::TextField* field = field_;
    field_ = nullptr;
    // The field is inside the key press it answers: it goes afterwards.
    later_ = pf::ui::Timer::scheduled(0, false, [this, field] {
        // Moving later_ into a local keeps the timer alive while its own function runs and leaves
        // the member empty for the next edit.
        auto done = std::move(later_);
        if (VXNewTableViewCellView* cell = table_->cellForRowIndex(editedRow_)) {
            // The field's pointer is only compared, not followed, so this holds even if the cell
            // no longer has the field. Removing it changes the list being walked, hence the break.
            for (const auto& sub : cell->subviews())
                if (sub.get() == field) {
                    sub->removeFromSuperview();
                    break;
                }
            if (auto* content = dynamic_cast<GalleryRowContent*>(cell->contentView()))
                content->setName(names_[editedRow_]);
        }
        table_->makeFirstResponder();
    });
}

// Moves the dragged rows as one block. Rows 2 and 5 dropped after row 7 start with target 8;
// taking out 5 and then 2 lowers it to 6, and the two names go in at 6 and 7 in their old order.
bool GalleryTableSource::acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position,
                                                        const pf::ui::Pasteboard& board)
{
    std::vector<uint64_t> rows;
    // The indexes are all read and checked before names_ is touched, so one that is no number or
    // lies past the end refuses the whole drop and leaves the list as it was.
    for (const QString& index : board.stringForType(GalleryRowsType).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint64_t row = index.toULongLong(&ok);
        if (!ok || row >= names_.size())
            return false;
        rows.push_back(row);
    }
    if (rows.empty())
        return false;
    uint64_t target = position.row + (position.relativePosition == 3 ? 1 : 0);
    std::vector<QString> moved;
    // Goes from the last row to the first, so that an erase does not shift rows still to be taken;
    // this relies on ascending indexes. Just the rows that stood before the target lower it, since
    // their removal moves the insertion point.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        moved.insert(moved.begin(), names_[*it]);
        names_.erase(names_.begin() + int64_t(*it));
        if (*it < target)
            --target;
    }
    names_.insert(names_.begin() + int64_t(target), moved.begin(), moved.end());
    // The reload comes before the selection, so the moved rows are selected at their new places in
    // a table that already shows the new order.
    table_->reloadData();
    table_->setLastSelectionStartEnd(int64_t(target), int64_t(target + moved.size() - 1));
    table_->setSelectionRange(pf::makeRange(target, moved.size()));
    QStringList order;
    for (uint64_t i = 0; i < 8; ++i)
        order << names_[i];
    report_.line(QString("moved to %1 order %2").arg(target).arg(order.join('|')));
    return true;
}

// The palettes' list: style names with checkmarks, indents and images.
class GalleryListSource : public VXTableViewDataSource {
public:
    explicit GalleryListSource(GalleryReport& report) : report_(report) {}
    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return std::size(names_); }
    QString stringForRowTableView(int64_t row, VXTableView&) override { return names_[row]; }
    int cellStateForRowTableView(int64_t row, VXTableView&) override { return row == 1 ? 1 : row == 3 ? -1 : 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&) override
    {
        report_.line(QString("list opened %1").arg(row));
    }
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard& board, int64_t row) override
    {
        board.clearContents();
        board.setStringForType(names_[row], pf::ui::PasteboardTypeString);
    }
    bool tableViewCanDragItems(VXTableView&) override { return true; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override
    {
        report_.line(QString("list selected %1").arg(row));
    }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t row) override { return row != 5; }
    uint64_t indentForRowTableView(int64_t row, VXTableView&) override { return row >= 2 && row <= 4 ? 1 : 0; }
    bool implementsImageForRow() const override { return true; }
    std::shared_ptr<const VXControlImage> tableViewImageForRowSelected(VXTableView&, int64_t row, bool) override
    {
        // A red square before each style, a green one before the headings.
        static const auto red = square(0.85, 0.1, 0.1);
        static const auto green = square(0.1, 0.7, 0.1);
        // Rows 2 to 4 are the headings, the same range that indentForRowTableView indents. Both
        // images are made at the first call and shared by the rows from then on.
        return row >= 2 && row <= 4 ? green : red;
    }

private:
    // The colour is captured by value, since the image keeps the drawing function after this call
    // has returned.
    static std::shared_ptr<const VXControlImage> square(double r, double g, double b)
    {
        return std::make_shared<VXControlImage>(pf::Size{9, 9}, [r, g, b](pf::GraphicsContext& c, const pf::Rect& rect) {
            c.setFillColor(r, g, b, 1);
            c.fillRect(rect);
        });
    }
    GalleryReport& report_;
    const QString names_[7] = {"Body", "Caption", "Heading 1", "Heading 2", "Heading 3", "Locked", "Quote"};
};

class GalleryTablePage : public GalleryPage {
public:
    GalleryTablePage(GalleryReport& report, bool rtl)
        : report_(report), window_(pf::makeRect(100, 100, 600, 420), pf::ui::Window::Titled, "Tarsin gallery: lists"),
          source_(report), listSource_(report)
    {
        auto* background = window_.setContentView(std::make_unique<PageBackground>(pf::makeRect(0, 0, 600, 420)));
        // Mirrors a rectangle in the 600 wide window for right to left: the table at x 10, 300
        // wide, goes to 600 - 10 - 300 = 290, and the list goes from 330 to 70.
        auto place = [rtl](double x, double y, double w, double h) {
            return pf::makeRect(rtl ? 600 - x - w : x, y, w, h);
        };
        scroll_ = static_cast<pf::ui::ScrollView*>(
            background->addSubview(std::make_unique<pf::ui::ScrollView>(place(10, 10, 300, 400))));
        setListBackground(*scroll_);
        table_ = static_cast<VXNewTableView*>(
            scroll_->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, 300, 10))));
        table_->setDataSource(&source_);
        table_->setAllowMultipleSelection(true);
        table_->setIsRTL(rtl);
        table_->registerForDraggedTypes({GalleryRowsType});
        table_->viewDidMoveToSuperview();
        source_.setTable(table_);
        table_->reloadData();

        listScroll_ = static_cast<pf::ui::ScrollView*>(
            background->addSubview(std::make_unique<pf::ui::ScrollView>(place(330, 280, 200, 130))));
        list_ = static_cast<VXTableView*>(
            listScroll_->setDocumentView(std::make_unique<VXTableView>(pf::makeRect(0, 0, 200, 10))));
        list_->setDataSource(&listSource_);
        list_->setDrawsCheckmarks(true);
        list_->setDrawsImages(true);
        list_->setDrawsIndented(true);
        list_->setRowHeight(16);
        // The list is made in code and not loaded from a nib, so this is called by hand, once the
        // drawing options are set and before the first reload.
        list_->awakeFromNib();
        list_->reloadData();
    }

    void show() override
    {
        window_.makeKeyAndShow();
        pf::ui::Application::shared()->runFor(0.3);
        table_->makeFirstResponder();
        const pf::Size content = scroll_->contentSize();
        // The table's own bounds cover far more than the window shows, so the scroll view's
        // content size is used instead. The rectangle starts at the table's origin, which matches
        // the visible part as long as nothing has been scrolled.
        const pf::Rect visible = table_->convertRectToScreen(pf::makeRect(0, 0, content.width, content.height));
        report_.frame("tableVisible", visible);
        report_.line(QString("rowheight %1").arg(GalleryRowHeight));
        report_.frame("list", list_->convertRectToScreen(list_->bounds()));
        report_.line(QString("listrowheight %1").arg(list_->rowHeight()));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        report_.line("ready");
    }

private:
    GalleryReport& report_;
    pf::ui::Window window_;
    GalleryTableSource source_;
    GalleryListSource listSource_;
    pf::ui::ScrollView* scroll_ = nullptr;
    VXNewTableView* table_ = nullptr;
    pf::ui::ScrollView* listScroll_ = nullptr;
    VXTableView* list_ = nullptr;
};

// Takes any drop of text or addresses and says what came.
class DropTargetView : public pf::ui::View {
public:
    DropTargetView(const pf::Rect& frame, GalleryReport& report) : View(frame), report_(report)
    {
        registerForDraggedTypes({pf::ui::PasteboardTypeString, pf::ui::PasteboardTypeURL, "text/uri-list",
                                 "text/plain", GalleryRowsType});
    }
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard&, pf::Point) override
    {
        return pf::ui::DragOperation::Copy;
    }
    bool performDragOperation(const pf::ui::Pasteboard& board, pf::Point) override
    {
        QStringList types;
        for (const QString& type : board.types())
            types << pf::ui::mimeTypeForPasteboardType(type);
        report_.line("dropped types " + types.join(' '));
        QString text = board.stringForType(pf::ui::PasteboardTypeString);
        // A line break would split the entry over two report lines, so it is written as a
        // backslash and an n, and two dragged names stay together.
        report_.line("dropped text " + text.replace('\n', "\\n"));
        return true;
    }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        context.setFillColor(0.95, 0.9, 0.6, 1);
        context.fillRect(bounds());
    }

private:
    GalleryReport& report_;
};

class GalleryDropTargetPage : public GalleryPage {
public:
    // The window starts at x 720, clear of the table page's, which runs from 100 to 700, so that a
    // drag can go from one to the other.
    explicit GalleryDropTargetPage(GalleryReport& report)
        : report_(report), window_(pf::makeRect(720, 300, 200, 200), pf::ui::Window::Titled, "Drop here")
    {
        window_.setContentView(std::make_unique<DropTargetView>(pf::makeRect(0, 0, 200, 200), report));
    }
    void show() override
    {
        window_.makeKeyAndShow();
        pf::ui::Application::shared()->runFor(0.3);
        report_.frame("target", window_.contentView()->convertRectToScreen(window_.contentView()->bounds()));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        report_.line("ready");
    }

private:
    GalleryReport& report_;
    pf::ui::Window window_;
};

} // namespace

std::unique_ptr<GalleryPage> makeGalleryTablePage(GalleryReport& report, const GalleryPageOptions& options)
{
    return std::make_unique<GalleryTablePage>(report, options.rtl);
}

std::unique_ptr<GalleryPage> makeGalleryDropTargetPage(GalleryReport& report, const GalleryPageOptions&)
{
    return std::make_unique<GalleryDropTargetPage>(report);
}
