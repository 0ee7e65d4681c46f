// What the field views show, decided per kind from the entry and the board.

#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_presenter.h"

#include "app/app_util/common_functions.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_date_format.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"
#include "tests/support/test_support.h"

#include <QDateTime>

namespace jpd_field_presenter_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the entry a board would hand to the presenter. The kind is derived from the field's type
// text, as the presenter decides by kind. A null json leaves the value unset, which the tests use
// for "absent", and the details flag is touched just when asked for, so cards keep the default.
JpdFieldEntry entryOf(const ProjectField &f, const char *json, bool details = false)
{
    JpdFieldEntry e;
    e.field = f;
    e.fieldKind = jpdFieldfromStringToEnum(f->type);
    if (json)
        e.value = doc(json);
    e.ideaKey = u"IDEA-1"_s;
    if (details)
        e.isInIdeaDetails = true;
    return e;
}

// A card hides most fields that are not in the view, so tests about content start from here;
// otherwise they would meet the showing rule first.
ProjectField inView(const char *json)
{
    ProjectField f = field(json);
    f->isInView = true;
    return f;
}

QVariantMap present(const ProjectField &f, const char *json, bool details = false, const JpdBoardState &state = {})
{
    return presentFieldEntry(state, entryOf(f, json, details));
}

} // namespace

TEST(JpdFieldPresenterTest, ratingFillsTheDotsBelowTheValueInItsBoundsColour)
{
    // The two bounds overlap on purpose. A value of 3 meets just the first and takes its colour,
    // 2.5 meets both and takes that of the second, and 4 meets neither and gets transparent white.
    const ProjectField rating = inView(R"({"key": "r", "name": "Impact", "type": "jira.polaris:rating",
        "configuration": {"valueDecorations": [
            {"backgroundColor": "#AABBCC", "logic": {"<=": [3]}},
            {"backgroundColor": "#112233", "logic": {"<=": [2]}}]}})");
    // A dot is filled when its index, from 0, lies below the value: 2.5 fills dots 0, 1 and 2, so
    // three. Values under 1 are the exception: 0.5 fills none and takes no colour, just like 0 and
    // an absent value, even though it is within both bounds.
    struct Case {
        const char *value;
        int filled;
        QRgb colour;
    } cases[] = {
        {"3", 3, 0xFFAABBCC}, {"2.5", 3, 0xFF112233}, {"4", 4, 0x00FFFFFF},
        {"0", 0, 0x00FFFFFF}, {nullptr, 0, 0x00FFFFFF}, {"0.5", 0, 0x00FFFFFF},
    };
    for (const Case &c : cases) {
        const auto cell = present(rating, c.value);
        EXPECT_EQ(cell.value(u"filledDots"_s).toInt(), c.filled) << (c.value ? c.value : "absent");
        EXPECT_EQ(cell.value(u"dotColor"_s).value<QColor>().rgba(), c.colour) << (c.value ? c.value : "absent");
    }
}

TEST(JpdFieldPresenterTest, numbersTicksAndTextsOfTheScalarKinds)
{
    const ProjectField slider = inView(R"({"key": "s", "type": "jira.polaris:slider"})");
    // The fraction is cut off, not rounded: 42.7 shows 42. An absent value shows 0 rather than an
    // empty text.
    EXPECT_EQ(present(slider, "42.7").value(u"text"_s).toString(), u"42"_s);
    EXPECT_EQ(present(slider, nullptr).value(u"text"_s).toString(), u"0"_s);

    const ProjectField boolean = inView(R"({"key": "b", "type": "jira.polaris:boolean"})");
    // The value is a number, and 1 alone means ticked here. Another non-zero number such as 2 does
    // not count as true.
    EXPECT_TRUE(present(boolean, "1.0").value(u"checked"_s).toBool());
    EXPECT_FALSE(present(boolean, "2").value(u"checked"_s).toBool());
    EXPECT_FALSE(present(boolean, nullptr).value(u"checked"_s).toBool());

    const ProjectField links = inView(R"({"key": "l", "type": "linkedIssues"})");
    EXPECT_EQ(present(links, nullptr).value(u"text"_s).toString(), u"0"_s);
    const ProjectField formula = inView(R"({"key": "f", "type": "jira.polaris:formula"})");
    // Unlike the slider, a formula keeps its fraction.
    EXPECT_EQ(present(formula, "12.5").value(u"text"_s).toString(), u"12.5"_s);

    const ProjectField key = inView(R"({"key": "issuekey", "type": "issuekey"})");
    EXPECT_TRUE(present(key, R"("IDEA-1")").value(u"shown"_s).toBool());
    // Being in the view is not enough for the key: without a value it is hidden.
    EXPECT_FALSE(present(key, nullptr).value(u"shown"_s).toBool());
}

TEST(JpdFieldPresenterTest, showingRuleOfCardsAndDetails)
{
    // The same field and value are presented twice, so the details flag alone turns the result
    // from hidden to shown.
    const ProjectField notInView = field(R"({"key": "s", "name": "Effort", "type": "jira.polaris:slider"})");
    EXPECT_FALSE(present(notInView, "3").value(u"shown"_s).toBool());
    EXPECT_TRUE(present(notInView, "3", true).value(u"shown"_s).toBool());
    // The summary always shows; the issue type only in the details.
    const ProjectField summary = field(R"({"key": "summary", "type": "summary"})");
    EXPECT_TRUE(present(summary, R"("Offline mode")").value(u"shown"_s).toBool());
    const ProjectField type = inView(R"({"key": "issuetype", "type": "issuetype"})");
    EXPECT_FALSE(present(type, R"("https://site/icon?size=medium")").value(u"shown"_s).toBool());
    const auto details = present(type, R"("https://site/icon?size=medium")", true);
    EXPECT_TRUE(details.value(u"shown"_s).toBool());
    EXPECT_EQ(details.value(u"iconUrl"_s).toString(), u"https://site/icon?size=medium&format=png"_s);
    // A custom date-time field has no view.
    const ProjectField custom = inView(R"({"key": "d", "type": "com.atlassian.jira.plugin.system.customfieldtypes:datetime"})");
    // An empty source is how the presenter says that there is no view to load for a kind, even
    // with a value and the field in the view.
    EXPECT_TRUE(present(custom, "0").value(u"source"_s).toUrl().isEmpty());
}

TEST(JpdFieldPresenterTest, datesAreLocalTimeInThePatternAndTextsShowNothing)
{
    const ProjectField created = inView(R"({"key": "created", "type": "created"})");
    const auto epoch = present(created, "0");
    EXPECT_TRUE(epoch.value(u"shown"_s).toBool());
    // The epoch falls on 31 December 1969 or 1 January 1970 depending on the machine's zone. The
    // expected day is therefore computed in local time, apart from the formatter, instead of being
    // written out.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
    EXPECT_EQ(epoch.value(u"text"_s).toString(),
              formatJpdDate(0, u"MMM dd, yyyy h:mm a"_s, u"en"_s).value());
    EXPECT_TRUE(epoch.value(u"text"_s).toString().startsWith(local.toString(u"MMM dd, yyyy"_s)))
        << epoch.value(u"text"_s).toString().toStdString();
    // A date must arrive as a number of milliseconds; a date given as text hides the field.
    EXPECT_FALSE(present(created, R"("2026-02-11T09:11:00.000+0000")").value(u"shown"_s).toBool());
    // One millisecond past 8.64e15, which is 100,000,000 days of 86,400,000 ms. A number out of
    // range hides the field, while an absent value below still shows it with an empty text.
    EXPECT_FALSE(present(created, "8640000000000001").value(u"shown"_s).toBool());
    const auto absent = present(created, nullptr);
    EXPECT_TRUE(absent.value(u"shown"_s).toBool());
    EXPECT_EQ(absent.value(u"text"_s).toString(), QString());
    // The LL matters: 31 days are 2,678,400,000 ms, which does not fit a 32-bit int.
    EXPECT_EQ(formatJpdDate(86'400'000LL * 31, u"MMM dd, yyyy"_s, u"en"_s).value().left(3), u"Feb"_s);
}

TEST(JpdFieldPresenterTest, optionChipsShowTheFirstValueAndTheRestAsACount)
{
    const ProjectField labels = inView(R"({"key": "labels", "type": "labels",
        "configuration": {"valueDecorations": [{"backgroundColor": "#CCE0FF", "logic": {"==": ["ux"]}}]}})");
    auto three = present(labels, R"(["ux", "api", "beta"])");
    EXPECT_EQ(three.value(u"chip"_s).toMap().value(u"text"_s).toString(), u"ux"_s);
    EXPECT_EQ(three.value(u"chip"_s).toMap().value(u"background"_s).value<QColor>(), QColor::fromRgba(0xFFCCE0FF));
    // The chip stands for the first of the three values, so the count covers the other two. A
    // single value leaves this text empty.
    EXPECT_EQ(three.value(u"moreText"_s).toString(), u"+2"_s);
    auto undecorated = present(labels, R"(["api"])");
    EXPECT_EQ(undecorated.value(u"chip"_s).toMap().value(u"text"_s).toString(), QString());
    // Tests for the key itself, since value() on a missing key would just give an empty variant.
    // An undecorated label has no background entry, and an empty list has no chip at all.
    EXPECT_FALSE(undecorated.value(u"chip"_s).toMap().contains(u"background"_s));
    EXPECT_EQ(undecorated.value(u"moreText"_s).toString(), QString());
    EXPECT_FALSE(present(labels, "[]").contains(u"chip"_s));

    // Decorations are matched by option id, not by the visible name. The first has an emoji but no
    // colour, the second a colour and an emoji text that is not a hexadecimal code point, so each
    // shows how the other half falls back.
    const ProjectField multi = inView(R"({"key": "m", "type": "com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes",
        "options": [{"id": "7", "value": "Growth"}, {"id": "8", "value": "Retention"}, {"id": "9", "value": "Quality"}],
        "configuration": {"valueDecorations": [{"emoji": "1F680", "logic": {"==": ["7"]}},
                                               {"emoji": "zz", "backgroundColor": "#0C66E4", "logic": {"==": ["8"]}}]}})");
    // The hexadecimal 1F680 becomes the character itself, put before the name with a space. With
    // no colour of its own, the decorated chip gets the default grey.
    auto rocket = present(multi, R"([{"id": "7", "value": "Growth"}, {"id": "9"}])").value(u"chip"_s).toMap();
    EXPECT_EQ(rocket.value(u"text"_s).toString(), QString::fromUtf8("\xF0\x9F\x9A\x80 Growth"));
    EXPECT_EQ(rocket.value(u"background"_s).value<QColor>(), QColor::fromRgba(0xFFBDBDBD)); // grey 400
    // A bare id works as well as an object: 8 is looked up in the field's options and gives
    // "Retention". The unreadable emoji is left out, and the text colour is chosen to go with the
    // blue background.
    auto plain = present(multi, R"(["8"])").value(u"chip"_s).toMap();
    EXPECT_EQ(plain.value(u"text"_s).toString(), u"Retention"_s);
    EXPECT_EQ(plain.value(u"foreground"_s).value<QColor>(), QColor::fromRgba(0xFFE9F2FF));

    const ProjectField select = inView(R"({"key": "p", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
        "options": [{"id": "1", "value": "Web"}], "configuration": {"valueDecorations": []}})");
    EXPECT_EQ(present(select, R"({"id": "1", "value": "Web"})").value(u"chip"_s).toMap().value(u"text"_s).toString(), u"Web"_s);
    EXPECT_FALSE(present(select, R"({"id": "1"})").value(u"chip"_s).toMap().contains(u"background"_s));
    // An id missing from the options still gives a chip, with an empty text; an absent value gives
    // none.
    EXPECT_EQ(present(select, R"("5")").value(u"chip"_s).toMap().value(u"text"_s).toString(), QString());
    EXPECT_FALSE(present(select, nullptr).contains(u"chip"_s));
}

TEST(JpdFieldPresenterTest, statusPeopleAndTheirLookUps)
{
    JpdBoardState state;
    state.statuses = {StatusFrom(R"({"id": "10001", "name": "Discovery", "statusCategory": {"id": 4}})")};
    // The empty first entry makes the look-up pass over users that are not there before it reaches
    // Ana.
    state.users = {std::nullopt, JPDUsersFrom(R"({"accountId": "a1", "displayName": "Ana",
        "avatarUrls": {"48x48": "https://site/a1.png"}})")};
    const ProjectField status = inView(R"({"key": "status", "type": "status"})");
    auto chip = present(status, R"("10001")", false, state);
    EXPECT_EQ(chip.value(u"text"_s).toString(), u"DISCOVERY"_s);
    EXPECT_EQ(chip.value(u"background"_s).value<QColor>(), CommonFunctions::getStatusColorBackground(4));
    // A missing status hides the field on a card but not in the details, even though the field is
    // in the view.
    EXPECT_FALSE(present(status, nullptr, false, state).value(u"shown"_s).toBool());
    EXPECT_TRUE(present(status, nullptr, true, state).value(u"shown"_s).toBool());

    const ProjectField people = inView(R"({"key": "assignee", "type": "assignee"})");
    auto ana = present(people, R"("a1")", false, state);
    EXPECT_EQ(ana.value(u"displayName"_s).toString(), u"Ana"_s);
    EXPECT_EQ(ana.value(u"avatarUrl"_s).toString(), u"https://site/a1.png"_s);
    auto stranger = present(people, R"("zz")", false, state);
    // An account id that no user matches is still an assignment, so it is not reported as
    // unassigned; it just has no avatar. An absent value is what means unassigned.
    EXPECT_FALSE(stranger.value(u"unassigned"_s).toBool());
    EXPECT_EQ(stranger.value(u"avatarUrl"_s).toString(), QString());
    EXPECT_TRUE(present(people, nullptr, false, state).value(u"unassigned"_s).toBool());
}

} // namespace jpd_field_presenter_test
