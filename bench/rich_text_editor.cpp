// One keystroke in a 100 KB editor document: the document change turned back
// into delta operations, then the mention trigger run at the caret, as the
// editor does for every key typed.

#include "app/screens/comments_screen/bloc/assignee_bloc.h"
#include "app/screens/comments_screen/view/comment_tool_bar/editor/my_quill_editor_state.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace orvane::rich_text;
using namespace orvane::rich_text::editor;

namespace {

// About 100 KB: paragraphs with bold and linked runs, list items, headings and mentions.
Delta document()
{
    Delta d;
    const QVariantMap bold{{QStringLiteral("bold"), true}};
    const QVariantMap link{{QStringLiteral("link"), QStringLiteral("https://jira.example.org/browse/OPS-1")}};
    const QVariantMap bullet{{QStringLiteral("list"), QStringLiteral("bullet")}};
    const QVariantMap heading{{QStringLiteral("header"), 2}};
    const Embed mention{QStringLiteral("assignee"),
                        QVariantMap{{QStringLiteral("accountId"), QStringLiteral("5b10")},
                                    {QStringLiteral("displayName"), QStringLiteral("Mia")}}};
    for (int line = 0; d.length() < 100 * 1024; ++line) {
        d.insert(QStringLiteral("Plain words of line %1 with ").arg(line));
        d.insert(QStringLiteral("a bold run"), bold);
        d.insert(QStringLiteral(", a "));
        d.insert(QStringLiteral("link"), link);
        d.insert(QStringLiteral(" and a mention "));
        d.insert(mention);
        d.insert(QStringLiteral(" to close the line."));
        d.insert(QStringLiteral("\n"), line % 3 == 0 ? bullet : line % 7 == 0 ? heading : QVariantMap());
    }
    return d;
}

void BM_KeystrokeIn100KbDocument(benchmark::State &state)
{
    RichTextController controller;
    controller.setDocument(document());
    MyQuillEditorState editorState;
    editorState.setController(&controller);
    QTextCursor cursor(controller.qtDocument());
    const int middle = controller.documentLength() / 2;
    controller.updateSelection(middle, middle);
    int typed = 0;
    for (auto _ : state) {
        // Types a letter, then takes it back, so the document keeps its size.
        cursor.setPosition(middle);
        cursor.insertText(QStringLiteral("x"));
        cursor.setPosition(middle);
        cursor.setPosition(middle + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        ++typed;
    }
    benchmark::DoNotOptimize(controller.plainText().size());
    state.counters["documentChars"] = controller.documentLength();
    state.counters["keystrokes"] = typed;
}
BENCHMARK(BM_KeystrokeIn100KbDocument)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
