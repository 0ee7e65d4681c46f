// The view model built from Markdown: list numbers and task boxes, the
// whitespace rule, quotes kept verbatim, striped table rows and cell
// alignment, image sizes per scheme and where relative images load from,
// skipped empty links, link callbacks; the style sheet's equality, hash and
// merge; and the view controller that parses only on a real change.

#include "app/screens/comments_screen/markdown/markdown_builder.h"
#include "app/screens/comments_screen/markdown/markdown_view_controller.h"

#include "app/app_util/site_image_provider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace markdown_builder_test {

using namespace orvane;
using namespace orvane::markdown;
using namespace Qt::Literals::StringLiterals;
using Kind = MarkdownBlock::Kind;

namespace {

struct Built {
    QList<MarkdownBlock> blocks;
    QList<MarkdownLink> links;
};

Built build(const QString &markdown, MarkdownSite site = MarkdownSite::forAccount(u"https://jira.example.com"_s, false))
{
    Built out;
    const MarkdownStyleSheet sheet = MarkdownStyleSheet::fromTheme(MarkdownTheme::standard());
    MarkdownBuilder builder(
        [&](const QString &text, const QString &href, const QString &title) {
            const int id = int(out.links.size());
            out.links.append({id, text, href, title});
            return id;
        },
        sheet, site);
    out.blocks = builder.build(MarkdownParser::parse(markdown));
    return out;
}

// Every block of a kind, depth first.
void collect(const QList<MarkdownBlock> &blocks, Kind kind, QList<MarkdownBlock> &out)
{
    for (const auto &b : blocks) {
        if (b.kind == kind)
            out.append(b);
        collect(b.children, kind, out);
        for (const auto &row : b.rows)
            for (const auto &cell : row.cells)
                collect(cell.children, kind, out);
    }
}
QList<MarkdownBlock> all(const Built &b, Kind kind)
{
    QList<MarkdownBlock> out;
    collect(b.blocks, kind, out);
    return out;
}
QString plain(const MarkdownBlock &text)
{
    QString out;
    for (const auto &s : text.spans)
        out += s.text;
    return out;
}

} // namespace

TEST(MarkdownBuilder, listMarkersAndTaskBoxes)
{
    struct Case {
        QString markdown;
        QStringList markers;
    } cases[] = {
        {u"1. a\n2. b\n"_s, {u"1."_s, u"2."_s}},
        {u"3. a\n4. b\n"_s, {u"3."_s, u"4."_s}},
        {u"- a\n- b\n"_s, {u"\u2022"_s, u"\u2022"_s}},
    };
    for (const auto &c : cases) {
        QStringList markers;
        for (const auto &item : all(build(c.markdown), Kind::ListItem))
            markers << item.markerText;
        EXPECT_EQ(markers, c.markers) << c.markdown.toStdString();
    }
    const auto tasks = all(build(u"- [x] done\n- [ ] open\n"_s), Kind::ListItem);
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].marker, u"checkbox");
    EXPECT_TRUE(tasks[0].checked);
    EXPECT_FALSE(tasks[1].checked);
    EXPECT_EQ(plain(all(build(u"- [x] done\n"_s), Kind::Text).first()).trimmed(), u"done");
    EXPECT_EQ(tasks[0].markerWidth, 24.0 + 4.0);
}

TEST(MarkdownBuilder, whitespaceSpansAndQuotes)
{
    // One paragraph over two lines reads as one line; two paragraphs have a gap.
    const Built two = build(u"one\ntwo\n\nthree\n"_s);
    const auto texts = all(two, Kind::Text);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(plain(texts[0]), u"one two");
    ASSERT_EQ(two.blocks.size(), 3);
    EXPECT_EQ(two.blocks[1].kind, Kind::Gap);
    EXPECT_EQ(two.blocks[1].gap, 8.0);

    // A bold word and plain words: one text of two spans; like pieces merge.
    const auto mixed = all(build(u"**bold** plain *a*"_s), Kind::Text);
    ASSERT_EQ(mixed.size(), 1);
    ASSERT_EQ(mixed[0].spans.size(), 3);
    EXPECT_EQ(mixed[0].spans[1].text, u" plain ");
    const auto same = all(build(u"a `` ` `` b"_s.replace(u"``"_s, u""_s)), Kind::Text);
    ASSERT_FALSE(same.isEmpty());

    // Inside a quote the line breaks stay.
    const auto quoted = all(build(u"> one\n> two\n"_s), Kind::Text);
    ASSERT_EQ(quoted.size(), 1);
    EXPECT_EQ(plain(quoted[0]), u"one\ntwo");
    EXPECT_EQ(all(build(u"> q\n"_s), Kind::Quote).size(), 1);

    // Code keeps its blanks and loses one final line feed.
    const auto code = all(build(u"```\n  a  b\n\n```\n"_s), Kind::Code);
    ASSERT_EQ(code.size(), 1);
    EXPECT_EQ(code[0].text, u"  a  b\n");
    EXPECT_TRUE(build(QString()).blocks.isEmpty());
}

TEST(MarkdownBuilder, tablesStripeAndAlign)
{
    const auto tables = all(build(u"| A | B |\n|:-:|---|\n| 1 | |\n| 2 | x |\n| 3 | x |\n| 4 | x |\n"_s), Kind::Table);
    ASSERT_EQ(tables.size(), 1);
    const auto &rows = tables[0].rows;
    ASSERT_EQ(rows.size(), 5);
    QList<bool> striped;
    for (const auto &r : rows)
        striped << r.decorated;
    EXPECT_EQ(striped, (QList<bool>{false, false, true, false, true})); // the 2nd and 4th body rows
    EXPECT_EQ(rows[0].cells[0].align, MarkdownAlign::Center);             // ":-:"
    EXPECT_EQ(rows[0].cells[1].align, MarkdownAlign::Center);             // a header without: tableHeadAlign
    EXPECT_EQ(rows[1].cells[0].align, MarkdownAlign::Center);
    EXPECT_EQ(rows[1].cells[1].align, MarkdownAlign::Left); // a body cell without "align"
    EXPECT_EQ(rows[1].cells.size(), 2);                     // the empty cell is still a cell
}

TEST(MarkdownBuilder, imageSizesAndSources)
{
    const MarkdownSite dc = MarkdownSite::forAccount(u"https://jira.example.com/jira"_s, false);
    const MarkdownSite cloud = MarkdownSite::forAccount(u"https://acme.atlassian.net"_s, true);
    const QString png = QString::fromLatin1(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    struct Case {
        QString source;
        MarkdownSite site;
        std::optional<double> width;
        QString loads; // the URL the site provider is asked for; "data"/"" for the others
    } cases[] = {
        {u"https://x.example/a.png#200x100"_s, dc, std::nullopt, u"https://x.example/a.png"_s},
        {png + u"#200x100"_s, dc, 200.0, u"data"_s},
        {u"/secure/attachment/5/a#200x100"_s, dc, 200.0, u"https://jira.example.com/secure/attachment/5/a"_s},
        {u"/secure/attachment/5/a.png#wide"_s, dc, std::nullopt, u"https://jira.example.com/secure/attachment/5/a.png"_s},
        {u"/secure/attachment/5/a"_s, cloud, std::nullopt, u"https://acme.atlassian.net/secure/attachment/5/a"_s},
        {u"/secure/attachment/5/a.png"_s, cloud, std::nullopt, u"https://acme.atlassian.net/secure/attachment/5/a.png"_s},
        // A relative address names a file of the site on either kind of site,
        // whatever its ending: it is never read as a file of this computer.
        {u"images/icons/a.svg"_s, cloud, std::nullopt, u"https://acme.atlassian.net/images/icons/a.svg"_s},
        {u"thumb/b.jpg#40x30"_s, dc, 40.0, u"https://jira.example.com/jira/thumb/b.jpg"_s},
        {u"/home/user/secret.png"_s, dc, std::nullopt, u"https://jira.example.com/home/user/secret.png"_s},
        {u"file:///etc/passwd#20x20"_s, dc, std::nullopt, QString()},
        {u"C:/Users/me/a.png"_s, cloud, std::nullopt, QString()},
        {u"data:application/octet-stream;base64,AAAA"_s, dc, std::nullopt, QString()},
        {u"resource:../../etc/passwd"_s, dc, std::nullopt, QString()},
    };
    for (const auto &c : cases) {
        const MarkdownBlock image = MarkdownBuilder::buildImage(c.source, c.site);
        SCOPED_TRACE(c.source.left(60).toStdString());
        EXPECT_EQ(image.width, c.width);
        if (c.loads.isEmpty()) {
            EXPECT_TRUE(image.source.isEmpty());
        } else if (c.loads == u"data") {
            EXPECT_TRUE(image.source.startsWith(u"data:image/png;base64,"_s));
        } else {
            ASSERT_TRUE(image.source.startsWith(u"image://site/"_s));
            const auto request = SiteImageProvider::decodeId(image.source.mid(13));
            ASSERT_TRUE(request);
            EXPECT_EQ(request->url.toString(), c.loads);
        }
    }
    const MarkdownBlock text = MarkdownBuilder::buildImage(u"data:text/plain;base64,aGk="_s, dc);
    EXPECT_EQ(text.kind, Kind::DataText);
    EXPECT_EQ(text.text, u"hi");
}

TEST(MarkdownBuilder, linksReportTextHrefAndTitle)
{
    const Built b = build(u"see [site](https://x.example \"Home\") and [plain](https://y.example) "
                          "[![logo](https://x.example/l.png)](https://z.example)"_s);
    ASSERT_EQ(b.links.size(), 3);
    EXPECT_EQ(b.links[0], (MarkdownLink{0, u"site"_s, u"https://x.example"_s, u"Home"_s}));
    EXPECT_EQ(b.links[1].title, QString());
    EXPECT_EQ(b.links[2].text, u"logo"); // an image's alt stands for it
    const auto images = all(b, Kind::Image);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].linkId, 2);
    const auto texts = all(b, Kind::Text);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts[0].spans[1].linkId, 0);

    // A link with nothing in it and no alt is left out with its content.
    MarkdownNode p = MarkdownNode::element(u"p"_s);
    MarkdownNode empty = MarkdownNode::element(u"a"_s);
    empty.attributes.append({u"href"_s, u"https://q"_s});
    p.children->append(empty);
    p.children->append(MarkdownNode::textNode(u"after"_s));
    int created = 0;
    MarkdownBuilder builder([&](const QString &, const QString &, const QString &) { return ++created; },
                            MarkdownStyleSheet::fromTheme(MarkdownTheme::standard()), {});
    const auto blocks = builder.build({p});
    EXPECT_EQ(created, 0);
    QList<MarkdownBlock> t;
    collect(blocks, Kind::Text, t);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(plain(t[0]), u"after");
}

TEST(MarkdownStyleSheet, equalityHashAndMerge)
{
    const MarkdownStyleSheet a = MarkdownStyleSheet::fromTheme(MarkdownTheme::standard());
    MarkdownStyleSheet b = a;
    b.rebuildTagStyles();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());

    // Sheets that differ only in their tag maps are equal, with equal hashes.
    MarkdownStyleSheet noMap = a;
    MarkdownStyleSheet changes;
    noMap = noMap.copyWith(changes);
    EXPECT_TRUE(a == noMap);
    EXPECT_EQ(a.hash(), noMap.hash());

    MarkdownStyleSheet other = a;
    other.blockSpacing = 9;
    EXPECT_FALSE(a == other);
    EXPECT_NE(a.hash(), other.hash());
    other = a;
    other.horizontalRuleDecoration->borderWidth = 1;
    EXPECT_FALSE(a == other);

    // Only the colour of p: the rest of p and every other element stay the theme's.
    MarkdownStyleSheet colourOnly;
    MarkdownTextStyle red;
    red.color = QColor(u"#ff0000"_s);
    colourOnly.p = red;
    const MarkdownStyleSheet merged = a.merge(colourOnly);
    EXPECT_EQ(merged.p->color, QColor(u"#ff0000"_s));
    EXPECT_EQ(merged.p->fontSize, a.p->fontSize);
    EXPECT_EQ(merged.h1, a.h1);
    EXPECT_EQ(merged.styleFor(u"li")->color, QColor(u"#ff0000"_s));
    EXPECT_FALSE(merged.styleFor(u"span").has_value());
}

TEST(MarkdownViewController, parsesOnlyWhenTheTextOrTheSheetChanges)
{
    MarkdownViewController view;
    QSignalSpy taps(&view, &MarkdownViewController::linkTapped);
    view.setText(u"[a](https://a.example)"_s);
    ASSERT_EQ(view.parseCount(), 1);
    const QList<int> ids = view.links().keys();
    ASSERT_EQ(ids.size(), 1);

    // An equal rebuild: same blocks, same link ids.
    view.setStyleSheet({});
    view.setText(u"[a](https://a.example)"_s);
    view.setStyleSheet(QVariantMap{{u"blockSpacing"_s, 8.0}}); // equal by value to the default
    EXPECT_EQ(view.parseCount(), 1);
    EXPECT_EQ(view.links().keys(), ids);
    view.activateLink(u"mdlink:"_s + QString::number(ids.first()));
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps[0], (QVariantList{u"a"_s, u"https://a.example"_s, QString()}));

    // A changed text drops the old links before the new build.
    view.setText(u"[b](https://b.example)"_s);
    EXPECT_EQ(view.parseCount(), 2);
    EXPECT_FALSE(view.links().contains(ids.first()));
    view.activateLink(u"mdlink:"_s + QString::number(ids.first()));
    EXPECT_EQ(taps.size(), 1);
    view.setSheetName(u"comment"_s);
    EXPECT_EQ(view.parseCount(), 3);
}

} // namespace markdown_builder_test
