#pragma once
// The 1,000-page book of make_book.py read as chapters of blocks (a
// paragraph, its note and its table), for the benchmarks that build the
// book's document themselves through our model.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>

#include <cstdio>
#include <vector>

using BookRows = std::vector<std::vector<QString>>;

struct BookBlock {
    QString paragraph;
    QString note;
    BookRows table;
};

struct BookChapter {
    QString title;
    std::vector<BookBlock> blocks;
};

// Empty, with a line naming `bench` on standard error, when the tool does
// not run.
inline std::vector<BookChapter> readBookChapters(const char* bench)
{
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    QProcess process;
    process.start(QStringLiteral("python3"), {tool, QStringLiteral("1000"), QStringLiteral("--json")});
    std::vector<BookChapter> book;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: the book tool %s did not run\n", bench, qPrintable(tool));
        return book;
    }
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QJsonValue& chapter : root[QStringLiteral("chapters")].toArray()) {
        BookChapter c{chapter[QStringLiteral("title")].toString(), {}};
        for (const QJsonValue& block : chapter[QStringLiteral("blocks")].toArray()) {
            BookBlock b;
            for (const QJsonValue& row : block[QStringLiteral("table")].toArray()) {
                b.table.emplace_back();
                for (const QJsonValue& cell : row.toArray())
                    b.table.back().push_back(cell.toString());
            }
            b.paragraph = block[QStringLiteral("p")].toString();
            b.note = block[QStringLiteral("note")].toString();
            c.blocks.push_back(std::move(b));
        }
        book.push_back(std::move(c));
    }
    return book;
}
