// Each rich-text converter on a document of about 100 KB, made by repeating
// the recorded Jira bodies of the test fixtures.

#include "app/app_util/html/html_document.h"
#include "app/app_util/rich_text/delta_to_html.h"
#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/html_to_markdown.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

using namespace orvane::rich_text;

namespace {

constexpr qsizetype kDocumentSize = 100 * 1024;

const ConvertContext kContext{false, QStringLiteral("https://jira.example.org")};

// The html sections of the fixtures, repeated to the document size.
const QString &largeHtml()
{
    // Made once, on the first call. The benchmarks call it before their loops, so reading the
    // files is not timed.
    static const QString html = [] {
        QString one;
        const QDir dir(QStringLiteral(ORVANE_FIXTURES_DIR "/rich_text"));
        // Sorted by name, so the document does not depend on the order in which the file system
        // lists the files.
        for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // A section runs from its marker to the next line that starts with ===. The marker
            // with its line break is 9 characters: with the text abc as the section, start is 0,
            // end is 12 and mid(9, 3) returns abc.
            const qsizetype start = text.indexOf(QStringLiteral("=== html\n"));
            const qsizetype end = text.indexOf(QStringLiteral("\n=== "), start + 1);
            if (start >= 0 && end > start)
                one += text.mid(start + 9, end - start - 9) + QLatin1Char('\n');
        }
        QString out;
        // Whole copies are appended until the size is reached: 30 KB of fixtures give four copies,
        // 120 KB. With nothing read, the size could not grow, so the empty test ends the loop.
        while (!one.isEmpty() && out.size() < kDocumentSize)
            out += one;
        return out;
    }();
    return html;
}

const Delta &largeDelta()
{
    // The delta benchmarks get the same content as the html ones, converted once outside their
    // loops.
    static const Delta delta = HtmlToDelta(kContext).convert(largeHtml());
    return delta;
}

void HtmlParse(benchmark::State &state)
{
    const QString &html = largeHtml();
    for (auto _ : state) {
        auto doc = orvane::html::HtmlDocument::parse(html);
        benchmark::DoNotOptimize(doc.body().childCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size());
}

void HtmlToDeltaConvert(benchmark::State &state)
{
    const QString &html = largeHtml();
    const HtmlToDelta converter(kContext);
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.convert(html));
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size());
}

void DeltaToWikiMarkup(benchmark::State &state)
{
    const Delta &delta = largeDelta();
    const WikiMarkupConverter converter(kContext);
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.convert(delta));
    // The rate is given against the delta's JSON form, which is written once here, after the timed
    // loop.
    state.SetBytesProcessed(int64_t(state.iterations()) * delta.toJsonBytes().size());
}

void DeltaToHtmlConvert(benchmark::State &state)
{
    const Delta &delta = largeDelta();
    const DeltaToHtml converter(kContext);
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.convert(delta));
    state.SetBytesProcessed(int64_t(state.iterations()) * delta.toJsonBytes().size());
}

void HtmlToMarkdownConvert(benchmark::State &state)
{
    const QString &html = largeHtml();
    const HtmlToMarkdown converter(kContext);
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.convert(html));
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size());
}

} // namespace

BENCHMARK(HtmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlToDeltaConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(DeltaToWikiMarkup)->Unit(benchmark::kMillisecond);
BENCHMARK(DeltaToHtmlConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlToMarkdownConvert)->Unit(benchmark::kMillisecond);
// The main made here creates no Qt application object, so code measured in this program has to do
// without one.
BENCHMARK_MAIN();
