#include "app/app_util/rich_text/delta.h"
#include "app/app_util/rich_text/editor_embeds.h"

#include <gtest/gtest.h>

namespace delta_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;

TEST(Delta, PushSkipsEmptyTextsAndMergesEqualRuns)
{
    const QVariantMap bold{{u"bold"_s, true}};
    Delta d;
    d.insert(u"a"_s).insert(QString()).insert(u"b"_s).insert(u"c"_s, bold).insert(u"d"_s, bold);
    d.insert(Embed{u"image"_s, u"x.png"_s}).insert(u"e"_s);
    ASSERT_EQ(d.ops().size(), 4);
    EXPECT_EQ(d.ops()[0].text(), u"ab"_s);
    EXPECT_EQ(d.ops()[1].text(), u"cd"_s);
    EXPECT_TRUE(d.ops()[2].isEmbed());

    Delta tail;
    tail.insert(u"f"_s).insert(u"\n"_s, {{u"header"_s, 1}});
    d.concat(tail);
    ASSERT_EQ(d.ops().size(), 5);
    EXPECT_EQ(d.ops()[3].text(), u"ef"_s);
}

TEST(Delta, PlainTextAndLengthCountUtf16WithOnePositionPerEmbed)
{
    Delta d;
    d.insert(u"h\U0001F600"_s).insert(Embed{u"assignee"_s, QVariantMap{{u"name"_s, u"jdoe"_s}}}).insert(u"\n"_s);
    EXPECT_EQ(d.length(), 5);
    EXPECT_EQ(d.toPlainText(), u"h\U0001F600\uFFFC\n"_s);
}

TEST(Delta, JsonRoundTripKeepsEmbedsAndAttributes)
{
    const QByteArray json = R"([{"insert":"Hi "},{"insert":"you","attributes":{"bold":true,"color":"#FF505F79"}},)"
                            R"({"insert":{"assignee":{"accountId":"712020:d7","displayName":"Ann"}}},)"
                            R"({"attributes":{"bold":true}},)"
                            R"({"insert":{"image":"C:/p/cat.png"},"attributes":{"style":"width: 200.0; height: 200.0; "}},)"
                            R"({"insert":"\n","attributes":{"header":2}}])";
    const auto parsed = Delta::parse(json);
    ASSERT_TRUE(parsed.isRight()) << parsed.leftValue().toString().toStdString();
    const Delta d = parsed.rightValue();
    ASSERT_EQ(d.ops().size(), 5);
    EXPECT_EQ(d.ops()[2].embed().type, u"assignee"_s);
    EXPECT_EQ(d.ops()[2].embed().dataMap().value(u"accountId"_s), u"712020:d7"_s);
    EXPECT_EQ(d.ops()[4].attributes.value(u"header"_s).toInt(), 2);
    const auto again = Delta::parse(d.toJsonBytes());
    ASSERT_TRUE(again.isRight());
    EXPECT_EQ(again.rightValue(), d);
}

TEST(Delta, BadOperationsFailNamingThePlace)
{
    const QList<std::pair<QByteArray, QString>> cases = {
        {R"({"insert":"x"})", u"expected list"_s},
        {R"([{"insert":5}])", u"[0].insert"_s},
        {R"([{"insert":{"image":"a","video":"b"}}])", u"[0].insert: an embed holds exactly one entry"_s},
        {R"([{"insert":"x"},{"insert":"y","attributes":[1]}])", u"[1].attributes"_s},
    };
    for (const auto &[json, expected] : cases) {
        const auto parsed = Delta::parse(json);
        ASSERT_TRUE(parsed.isLeft()) << json.constData();
        EXPECT_TRUE(parsed.leftValue().toString().contains(expected)) << parsed.leftValue().toString().toStdString();
    }
}

TEST(EditorEmbeds, PlainTextFormsFollowTheAccountKind)
{
    const Embed mention{u"assignee"_s, QVariantMap{{u"accountId"_s, u"5b10"_s}, {u"name"_s, u"jdoe"_s}}};
    EXPECT_EQ(embedPlainText(mention, true), u"accountId:5b10"_s);
    EXPECT_EQ(embedPlainText(mention, false), u"jdoe"_s);
    EXPECT_EQ(embedPlainText(Embed{u"docx"_s, u"/tmp/a.pdf"_s}, true), u"/tmp/a.pdf"_s);
    EXPECT_EQ(embedPlainText(Embed{u"voice"_s, u"/tmp/v.aac"_s}, false), u"/tmp/v.aac"_s);
    EXPECT_EQ(embedPlainText(Embed{u"image"_s, u"x.png"_s}, false), u"\uFFFC"_s);
}

TEST(EditorEmbeds, ImageSourcesAreTestedInOrder)
{
    struct Case { QString source; ImageSourceKind kind; };
    const QList<Case> cases = {
        {u"abcd"_s, ImageSourceKind::Base64},
        {u"abc"_s, ImageSourceKind::File},
        {u"iVBORw0KGgo="_s, ImageSourceKind::Base64},
        {u"data:image/png;base64,iVBORw0KGgo="_s, ImageSourceKind::Base64},
        {u"HTTPS://site.example/a.png"_s, ImageSourceKind::Network},
        {u"  http://site.example/a.png  "_s, ImageSourceKind::Network},
        {u"ftp://site.example/a.png"_s, ImageSourceKind::File},
        {u"assets/Icons/pdf.png"_s, ImageSourceKind::Asset},
        {u"C:/pics/cat.png"_s, ImageSourceKind::File},
        {u"/home/u/cat.png"_s, ImageSourceKind::File},
    };
    for (const Case &c : cases)
        EXPECT_EQ(imageSourceKind(c.source), c.kind) << c.source.toStdString();
    EXPECT_FALSE(isBase64(QString()));
    EXPECT_EQ(base64Payload(u"data:image/png;base64,QUJD"_s), u"QUJD"_s);
}

TEST(EditorEmbeds, SizeStyleKeepsOtherDeclarationsAndPlaces)
{
    EXPECT_EQ(replaceStyleStringWithSize(QString(), 200, 200), u"width: 200.0; height: 200.0; "_s);
    EXPECT_EQ(replaceStyleStringWithSize(u"width: 10; alignment: topLeft"_s, 200, 12.5),
              u"width: 200.0; alignment: topLeft; height: 12.5; "_s);
    EXPECT_EQ(replaceStyleStringWithSize(u"height:1;junk;height: 2;margin : 0"_s, 0.1, 3),
              u"height: 3.0; margin: 0; width: 0.1; "_s);
}

} // namespace delta_test
