// The decoration palettes, the colour and emoji look-ups and the option-row
// cells of the filter sheet.

#include "app/screens/jira_product_discovery_screen/field_widget/jpd_colors/jpd_colors.h"

#include "app/app_util/common_functions.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"
#include "tests/support/test_support.h"

namespace jpd_colors_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QColor rgb(QRgb v) { return QColor::fromRgba(v); }

} // namespace

TEST(JpdColorsTest, hexTextsArePaddedUpperCaseAndDropAlpha)
{
    EXPECT_EQ(colorToHex(rgb(0xFF0C66E4)), u"#0C66E4"_s);
    EXPECT_EQ(colorToHex(QColor(0, 10, 11, 255)), u"#000A0B"_s);
    EXPECT_EQ(colorToHex(QColor(0, 10, 11, 0)), u"#000A0B"_s);
    EXPECT_EQ(JPDConstants::epicColors().size(), 9);
    EXPECT_EQ(JPDConstants::epicColors().at(1).shade2Hex, u"#CCE0FF"_s);
}

TEST(JpdColorsTest, paletteLookupPairsEachShadeWithItsTextShade)
{
    struct Case {
        const char16_t *colour;
        std::optional<QRgb> background;
        std::optional<QRgb> foreground;
    } cases[] = {
        {u"#CCE0FF", 0xFFCCE0FF, 0xFF09326C}, // shade 2 → shade 5
        {u"#0C66E4", 0xFF0C66E4, 0xFFE9F2FF}, // shade 4 → shade 1
        {u"#E9F2FF", 0xFFE9F2FF, 0xFF0C66E4}, // shade 1 → shade 4
        {u"#85B8FF", 0xFF85B8FF, 0xFF09326C}, // shade 3 → shade 5
        {u"#352C63", 0xFF352C63, 0xFFDFD8FD}, // purple shade 5 → shade 2
        {u"#cce0ff", std::nullopt, std::nullopt}, // lower case matches nothing
        {u"#EEEEEE", std::nullopt, std::nullopt}, // the "no value" label colour
        {u"", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto found = paletteLookup(QString::fromUtf16(c.colour));
        ASSERT_EQ(found.has_value(), c.background.has_value()) << QString::fromUtf16(c.colour).toStdString();
        if (found) {
            EXPECT_EQ(found->background, rgb(*c.background));
            EXPECT_EQ(found->foreground, rgb(*c.foreground));
        }
    }
    EXPECT_FALSE(paletteLookup(std::nullopt));
    EXPECT_FALSE(JPDConstants::epicColors().at(0).getForegroundColor(rgb(0xFF123456)));
}

TEST(JpdColorsTest, emojiTextsAreHexadecimalCodePoints)
{
    EXPECT_EQ(emojiPrefix(u"1F680"_s), QString::fromUtf8("\xF0\x9F\x9A\x80 "));
    EXPECT_EQ(emojiPrefix(u"zz"_s), QString());
    EXPECT_EQ(emojiPrefix(u"0"_s), QString());
    EXPECT_EQ(emojiPrefix(std::nullopt), QString());
    EXPECT_EQ(emojiPrefix(u"110000"_s), QString());
}

namespace {

// A select field whose option 2 has a blue decoration and whose option 3's
// decoration holds its id as a number.
ProjectField selectField()
{
    return field(R"({"key": "customfield_1", "name": "Platform",
        "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
        "options": [{"id": "1", "value": "Web"}, {"id": 2, "value": "Desktop"}, {"id": "3"}],
        "configuration": {"valueDecorations": [
            {"backgroundColor": "#CCE0FF", "emoji": "1F680", "logic": {"==": ["2"]}},
            {"emoji": "zz", "logic": {"==": [1]}}]}})");
}

} // namespace

TEST(JpdColorsTest, optionsAndDecorationsMatchByIdText)
{
    const ProjectField f = selectField();
    // A numeric id matches the decoration written as text, and the entry as
    // text or as an option object.
    EXPECT_EQ(optionOfValue(*f, doc("2")).value, u"Desktop"_s);
    EXPECT_EQ(optionOfValue(*f, doc(R"({"id": "2", "value": "Desktop"})")).value, u"Desktop"_s);
    EXPECT_FALSE(optionOfValue(*f, doc(R"("9")")).value);
    EXPECT_EQ(decorationOfOption(*f, optionOfValue(*f, doc("2"))).backgroundColor, u"#CCE0FF"_s);
    EXPECT_EQ(decorationOfOption(*f, optionOfValue(*f, doc(R"("1")"))).emoji, u"zz"_s);
    // The appended "no value" option has no id and matches nothing.
    EXPECT_FALSE(decorationOfOption(*f, f->options->last()).logic);
}

TEST(JpdColorsTest, optionCellsFollowTheFieldKind)
{
    const ProjectField select = selectField();
    JpdCellTexts texts;
    auto chip = getSelectDecoration(*select, 1, texts);
    EXPECT_EQ(chip.value(u"text"_s).toString(), u"Desktop"_s);
    EXPECT_EQ(chip.value(u"background"_s).value<QColor>(), rgb(0xFFCCE0FF));
    EXPECT_EQ(chip.value(u"foreground"_s).value<QColor>(), rgb(0xFF09326C));
    EXPECT_FALSE(getSelectDecoration(*select, 3, texts).contains(u"background"_s)); // "no value"
    EXPECT_EQ(getSelectDecoration(*select, 9, texts).value(u"text"_s).toString(), u"error"_s);
    EXPECT_FALSE(getMutlicheckboxesDecoration(*select, 0, texts).value(u"visible"_s).toBool());

    const ProjectField multi = field(R"({"key": "m", "type": "com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes",
        "options": [{"id": "7", "value": "Growth"}, {"id": "8"}],
        "configuration": {"valueDecorations": [{"backgroundColor": "#0C66E4", "emoji": "1F680", "logic": {"==": ["7"]}}]}})");
    auto m = getMutlicheckboxesDecoration(*multi, 0, texts);
    EXPECT_EQ(m.value(u"text"_s).toString(), QString::fromUtf8("\xF0\x9F\x9A\x80 Growth"));
    EXPECT_EQ(m.value(u"foreground"_s).value<QColor>(), rgb(0xFFE9F2FF));
    EXPECT_EQ(getMutlicheckboxesDecoration(*multi, 1, texts).value(u"text"_s).toString(), u"no value"_s);

    const ProjectField labels = field(R"({"key": "labels", "type": "labels",
        "configuration": {"valueDecorations": [{"backgroundColor": "#FFD2CC", "logic": {"==": ["ux"]}}]}})");
    auto l = getMutlicheckboxesDecoration(*labels, 0, texts);
    EXPECT_EQ(l.value(u"text"_s).toString(), u"ux"_s);
    EXPECT_EQ(l.value(u"foreground"_s).value<QColor>(), rgb(0xFF601D16));
    // The decoration the model appends for ideas without labels has no palette.
    auto none = getMutlicheckboxesDecoration(*labels, 1, texts);
    EXPECT_EQ(none.value(u"text"_s).toString(), u"no value"_s);
    EXPECT_FALSE(none.contains(u"background"_s));
}

TEST(JpdColorsTest, peopleStatusAndOperatorRows)
{
    JpdBoardState state;
    state.users = {std::nullopt, JPDUsersFrom(R"({"accountId": "a1", "displayName": "Ana",
        "avatarUrls": {"48x48": "https://site/a1.png"}})"),
                   JPDUsersFrom(R"({"accountId": "a2", "avatarUrls": {}})")};
    state.statuses = {StatusFrom(R"({"id": "1", "name": "Done", "statusCategory": {"id": 3}})"),
                      StatusFrom(R"({"id": "2", "name": "Later", "statusCategory": {"id": 4}})")};
    const ProjectField people = field(R"({"key": "assignee", "type": "assignee"})");
    JpdCellTexts texts;
    EXPECT_EQ(getFilterOption(state, *people, 0, texts).value(u"text"_s).toString(), u"Unassigned"_s);
    EXPECT_EQ(getFilterOption(state, *people, 1, texts).value(u"text"_s).toString(), u"Ana"_s);
    EXPECT_EQ(getFilterOption(state, *people, 2, texts).value(u"text"_s).toString(), u"Unassigned"_s);
    EXPECT_TRUE(getUserAvatar(state, *people, 0).value(u"silhouette"_s).toBool());
    EXPECT_EQ(getUserAvatar(state, *people, 1).value(u"avatarUrl"_s).toString(), u"https://site/a1.png"_s);

    const ProjectField status = field(R"({"key": "status", "type": "status"})");
    EXPECT_EQ(getStatusDecoration(state, *status, 0).value(u"background"_s).value<QColor>(),
              CommonFunctions::getStatusColorBackground(3));
    EXPECT_EQ(getStatusDecoration(state, *status, 1).value(u"background"_s).value<QColor>(),
              CommonFunctions::getStatusColorBackground(1));
    EXPECT_FALSE(getStatusDecoration(state, *people, 0).value(u"visible"_s).toBool());

    const ProjectField rating = field(R"({"key": "r", "type": "jira.polaris:rating"})");
    texts.operatorText = [](const QString &key) { return key == u"between" ? u"is between"_s : QString(); };
    EXPECT_EQ(getFilterOption(state, *rating, 4, texts).value(u"text"_s).toString(), u"is between"_s);
    EXPECT_EQ(getFilterOption(state, *rating, 0, texts).value(u"text"_s).toString(), QString());
}

TEST(JpdColorsTest, numberBoxesOfTheChosenOperatorRow)
{
    const ProjectField rating = field(R"({"key": "r", "type": "jira.polaris:rating"})");
    rating->filterValue = 2.5;
    QList<bool> chosen(6, false);
    chosen[4] = true;
    EXPECT_EQ(getFilterHardCodedOptions(*rating, 4, chosen).value(u"boxes"_s).toStringList(),
              (QStringList{u"2.5"_s, u"0.0"_s}));
    EXPECT_FALSE(getFilterHardCodedOptions(*rating, 3, chosen).value(u"visible"_s).toBool());
    chosen[5] = true;
    EXPECT_FALSE(getFilterHardCodedOptions(*rating, 5, chosen).value(u"visible"_s).toBool());

    const ProjectField interval = field(R"({"key": "i", "type": "jira.polaris:interval"})");
    interval->filterNumber = 3;
    QList<bool> first{true, false, false, false};
    EXPECT_EQ(getFilterHardCodedOptions(*interval, 0, first).value(u"boxes"_s).toStringList(), QStringList{u"3.0"_s});

    EXPECT_TRUE(storeHardCodedValue(*interval, 0, u"4.5"_s));
    EXPECT_EQ(interval->filterNumber, 4.5);
    EXPECT_FALSE(storeHardCodedValue(*interval, 0, u""_s));
    EXPECT_FALSE(storeHardCodedValue(*interval, 0, u"abc"_s));
    EXPECT_EQ(interval->filterNumber, 4.5);
    EXPECT_TRUE(storeHardCodedValue(*rating, 1, u"4"_s));
    EXPECT_EQ(rating->filterUpperValue, 4.0);
    EXPECT_EQ(numberBoxText(0.1), u"0.1"_s);
}

} // namespace jpd_colors_test
