// The chat bubble's inline formatting and the issue text appended to prompts.

#include "app/screens/chat_with_ai_screen/bloc/chat_issue_text.h"
#include "app/screens/chat_with_ai_screen/view/chat_bubble_formatter.h"

#include <gtest/gtest.h>

namespace chat_bubble_formatter_test {

using namespace orvane;
using namespace orvane::chat_with_ai;
using namespace Qt::Literals::StringLiterals;

namespace {

QString inner(const QString &text)
{
    const QString html = ChatBubbleFormatter::formatText(text, u"No internet connection"_s);
    const QString open = u"<span style=\"white-space: pre-wrap;\">"_s;
    EXPECT_TRUE(html.startsWith(open) && html.endsWith(u"</span>"_s)) << html.toStdString();
    return html.mid(open.size(), html.size() - open.size() - 7);
}

TEST(ChatBubbleFormatterTest, turnsTheMarksIntoRichTextAndEscapesEverythingElse)
{
    struct Case {
        const char *name;
        QString text, expected;
    };
    const QList<Case> cases{
        {"bold, italic, underline", u"**b** *i* _u_"_s, u"<b>b</b> <i>i</i> <u>u</u>"_s},
        {"two stars alone are an empty italic", u"a ** b"_s, u"a <i></i> b"_s},
        {"underscores in a name", u"my_long_name"_s, u"my<u>long</u>name"_s},
        {"arithmetic", u"2 * 3 * 4"_s, u"2 <i> 3 </i> 4"_s},
        {"a link", u"see [docs](https://x.example/a?b=1&c=2) now"_s,
         u"see <a href=\"https://x.example/a?b=1&amp;c=2\"><span style=\"color:#2196f3;\">docs</span></a> now"_s},
        {"a bare address stays plain", u"https://x.example/a_b"_s, u"https://x.example/a_b"_s},
        {"a mark never spans a line break", u"*one\ntwo*"_s, u"*one<br/>two*"_s},
        {"marks do not nest", u"**a *b* c**"_s, u"<b>a *b* c</b>"_s},
        {"markup is text", u"<img src=\"https://evil.example/x.png\"> & **<b>**"_s,
         u"&lt;img src=&quot;https://evil.example/x.png&quot;&gt; &amp; <b>&lt;b&gt;</b>"_s},
        {"a link cannot break out of its attribute", u"[x](\"><img src=y>)"_s,
         u"<a href=\"&quot;&gt;&lt;img src=y&gt;\"><span style=\"color:#2196f3;\">x</span></a>"_s},
        {"a web-socket error in any case", u"Oops: websocket ERROR: 403"_s, u"No internet connection"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inner(c.text), c.expected) << c.name;
}

TEST(ChatBubbleFormatterTest, refusesLinksThatAreNoWebOrMailAddresses)
{
    const auto *f = ChatBubbleFormatter::instance();
    for (const QString &url : {u"javascript:alert(1)"_s, u"file:///etc/passwd"_s, u"data:text/html,x"_s,
                               u"not a url"_s, u""_s})
        EXPECT_FALSE(f->openLink(url)) << url.toStdString();
}

TEST(ChatIssueTextTest, writesThePlainMapForm)
{
    const auto value = json::JsonValue::parse(QByteArrayView(
        R"({"summary":"Printer \"jams\"","status":{"name":"Open","id":1},"labels":["a","b"],"x":null,"ok":true,"r":1.5,"w":2.0,"empty":{}})"));
    ASSERT_TRUE(value.isRight());
    EXPECT_EQ(plainMapText(value.rightValue().node()),
              u"{summary: Printer \"jams\", status: {name: Open, id: 1}, labels: [a, b], x: null, ok: true, r: 1.5, "
              "w: 2.0, empty: {}}"_s);
}

} // namespace

} // namespace chat_bubble_formatter_test
