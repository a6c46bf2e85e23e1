// Typesetting equations warm: 200 TeX expressions (fractions, roots,
// scripts, matrices, large operators, Hebrew and Arabic \text) each made
// into the PDF an equation stores, through the program's one warm
// typesetter process: the request, MathJax, the answer read and checked,
// the SVG drawn as PDF by librsvg. The peer in the same run is MathJax's
// own tex2svg over the same 200 expressions in one warm Node process, its
// time taken inside that process (so it pays for no pipe and no drawing).
// Goal: within 1.3 times the peer, end to end to the drawn equation.

#include "structures/equations/VXEquationTypesetter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

#include <cstdio>

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_equation_typesetting";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// The fixture: 200 expressions, made from ten shapes with varying parts.
const QStringList& expressions()
{
    static const QStringList all = [] {
        const char* const shapes[] = {
            R"t(\frac{a_{%1}+b}{c^{%1}})t",
            R"t(\sqrt[%1]{x^2+y^2})t",
            R"t(\sum_{i=1}^{%1} i^2 = \frac{n(n+1)(2n+1)}{6})t",
            R"t(\int_0^{%1} e^{-x^2}\,dx)t",
            R"t(\begin{pmatrix}%1&0\\0&1\end{pmatrix})t",
            R"t(\text{שלום %1} = \text{سلام})t",
            R"t(\lim_{n\to\infty}\left(1+\frac{%1}{n}\right)^n)t",
            R"t(\prod_{k=1}^{%1}\binom{n}{k})t",
            R"t(f(x)=\begin{cases}%1 & x>0\\ -x & x\le 0\end{cases})t",
            R"t(\mathbb{R}^{%1}\to\mathcal{L}(V,W))t",
        };
        QStringList made;
        for (int i = 0; i < 20; ++i)
            for (const char* shape : shapes)
                made << QString::fromUtf8(shape).arg(i + 2);
        return made;
    }();
    return all;
}

void typesetAll(VXEquationTypesetter& typesetter, int* failed)
{
    int pending = 0;
    for (const QString& tex : expressions()) {
        ++pending;
        typesetter.typeset(tex, 12, [&](const VXTypesetEquation& result) {
            --pending;
            if (!result.ok())
                ++*failed;
        });
    }
    QDeadlineTimer deadline(120000);
    while (pending > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_TarsinTypesetterWarm(benchmark::State& state)
{
    application();
    VXEquationTypesetter typesetter;
    int failed = 0;
    typesetAll(typesetter, &failed);   // warm: the process started, MathJax loaded
    for (auto _ : state) {
        failed = 0;
        typesetAll(typesetter, &failed);
    }
    state.counters["equations"] = double(expressions().size());
    state.counters["failed"] = failed;
}
BENCHMARK(BM_TarsinTypesetterWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

// One Node process holding MathJax's own tex2svg: each line "go" makes it
// convert the 200 expressions and answer the milliseconds it took.
void BM_MathJaxTex2svgInNode(benchmark::State& state)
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
const doc = mathjax.document('', {InputJax: new TeX({packages: AllPackages}), OutputJax: new SVG({fontCache: 'local'})});
const all = JSON.parse(process.argv[2]);
const tex2svg = (tex) => adaptor.outerHTML(doc.convert(tex, {display: false}));
all.forEach(tex2svg);
require('readline').createInterface({input: process.stdin}).on('line', () => {
  const start = process.hrtime.bigint();
  all.forEach(tex2svg);
  console.log(Number(process.hrtime.bigint() - start) / 1e6);
});
)t");
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), script, modules,
                                        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(expressions())).toJson(QJsonDocument::Compact))});
    if (!node.waitForStarted(10000)) {
        state.SkipWithError("node did not start");
        return;
    }
    for (auto _ : state) {
        node.write("go\n");
        QByteArray line;
        while (!line.contains('\n') && node.waitForReadyRead(120000))
            line += node.readAllStandardOutput();
        state.SetIterationTime(line.trimmed().toDouble() / 1000);
    }
    node.closeWriteChannel();
    node.waitForFinished(5000);
    state.counters["equations"] = double(expressions().size());
}
BENCHMARK(BM_MathJaxTex2svgInNode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
