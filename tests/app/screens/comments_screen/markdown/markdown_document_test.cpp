// The element tree of the Markdown parser against cmark-gfm's own HTML: on
// CommonMark's examples and on GitHub's table, strikethrough, autolink and
// task-list examples, the tree written out as HTML equals what cmark-gfm
// writes for the same text.

#include "app/screens/comments_screen/markdown/markdown_document.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace markdown_document_test {

using namespace Qt::Literals::StringLiterals;
using orvane::markdown::MarkdownNode;
using orvane::markdown::MarkdownParser;

namespace {

struct MarkdownDocumentExample {
    int number = 0;
    QString section;
    QString markdown;
};

// The examples of the CommonMark test text: a fence of 32 backticks and
// "example", the Markdown, a line ".", the HTML, the closing fence.
QList<MarkdownDocumentExample> commonMarkExamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString fence = QString(32, u'`');
    QList<MarkdownDocumentExample> out;
    QString section;
    int number = 0;
    enum { Outside, Markdown, Html } where = Outside;
    MarkdownDocumentExample current;
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (where == Outside) {
            if (line.startsWith(fence + u" example"_s)) {
                where = Markdown;
                current = MarkdownDocumentExample{++number, section, {}};
            } else if (line.startsWith(u'#')) {
                section = line.section(u' ', 1).trimmed();
            }
        } else if (where == Markdown) {
            if (line == u".")
                where = Html;
            else
                current.markdown += line.replace(u"\u2192"_s, u"\t"_s) + u'\n';
        } else if (line.startsWith(fence)) {
            out.append(current);
            where = Outside;
        }
    }
    return out;
}

// Tags of the elements the view builder knows; an example whose HTML holds
// any other tag (raw HTML) shows HTML this tree keeps as text.
bool usesOnlyBuilderTags(const QString &html)
{
    static const QSet<QString> known = {u"p"_s,  u"h1"_s,   u"h2"_s,   u"h3"_s,     u"h4"_s,    u"h5"_s,
                                        u"h6"_s, u"li"_s,   u"ul"_s,   u"ol"_s,     u"blockquote"_s, u"pre"_s,
                                        u"code"_s, u"hr"_s, u"br"_s,   u"em"_s,     u"strong"_s, u"del"_s,
                                        u"a"_s,  u"img"_s,  u"table"_s, u"thead"_s, u"tbody"_s, u"tr"_s,
                                        u"th"_s, u"td"_s,   u"input"_s};
    static const QRegularExpression tag(u"</?([A-Za-z][A-Za-z0-9-]*)"_s);
    for (auto it = tag.globalMatch(html); it.hasNext();)
        if (!known.contains(it.next().captured(1)))
            return false;
    return true;
}

} // namespace

TEST(MarkdownDocument, CommonMarkExamplesMatchTheParsersHtml)
{
    const QString path = (orvane::test::sourceDir() + QStringLiteral("/scripts/node/node_modules/commonmark-spec/spec.txt"));
    const auto examples = commonMarkExamples(path);
    if (examples.isEmpty())
        GTEST_SKIP() << "the CommonMark examples are not installed (scripts/node/node_modules): run scripts/setup";
    ASSERT_GT(examples.size(), 600); // the 0.29 text has 649

    int compared = 0;
    for (const auto &ex : examples) {
        if (ex.section == u"HTML blocks" || ex.section == u"Raw HTML")
            continue;
        const QString reference = MarkdownParser::referenceHtml(ex.markdown);
        if (!usesOnlyBuilderTags(reference) || MarkdownParser::containsRawHtml(ex.markdown))
            continue; // raw HTML is text in this tree
        ++compared;
        EXPECT_EQ(MarkdownParser::toHtml(MarkdownParser::parse(ex.markdown)).toStdString(), reference.toStdString())
            << "example " << ex.number << " (" << qPrintable(ex.section) << "):\n" << qPrintable(ex.markdown);
    }
    EXPECT_GT(compared, 500);
}

TEST(MarkdownDocument, GithubExtensionExamplesMatchTheParsersHtml)
{
    const QStringList examples = {
        // tables
        u"| foo | bar |\n| --- | --- |\n| baz | bim |\n"_s,
        u"| abc | defghi |\n:-: | -----------:\nbar | baz\n"_s,
        u"| f\\|oo  |\n| ------ |\n| b `\\|` az |\n| b **\\|** im |\n"_s,
        u"| abc | def |\n| --- | --- |\n| bar | baz |\n> bar\n"_s,
        u"| abc | def |\n| --- | --- |\n| bar | baz |\nbar\n\nbar\n"_s,
        u"| abc | def |\n| --- |\n| bar |\n"_s,
        u"| abc | def |\n| --- | --- |\n| bar |\n| bar | baz | boo |\n"_s,
        u"| abc | def |\n| --- | --- |\n"_s,
        u"| a | b | c |\n|:--|:-:|--:|\n| 1 | 2 | 3 |\n| 4 | 5 | 6 |\n| 7 | 8 | 9 |\n| | x | |\n"_s,
        // strikethrough
        u"~~Hi~~ Hello, ~there~ world!\n"_s,
        u"This ~~has a\n\nnew paragraph~~.\n"_s,
        u"This will ~~~not~~~ strike.\n"_s,
        // autolinks
        u"www.commonmark.org\n"_s,
        u"Visit www.commonmark.org/help for more information.\n"_s,
        u"Visit www.commonmark.org.\n\nVisit www.commonmark.org/a.b.\n"_s,
        u"www.google.com/search?q=Markup+(business)\n\nwww.google.com/search?q=(business))+ok\n"_s,
        u"www.google.com/search?q=commonmark&hl=en\n\nwww.google.com/search?q=commonmark&hl;\n"_s,
        u"http://commonmark.org\n\n(Visit https://encrypted.google.com/search?q=Markup+(business))\n"_s,
        u"foo@bar.baz\n\nhello@mail+xyz.example isn't valid, but hello+xyz@mail.example is.\n"_s,
        u"a.b-c_d@a.b\n\na.b-c_d@a.b.\n\na.b-c_d@a.b-\n\na.b-c_d@a.b_\n"_s,
        // task lists
        u"- [ ] foo\n- [x] bar\n"_s,
        u"- [x] foo\n  - [ ] bar\n  - [x] baz\n- [ ] bim\n"_s,
        u"1. [x] done\n2. [ ] open\n"_s,
        // footnotes
        u"Here is a note[^1].\n\n[^1]: The note.\n"_s,
    };
    for (const auto &markdown : examples) {
        const QString reference = MarkdownParser::referenceHtml(markdown);
        if (reference.contains(u"footnote"_s)) {
            // Footnotes: the reference and the note's text come through, as text.
            const auto nodes = MarkdownParser::parse(markdown);
            const QString html = MarkdownParser::toHtml(nodes);
            EXPECT_TRUE(html.contains(u"<sup>1</sup>"_s)) << qPrintable(html);
            EXPECT_TRUE(html.contains(u"The note."_s)) << qPrintable(html);
            continue;
        }
        EXPECT_EQ(MarkdownParser::toHtml(MarkdownParser::parse(markdown)).toStdString(), reference.toStdString())
            << qPrintable(markdown);
    }
}

TEST(MarkdownDocument, TreeShape)
{
    // A task item starts with its box; "start" only when not 1; soft breaks are "\n";
    // raw HTML is text; line ends of every kind.
    const auto nodes = MarkdownParser::parse(u"3. a\r\n4. b\r- [x] done\n\none\ntwo <b>x</b>\n"_s);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0].tag, u"ol");
    EXPECT_EQ(nodes[0].attribute(u"start"), u"3"_s);
    const auto &task = (*nodes[1].children)[0];
    ASSERT_EQ(task.tag, u"li");
    EXPECT_EQ((*task.children)[0].tag, u"input");
    EXPECT_TRUE((*task.children)[0].hasAttribute(u"checked"));
    EXPECT_FALSE((*task.children)[0].children.has_value());
    ASSERT_EQ(nodes[2].children->size(), 1);
    EXPECT_EQ((*nodes[2].children)[0].text, u"one\ntwo <b>x</b>");
    EXPECT_TRUE(MarkdownParser::parse(QString()).isEmpty());
}

} // namespace markdown_document_test
