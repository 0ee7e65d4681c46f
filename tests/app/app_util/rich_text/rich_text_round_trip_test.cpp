// Documents made of every mark and embed the editor writes: saved as wiki
// markup, rendered the way Jira renders it and read back, they keep their
// text and marks, and saving them again writes the same markup.

#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"
#include "tests/support/jira_wiki_renderer.h"
#include "tests/support/rich_text_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace rich_text_round_trip_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;
using namespace orvane::test;

namespace {

const QStringList kWords = {
    u"alpha"_s, u"beta"_s, u"x*y"_s, u"*star*"_s, u"_under_"_s, u"{curly}"_s, u"[square]"_s, u"a|b"_s,
    u"wow!"_s, u"!bang!"_s, u"e-mail"_s, u"--"_s, u"^up^"_s, u"~tilde~"_s, u"??cite??"_s, u"back\\slash"_s,
    u"&amp;"_s, u"R&D"_s, u"#tag"_s, u"h1."_s, u"bq."_s, u"<tag>"_s, u"\"q\""_s, u"\u00fcml"_s,
    u"\U0001F600"_s, u":)"_s, u"(y)"_s, u"color"_s, u"+plus+"_s, u"-minus-"_s, u"snake_case"_s, u"2*3"_s,
};
const QStringList kColours = {u"#FF505F79"_s, u"#DEDE350B"_s, u"#FF4CAF50"_s, u"#FF000000"_s, u"#ff0000"_s};

class Generator
{
public:
    Generator(bool cloud, unsigned seed) : m_cloud(cloud), m_random(seed) {}

    Delta document()
    {
        Delta d;
        const int lines = pick(1, 6);
        for (int l = 0; l < lines; ++l) {
            const int kind = pick(0, 4);   // plain, bullet, ordered, heading, quote
            const int runs = pick(1, 4);
            for (int r = 0; r < runs; ++r) {
                const int what = pick(0, 9);
                if (what == 0) {
                    d.insert(mention());
                } else if (what == 1) {
                    d.insert(Embed{u"image"_s, u"https://s.example/secure/thumbnail/10002/_thumb_10002.png"_s},
                             {{u"name"_s, u"cat.png"_s}, {u"style"_s, u"width: 200.0; height: 200.0; "_s}});
                } else if (what == 2 && kind <= 2) {
                    d.insert(Embed{u"docx"_s, u"C:/docs/plan%20v2.pdf"_s});
                } else {
                    // one after the other: the order of a call's arguments is the compiler's
                    const QString words = text();
                    d.insert(words, marks());
                }
                if (r + 1 < runs)
                    d.insert(u" "_s);
            }
            QVariantMap line;
            if (kind == 1)
                line.insert(u"list"_s, u"bullet"_s);
            else if (kind == 2)
                line.insert(u"list"_s, u"ordered"_s);
            else if (kind == 3)
                line.insert(u"header"_s, pick(1, 6));
            else if (kind == 4)
                line.insert(u"blockquote"_s, true);
            d.insert(u"\n"_s, line);
        }
        return d;
    }

    JiraSite site() const
    {
        JiraSite s;
        s.isCloud = m_cloud;
        s.baseUrl = u"https://s.example"_s;
        s.users = {{u"jdoe"_s, u"John Doe"_s}, {u"712020:d72c"_s, u"Ann Lee"_s}};
        s.attachments = {{u"cat.png"_s, u"10002/9f1c"_s}, {u"plan v2.pdf"_s, u"10010/77aa"_s}};
        s.issueKey = u"ABC-1"_s;
        return s;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    Embed mention()
    {
        return Embed{u"assignee"_s, QVariantMap{{u"accountId"_s, m_cloud ? u"712020:d72c"_s : QString()},
                                                 {u"name"_s, m_cloud ? QString() : u"jdoe"_s},
                                                 {u"displayName"_s, m_cloud ? u"Ann Lee"_s : u"John Doe"_s}}};
    }

    QString text()
    {
        QStringList words;
        const int n = pick(1, 3);
        for (int i = 0; i < n; ++i)
            words << kWords[pick(0, int(kWords.size()) - 1)];
        return words.join(u' ');
    }

    QVariantMap marks()
    {
        QVariantMap m;
        for (const char *name : {"bold", "italic", "underline", "strike"})
            if (pick(0, 3) == 0)
                m.insert(QString::fromLatin1(name), true);
        if (pick(0, 4) == 0)
            m.insert(u"color"_s, kColours[pick(0, int(kColours.size()) - 1)]);
        if (pick(0, 5) == 0)
            m.insert(u"link"_s, QString(u"https://example.org/p?q="_s + QString::number(pick(1, 3))));
        return m;
    }

    bool m_cloud;
    std::mt19937 m_random;
};

std::string richTextRoundTripStr(const QString &s) { return s.toStdString(); }

} // namespace

TEST(RichTextRoundTrip, GeneratedDocumentsSurviveAnUnchangedEdit)
{
    for (const bool cloud : {false, true}) {
        Generator generator(cloud, cloud ? 7u : 11u);
        const JiraSite site = generator.site();
        const ConvertContext context{cloud, site.baseUrl};
        const WikiMarkupConverter wiki(context);
        const HtmlToDelta reader(context);
        for (int n = 0; n < 300; ++n) {
            const Delta original = generator.document();
            const QString saved = wiki.convert(original);
            const Delta reread = reader.convert(renderJiraWiki(saved, site));
            const std::string where = (cloud ? "Cloud #" : "Data Center #") + std::to_string(n) + "\n"
                + original.toJsonBytes().toStdString() + "\n" + richTextRoundTripStr(saved);
            ASSERT_EQ(richTextRoundTripStr(visibleText(reread, cloud)), richTextRoundTripStr(visibleText(original, cloud))) << where;
            ASSERT_EQ(characterMarks(reread), characterMarks(original)) << where;
            const QString resaved = wiki.convert(reread);
            const Delta third = reader.convert(renderJiraWiki(resaved, site));
            ASSERT_EQ(richTextRoundTripStr(wiki.convert(third)), richTextRoundTripStr(resaved))
                << where << "\n" << reread.toJsonBytes().toStdString() << "\n" << richTextRoundTripStr(renderJiraWiki(resaved, site));
        }
    }
}

// A picture from another address, as Jira renders "!https://…!", is kept
// through an edit of the text around it, in both flavours and on both kinds
// of site, and is written as its address, not as an attachment's name.
TEST(RichTextRoundTrip, APictureFromAnotherAddressSurvivesAnEdit)
{
    const QString picture = u"https://pictures.example/team.png"_s;
    for (const bool cloud : {false, true}) {
        for (const auto flavour : {WikiMarkupConverter::Flavour::Field, WikiMarkupConverter::Flavour::Comment}) {
            SCOPED_TRACE(std::string(cloud ? "Cloud " : "Data Center ") +
                         (flavour == WikiMarkupConverter::Flavour::Field ? "field" : "comment"));
            JiraSite site;
            site.isCloud = cloud;
            site.baseUrl = u"https://s.example"_s;
            const ConvertContext context{cloud, site.baseUrl};
            const WikiMarkupConverter wiki(context, flavour);
            const HtmlToDelta reader(context);
            Delta edited = reader.convert(renderJiraWiki(u"Serve the site.\n\n!"_s + picture + u"!"_s, site));
            edited.insert(u"Now.\n"_s);
            const QString saved = wiki.convert(edited);
            EXPECT_TRUE(saved.contains(u"!"_s + picture + u"!"_s)) << richTextRoundTripStr(saved);
            EXPECT_TRUE(saved.startsWith(u"Serve the site."_s)) << richTextRoundTripStr(saved);
            EXPECT_FALSE(saved.contains(u"team.png|"_s)) << richTextRoundTripStr(saved);
            EXPECT_FALSE(saved.contains(u"\n\n\n"_s)) << "no empty line is added: " << richTextRoundTripStr(saved);
            // And it stays so through a second edit.
            const QString again = wiki.convert(reader.convert(renderJiraWiki(saved, site)));
            EXPECT_EQ(richTextRoundTripStr(again), richTextRoundTripStr(saved));
        }
    }
}

} // namespace rich_text_round_trip_test
