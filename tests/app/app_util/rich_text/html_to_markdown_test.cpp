#include "app/app_util/rich_text/html_to_markdown.h"

#include "app/app_util/html/html_document.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace html_to_markdown_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;

namespace {

// Renders Markdown with a real CommonMark parser (tables and strike-through on).
QString renderMarkdown(const QString &markdown)
{
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser *parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    for (const char *name : {"table", "strikethrough"})
        cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
    const QByteArray bytes = markdown.toUtf8();
    cmark_parser_feed(parser, bytes.constData(), size_t(bytes.size()));
    cmark_node *doc = cmark_parser_finish(parser);
    char *html = cmark_render_html(doc, CMARK_OPT_DEFAULT, cmark_parser_get_syntax_extensions(parser));
    const QString out = QString::fromUtf8(html);
    free(html);
    cmark_node_free(doc);
    cmark_parser_free(parser);
    return out;
}

QString visible(const QString &html)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    return orvane::html::HtmlDocument::parse(html).body().textContent().replace(blanks, u" "_s).trimmed();
}

std::string htmlToMarkdownStr(const QString &s) { return s.toStdString(); }

} // namespace

TEST(HtmlToMarkdown, WritesCommonMarkBlocksAndInlines)
{
    struct Case { const char *name; QString html; QString markdown; };
    const QList<Case> cases = {
        {"empty", QString(), QString()},
        {"paragraphs collapse blanks", u"<p>a  \n b</p>\n<div>c</div>"_s, u"a b\n\nc"_s},
        {"marks keep edge blanks outside", u"<p>x<b> bold </b><i>it</i><del>gone</del><code>a`b</code></p>"_s,
         u"x **bold** *it*~~gone~~``a`b``"_s},
        {"hard break", u"<p>one<br>two<br></p>"_s, u"one\\\ntwo"_s},
        {"headings", u"<h2>T <em>x</em></h2>"_s, u"## T *x*"_s},
        {"ordered list with start", u"<ol start=\"3\"><li>c</li><li>d</li></ol>"_s, u"3. c\n4. d"_s},
        {"task items", u"<ul><li><input type=\"checkbox\" checked>done</li><li><input type=\"checkbox\">todo</li></ul>"_s,
         u"- [x] done\n- [ ] todo"_s},
        {"quote", u"<blockquote><p>a</p><p>b</p></blockquote>"_s, u"> a\n>\n> b"_s},
        {"fence longer than the code's backticks", u"<pre>a ``` b</pre>"_s, u"````\na ``` b\n````"_s},
        {"link with title and spaces", u"<p><a href=\"/a b\" title='say \"hi\"'>x</a></p>"_s,
         u"[x](<https://s.example/a b> \"say \\\"hi\\\"\")"_s},
        {"link without text is dropped", u"<p><a href=\"https://x\"></a>y</p>"_s, u"y"_s},
        {"table pads short rows", u"<table><tr><th>a</th><th>b</th></tr><tr><td>1|2</td></tr></table>"_s,
         u"| a | b |\n| --- | --- |\n| 1\\|2 |  |"_s},
        {"scripts leave nothing", u"<p>a<script>alert(1)</script></p>"_s, u"a"_s},
    };
    const HtmlToMarkdown converter(ConvertContext{false, u"https://s.example"_s});
    for (const Case &c : cases)
        EXPECT_EQ(htmlToMarkdownStr(converter.convert(c.html)), htmlToMarkdownStr(c.markdown)) << c.name;
}

TEST(HtmlToMarkdown, EscapedTextReadsBackAsTheSameText)
{
    const QStringList texts = {
        u"*stars* and _underscores_ and `ticks`"_s,
        u"# not a heading"_s,
        u"- not an item"_s,
        u"+ not either"_s,
        u"1. not numbered"_s,
        u"> no quote"_s,
        u"[not](a link) ![nor](an image)"_s,
        u"<b>not html</b> &amp; &copy; a&b"_s,
        u"back\\slash \\* ~~no strike~~ a|b"_s,
        u"=== under"_s,
    };
    const HtmlToMarkdown converter(ConvertContext{});
    for (const QString &text : texts) {
        const QString html = u"<p>"_s + orvane::html::escapeHtml(text) + u"</p>\n<table><tr><th>"_s
            + orvane::html::escapeHtml(text) + u"</th></tr></table>"_s;
        const QString markdown = converter.convert(html);
        EXPECT_EQ(htmlToMarkdownStr(visible(renderMarkdown(markdown))), htmlToMarkdownStr(visible(html))) << htmlToMarkdownStr(markdown);
    }
}

TEST(HtmlToMarkdown, StructureSurvivesACommonMarkParser)
{
    const QString html = u"<h1>Title</h1><ul><li>a<ul><li>b</li></ul></li></ul><ol><li>c</li></ol>"
                         "<pre class=\"code-java\">x &lt; 1</pre><table><tr><th>h</th></tr><tr><td>v</td></tr></table>"
                         "<p><del>s</del> <a href=\"https://x.example/p(1)\">l</a></p>"_s;
    const QString rendered = renderMarkdown(HtmlToMarkdown(ConvertContext{}).convert(html));
    for (const char *fragment : {"<h1>Title</h1>", "<li>a\n<ul>\n<li>b</li>", "<ol>\n<li>c</li>",
                                 "<code class=\"language-java\">x &lt; 1\n</code>", "<th>h</th>", "<td>v</td>",
                                 "<del>s</del>", "<a href=\"https://x.example/p(1)\">l</a>"})
        EXPECT_TRUE(rendered.contains(QString::fromUtf8(fragment))) << fragment << "\n" << htmlToMarkdownStr(rendered);
}

} // namespace html_to_markdown_test
