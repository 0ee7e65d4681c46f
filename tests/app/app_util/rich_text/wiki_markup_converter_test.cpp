/*
 * Converts small deltas with the wiki markup converter and compares the exact output string. A
 * table drives most of the checks: each delta goes through the comment flavour and the field
 * flavour, and both results are compared with the text stored beside it. Separate tests cover the
 * two forms of a mention and the escaping of typed characters. No test changes shared state, so
 * they can run in any order.
 */
#include "app/app_util/rich_text/wiki_markup_converter.h"

#include <gtest/gtest.h>

namespace wiki_markup_converter_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;

namespace {

// The result is a map sorted by key, so the order of the pairs never reaches the converter: bold
// then italic equals italic then bold. A key listed twice keeps its last value, because insert
// replaces.
QVariantMap wikiMarkupConverterAttrs(std::initializer_list<std::pair<QString, QVariant>> list)
{
    QVariantMap m;
    for (const auto &[k, v] : list)
        m.insert(k, v);
    return m;
}

const QVariantMap kBold = wikiMarkupConverterAttrs({{u"bold"_s, true}});
// The list and code-block maps go on the insert that holds the line feed, not on the text before
// it. In "bullets", the text `a` is plain and its "\n" carries kBullet, which turns the whole line
// into "* a".
const QVariantMap kBullet = wikiMarkupConverterAttrs({{u"list"_s, u"bullet"_s}});
const QVariantMap kOrdered = wikiMarkupConverterAttrs({{u"list"_s, u"ordered"_s}});
// This is the line attribute `code-block`, which gives a {noformat} block. The run attribute
// `code` is a different key and gives {code:java}; when both apply, the line attribute wins, as
// "code inside preformatted lines stays text" checks.
const QVariantMap kPre = wikiMarkupConverterAttrs({{u"code-block"_s, true}});

// Holds both an account id and a name, so the same embed can be written as [~accountId:5b10] or as
// [~jdoe], depending on the context given to the converter.
Embed mention() { return Embed{u"assignee"_s, QVariantMap{{u"accountId"_s, u"5b10"_s}, {u"name"_s, u"jdoe"_s}}}; }

struct WikiMarkupConverterCase {
    const char *name;
    Delta delta;
    QString comment;            // the comment flavour on a Data Center site
    // A null string makes the test fall back to `comment`. The test asks isNull, not isEmpty, so a
    // field result expected to be empty has to be written as a non-null empty string.
    QString field = QString();  // the field flavour, when it differs
};

} // namespace

// The cases fix the nesting of marks: colour is innermost, bold goes around it and italic around
// bold; likewise underline goes around colour and strike around underline. Marked text without a
// colour gets #172b4d, except text that itself contains "color". Eight-digit colours lose their
// first two digits and become lower case, so #DEDE350B is written as #de350b.
TEST(WikiMarkupConverter, WritesLinesMarksAndEmbeds)
{
    // Images are where the flavours differ most: a local image stands between blanks in a comment,
    // but after two line breaks in a field. For a picture under an attachment address, the number
    // in front of the file name is cut, so 10001_my_cat.png gives my_cat.png, while my_photo.png
    // has no leading number and stays whole.
    const QList<WikiMarkupConverterCase> cases = {
        {"empty", Delta(), QString()},
        {"one line", Delta().insert(u"Hello\n"_s), u"Hello"_s},
        {"bold", Delta().insert(u"abc"_s, kBold).insert(u"\n"_s), u"{*}{color:#172b4d}abc{color}{*}"_s},
        {"bold italic", Delta().insert(u"abc"_s, wikiMarkupConverterAttrs({{u"bold"_s, true}, {u"italic"_s, true}})).insert(u"\n"_s),
         u"{_}{*}{color:#172b4d}abc{color}{*}{_}"_s},
        {"blanks stay outside the marks", Delta().insert(u"a"_s).insert(u" b "_s, kBold).insert(u"c\n"_s),
         u"a {*}{color:#172b4d}b{color}{*} c"_s},
        {"blank run gets no mark", Delta().insert(u"a"_s).insert(u"  "_s, kBold).insert(u"c\n"_s), u"a  c"_s},
        {"table colour and bold", Delta().insert(u"abc"_s, wikiMarkupConverterAttrs({{u"color"_s, u"#DEDE350B"_s}, {u"bold"_s, true}})).insert(u"\n"_s),
         u"{*}{color:#de350b}abc{color}{*}"_s},
        {"pasted colour", Delta().insert(u"abc"_s, wikiMarkupConverterAttrs({{u"color"_s, u"#ff0000"_s}})).insert(u"\n"_s),
         u"{color:#ff0000}abc{color}"_s},
        {"underline strike", Delta().insert(u"u"_s, wikiMarkupConverterAttrs({{u"underline"_s, true}, {u"strike"_s, true}})).insert(u"\n"_s),
         u"{-}{+}{color:#172b4d}u{color}{+}{-}"_s},
        {"code wins", Delta().insert(u"x = *1*"_s, wikiMarkupConverterAttrs({{u"code"_s, true}, {u"bold"_s, true}})).insert(u"\n"_s),
         u"{code:java}x = *1*\n{code}"_s},
        {"code block keeps its lines", Delta().insert(u"a\nb\n"_s, wikiMarkupConverterAttrs({{u"code"_s, true}})),
         u"{code:java}a\nb\n{code}"_s},
        {"link", Delta().insert(u"abc"_s, wikiMarkupConverterAttrs({{u"link"_s, u"https://x.example/a|b"_s}})).insert(u"\n"_s),
         u"[abc|https://x.example/a%7Cb]"_s},
        {"bold link", Delta().insert(u"abc"_s, wikiMarkupConverterAttrs({{u"link"_s, u"U"_s}, {u"bold"_s, true}})).insert(u"\n"_s),
         u"[{*}{color:#172b4d}abc{color}{*}|U]"_s},
        {"video link", Delta().insert(u"v.mp4 "_s, wikiMarkupConverterAttrs({{u"link"_s, u"U"_s}, {u"videoData"_s, u"v.mp4 "_s}})).insert(u"\n"_s),
         u"\n\n[^v.mp4]"_s},
        {"bullets", Delta().insert(u"a"_s).insert(u"\n"_s, kBullet).insert(u"b"_s).insert(u"\n"_s, kBullet),
         u"* a\n* b"_s},
        {"numbers then text", Delta().insert(u"a"_s).insert(u"\n"_s, kBullet).insert(u"b"_s).insert(u"\n"_s, kOrdered).insert(u"p\n"_s),
         u"* a\n# b\n\np"_s, u"* a\n# b\np"_s},
        {"marker wraps the whole line", Delta().insert(u"x"_s).insert(u"y"_s, kBold).insert(u"\n"_s, kBullet),
         u"* x{*}{color:#172b4d}y{color}{*}"_s},
        {"earlier lines stay before the item", Delta().insert(u"intro\nitem"_s).insert(u"\n"_s, kBullet),
         u"intro\n* item"_s},
        {"attachment stays inside its item", Delta().insert(u"see "_s).insert(Embed{u"docx"_s, u"C:/d/a.pdf"_s}).insert(u"\n"_s, kBullet),
         u"* see [^a.pdf]"_s},
        {"empty item keeps earlier text", Delta().insert(u"keep\n"_s).insert(u"\n"_s, kBullet), u"keep"_s},
        {"quote", Delta().insert(u"q"_s).insert(u"\n"_s, wikiMarkupConverterAttrs({{u"blockquote"_s, true}})), u"{quote}q{quote}"_s},
        {"heading", Delta().insert(u"Title"_s).insert(u"\n"_s, wikiMarkupConverterAttrs({{u"header"_s, 1}})),
         u"h1.{color:#172b4d}Title{color}"_s},
        {"coloured heading", Delta().insert(u"Title"_s, wikiMarkupConverterAttrs({{u"color"_s, u"#FF505F79"_s}})).insert(u"\n"_s, wikiMarkupConverterAttrs({{u"header"_s, 3}})),
         u"h3.{color:#505f79}Title{color}"_s},
        {"header element is no level", Delta().insert(u"T"_s).insert(u"\n"_s, wikiMarkupConverterAttrs({{u"header"_s, true}})), u"T"_s},
        {"mention", Delta().insert(u"hi "_s).insert(mention()).insert(u"\n"_s), u"hi [~jdoe]"_s},
        {"embed ending a list line", Delta().insert(mention()).insert(u"\n"_s, kBullet), u"* [~jdoe]"_s},
        {"local image", Delta().insert(Embed{u"image"_s, u"C:/pics/cat.png"_s}).insert(u"\n"_s),
         u" !cat.png|thumbnail! "_s, u"\n\n!cat.png|thumbnail!"_s},
        {"image without a folder", Delta().insert(Embed{u"image"_s, u"cat.png"_s}).insert(u"\n"_s),
         u" !cat.png|thumbnail! "_s, u"\n\n!cat.png|thumbnail!"_s},
        {"named image", Delta().insert(Embed{u"image"_s, u"https://s/x"_s}, wikiMarkupConverterAttrs({{u"name"_s, u"cat.png"_s}})).insert(u"\n"_s),
         u"  !cat.png|thumbnail!  "_s, u"\n\n!cat.png|thumbnail!"_s},
        {"attachment image", Delta().insert(Embed{u"image"_s, u"https://s/secure/attachment/10001/10001_my_cat.png"_s}).insert(u"\n"_s),
         u"\n!my_cat.png|thumbnail!"_s, u"\n\n!my_cat.png|thumbnail!"_s},
        {"attachment icon", Delta().insert(Embed{u"image"_s, u"https://s/images/icons/link_attachment_7.gif"_s}).insert(u"\n"_s),
         u" !link_attachment_7.gif|thumbnail! "_s, u""_s},
        {"document", Delta().insert(Embed{u"docx"_s, u"C:/docs/my%20notes.docx"_s}).insert(u"\n"_s),
         u"\n\n[^my notes.docx]"_s},
        {"voice", Delta().insert(Embed{u"voice"_s, u"/tmp/r.aac"_s}, wikiMarkupConverterAttrs({{u"audio"_s, u"memo.aac"_s}})).insert(u"\n"_s),
         u"\n\n[^memo.aac]"_s},
        {"video", Delta().insert(Embed{u"video"_s, u"/tmp/clip.mov"_s}).insert(u"\n"_s), u"\n\n[^clip.mov]"_s},
        {"table row", Delta().insert(u"||h|| a*b ||"_s).insert(u"\n"_s, wikiMarkupConverterAttrs({{u"table"_s, true}})),
         u"||h|| a*b ||"_s},
        {"only the final line break", Delta().insert(u"\n"_s), u""_s},
        {"item of three runs", Delta().insert(u"a "_s).insert(u"b"_s, kBold).insert(u" c"_s).insert(u"\n"_s, kBullet),
         u"* a {*}{color:#172b4d}b{color}{*} c"_s},
        {"bold text naming color", Delta().insert(u"color me"_s, kBold).insert(u"\n"_s), u"{*}color me{*}"_s},
        {"linked file", Delta().insert(u"f"_s, wikiMarkupConverterAttrs({{u"link"_s, u"U"_s}, {u"file"_s, u"f.pdf"_s}})).insert(u"\n"_s),
         u"\n\n[^f.pdf]"_s},
        {"attachment image id cut", Delta().insert(Embed{u"image"_s, u"https://s/secure/attachment/10010/10010_photo.png"_s}).insert(u"\n"_s),
         u"\n!photo.png|thumbnail!"_s, u"\n\n!photo.png|thumbnail!"_s},
        {"attachment image without an id", Delta().insert(Embed{u"image"_s, u"https://s/secure/attachment/10010/my_photo.png"_s}).insert(u"\n"_s),
         u"\n!my_photo.png|thumbnail!"_s, u"\n\n!my_photo.png|thumbnail!"_s},
        // Both keep typed text as text.
        {"text reading as markup", Delta().insert(u"*x* [y] {color:red}z{color}\n"_s),
         u"\\*x\\* \\[y\\] \\{color:red\\}z\\{color\\}"_s},
        {"list marker typed as text", Delta().insert(u"* not a list\nh1. no heading\n"_s),
         u"\\* not a list\nh1\\. no heading"_s},
        {"marked text is escaped too", Delta().insert(u"a_b_"_s, kBold).insert(u"\n"_s),
         u"{*}{color:#172b4d}a_b\\_{color}{*}"_s},
        {"preformatted lines are one block, as they stand",
         Delta().insert(u"a"_s).insert(u"\n"_s, kBullet).insert(u"  *x* [y]"_s, kBold).insert(u"\n\n"_s, kPre)
             .insert(u"\\z"_s).insert(u"\n"_s, kPre).insert(u"after\n"_s),
         u"* a\n\n{noformat}\n  *x* [y]\n\n\\z\n{noformat}\nafter"_s,
         u"* a\n{noformat}\n  *x* [y]\n\n\\z\n{noformat}\nafter"_s},
        {"code inside preformatted lines stays text",
         Delta().insert(u"int x;"_s, wikiMarkupConverterAttrs({{u"code"_s, true}})).insert(u"\n"_s, kPre),
         u"{noformat}\nint x;\n{noformat}"_s},
        // The closing line feed is no line; empty lines the text holds are.
        {"empty lines at the end stay", Delta().insert(u"a\n\n\n"_s), u"a\n\n"_s},
        {"only empty lines", Delta().insert(u"\n\n\n"_s), u"\n\n"_s},
        {"empty lines before the text stay", Delta().insert(u"\n\na\n"_s), u"\n\na"_s},
        {"table row in a field", Delta().insert(u"|a|b|"_s).insert(u"\n"_s, wikiMarkupConverterAttrs({{u"table"_s, true}})),
         u"|a|b|"_s},
    };
    // A mismatch does not stop the loop, so one run reports all the cases that differ, each with
    // its name.
    for (const WikiMarkupConverterCase &c : cases) {
        const WikiMarkupConverter comment(ConvertContext{false, {}}, WikiMarkupConverter::Flavour::Comment);
        const WikiMarkupConverter field(ConvertContext{false, {}}, WikiMarkupConverter::Flavour::Field);
        EXPECT_EQ(comment.convert(c.delta), c.comment) << c.name;
        EXPECT_EQ(field.convert(c.delta), c.field.isNull() ? c.comment : c.field) << c.name;
    }
}

// The first member of the context picks the form: true writes the account id, false writes the
// name.
TEST(WikiMarkupConverter, MentionFormFollowsTheSite)
{
    // The second embed holds a plain string instead of a map, so there is no id or name to choose
    // from. Its text goes between the brackets unchanged, and the result is [~raw] in both
    // contexts.
    const Delta d = Delta().insert(mention()).insert(Embed{u"assignee"_s, u"raw"_s}).insert(u"\n"_s);
    EXPECT_EQ(WikiMarkupConverter(ConvertContext{true, {}}).convert(d), u"[~accountId:5b10][~raw]"_s);
    EXPECT_EQ(WikiMarkupConverter(ConvertContext{false, {}}).convert(d), u"[~jdoe][~raw]"_s);
}

// Whether a character is escaped depends on its neighbours. Both stars of *x* are escaped, but the
// ones in 2*3, snake_case and e-mail stay, as they have a letter or digit on each side. A lone
// hyphen between blanks stays too, while each hyphen of a longer run is escaped.
TEST(WikiMarkupConverter, EscapesTextThatWouldReadAsMarkup)
{
    struct Row { QString text; QString wiki; };
    // A typed backslash is written as &#92; and not doubled. A typed &amp; becomes &amp;amp; so
    // that it still reads as typed, while a bare & stays. The dots in "h1." and "bq." are escaped
    // because these begin a line and would start a heading or a quote.
    const QList<Row> rows = {
        {u"*x* and _y_"_s, u"\\*x\\* and \\_y\\_"_s},
        {u"snake_case 2*3 e-mail a - b"_s, u"snake_case 2*3 e-mail a - b"_s},
        {u"{color} [link] a|b"_s, u"\\{color\\} \\[link\\] a\\|b"_s},
        {u"Hi! !img.png! ??cite??"_s, u"Hi! \\!img.png! \\?\\?cite\\?\\?"_s},
        {u"a -- b ---- c"_s, u"a \\-\\- b \\-\\-\\-\\- c"_s},
        {u"* not a list"_s, u"\\* not a list"_s},
        {u"# not a number"_s, u"\\# not a number"_s},
        {u"h1. not a heading"_s, u"h1\\. not a heading"_s},
        {u"bq. no quote"_s, u"bq\\. no quote"_s},
        {u"back\\slash \\\\ &amp; & x"_s, u"back&#92;slash &#92;&#92; &amp;amp; & x"_s},
        {u"^sup^ ~sub~ +ins+"_s, u"\\^sup\\^ \\~sub\\~ \\+ins\\+"_s},
    };
    // One converter serves all the conversions below, so the expected strings also require that
    // nothing carries over from one call to the next.
    const WikiMarkupConverter converter(ConvertContext{false, {}});
    for (const Row &r : rows)
        EXPECT_EQ(converter.convert(Delta().insert(r.text + u""_s)), r.wiki + u""_s) << r.text.toStdString();
    // A run's edges are unknown to the escaper unless they end the line.
    EXPECT_EQ(converter.convert(Delta().insert(u"a*"_s).insert(u"b"_s, kBold).insert(u"\n"_s)),
              u"a\\*{*}{color:#172b4d}b{color}{*}"_s);
    // A marked run's blanks go outside the mark, so its core ends beside the
    // mark: the same markup whether the blank was in the run or after it.
    const QVariantMap red = wikiMarkupConverterAttrs({{u"color"_s, u"#ff0000"_s}});
    // Both deltas must give the same string. The closing exclamation mark is escaped here, unlike
    // the one in "!img.png! " in the table above, which is followed by a blank in the same run.
    for (const Delta &d : {Delta().insert(u"!bang! "_s, red).insert(u"x\n"_s),
                           Delta().insert(u"!bang!"_s, red).insert(u" x\n"_s)})
        EXPECT_EQ(converter.convert(d), u"{color:#ff0000}\\!bang\\!{color} x"_s);
}

} // namespace wiki_markup_converter_test
