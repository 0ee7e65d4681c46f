// The converters' fuzzing entry points on a bounded set of random and
// mutated inputs: nothing crashes, no exception escapes, and the output
// stays linear in the input.

#include "fuzz/rich_text_entry_points.h"
#include "tests/support/rich_text_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace orvane::test;

namespace {

using Bytes = std::vector<std::uint8_t>;
using EntryPoint = std::size_t (*)(const std::uint8_t *, std::size_t);

Bytes bytesOf(const QString &text, std::uint8_t selector)
{
    const QByteArray utf8 = text.toUtf8();
    Bytes out{selector};
    out.insert(out.end(), utf8.cbegin(), utf8.cend());
    return out;
}

// Tag soup: random nesting of the elements Jira writes, with stray and
// unclosed tags, attributes and character references.
QString tagSoup(std::mt19937 &random, int tokens)
{
    static const QStringList open = {
        u"<p>"_s, u"<div class=\"panel\">"_s, u"<ul>"_s, u"<ol>"_s, u"<li>"_s, u"<b>"_s, u"<em>"_s, u"<del>"_s,
        u"<blockquote>"_s, u"<h2>"_s, u"<pre class=\"code-java\">"_s, u"<table><tr><th>"_s, u"<td>"_s,
        u"<a href=\"/secure/ViewProfile.jspa?name=a%2\">"_s, u"<a title=\"x.mp4 attached to A-1\" href=\"/x.mp4\">"_s,
        u"<a class=\"external-link\" href=\"https://e\">"_s, u"<font color=\"red\">"_s,
        u"<span style=\"color: rgb(999, 1, 2);\">"_s, u"<img src=\"/secure/attachment/1/1_a.png\">"_s,
        u"<img class=\"emoticon\" src=\"/images/icons/emoticons/smile.png\">"_s, u"<br/>"_s,
        u"<input type=\"checkbox\" checked>"_s, u"<script>"_s, u"<!--"_s};
    static const QStringList close = {u"</p>"_s, u"</div>"_s, u"</ul>"_s, u"</li>"_s, u"</b>"_s, u"</a>"_s,
                                      u"</pre>"_s, u"</table>"_s, u"</blockquote>"_s, u"-->"_s};
    static const QStringList text = {u"word "_s, u"*x* "_s, u"{y}"_s, u"&amp;"_s, u"&#91;"_s, u"\n"_s, u"|"_s,
                                     u"\U0001F600"_s, u"  "_s, u"a.aac"_s};
    QString out;
    for (int i = 0; i < tokens; ++i) {
        const int which = std::uniform_int_distribution<int>(0, 2)(random);
        const QStringList &from = which == 0 ? open : which == 1 ? close : text;
        out += from[std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random)];
    }
    return out;
}

void mutate(Bytes &bytes, std::mt19937 &random)
{
    const int edits = std::uniform_int_distribution<int>(1, 8)(random);
    for (int e = 0; e < edits && bytes.size() > 1; ++e) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(1, bytes.size() - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: bytes[at] = std::uint8_t(random()); break;
        case 1: bytes.erase(bytes.begin() + std::ptrdiff_t(at)); break;
        case 2: bytes.insert(bytes.begin() + std::ptrdiff_t(at), std::uint8_t(random())); break;
        default: {
            const std::size_t length = std::min<std::size_t>(bytes.size() - at, 32);
            const Bytes chunk(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
            bytes.insert(bytes.begin() + std::ptrdiff_t(at), chunk.begin(), chunk.end());
        }
        }
    }
}

} // namespace

TEST(RichTextRandomInput, ConvertersStayWellBehaved)
{
    std::mt19937 random(20260101u);
    QList<Bytes> htmlSeeds;
    QList<Bytes> deltaSeeds;
    for (const RichTextFixture &f : loadRichTextFixtures()) {
        htmlSeeds.append(bytesOf(f.section(u"html"_s), f.site.isCloud ? 1 : 0));
        deltaSeeds.append(bytesOf(f.section(u"delta"_s), f.site.isCloud ? 3 : 0));
    }
    const struct {
        const char *name;
        EntryPoint run;
        const QList<Bytes> *seeds;
        bool html;
    } targets[] = {
        {"wiki markup", &orvane::fuzz::runWikiMarkup, &deltaSeeds, false},
        {"delta to HTML", &orvane::fuzz::runDeltaToHtml, &deltaSeeds, false},
        {"HTML to delta", &orvane::fuzz::runHtmlToDelta, &htmlSeeds, true},
        {"HTML to Markdown", &orvane::fuzz::runHtmlToMarkdown, &htmlSeeds, true},
    };
    for (const auto &target : targets) {
        for (int n = 0; n < 250; ++n) {
            Bytes input;
            const int source = n % 3;
            if (source == 0) {
                input = (*target.seeds)[n / 3 % target.seeds->size()];
                mutate(input, random);
            } else if (source == 1 && target.html) {
                input = bytesOf(tagSoup(random, std::uniform_int_distribution<int>(1, 300)(random)), std::uint8_t(n));
            } else {
                input.resize(std::uniform_int_distribution<std::size_t>(1, 2048)(random));
                for (auto &b : input)
                    b = std::uint8_t(random());
            }
            std::size_t produced = 0;
            try {
                produced = target.run(input.data(), input.size());
            } catch (const std::exception &e) {
                FAIL() << target.name << " threw " << e.what();
            } catch (...) {
                FAIL() << target.name << " threw";
            }
            EXPECT_LE(produced, 64 * input.size() + 4096) << target.name << " on " << input.size() << " bytes";
        }
    }
}
