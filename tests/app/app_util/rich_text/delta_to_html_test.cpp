#include "app/app_util/rich_text/delta_to_html.h"
#include "app/app_util/rich_text/html_to_markdown.h"

#include <gtest/gtest.h>

namespace delta_to_html_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;

namespace {

QVariantMap attrs(std::initializer_list<std::pair<QString, QVariant>> list)
{
    QVariantMap m;
    for (const auto &[k, v] : list)
        m.insert(k, v);
    return m;
}

std::string str(const QString &s) { return s.toStdString(); }

} // namespace

TEST(DeltaToHtml, WritesBlocksWithInlineStyles)
{
    struct Case { const char *name; Delta delta; QString html; };
    const QVariantMap bullet = attrs({{u"list"_s, u"bullet"_s}});
    const QList<Case> cases = {
        {"empty", Delta(), QString()},
        {"paragraphs and an empty line", Delta().insert(u"a <b> & c\n\nd"_s), u"<p>a &lt;b&gt; &amp; c</p><p><br></p><p>d</p>"_s},
        {"marks and colours", Delta().insert(u"x"_s, attrs({{u"bold"_s, true}, {u"italic"_s, true}, {u"color"_s, u"#FF505F79"_s},
                                                                {u"background"_s, u"#010203"_s}})).insert(u"\n"_s),
         u"<p><span style=\"color: #505f79; background-color: #010203;\"><em><strong>x</strong></em></span></p>"_s},
        {"link against the site", Delta().insert(u"f"_s, attrs({{u"link"_s, u"/secure/a?b=1&c=\"2\""_s}})).insert(u"\n"_s),
         u"<p><a href=\"https://s.example/secure/a?b=1&amp;c=&quot;2&quot;\" target=\"_blank\">f</a></p>"_s},
        {"one list per run of items",
         Delta().insert(u"a"_s).insert(u"\n"_s, bullet).insert(u"b"_s).insert(u"\n"_s, bullet)
             .insert(u"c"_s).insert(u"\n"_s, attrs({{u"list"_s, u"ordered"_s}})).insert(u"p\n"_s),
         u"<ul><li>a</li><li>b</li></ul><ol><li>c</li></ol><p>p</p>"_s},
        {"quote lines share one styled quote",
         Delta().insert(u"q1"_s).insert(u"\n"_s, attrs({{u"blockquote"_s, true}})).insert(u"q2"_s)
             .insert(u"\n"_s, attrs({{u"blockquote"_s, true}})),
         u"<blockquote style=\"border-left: 4px solid #ccc; margin: 5px 0; padding-left: 16px;\">q1<br>q2</blockquote>"_s},
        {"heading", Delta().insert(u"T"_s).insert(u"\n"_s, attrs({{u"header"_s, 2}})), u"<h2>T</h2>"_s},
        {"code block", Delta().insert(u"intro "_s).insert(u"a < b\nc\n"_s, attrs({{u"code"_s, true}})).insert(u"\n"_s),
         u"<p>intro </p><pre style=\"background-color: #f4f5f7; padding: 8px; white-space: pre-wrap;\"><code>a &lt; b\nc</code></pre><p><br></p>"_s},
        {"preformatted lines are one block",
         Delta().insert(u"  a <b>"_s, attrs({{u"bold"_s, true}})).insert(u"\n\n"_s, attrs({{u"code-block"_s, true}}))
             .insert(u"c"_s).insert(u"\n"_s, attrs({{u"code-block"_s, true}})).insert(u"p\n"_s),
         u"<pre style=\"background-color: #f4f5f7; padding: 8px; white-space: pre-wrap;\"><code>  a &lt;b&gt;\n\nc</code></pre><p>p</p>"_s},
        {"image sized inline", Delta().insert(Embed{u"image"_s, u"/secure/attachment/1/1_c.png"_s},
                                              attrs({{u"name"_s, u"c.png"_s}, {u"style"_s, u"width: 120.0; height: 80.5; "_s}}))
                                   .insert(u"\n"_s),
         u"<p><img src=\"https://s.example/secure/attachment/1/1_c.png\" alt=\"c.png\" style=\"max-width: 100%; object-fit: contain; width: 120px; height: 80.5px;\"></p>"_s},
        {"mention and media", Delta().insert(Embed{u"assignee"_s, QVariantMap{{u"displayName"_s, u"Ann <A>"_s}}})
                                  .insert(Embed{u"docx"_s, u"C:/d/my%20notes.pdf"_s}).insert(u"\n"_s),
         u"<p><span style=\"font-weight: 600;\">@Ann &lt;A&gt;</span><a href=\"C:/d/my%20notes.pdf\" target=\"_blank\">my notes.pdf</a></p>"_s},
    };
    const DeltaToHtml converter(ConvertContext{false, u"https://s.example"_s});
    for (const Case &c : cases)
        EXPECT_EQ(str(converter.convert(c.delta)), str(c.html)) << c.name;
}

TEST(DeltaToHtml, ReachesMarkdownThroughTheHtml)
{
    const Delta d = Delta().insert(u"Fix "_s).insert(u"now"_s, attrs({{u"bold"_s, true}})).insert(u"\n"_s)
                        .insert(u"step *1*"_s).insert(u"\n"_s, attrs({{u"list"_s, u"ordered"_s}}));
    const ConvertContext context{true, u"https://s.example"_s};
    EXPECT_EQ(str(HtmlToMarkdown(context).convert(DeltaToHtml(context).convert(d))), "Fix **now**\n\n1. step \\*1\\*");
}

} // namespace delta_to_html_test
