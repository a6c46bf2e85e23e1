// A window of another program to drag from, for the window tests: a press
// on it and a move of a few pixels start a drag as most programs start
// one (from the move, once the button is down), of a file, a text or an
// address, or of several files at once (their paths one a line). When the
// drag ends it writes "taken" or "refused" to the report.
//
// Usage: tarsin-drag-source <report file> file <path> | files <paths> | text <text> | url <address>

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    DragSource(QString report, QString kind, QString payload)
        : report_(std::move(report)), kind_(std::move(kind)), payload_(std::move(payload))
    {
        setWindowTitle(QStringLiteral("tarsin-drag-source"));
        setFixedSize(120, 80);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(40, 120, 200));
        setPalette(colours);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* data = new QMimeData;
        if (kind_ == QLatin1String("file"))
            data->setUrls({QUrl::fromLocalFile(payload_)});
        else if (kind_ == QLatin1String("files")) {
            QList<QUrl> urls;
            for (const QString& path : payload_.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                urls << QUrl::fromLocalFile(path);
            data->setUrls(urls);
        }
        else if (kind_ == QLatin1String("url"))
            data->setUrls({QUrl(payload_)});
        else
            data->setText(payload_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        QFile file(report_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(done == Qt::IgnoreAction ? "refused" : "taken");
    }

private:
    QString report_, kind_, payload_;
    QPoint pressedAt_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarsin-drag-source <report file> file|files|text|url <payload>\n");
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]), QString::fromLatin1(argv[2]), QString::fromUtf8(argv[3]));
    source.show();
    return application.exec();
}
