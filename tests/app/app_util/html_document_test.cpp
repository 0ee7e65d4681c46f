/*
 * Checks the HTML parser from outside: a test parses a string with HtmlDocument::parse, takes
 * body() and reads children, attributes, text or rewritten markup from the nodes it returns.
 * Selector queries start from the same body node, while decodeEntities is called on plain strings
 * without a document. The parsed document stays in a local variable while its nodes are read.
 */
#include "app/app_util/html/html_document.h"

#include <gtest/gtest.h>

namespace html_document_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::html;

TEST(HtmlDocument, ReadsElementsAttributesInSourceOrderAndDecodedText)
{
    const auto doc = HtmlDocument::parse(
        u"<p class='a  b' id=x data-z=\"1\" title=\"R&amp;D &#91;x&#93;\">caf&eacute; &lt;b&gt;<br/>end</p><!-- c -->"_s);
    const HtmlNode body = doc.body();
    ASSERT_TRUE(body);
    const auto kids = body.children();
    ASSERT_EQ(kids.size(), 2);
    EXPECT_EQ(kids[1].type(), HtmlNode::Type::Comment);
    const HtmlNode p = kids[0];
    EXPECT_EQ(p.tagName(), u"p"_s);
    const auto attrs = p.attributes();
    ASSERT_EQ(attrs.size(), 4);
    EXPECT_EQ(attrs[0].first, u"class"_s);
    EXPECT_EQ(attrs[2].first, u"data-z"_s);
    EXPECT_EQ(p.attribute(u"TITLE"), u"R&D [x]"_s);
    EXPECT_EQ(p.classList(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(p.children()[0].text(), u"café <b>"_s);
    EXPECT_EQ(p.textContent(), u"café <b>end"_s);
    // Output is normalised, not the source text: < and > are escaped again, é stays a plain
    // character, and <br/> comes back as <br>.
    EXPECT_EQ(p.innerHtml(), u"café &lt;b&gt;<br>end"_s);
    EXPECT_EQ(p.children()[1].parentElement(), p);
}

TEST(HtmlDocument, OuterHtmlEscapesAttributesAndKeepsUnknownTagNames)
{
    const auto doc = HtmlDocument::parse(u"<my-Tag a='say \"hi\" &amp; go'>x</my-Tag><img src=a>"_s);
    const auto kids = doc.body().children();
    ASSERT_EQ(kids.size(), 2);
    // The source quotes the value with single quotes; the output uses double ones, so the inner "
    // must turn into &quot;.
    EXPECT_EQ(kids[0].outerHtml(), u"<my-tag a=\"say &quot;hi&quot; &amp; go\">x</my-tag>"_s);
    EXPECT_EQ(kids[1].outerHtml(), u"<img src=\"a\">"_s);
}

TEST(HtmlDocument, SelectorsMatchTagClassIdAttributeAndDescendants)
{
    const auto doc = HtmlDocument::parse(
        u"<div id=top class='panel code'><ul><li><input type=\"checkbox\" checked> a</li>"
        "<li><input type=text>b</li></ul></div><span class=code>s</span>"_s);
    const HtmlNode body = doc.body();
    struct Case { QString selector; int count; };
    // ".code" finds the div and the span, class order in "div.code.panel" does not matter, and the
    // unclosed "li[broken" matches nothing instead of failing.
    const QList<Case> cases = {
        {u"li"_s, 2},
        {u".code"_s, 2},
        {u"div.code.panel"_s, 1},
        {u"#top li"_s, 2},
        {u"span li"_s, 0},
        {u"input[type=\"checkbox\"]"_s, 1},
        {u"input[type='text']"_s, 1},
        {u"input[checked]"_s, 1},
        {u"[type]"_s, 2},
        {u"li[broken"_s, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(body.select(c.selector).size(), c.count) << c.selector.toStdString();
    EXPECT_EQ(body.selectFirst(u"li").textContent(), u" a"_s);
    EXPECT_TRUE(body.selectFirst(u"li").matches(u"div li"));
}

TEST(HtmlDocument, DecodesCharacterReferencesOnly)
{
    // Hex 41 is A and decimal 66 is B; an unknown name and real tags pass through unchanged.
    EXPECT_EQ(decodeEntities(u"a &amp; b &lt;i&gt; &#x41;&#66; &nbsp;&unknown; <b>"_s),
              u"a & b <i> AB \u00a0&unknown; <b>"_s);
    EXPECT_EQ(decodeEntities(u"\nplain"_s), u"\nplain"_s);
}

TEST(HtmlDocument, DeepNestingDoesNotExhaustTheStack)
{
    QString html;
    // The spans are left unclosed, so each one nests in the one before it, 3000 deep.
    for (int i = 0; i < 3000; ++i)
        html += u"<span>"_s;
    html += u"x"_s;
    const auto doc = HtmlDocument::parse(html);
    EXPECT_NO_FATAL_FAILURE((void)doc.body().textContent());
    EXPECT_NO_FATAL_FAILURE((void)doc.body().outerHtml());
    EXPECT_TRUE(doc.body().select(u"b").isEmpty());
}

} // namespace html_document_test
