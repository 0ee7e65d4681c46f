// Editing Product Discovery ideas: the edit sheet's working state per field
// kind and what Done sends, the save against the local fake Jira (taken,
// refused, no reply), the write-back into the board, creating an idea, the
// boolean tick box, the card refresh after a status change, the card options
// and the pinned-field count.

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/screens/jira_product_discovery_screen/bloc/create_idea/create_idea_form.h"
#include "app/screens/jira_product_discovery_screen/bloc/edit_issue_bloc/edit_issue_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/edit_status_bloc/edit_status_bloc_extensions.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/project_configuration_bloc/project_configuration_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/show_card_options_bloc/show_card_options_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_boolean_toggle.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_interval.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace jpd_edit_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;

namespace {

// The parsed field ends up with four options, not these three, because the model appends a no
// value option. Tests that count options or search for "value" depend on that.
const char *kGoals = R"({"key": "customfield_10105", "name": "Goals",
    "type": "com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes",
    "options": [{"id": "10401", "value": "Retention"}, {"id": "10402", "value": "Growth"},
                {"id": "10403", "value": "Quality"}]})";
// Each option gives a different chip: Now has a pale background, Next a dark one, and Later has no
// decoration and so falls back to the default.
const char *kRoadmap = R"({"key": "customfield_10101", "name": "Roadmap",
    "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
    "options": [{"id": "10201", "value": "Now"}, {"id": "10202", "value": "Next"}, {"id": "10203", "value": "Later"}],
    "configuration": {"valueDecorations": [
        {"backgroundColor": "#ABF5D1", "emoji": "1f680", "logic": {"==": ["10201"]}},
        {"backgroundColor": "#172B4D", "logic": {"==": ["10202"]}}]}})";
// There is no options list here, so the rows a sheet can offer come from the idea's own labels and
// from the values named in the decorations. A is left undecorated, so it shows up only when the
// idea holds it.
const char *kLabels = R"({"key": "labels", "name": "Labels", "type": "labels",
    "configuration": {"valueDecorations": [
        {"backgroundColor": "#FFBDAD", "logic": {"==": ["B"]}},
        {"backgroundColor": "#C1C7D0", "logic": {"==": ["C"]}}]}})";
const char *kPeople = R"({"key": "customfield_10117", "name": "Team contact",
    "type": "com.atlassian.jira.plugin.system.customfieldtypes:people"})";
const char *kBoolean = R"({"key": "customfield_10107", "name": "Customer request", "type": "jira.polaris:boolean"})";
const char *kSlider = R"({"key": "customfield_10103", "name": "Effort", "type": "jira.polaris:slider"})";
const char *kSummary = R"({"key": "summary", "name": "Summary", "type": "summary"})";
const char *kStatus = R"({"key": "status", "name": "Status", "type": "status"})";

// Request bodies are compared as parsed JSON values rather than as bytes, so spacing in the
// serialized text cannot fail a test.
json::JsonValue jpdEditParsed(const QByteArray &text) { return doc(text.constData()); }

// A null pointer means the idea has no value at all. That differs from the text "null", which
// would parse to a present JSON null, and the tests tell the two apart.
std::optional<json::JsonValue> value(const char *json)
{
    if (!json)
        return std::nullopt;
    return doc(json);
}

// The empty first entry stands for Unassigned and is a row of its own in the people list. The
// input gives avatars as an object by size, while the parsed user later serializes a single
// address.
QList<std::optional<ideas::JPDUsers>> demoUsers()
{
    return {std::nullopt,
            JPDUsersFrom(R"({"accountId": "u1", "displayName": "Avery Quinn", "avatarUrls": {"48x48": "https://a/1"}})"),
            JPDUsersFrom(R"({"accountId": "u2", "displayName": "Jordan Blake", "avatarUrls": {"48x48": "https://a/2"}})")};
}

// Reads through rowCount() and row(), which follow the current search, so the result is the
// filtered list in display order and not the full list of options.
QStringList rowLabels(const EditIssueWorkingState &s)
{
    QStringList out;
    for (int i = 0; i < s.rowCount(); ++i)
        out << s.row(i).value(u"label"_s).toString();
    return out;
}

// Sees only the rows that the current search lets through. A ticked option hidden by a search is
// missing here although it is still chosen, so clear the search before checking the whole choice.
QStringList checkedLabels(const EditIssueWorkingState &s)
{
    QStringList out;
    for (int i = 0; i < s.rowCount(); ++i)
        if (s.row(i).value(u"checked"_s).toBool())
            out << s.row(i).value(u"label"_s).toString();
    return out;
}

// Gives the index that tapRow() expects for an exact label. The index holds for the current search
// only, so look it up again after the filter changes; -1 means that no shown row has the label.
int jpdEditRowOf(const EditIssueWorkingState &s, const QString &label)
{
    for (int i = 0; i < s.rowCount(); ++i)
        if (s.row(i).value(u"label"_s).toString() == label)
            return i;
    return -1;
}

} // namespace

// ---- the working state and what Done sends ----

TEST(JpdEditWorkingState, multiCheckboxesListsTheIdeasOptionsFirstAndNeverTheNoValueOption)
{
    const ProjectField goals = field(kGoals);
    ASSERT_EQ(goals->options->size(), 4) << "the model appends the no value option";
    // The second entry carries an id without a value, so the match has to go by id. The idea names
    // Quality before Retention, yet the ticked rows come out in the field's order, followed by the
    // unticked Growth.
    auto s = EditIssueWorkingState::start(goals, value(R"([{"id": "10403", "value": "Quality"}, {"id": "10401"}])"), {}, {});
    EXPECT_EQ(rowLabels(s), (QStringList{u"Retention"_s, u"Quality"_s, u"Growth"_s}));
    EXPECT_EQ(checkedLabels(s), (QStringList{u"Retention"_s, u"Quality"_s}));
    // The search ignores case, so this upper-case text would find "no value" if that option were
    // among the rows. No other label contains it, which makes zero rows the proof.
    s.search(u"VALUE"_s); // "no value" would match
    EXPECT_EQ(s.rowCount(), 0);
    s.search(u"gro"_s);
    EXPECT_EQ(rowLabels(s), QStringList{u"Growth"_s});
    // Row 0 is Growth in the filtered list but Retention in the full one, so a tap has to be
    // resolved against the rows now shown.
    s.tapRow(0); // Growth ticked while filtered
    s.search(QString());
    // The choice starts as Quality, Retention and becomes Quality, Retention, Growth after the tap
    // above. Unticking Retention leaves Quality, Growth, and ticking it again appends it, so the
    // ids go out as 10403, 10402, 10401.
    s.tapRow(jpdEditRowOf(s, u"Retention"_s)); // unticked, then ticked again: it moves to the end
    s.tapRow(jpdEditRowOf(s, u"Retention"_s));
    // What is sent follows the order of choosing, not the order of the rows. Retention now carries
    // its value too, although the idea gave only its id, because ticking takes the option from the
    // field.
    EXPECT_EQ(jpdEditParsed(s.updateBody().serialize()),
              doc(R"({"fields": {"customfield_10105": [{"id": "10403", "value": "Quality"},
                   {"id": "10402", "value": "Growth"}, {"id": "10401", "value": "Retention"}]}})"));
    // The field is shared with the board, so the sheet has to sort and filter its own copy.
    // Dropping the no value option or moving chosen options in the field itself would show up here
    // as a changed count or first entry.
    EXPECT_EQ(goals->options->size(), 4);
    EXPECT_EQ(goals->options->first().value, u"Retention"_s);
}

TEST(JpdEditWorkingState, labelsOfferTheIdeasLabelsThenTheDecoratedOnesWithoutNoValue)
{
    const ProjectField labels = field(kLabels);
    // Two decorations were given and the third is the no value entry added by the model, which
    // must not turn into a label row.
    ASSERT_EQ(labels->configuration->valueDecorations->size(), 3);
    // Both passes start from the same field object, so a start that changed the field's
    // decorations would give the second pass different rows.
    for (int pass = 0; pass < 2; ++pass) { // opening again offers the same rows
        auto s = EditIssueWorkingState::start(labels, value(R"(["A", "B"])"), {}, {});
        EXPECT_EQ(rowLabels(s), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        EXPECT_EQ(checkedLabels(s), (QStringList{u"A"_s, u"B"_s}));
        // Row 1 is B, whose decoration is #FFBDAD. The chip's colour is found by matching the
        // label text against the decoration's logic.
        EXPECT_EQ(s.row(1).value(u"chip"_s).toMap().value(u"background"_s).value<QColor>(), QColor(0xFF, 0xBD, 0xAD));
        // Unticking A does not move the rows, so index 2 is still C. The choice goes from A, B to
        // B and then to B, C.
        s.tapRow(0);
        s.tapRow(2);
        EXPECT_EQ(s.outcome().sent, doc(R"(["B", "C"])"));
    }
}

TEST(JpdEditWorkingState, selectStartsWithTheIdeasOptionOrNoValueAndDecoratesTheChips)
{
    const ProjectField roadmap = field(kRoadmap);
    // Without a value the no value row is the ticked one. Sending uses an explicit JSON null,
    // while the value kept for the card is an empty optional, so the two must be checked in
    // different ways.
    auto none = EditIssueWorkingState::start(roadmap, std::nullopt, {}, {});
    EXPECT_EQ(checkedLabels(none), QStringList{u"no value"_s});
    EXPECT_TRUE(none.outcome().sent.isNull());
    EXPECT_FALSE(none.outcome().kept);
    // The key has to be present with null, since Jira clears a field that is set to null and
    // leaves alone a field that the body does not mention.
    EXPECT_EQ(jpdEditParsed(none.updateBody().serialize()), doc(R"({"fields": {"customfield_10101": null}})"));

    // The idea's option is moved to the top of the rows, so Next comes before Now here although
    // the field lists Now first.
    auto next = EditIssueWorkingState::start(roadmap, value(R"({"id": "10202", "value": "Next"})"), {}, {});
    EXPECT_EQ(rowLabels(next).first(), u"Next"_s);
    EXPECT_EQ(checkedLabels(next), QStringList{u"Next"_s});
    // The light flag is worked out from the chip's background: #172B4D is dark, so it is false.
    const QVariantMap dark = next.row(0).value(u"chip"_s).toMap();
    EXPECT_EQ(dark.value(u"light"_s).toBool(), false);
    // Later has no decoration, so its background has alpha 0. The check uses rgba() because rgb()
    // would report full alpha and hide the difference.
    const QVariantMap undecorated = next.row(jpdEditRowOf(next, u"Later"_s)).value(u"chip"_s).toMap();
    EXPECT_EQ(undecorated.value(u"background"_s).value<QColor>().rgba(), 0x00FFFFFFu) << "a transparent white";
    // A select holds one choice, so tapping Now replaces Next instead of adding to it, and the
    // result is a single object rather than a list.
    next.tapRow(jpdEditRowOf(next, u"Now"_s));
    EXPECT_EQ(next.outcome().sent, doc(R"({"id": "10201", "value": "Now"})"));
    EXPECT_EQ(roadmap->options->first().value, u"Now"_s) << "the field's order is untouched";
}

TEST(JpdEditWorkingState, peopleSendTheUserOrNullForUnassigned)
{
    const auto users = demoUsers();
    // The current value is a bare account id that is looked up in the user list. The match is
    // moved to the front and the others keep their order, which puts Unassigned second and Avery
    // Quinn third.
    auto s = EditIssueWorkingState::start(field(kPeople), value(R"("u2")"), users, {});
    EXPECT_EQ(rowLabels(s), (QStringList{u"Jordan Blake"_s, u"Unassigned"_s, u"Avery Quinn"_s}));
    // The two results differ in shape: the site is sent the whole user object, while the card
    // keeps just the id, the same form in which the value came in.
    EXPECT_EQ(s.outcome().sent, doc(R"({"accountId": "u2", "displayName": "Jordan Blake", "avatarUrls": "https://a/2"})"));
    EXPECT_EQ(s.outcome().kept, value(R"("u2")"));
    // Row 1 is the Unassigned row. Choosing it sends null to clear the field and leaves the card
    // with no value.
    s.tapRow(1);
    EXPECT_TRUE(s.outcome().sent.isNull());
    EXPECT_FALSE(s.outcome().kept);
    // The sheet moved Jordan Blake to the front of its own list. The list passed in still starts
    // with the empty entry, so another sheet can be opened from it.
    EXPECT_FALSE(users.first().has_value());
    EXPECT_EQ(users.at(1)->displayName, u"Avery Quinn"_s) << "the board's list keeps its order";

    auto unassigned = EditIssueWorkingState::start(field(kPeople), std::nullopt, users, {});
    EXPECT_EQ(checkedLabels(unassigned), QStringList{u"Unassigned"_s});
    // People are found by display name whatever the case, and the Unassigned row is filtered like
    // the others.
    unassigned.search(u"avery"_s);
    EXPECT_EQ(rowLabels(unassigned), QStringList{u"Avery Quinn"_s});
}

TEST(JpdEditWorkingState, scalarKindsSendTheLastReportedValue)
{
    // Sent and kept are listed separately because their number forms can differ: a boolean goes to
    // the site as 1 and is kept for the card as 1.0.
    struct Case {
        const char *field;
        const char *current;
        QVariant reported; // invalid: nothing reported
        const char *sent;
        const char *kept;
    };
    // A boolean counts as ticked at 1, so both 0.5 and no value give 0. A slider value without a
    // fraction is sent as an integer: 36.0 becomes 36, while 42.7 stays as it is. An empty summary
    // is a real edit and is sent as an empty string, not replaced by the old text.
    const Case cases[] = {
        {kBoolean, nullptr, {}, "0", "0.0"},
        {kBoolean, "1", {}, "1", "1.0"},
        {kBoolean, "1.0", false, "0", "0.0"},
        {kBoolean, "0.5", {}, "0", "0.0"},
        {kSlider, "8", 42.7, "42.7", "42.7"},
        {kSlider, "8", 36.0, "36", "36"},
        {kSlider, "8", {}, "8", "8"},
        {kSummary, R"("Old")", u""_s, R"("")", R"("")"},
        {kSummary, R"("Old")", u"New"_s, R"("New")", R"("New")"},
    };
    for (const Case &c : cases) {
        auto s = EditIssueWorkingState::start(field(c.field), value(c.current), {}, {});
        // An empty string in a QVariant is still valid, so the cleared summary is reported here.
        // Cases that report nothing leave the outcome to be worked out from the current value, as
        // with the slider that starts and ends at 8.
        if (c.reported.isValid())
            s.setNewValue(c.reported);
        const auto out = s.outcome();
        EXPECT_EQ(out.sent, doc(c.sent)) << c.field << " " << (c.current ? c.current : "none");
        EXPECT_EQ(out.kept, value(c.kept)) << c.field << " " << (c.current ? c.current : "none");
    }
}

TEST(JpdEditWorkingState, writeBackReplacesTheCardAtItsPlaceAndTheIdeasValue)
{
    JpdBoardState board;
    const ProjectField goals = field(kGoals);
    const ProjectField summary = field(kSummary);
    board.projectFields = {summary, goals};
    // Only IDEA-2 has an entry for the edited field. The cards before and after it are there to
    // show that the replacement keeps its position.
    board.searchedCards = {card(u"IDEA-1"_s, u"a"_s, {{summary, R"("One")"}}),
                           card(u"IDEA-2"_s, u"b"_s, {{summary, R"("Two")"}, {goals, "[]"}}),
                           card(u"IDEA-3"_s, u"c"_s, {{summary, R"("Three")"}})};
    // Copying the list copies the pointers, so both lists share the same card objects. The
    // write-back has to put the new card into both, or one of them would go on showing the old
    // value.
    board.allCards = board.searchedCards;
    ideas::JiraProductDiscoveryIssues idea;
    idea.key = u"IDEA-2"_s;
    idea.fields = doc(R"({"summary": "Two", "customfield_10105": []})");
    board.allIdeas = {idea};
    // Holding the old pointer keeps the old card alive, so its identity and its contents can both
    // be compared after the write-back.
    const CardPtr before = board.searchedCards.at(1);
    writeBackFieldValue(board, u"IDEA-2"_s, goals, doc(R"([{"id": "10402", "value": "Growth"}])"));
    EXPECT_EQ(keysOf(board.searchedCards), (QStringList{u"IDEA-1"_s, u"IDEA-2"_s, u"IDEA-3"_s}));
    // Cards are replaced, not edited in place. A view that compares pointers would miss a change
    // made inside the same object.
    EXPECT_NE(board.searchedCards.at(1), before) << "a new card, so it is drawn again";
    // Both lists must hold the very same new card, not two equal copies.
    EXPECT_EQ(board.searchedCards.at(1), board.allCards.at(1));
    // The rank text is carried over from the old card, since the write-back is given nothing but
    // the field and its value.
    EXPECT_EQ(board.searchedCards.at(1)->rankText, u"b"_s);
    EXPECT_EQ(board.searchedCards.at(1)->entries.at(1).value, doc(R"([{"id": "10402", "value": "Growth"}])"));
    // The raw idea is updated along with the card, so a card built from it later would not bring
    // the old value back.
    EXPECT_EQ(board.allIdeas.first().fieldValue("customfield_10105"), doc(R"([{"id": "10402", "value": "Growth"}])"));
    // The old card still has its empty list, so code that holds the earlier pointer sees no change
    // under its hands.
    EXPECT_EQ(before->entries.at(1).value, doc("[]"));
}

// ---- requests against the fake site ----

namespace {

// Points the app's active account at a local fake Jira and collects the messages that the screens
// would show. GoogleTest builds a new fixture for each test, so both message lists start empty,
// but within one test they keep growing unless cleared. That is why some later checks expect
// totals that include earlier steps.
class JpdEditRestTest : public RestTest
{
protected:
    fake::FakeJira jira;
    // Title and text are joined as "title | text", so one comparison covers both.
    QStringList dialogs;
    QStringList toasts;

    void SetUp() override
    {
        // The base setup has to run before an account is activated. The address and the cloud flag
        // are set on the account first, because activate() is what hands it to the app.
        RestTest::SetUp();
        auto account = basicAccount(jira.httpUrl());
        account.isCloud = true;
        activate(account);
    }
    // Matches the method and the exact path. The query string is recorded apart from the path, so
    // a read with a fields parameter is still found by its plain path.
    QList<fake::RecordedRequest> requests(const QString &method, const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    // Every sheet made here edits IDEA-7, so routes in the tests must use that key. The failure
    // callback writes into the fixture, which outlives the sheets because they are local to the
    // test bodies.
    std::unique_ptr<JpdEditIssueSheet> sheetFor(const char *fieldJson, const char *current)
    {
        auto sheet = std::make_unique<JpdEditIssueSheet>(nullptr, u"IDEA-7"_s, field(fieldJson), value(current));
        sheet->setShowFailure([this](QString title, QString text) { dialogs << title + u" | "_s + text; });
        return sheet;
    }
};

} // namespace

TEST_F(JpdEditRestTest, aTakenSaveSendsTheBodyAndARefusalOrNoReplyKeepsTheChoicesUnderTheDialog)
{
    // A 204 without a body is Jira's normal answer to an edit, so success has to be read from the
    // status and not from any content.
    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s, 204, {})});
    auto sheet = sheetFor(kRoadmap, R"({"id": "10201"})");
    sheet->tapRow(jpdEditRowOf(sheet->state(), u"Later"_s));
    EXPECT_TRUE(runTask(sheet->save()));
    auto puts = requests(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s);
    ASSERT_EQ(puts.size(), 1);
    // The sheet was opened with an id alone, but the new choice comes from the field's options and
    // so carries both id and value.
    EXPECT_EQ(jpdEditParsed(puts.first().body), doc(R"({"fields": {"customfield_10101": {"id": "10203", "value": "Later"}}})"));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(sheet->title(), u"Update Roadmap for IDEA-7"_s);

    // Setting routes replaces the earlier answer while the recorded requests stay. Nothing is
    // tapped before the next save, so it sends Later again from the state the sheet still holds.
    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s, 400,
                                R"({"errorMessages": [], "errors": {"customfield_10101": "Option id '10203' is not valid"}})")});
    EXPECT_FALSE(runTask(sheet->save()));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().startsWith(u"Oops! Something went wrong | "_s)) << dialogs.first().toStdString();
    // The site's own reason for the field has to reach the user, not just a general failure text.
    EXPECT_TRUE(dialogs.first().contains(u"is not valid"_s)) << dialogs.first().toStdString();
    // After a refusal the choice is still ticked and the saving flag is down again, so Done can be
    // pressed once more without choosing anew.
    EXPECT_EQ(checkedLabels(sheet->state()), QStringList{u"Later"_s});
    EXPECT_FALSE(sheet->saving());

    // With drop set, the connection closes instead of delivering the status, so the 200 given here
    // does not reach the app.
    Route dropped = Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s, 200, {});
    dropped.drop = true;
    jira.setRoutes({dropped});
    EXPECT_FALSE(runTask(sheet->save(), std::chrono::seconds(60)));
    // The list was not cleared, so two means one dialog for the refusal and one for the lost
    // answer.
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_EQ(checkedLabels(sheet->state()), QStringList{u"Later"_s});
}

TEST_F(JpdEditRestTest, createSendsTheLevelZeroTypeAndReportsARefusal)
{
    // Builds issue types from pairs of id and hierarchy level. A null id leaves the id unset,
    // which is not the same as an empty or malformed one.
    const auto types = [](std::initializer_list<std::pair<const char *, int>> list) {
        QList<ideas::JPDIssueType> out;
        for (const auto &[id, level] : list) {
            ideas::JPDIssueType t;
            if (id)
                t.id = QString::fromUtf8(id);
            t.hierarchyLevel = level;
            out << t;
        }
        return out;
    };
    // The type at level 0 is picked, so 11 wins although 10 comes first, and its text id is turned
    // into a number. No type at level 0, or one without an id, gives 0, while an id that is not a
    // number throws.
    EXPECT_EQ(ideaTypeIdOf(types({{"10", 1}, {"11", 0}})), 11);
    EXPECT_EQ(ideaTypeIdOf(types({{"10", 1}})), 0);
    EXPECT_EQ(ideaTypeIdOf(types({{nullptr, 0}})), 0);
    EXPECT_THROW(ideaTypeIdOf(types({{"abc", 0}})), std::invalid_argument);

    jira.setRoutes({Route::json(u"POST"_s, u"/rest/api/3/issue"_s, 201, R"({"id": "10300", "key": "IDEA-13"})")});
    JpdCreateIdeaForm form(types({{"10", 1}, {"11", 0}}), 10100);
    form.setShowFailure([this](QString title, QString text) { dialogs << title + u" | "_s + text; });
    // A null QString is passed on purpose to the site: the form does not reject a missing summary
    // itself and leaves that decision to Jira.
    EXPECT_TRUE(runTask(form.submit(QString())));
    auto posts = requests(u"POST"_s, u"/rest/api/3/issue"_s);
    ASSERT_EQ(posts.size(), 1);
    // The two ids have different JSON types: the issue type goes out as the number 11 and the
    // project as the string "10100", although the form was given a number. The missing summary
    // becomes an empty string, not null.
    EXPECT_EQ(jpdEditParsed(posts.first().body),
              doc(R"({"fields": {"issuetype": {"id": 11}, "project": {"id": "10100"}, "summary": ""}})"));

    jira.setRoutes({Route::json(u"POST"_s, u"/rest/api/3/issue"_s, 400,
                                R"({"errorMessages": [], "errors": {"summary": "You must specify a summary of the issue."}})")});
    EXPECT_FALSE(runTask(form.submit(QString())));
    // The exact match also shows that the field name is left out: only the site's sentence follows
    // the title.
    EXPECT_EQ(dialogs, QStringList{u"Oops! Idea couldn't be created | You must specify a summary of the issue."_s});
    EXPECT_FALSE(form.creating());

    // A gateway's page is told by its status in words, never as the page.
    dialogs.clear();
    jira.setRoutes({Route::json(u"POST"_s, u"/rest/api/3/issue"_s, 502, "<html><body>Bad gateway</body></html>")});
    EXPECT_FALSE(runTask(form.submit(u"Y"_s)));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().contains(u"(status 502"_s)) << dialogs.first().toStdString();
    EXPECT_FALSE(dialogs.first().contains(u"<html>"_s));
    dialogs.clear();

    // The connection closes once the request is sent: the site may hold the
    // idea, and the words never say it was not created.
    Route lost = Route::json(u"POST"_s, u"/rest/api/3/issue"_s, 201, R"({"id": "10301", "key": "IDEA-14"})");
    // The request is still recorded by the fake site although its answer is dropped, which matters
    // for the count of posts at the end.
    lost.drop = true;
    jira.setRoutes({lost});
    EXPECT_FALSE(runTask(form.submit(u"Z"_s), std::chrono::seconds(60)));
    // The title differs from the one for a refusal, since "couldn't be created" would claim
    // something that is not known here.
    EXPECT_EQ(dialogs, QStringList{u"Oops! Something went wrong | The site did not answer, so it is not known whether the issue "
                                   u"was created. Look again before you try again."_s});
    EXPECT_FALSE(form.creating());
    dialogs.clear();

    // The id "abc" makes the type lookup throw. submit() has to turn that into a dialog and a
    // false result instead of letting the exception out.
    JpdCreateIdeaForm broken(types({{"abc", 0}}), 10100);
    broken.setShowFailure([this](QString title, QString text) { dialogs << title + u" | "_s + text; });
    EXPECT_FALSE(runTask(broken.submit(u"X"_s)));
    EXPECT_EQ(dialogs.size(), 1);
    // The four posts are the accepted one, the refusal, the 502 and the lost answer. The same
    // count shows that the lost create was not sent a second time, which could have made a
    // duplicate idea.
    EXPECT_EQ(requests(u"POST"_s, u"/rest/api/3/issue"_s).size(), 4) << "nothing sent for a broken type id";
}

TEST_F(JpdEditRestTest, theTickBoxSendsTheOtherValueAndReplacesTheCardInPlace)
{
    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-2"_s, 204, {})});
    JpdBlocServices services;
    services.texts = JpdBlocTexts{};
    // The bloc's own messages are discarded, so the toasts checked below all come from the toggle.
    services.showToast = [](QString) {};
    JiraProductDiscoveryBloc bloc(services);
    // Collects each state change of the bloc, so the test can show that ticking the box causes
    // none.
    QStringList states;
    QObject::connect(&bloc, &bloc::BlocBase::stateChanged, [&] { states << u"state"_s; });
    const ProjectField flag = field(kBoolean);
    const ProjectField summary = field(kSummary);
    JpdBoardState &board = bloc.board();
    board.projectFields = {summary, flag};
    board.searchedCards = {card(u"IDEA-1"_s, u"a"_s, {{summary, R"("One")"}}),
                           card(u"IDEA-2"_s, u"b"_s, {{summary, R"("Two")"}, {flag, "0.5"}})};
    board.allCards = board.searchedCards;
    // The shown order is the reverse of the searched order. If the toggle rebuilt this list from
    // the searched cards, IDEA-1 would come first and the order check below would fail.
    board.shownCards = {board.searchedCards.at(1), board.searchedCards.at(0)}; // sorted by something else
    ideas::JiraProductDiscoveryIssues idea;
    idea.key = u"IDEA-2"_s;
    idea.fields = doc(R"({"summary": "Two", "customfield_10107": 0.5})");
    // The idea is placed in the board's ideas list here, while the write-back test above uses
    // allIdeas. A stored value has to be updated in either of them.
    board.ideas = {idea};

    JpdBooleanToggle toggle;
    toggle.setShowToast([this](QString text) { toasts << text; });
    // The toggle reads the field and the cards through the bloc, and finds its own idea and field
    // by the two keys set below.
    toggle.setBloc(&bloc);
    toggle.setProperty("ideaKey", u"IDEA-2"_s);
    toggle.setProperty("fieldKey", u"customfield_10107"_s);
    // With 0.5 taken as not ticked, the first press has to send 1, the opposite of what is shown.
    toggle.setValue(0.5);
    EXPECT_EQ(toggle.tickValue(), 0) << "0.5 is not ticked";

    // While the details of IDEA-1 are open, a press for IDEA-2 returns false before any request is
    // made. Once the details are closed, the same toggle works again.
    bloc.setIdeaDetails(true, u"IDEA-1"_s);
    EXPECT_FALSE(runTask(toggle.send()));
    EXPECT_TRUE(jira.requests().isEmpty());
    bloc.setIdeaDetails(false);

    EXPECT_TRUE(runTask(toggle.send()));
    ASSERT_EQ(jira.requests().size(), 1);
    EXPECT_EQ(jpdEditParsed(jira.requests().first().body), doc(R"({"fields": {"customfield_10107": 1}})"));
    EXPECT_EQ(toasts, QStringList{u"Customer request of IDEA-2 has been changed successfully"_s});
    EXPECT_EQ(toggle.tickValue(), 1);
    EXPECT_EQ(keysOf(board.shownCards), (QStringList{u"IDEA-2"_s, u"IDEA-1"_s})) << "not filtered again";
    // The same new card object must be in the shown and the searched list, even though it has a
    // different index in each.
    EXPECT_EQ(board.shownCards.first(), board.searchedCards.at(1));
    // The request carried the integer 1, while the card and the idea keep 1.0, the same split as
    // in the edit sheet.
    EXPECT_EQ(board.searchedCards.at(1)->entries.at(1).value, doc("1.0"));
    EXPECT_EQ(board.ideas.first().fieldValue("customfield_10107"), doc("1.0"));
    // Running the event loop briefly gives queued signals time to arrive. Without it, the empty
    // list could just mean that nothing had been delivered yet.
    spin(50);
    EXPECT_TRUE(states.isEmpty()) << "no state: the card stays where it is";

    // The first press left the tick at 1, so this one sends 0. The value to send comes from the
    // updated tick, not from the 0.5 set at the start.
    EXPECT_TRUE(runTask(toggle.send()));
    EXPECT_EQ(jpdEditParsed(jira.requests().last().body), doc(R"({"fields": {"customfield_10107": 0}})"));
    EXPECT_EQ(toggle.tickValue(), 0);

    // A refusal leaves the box as the site holds it and says why.
    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-2"_s, 400, R"({"errors": {"x": "no"}})")});
    EXPECT_FALSE(runTask(toggle.send()));
    EXPECT_EQ(toggle.tickValue(), 0);
    // Two successes came before the refusal, so the third message is the one to check.
    ASSERT_EQ(toasts.size(), 3);
    EXPECT_EQ(toasts.last(), u"The idea's field was not changed: x: no"_s);
    EXPECT_FALSE(toggle.busy());
}

// A tick whose answer was lost may be held by the site: the idea is read
// back, and the box, the card and the words follow what it holds. One press
// sends one write.
TEST_F(JpdEditRestTest, aTickWhoseAnswerIsLostFollowsWhatTheIdeaReadBackHolds)
{
    // The flag held is both the expected result of send() and whether the box ends up ticked. A
    // read that fails counts as not held, but it needs words of its own, because the site may have
    // taken the change.
    const struct {
        const char *name;
        int readStatus;
        const char *readBody;
        bool held;
        QString words;
    } cases[] = {
        {"held", 200, R"({"key": "IDEA-2", "fields": {"customfield_10107": 1}})", true,
         u"The site did not answer, but it holds your changes."_s},
        {"not held", 200, R"({"key": "IDEA-2", "fields": {"customfield_10107": 0}})", false,
         u"The site did not answer, and it does not hold your changes. Save them again."_s},
        {"read back failed", 500, R"({"errorMessages": ["Down"]})", false,
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The write is dropped while the read is answered normally, so the outcome depends on the
        // read alone.
        Route lost = Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-2"_s, 204, {});
        lost.drop = true;
        jira.setRoutes({lost, Route::json(u"GET"_s, u"/rest/api/2/issue/IDEA-2"_s, c.readStatus, c.readBody)});
        // The fake site and the message list are shared by all cases. Clearing them keeps the
        // counts below about one press.
        jira.clearRequests();
        toasts.clear();

        JpdBlocServices services;
        services.texts = JpdBlocTexts{};
        services.showToast = [](QString) {};
        JiraProductDiscoveryBloc bloc(services);
        const ProjectField flag = field(kBoolean);
        JpdBoardState &board = bloc.board();
        board.projectFields = {flag};
        board.searchedCards = {card(u"IDEA-2"_s, u"b"_s, {{flag, "0"}})};
        board.allCards = board.searchedCards;
        board.shownCards = board.searchedCards;
        JpdBooleanToggle toggle;
        toggle.setShowToast([this](QString text) { toasts << text; });
        toggle.setBloc(&bloc);
        toggle.setProperty("ideaKey", u"IDEA-2"_s);
        toggle.setProperty("fieldKey", u"customfield_10107"_s);
        toggle.setValue(0);

        // The box starts at 0, so the press sends 1. A read that returns 1 makes send() true, and
        // one that returns 0 or fails makes it false.
        EXPECT_EQ(runTask(toggle.send(), std::chrono::seconds(60)), c.held);
        EXPECT_EQ(requests(u"PUT"_s, u"/rest/api/2/issue/IDEA-2"_s).size(), 1) << "one press, one write";
        const auto reads = requests(u"GET"_s, u"/rest/api/2/issue/IDEA-2"_s);
        ASSERT_EQ(reads.size(), 1) << "the idea is read back once";
        // The read asks for the edited field by name rather than for the whole idea.
        EXPECT_TRUE(reads.first().query.contains(u"fields=customfield_10107"_s)) << reads.first().query.toStdString();
        EXPECT_EQ(toasts, QStringList{c.words});
        // None of the three messages may claim that the change "was not" made, since the write may
        // have reached the site before the connection closed.
        EXPECT_FALSE(toasts.first().contains(u"was not"_s));
        EXPECT_EQ(toggle.tickValue(), c.held ? 1 : 0);
        // When the idea holds the change, the card gets the kept form 1.0. Otherwise it still has
        // the 0 it was built with.
        EXPECT_EQ(board.searchedCards.first()->entries.first().value, doc(c.held ? "1.0" : "0"));
        EXPECT_FALSE(toggle.busy());
    }
}

// A save of the edit sheet that waits offers Cancel: Cancel ends the wait,
// not the request, and the idea read back tells what the site holds. The
// sheet closes only when the idea holds the choice, and the late answer
// reaches the idea's views.
TEST_F(JpdEditRestTest, aSaveThatWaitsIsStoppedAndToldByTheIdeaReadBack)
{
    // The read body decides the case: option 10203 is the choice being saved and 10201 is the
    // value the sheet was opened with.
    const struct {
        const char *name;
        const char *readBody;
        bool closes;
        QString words;
    } cases[] = {
        {"held", R"({"key": "IDEA-7", "fields": {"customfield_10101": {"id": "10203", "value": "Later"}}})", true,
         u"The site did not answer, but it holds your changes."_s},
        {"not yet held", R"({"key": "IDEA-7", "fields": {"customfield_10101": {"id": "10201", "value": "Now"}}})", false,
         u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The delay keeps the save pending long enough to press Done again and to cancel. The read
        // has no delay, so it is answered while the write is still open.
        Route slow = Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s, 204, {});
        slow.delayMs = 800;
        jira.setRoutes({slow, Route::json(u"GET"_s, u"/rest/api/2/issue/IDEA-7"_s, 200, c.readBody)});
        jira.clearRequests();
        dialogs.clear();
        auto sheet = sheetFor(kRoadmap, R"({"id": "10201"})");
        // Toasts and dialogs are collected apart, because the held case must speak through a toast
        // and the other through the failure dialog.
        QStringList told;
        sheet->setShowToast([&told](QString text) { told << text; });
        QSignalSpy saved(sheet.get(), &JpdEditIssueSheet::saved);
        // The hub is a single shared object that outlives each pass, so a new spy is made per pass
        // to count from zero.
        QSignalSpy heard(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        sheet->tapRow(jpdEditRowOf(sheet->state(), u"Later"_s));
        // Unlike save(), done() is not awaited here, so the test has to wait until the fake site
        // has seen the request before it can act on a pending save.
        sheet->done();
        ASSERT_TRUE(waitUntil([&] { return requests(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s).size() == 1; }));
        EXPECT_TRUE(sheet->saving());
        sheet->done(); // a second press while it waits sends nothing
        sheet->stopWaiting();
        // Stopping does not end the save at once: the flag drops after the idea has been read back
        // and the outcome is known.
        ASSERT_TRUE(waitUntil([&] { return !sheet->saving(); }));
        if (c.closes) {
            EXPECT_EQ(told, QStringList{c.words});
            EXPECT_TRUE(dialogs.isEmpty());
        } else {
            EXPECT_TRUE(told.isEmpty());
            EXPECT_EQ(dialogs, QStringList{u"Oops! Something went wrong | "_s + c.words});
        }
        // The saved signal is tied to the sheet closing. It must not fire when the idea still
        // holds the old option, or the sheet would close over an unsaved choice.
        EXPECT_EQ(saved.size(), c.closes ? 1 : 0);
        EXPECT_EQ(checkedLabels(sheet->state()), QStringList{u"Later"_s}) << "the choice stays";
        // The late answer: the idea's views hear of it.
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
        EXPECT_EQ(requests(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s).size(), 1) << "one press, one write";
    }
}

// ---- the status refresh, the card options and the pinned count ----

TEST(JpdEditStatus, aReportedTransitionRebuildsTheCardFromTheFreshIdeaAtItsPlace)
{
    // A missing result, a status of 400 and a map without a known key all count as not applied. A
    // result of 204 does count, and so does the mere presence of the key "value", even when it
    // holds an invalid QVariant.
    EXPECT_FALSE(transitionApplied(std::nullopt));
    EXPECT_FALSE(transitionApplied(QVariantMap{{u"result"_s, 400}}));
    EXPECT_FALSE(transitionApplied(QVariantMap{{u"name"_s, u"Done"_s}}));
    EXPECT_TRUE(transitionApplied(QVariantMap{{u"result"_s, 204}}));
    EXPECT_TRUE(transitionApplied(QVariantMap{{u"value"_s, QVariant()}}));

    JpdBoardState board;
    const ProjectField status = field(kStatus);
    const ProjectField goals = field(kGoals);
    const ProjectField roadmap = field(kRoadmap);
    const ProjectField people = field(kPeople);
    const ProjectField summary = field(kSummary);
    // This field is left out of the board's project fields, so the refresh has no project field to
    // match its entry with and must carry the entry over unchanged.
    const ProjectField unknown = field(R"({"key": "issuekey", "name": "Key", "type": "issuekey"})");
    board.projectFields = {summary, status, goals, roadmap, people};
    const CardPtr other = card(u"IDEA-1"_s, u"a"_s, {{summary, R"("One")"}});
    // These are the forms a card holds, such as a bare status id and a list of option ids. The
    // fresh idea below has full objects instead, so the refresh has to convert them by field kind.
    board.allCards = {other, card(u"IDEA-7"_s, u"0|i0007:"_s,
                                  {{unknown, R"("IDEA-7")"}, {summary, R"("Old")"}, {status, R"("10001")"},
                                   {goals, R"(["10401"])"}, {roadmap, R"({"id": "10201"})"}, {people, R"("u1")"}})};
    // IDEA-7 is at index 1 in one list and at index 0 in the other, so its place has to be found
    // by key in each list separately.
    board.searchedCards = {board.allCards.at(1)};
    const auto issue = doc(R"({"key": "IDEA-7", "fields": {"summary": "New", "status": {"id": "10002", "name": "Done"},
        "customfield_10105": null, "customfield_10101": {"id": "10203", "value": "Later"}, "customfield_10117": null}})");
    ASSERT_TRUE(refreshIdeaCard(board, u"IDEA-7"_s, issue.node()));
    // The rebuilt card is shared by both lists, and the neighbouring card must remain the same
    // object so that it need not be drawn again.
    const CardPtr fresh = board.allCards.at(1);
    EXPECT_EQ(board.searchedCards.first(), fresh);
    EXPECT_EQ(board.allCards.first(), other);
    EXPECT_EQ(fresh->rankText, u"0|i0007:"_s);
    ASSERT_EQ(fresh->entries.size(), 6);
    EXPECT_EQ(fresh->entries.at(0).value, doc(R"("IDEA-7")")) << "an entry of no project field is kept";
    EXPECT_EQ(fresh->entries.at(1).value, doc(R"("Old")")) << "other kinds keep the card's value";
    // The conversions run as follows: the status object with id "10002" becomes the number 10002,
    // a null checkbox list becomes an empty list, the select object becomes its id "10203" as
    // text, and a null person leaves the entry without a value.
    EXPECT_EQ(fresh->entries.at(2).value, doc("10002"));
    EXPECT_EQ(fresh->entries.at(3).value, doc("[]"));
    EXPECT_EQ(fresh->entries.at(4).value, doc(R"("10203")"));
    EXPECT_FALSE(fresh->entries.at(5).value);
    // A key with no card on the board gives false, which tells the caller that nothing was
    // replaced.
    EXPECT_FALSE(refreshIdeaCard(board, u"IDEA-9"_s, issue.node()));
}

TEST(JpdCardOptions, theSheetsResultRaisesArchiveRestoreOrNothing)
{
    // An invalid QVariant, as when the sheet gives no result, raises no event. It must not be read
    // as archive being false, since false means restore.
    EXPECT_FALSE(cardOptionsEvent(QVariant(), u"IDEA-1"_s));
    const auto archive = cardOptionsEvent(QVariantMap{{u"archive"_s, true}}, u"IDEA-1"_s);
    ASSERT_TRUE(archive && std::holds_alternative<ArchiveIdea>(*archive));
    EXPECT_EQ(std::get<ArchiveIdea>(*archive).ideaKey, u"IDEA-1"_s);
    const auto restore = cardOptionsEvent(QVariantMap{{u"archive"_s, false}}, u"IDEA-1"_s);
    EXPECT_TRUE(restore && std::holds_alternative<UnarchiveIdea>(*restore));
}

TEST(JpdCardConfiguration, onlyAWholeNumberOverZeroIsACountAndANewOneIsPublished)
{
    // The whole text has to be a number above zero. In particular "2x" is not read as 2, and "3.5"
    // is not cut down to 3.
    for (const char *bad : {"0", "-1", "abc", "", "3.5", "2x"})
        EXPECT_FALSE(pinnedCountOf(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(pinnedCountOf(u"5"_s), 5);
    const JpdCardConfigurationForm form(3);
    EXPECT_EQ(form.startText(), u"3"_s);
    // accept() reports a refused text as an invalid QVariant and a good one as a number, so the
    // caller can tell them apart without reading the text again.
    EXPECT_FALSE(form.accept(u"0"_s).isValid());
    EXPECT_EQ(form.accept(u"5"_s), QVariant(5));

    JpdBlocServices services;
    services.texts = JpdBlocTexts{};
    JiraProductDiscoveryBloc bloc(services);
    QSignalSpy published(&bloc, &JiraProductDiscoveryBloc::numberOfPinnedFieldsChanged);
    // Neither call publishes: 3 brings no change to the count, and an invalid result carries no
    // count. The 5 that follows does both, so the signal fires once.
    applyPinnedCount(bloc, QVariantMap{{u"value"_s, 3}});
    applyPinnedCount(bloc, QVariant());
    EXPECT_EQ(published.count(), 0);
    applyPinnedCount(bloc, QVariantMap{{u"value"_s, 5}});
    ASSERT_EQ(published.count(), 1);
    EXPECT_EQ(published.first().first().toInt(), 5);
    EXPECT_EQ(bloc.numberOfPinnedFields(), 5);
}

// ---- the interval field ----

TEST(JpdInterval, textsRangesAndTheValueAreCalendarDates)
{
    struct Case {
        QDate start, end;
        const char *text;
    };
    // The wording depends on the range: one day gives the full date, a whole month gives its name,
    // and several months give first and last. The year is taken from the start, so November 2024
    // to February 2025 reads "Nov-Feb, 2024".
    const Case cases[] = {
        {QDate(2024, 3, 5), QDate(2024, 3, 5), "Mar 05, 2024"},
        {QDate(2024, 2, 1), QDate(2024, 2, 29), "Feb, 2024"},
        {QDate(2024, 1, 1), QDate(2024, 3, 31), "Jan-Mar, 2024"},
        {QDate(2024, 10, 1), QDate(2024, 12, 31), "Oct-Dec, 2024"},
        {QDate(2024, 11, 1), QDate(2025, 2, 28), "Nov-Feb, 2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(intervalDisplayText({c.start, c.end}), QString::fromUtf8(c.text)) << c.text;

    // Months count from 0, so 1 is February. The end comes from the calendar, giving the 29th in
    // 2024 and the 28th in 2023, and month 11 ends on December 31 without running into the next
    // year.
    const JpdInterval feb = getMonthRange(2024, 1);
    EXPECT_EQ(feb.start, QDate(2024, 2, 1));
    EXPECT_EQ(feb.end, QDate(2024, 2, 29));
    EXPECT_EQ(getMonthRange(2023, 1).end, QDate(2023, 2, 28));
    EXPECT_EQ(getMonthRange(2024, 11).end, QDate(2024, 12, 31));
    // Mind the argument order: getMonth() and getQuarterOfYear() take the index first and the year
    // second, the reverse of getMonthRange().
    EXPECT_EQ(getMonth(0, 2024), u"Jan"_s);
    // Quarters count from 0 to 3, so 3 starts in October and 1 ends in June. An index outside that
    // range gives an empty optional instead of moving into another year.
    EXPECT_EQ(getQuarterOfYear(3, 2024)->start, QDate(2024, 10, 1));
    EXPECT_EQ(getQuarterOfYear(1, 2024)->end, QDate(2024, 6, 30));
    EXPECT_FALSE(getQuarterOfYear(4, 2024));
    EXPECT_FALSE(getQuarterOfYear(-1, 2024));
    EXPECT_EQ(quarterText(2), u"Jul-Sep"_s);

    // The text is compared exactly, without spaces and with start first. Reading is looser and
    // accepts spaces, while empty or non-JSON text gives no interval.
    EXPECT_EQ(intervalJson({QDate(2024, 3, 5), QDate(2024, 3, 5)}), uR"({"start":"2024-03-05","end":"2024-03-05"})"_s);
    const auto read = parseInterval(uR"({"start": "2027-01-01", "end": "2027-03-31"})"_s);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->end, QDate(2027, 3, 31));
    EXPECT_FALSE(parseInterval(QString()));
    EXPECT_FALSE(parseInterval(u"soon"_s));
}

TEST(JpdInterval, eachTabStartsFreshAndItsChevronsMoveOnlyItsOwnChoice)
{
    const ProjectField interval = field(R"({"key": "customfield_10106", "name": "Target quarter", "type": "jira.polaris:interval"})");
    // The given date fixes what counts as today, so the tabs open at 2024 whenever the test is
    // run.
    JpdIntervalDialog dialog(u"IDEA-7"_s, interval, QDate(2024, 6, 15));
    // One step after another: what the tab shows and what OK would save.
    struct Step {
        const char *name;
        std::function<void()> act;
        int year;
        // The index of the highlighted month or quarter, counted from 0, or -1 when the tab has no
        // choice of its own. A chosen range can exist beside -1 when it was made on another tab.
        int cell;
        QDate start, end; // invalid: no range yet
    } steps[] = {
        {"a chevron with nothing chosen moves the year only", [&] { dialog.changeYear(1); }, 2025, -1, {}, {}},
        {"the Month tab starts at this year", [&] { dialog.setMode(1); }, 2024, -1, {}, {}},
        {"February", [&] { dialog.tapMonth(1); }, 2024, 1, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"next year: February 2025", [&] { dialog.changeYear(1); }, 2025, 1, QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {"the Quarter tab starts afresh, the month stays chosen", [&] { dialog.setMode(2); }, 2024, -1,
         QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {"its chevron does not reshape the month", [&] { dialog.changeYear(-1); }, 2023, -1, QDate(2025, 2, 1),
         QDate(2025, 2, 28)},
        {"Q2 of 2023", [&] { dialog.tapQuarter(1); }, 2023, 1, QDate(2023, 4, 1), QDate(2023, 6, 30)},
        {"back to Month: no February highlighted, Q2 stays chosen", [&] { dialog.setMode(1); }, 2024, -1,
         QDate(2023, 4, 1), QDate(2023, 6, 30)},
        {"its chevron leaves Q2 as it is", [&] { dialog.changeYear(1); }, 2025, -1, QDate(2023, 4, 1), QDate(2023, 6, 30)},
        {"November 2025", [&] { dialog.tapMonth(10); }, 2025, 10, QDate(2025, 11, 1), QDate(2025, 11, 30)},
        {"Quarter again, then the last quarter and back a year", [&] {
             // Changing the tab resets the year to 2024, so quarter 3 first means October to
             // December 2024. The chevron then moves it to 2023, because the choice belongs to
             // this tab.
             dialog.setMode(2);
             dialog.tapQuarter(3);
             dialog.changeYear(-1);
         }, 2023, 3, QDate(2023, 10, 1), QDate(2023, 12, 31)},
        {"the Day tab keeps the quarter", [&] { dialog.setMode(0); }, 2024, -1, QDate(2023, 10, 1), QDate(2023, 12, 31)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // A chevron works the range out again instead of shifting its dates, so February 2024,
        // which ends on the 29th, becomes February 2025, ending on the 28th.
        step.act();
        EXPECT_EQ(dialog.shownYear(), step.year);
        EXPECT_EQ(dialog.selectedCell(), step.cell);
        // This has to stop the test on a mismatch, because the checks below dereference the range.
        // A default QDate is invalid, which is how a step says that no range is expected.
        ASSERT_EQ(dialog.hasRange(), step.start.isValid());
        if (step.start.isValid()) {
            EXPECT_EQ(dialog.range()->start, step.start);
            EXPECT_EQ(dialog.range()->end, step.end);
        }
    }
    EXPECT_EQ(JpdIntervalDialog::firstDay(), QDate(2010, 10, 16));
    EXPECT_EQ(JpdIntervalDialog::lastDay(), QDate(2030, 3, 14));
}

TEST_F(JpdEditRestTest, intervalOkWithoutARangeOrARefusalKeepsTheDialog)
{
    const ProjectField interval = field(R"({"key": "customfield_10106", "name": "Target quarter", "type": "jira.polaris:interval"})");
    JpdIntervalDialog dialog(u"IDEA-7"_s, interval, QDate(2024, 6, 15));
    EXPECT_FALSE(runTask(dialog.save()));
    EXPECT_TRUE(jira.requests().isEmpty()) << "an empty range sends nothing";

    QStringList failures;
    // This callback takes just a text, unlike the edit sheet's, which gets a title as well.
    dialog.setShowFailure([&failures](QString text) { failures << text; });
    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s, 400, R"({"errors": {"customfield_10106": "bad"}})")});
    // One tapped day makes a full range whose start and end are the same date.
    dialog.tapDay(QDate(2024, 3, 5));
    EXPECT_FALSE(runTask(dialog.save()));
    EXPECT_FALSE(dialog.saving());
    EXPECT_EQ(failures, QStringList{u"The idea's field was not changed: customfield_10106: bad"_s});
    EXPECT_TRUE(dialog.hasRange()) << "the dialog keeps the chosen range";

    jira.setRoutes({Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s, 204, {})});
    // No day is tapped again before this save, so it shows that the range kept after the refusal
    // is the one sent.
    EXPECT_TRUE(runTask(dialog.save()));
    // The interval travels as a string that itself contains JSON, hence the escaped quotes.
    // Sending a nested object would give a different body.
    EXPECT_EQ(jpdEditParsed(jira.requests().last().body),
              doc(R"({"fields": {"customfield_10106": "{\"start\":\"2024-03-05\",\"end\":\"2024-03-05\"}"}})"));
}

// The interval dialog's save that waits: Cancel ends the wait, the idea read
// back holds the range, and the dialog closes saying so.
TEST_F(JpdEditRestTest, anIntervalSaveThatWaitsIsStoppedAndClosesWhenTheIdeaHoldsIt)
{
    const ProjectField interval = field(R"({"key": "customfield_10106", "name": "Target quarter", "type": "jira.polaris:interval"})");
    Route slow = Route::json(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s, 204, {});
    slow.delayMs = 800;
    // The read returns the range in that same string form, which has to be recognised as equal to
    // the range being saved.
    jira.setRoutes({slow, Route::json(u"GET"_s, u"/rest/api/2/issue/IDEA-7"_s, 200,
                                      R"({"key": "IDEA-7", "fields": {"customfield_10106": "{\"start\":\"2024-03-05\",\"end\":\"2024-03-05\"}"}})")});
    JpdIntervalDialog dialog(u"IDEA-7"_s, interval, QDate(2024, 6, 15));
    QStringList told;
    // The dialog has one channel for its words, so this callback also receives the message that
    // the site holds the change.
    dialog.setShowFailure([&told](QString text) { told << text; });
    QSignalSpy saved(&dialog, &JpdIntervalDialog::saved);
    dialog.tapDay(QDate(2024, 3, 5));
    dialog.ok();
    ASSERT_TRUE(waitUntil([&] { return requests(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s).size() == 1; }));
    EXPECT_TRUE(dialog.saving());
    dialog.stopWaiting();
    ASSERT_TRUE(waitUntil([&] { return !saved.isEmpty(); }));
    EXPECT_EQ(told, QStringList{u"The site did not answer, but it holds your changes."_s});
    EXPECT_FALSE(dialog.saving());
    // The wait is longer than the 800 ms delay, so the late answer arrives while the dialog object
    // still exists, and a repeated write would have time to show up in the count.
    spin(1000);
    EXPECT_EQ(requests(u"PUT"_s, u"/rest/api/2/issue/IDEA-7"_s).size(), 1) << "one press, one write";
}

} // namespace jpd_edit_test
