#include "app/app_util/rich_text/html_to_delta.h"

#include <gtest/gtest.h>

namespace html_to_delta_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;

namespace {

Delta htmlToDeltaParse(const char *json)
{
    auto d = Delta::parse(QByteArray(json));
    if (d.isLeft())
        ADD_FAILURE() << d.leftValue().toString().toStdString();
    return d.isRight() ? d.rightValue() : Delta();
}

struct HtmlToDeltaCase {
    const char *name;
    bool cloud;
    QString html;
    const char *delta;
};

} // namespace

TEST(HtmlToDelta, ConvertsJiraHtmlTable)
{
    const QList<HtmlToDeltaCase> cases = {
        {"empty", false, QString(), R"([{"insert":"\n"}])"},
        {"text in the body is dropped", false, u"plain words"_s, R"([{"insert":"\n"}])"},
        {"paragraph", false, u"<p>abc</p>"_s, R"([{"insert":"abc\n"}])"},
        {"bold then plain", false, u"<p><b>a</b>b</p>"_s,
         R"([{"insert":"a","attributes":{"bold":true,"read-marks":"bold"}},{"insert":"b\n"}])"},
        {"styles are scoped", false, u"<p><strong><em>a</em>b</strong></p>"_s,
         R"([{"insert":"a","attributes":{"bold":true,"italic":true,"read-marks":"bold italic"}},{"insert":"b","attributes":{"bold":true,"read-marks":"bold"}},{"insert":"\n"}])"},
        {"quote sits on the line end", false, u"<blockquote><p>x</p></blockquote>"_s,
         R"([{"insert":"x"},{"insert":"\n","attributes":{"blockquote":true}}])"},
        {"heading", false, u"<h2><a name=\"T\"></a><strong>T</strong></h2><h1>U</h1>"_s,
         R"([{"insert":"T","attributes":{"bold":true,"read-marks":"bold"}},{"insert":"\n","attributes":{"header":2,"heading-read":true}},{"insert":"U"},{"insert":"\n","attributes":{"header":1,"heading-read":true}}])"},
        {"br in an item is a blank, in a paragraph a line end", false,
         u"<ul><li>a<br/>b</li></ul><p>c<br/>d</p>"_s,
         R"([{"insert":"a b"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"c\nd\n"}])"},
        {"checkbox item", false, u"<ul><li><input type=\"checkbox\" checked> done</li><li><input type=\"checkbox\">open</li></ul>"_s,
         R"([{"insert":"done"},{"insert":"\n","attributes":{"list":"bullet","checked":true}},{"insert":"open"},{"insert":"\n","attributes":{"list":"bullet","checked":false}}])"},
        {"nested blocks end their lines", false, u"<div><div>a</div><p>b</p>c</div>"_s,
         R"([{"insert":"a\nb\nc\n"}])"},
        {"line feeds kept in pre only", false, u"<p>a\nb</p><div><pre>x\ny</pre></div>"_s,
         R"([{"insert":"ab\nx"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"y"},{"insert":"\n","attributes":{"code-block":true}}])"},
        {"preformatted text keeps blanks, empty lines and what Cloud drops elsewhere", true,
         u"<div class=\"preformatted panel\"><pre>  *a*  \n\n\tb rec.aac\n</pre></div>"_s,
         R"([{"insert":"  *a*  "},{"insert":"\n\n","attributes":{"code-block":true}},{"insert":"\tb rec.aac"},{"insert":"\n","attributes":{"code-block":true}}])"},
        {"any code class is code, and keeps its language", false,
         u"<div class=\"code panel\"><pre class=\"code-sql\">select <span class=\"code-keyword\">1</span>\nfrom t</pre></div>"_s,
         R"([{"insert":"select 1\nfrom t","attributes":{"code":true,"code-language":"sql"}},{"insert":"\n"}])"},
        {"inline monospace is the code mark, kept inline", false, u"<p>Run <tt>make</tt> and <code>ls</code></p>"_s,
         R"([{"insert":"Run "},{"insert":"make","attributes":{"code":true,"code-inline":true}},{"insert":" and "},{"insert":"ls","attributes":{"code":true,"code-inline":true}},{"insert":"\n"}])"},
        {"two paragraphs keep the empty line between them; one leading blank stays", false,
         u"<p>line one<br/>line two</p><p>new paragraph</p><p> <font color=\"#172b4d\">Sent</font></p>"_s,
         R"([{"insert":"line one\nline two\n\nnew paragraph\n\n "},{"insert":"Sent","attributes":{"color":"#172b4d"}},{"insert":"\n"}])"},
        {"a rule, a panel and an unknown macro are kept as their markup", false,
         u"<p>a</p><hr /><div class=\"panel\" style=\"border-style: dashed;border-width: 1px;\"><div class=\"panelHeader\"><b>T</b></div><div class=\"panelContent\"><p>in <b>x</b></p></div></div><div class=\"error\"><span class=\"error\">Unknown macro: {cheese}</span> </div>"_s,
         R"([{"insert":"a\n"},{"insert":{"markup":"----"}},{"insert":"\n"},{"insert":{"markup":"{panel:title=T|borderStyle=dashed}\nin *x*\n{panel}"}},{"insert":"\n"},{"insert":{"markup":"{cheese}"}},{"insert":"\n"}])"},
        {"a dash list", false, u"<ul class=\"alternate\" type=\"square\"><li>d</li></ul>"_s,
         R"([{"insert":"d"},{"insert":"\n","attributes":{"list":"dash"}}])"},
        {"named colour becomes hex", false, u"<p><font color=\"red\">r</font><font color=\"nonsense\">n</font></p>"_s,
         R"([{"insert":"r","attributes":{"color":"#ff0000"}},{"insert":"n\n"}])"},
        {"Cloud drops a voice file name", true, u"<p>rec.aac</p>"_s, R"([{"insert":"\n"}])"},
        {"Data Center keeps it", false, u"<p>rec.aac</p>"_s, R"([{"insert":"rec.aac\n"}])"},
        {"Cloud keeps a sentence that names one", true, u"<p>convert rec.aac to mp3</p>"_s,
         R"([{"insert":"convert rec.aac to mp3\n"}])"},
        {"Cloud video link gets the site address", true,
         u"<p><a href=\"/rest/api/3/attachment/content/1\" title=\"clip.mov attached to ABC-1\">clip.mov</a></p>"_s,
         R"([{"insert":"clip.mov","attributes":{"link":"https://s.example/rest/api/3/attachment/content/1","videoData":"clip.mov"}},{"insert":"\n"}])"},
        {"profile link", false,
         u"<p><a href=\"https://s.example/secure/ViewProfile.jspa?name=jdoe\" class=\"user-hover\">John &amp; Co</a></p>"_s,
         R"([{"insert":{"assignee":{"name":"jdoe","accountId":"","displayName":"John & Co"}}},{"insert":"\n"}])"},
        {"Cloud account id is percent-decoded", true,
         u"<p><a href=\"/secure/ViewProfile.jspa?accountId=712020%3Ad72c\">A</a></p>"_s,
         R"([{"insert":{"assignee":{"name":"","accountId":"712020:d72c","displayName":"A"}}},{"insert":"\n"}])"},
        {"empty external link", false, u"<p><a class=\"external-link\" href=\"https://x.example\"></a></p>"_s,
         R"([{"insert":"\n"}])"},
        {"other links keep their text", false,
         u"<p><a href=\"https://s.example/browse/ABC-1\" class=\"issue-link\">ABC-1</a> <a name=\"x\"></a></p>"_s,
         R"([{"insert":"ABC-1\n"}])"},
        // The strike and the title show the linked issue's state; the
        // writer's own marks around the link stay.
        {"a resolved issue's link is its plain key", false,
         u"<p><a href=\"https://s.example/browse/ABC-2\" title=\"Log attached to mail\" class=\"issue-link\" data-issue-key=\"ABC-2\"><del>ABC-2</del></a> <b><a href=\"https://s.example/browse/ABC-3\" class=\"issue-link\" data-issue-key=\"ABC-3\">ABC-3</a></b></p>"_s,
         R"([{"insert":"ABC-2 "},{"insert":"ABC-3","attributes":{"bold":true,"read-marks":"bold"}},{"insert":"\n"}])"},
        {"an issue link with a text of its own links by the key", true,
         u"<p><a href=\"https://s.example/browse/ABC-2\" class=\"issue-link\" data-issue-key=\"ABC-2\"><del>the fix</del></a></p>"_s,
         R"([{"insert":"the fix","attributes":{"link":"ABC-2"}},{"insert":"\n"}])"},
        {"marks inside an external link", false,
         u"<p><a class=\"external-link\" href=\"https://x.example\"><b>go</b> on</a></p>"_s,
         R"([{"insert":"go","attributes":{"bold":true,"link":"https://x.example","read-marks":"bold"}},{"insert":" on","attributes":{"link":"https://x.example"}},{"insert":"\n"}])"},
        // A picture from another address has no attachment name: it is kept
        // by its address (dropped, an edit of the text around it lost it).
        {"Data Center site attachment image and a picture from elsewhere", false,
         u"<p><img src=\"https://s.example/secure/attachment/10001/10001_my+cat.png\"><img src=\"https://elsewhere.example/x.png\"></p>"_s,
         R"([{"insert":{"image":"https://s.example/secure/attachment/10001/10001_my+cat.png"},"attributes":{"name":"my cat.png","style":"width: 200.0; height: 200.0; ","thumbnail":false}},{"insert":{"image":"https://elsewhere.example/x.png"},"attributes":{"style":"width: 200.0; height: 200.0; "}},{"insert":"\n"}])"},
        {"Cloud image without a name is kept by its address", true,
         u"<p><img src=\"https://s.example/x.png\"><img src=\"https://s.example/y.png\" data-attachment-name=\"y.png\"></p>"_s,
         R"([{"insert":{"image":"https://s.example/x.png"},"attributes":{"style":"width: 200.0; height: 200.0; "}},{"insert":{"image":"https://s.example/y.png"},"attributes":{"name":"y.png","style":"width: 200.0; height: 200.0; "}},{"insert":"\n"}])"},
        {"an attachment without a name is still left out", false,
         u"<p><img src=\"https://s.example/secure/thumbnail/10002/\"></p>"_s, R"([{"insert":"\n"}])"},
        // A table is one block the editor holds as its markup, each row a
        // line, each cell's content written as any other text.
        {"a table is kept as its markup", false,
         u"<p>x</p><div class='table-wrap'><table><tr><th>h</th><td>a<br/><b>b</b></td></tr><tr><td>c|d</td></tr></table></div><p>y</p>"_s,
         R"([{"insert":"x\n"},{"insert":{"markup":"||h|a *b*|\n|c\\|d|"}},{"insert":"\ny\n"}])"},
        {"top-level line break and nested lists", false,
         u"<br/><ol><li>one<ul><li>inner</li></ul></li><li>two</li></ol>"_s,
         R"([{"insert":"\none"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"inner"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}}])"},
        {"scripts and comments leave nothing", false, u"<p>a<!-- c --><script>x()</script></p>"_s,
         R"([{"insert":"a\n"}])"},
    };
    for (const HtmlToDeltaCase &c : cases) {
        const Delta actual = HtmlToDelta(ConvertContext{c.cloud, u"https://s.example"_s}).convert(c.html);
        EXPECT_EQ(actual, htmlToDeltaParse(c.delta)) << c.name << "\n  actual: " << actual.toJsonBytes().toStdString();
    }
}

TEST(HtmlToDelta, ReadsColoursFromStylesAndAttributes)
{
    struct Row { QString style; std::optional<QString> color; std::optional<QString> background; };
    const QList<Row> rows = {
        {u"color: rgb(255, 0, 0);"_s, u"#ff0000"_s, std::nullopt},
        {u"color:rgb(255, 0, 0);"_s, std::nullopt, std::nullopt},
        {u"color: #ff0000;"_s, std::nullopt, std::nullopt},
        {u"color: rgb(300, -1, 7);"_s, std::nullopt, std::nullopt},
        {u"color: rgb(300, 0, 0);"_s, u"#ff0000"_s, std::nullopt},
        {u"background-color: rgb(1, 2, 3); color: rgb(4, 5, 6);"_s, u"#040506"_s, u"#010203"_s},
        {u"background-color: rgb(1, 2, 3);"_s, std::nullopt, u"#010203"_s},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(HtmlToDelta::colorFromStyle(r.style), r.color) << r.style.toStdString();
        EXPECT_EQ(HtmlToDelta::backgroundColorFromStyle(r.style), r.background) << r.style.toStdString();
    }
    EXPECT_TRUE(HtmlToDelta::isHexColor(u"#F00"_s));
    EXPECT_TRUE(HtmlToDelta::isHexColor(u"#a1B2c3"_s));
    EXPECT_FALSE(HtmlToDelta::isHexColor(u"#abcd"_s));
    EXPECT_EQ(HtmlToDelta::emoticonText(u"https://s/images/icons/emoticons/thumbs_up.png?v=2"_s), u"(y)"_s);
    EXPECT_EQ(HtmlToDelta::emoticonText(u"unknown.png"_s), QString());
}

} // namespace html_to_delta_test
