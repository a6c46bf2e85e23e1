// A plain Qt text field in a window of its own, for the window tests: the
// other program that text is dragged to and from. It starts with the text
// given, selected (and draggable), and writes its whole text to the file
// after every change.
//
// Usage: tarsin-text-field <output file> <text>

#include <QApplication>
#include <QFile>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarsin-text-field <output file> <text>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QLineEdit field(QString::fromUtf8(argv[2]));
    field.setWindowTitle(QStringLiteral("tarsin-text-field"));
    field.setMinimumWidth(400);
    QObject::connect(&field, &QLineEdit::textChanged, [&output](const QString& text) {
        QFile file(output);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    });
    // Selected text can be dragged out of the field, as from most programs.
    field.setDragEnabled(true);
    field.selectAll();
    field.show();
    return application.exec();
}
