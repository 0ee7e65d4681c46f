// The rich-text field's write-back conversion: a 2,000-line editor document in
// its list form to wiki markup, as each write-back runs it on the UI thread.

#include "app/core_widgets/fields/widgets/field_wiki_markup.h"
#include "app/app_util/rich_text/delta.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::rich_text;

namespace {

// A multiple of eight, so each of the eight line kinds below occurs 250 times.
constexpr int kLines = 2000;

// Paragraphs with bold, italic, coloured and linked runs, bullet and numbered
// items, headings, quotes, mentions and attachment images, in turn.
const json::JsonValue &document()
{
    // Built once and kept, so the benchmark takes it before its loop and times the conversion
    // alone.
    static const json::JsonValue list = [] {
        Delta d;
        // In a delta a text run carries its own format, while the format of a whole line sits on
        // the line break that ends it. Bold, italic, color and link are used on runs here; list,
        // header and blockquote go on the line breaks.
        const QVariantMap bold{{QStringLiteral("bold"), true}};
        const QVariantMap italic{{QStringLiteral("italic"), true}};
        const QVariantMap red{{QStringLiteral("color"), QStringLiteral("#DEDE350B")}};
        const QVariantMap link{{QStringLiteral("link"), QStringLiteral("https://jira.example.org/browse/OPS-1")}};
        const QVariantMap bullet{{QStringLiteral("list"), QStringLiteral("bullet")}};
        const QVariantMap ordered{{QStringLiteral("list"), QStringLiteral("ordered")}};
        const QVariantMap heading{{QStringLiteral("header"), 2}};
        const QVariantMap quote{{QStringLiteral("blockquote"), true}};
        const Embed mention{QStringLiteral("assignee"),
                            QVariantMap{{QStringLiteral("accountId"), QStringLiteral("5b10ac8d82e05b22cc7d4ef5")},
                                        {QStringLiteral("name"), QStringLiteral("jdoe")},
                                        {QStringLiteral("displayName"), QStringLiteral("Jane Doe")}}};
        const Embed image{QStringLiteral("image"),
                          QStringLiteral("https://jira.example.org/secure/attachment/10010/10010_screen.png")};
        for (int i = 0; i < kLines; ++i) {
            switch (i % 8) {
            case 0:
                // The line break is part of the last run and has no format, which makes the line a
                // plain paragraph.
                d.insert(QStringLiteral("The printer on floor ")).insert(QString::number(i), bold)
                    .insert(QStringLiteral(" jams after ")).insert(QStringLiteral("every"), italic)
                    .insert(QStringLiteral(" tenth page.\n"));
                break;
            case 1: d.insert(QStringLiteral("Steps to reproduce")).insert(QStringLiteral("\n"), heading); break;
            case 2: d.insert(QStringLiteral("Open the tray ")).insert(QStringLiteral("slowly"), red).insert(QStringLiteral("\n"), ordered); break;
            case 3: d.insert(QStringLiteral("Print the test page")).insert(QStringLiteral("\n"), ordered); break;
            case 4: d.insert(QStringLiteral("Ask ")).insert(mention).insert(QStringLiteral(" about it")).insert(QStringLiteral("\n"), bullet); break;
            case 5: d.insert(QStringLiteral("See the ticket")).insert(QStringLiteral("ticket"), link).insert(QStringLiteral("\n")); break;
            case 6: d.insert(QStringLiteral("It worked last week.")).insert(QStringLiteral("\n"), quote); break;
            default: d.insert(image).insert(QStringLiteral("\n")); break;
            }
        }
        return d.toJson();
    }();
    return list;
}

void FieldDocumentToWikiMarkup(benchmark::State &state)
{
    const json::JsonValue &list = document();
    for (auto _ : state) {
        auto markup = fields::convertJsonToMarkdown(list);
        benchmark::DoNotOptimize(markup);
    }
    // Items are document lines, so the report shows lines per second: 100 passes count as 200,000.
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}

} // namespace

BENCHMARK(FieldDocumentToWikiMarkup)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
