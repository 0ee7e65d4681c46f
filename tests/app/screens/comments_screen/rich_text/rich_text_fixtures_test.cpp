// The recorded Jira bodies: what each converter makes of them, and that an
// unchanged edit keeps them.

#include "app/screens/comments_screen/rich_text/html_to_delta.h"
#include "app/screens/comments_screen/rich_text/html_to_markdown.h"
#include "app/screens/comments_screen/rich_text/wiki_markup_converter.h"
#include "tests/support/jira_wiki_renderer.h"
#include "tests/support/rich_text_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;
using namespace orvane::test;

namespace {

std::string dump(const Delta &d) { return d.toJsonBytes().toStdString(); }
std::string str(const QString &s) { return s.toStdString(); }

} // namespace

class RichTextFixtures : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_fixtures = loadRichTextFixtures(); }
    static inline QList<RichTextFixture> s_fixtures;
};

TEST_F(RichTextFixtures, EveryFileNamesItsReferenceAndHoldsItsSections)
{
    ASSERT_GE(s_fixtures.size(), 10);
    for (const RichTextFixture &f : std::as_const(s_fixtures)) {
        EXPECT_FALSE(f.reference.isEmpty()) << f.file.toStdString();
        EXPECT_FALSE(f.site.baseUrl.isEmpty()) << f.file.toStdString();
        for (const auto *name : {"html", "delta", "resave", "markdown"})
            EXPECT_TRUE(f.has(QString::fromLatin1(name))) << f.file.toStdString() << " lacks " << name;
    }
}

TEST_F(RichTextFixtures, TheNotationRendererReproducesTheRecordedHtml)
{
    for (const RichTextFixture &f : std::as_const(s_fixtures)) {
        if (f.has(u"wiki"_s)) {
            EXPECT_EQ(str(renderJiraWiki(f.section(u"wiki"_s), f.site)), str(f.section(u"html"_s))) << f.file.toStdString();
        }
    }
}

TEST_F(RichTextFixtures, HtmlBecomesTheRecordedDocument)
{
    for (const RichTextFixture &f : std::as_const(s_fixtures)) {
        const auto expected = Delta::parse(f.section(u"delta"_s).toUtf8());
        ASSERT_TRUE(expected.isRight()) << f.file.toStdString() << ": " << expected.leftValue().toString().toStdString();
        const Delta actual = HtmlToDelta(f.context()).convert(f.section(u"html"_s));
        EXPECT_EQ(actual, expected.rightValue())
            << f.file.toStdString() << "\n  actual:   " << dump(actual) << "\n  expected: " << dump(expected.rightValue());
    }
}

TEST_F(RichTextFixtures, TheDocumentIsSavedAsTheRecordedMarkup)
{
    for (const RichTextFixture &f : std::as_const(s_fixtures)) {
        const auto delta = Delta::parse(f.section(u"delta"_s).toUtf8());
        ASSERT_TRUE(delta.isRight()) << f.file.toStdString();
        EXPECT_EQ(str(WikiMarkupConverter(f.context()).convert(delta.rightValue())), str(f.section(u"resave"_s)))
            << f.file.toStdString();
    }
}

TEST_F(RichTextFixtures, HtmlBecomesTheRecordedMarkdown)
{
    for (const RichTextFixture &f : std::as_const(s_fixtures))
        EXPECT_EQ(str(HtmlToMarkdown(f.context()).convert(f.section(u"html"_s))), str(f.section(u"markdown"_s)))
            << f.file.toStdString();
}

TEST_F(RichTextFixtures, AnUnchangedEditKeepsTheComment)
{
    for (const RichTextFixture &f : std::as_const(s_fixtures)) {
        const Delta original = HtmlToDelta(f.context()).convert(f.section(u"html"_s));
        const QString saved = WikiMarkupConverter(f.context()).convert(original);
        const Delta reread = HtmlToDelta(f.context()).convert(renderJiraWiki(saved, f.site));
        EXPECT_EQ(str(visibleText(reread, f.site.isCloud)), str(visibleText(original, f.site.isCloud))) << f.file.toStdString();
        EXPECT_EQ(characterMarks(reread), characterMarks(original)) << f.file.toStdString();
        // Saved once, the markup no longer changes.
        const QString resaved = WikiMarkupConverter(f.context()).convert(reread);
        const Delta third = HtmlToDelta(f.context()).convert(renderJiraWiki(resaved, f.site));
        EXPECT_EQ(str(WikiMarkupConverter(f.context()).convert(third)), str(resaved)) << f.file.toStdString();
    }
}
