// The editor's rules: the mention trigger and placement, the link check, the
// palette, the visibility menu and the embed views' size and source rules.

#include "app/core_widgets/rich_text_editor/editor_rules.h"

#include <gtest/gtest.h>

namespace editor_rules_test {

using namespace orvane::rich_text::editor;
using namespace Qt::Literals::StringLiterals;

namespace {

// The trigger looks back from the caret to the nearest @ and takes the text between them as the
// query; white space in between closes it. For "hi @jo" with the caret at 6, the @ is at 3 and the
// query is "jo". Text after the caret plays no part.
TEST(MentionTrigger, table)
{
    struct Case {
        const char *name;
        QString text;
        int caret;
        bool shows;
        int at;
        QString query;
    };
    // U+FFFC is the object replacement character, which stands for an embedded object and takes
    // one position. That is why the caret after "@a" and an embed is 3.
    const QChar embed(0xFFFC);
    const QList<Case> cases{
        {"bare @ at the start", u"@\n"_s, 1, true, 0, u""_s},
        {"@ and two letters", u"hi @jo\n"_s, 6, true, 3, u"jo"_s},
        {"a blank after the query closes", u"hi @jo \n"_s, 7, false, -1, {}},
        {"Enter after the query closes", u"hi @jo\n\n"_s, 7, false, -1, {}},
        {"caret at the start", u"@jo\n"_s, 0, false, -1, {}},
        {"no @ before the caret", u"hello @jo\n"_s, 3, false, -1, {}},
        {"the @ after the caret is left alone", u"a @b c @d\n"_s, 4, true, 2, u"b"_s},
        {"the last @ before the caret wins", u"@a@b\n"_s, 4, true, 2, u"b"_s},
        {"an embed is part of the query", QString(u"@a"_s) + embed + u"\n"_s, 3, true, 0, QString(u"a"_s) + embed},
        {"a tab closes", u"@a\tb\n"_s, 4, false, -1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto trigger = mentionTrigger(c.text, c.caret);
        // Position and query are compared only when a trigger is expected, so the -1 and the empty
        // query in the other rows are fillers. The assertion also keeps an empty optional from
        // being read.
        ASSERT_EQ(trigger.has_value(), c.shows);
        if (trigger) {
            EXPECT_EQ(trigger->atPosition, c.at);
            EXPECT_EQ(trigger->query, c.query);
        }
    }
}

TEST(MentionTrigger, placementTableAndOffset)
{
    // The factor goes by bands of y. Exactly 0 has its own value, and the rest below 15 gives 0.
    // From 15 on, the upper edge belongs to its band: 31 still gives 0.075 while 31.5 gives 0.1.
    // The sign turns at 96, and beyond 159 or below 0 the factor is 0 again.
    const QList<std::pair<double, double>> factors{
        {0, 0.05},    {0.5, 0},      {14.9, 0},      {15, 0.075},    {31, 0.075}, {31.5, 0.1},
        {47, 0.1},    {63, 0.125},   {79, 0.15},     {95, 0.175},    {96, -0.2},  {111, -0.2},
        {127, -0.175}, {143, -0.15}, {159, -0.125},  {159.5, 0},     {-1, 0},
    };
    for (const auto &[y, factor] : factors)
        EXPECT_DOUBLE_EQ(placementFactor(y), factor) << "y " << y;
    // A y of 20 lies in the band with factor 0.075, so the result is 20 + 40 + 200 * 0.075 = 75.
    // The flag moves only x, from 25 to 125.
    EXPECT_EQ(suggestionOffset(10, 20, 200, false), QPointF(25, 20 + 40 + 200 * 0.075));
    EXPECT_EQ(suggestionOffset(10, 20, 200, true), QPointF(125, 20 + 40 + 200 * 0.075));
}

TEST(MentionTrigger, subtitlesAndChipsFollowTheSiteKind)
{
    // With true the subtitle shows the e-mail address and the chip the display name; with false
    // both use the name. The account id appears in none of them.
    const QVariantMap user{{u"displayName"_s, u"Mia Krüger"_s}, {u"name"_s, u"mia"_s},
                           {u"emailAddress"_s, u"mia@example.com"_s}, {u"accountId"_s, u"5b10"_s}};
    EXPECT_EQ(mentionSubtitle(user, true), u"@ mia@example.com"_s);
    EXPECT_EQ(mentionSubtitle(user, false), u"@ mia"_s);
    EXPECT_EQ(mentionChipLabel(user, true), u"@Mia Krüger"_s);
    EXPECT_EQ(mentionChipLabel(user, false), u"@mia"_s);
}

TEST(LinkCheck, ruleByRule)
{
    struct Case {
        QString typed;
        bool accepted;
    };
    const QList<Case> cases{
        {u"example.com"_s, true},              // stored as https://example.com
        {u"http://example.com/a?b=c#d"_s, true},
        {u"https://example.com"_s, true},
        {u"ftp://example.com"_s, false},       // prefixed: https://ftp://… has host "ftp"
        {u"HTTPS://example.com"_s, false},     // capitals: prefixed, host "HTTPS"
        {u"Https://example.com"_s, false},
        {u"https://exa---mple.com"_s, false},
        {u"https://ex--ample.com"_s, true},
        {u"https://-example.com"_s, false},
        {u"https://example-.com"_s, false},
        {u"https://example.COM"_s, false},     // upper-case top-level label
        {u"https://example.c"_s, false},
        {u"https://intranet"_s, false},        // single label
        {u"https://localhost"_s, true},
        {u"https://localhost:8080/x"_s, true},
        {u"https://example.com:0"_s, false},
        {u"https://example.com:65535"_s, true},
        {u"https://example.com:65536"_s, false},
        {u"https://example.com:8a"_s, false},
        {u"https://10.0.0.255"_s, true},
        {u"https://10.0.0.256"_s, false},
        {u"https://[::1]"_s, false},
        {u"https://example.com/a b"_s, false},
        {u"https://example.com/?q=a b"_s, false},
        {u"https://user:pw@example.com"_s, true},
        {u"https://:pw@example.com"_s, false},
        // Checked as "https://mailto:a@example.com": "mailto:a" is a user part.
        {u"mailto:a@example.com"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(canSubmitLink(u"Text"_s, c.typed), c.accepted) << c.typed.toStdString();
    // Both the link text and the address are required; an address that is accepted above fails
    // without a text.
    EXPECT_FALSE(canSubmitLink(QString(), u"example.com"_s));
    EXPECT_FALSE(canSubmitLink(u"Text"_s, QString()));
    EXPECT_EQ(prefixedLink(u"example.com"_s), u"https://example.com"_s);
    EXPECT_EQ(prefixedLink(u"http://example.com"_s), u"http://example.com"_s);
    // Prefixing does not judge the address. The odd double scheme is kept as it is and refused by
    // the check that follows.
    EXPECT_EQ(prefixedLink(u"ftp://example.com"_s), u"https://ftp://example.com"_s);
    // The address has 8 + 2080 + 4 = 2092 characters and is otherwise well formed, so it is
    // refused for its length.
    EXPECT_FALSE(isValidLinkUrl(u"https://"_s + QString(2080, u'a') + u".com"_s));
    // The table above accepts this text because canSubmitLink adds the prefix first; checked as it
    // stands it has no accepted scheme.
    EXPECT_FALSE(isValidLinkUrl(u"mailto:a@example.com"_s));
}

TEST(ColourPalette, valuesAndIconTint)
{
    const QStringList values = paletteValues();
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(values.first(), u"#FF000000"_s);
    // Palette texts put alpha first: DE is the alpha, followed by red DE, green 35 and blue 0B.
    EXPECT_EQ(values[7], u"#DEDE350B"_s);
    EXPECT_EQ(values.last(), u"#DEFFBDAD"_s);
    // Each value is what colorToHex writes for its colour.
    for (const QString &v : values)
        EXPECT_EQ(u"#"_s + colorToHex(*parseEditorColor(v)), v);
    // QColor takes alpha last while the text puts it first. The leading zero of 0A must be kept,
    // or the text would be a digit short, and the # is left to the caller.
    EXPECT_EQ(colorToHex(QColor(0x12, 0x34, 0x56, 0x0A)), u"0A123456"_s);
    EXPECT_EQ(paletteIconTint(u"#FF000000"_s), QColor(Qt::black));
    // No tint is an empty optional, not a default colour, and an absent or unreadable value gives
    // the same.
    EXPECT_EQ(paletteIconTint(u"#ffffff"_s), std::nullopt);
    EXPECT_EQ(paletteIconTint(u"#FFFFFFFF"_s), QColor(Qt::white)) << "only the exact text #ffffff is skipped";
    EXPECT_EQ(paletteIconTint(std::nullopt), std::nullopt);
    // A three-digit colour is widened by doubling each digit. A colour name such as "red" is not
    // read at all.
    EXPECT_EQ(paletteIconTint(u"#abc"_s), QColor(u"#aabbcc"_s));
    EXPECT_EQ(paletteIconTint(u"red"_s), std::nullopt);
}

TEST(HeaderDropdown, menuSizes)
{
    EXPECT_EQ(headerLevels(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // The list is indexed by level. Sizes fall by 2 from 24 at level 1 to 14 at level 6, and level
    // 0 shares that 14.
    const QList<int> sizes{14, 24, 22, 20, 18, 16, 14};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(headerMenuFontSize(level), sizes[level]);
}

TEST(VisibilityMenu, sections)
{
    using R = VisibilityRow;
    // The first flag puts a role under projectRoles, the second under groups. Admins has both and
    // is listed twice, Empty has neither and is left out. Within a section the input order is
    // kept.
    const QList<VisibilityRole> roles{
        {u"Developers"_s, true, false}, {u"Admins"_s, true, true}, {u"Viewers"_s, false, true}, {u"Empty"_s, false, false}};
    const QList<R> expected{{R::AllUsers, u"All Users"_s}, {R::Divider, {}},      {R::Heading, u"projectRoles"_s},
                            {R::Role, u"Developers"_s},    {R::Role, u"Admins"_s}, {R::Divider, {}},
                            {R::Heading, u"groups"_s},     {R::Role, u"Admins"_s}, {R::Role, u"Viewers"_s}};
    EXPECT_EQ(visibilityMenuRows(roles), expected);
    // A section without roles loses its heading but not its divider, so two dividers follow each
    // other here.
    const QList<R> bare{{R::AllUsers, u"All Users"_s}, {R::Divider, {}}, {R::Divider, {}}};
    EXPECT_EQ(visibilityMenuRows({{u"Empty"_s, false, false}}), bare);
}

TEST(EmbedViews, cssValuesAndUnits)
{
    // The three numbers are the bases for relative units: 50vw is half of 1000, 50vh is half of
    // 800, and 2em is 2 * 1.5 = 3. A plain number or px is taken as it is. Percentages, rem and
    // other endings give no value, and neither does "inf", although it can be read as a number.
    const CssContext context{1000, 800, 1.5};
    const QList<std::pair<QString, std::optional<double>>> cases{
        {u"200"_s, 200.0},  {u" 200.0 "_s, 200.0}, {u"12px"_s, 12.0},  {u"50vw"_s, 500.0}, {u"50vh"_s, 400.0},
        {u"50%"_s, std::nullopt}, {u"2em"_s, 3.0}, {u"1.5rem"_s, std::nullopt}, {u"abc"_s, std::nullopt},
        {u"3invalid"_s, std::nullopt},
        {u""_s, std::nullopt}, {u"px"_s, std::nullopt}, {u"1.5r"_s, std::nullopt}, {u"inf"_s, std::nullopt},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(parseCssPropertyAsDouble(value, context), expected) << value.toStdString();

    // The later width replaces the earlier one even though a blank stands before its colon,
    // because names are trimmed. Empty pieces are skipped, and a piece with two colons is dropped
    // whole. The values stay text at this stage.
    const auto css = parseCssString(u"width: 200.0; height: 100; a:b:c; ; width : 300"_s);
    EXPECT_EQ(css.value(u"width"_s), u"300"_s);
    EXPECT_EQ(css.value(u"height"_s), u"100"_s);
    EXPECT_FALSE(css.contains(u"a"_s));

    // Without an alignment in the style the result is "center", while a missing margin stays empty
    // and is not turned into 0.
    const auto attachment = getElementAttributes({{u"style"_s, u"width: 200.0; height: 200.0; "_s}}, context);
    EXPECT_EQ(attachment.width, 200.0);
    EXPECT_EQ(attachment.height, 200.0);
    EXPECT_EQ(attachment.alignment, u"center"_s);
    EXPECT_EQ(attachment.margin, std::nullopt);
    // Attributes beside the style count too: the width comes from its own key and the rest from
    // the style. The height of 5% has no usable unit, so it ends up empty and not as 5.
    const auto placed = getElementAttributes(
        {{u"width"_s, u"10"_s}, {u"style"_s, u"alignment: topRight; margin: 8; height: 5%"_s}}, context);
    EXPECT_EQ(placed.alignment, u"topRight"_s);
    EXPECT_EQ(placed.margin, 8.0);
    EXPECT_EQ(placed.width, 10.0);
    EXPECT_EQ(placed.height, std::nullopt);
}

TEST(EmbedViews, alignments)
{
    EXPECT_EQ(getAlignment(u"bottomLeft"_s), u"bottomLeft"_s);
    // Only the full two-part names and "center" are meant here; a lone "left" falls back to the
    // centre, as a missing value does.
    EXPECT_EQ(getAlignment(u"left"_s), u"center"_s);
    EXPECT_EQ(getAlignment(std::nullopt), u"center"_s);
    // The point holds the share of free space, x first: 0 is left or top, 0.5 the middle and 1
    // right or bottom.
    EXPECT_EQ(alignmentFractions(u"topRight"_s), QPointF(1, 0));
    EXPECT_EQ(alignmentFractions(u"bottomCenter"_s), QPointF(0.5, 1));
    EXPECT_EQ(alignmentFractions(u"centerLeft"_s), QPointF(0, 0.5));
}

TEST(EmbedViews, sourcesAndYouTube)
{
    // For a data address only the part after the first comma is kept, and it ends at the next
    // comma, so "AAAA,BBBB" gives "AAAA". Text without a comma comes back unchanged.
    EXPECT_EQ(standardizeImageUrl(u"data:image/png;base64,iVBORw0K"_s), u"iVBORw0K"_s);
    EXPECT_EQ(standardizeImageUrl(u"data:image/png;base64,AAAA,BBBB"_s), u"AAAA"_s);
    EXPECT_EQ(standardizeImageUrl(u"base64-without-comma"_s), u"base64-without-comma"_s);
    EXPECT_EQ(standardizeImageUrl(u"https://a.example/x.png"_s), u"https://a.example/x.png"_s);

    const QList<std::pair<QString, bool>> hosts{
        {u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s, true}, {u"https://youtube.com/watch?v=dQw4w9WgXcQ"_s, true},
        {u"https://youtu.be/dQw4w9WgXcQ"_s, true},                 {u"https://www.youtu.be/dQw4w9WgXcQ"_s, true},
        {u"https://m.youtube.com/watch?v=dQw4w9WgXcQ"_s, false},   {u"https://youtube.com.evil.example/x"_s, false},
        {u"not an address"_s, false},                              {u"folder/clip.mp4"_s, false},
    };
    for (const auto &[url, youTube] : hosts)
        EXPECT_EQ(isYouTubeUrl(url), youTube) << url.toStdString();
    // The id is found both directly after the short host and after /embed/. A page that is not a
    // video gives an empty text.
    EXPECT_EQ(youTubeVideoId(u"https://youtu.be/dQw4w9WgXcQ"_s), u"dQw4w9WgXcQ"_s);
    EXPECT_EQ(youTubeVideoId(u"https://www.youtube.com/embed/dQw4w9WgXcQ"_s), u"dQw4w9WgXcQ"_s);
    EXPECT_EQ(youTubeVideoId(u"https://www.youtube.com/channel/x"_s), QString());
    // The label is the last part of the path; a name without folders is used whole.
    EXPECT_EQ(videoLinkText(u"videos/2024/clip.mp4"_s), u"clip.mp4"_s);
    EXPECT_EQ(videoLinkText(u"clip.mp4"_s), u"clip.mp4"_s);
    EXPECT_EQ(videoOpenTarget(u"https://cdn.example/clip.mp4"_s), QUrl(u"https://cdn.example/clip.mp4"_s));
    // An empty URL means that there is nothing to open. Script and file addresses and relative
    // paths all end there, while the https address above passes unchanged.
    EXPECT_TRUE(videoOpenTarget(u"javascript:alert(1)"_s).isEmpty());
    EXPECT_TRUE(videoOpenTarget(u"file:///etc/passwd"_s).isEmpty()) << "only a local path the user inserted";
    EXPECT_TRUE(videoOpenTarget(u"relative/clip.mp4"_s).isEmpty());
}

TEST(EmbedViews, documentTilesAndWaveforms)
{
    // The icon depends on the file ending alone, and upper case is accepted. An ending without an
    // icon gives an empty text, so the caller needs its own answer for that.
    EXPECT_EQ(docxIcon(u"/tmp/Report.PDF"_s), u"assets/Icons/pdf.png"_s);
    EXPECT_EQ(docxIcon(u"a.docs"_s), u"assets/Icons/word.png"_s);
    EXPECT_EQ(docxIcon(u"a.pptx"_s), u"assets/Icons/powerpoint.png"_s);
    EXPECT_EQ(docxIcon(u"a.xls"_s), u"assets/Icons/excel.png"_s);
    EXPECT_EQ(docxIcon(u"notes.txt"_s), QString());
    // Swapping the two arguments changes the count from 22 to 14, so their order matters to
    // callers.
    EXPECT_EQ(waveformMarks(1200, 800), 22);
    EXPECT_EQ(waveformMarks(800, 1200), 14);
}

} // namespace

} // namespace editor_rules_test
