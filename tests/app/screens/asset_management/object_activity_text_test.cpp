// The texts of the object activity: ADF comment bodies as Markdown (each also
// rendered through the comments' renderer), the document a new comment is
// sent as (checked against the published ADF schema), the history
// sentences, and the relative and absolute times.

#include "app/app_util/time_ago.h"
#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_text.h"
#include "app/screens/comments_screen/markdown/markdown_document.h"
#include "tests/app/screens/asset_management/adf_check.h"
#include "tests/support/print_qstring.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace object_activity_text_test {

using namespace orvane;
using namespace orvane::asset_management::object_activity;
using namespace Qt::Literals::StringLiterals;

namespace {

QVariantList objectActivityTextBlocks(const char *json) { return QJsonDocument::fromJson(json).toVariant().toList(); }
QString html(const QString &markdown) { return markdown::MarkdownParser::toHtml(markdown::MarkdownParser::parse(markdown)); }

Activities history(std::optional<QString> attribute, std::optional<QString> oldValue, std::optional<QString> newValue)
{
    HistoryActivity h;
    h.affectedAttribute = std::move(attribute);
    h.oldValue = std::move(oldValue);
    h.newValue = std::move(newValue);
    Activities a;
    a.activityType = u"history"_s;
    a.activity = Activities::Activity(h);
    return a;
}

} // namespace

TEST(ObjectActivityTextTest, adfBlocksBecomeMarkdownThatTheRendererShows)
{
    struct Case {
        const char *name;
        const char *adf;
        QString markdown;
        QString renderedPart; // a piece of the renderer's HTML
    };
    const QList<Case> cases = {
        {"strong", R"([{"type":"paragraph","content":[{"type":"text","text":"Hello","marks":[{"type":"strong"}]}]}])",
         u"**Hello** \n"_s, u"<strong>Hello</strong>"_s},
        {"link with spaces",
         R"([{"type":"paragraph","content":[{"type":"text","text":" docs ","marks":[{"type":"link","attrs":{"href":"https://h.example"}}]}]}])",
         u"[docs](https://h.example) \n"_s, u"<a href=\"https://h.example\">docs</a>"_s},
        {"marks in order", R"([{"type":"paragraph","content":[{"type":"text","text":" x ","marks":[{"type":"em"},{"type":"strike"},{"type":"textColor","attrs":{"color":"#f00"}}]}]}])",
         u"~~_x_~~ \n"_s, u"<del><em>x</em></del>"_s},
        {"heading level 2", R"([{"type":"heading","attrs":{"level":2},"content":[{"type":"text","text":"Title"},{"type":"hardBreak"}]}])",
         u"\n## Title \n"_s, u"<h2>Title</h2>"_s},
        {"ordered list without order",
         R"([{"type":"orderedList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"one"}]}]},{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"two"}]}]}]}])",
         u" 1. one \n\n 2. two \n\n"_s, u"<li>\n<p>two</p>\n</li>"_s},
        {"ordered list from 3", R"([{"type":"orderedList","attrs":{"order":3},"content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"c"}]}]}]}])",
         u" 3. c \n\n"_s, u"<ol start=\"3\">"_s},
        {"code block without language", R"([{"type":"codeBlock","content":[{"type":"text","text":"a < b"}]}])",
         u"```\na < b\n```\n"_s, u"<pre><code>a &lt; b\n</code></pre>"_s},
        {"two paragraphs in one item",
         R"([{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"first"}]},{"type":"paragraph","content":[{"type":"text","text":"second"}]},{"type":"bulletList","content":[]}]}]}])",
         u" • first \nsecond \n\n"_s, u"<p>• first\nsecond</p>"_s},
        {"blockquote", R"([{"type":"blockquote","content":[{"type":"paragraph","content":[{"type":"text","text":"q"}]},{"type":"bulletList"}]}])",
         u"> q \n> \n"_s, u"<blockquote>"_s},
        {"dropped nodes and a paragraph without content",
         R"([{"type":"rule"},{"type":"panel","content":[{"type":"paragraph","content":[{"type":"text","text":"no"}]}]},{"type":"table"},{"type":"mediaSingle"},{"type":"paragraph"},{"type":"paragraph","content":[{"type":"mention","attrs":{"id":"1"}},{"type":"text","text":"kept"}]}])",
         u"\nkept \n"_s, u"<p>kept</p>"_s},
        {"raw HTML stays text", R"([{"type":"paragraph","content":[{"type":"text","text":"<img src=x onerror=alert(1)>"}]}])",
         u"<img src=x onerror=alert(1)> \n"_s, u"&lt;img src=x onerror=alert(1)&gt;"_s},
    };
    for (const Case &c : cases) {
        const QString md = parseDocContent(objectActivityTextBlocks(c.adf));
        EXPECT_EQ(md, c.markdown) << c.name;
        EXPECT_TRUE(html(md).contains(c.renderedPart)) << c.name << ": " << html(md).toStdString();
    }
    // Only a comment has a body.
    EXPECT_EQ(parseCommentActivity(history(u"A"_s, {}, u"x"_s)), QString());
}

TEST(ObjectActivityTextTest, theCommentDocumentIsValidAdf)
{
    if (!test::adfCheckInstalled())
        GTEST_SKIP() << "the ADF schema is not installed (scripts/node/node_modules): run scripts/setup";
    const QList<QByteArray> docs = {commentDocument(u"Moved to rack 4."_s).serialize(),
                                    commentDocument(u"two\nlines and ünïcödé 🚀"_s).serialize()};
    EXPECT_EQ(test::adfSchemaErrors(docs), QStringList());
    // The check itself catches a broken document (an empty text node).
    EXPECT_EQ(test::adfSchemaErrors({commentDocument(QString()).serialize()}).size(), 1);
}

TEST(ObjectActivityTextTest, historySentences)
{
    struct Case {
        Activities activity;
        QString text;
    };
    const QList<Case> cases = {
        {history(u"Owner"_s, u""_s, u"x"_s), u"\tadded Owner to this object\nNone → x"_s},
        {history(u"Owner"_s, std::nullopt, u"x"_s), u"\tadded Owner to this object"_s},
        {history(u"Status"_s, u"Open"_s, u"Closed"_s), u"\tupdated the Status attribute\nOpen → Closed"_s},
        {history(u"Status"_s, u"Open"_s, u""_s), u"\tupdated the Status attribute"_s},
        {history(std::nullopt, u""_s, u"photo.png"_s), u"\tadded  an attachment\nNone → photo.png"_s},
        {history(u""_s, std::nullopt, std::nullopt), u"\tcreated  this object"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseHistoryActivity(c.activity), c.text);
    Activities comment;
    comment.activityType = u"comment"_s;
    comment.activity = Activities::Activity(CommentActivity{});
    EXPECT_EQ(parseHistoryActivity(comment), QString());
}

TEST(ObjectActivityTextTest, relativeAndAbsoluteTimes)
{
    const QDateTime now = QDateTime::fromString(u"2024-05-02T12:00:00Z"_s, Qt::ISODate);
    EXPECT_EQ(calculateTimeAgo(now.addSecs(-59), now), u"Just now"_s);
    EXPECT_EQ(calculateTimeAgo(now.addSecs(-61 * 60), now), u"1 hour/s ago"_s);
    EXPECT_EQ(calculateTimeAgo(now.addSecs(-25 * 3600), now), u"1 day/s ago"_s);
    EXPECT_EQ(calculateTimeAgo(now.addSecs(3600), now), u"in 1 hour/s"_s); // ahead of now

    // Jira's offset without a colon reads like the ISO one.
    EXPECT_EQ(parseCreated(u"2024-05-02T09:15:30.120+0000"_s), parseCreated(u"2024-05-02T09:15:30.120Z"_s));
    EXPECT_TRUE(parseCreated(u"2024-05-02T09:15:30.120Z"_s).isValid());
    // The date and time form of the language, in the zone of the run (09:15 UTC is 1 May west of UTC-09:15).
    const QDateTime local = QDateTime::fromString(u"2024-05-02T09:15:30.120Z"_s, Qt::ISODateWithMs).toLocalTime();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(createdOnText(u"2024-05-02T09:15:30.120Z"_s, u": "_s, u"en"_s),
              u"Created on: %1/%2/2024 %3"_s.arg(local.date().month()).arg(local.date().day()).arg(english.toString(local.time(), QLocale::ShortFormat)));
    EXPECT_EQ(createdOnText(u"2024-05-02T09:15:30.120Z"_s, u": "_s, u"de"_s),
              u"Created on: %1.%2.2024 %3"_s.arg(local.date().day(), 2, 10, QChar(u'0'))
                  .arg(local.date().month(), 2, 10, QChar(u'0'))
                  .arg(local.time().toString(u"HH:mm"_s)));
    EXPECT_EQ(createdOnText(u"yesterday"_s, u" : "_s), u"Created on"_s);
}

} // namespace object_activity_text_test
