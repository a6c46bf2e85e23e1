// Huge and hostile inputs opened whole, each by our converter as a whole
// process (the file read and written as a document package) beside the
// office suite's conversion of the same file into its own format, in the
// same run: a DOCX of 10,000 small pictures, an RTF table of 20,000
// two-cell rows (about a megabyte), an RTF of a million empty paragraphs
// a DOCX of a million empty paragraphs (about 100 KB) and one of a million
// one-line paragraphs (about 110 KB; bench_window_open opens the same file
// in the window). Counters: the
// input's size in KiB and the peak resident memory of the process in MiB.
//
// BM_OursPreview: the preview (its first ten pages as a PDF) and the
// 256-pixel thumbnail of a document of one line with 100,000 footnote
// references, whole processes; the peer is the office suite's conversion
// into a PDF of an RTF of the same text, a paragraph of "x" and a footnote
// "n" 100,000 times (BM_OfficeSuite with the footnotes input).
//
// Needs soffice for the peers; a missing one skips its row with an error.

#include "bench/DocxInput.h"
#include "bench/WholeProcess.h"
#include "preview/testing/HostileDocuments.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

enum Input { Pictures, RTFTable, RTFEmptyParagraphs, DocxEmptyParagraphs, RTFFootnotes, DocxLines };

const char* const kNames[] = {"pictures.docx",   "table.rtf",     "empty-paragraphs.rtf",
                              "empty-paragraphs.docx", "footnotes.rtf", "lines.docx"};

constexpr int kFootnotes = 100000;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool makeInput(Input input, const QString& path)
{
    switch (input) {
    case Pictures: {
        const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
        QByteArray body;
        QByteArray rels;
        for (int i = 1; i <= 10000; ++i) {
            const QByteArray id = "rId" + QByteArray::number(i);
            body += "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><wp:docPr id=\""
                    + QByteArray::number(i) + "\" name=\"p\"/><a:graphic><a:graphicData "
                    "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" "
                    "name=\"a.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + id
                    + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
                    "<a:ext cx=\"127000\" cy=\"127000\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic>"
                    "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
            rels += benchdocx::relationship(id, "image", "media/a.png");
        }
        return benchdocx::writeDocx(path, body, rels, png);
    }
    case RTFTable: {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\n";
        for (int row = 0; row < 20000; ++row)
            rtf += "\\trowd\\cellx2000\\cellx4000\\intbl r" + QByteArray::number(row) + "a\\cell r" + QByteArray::number(row)
                   + "b\\cell\\row\n";
        return writeFile(path, rtf + "}");
    }
    case RTFEmptyParagraphs: {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\n";
        for (int i = 0; i < 1000000; ++i)
            rtf += i % 16 == 15 ? "\\par\n" : "\\par";
        return writeFile(path, rtf + "}");
    }
    case RTFFootnotes: {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\n\\pard ";
        const QByteArray reference = "x{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} n}";
        for (int i = 0; i < kFootnotes; ++i)
            rtf += i % 16 == 15 ? reference + "\n" : reference;
        return writeFile(path, rtf + "\\par}");
    }
    case DocxLines:
        return benchdocx::writeMillionLinesDocx(path);
    case DocxEmptyParagraphs: {
        QByteArray body;
        body.reserve(6 * 1000000);
        for (int i = 0; i < 1000000; ++i)
            body += "<w:p/>";
        return benchdocx::writeDocx(path, body, {}, {});
    }
    }
    return false;
}

struct Inputs {
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    std::map<Input, QString> paths;
    QString path(const QString& name) const { return folder->filePath(name); }
};

Inputs& inputs() { static Inputs made; return made; }

// The input's path, made on first need; empty when it could not be written.
QString inputPath(Input input)
{
    Inputs& all = inputs();
    auto found = all.paths.find(input);
    if (found != all.paths.end())
        return found->second;
    const QString path = all.path(QString::fromLatin1(kNames[input]));
    return all.paths[input] = makeInput(input, path) ? path : QString();
}

void report(benchmark::State& state, const QString& input, double peakMiB)
{
    state.counters["input_KiB"] = double(QFileInfo(input).size()) / 1024;
    state.counters["peak_MiB"] = peakMiB;
}

// Ours: the converter of the input's format, reading it and writing a package.
void BM_Ours(benchmark::State& state)
{
    const auto input = Input(state.range(0));
    const QString path = inputPath(input);
    if (path.isEmpty())
        return state.SkipWithError("the input was not written");
    const bool docx = path.endsWith(QLatin1String(".docx"));
    const QString program = benchBuildFolder()
        + (docx ? QStringLiteral("/docx/tarsin-docx-convert") : QStringLiteral("/exchange-programs/tarsin-rtf-import"));
    const std::string package = inputs().path(QStringLiteral("out.tarsin")).toStdString();
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + inputs().path(QStringLiteral("home/config")).toStdString(),
                                                  "XDG_DATA_HOME=" + inputs().path(QStringLiteral("home/data")).toStdString()};
    double peakMiB = 0;
    for (auto _ : state)
        if (!benchSpawnAndWait({program.toStdString(), path.toStdString(), package}, environment, &peakMiB))
            return state.SkipWithError("the converter failed");
    report(state, path, peakMiB);
}

// The document of the footnotes as our own package: one line of the
// sample's paragraph style holding every reference.
QString footnotesPackage()
{
    static const QString made = [] {
        const QString package = inputs().path(QStringLiteral("Footnotes.tarsin"));
        hostile::packageFolder(package, hostile::mainXMLWithText(QStringLiteral(TARSIN_SAMPLE_DOCUMENT),
                                                                 hostile::footnotes(kFootnotes)));
        return QFileInfo::exists(package + QStringLiteral("/main.xml")) ? package : QString();
    }();
    return made;
}

// Ours: the preview program (argument 0) or the thumbnail program (1) on it.
void BM_OursPreview(benchmark::State& state)
{
    const QString package = footnotesPackage();
    if (package.isEmpty())
        return state.SkipWithError("the package was not written");
    const std::string folder = benchBuildFolder().toStdString() + "/preview/";
    const std::string document = package.toStdString();
    const std::vector<std::string> command =
        state.range(0) == 0 ? std::vector<std::string>{folder + "tarsin-preview", document,
                                                       inputs().path(QStringLiteral("p.pdf")).toStdString()}
                            : std::vector<std::string>{folder + "tarsin-thumbnail", "-s", "256", document,
                                                       inputs().path(QStringLiteral("t.png")).toStdString()};
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + inputs().path(QStringLiteral("home/config")).toStdString(),
                                                  "XDG_DATA_HOME=" + inputs().path(QStringLiteral("home/data")).toStdString()};
    double peakMiB = 0;
    for (auto _ : state)
        if (!benchSpawnAndWait(command, environment, &peakMiB))
            return state.SkipWithError("the program failed");
    state.counters["peak_MiB"] = peakMiB;
}

// The office suite's conversion of the same file into its own format (a
// PDF for the footnotes, as the preview makes).
void BM_OfficeSuite(benchmark::State& state)
{
    const auto input = Input(state.range(0));
    const QString path = inputPath(input);
    if (path.isEmpty())
        return state.SkipWithError("the input was not written");
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return state.SkipWithError("soffice is missing");
    const std::string profile = "-env:UserInstallation=file://" + inputs().path(QStringLiteral("office-profile")).toStdString();
    const std::string outdir = inputs().path(QStringLiteral("office")).toStdString();
    static const bool warm = benchWarmUpOffice(inputs().folder->path(), profile, "odt", outdir);
    if (!warm)
        return state.SkipWithError("the office suite did not convert a page");
    const std::string format = input == RTFFootnotes ? "pdf" : "odt";
    double peakMiB = 0;
    for (auto _ : state)
        if (!benchSpawnAndWait({"soffice", profile, "--headless", "--convert-to", format, "--outdir", outdir, path.toStdString()},
                               {}, &peakMiB))
            return state.SkipWithError("soffice did not convert the file");
    report(state, path, peakMiB);
}

void inputsArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("input");
    for (int input : {Pictures, RTFTable, RTFEmptyParagraphs, DocxEmptyParagraphs, DocxLines})
        bench->Arg(input);
}

void officeArguments(benchmark::internal::Benchmark* bench)
{
    inputsArguments(bench);
    bench->Arg(RTFFootnotes);
}

} // namespace

BENCHMARK(BM_Ours)->Apply(inputsArguments)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursPreview)->ArgName("thumbnail")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuite)->Apply(officeArguments)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
