// The multi-choice sheet: its opening lists, the local filter, ticking and
// select all, the label action, the version sections, and its lookups against
// the fake site (the first load, the shared 900 ms delay, issue-picker sections).

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/core_widgets/seach_bottom_sheet/multi_box_search_sheet_controller.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using MultiChoiceSheetK = FieldApiTypeEnum;

FieldItem multiChoiceSheetMap(const char *json)
{
    return FieldItem(json::JsonValue::parse(QByteArray(json)).rightValue());
}

// Apple and Apricot contain "ap" while Cherry and Damson do not, and of the four just Apricot
// contains "ric". The filter tests count on this.
const FieldItem A = multiChoiceSheetMap(R"({"id":"1","name":"Apple"})");
const FieldItem B = multiChoiceSheetMap(R"({"id":"2","name":"Apricot"})");
const FieldItem C = multiChoiceSheetMap(R"({"id":"3","name":"Cherry"})");
const FieldItem D = multiChoiceSheetMap(R"({"id":"4","name":"Damson"})");

// With no query given, the route is not tied to one: in the user test such a route answers
// query=a, while the route listed before it takes query=%20.
fake::Route answer(QString path, QByteArray body, std::optional<QString> query = std::nullopt, int delayMs = 0)
{
    fake::Route r = fake::Route::json(u"GET"_s, std::move(path), 200, std::move(body));
    r.query = std::move(query);
    r.delayMs = delayMs;
    return r;
}

class MultiSheetTest : public FakeSiteTest
{
protected:
    // Each call replaces params, selection and tester, so after a second sheet those members
    // belong to the newer one. The sheet gets no form scope.
    std::unique_ptr<MultiBoxSearchSheetController> sheet(FieldItems items, FieldItems chosen, bool local = true,
                                                         std::optional<MultiChoiceSheetK> apiType = std::nullopt,
                                                         const QString &url = QString(),
                                                         std::optional<QString> versionField = std::nullopt)
    {
        params = std::make_shared<ArraySearchBottomSheetParams>();
        params->searchArray = items;
        // This list is shared with the sheet, which edits it in place; tests read the outcome from
        // here.
        selection = std::make_shared<FieldItems>(std::move(chosen));
        params->selectedItem = selection;
        params->isLocalSearch = local;
        params->apiType = apiType;
        // An empty url must stay empty, or a local sheet would be handed the site's address.
        params->url = url.isEmpty() ? QString() : jira.httpUrl() + url;
        // std::get throws if the choice holds something other than a list, so this also checks the
        // kind of report the sheet makes.
        params->onClick = [this](const SheetChoice &c) { reports.append(std::get<FieldItems>(c)); };
        auto model = std::make_shared<MultiSelectFieldModel>(u"customfield_1"_s, u"Field"_s, std::nullopt);
        model->setApiType(apiType);
        auto s = std::make_unique<MultiBoxSearchSheetController>(params, versionField, model, nullptr);
        // Qt's model tester follows the model's signals from here on and reports changes that
        // break the item model rules.
        tester = std::make_unique<QAbstractItemModelTester>(s->rowsModel());
        return s;
    }

    // What the list shows: "[x] Alpha", "[ ] Beta", "# header", "[x] <select all label>".
    static QStringList shown(MultiBoxSearchSheetController &s)
    {
        QStringList out;
        for (const MultiSheetEntry &e : s.rowsModel()->entries()) {
            switch (e.kind) {
            case MultiSheetEntry::Kind::SelectAll:
                out << (s.selectAllTicked() ? u"[x] "_s : u"[ ] "_s) + s.selectAllLabel();
                break;
            case MultiSheetEntry::Kind::Header:
                out << u"# "_s + e.text;
                break;
            case MultiSheetEntry::Kind::Candidate:
                out << (e.row->isSelected ? u"[x] "_s : u"[ ] "_s) + e.text;
                break;
            }
        }
        return out;
    }
    static QStringList names(const FieldItems &items)
    {
        QStringList out;
        for (const FieldItem &i : items)
            out << app_util::DynamicItemBuilder::checkTypeAndReturnName(i);
        return out;
    }
    // The index counts Select All and header rows too, as tapRow expects, though neither can
    // match: with Select All at 0 the first candidate is 1. -1 means there is no such candidate.
    static int rowOf(MultiBoxSearchSheetController &s, const QString &text)
    {
        const auto &entries = s.rowsModel()->entries();
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).kind == MultiSheetEntry::Kind::Candidate && entries.at(i).text == text)
                return i;
        }
        return -1;
    }
    QStringList queries() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.path + u'?' + r.query;
        return out;
    }

    std::shared_ptr<ArraySearchBottomSheetParams> params;
    SharedFieldItems selection;
    QList<FieldItems> reports;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

const QString kSelectAll = u"Select All"_s;
const QString kUnselectAll = u"Unselect All"_s;

TEST_F(MultiSheetTest, aLocalSheetFiltersByNameAndTicksFromTheSelection)
{
    auto s = sheet({A, B, C}, {A});
    EXPECT_EQ(shown(*s), (QStringList{u"[ ] "_s + kSelectAll, u"[x] Apple"_s, u"[ ] Apricot"_s, u"[ ] Cherry"_s}));
    // The filter ignores case and hides Apple, which stays chosen.
    s->onTextChanged(u"RIC"_s);
    EXPECT_EQ(shown(*s), (QStringList{u"[ ] "_s + kSelectAll, u"[ ] Apricot"_s}));
    s->onTextChanged(u"zz"_s);
    // Four rows are the Select All row and the three candidates.
    EXPECT_EQ(shown(*s).size(), 4) << "a filter matching nothing shows every candidate again";
    s->clearButton();
    EXPECT_EQ(s->searchList().size(), 3) << "the empty text lists every candidate as search rows";
    EXPECT_TRUE(jira.requests().isEmpty());

    s->tapRow(rowOf(*s, u"Cherry"_s));
    // A newly ticked item goes to the end of the selection.
    EXPECT_EQ(names(*selection), (QStringList{u"Apple"_s, u"Cherry"_s}));
    s->tapRow(rowOf(*s, u"Apple"_s));
    EXPECT_EQ(names(*selection), QStringList{u"Cherry"_s});
    ASSERT_EQ(reports.size(), 2);
    // A report carries the whole selection, not just the change.
    EXPECT_EQ(names(reports.last()), QStringList{u"Cherry"_s});
    EXPECT_EQ(s->selectedObjects(), selection) << "the sheet changes the model's own list";
}

// Select all acts on the rows shown (here Apple and Apricot); chosen items
// the filter hides stay chosen.
TEST_F(MultiSheetTest, selectAllActsOnTheShownRows)
{
    struct Case {
        const char *name;
        FieldItems chosen;
        QString box;          // before the tap
        QStringList afterTap; // the chosen names
        QString boxAfter;
    };
    // The filter "ap" shows A and B. In the first case just A of these is ticked, so the tap adds
    // B at the end and keeps C and D; in the second both are ticked, so the tap removes them and
    // leaves D. The box depends on the shown rows, not on how many items are chosen.
    const QList<Case> cases{
        {"threeChosenOneOfThemShown", {A, C, D}, u"[ ] "_s + kSelectAll,
         {u"Apple"_s, u"Cherry"_s, u"Damson"_s, u"Apricot"_s}, u"[x] "_s + kUnselectAll},
        {"bothShownChosen", {A, B, D}, u"[x] "_s + kUnselectAll, {u"Damson"_s}, u"[ ] "_s + kSelectAll},
        {"noneChosen", {}, u"[ ] "_s + kSelectAll, {u"Apple"_s, u"Apricot"_s}, u"[x] "_s + kUnselectAll},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // reports lives in the fixture and would otherwise still hold the previous case's report.
        reports.clear();
        auto s = sheet({A, B, C, D}, c.chosen);
        s->onTextChanged(u"ap"_s);
        EXPECT_EQ(shown(*s).size(), 3);
        EXPECT_EQ(shown(*s).first(), c.box);
        s->tapRow(0);
        EXPECT_EQ(names(*selection), c.afterTap);
        EXPECT_EQ(shown(*s).first(), c.boxAfter);
        // One tap gives one report, however many rows it changes.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(names(reports.first()), c.afterTap);
    }
}

// A candidate with disabled true is left out of the list and so does not count for the box either:
// ticking Apple and On is enough to turn the label to Unselect All.
TEST_F(MultiSheetTest, aDisabledCandidateIsNeitherListedNorTickedBySelectAll)
{
    const FieldItem off = multiChoiceSheetMap(R"({"id":"8","name":"Off","disabled":true})");
    const FieldItem on = multiChoiceSheetMap(R"({"id":"9","name":"On","disabled":false})");
    auto s = sheet({A, off, on}, {});
    EXPECT_EQ(shown(*s), (QStringList{u"[ ] "_s + kSelectAll, u"[ ] Apple"_s, u"[ ] On"_s}));
    s->tapRow(0);
    EXPECT_EQ(names(*selection), (QStringList{u"Apple"_s, u"On"_s}));
    EXPECT_EQ(shown(*s).first(), u"[x] "_s + kUnselectAll);
}

// A released value of false goes under Unreleased; true and a missing value both go under
// Released, as 1.0 shows. An empty version list has no headers but keeps its Select All row,
// unlike the empty user list in the last test.
TEST_F(MultiSheetTest, versionsUnderTheirHeadersWithTheSelectAllRowAlways)
{
    const FieldItem v2 = multiChoiceSheetMap(R"({"id":"3","name":"2.0","released":false})");
    const FieldItem v1 = multiChoiceSheetMap(R"({"id":"2","name":"1.1","released":true})");
    const FieldItem v0 = multiChoiceSheetMap(R"({"id":"1","name":"1.0"})");
    auto s = sheet({v2, v1, v0}, {v1}, true, MultiChoiceSheetK::GetVersions, QString(), u"fixVersions"_s);
    EXPECT_EQ(s->layout(), MultiBoxSearchSheetController::Layout::Version);
    EXPECT_EQ(shown(*s), (QStringList{u"[ ] "_s + kSelectAll, u"# Unreleased versions"_s, u"[ ] 2.0"_s,
                                      u"# Released versions"_s, u"[x] 1.1"_s, u"[ ] 1.0"_s}));
    auto empty = sheet({}, {}, true, MultiChoiceSheetK::GetVersions, QString(), u"version"_s);
    EXPECT_EQ(shown(*empty), QStringList{u"[ ] "_s + kSelectAll});
}

TEST_F(MultiSheetTest, theLabelActionAddsATrimmedNewLabelOnce)
{
    jira.setRoutes({answer(u"/rest/api/1.0/labels/suggest"_s,
                           R"({"token":"","suggestions":[{"label":"backend","html":"<b>b</b>ackend"},{"label":"build","html":"<b>b</b>uild"}]})")});
    auto s = sheet({}, {multiChoiceSheetMap(R"({"label":"Printer","html":"<b>P</b>rinter"})")}, false, MultiChoiceSheetK::GetLabels,
                   u"/rest/api/1.0/labels/suggest?query="_s);
    s->open();
    ASSERT_TRUE(waitUntil([&] { return !s->isLoading(); }));
    EXPECT_EQ(queries(), QStringList{u"/rest/api/1.0/labels/suggest?query="_s}) << "labels open on the bare URL";
    // Printer is chosen but not in the answer, so it gets its own section above the suggestions.
    EXPECT_EQ(shown(*s), (QStringList{u"[ ] "_s + kSelectAll, u"# Selected Items"_s, u"[x] Printer"_s, u"# Other"_s,
                                      u"[ ] backend"_s, u"[ ] build"_s}));
    // The route has no query, so each text meets the same two suggestions; the result turns on how
    // the text compares with those and with the chosen labels.
    const auto offered = [&](const QString &text) {
        s->onTextChanged(text);
        EXPECT_TRUE(waitUntil([&] { return !s->isLoading(); }, std::chrono::seconds(5)));
        return s->showAdd();
    };
    EXPECT_FALSE(offered(u"PRINTER"_s)) << "a chosen label in another case";
    EXPECT_FALSE(offered(u"   "_s));
    EXPECT_FALSE(offered(u"backend"_s)) << "a label the answer lists";
    // The outer spaces do not stop the offer, and they are trimmed from the label that gets added,
    // which becomes "floor-3".
    EXPECT_TRUE(offered(u" floor-3 "_s));
    reports.clear();
    s->addLabel();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(fieldItemToJson(reports.first().last()), json::JsonValue::parse(R"({"label":"floor-3","html":"<b>f</b>loor-3"})").rightValue());
    EXPECT_EQ(s->searchText(), u" floor-3 "_s) << "the search text stays";
    // floor-3 is chosen now, so the unchanged text no longer offers it, and a second tap has
    // nothing to add.
    EXPECT_FALSE(s->showAdd());
}

// The rest of the text is kept up to the next occurrence of the first character: banana has no
// second b and stays whole, abca loses its last a, and x has no rest.
TEST_F(MultiSheetTest, labelHtmlBoldsTheFirstCharacterUpToItsNextOccurrence)
{
    const QList<std::pair<QString, QString>> cases{
        {u"banana"_s, u"<b>b</b>anana"_s}, {u"abca"_s, u"<b>a</b>bc"_s}, {u"x"_s, u"<b>x</b>"_s}};
    for (const auto &[text, html] : cases)
        EXPECT_EQ(MultiBoxSearchSheetController::labelOf(text).node().optText("html"), html) << text.toStdString();
}

TEST_F(MultiSheetTest, aRemoteUserSheetOpensOnTheChosenUsersAndWaitsForAPause)
{
    // The 200 ms delay holds back the first answer so that the loading state can be observed.
    jira.setRoutes({answer(u"/rest/api/2/user/picker"_s, R"({"total":0})", u"query=%20"_s, 200),
                    answer(u"/rest/api/2/user/picker"_s, R"({"users":[{"name":"mia","displayName":"Mia"},{"name":"ola","displayName":"Ola"}]})")});
    auto s = sheet({}, {multiChoiceSheetMap(R"({"name":"ola","displayName":"Ola"})")}, false, MultiChoiceSheetK::GetUsers,
                   u"/rest/api/2/user/picker?query="_s);
    // Rows show the name, here ola, not the displayName. The one row is chosen, so the box starts
    // at Unselect All.
    EXPECT_EQ(shown(*s), (QStringList{u"[x] "_s + kUnselectAll, u"[x] ola"_s})) << "the chosen users while the first answer loads";
    s->open();
    EXPECT_TRUE(s->isLoading());
    // No "users" in the first answer: absent, so the sheet asks again with "a".
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() == 2 && s->rowsModel()->rowCount() == 3; }));
    EXPECT_EQ(queries(), (QStringList{u"/rest/api/2/user/picker?query=%20"_s, u"/rest/api/2/user/picker?query=a"_s}));
    EXPECT_EQ(shown(*s), (QStringList{u"[ ] "_s + kSelectAll, u"[ ] mia"_s, u"[x] ola"_s}));

    jira.clearRequests();
    QElapsedTimer clock;
    clock.start();
    qint64 lastKey = 0;
    for (const QString &text : {u"m"_s, u"mi"_s, u"mia"_s, u"mia "_s, u"mia k"_s}) {
        s->onTextChanged(text);
        lastKey = clock.elapsed();
        spin(100);
    }
    // Five keys 100 ms apart take about 500 ms, less than the delay, so this check alone does not
    // prove that a key restarts it. Measuring from lastKey below does; 850 leaves some room under
    // 900 for timer inaccuracy.
    EXPECT_TRUE(jira.requests().isEmpty()) << "nothing is sent while typing goes on";
    ASSERT_TRUE(waitUntil([&] { return !jira.requests().isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_GE(clock.elapsed() - lastKey, 850);
    // Waits longer than one delay, so a second request left over from an earlier key would be
    // caught too.
    spin(1000);
    EXPECT_EQ(queries(), QStringList{u"/rest/api/2/user/picker?query=mia%20k"_s});
}

TEST_F(MultiSheetTest, issuePickerSectionsGiveOneRowPerIssueDuplicatesKept)
{
    jira.setRoutes({answer(u"/rest/api/2/issue/picker"_s,
                           R"({"sections":[{"label":"History","issues":[{"key":"OR-1","summaryText":"Login"},{"key":"OR-2","summaryText":"Logout"}]},
                               {"label":"Current","issues":[{"key":"OR-1","summaryText":"Login"}]}]})")});
    auto s = sheet({}, {}, false, MultiChoiceSheetK::GetIssuePicker, u"/rest/api/2/issue/picker?query="_s);
    s->open();
    EXPECT_TRUE(jira.requests().isEmpty()) << "the issue picker opens through the delay";
    ASSERT_TRUE(waitUntil([&] { return !s->isLoading() && !jira.requests().isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(queries(), QStringList{u"/rest/api/2/issue/picker?query="_s});
    EXPECT_EQ(s->searchList().size(), 3);
    // Row 0 is Select All, so row 1 is searchList index 0, the OR-1 from History. Index 2 is OR-1
    // again, from Current, with a row object of its own.
    s->tapRow(1);
    EXPECT_EQ(s->searchList().at(0)->isSelected, true);
    EXPECT_EQ(s->searchList().at(2)->isSelected, false) << "a duplicate row keeps its own tick";
}

TEST_F(MultiSheetTest, anEmptyRemoteAnswerShowsNoSelectAllRowAndAClosedSheetDropsLateAnswers)
{
    jira.setRoutes({answer(u"/rest/api/2/user/picker"_s, R"({"users":[]})")});
    auto s = sheet({}, {}, false, MultiChoiceSheetK::GetUsers, u"/rest/api/2/user/picker?query="_s);
    // Without candidates this layout has no Select All row either, both before the first answer
    // and after an empty one.
    EXPECT_EQ(s->rowsModel()->rowCount(), 0);
    s->open();
    ASSERT_TRUE(waitUntil([&] { return !s->isLoading(); }));
    EXPECT_EQ(s->rowsModel()->rowCount(), 0);

    jira.setRoutes({answer(u"/rest/api/2/user/picker"_s, R"({"users":[{"name":"mia"}]})", std::nullopt, 300)});
    s->onTextChanged(u"m"_s);
    // The sheet is closed while the lookup is still waiting out its delay. The 1400 ms below cover
    // that 900 ms and the route's 300 ms, so an answer, had it been asked for, would have arrived
    // before the check.
    s->markClosed();
    spin(1400);
    EXPECT_TRUE(s->searchList().isEmpty());
}

} // namespace
