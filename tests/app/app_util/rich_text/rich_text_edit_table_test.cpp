// Texts as the editor writes them, one row per mark and block and mixed:
// stored, rendered by a site (the notation renderer of the tests and the demo
// sites' own), read into the editor and saved without a change, each gives its
// markup back; typing one word over another changes that word alone. What the
// editor cannot show (a rule, a panel, a macro the site does not know) comes
// back as it was written.

#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/stored_form.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "tests/support/jira_wiki_renderer.h"
#include "tests/support/rich_text_fixture.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCursor>

namespace rich_text_edit_table_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;
using namespace orvane::test;

namespace {

std::string str(const QString &s) { return s.toStdString(); }

QVariantMap marks(std::initializer_list<std::pair<QString, QVariant>> list)
{
    QVariantMap m;
    for (const auto &[k, v] : list)
        m.insert(k, v);
    return m;
}

Embed mention(bool cloud)
{
    return Embed{embed_type::kMention,
                 QVariantMap{{u"accountId"_s, cloud ? u"712020:d72c"_s : QString()},
                             {u"name"_s, cloud ? QString() : u"jdoe"_s},
                             {u"displayName"_s, cloud ? u"Ann Lee"_s : u"John Doe"_s}}};
}

Embed picture(bool cloud, const QString &name)
{
    const QString id = name == u"cat.png"_s ? u"10002"_s : u"10003"_s;
    const QString source = cloud ? QString(u"https://s.example/secure/thumbnail/"_s + id + u'/' + name)
                                 : QString(u"https://s.example/secure/thumbnail/"_s + id + u"/_thumb_"_s + id + u".png"_s);
    return Embed{embed_type::kImage, source};
}

struct Row {
    const char *name;
    // The document the editor holds; empty for a row that starts from markup.
    std::function<Delta(bool cloud)> document;
    // The markup stored (what the editor writes for the document).
    std::function<QString(bool cloud)> markup;
    // A word of the text to type over (it stands once in the text and once in
    // the markup), or empty.
    QString word;
    // Whether the demo sites' renderer draws it as a site does (it has no
    // attachments, so pictures are drawn by the notation renderer only).
    bool demoSite = true;
    // A text written elsewhere in forms a rendering does not show (empty
    // lines between blocks, a block mark on a line of its own): the editor's
    // markup differs, and the save of an edit keeps the stored form around
    // the edited line. A description is also saved by the field editor.
    enum Stored { Any, FormsOnlyStored, DescriptionFormsOnlyStored };
    Stored stored = Any;
};

QString same(const char *markup) { return QString::fromUtf8(markup); }

const QList<Row> &rows()
{
    static const QList<Row> table = {
        {"bold", [](bool) { return Delta().insert(u"Fix "_s).insert(u"this"_s, marks({{u"bold"_s, true}})).insert(u" now\n"_s); },
         [](bool) { return same("Fix {*}{color:#172b4d}this{color}{*} now"); }, u"now"_s},
        {"italic", [](bool) { return Delta().insert(u"an "_s).insert(u"italic"_s, marks({{u"italic"_s, true}})).insert(u" word\n"_s); },
         [](bool) { return same("an {_}{color:#172b4d}italic{color}{_} word"); }, u"word"_s},
        {"underline", [](bool) { return Delta().insert(u"under"_s, marks({{u"underline"_s, true}})).insert(u" lined\n"_s); },
         [](bool) { return same("{+}{color:#172b4d}under{color}{+} lined"); }, u"lined"_s},
        {"strike", [](bool) { return Delta().insert(u"gone"_s, marks({{u"strike"_s, true}})).insert(u" away\n"_s); },
         [](bool) { return same("{-}{color:#172b4d}gone{color}{-} away"); }, u"away"_s},
        {"colour", [](bool) { return Delta().insert(u"red"_s, marks({{u"color"_s, u"#DEDE350B"_s}})).insert(u" alert\n"_s); },
         [](bool) { return same("{color:#de350b}red{color} alert"); }, u"alert"_s},
        {"inline code within a line",
         [](bool) { return Delta().insert(u"Run "_s).insert(u"make"_s, marks({{u"code"_s, true}})).insert(u" today\n"_s); },
         [](bool) { return same("Run {{make}} today"); }, u"today"_s},
        {"inline code with marks around it",
         [](bool) {
             return Delta().insert(u"Run "_s).insert(u"make all"_s, marks({{u"code"_s, true}})).insert(u" "_s)
                 .insert(u"now"_s, marks({{u"bold"_s, true}})).insert(u"\n"_s);
         },
         [](bool) { return same("Run {{make all}} {*}{color:#172b4d}now{color}{*}"); }, u"Run"_s},
        {"a line of code is a code block", [](bool) { return Delta().insert(u"make"_s, marks({{u"code"_s, true}})).insert(u"\n"_s); },
         [](bool) { return same("{code:java}make\n{code}"); }, u"make"_s},
        {"a code block keeps its language",
         [](bool) {
             return Delta().insert(u"print(1)\nexit()"_s, marks({{u"code"_s, true}, {u"code-language"_s, u"python"_s}}))
                 .insert(u"\n"_s);
         },
         [](bool) { return same("{code:python}print(1)\nexit()\n{code}"); }, u"exit"_s},
        {"link", [](bool) { return Delta().insert(u"see "_s).insert(u"docs"_s, marks({{u"link"_s, u"https://example.org/docs"_s}})).insert(u" first\n"_s); },
         [](bool) { return same("see [docs|https://example.org/docs] first"); }, u"first"_s},
        {"mention", [](bool cloud) { return Delta().insert(u"ask "_s).insert(mention(cloud)).insert(u" please\n"_s); },
         [](bool cloud) { return cloud ? same("ask [~accountId:712020:d72c] please") : same("ask [~jdoe] please"); }, u"please"_s},
        {"bullet list",
         [](bool) {
             return Delta().insert(u"first item"_s).insert(u"\n"_s, marks({{u"list"_s, u"bullet"_s}}))
                 .insert(u"second item"_s).insert(u"\n"_s, marks({{u"list"_s, u"bullet"_s}}));
         },
         [](bool) { return same("* first item\n* second item"); }, u"second"_s},
        {"numbered list with a nested bullet and a dash list",
         [](bool) {
             return Delta().insert(u"one"_s).insert(u"\n"_s, marks({{u"list"_s, u"ordered"_s}}))
                 .insert(u"inner"_s).insert(u"\n"_s, marks({{u"list"_s, u"bullet"_s}, {u"indent"_s, 1}}))
                 .insert(u"two"_s).insert(u"\n"_s, marks({{u"list"_s, u"ordered"_s}}))
                 .insert(u"dash"_s).insert(u"\n"_s, marks({{u"list"_s, u"dash"_s}}));
         },
         [](bool) { return same("# one\n#* inner\n# two\n- dash"); }, u"inner"_s},
        {"quote", [](bool) { return Delta().insert(u"wise words"_s).insert(u"\n"_s, marks({{u"blockquote"_s, true}})); },
         [](bool) { return same("{quote}wise words{quote}"); }, u"words"_s},
        {"headings",
         [](bool) {
             return Delta().insert(u"Title"_s).insert(u"\n"_s, marks({{u"header"_s, 1}}))
                 .insert(u"Part"_s).insert(u"\n"_s, marks({{u"header"_s, 3}})).insert(u"body text\n"_s);
         },
         [](bool) { return same("h1.{color:#172b4d}Title{color}\nh3.{color:#172b4d}Part{color}\nbody text"); }, u"body"_s},
        // A table is held as one block: the word typed over stands beside it.
        {"table",
         [](bool) {
             return Delta().insert(u"Counts\n"_s).insert(u"||Name||Count||"_s).insert(u"\n"_s, marks({{u"table"_s, true}}))
                 .insert(u"|apples|3|"_s).insert(u"\n"_s, marks({{u"table"_s, true}}));
         },
         [](bool) { return same("Counts\n||Name||Count||\n|apples|3|"); }, u"Counts"_s},
        {"pictures: a thumbnail and one at full size",
         [](bool cloud) {
             return Delta().insert(u"Look "_s)
                 .insert(picture(cloud, u"cat.png"_s), marks({{u"name"_s, u"cat.png"_s}}))
                 .insert(u" and "_s)
                 .insert(picture(cloud, u"photo.png"_s), marks({{u"name"_s, u"photo.png"_s}, {u"thumbnail"_s, false}}))
                 .insert(u"\n"_s);
         },
         [](bool) { return same("Look   !cat.png|thumbnail!   and   !photo.png!  "); }, u"Look"_s, false},
        {"every mark on one line",
         [](bool cloud) {
             return Delta().insert(u"Fix"_s, marks({{u"bold"_s, true}})).insert(u" "_s)
                 .insert(u"this"_s, marks({{u"italic"_s, true}, {u"underline"_s, true}})).insert(u" with "_s)
                 .insert(u"grep"_s, marks({{u"code"_s, true}})).insert(u", "_s)
                 .insert(u"green"_s, marks({{u"color"_s, u"#FF4CAF50"_s}, {u"strike"_s, true}})).insert(u" "_s)
                 .insert(u"here"_s, marks({{u"link"_s, u"https://example.org/h"_s}})).insert(u" for "_s)
                 .insert(mention(cloud)).insert(u" soon\n"_s);
         },
         [](bool cloud) -> QString {
             return u"{*}{color:#172b4d}Fix{color}{*} {+}{_}{color:#172b4d}this{color}{_}{+} with {{grep}}, "
                    u"{-}{color:#00875a}green{color}{-} [here|https://example.org/h] for "_s
                 + (cloud ? u"[~accountId:712020:d72c]"_s : u"[~jdoe]"_s) + u" soon"_s;
         },
         u"with"_s},
        {"across lines: paragraphs, a list between them, a signature",
         [](bool) {
             return Delta().insert(u"line one\nline two\n\nnew paragraph\n"_s)
                 .insert(u"point"_s).insert(u"\n"_s, marks({{u"list"_s, u"bullet"_s}}))
                 .insert(u"after the list\n\n "_s).insert(u"Sent from Orvane"_s, marks({{u"color"_s, u"#172b4d"_s}}))
                 .insert(u"\n"_s);
         },
         [](bool) {
             return same("line one\nline two\n\nnew paragraph\n* point\n\nafter the list\n\n {color:#172b4d}Sent from Orvane{color}");
         },
         u"paragraph"_s},
        {"the comment of the report, with its signature",
         [](bool) {
             return Delta().insert(u"Fix "_s).insert(u"this"_s, marks({{u"bold"_s, true}})).insert(u" now\n"_s)
                 .insert(u"first item"_s).insert(u"\n"_s, marks({{u"list"_s, u"bullet"_s}}))
                 .insert(u"second item"_s).insert(u"\n"_s, marks({{u"list"_s, u"bullet"_s}}))
                 .insert(u"Run "_s).insert(u"make"_s, marks({{u"code"_s, true}})).insert(u" today\n"_s);
         },
         [](bool) { return same("Fix {*}{color:#172b4d}this{color}{*} now\n* first item\n* second item\n\nRun {{make}} today"); },
         u"now"_s},
        // What the editor cannot show, written by others.
        {"a rule", nullptr, [](bool) { return same("above\n----\nbelow"); }, u"below"_s},
        {"a panel with a title", nullptr,
         [](bool) { return same("before\n{panel:title=Note|borderStyle=dashed}\ninside {*}{color:#172b4d}it{color}{*}\n{panel}\nafter"); },
         u"after"_s},
        {"a macro the site does not know", nullptr, [](bool) { return same("text\n{cheese}\nmore text"); }, u"more"_s},
        // Texts written elsewhere, and a text of characters the markup reads as marks.
        {"a comment written elsewhere: a short bold beside a table", nullptr,
         [](bool) { return same("Please check the *test card* first.\n||Step||Result||\n|Cart|OK|"); }, u"check"_s},
        {"a comment written elsewhere: a mention, a list with a bold run, code and a table", nullptr,
         [](bool cloud) -> QString {
             return (cloud ? u"Thanks [~accountId:712020:d72c]"_s : u"Thanks [~jdoe]"_s)
                 + u", the checkout steps:\n* open the cart\n* pay with the *test card*\n{code:java}\norder.pay(total);\n"
                   u"assert order.isPaid();\n{code}\n||Step||Result||\n|Cart|OK|\n|Payment|Fails|"_s;
         },
         u"checkout"_s, true, Row::FormsOnlyStored},
        {"a description written elsewhere: a numbered list and a table, empty lines between blocks", nullptr,
         [](bool) {
             return same("# Build the app\n# Run the checks\n\n||Step||Owner||\n|Build|Ann|\n\nNotes follow here\n\n"
                         "h2. Last part\n\nThe end");
         },
         u"Notes"_s, true, Row::DescriptionFormsOnlyStored},
        {"typed markup characters",
         [](bool) { return Delta().insert(u"a-b [x] {y} *z* _u_ ~tilde^ |pipe| end\n"_s); },
         [](bool) { return same("a-b \\[x\\] \\{y\\} \\*z\\* \\_u\\_ \\~tilde\\^ \\|pipe\\| end"); }, u"end"_s},
        {"a line break inside inline code",
         [](bool) { return Delta().insert(u"Run "_s).insert(u"make\u2028test"_s, marks({{u"code"_s, true}})).insert(u"\n"_s); },
         [](bool) { return same("Run {{make}}\n{{test}}"); }, u"Run"_s},
    };
    return table;
}

JiraSite site(bool cloud)
{
    JiraSite s;
    s.isCloud = cloud;
    s.baseUrl = u"https://s.example"_s;
    s.users = {{u"jdoe"_s, u"John Doe"_s}, {u"712020:d72c"_s, u"Ann Lee"_s}};
    s.attachments = {{u"cat.png"_s, u"10002/9f1c"_s}, {u"photo.png"_s, u"10003/77aa"_s}};
    s.issueKey = u"ABC-1"_s;
    return s;
}

// The demo sites' rendering of each text (renderedBody) and the document form
// of it (Cloud version 3): an exception there fails the run.
QStringList demoSiteRendering(const QStringList &texts, QString *error)
{
    QProcess python;
    python.setWorkingDirectory(sourceDir() + u"/tests/fake_jira"_s);
    const QString script = uR"(
import json, sys
import demo_state
users = {"jdoe": "John Doe", "712020:d72c": "Ann Lee"}
out = []
for text in json.load(sys.stdin):
    demo_state.to_doc(text)
    out.append(demo_state.rendered(text, users.get))
json.dump(out, sys.stdout)
)"_s;
    python.start(u"python3"_s, {u"-c"_s, script});
    python.write(QJsonDocument(QJsonArray::fromStringList(texts)).toJson());
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QStringList out;
    for (const auto &v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        out.append(v.toString());
    return out;
}

struct Edited {
    QString saved;
    QString afterEdit;
};

// Reads the rendered text into the editor, saves it unchanged, then types
// "Zebra" over the word and saves again.
Edited throughTheEditor(const QString &html, bool cloud, const QString &word,
                        WikiMarkupConverter::Flavour flavour = WikiMarkupConverter::Flavour::Comment)
{
    const ConvertContext context{cloud, u"https://s.example"_s};
    const WikiMarkupConverter wiki(context, flavour);
    orvane::rich_text::editor::RichTextController editor;
    editor.setIsCloud(cloud);
    editor.setDocument(HtmlToDelta(context).convert(html));
    QCoreApplication::processEvents();
    Edited out;
    out.saved = wiki.convert(editor.document());
    const QString plain = editor.plainText();
    const auto m = QRegularExpression(u"\\b"_s + word + u"\\b"_s).match(plain);
    if (word.isEmpty() || !m.hasMatch())
        return out;
    QTextCursor cursor(editor.qtDocument());
    cursor.setPosition(int(m.capturedStart()));
    cursor.setPosition(int(m.capturedEnd()), QTextCursor::KeepAnchor);
    cursor.insertText(u"Zebra"_s);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    out.afterEdit = wiki.convert(editor.document());
    return out;
}

QString withWord(const QString &markup, const QString &word)
{
    return QString(markup).replace(QRegularExpression(u"\\b"_s + word + u"\\b"_s), u"Zebra"_s);
}

} // namespace

TEST(RichTextEditTable, TheEditorWritesEachRowAsTheTableSays)
{
    for (const bool cloud : {false, true}) {
        const WikiMarkupConverter wiki(ConvertContext{cloud, u"https://s.example"_s});
        for (const Row &row : rows()) {
            if (row.document) {
                EXPECT_EQ(str(wiki.convert(row.document(cloud))), str(row.markup(cloud)))
                    << row.name << (cloud ? " (Cloud)" : " (Data Center)");
            }
        }
    }
}

TEST(RichTextEditTable, AStoredTextReadIntoTheEditorIsSavedAsItWasAndAnEditedWordAlone)
{
    for (const bool cloud : {false, true}) {
        QStringList texts;
        for (const Row &row : rows())
            texts.append(row.markup(cloud));
        QString error;
        const QStringList demo = demoSiteRendering(texts, &error);
        ASSERT_EQ(demo.size(), texts.size()) << "the demo sites' rendering failed: " << str(error);
        for (qsizetype i = 0; i < rows().size(); ++i) {
            const Row &row = rows()[i];
            const QString markup = texts[i];
            // The word stands once in the markup, so the edit has one place to go.
            ASSERT_EQ(markup.count(QRegularExpression(u"\\b"_s + row.word + u"\\b"_s)), 1) << row.name;
            struct Renderer {
                const char *name;
                QString html;
            };
            QList<Renderer> renderers = {{"notation renderer", renderJiraWiki(markup, site(cloud))}};
            if (row.demoSite)
                renderers.append({"demo site", demo[i]});
            for (const Renderer &r : renderers) {
                const std::string where = std::string(row.name) + (cloud ? " (Cloud, " : " (Data Center, ") + r.name
                    + ")\n" + str(r.html);
                const Edited edited = throughTheEditor(r.html, cloud, row.word);
                if (row.stored == Row::Any) {
                    EXPECT_EQ(str(edited.saved), str(markup)) << where;
                    EXPECT_EQ(str(edited.afterEdit), str(withWord(markup, row.word))) << where;
                }
                // Saved as the edit-comment screen saves: unchanged, the stored
                // text; edited, the stored text with the one word changed.
                EXPECT_EQ(str(keepStoredForm(markup, edited.saved, edited.saved)), str(markup)) << where;
                EXPECT_EQ(str(keepStoredForm(markup, edited.saved, edited.afterEdit)), str(withWord(markup, row.word)))
                    << where << "\nthe editor wrote:\n" << str(edited.afterEdit);
                if (row.stored == Row::DescriptionFormsOnlyStored) {
                    const Edited field = throughTheEditor(r.html, cloud, row.word, WikiMarkupConverter::Flavour::Field);
                    EXPECT_EQ(str(keepStoredForm(markup, field.saved, field.afterEdit)), str(withWord(markup, row.word)))
                        << where << " (field)\nthe editor wrote:\n" << str(field.afterEdit);
                }
            }
        }
    }
}

// A rich-text field (a description) writes lists and pictures its own way;
// what it writes comes back through an edit the same.
TEST(RichTextEditTable, AFieldsTextIsSavedAsItWasAndAnEditedWordAlone)
{
    for (const bool cloud : {false, true}) {
        const WikiMarkupConverter field(ConvertContext{cloud, u"https://s.example"_s}, WikiMarkupConverter::Flavour::Field);
        for (const Row &row : rows()) {
            if (!row.document)
                continue;
            const QString markup = field.convert(row.document(cloud));
            const std::string where = std::string(row.name) + (cloud ? " (Cloud)\n" : " (Data Center)\n") + str(markup);
            const Edited edited = throughTheEditor(renderJiraWiki(markup, site(cloud)), cloud, row.word,
                                                   WikiMarkupConverter::Flavour::Field);
            EXPECT_EQ(str(edited.saved), str(markup)) << where;
            if (markup.count(QRegularExpression(u"\\b"_s + row.word + u"\\b"_s)) == 1) {
                EXPECT_EQ(str(edited.afterEdit), str(withWord(markup, row.word))) << where;
            }
        }
    }
}

// The demo sites render whatever the converters write without failing: the
// fixtures' texts as the editor saves them, and the fuzz targets' seeds.
TEST(RichTextEditTable, TheDemoSitesRenderEveryTextTheConvertersWrite)
{
    QStringList texts;
    for (const RichTextFixture &f : loadRichTextFixtures()) {
        for (const auto flavour : {WikiMarkupConverter::Flavour::Comment, WikiMarkupConverter::Flavour::Field}) {
            const WikiMarkupConverter wiki(f.context(), flavour);
            texts.append(wiki.convert(HtmlToDelta(f.context()).convert(f.section(u"html"_s))));
            if (const auto delta = Delta::parse(f.section(u"delta"_s).toUtf8()); delta.isRight())
                texts.append(wiki.convert(delta.rightValue()));
        }
        if (f.has(u"wiki"_s))
            texts.append(f.section(u"wiki"_s));
        // The fuzz seeds are these sections, read as text too.
        texts.append(f.section(u"html"_s));
        texts.append(f.section(u"markdown"_s));
    }
    // Forms that once broke the rendering: a block opened within a line, one
    // never closed, marks left open.
    texts << u"Run {code:java}make\n{code} today"_s << u"{code:java}never closed"_s << u"{noformat}"_s
          << u"a {quote}b"_s << u"{panel:title=x"_s << u"|a|b"_s << u"{{"_s << u"\\"_s << u"{color:#fff}x"_s
          << u"* a\n** b\n*** c\n# d\n-- e"_s << u"[~]"_s << u"[~accountId:]"_s << u"!x.png|thumbnail"_s;
    QString error;
    const QStringList rendered = demoSiteRendering(texts, &error);
    EXPECT_EQ(rendered.size(), texts.size()) << str(error);
}

} // namespace rich_text_edit_table_test

namespace rich_text_edit_table_test {

// Characters the wiki markup reads as marks, typed as text: stored escaped,
// and every site's rendering of the stored text reads back as the characters
// typed (no backslash left in sight, no mark made of them).
TEST(RichTextEditTable, TypedMarkupCharactersAreStoredEscapedAndReadBackAsTyped)
{
    const QStringList typed = {
        u"a-b [x] {y} *z* _u_ ~tilde^ |pipe|"_s,
        u"*bold* _it_ +u+ -s- ^sup^ ~sub~ ??cite??"_s,
        u"[link|https://example.org] {color:red}x{color} {{mono}} {noformat}"_s,
        u"* not a list"_s,
        u"# not numbered"_s,
        u"- not a dash"_s,
        u"h1. not a heading"_s,
        u"bq. not a quote"_s,
        u"C:\\path\\to and a trailing \\"_s,
        u"!img.png! wow!"_s,
        u"a|b||c"_s,
        u"&amp; &lt; R&D"_s,
        u"snake_case and x_y_z and _lead trail_"_s,
        u"-- and --- and a-b-c"_s,
    };
    struct Stored {
        QString text;
        QString markup;
        bool cloud;
        WikiMarkupConverter::Flavour flavour;
    };
    QList<Stored> stored;
    for (const bool cloud : {false, true})
        for (const auto flavour : {WikiMarkupConverter::Flavour::Comment, WikiMarkupConverter::Flavour::Field})
            for (const QString &text : typed)
                stored.append({text, WikiMarkupConverter(ConvertContext{cloud, u"https://s.example"_s}, flavour)
                                         .convert(Delta().insert(text + u'\n')),
                               cloud, flavour});
    QStringList markups;
    for (const Stored &s : stored)
        markups.append(s.markup);
    QString error;
    const QStringList demo = demoSiteRendering(markups, &error);
    ASSERT_EQ(demo.size(), markups.size()) << "the demo sites' rendering failed: " << str(error);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const Stored &s = stored[i];
        const ConvertContext context{s.cloud, u"https://s.example"_s};
        const std::string where = str(s.text) + (s.cloud ? " (Cloud, " : " (Data Center, ")
            + (s.flavour == WikiMarkupConverter::Flavour::Field ? "field" : "comment") + ") stored as " + str(s.markup);
        EXPECT_NE(str(s.markup), str(s.text)) << where << ": nothing escaped";
        for (const auto &[name, html] : {std::pair<const char *, QString>{"demo site", demo[i]},
                                         std::pair<const char *, QString>{"notation renderer",
                                                                          renderJiraWiki(s.markup, site(s.cloud))}}) {
            const Delta read = HtmlToDelta(context).convert(html);
            EXPECT_EQ(str(read.toPlainText()), str(s.text + u'\n')) << where << ", " << name << ": " << str(html);
            for (const DeltaOp &op : read.ops()) {
                EXPECT_TRUE(op.attributes.isEmpty()) << where << ", " << name << ": a mark was made of the text";
            }
        }
    }
}

} // namespace rich_text_edit_table_test
