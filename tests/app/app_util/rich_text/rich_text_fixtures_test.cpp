// The recorded Jira bodies: what each converter makes of them, and that an
// unchanged edit keeps them.

#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/html_to_markdown.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"
#include "app/core_widgets/rich_text_editor/delta_edit.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "tests/support/jira_wiki_renderer.h"
#include "tests/support/rich_text_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextCursor>
#include <QSet>

#include <functional>
#include <vector>

namespace rich_text_fixtures_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;
using namespace orvane::test;

namespace {

std::string dump(const Delta &d) { return d.toJsonBytes().toStdString(); }
std::string richTextFixturesStr(const QString &s) { return s.toStdString(); }
std::string lines(const QStringList &l) { return l.join(u'\n').toStdString(); }

using Flavour = WikiMarkupConverter::Flavour;
const std::pair<Flavour, const char *> kFlavours[] = {{Flavour::Comment, "comment"}, {Flavour::Field, "field"}};

// What the editor's document cannot hold: a reader would see these change when
// a text is edited. Each is applied to the reader's view of the source before
// the comparison, and each must still show in some fixture. Nested and "-"
// lists, rules, panels, full-size pictures and monospaced phrases all pass
// through an edit now, so the list is empty; a loss found later goes here
// with its reason.
struct Loss {
    const char *name;
    std::function<QStringList(const QStringList &)> apply;
};
const std::vector<Loss> kLosses = {};

QStringList withoutLosses(QStringList view, QSet<QString> *seen)
{
    for (const Loss &loss : kLosses) {
        const QStringList next = loss.apply(view);
        if (next != view && seen)
            seen->insert(QString::fromLatin1(loss.name));
        view = next;
    }
    // Runs that a loss made alike read as one.
    static const QRegularExpression run(u"^\\S+ \\[[^\\]]*\\] "_s);
    QStringList out;
    for (const QString &line : std::as_const(view)) {
        const auto m = run.match(line);
        if (m.hasMatch() && !out.isEmpty() && out.last().startsWith(m.captured(0)))
            out.last() += line.mid(m.capturedLength());
        else
            out.append(line);
    }
    return out;
}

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
            EXPECT_EQ(richTextFixturesStr(renderJiraWiki(f.section(u"wiki"_s), f.site)), richTextFixturesStr(f.section(u"html"_s))) << f.file.toStdString();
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
        EXPECT_EQ(richTextFixturesStr(WikiMarkupConverter(f.context()).convert(delta.rightValue())), richTextFixturesStr(f.section(u"resave"_s)))
            << f.file.toStdString();
    }
}

TEST_F(RichTextFixtures, HtmlBecomesTheRecordedMarkdown)
{
    for (const RichTextFixture &f : std::as_const(s_fixtures))
        EXPECT_EQ(richTextFixturesStr(HtmlToMarkdown(f.context()).convert(f.section(u"html"_s))), richTextFixturesStr(f.section(u"markdown"_s)))
            << f.file.toStdString();
}

TEST_F(RichTextFixtures, AnEditKeepsWhatTheReaderSaw)
{
    ASSERT_TRUE(std::any_of(s_fixtures.cbegin(), s_fixtures.cend(), [](const auto &f) { return f.site.isCloud; }));
    ASSERT_TRUE(std::any_of(s_fixtures.cbegin(), s_fixtures.cend(), [](const auto &f) { return !f.site.isCloud; }));
    // HTML that no Jira site writes, read by the rules for pasted text.
    const QMap<QString, const char *> notJira = {
        {u"pasted_styles.txt"_s, "a color attribute outside font, which a browser does not draw, is read as a colour"},
    };
    QSet<QString> lossesSeen;
    for (const auto &[flavour, flavourName] : kFlavours) {
        for (const RichTextFixture &f : std::as_const(s_fixtures)) {
            if (notJira.contains(f.file))
                continue;
            const QString html = f.section(u"html"_s);
            const QStringList expected = withoutLosses(readerView(html), &lossesSeen);
            const QString saved = WikiMarkupConverter(f.context(), flavour).convert(HtmlToDelta(f.context()).convert(html));
            EXPECT_EQ(lines(readerView(renderJiraWiki(saved, f.site))), lines(expected))
                << f.file.toStdString() << " saved by the " << flavourName << " conversion as:\n" << richTextFixturesStr(saved);
        }
    }
    for (const Loss &loss : kLosses)
        EXPECT_TRUE(lossesSeen.contains(QString::fromLatin1(loss.name))) << "no fixture shows any more that " << loss.name;
}

// The comparison above sees each fault that once changed a saved text.
TEST_F(RichTextFixtures, TheReaderSeesTheFaultsOfASave)
{
    struct Fault {
        const char *file;
        const char *name;
        std::function<QString(QString)> spoil;   // applied to the markup saved
    };
    const Fault faults[] = {
        {"dc_escaped_markup.txt", "text saved unescaped", [](QString s) { return s.remove(u'\\'); }},
        {"cloud_noformat_code_quote.txt", "preformatted text saved as plain lines",
         [](QString s) { return s.remove(u"{noformat}"_s); }},
        {"dc_issue_links.txt", "a resolved issue's strike saved as the writer's",
         [](QString s) { return s.replace(u"ABC-2"_s, u"-ABC-2-"_s); }},
        {"dc_paragraphs.txt", "a mark lost", [](QString s) { return s.replace(u"*bold*"_s, u"bold"_s); }},
        {"cloud_escaped_entities_non_latin.txt", "a character changed",
         [](QString s) { return s.replace(u"\u043c\u0438\u0440"_s, u"\u043c\u0438p"_s); }},
    };
    for (const Fault &fault : faults) {
        const auto f = std::find_if(s_fixtures.cbegin(), s_fixtures.cend(),
                                    [&](const RichTextFixture &x) { return x.file == QLatin1String(fault.file); });
        ASSERT_NE(f, s_fixtures.cend()) << fault.file;
        const QString saved = WikiMarkupConverter(f->context()).convert(HtmlToDelta(f->context()).convert(f->section(u"html"_s)));
        const QString spoiled = fault.spoil(saved);
        ASSERT_NE(richTextFixturesStr(spoiled), richTextFixturesStr(saved)) << fault.name;
        EXPECT_NE(lines(readerView(renderJiraWiki(spoiled, f->site))), lines(withoutLosses(readerView(f->section(u"html"_s)), nullptr)))
            << fault.name;
    }
}

TEST_F(RichTextFixtures, AnUnchangedEditKeepsTheComment)
{
    for (const auto &[flavour, flavourName] : kFlavours) {
        for (const RichTextFixture &f : std::as_const(s_fixtures)) {
            const WikiMarkupConverter wiki(f.context(), flavour);
            const std::string where = f.file.toStdString() + " (" + flavourName + ")";
            const Delta original = HtmlToDelta(f.context()).convert(f.section(u"html"_s));
            const QString saved = wiki.convert(original);
            const Delta reread = HtmlToDelta(f.context()).convert(renderJiraWiki(saved, f.site));
            EXPECT_EQ(richTextFixturesStr(visibleText(reread, f.site.isCloud)), richTextFixturesStr(visibleText(original, f.site.isCloud))) << where;
            EXPECT_EQ(characterMarks(reread), characterMarks(original)) << where;
            // Saved once, the markup no longer changes.
            const QString resaved = wiki.convert(reread);
            const Delta third = HtmlToDelta(f.context()).convert(renderJiraWiki(resaved, f.site));
            EXPECT_EQ(richTextFixturesStr(wiki.convert(third)), richTextFixturesStr(resaved)) << where;
        }
    }
}

// Paragraphs and line breaks are content too (the reader view does not count
// them): a text saved unchanged keeps each one. Pictures and attachments set
// themselves apart with paragraphs of their own, so texts holding them are
// left to the comparisons above.
TEST_F(RichTextFixtures, AnUnchangedSaveKeepsEveryParagraphAndLineBreak)
{
    static const QRegularExpression paragraph(u"<p[ >]"_s);
    static const QRegularExpression lineBreak(u"<br ?/?>"_s);
    int compared = 0;
    for (const auto &[flavour, flavourName] : kFlavours) {
        for (const RichTextFixture &f : std::as_const(s_fixtures)) {
            const QString html = f.section(u"html"_s);
            if (!f.has(u"wiki"_s) || html.contains(u"<img"_s) || html.contains(u"attached"_s))
                continue;
            const QString saved = WikiMarkupConverter(f.context(), flavour).convert(HtmlToDelta(f.context()).convert(html));
            const QString again = renderJiraWiki(saved, f.site);
            EXPECT_EQ(again.count(paragraph), html.count(paragraph))
                << f.file.toStdString() << " (" << flavourName << ") saved as:\n" << richTextFixturesStr(saved);
            EXPECT_EQ(again.count(lineBreak), html.count(lineBreak))
                << f.file.toStdString() << " (" << flavourName << ") saved as:\n" << richTextFixturesStr(saved);
            ++compared;
        }
    }
    EXPECT_GE(compared, 20);
}

namespace {

qsizetype trailingLineFeeds(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == u'\n')
        ++n;
    return n;
}

// A word of the text that stands once in it and once in the markup, in a
// run that is no link or attachment name, so that changing it must change
// that one place of the markup only.
std::optional<std::pair<qsizetype, QString>> loneWord(const Delta &document, const QString &markup)
{
    const QString plain = document.toPlainText();
    static const QRegularExpression word(u"\\b[A-Za-z]{4,}\\b"_s);
    for (auto it = word.globalMatch(plain); it.hasNext();) {
        const auto m = it.next();
        const QRegularExpression same(u"\\b"_s + m.captured() + u"\\b"_s);
        auto count = [&same](const QString &text) {
            qsizetype n = 0;
            for (auto i = same.globalMatch(text); i.hasNext(); i.next())
                ++n;
            return n;
        };
        const QVariantMap marks = orvane::rich_text::editor::attributesAt(document, m.capturedStart());
        const bool named = marks.contains(u"link"_s) || marks.contains(u"videoData"_s) || marks.contains(u"file"_s);
        if (!named && count(plain) == 1 && count(markup) == 1)
            return std::pair{m.capturedStart(), m.captured()};
    }
    return std::nullopt;
}

} // namespace

// Each recorded text as a user meets it: read into the editor and saved
// without a change, it is saved as recorded and ends where the writer's text
// ended; typing one word over another changes that word of the markup and
// nothing else.
TEST_F(RichTextFixtures, TheEditorSavesAnUnchangedTextAsReadAndAnEditedWordAlone)
{
    int edited = 0;
    for (const auto &[flavour, flavourName] : kFlavours) {
        for (const RichTextFixture &f : std::as_const(s_fixtures)) {
            const std::string where = f.file.toStdString() + " (" + flavourName + ")";
            const WikiMarkupConverter wiki(f.context(), flavour);
            orvane::rich_text::editor::RichTextController editor;
            editor.setIsCloud(f.site.isCloud);
            editor.setDocument(HtmlToDelta(f.context()).convert(f.section(u"html"_s)));
            QCoreApplication::processEvents();
            const QString saved = wiki.convert(editor.document());
            if (flavour == Flavour::Comment) {
                EXPECT_EQ(richTextFixturesStr(saved), richTextFixturesStr(f.section(u"resave"_s))) << where;
            }
            const qsizetype written = f.has(u"wiki"_s) ? trailingLineFeeds(f.section(u"wiki"_s)) : 0;
            EXPECT_EQ(trailingLineFeeds(saved), written) << where << " saved as:\n" << richTextFixturesStr(saved);

            const auto word = loneWord(editor.document(), saved);
            if (!word)
                continue;
            QTextCursor cursor(editor.qtDocument());
            cursor.setPosition(int(word->first));
            cursor.setPosition(int(word->first + word->second.size()), QTextCursor::KeepAnchor);
            cursor.insertText(u"Zebra"_s);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QString expected = saved;
            expected.replace(QRegularExpression(u"\\b"_s + word->second + u"\\b"_s), u"Zebra"_s);
            EXPECT_EQ(richTextFixturesStr(wiki.convert(editor.document())), richTextFixturesStr(expected))
                << where << ": " << word->second.toStdString() << " typed over";
            ++edited;
        }
    }
    EXPECT_GE(edited, s_fixtures.size()) << "most texts hold a word to edit";
}

} // namespace rich_text_fixtures_test
