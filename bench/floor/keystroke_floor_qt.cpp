// The least a program on our toolkit can do for a keystroke: one QWidget
// window of the given size, under the same QApplication and platform plug-in
// as tarsin's, that on a key press appends the letter to its line of text
// (Return starts the next line) and repaints that line's rectangle with
// QPainter. A full line starts over and the last line is followed by the
// first, so every key changes pixels inside the window. Prints the window's
// id once it has painted, for the keystroke benchmark to watch.
//
// Usage: bench-keystroke-floor-qt WIDTHxHEIGHT

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kQtFloorMargin = 10;
constexpr int kQtFloorLineLength = 80;

class FloorWidget : public QWidget {
public:
    FloorWidget()
    {
        // Every paint fills its own rectangle; keys pass the input method
        // first, as in our views.
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        setAttribute(Qt::WA_InputMethodEnabled, true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            line_ = (line_ + 1) % lineCount();
            text_.clear();
        } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            if (text_.size() >= kQtFloorLineLength)
                text_.clear();
            text_ += event->text();
        } else {
            QWidget::keyPressEvent(event);
            return;
        }
        update(lineRect(line_));
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        const QRect line = lineRect(line_);
        if (event->rect().intersects(line))
            painter.drawText(line.adjusted(kQtFloorMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
        if (!shown_) {
            shown_ = true;
            // After this paint has reached the window.
            QTimer::singleShot(0, this, [this] {
                std::printf("window=%llu\n", static_cast<unsigned long long>(winId()));
                std::fflush(stdout);
            });
        }
    }

private:
    int lineHeight() const { return fontMetrics().height() + 2; }
    int lineCount() const { return std::max(1, (height() - kQtFloorMargin) / lineHeight()); }
    QRect lineRect(int line) const { return QRect(0, kQtFloorMargin + line * lineHeight(), width(), lineHeight()); }

    QString text_;
    int line_ = 0;
    bool shown_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList size = argc == 2 ? QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x')) : QStringList();
    const int width = size.size() == 2 ? size[0].toInt() : 0;
    const int height = size.size() == 2 ? size[1].toInt() : 0;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: bench-keystroke-floor-qt WIDTHxHEIGHT\n");
        return 2;
    }
    FloorWidget widget;
    widget.resize(width, height);
    widget.show();
    return QApplication::exec();
}
