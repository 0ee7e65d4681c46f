// Markdown to the view model on a bounded set of random and mutated inputs:
// nothing crashes, no exception escapes, and the views stay linear in the input.

#include "fuzz/markdown_entry_point.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

QString markdownSoup(std::mt19937 &random, int tokens)
{
    static const QStringList pieces = {
        u"# "_s, u"\n"_s, u"\n\n"_s, u"- "_s, u"1. "_s, u"3) "_s, u"- [x] "_s, u"- [ ] "_s, u"> "_s, u"```"_s,
        u"    "_s, u"| a | b |\n|---|:-:|\n"_s, u"|"_s, u"**"_s, u"*"_s, u"_"_s, u"~~"_s, u"~"_s, u"`"_s,
        u"[x](https://e.example \"t\")"_s, u"[](/a)"_s, u"![i](/secure/attachment/1/a.png#20x10)"_s,
        u"![d](data:image/png;base64,AAAA)"_s, u"![r](resource:assets/x.png)"_s, u"<b>"_s, u"</b>"_s,
        u"www.x.example"_s, u"a@b.example"_s, u"[^1]"_s, u"[^1]: note\n"_s, u"word "_s, u"\t"_s, u"&amp;"_s,
        u"\\"_s, u"---\n"_s, u"\U0001F600"_s, u"\r\n"_s, u"\r"_s};
    QString out;
    for (int i = 0; i < tokens; ++i)
        out += pieces[std::uniform_int_distribution<qsizetype>(0, pieces.size() - 1)(random)];
    return out;
}

} // namespace

TEST(MarkdownRandomInput, buildsViewsWithoutFaultsAndLinearly)
{
    std::mt19937 random(20240305);
    for (int round = 0; round < 300; ++round) {
        const QByteArray utf8 = markdownSoup(random, std::uniform_int_distribution<int>(1, 200)(random)).toUtf8();
        std::vector<std::uint8_t> bytes{std::uint8_t(round & 1)};
        bytes.insert(bytes.end(), utf8.cbegin(), utf8.cend());
        // Mutations: flipped bytes (invalid UTF-8 included) and cut-offs.
        for (int m = 0; m < 3; ++m) {
            std::size_t views = 0;
            EXPECT_NO_THROW(views = orvane::fuzz::runMarkdownToViews(bytes.data(), bytes.size()));
            EXPECT_LE(views, 16 * bytes.size() + 16) << round;
            if (bytes.size() > 2) {
                const std::size_t at = std::uniform_int_distribution<std::size_t>(1, bytes.size() - 1)(random);
                bytes[at] = std::uint8_t(random());
                bytes.resize(std::uniform_int_distribution<std::size_t>(1, bytes.size())(random));
            }
        }
    }
    // Deep nesting stays bounded too.
    const QByteArray deep = QByteArray(20000, '>') + " x\n" + QByteArray(500, '-') + QByteArray(" y\n");
    std::vector<std::uint8_t> bytes{0};
    bytes.insert(bytes.end(), deep.cbegin(), deep.cend());
    EXPECT_NO_THROW(orvane::fuzz::runMarkdownToViews(bytes.data(), bytes.size()));
}
