// Scrolls 100,000 rows through the same script twice in one window system:
// first our new table view in a scroll view, then a QListView of the same
// rows in a window of the same size. Every step sets the scroll position
// and paints the window at once; the time of each step is a frame. Prints
// one line per side: "side=ours median_ms=… p99_ms=… frames=…".

#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/tables/VXNewTableView.h"

#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int RowCount = 100000;
constexpr double RowHeight = 22;
constexpr int WindowWidth = 300;
constexpr int WindowHeight = 400;

QString rowName(uint64_t row) { return QString("Row %1").arg(row + 1); }

class NameView : public pf::ui::View {
public:
    explicit NameView(QString name) : View(pf::makeRect(0, 0, 10, 10)), name_(std::move(name))
    {
        setIgnoresMouseEvents(true);
    }
    // The name is set once per row, as a list keeps its laid-out items.
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        const pf::Rect r = pf::insetRect(bounds(), 4, 0);
        if (!label_ || labelWidth_ != r.size.width) {
            pf::TextLabel::Run run = VXInterfaceTextAttributes(12);
            run.length = int(name_.size());
            pf::TextLabel::Layout layout;
            layout.width = r.size.width;
            layout.ellipsize = true;
            label_ = std::make_unique<pf::TextLabel>(name_, std::vector<pf::TextLabel::Run>{run}, layout);
            labelWidth_ = r.size.width;
        }
        label_->draw(&context, {r.origin.x, pf::midY(r) + label_->size().height / 2});
    }

private:
    QString name_;
    std::unique_ptr<pf::TextLabel> label_;
    double labelWidth_ = 0;
};

class Rows : public VXNewTableViewDataSource {
public:
    uint64_t rowCountInTableView(VXNewTableView&) override { return RowCount; }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&) override { return RowHeight; }
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView&) override
    {
        return VXNewTableViewCellView::viewWithContentView(std::make_unique<NameView>(rowName(row)));
    }
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
};

// Scroll positions in points: a wheel's steps down and up, page jumps and
// leaps across the list, as a person scrolls a long list.
std::vector<double> scrollScript(double documentHeight)
{
    std::vector<double> positions;
    double y = 0;
    for (int i = 0; i < 300; ++i)
        positions.push_back(y += 40);
    for (int i = 0; i < 100; ++i)
        positions.push_back(y -= 40);
    for (int i = 0; i < 100; ++i)
        positions.push_back(y += WindowHeight - 20);
    const double last = documentHeight - WindowHeight;
    for (double fraction : {0.9, 0.1, 0.5, 0.25, 0.75, 1.0, 0.0, 0.33, 0.66, 0.99})
        for (int i = 0; i < 10; ++i)
            positions.push_back(std::clamp(fraction * last + i * 40, 0.0, last));
    return positions;
}

// Median and 99th percentile of the step times, in milliseconds.
void print(const char* side, std::vector<double> frames)
{
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, size_t(double(frames.size()) * 0.99))];
    std::printf("side=%s median_ms=%.3f p99_ms=%.3f frames=%zu\n", side, median, p99, frames.size());
    std::fflush(stdout);
}

std::vector<double> runScript(const std::vector<double>& script, QWidget* window,
                              const std::function<void(double)>& scrollTo)
{
    std::vector<double> frames;
    frames.reserve(script.size());
    QElapsedTimer clock;
    for (double y : script) {
        clock.start();
        scrollTo(y);
        window->repaint();
        QApplication::processEvents();
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return frames;
}

void settle(double seconds) { pf::ui::Application::shared()->runFor(seconds); }

void scrollOurs()
{
    pf::ui::Window window(pf::makeRect(50, 50, WindowWidth, WindowHeight), pf::ui::Window::Titled, "ours");
    auto* scroll = static_cast<pf::ui::ScrollView*>(window.setContentView(
        std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, 0, WindowWidth, WindowHeight))));
    auto* table = static_cast<VXNewTableView*>(
        scroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, WindowWidth, 10))));
    Rows rows;
    table->setDataSource(&rows);
    table->viewDidMoveToSuperview();
    table->reloadData();
    window.makeKeyAndShow();
    settle(0.5);
    const std::vector<double> script = scrollScript(RowCount * RowHeight);
    runScript(script, window.nativeWidget(), [scroll](double y) { scroll->scrollPoint({0, y}); });  // warm-up
    print("ours", runScript(script, window.nativeWidget(), [scroll](double y) { scroll->scrollPoint({0, y}); }));
}

void scrollPeer()
{
    QStringList names;
    names.reserve(RowCount);
    for (int row = 0; row < RowCount; ++row)
        names << rowName(uint64_t(row));
    QStringListModel model(names);
    QListView view;
    view.setWindowTitle("peer");
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setGeometry(50, 50, WindowWidth, WindowHeight);
    view.show();
    settle(0.5);
    const double rowHeight = view.sizeHintForRow(0);
    // The same rows of the list at the list's own row height: the script
    // walks the same fraction of the rows.
    std::vector<double> script = scrollScript(RowCount * RowHeight);
    for (double& y : script)
        y = y / RowHeight * rowHeight;
    auto scrollTo = [&view](double y) { view.verticalScrollBar()->setValue(int(y)); };
    runScript(script, &view, scrollTo);
    print("peer", runScript(script, &view, scrollTo));
}

} // namespace

int main(int argc, char** argv)
{
    pf::ui::Application::create(argc, argv);
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
    scrollOurs();
    scrollPeer();
    return 0;
}
