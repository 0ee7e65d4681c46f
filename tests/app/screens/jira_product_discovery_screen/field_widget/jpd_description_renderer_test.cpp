// The description renderer on small documents: what each node kind becomes,
// the mark rules, and a node that cannot be read leaving only itself out.

#include "app/screens/jira_product_discovery_screen/field_widget/description/jpd_description_renderer.h"

#include <QColor>
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace jpd_description_renderer_test {

using namespace orvane::jpd_screen;
using namespace Qt::Literals::StringLiterals;

namespace {

AdfRenderContext jpdDescriptionRendererContext()
{
    AdfRenderContext c;
    c.mediaHost = u"https://media.example"_s;
    c.localeName = u"en"_s;
    return c;
}

QVariantList jpdDescriptionRendererRender(const char *document) { return renderAdfText(QString::fromUtf8(document), jpdDescriptionRendererContext()); }

QString jpdDescriptionRendererDoc(const QString &content) { return u"{\"type\":\"doc\",\"version\":1,\"content\":["_s + content + u"]}"_s; }

QStringList types(const QVariantList &blocks)
{
    QStringList out;
    for (const QVariant &b : blocks)
        out << b.toMap().value(u"type"_s).toString();
    return out;
}

} // namespace

TEST(JpdDescriptionRendererTest, documentsWithoutContentShowNothing)
{
    EXPECT_TRUE(renderAdfText(std::nullopt, jpdDescriptionRendererContext()).isEmpty());
    EXPECT_TRUE(jpdDescriptionRendererRender(R"({"type":"doc","version":1})").isEmpty());
    EXPECT_TRUE(jpdDescriptionRendererRender(R"({"type":"doc","content":[]})").isEmpty());
    EXPECT_TRUE(jpdDescriptionRendererRender(R"([1,2])").isEmpty());
    EXPECT_TRUE(jpdDescriptionRendererRender("not json").isEmpty());
    // An empty paragraph is no empty line.
    EXPECT_TRUE(jpdDescriptionRendererRender(R"({"content":[{"type":"paragraph","content":[]}]})").isEmpty());
}

struct BlockCase {
    const char *name;
    const char *node;          // one top-level node
    const char *type;          // the block it gives; "" for none
    const char *key;           // a key of the block to check
    QVariant expected;
};

class JpdDescriptionBlockTest : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(JpdDescriptionBlockTest, rendersTheNode)
{
    const BlockCase &c = GetParam();
    const QVariantList blocks = renderAdfText(jpdDescriptionRendererDoc(QString::fromUtf8(c.node)), jpdDescriptionRendererContext());
    if (QByteArray(c.type).isEmpty()) {
        EXPECT_TRUE(blocks.isEmpty()) << types(blocks).join(u',').toStdString();
        return;
    }
    ASSERT_EQ(blocks.size(), 1);
    const QVariantMap block = blocks.first().toMap();
    EXPECT_EQ(block.value(u"type"_s).toString(), QString::fromUtf8(c.type));
    if (c.key) {
        EXPECT_EQ(block.value(QString::fromUtf8(c.key)), c.expected)
            << block.value(QString::fromUtf8(c.key)).toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, JpdDescriptionBlockTest,
    ::testing::Values(
        BlockCase{"dateFirstShowsOnlyTheDate",
                  R"({"type":"paragraph","content":[{"type":"date","attrs":{"timestamp":"1700000000000"}},{"type":"text","text":" later"}]})",
                  "date", nullptr, {}},
        BlockCase{"strongThenUnderlineIsPlain",
                  R"({"type":"paragraph","content":[{"type":"text","text":"a","marks":[{"type":"strong"},{"type":"underline"}]}]})",
                  "paragraph", "html", u"a"_s},
        BlockCase{"underlineThenStrongIsBold",
                  R"({"type":"paragraph","content":[{"type":"text","text":"a","marks":[{"type":"underline"},{"type":"strong"}]}]})",
                  "paragraph", "html", u"<span style=\"font-weight:700\">a</span>"_s},
        BlockCase{"theLastAlignmentWins",
                  R"({"type":"paragraph","marks":[{"type":"alignment","attrs":{"align":"center"}},{"type":"alignment","attrs":{"align":"end"}}],"content":[{"type":"text","text":"a"}]})",
                  "paragraph", "align", u"end"_s},
        BlockCase{"headingSevenIsFourteen",
                  R"({"type":"heading","attrs":{"level":7},"content":[{"type":"text","text":"T"}]})", "heading",
                  "size", 14},
        BlockCase{"headingTwo", R"({"type":"heading","attrs":{"level":2},"content":[{"type":"text","text":"T"}]})",
                  "heading", "size", 28},
        BlockCase{"aLevelThatIsNoWholeNumberShowsNothing",
                  R"({"type":"heading","attrs":{"level":2.5},"content":[{"type":"text","text":"T"}]})", "", nullptr, {}},
        BlockCase{"mediaWithoutSizeIsOneHundredSquare",
                  R"({"type":"mediaSingle","content":[{"type":"media","attrs":{"type":"file","id":"abc"}}]})", "media",
                  "width", 100.0},
        BlockCase{"mediaOfAFileComesFromTheMediaHost",
                  R"({"type":"mediaSingle","content":[{"type":"media","attrs":{"type":"file","id":"abc","width":40,"height":30}}]})",
                  "media", "url", u"https://media.example/file/abc/download"_s},
        BlockCase{"mediaOfAnotherTypeLoadsNothing",
                  R"({"type":"mediaSingle","content":[{"type":"media","attrs":{"type":"link","id":"abc"}}]})", "media",
                  "url", QString()},
        BlockCase{"tableIsUnsupported", R"({"type":"table"})", "unsupported", "text", u"Unsupported item type: table"_s},
        BlockCase{"aTimestampThatIsNoNumberShowsNothing",
                  R"({"type":"paragraph","content":[{"type":"date","attrs":{"timestamp":"abc"}}]})", "", nullptr, {}},
        BlockCase{"redIsOpaque",
                  R"({"type":"paragraph","content":[{"type":"text","text":"r","marks":[{"type":"textColor","attrs":{"color":"#ff0000"}}]}]})",
                  "paragraph", "html", u"<span style=\"color:#ff0000\">r</span>"_s},
        BlockCase{"aColourThatIsNoHexLeavesTheSpanOut",
                  R"({"type":"paragraph","content":[{"type":"text","text":"r","marks":[{"type":"textColor","attrs":{"color":"#zz0000"}}]},{"type":"text","text":"s"}]})",
                  "paragraph", "html", u"s"_s},
        BlockCase{"markupInTextIsEscaped",
                  R"({"type":"paragraph","content":[{"type":"text","text":"<b>x</b> & <img src=a>"}]})", "paragraph",
                  "html", u"&lt;b&gt;x&lt;/b&gt; &amp; &lt;img src=a&gt;"_s},
        BlockCase{"aPanelIsColouredByItsType",
                  R"({"type":"panel","attrs":{"panelType":"warning"},"content":[{"type":"paragraph","content":[{"type":"text","text":"w"}]}]})",
                  "panel", "color", QVariant(QColor::fromRgba(0xFFFFF3E0))},
        BlockCase{"aCodeBlockShowsItsFirstText",
                  R"({"type":"codeBlock","content":[{"type":"text","text":"x = 1"}]})", "codeBlock", "text", u"x = 1"_s},
        BlockCase{"anInlineCardAsksForTheKeyAfterTheLastSlash",
                  R"({"type":"paragraph","content":[{"type":"inlineCard","attrs":{"url":"https://s/browse/IDEA-4"}}]})",
                  "inlineCard", "key", u"IDEA-4"_s}),
    [](const ::testing::TestParamInfo<BlockCase> &info) { return std::string(info.param.name); });

TEST(JpdDescriptionRendererTest, aQuoteHoldsItsOwnBlocks)
{
    const QVariantList blocks = jpdDescriptionRendererRender(
        R"({"type":"doc","content":[{"type":"blockquote","content":[
            {"type":"paragraph","content":[{"type":"text","text":"Said ","marks":[{"type":"strong"}]},{"type":"text","text":"so"}]},
            {"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}]}]},
            {"type":"table"}]},
          {"type":"blockquote","content":[]}]})");
    ASSERT_EQ(types(blocks), (QStringList{u"quote"_s, u"quote"_s}));
    const QVariantList inner = blocks.at(0).toMap().value(u"blocks"_s).toList();
    EXPECT_EQ(types(inner), (QStringList{u"paragraph"_s, u"bulletList"_s, u"unsupported"_s}));
    EXPECT_EQ(inner.at(0).toMap().value(u"html"_s).toString().toStdString(), "<span style=\"font-weight:700\">Said </span>so");
    EXPECT_TRUE(blocks.at(1).toMap().value(u"blocks"_s).toList().isEmpty());
}

TEST(JpdDescriptionRendererTest, orderedListsCountFromOneWhateverTheirStart)
{
    const QVariantList blocks = jpdDescriptionRendererRender(R"({"content":[{"type":"orderedList","attrs":{"order":5},"content":[
        {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}]},
        {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"b"}]}]}]}]})");
    ASSERT_EQ(blocks.size(), 1);
    const QVariantList items = blocks.first().toMap().value(u"items"_s).toList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).toMap().value(u"marker"_s), u"1."_s);
    EXPECT_EQ(items.at(1).toMap().value(u"marker"_s), u"2."_s);
    EXPECT_EQ(items.at(1).toMap().value(u"html"_s), u"b"_s);
}

TEST(JpdDescriptionRendererTest, aFailingNodeLeavesOnlyItselfOut)
{
    const QVariantList blocks = jpdDescriptionRendererRender(R"({"content":[
        {"type":"paragraph","content":[{"type":"text","text":"before"}]},
        {"type":"codeBlock","content":[]},
        {"type":"paragraph","content":[{"type":"text","text":"after"}]},
        {"type":"layoutSection","content":[
            {"type":"layoutColumn","attrs":{"width":50},"content":[{"type":"heading","attrs":{"level":"x"}},{"type":"rule"}]},
            {"type":"layoutColumn","attrs":{"width":50},"content":[{"type":"rule"}]}]}]})");
    EXPECT_EQ(types(blocks), (QStringList{u"paragraph"_s, u"paragraph"_s, u"layout"_s}));
    const QVariantList columns = blocks.at(2).toMap().value(u"columns"_s).toList();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.at(0).toMap().value(u"flex"_s).toLongLong(), 50);
    EXPECT_EQ(types(columns.at(0).toMap().value(u"blocks"_s).toList()), QStringList{u"rule"_s});
}

TEST(JpdDescriptionRendererTest, theEpochIsTheFirstOfJanuaryEastOfGreenwich)
{
    const QVariantList blocks = jpdDescriptionRendererRender(R"({"content":[{"type":"paragraph","content":[{"type":"date","attrs":{"timestamp":"0"}}]}]})");
    ASSERT_EQ(blocks.size(), 1);
    const QString text = blocks.first().toMap().value(u"text"_s).toString();
    const bool west = QDateTime::fromMSecsSinceEpoch(0).date().year() == 1969;
    EXPECT_EQ(text, west ? u"December 31, 1969"_s : u"January 1, 1970"_s);
}

TEST(JpdDescriptionRendererTest, colourDigitsAreReadAsHexadecimal)
{
    EXPECT_EQ(adfTextColour(u"#ff0000"_s), 0xFFFF0000u);
    EXPECT_EQ(adfTextColour(u"#zz0000"_s), std::nullopt);
    EXPECT_EQ(adfTextColour(u"#"_s), std::nullopt);
    EXPECT_EQ(adfTextColour(u"#ff"_s), 0xFF0000FFu);
}

TEST(JpdDescriptionRendererTest, tasksAndDecisionsKeepTheirState)
{
    const QVariantList blocks = jpdDescriptionRendererRender(R"({"content":[
        {"type":"taskList","content":[{"type":"taskItem","attrs":{"state":"DONE"},"content":[{"type":"text","text":"t"}]},
                                      {"type":"taskItem","attrs":{"state":"TODO"},"content":[{"type":"text","text":"u"}]}]},
        {"type":"decisionList","content":[{"type":"decisionItem","attrs":{"state":"DECIDED"},"content":[{"type":"text","text":"d"}]}]}]})");
    ASSERT_EQ(types(blocks), (QStringList{u"taskList"_s, u"decisionList"_s}));
    const QVariantList tasks = blocks.at(0).toMap().value(u"items"_s).toList();
    EXPECT_TRUE(tasks.at(0).toMap().value(u"checked"_s).toBool());
    EXPECT_FALSE(tasks.at(1).toMap().value(u"checked"_s).toBool());
    EXPECT_EQ(tasks.at(1).toMap().value(u"html"_s), u"u"_s);
    EXPECT_TRUE(blocks.at(1).toMap().value(u"items"_s).toList().at(0).toMap().value(u"decided"_s).toBool());
}

} // namespace jpd_description_renderer_test
