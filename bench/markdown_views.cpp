// The Markdown view's work: a document of about 100 KB (the Markdown
// sections of the rich-text fixtures, repeated) parsed and built into the
// view model; and a thread of 200 comments taken from Jira's HTML through
// the comment view's split into parts and into view models.

#include "app/network/app_service/active_account.h"
#include "app/screens/comments_screen/markdown/markdown_builder.h"
#include "app/screens/comments_screen/view/comment_list_design_controller.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace orvane;
using namespace orvane::markdown;

namespace {

QString section(const QString &name)
{
    QString one;
    const QDir dir(QStringLiteral(ORVANE_FIXTURES_DIR "/rich_text"));
    for (const QString &file : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        const qsizetype start = text.indexOf(QStringLiteral("=== ") + name + QLatin1Char('\n'));
        if (start < 0)
            continue;
        const qsizetype from = start + name.size() + 5;
        const qsizetype end = text.indexOf(QStringLiteral("\n=== "), from);
        one += text.mid(from, end < 0 ? -1 : end - from) + QStringLiteral("\n\n");
    }
    return one;
}

QList<MarkdownBlock> buildViews(const QString &markdown, const MarkdownStyleSheet &sheet, const MarkdownSite &site)
{
    MarkdownBuilder builder([](const QString &, const QString &, const QString &) { return 0; }, sheet, site);
    return builder.build(MarkdownParser::parse(markdown));
}

void MarkdownDocumentToViews(benchmark::State &state)
{
    const QString one = section(QStringLiteral("markdown"));
    QString doc;
    while (!one.isEmpty() && doc.size() < 100 * 1024)
        doc += one;
    const auto sheet = MarkdownStyleSheet::fromTheme(MarkdownTheme::standard()).merge(MarkdownStyleSheet::commentSheet());
    const auto site = MarkdownSite::forAccount(QStringLiteral("https://jira.example.org"), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(toVariant(buildViews(doc, sheet, site), sheet));
    state.SetBytesProcessed(int64_t(state.iterations()) * doc.size());
}

void CommentThreadToViews(benchmark::State &state)
{
    const QString html = section(QStringLiteral("html"));
    const QStringList bodies = html.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    QStringList thread;
    for (int i = 0; i < 200 && !bodies.isEmpty(); ++i)
        thread << bodies[i % bodies.size()];
    network::ActiveAccount account;
    account.baseUrl = QStringLiteral("https://jira.example.org");
    const auto sheet = MarkdownStyleSheet::fromTheme(MarkdownTheme::standard()).merge(MarkdownStyleSheet::commentSheet());
    const auto site = MarkdownSite::forAccount(account.baseUrl, false);
    for (auto _ : state) {
        qsizetype views = 0;
        for (const QString &body : std::as_const(thread)) {
            for (const QVariant &part : comments::CommentListDesignController::processHtmlData(body, account)) {
                const QVariantMap p = part.toMap();
                if (p.value(QStringLiteral("kind")) == QLatin1String("markdown"))
                    views += toVariant(buildViews(p.value(QStringLiteral("text")).toString(), sheet, site), sheet).size();
                else
                    ++views;
            }
        }
        benchmark::DoNotOptimize(views);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * thread.size());
}

} // namespace

BENCHMARK(MarkdownDocumentToViews)->Unit(benchmark::kMillisecond);
BENCHMARK(CommentThreadToViews)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
