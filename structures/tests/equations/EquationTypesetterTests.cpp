// The equation typesetter: the reader of its answers, the bundled script
// over MathJax with ordinary and hostile TeX, and the process's upkeep when
// it hangs, dies or answers out of turn.

#include "structures/equations/VXEquationAnswer.h"
#include "structures/equations/VXEquationDrawing.h"
#include "structures/equations/VXEquationTypesetter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "structures_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// Runs the event loop until the request ends; none when it did not end
// within the limit.
std::optional<VXTypesetEquation> typesetAndWait(VXEquationTypesetter& typesetter, const QString& tex,
                                                double size = 12, int limitMilliseconds = 10000)
{
    application();
    std::optional<VXTypesetEquation> result;
    bool returned = false;
    typesetter.typeset(tex, size, [&](const VXTypesetEquation& r) {
        EXPECT_TRUE(returned) << "completion called inside typeset";
        result = r;
    });
    returned = true;
    QDeadlineTimer deadline(limitMilliseconds);
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return result;
}

QString writeScript(QTemporaryDir& dir, const char* source)
{
    const QString path = dir.filePath(QStringLiteral("typesetter.js"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(source);
    return path;
}

const char* const kAnswerSVG = R"t({"id":1,"svg":"<svg xmlns=\"http://www.w3.org/2000/svg\"><path id=\"g\" d=\"M0 0\"/><use xlink:href=\"#g\"/></svg>","width":10,"height":12,"depth":3})t";

} // namespace

TEST(EquationAnswer, ReadsWellFormedAnswersAndRefusesTheRest)
{
    const std::optional<VXEquationAnswer> drawn = VXReadEquationAnswer(kAnswerSVG);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->id, 1);
    EXPECT_EQ(drawn->width, 10);
    EXPECT_EQ(drawn->height, 12);
    EXPECT_EQ(drawn->depth, 3);
    EXPECT_TRUE(drawn->error.isEmpty());

    const std::optional<VXEquationAnswer> refused = VXReadEquationAnswer(R"t({"id":4,"error":"Missing close brace"})t");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->id, 4);
    EXPECT_EQ(refused->error, QStringLiteral("Missing close brace"));
    const std::optional<VXEquationAnswer> unread = VXReadEquationAnswer(R"t({"id":null,"error":"unreadable request"})t");
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->id, -1);

    const char* const bad[] = {
        "",
        "not json",
        "[1,2]",
        R"t({"id":1})t",
        R"t({"id":"1","error":"x"})t",
        R"t({"id":1.5,"error":"x"})t",
        R"t({"id":-2,"error":"x"})t",
        R"t({"id":1,"error":7})t",
        R"t({"id":1,"error":"x","svg":"<svg/>"})t",
        R"t({"id":1,"svg":"<svg/>","width":0,"height":1,"depth":0})t",
        R"t({"id":1,"svg":"<svg/>","width":1,"height":1e9,"depth":0})t",
        R"t({"id":1,"svg":"<svg/>","width":1,"height":"1","depth":0})t",
        R"t({"id":1,"svg":"<svg/>","width":1,"height":1})t",
        R"t({"id":1,"svg":"<html/>","width":1,"height":1,"depth":0})t",
    };
    for (const char* line : bad) {
        QString problem;
        EXPECT_FALSE(VXReadEquationAnswer(line, &problem)) << line;
        EXPECT_FALSE(problem.isEmpty()) << line;
    }
    EXPECT_FALSE(VXReadEquationAnswer(QByteArray(VXEquationAnswerMaximumLength + 1, ' ')));
}

TEST(EquationAnswer, KeepsOnlyDrawingsThatReachNothingOutside)
{
    const char* const outside[] = {
        R"t(<svg><a href="javascript:alert(1)"><path/></a></svg>)t",
        R"t(<svg><g style="background: url(http://example.com/x)"/></svg>)t",
        R"t(<svg><rect fill="URL(http://example.com/#p)"/></svg>)t",
        R"t(<svg><use xlink:href="http://example.com/g.svg#a"/></svg>)t",
        R"t(<svg><use href = 'file:///etc/passwd#a'/></svg>)t",
        R"t(<svg><image href="#x"/></svg>)t",
        R"t(<svg><script>1</script></svg>)t",
        R"t(<svg><style>@import "x.css";</style></svg>)t",
        R"t(<svg><foreignObject><div/></foreignObject></svg>)t",
        R"t(<svg xml:base="http://example.com/"><use href="#a"/></svg>)t",
        R"t(<svg><use href=#a/></svg>)t",
        R"t(<svg><use href/></svg>)t",
        R"t(<!DOCTYPE svg [<!ENTITY x SYSTEM "file:///etc/passwd">]><svg/>)t",
    };
    for (const char* svg : outside)
        EXPECT_FALSE(VXEquationSVGIsSelfContained(svg)) << svg;
    EXPECT_TRUE(VXEquationSVGIsSelfContained(R"t(<svg><defs><path id="a"/></defs><use xlink:href="#a"/><use href = '#a'/></svg>)t"));
}

TEST(EquationDrawing, DrawsTheSVGAsAOnePagePDFOfItsSize)
{
    const QByteArray svg = R"t(<svg xmlns="http://www.w3.org/2000/svg" width="20pt" height="10pt" viewBox="0 0 20 10"><rect width="20" height="10"/></svg>)t";
    const QByteArray pdf = VXEquationPDFFromSVG(svg, 20, 10);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("/MediaBox [ 0 0 20 10 ]"));
    QString problem;
    EXPECT_TRUE(VXEquationPDFFromSVG("<svg", 20, 10, &problem).isEmpty());
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_TRUE(VXEquationPDFFromSVG(svg, 0, 10).isEmpty());
}

class EquationTypesetterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(typesetter_.isAvailable()) << "node or " << qPrintable(VXEquationTypesetter::bundledScript())
                                               << " is missing (scripts/setup.sh installs mathjax-full)t";
    }
    VXEquationTypesetter typesetter_;
};

TEST_F(EquationTypesetterTest, TypesetsFractionsMatricesTextAndLargeOperators)
{
    struct Case {
        const char* tex;
        double size;
    };
    const Case cases[] = {
        {R"t(\frac{a+b}{c})t", 12},
        {R"t(\begin{pmatrix}1&0\\0&1\end{pmatrix})t", 12},
        {R"t(\text{שלום} = \text{سلام})t", 14},
        {R"t(\sum_{i=1}^{n} i^2 = \int_0^1 f(x)\,dx)t", 24},
    };
    for (const Case& c : cases) {
        const std::optional<VXTypesetEquation> result = typesetAndWait(typesetter_, QString::fromUtf8(c.tex), c.size);
        ASSERT_TRUE(result) << c.tex;
        ASSERT_TRUE(result->ok()) << c.tex << ": " << qPrintable(result->error);
        EXPECT_TRUE(result->pdfData.startsWith("%PDF")) << c.tex;
        EXPECT_GT(result->width, c.size / 2) << c.tex;
        EXPECT_GT(result->height, c.size / 2) << c.tex;
        EXPECT_GE(result->baseline, 0) << c.tex;
        EXPECT_LE(result->baseline, result->height) << c.tex;
    }
    // The same process served them all.
    const qint64 process = typesetter_.processID();
    EXPECT_NE(process, 0);
    ASSERT_TRUE(typesetAndWait(typesetter_, QStringLiteral("x^2"))->ok());
    EXPECT_EQ(typesetter_.processID(), process);
}

TEST_F(EquationTypesetterTest, HostileTeXEndsInTimeWithNothingThatReachesOutside)
{
    const QString braces = QString(100000, QLatin1Char('{')) + QLatin1Char('x') + QString(100000, QLatin1Char('}'));
    const QString deep = QString(20000, QLatin1Char('{')) + QLatin1Char('x') + QString(20000, QLatin1Char('}'));
    const QString huge = QString(10 * 1024 * 1024, QLatin1Char('x'));
    const QString cases[] = {
        QStringLiteral(R"t(\require{html}\href{https://example.com}{x})t"),
        QStringLiteral(R"t(\def\a{\a}\a)t"),
        QStringLiteral(R"t(\def\a{\a\a}\a)t"),
        QStringLiteral(R"t(\newcommand{\b}[1]{#1#1#1#1}\b{\b{\b{\b{\b{\b{\b{\b{\b{x}}}}}}}}})t"),
        QStringLiteral(R"t(\href{javascript:alert(1)}{x})t"),
        QStringLiteral(R"t(\style{background:url(http://example.com/x)}{x})t"),
        QStringLiteral(R"t(\bbox[background:url(http://example.com/x)]{x})t"),
        QStringLiteral(R"t(\class{x}{y}\cssId{z}{w}\toggle{a}{b}\endtoggle)t"),
        QStringLiteral(R"t(\unicode{x1F600})t"),
        QStringLiteral(R"t(x'); process.exit(1); (')t"),
        QStringLiteral(R"t(x');)t"),
        QStringLiteral("a\nb\rc\\"),
        braces,
        deep,
        huge,
    };
    for (const QString& tex : cases) {
        const QString shown = tex.left(60);
        const std::optional<VXTypesetEquation> result = typesetAndWait(typesetter_, tex, 12, 2000);
        ASSERT_TRUE(result) << "no answer within 2 s: " << qPrintable(shown);
        EXPECT_TRUE(result->ok() || !result->error.isEmpty()) << qPrintable(shown);
        if (result->ok()) {
            EXPECT_TRUE(VXEquationSVGIsSelfContained(result->svg)) << qPrintable(shown);
            const QByteArray lower = result->svg.toLower();
            EXPECT_FALSE(lower.contains("url(") || lower.contains("javascript") || lower.contains("http://example"))
                << qPrintable(shown);
            EXPECT_FALSE(result->pdfData.contains("/URI")) << qPrintable(shown);
        }
    }
    // The process lived through them all and still answers.
    ASSERT_TRUE(typesetAndWait(typesetter_, QStringLiteral(R"t(\frac12)t"))->ok());
}

TEST_F(EquationTypesetterTest, RunsWithoutNetworkWhereTheSystemAllowsIt)
{
    ASSERT_TRUE(typesetAndWait(typesetter_, QStringLiteral("x"))->ok());
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "this system lets no program drop its network";
    const QString own = QFileInfo(QStringLiteral("/proc/self/ns/net")).symLinkTarget();
    const QString theirs =
        QFileInfo(QStringLiteral("/proc/%1/ns/net").arg(typesetter_.processID())).symLinkTarget();
    EXPECT_FALSE(theirs.isEmpty());
    EXPECT_NE(own, theirs);
}

TEST(EquationTypesetterProcess, EveryRequestEndsOnceAndLaterWhateverTheProcessDoes)
{
    application();
    QTemporaryDir dir;
    // Answers "hang" never, "die" by exiting, "link" with a drawing that
    // reaches outside, "other" out of turn, "file" by reading outside its
    // folder, and anything else with a small drawing.
    const QString script = writeScript(dir, R"t(
const readline = require('readline');
const rl = readline.createInterface({input: process.stdin});
rl.on('line', (line) => {
  const r = JSON.parse(line);
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="10pt" height="12pt"><path d="M0 0H10V12Z"/></svg>';
  if (r.tex === 'hang') return;
  if (r.tex === 'die') process.exit(3);
  if (r.tex === 'link') { console.log(JSON.stringify({id: r.id, svg: '<svg><a href="http://x">x</a></svg>', width: 1, height: 1, depth: 0})); return; }
  if (r.tex === 'other') { console.log(JSON.stringify({id: r.id + 7, error: 'x'})); return; }
  if (r.tex === 'file') {
    let error = 'read';
    try { require('fs').readFileSync('/etc/hostname'); } catch (e) { error = 'refused ' + e.code; }
    console.log(JSON.stringify({id: r.id, error})); return;
  }
  console.log(JSON.stringify({id: r.id, svg, width: 10, height: 12, depth: 3}));
});
)t");
    VXEquationTypesetter typesetter(script);
    ASSERT_TRUE(typesetter.isAvailable());

    std::optional<VXTypesetEquation> result = typesetAndWait(typesetter, QStringLiteral("x"));
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->ok()) << qPrintable(result->error);
    EXPECT_EQ(result->baseline, 3);
    qint64 process = typesetter.processID();

    struct Case {
        const char* tex;
        bool restarts;
    };
    const Case failing[] = {{"hang", true}, {"die", true}, {"link", true}, {"other", true}, {"file", false}};
    for (const Case& c : failing) {
        result = typesetAndWait(typesetter, QString::fromLatin1(c.tex), 12, VXEquationTypesetter::TimeLimitMilliseconds + 3000);
        ASSERT_TRUE(result) << c.tex;
        EXPECT_FALSE(result->ok()) << c.tex;
        EXPECT_FALSE(result->error.isEmpty()) << c.tex;
        if (std::string(c.tex) == "file")
            EXPECT_TRUE(result->error.startsWith(QStringLiteral("refused"))) << qPrintable(result->error);
        result = typesetAndWait(typesetter, QStringLiteral("x"));
        ASSERT_TRUE(result && result->ok()) << "after " << c.tex;
        EXPECT_EQ(typesetter.processID() != process, c.restarts) << c.tex;
        process = typesetter.processID();
    }

    // Killed from outside between requests.
    ::kill(pid_t(process), SIGKILL);
    result = typesetAndWait(typesetter, QStringLiteral("x"));
    ASSERT_TRUE(result && result->ok());

    // Refused before the process sees it, still later.
    result = typesetAndWait(typesetter, QStringLiteral("  "));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->error.isEmpty());

    // An aborted request ends once, with an error.
    int ended = 0;
    const uint64_t id = typesetter.typeset(QStringLiteral("hang"), 12, [&](const VXTypesetEquation& r) {
        ++ended;
        EXPECT_EQ(r.error, QStringLiteral("aborted"));
    });
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    typesetter.abort(id);
    QDeadlineTimer deadline(3000);
    while (!ended && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    typesetter.abort(id);
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

// Requests asked all at once go to the process ahead of their turn. A
// request that blocks the process, or kills it, ends in an error alone:
// those sent after it are typeset by a fresh process, and each completion
// gets its own request's drawing, once.
TEST(EquationTypesetterProcess, RequestsAskedAtOnceEachEndOnceWithTheirOwnDrawing)
{
    application();
    QTemporaryDir dir;
    // "block" stops the process for good, "die" exits it, and "wN" answers a
    // drawing N points wide.
    const QString script = writeScript(dir, R"t(
const readline = require('readline');
const rl = readline.createInterface({input: process.stdin});
rl.on('line', (line) => {
  const r = JSON.parse(line);
  if (r.tex === 'block') for (;;) {}
  if (r.tex === 'die') process.exit(3);
  const width = Number(r.tex.slice(1));
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + 'pt" height="12pt"><path d="M0 0H1V12Z"/></svg>';
  console.log(JSON.stringify({id: r.id, svg, width, height: 12, depth: 3}));
});
)t");
    VXEquationTypesetter typesetter(script);
    ASSERT_TRUE(typesetter.isAvailable());

    QStringList asked;
    for (int i = 1; i <= 60; ++i) {
        asked << QStringLiteral("w%1").arg(i);
        if (i == 10)
            asked << QStringLiteral("die");
        if (i == 30)
            asked << QStringLiteral("block");
    }
    std::vector<int> ends(size_t(asked.size()), 0);
    std::vector<VXTypesetEquation> results(size_t(asked.size()));
    for (int i = 0; i < asked.size(); ++i) {
        typesetter.typeset(asked[i], 12, [&, i](const VXTypesetEquation& r) {
            ++ends[size_t(i)];
            results[size_t(i)] = r;
        });
    }
    const auto allEnded = [&] { return std::all_of(ends.begin(), ends.end(), [](int n) { return n > 0; }); };
    QDeadlineTimer deadline(4 * VXEquationTypesetter::TimeLimitMilliseconds + 10000);
    while (!allEnded() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (int n = 0; n < 5; ++n)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    for (int i = 0; i < asked.size(); ++i) {
        const QString& tex = asked[i];
        EXPECT_EQ(ends[size_t(i)], 1) << qPrintable(tex);
        const VXTypesetEquation& result = results[size_t(i)];
        if (tex == QStringLiteral("die") || tex == QStringLiteral("block")) {
            EXPECT_FALSE(result.ok()) << qPrintable(tex);
            EXPECT_FALSE(result.error.isEmpty()) << qPrintable(tex);
            continue;
        }
        ASSERT_TRUE(result.ok()) << qPrintable(tex) << ": " << qPrintable(result.error);
        EXPECT_EQ(result.width, tex.mid(1).toDouble()) << qPrintable(tex);
        EXPECT_TRUE(result.pdfData.startsWith("%PDF")) << qPrintable(tex);
    }
}

namespace {

// MathJax's own SVG of the expression, typeset by a stock MathJax setup
// (every package it bundles, its default SVG output) beside our typesetter:
// the width and height it gives, in points at the size, and its markup.
struct OwnSVG {
    QByteArray svg;
    double width = 0;
    double height = 0;
};

std::optional<OwnSVG> mathJaxOwnSVG(const QString& tex, double size)
{
    const QString modules = QFileInfo(VXEquationTypesetter::bundledScript()).absolutePath() + QStringLiteral("/node_modules");
    const QString script = QStringLiteral(R"t(
const mj = (p) => require(process.argv[1] + '/mathjax-full/js/' + p);
const {mathjax} = mj('mathjax.js');
const {TeX} = mj('input/tex.js');
const {SVG} = mj('output/svg.js');
const {liteAdaptor} = mj('adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = mj('handlers/html.js');
const {AllPackages} = mj('input/tex/AllPackages.js');
const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const doc = mathjax.document('', {InputJax: new TeX({packages: AllPackages}), OutputJax: new SVG()});
const node = doc.convert(process.argv[2], {display: false});
const svg = adaptor.firstChild(node);
const box = adaptor.getAttribute(svg, 'viewBox').split(' ').map(Number);
process.stdout.write(JSON.stringify({svg: adaptor.outerHTML(svg), w: box[2], h: box[3]}));
)t");
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), script, modules, tex});
    if (!node.waitForFinished(30000) || node.exitCode() != 0)
        return std::nullopt;
    const QJsonObject answer = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    return OwnSVG{answer.value(QStringLiteral("svg")).toString().toUtf8(),
                  answer.value(QStringLiteral("w")).toDouble() / 1000 * size,
                  answer.value(QStringLiteral("h")).toDouble() / 1000 * size};
}

// Whether the picture has, within a pixel of (x, y), a grey within half the
// range of the other's there.
bool nearby(const QImage& picture, const QImage& other, int x, int y)
{
    const int wanted = other.constScanLine(y)[x];
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
                continue;
            if (std::abs(int(picture.constScanLine(py)[px]) - wanted) <= 128)
                return true;
        }
    }
    return false;
}

QImage grey(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return image;
    // Transparent ground reads as white, as on a page.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

// The stored PDF of each equation, drawn by pdftoppm, against MathJax's own
// SVG of the same TeX drawn by rsvg-convert at the same scale. Both are the
// same outlines (and, for \text, the same system font through fontconfig)
// drawn by two rasterisers, one through PDF: they differ where edges are
// smoothed, by the rounding of the PDF's coordinates, and for \text by the
// hinting of the font's glyphs, which moves a stroke's edge by up to a
// pixel. So a pixel counts as different only when the two greys lie more
// than half the range apart and neither picture has the other's grey within
// one pixel of it, and at most 3% of the inked pixels may differ; a drawing
// cut off, scaled, shifted by two pixels or missing a glyph is far beyond
// that.
TEST_F(EquationTypesetterTest, StoredPDFDrawsAsMathJaxsOwnSVG)
{
    constexpr double kSize = 12;
    constexpr double kScale = 4;   // pixels a point
    const char* const cases[] = {
        R"t(\frac{a+b}{c})t",
        R"t(\begin{pmatrix}1&0\\0&1\end{pmatrix})t",
        R"t(\text{שלום} + \text{سلام})t",
        R"t(\sum_{i=1}^{n} i^2)t",
        R"t(\int_0^\infty e^{-x}\,dx)t",
    };
    QTemporaryDir dir;
    for (const char* tex : cases) {
        const QString expression = QString::fromUtf8(tex);
        const std::optional<VXTypesetEquation> ours = typesetAndWait(typesetter_, expression, kSize);
        ASSERT_TRUE(ours && ours->ok()) << tex;
        const std::optional<OwnSVG> own = mathJaxOwnSVG(expression, kSize);
        ASSERT_TRUE(own) << tex;
        // The same size as MathJax's own drawing.
        EXPECT_NEAR(ours->width, own->width, 0.01) << tex;
        EXPECT_NEAR(ours->height, own->height, 0.01) << tex;

        const QString pdf = dir.filePath(QStringLiteral("ours.pdf"));
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ours->pdfData);
        out.close();
        ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QString::number(72 * kScale), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("ours"))}),
                  0);
        const QString svgPath = dir.filePath(QStringLiteral("own.svg"));
        QFile svg(svgPath);
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        // MathJax sizes its drawing in ex of the surrounding text; here it
        // is given the points of its view box at the size, so both drawings
        // are at exactly the scale, from the same corner.
        QString sized = QString::fromUtf8(own->svg);
        sized.replace(QRegularExpression(QStringLiteral(R"t(width="[^"]*ex")t")),
                      QStringLiteral(R"t(width="%1pt")t").arg(own->width, 0, 'f', 4));
        sized.replace(QRegularExpression(QStringLiteral(R"t(height="[^"]*ex")t")),
                      QStringLiteral(R"t(height="%1pt")t").arg(own->height, 0, 'f', 4));
        svg.write(sized.toUtf8());
        svg.close();
        const QImage mine = grey(dir.filePath(QStringLiteral("ours.png")));
        ASSERT_FALSE(mine.isNull()) << tex;
        ASSERT_EQ(QProcess::execute(QStringLiteral("rsvg-convert"),
                                    {QStringLiteral("--dpi-x"), QStringLiteral("72"), QStringLiteral("--dpi-y"),
                                     QStringLiteral("72"), QStringLiteral("-z"), QString::number(kScale), QStringLiteral("-o"),
                                     dir.filePath(QStringLiteral("own.png")), svgPath}),
                  0)
            << "rsvg-convert (librsvg2-bin) is needed";
        const QImage theirs = grey(dir.filePath(QStringLiteral("own.png")));
        // The two round the picture's size to whole pixels apart.
        EXPECT_LE(std::abs(theirs.width() - mine.width()), 1) << tex;
        EXPECT_LE(std::abs(theirs.height() - mine.height()), 1) << tex;
        const int width = std::min(mine.width(), theirs.width());
        const int height = std::min(mine.height(), theirs.height());
        int64_t inked = 0, different = 0;
        for (int y = 0; y < height; ++y) {
            const uchar* a = mine.constScanLine(y);
            const uchar* b = theirs.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                if (a[x] < 128 || b[x] < 128)
                    ++inked;
                if (std::abs(int(a[x]) - int(b[x])) > 128 && !nearby(mine, theirs, x, y) && !nearby(theirs, mine, x, y))
                    ++different;
            }
        }
        EXPECT_GT(inked, 50) << tex << ": nothing drawn";
        EXPECT_LE(double(different), 0.03 * double(inked)) << tex << ": " << different << " of " << inked;
    }
}
