// The advanced search bloc against the fake Jira site: the load order and its
// fallbacks, the saved further fields per account (restore, skip, remove),
// what "Add another field" offers, and the search decisions (alerts, the key
// lookup and its outcomes, in place against pushed).

#include "app/core_widgets/fields/models/field_item.h"
#include "app/local_data/preference_store.h"
#include "app/screens/advance_search_screen/bloc/advance_search_bloc.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace advance_search_bloc_test {

using namespace orvane;
using namespace orvane::advance_search;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two projects, which is where the projectCount of 2 after a full load comes from.
const QByteArray kProjects = R"([{"id":"10000","key":"EX","name":"Example"},{"id":"10001","key":"ABC","name":"Alpha"}])";
// Three entries with only two distinct names: "Task" comes under ids 1 and 3, so the type field
// ends up with two items and typeCount is 2.
const QByteArray kTypes = R"([{"id":"1","name":"Task"},{"id":"2","name":"Bug"},{"id":"3","name":"Task"}])";
const QByteArray kStatuses = R"([{"id":"1","name":"Open"},{"id":"3","name":"In Progress"}])";
const QByteArray kFields = R"([{"id":"created","name":"Created","clauseNames":["created"]}])";
// The six fields differ in what the tests rely on: "auto" is "true" for labels and assignee,
// "false" for priority and absent for the rest. Only "Story Points" has a cfid, and its value is
// the cf[10016] form rather than its display name.
const QByteArray kAutocomplete = R"({"visibleFieldNames":[
 {"value":"summary","displayName":"summary","operators":["~"],"types":["java.lang.String"]},
 {"value":"labels","displayName":"labels","auto":"true","operators":["="],"types":["java.lang.String"]},
 {"value":"assignee","displayName":"assignee","auto":"true","operators":["="],"types":["com.atlassian.jira.user.ApplicationUser"]},
 {"value":"created","displayName":"created","operators":["="],"types":["java.util.Date"]},
 {"value":"priority","displayName":"priority","auto":"false","operators":["="],"types":["com.atlassian.jira.issue.priority.Priority"]},
 {"value":"cf[10016]","displayName":"Story Points","cfid":"cf[10016]","operators":["="],"types":["java.lang.Number"]}
],"jqlReservedWords":["and"]})";
// Two results, so a restored labels field must hold two items. The first display name carries
// markup while its value does not.
const QByteArray kSuggestions = R"({"results":[{"value":"backend","displayName":"<b>b</b>ackend"},{"value":"ui design","displayName":"ui design"}]})";
const QByteArray kIssue = R"({"id":"10100","key":"EX-1","fields":{"summary":"First"}})";

Route get(const QString &path, const QByteArray &body, int status = 200)
{
    return Route::json(u"GET"_s, path, status, body);
}

QList<Route> siteRoutes()
{
    // The suggestions route is bound to fieldName=labels through queryMatch. A replacement for it
    // has to carry the same queryMatch, because withRoute compares both path and query.
    Route suggestions = get(u"/rest/api/2/jql/autocompletedata/suggestions"_s, kSuggestions);
    suggestions.queryMatch = {{u"fieldName"_s, u"labels"_s}};
    // The first five routes serve the load, in the order in which the bloc asks for them. EX-201
    // returns a well-formed issue with status 201, so a test can tell a plain 200 from another
    // success status, and EX-404 gives the missing issue.
    return {get(u"/rest/api/2/project"_s, kProjects),
            get(u"/rest/api/2/issuetype"_s, kTypes),
            get(u"/rest/api/2/status"_s, kStatuses),
            get(u"/rest/api/2/field"_s, kFields),
            get(u"/rest/api/2/jql/autocompletedata"_s, kAutocomplete),
            suggestions,
            get(u"/rest/api/2/issue/EX-1"_s, kIssue),
            get(u"/rest/api/2/issue/EX-201"_s, kIssue, 201),
            get(u"/rest/api/2/issue/EX-404"_s, R"({"errorMessages":["Issue does not exist"]})", 404)};
}

// Replaces the route of a path (keeping the others).
QList<Route> withRoute(QList<Route> routes, const Route &replacement)
{
    // A replacement whose path or queryMatch fits no route changes nothing and reports nothing, so
    // a test that mistypes either one would go on with the original answer.
    for (Route &r : routes) {
        if (r.path == replacement.path && r.queryMatch == replacement.queryMatch)
            r = replacement;
    }
    return routes;
}

// Builds an entry in the map form that otherFieldTap takes. Passing {} for autoSuggest or cfid
// stores an invalid QVariant under the key, which stands for a field that has no such property in
// the site's reply.
QVariantMap advanceSearchEntry(const QString &displayName, const QString &value, const QVariant &autoSuggest,
                  const QStringList &types, const QVariant &cfid = {})
{
    return {{u"displayName"_s, displayName}, {u"value"_s, value}, {u"auto"_s, autoSuggest},
            {u"types"_s, types}, {u"cfid"_s, cfid}};
}

// Takes the right side of the parse result without checking it, so the argument must be valid
// JSON.
fields::FieldItem item(const QByteArray &json)
{
    return fields::FieldItem(json::JsonValue::parse(json).rightValue());
}

// Runs a real bloc against the fake site and replaces its presenter, so alerts, pushes and pops
// end up in lists instead of on a screen. A test typically loads the form, acts on the bloc, waits
// for the state to change and then compares the state, the recorded calls, the requests or the
// stored preference text.
class AdvanceSearchBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the steps below use its fake site. The presenter,
        // routes and account are in place before the bloc is built, so the bloc meets them from
        // its first call on.
        FakeSiteTest::SetUp();
        local_data::PreferenceStore::reload();
        AdvanceSearchBloc::Presenter p;
        // Both alert kinds are logged as "kind:title|message", so one string comparison checks
        // which alert was used as well as its text.
        p.advancedAlert = [this](const QString &t, const QString &m) { shown << u"advancedAlert:"_s + t + u'|' + m; };
        p.alert = [this](const QString &t, const QString &m) { shown << u"alert:"_s + t + u'|' + m; };
        // Only the page's file name goes into shown, while the properties go into pushed. The
        // indexes of the two lists can differ: after a pop and a push, shown has two entries and
        // pushed has one.
        p.push = [this](const QUrl &page, const QVariantMap &props) {
            shown << u"push:"_s + page.fileName();
            pushed << props;
        };
        p.popToFirst = [this] { shown << u"popToFirst"_s; };
        AdvanceSearchBloc::setPresenterForTests(p);
        jira.setRoutes(siteRoutes());
        useAccount(u"ann"_s);
        bloc = std::make_unique<AdvanceSearchBloc>();
        // The bloc is also the context object of the connection, so the connection ends with the
        // bloc. The kinds are logged one per stateChanged signal, which lets a test check the
        // sequence of states and not just the last one.
        QObject::connect(bloc.get(), &orvane::bloc::BlocBase::stateChanged, bloc.get(),
                         [this] { kinds << bloc->stateMap().value(u"kind"_s).toString(); });
    }
    void TearDown() override
    {
        // The bloc goes before the presenter is taken away, because the presenter's lambdas
        // capture this fixture and must stay valid as long as the bloc can call them.
        bloc.reset();
        AdvanceSearchBloc::setPresenterForTests(std::nullopt);
        local_data::PreferenceStore::reload();
        FakeSiteTest::TearDown();
    }

    void useAccount(const QString &user)
    {
        // The site URL stays the same and only the username changes, so two accounts made here
        // differ by user alone.
        network::ActiveAccount a = basicAccount(jira.httpUrl());
        a.username = user;
        activate(a);
    }
    // The key is worked out from the account active at the time of the call. After a switch of
    // account, saved() therefore reads the other account's entry.
    QString savedKey() const { return AdvanceSearchBloc::currentAccountKey() + u"_saveFieldModel"_s; }
    std::optional<QString> saved() const { return local_data::PreferenceStore::instance().textValue(savedKey()); }

    // Loads the form and waits for its end state.
    void load(AdvanceSearchBloc &b)
    {
        // The serial must grow by at least two, once for the loading state and once for the end
        // state. Starting from 4, the wait ends at 6 or later. Checking the kind alone would
        // accept the end state left by an earlier load. A failed ASSERT here leaves only this
        // helper, not the test that called it.
        const quint64 before = b.stateMap().value(u"serial"_s).toULongLong();
        b.loadAdvancedSearch();
        ASSERT_TRUE(waitUntil([&] {
            const QString kind = b.stateMap().value(u"kind"_s).toString();
            return b.stateMap().value(u"serial"_s).toULongLong() > before + 1
                   && (kind == u"AdvancedSearchDataLoaded"_s || kind == u"ErrorLoadAdvancedSearchData"_s);
        }));
    }
    // std::get throws std::bad_variant_access when the bloc is in another state, so call this
    // after load() or after a wait that proves the form is there.
    const AdvancedSearchDataLoaded &loaded() const { return std::get<AdvancedSearchDataLoaded>(bloc->state()); }
    // A state without an otherFieldList also counts as zero, since a missing key gives an empty
    // list.
    qsizetype otherCount() const { return bloc->stateMap().value(u"otherFieldList"_s).toList().size(); }
    bool waitOtherCount(qsizetype n)
    {
        return waitUntil([&] { return otherCount() == n; });
    }
    // Keeps the order of offerList, so tests can compare the order of the offer as well as its
    // content.
    QStringList offeredNames() const
    {
        QStringList out;
        for (const QVariant &v : bloc->offerList())
            out << v.toMap().value(u"displayName"_s).toString();
        return out;
    }
    // Lists the request paths in the order the fake site holds them, without their queries.
    QStringList paths() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.path;
        return out;
    }

    std::unique_ptr<AdvanceSearchBloc> bloc;
    QStringList shown;
    QList<QVariantMap> pushed;
    QStringList kinds;
};

TEST_F(AdvanceSearchBlocTest, loadsInOrderAndKeepsModelsOfFailedRequests)
{
    // Drops what SetUp may have caused, so the list compared below holds the requests of this load
    // alone.
    jira.clearRequests();
    load(*bloc);
    // The comparison is exact: a request more, a request less or a changed order fails it. No
    // suggestions request appears because this account has no saved fields yet.
    EXPECT_EQ(paths(), (QStringList{u"/rest/api/2/project"_s, u"/rest/api/2/issuetype"_s, u"/rest/api/2/status"_s,
                                    u"/rest/api/2/field"_s, u"/rest/api/2/jql/autocompletedata"_s}));
    const QVariantMap m = bloc->stateMap();
    EXPECT_EQ(m.value(u"kind"_s).toString(), u"AdvancedSearchDataLoaded"_s);
    EXPECT_EQ(m.value(u"projectCount"_s).toInt(), 2);
    EXPECT_EQ(m.value(u"typeCount"_s).toInt(), 2) << "a repeated type name is offered once";
    EXPECT_EQ(loaded().typeField->items().size(), 2);
    EXPECT_TRUE(m.value(u"hasFieldsSearch"_s).toBool());
    // A name missing from the map would also give a null pointer here, so this checks both that
    // the key exists and that it holds a model.
    for (const char *name : {"containText", "projectField", "typeField", "statusField", "assigneeField", "orderByField"})
        EXPECT_NE(m.value(QString::fromLatin1(name)).value<fields::FieldModelHandle *>(), nullptr) << name;
    // Kept so that the model after the second load can be compared by identity, not by content.
    const auto firstProjects = loaded().projectField;

    // Failed project and autocomplete requests: the project model stays, the
    // offer of further fields goes.
    jira.setRoutes(withRoute(withRoute(siteRoutes(), get(u"/rest/api/2/project"_s, "{}", 500)),
                             get(u"/rest/api/2/jql/autocompletedata"_s, "{}", 500)));
    load(*bloc);
    // The count follows the failed reply and drops to 0, while the model is still the one from the
    // first load. The two values can therefore disagree after a failure.
    EXPECT_EQ(bloc->stateMap().value(u"projectCount"_s).toInt(), 0);
    EXPECT_EQ(loaded().projectField, firstProjects);
    EXPECT_FALSE(bloc->stateMap().value(u"hasFieldsSearch"_s).toBool());
    EXPECT_TRUE(bloc->offerList().isEmpty());

    // A first load whose status request fails has no status model ("N/A").
    AdvanceSearchBloc fresh;
    // The status is 200 but the body is no JSON, so the failure comes from reading the reply and
    // not from the HTTP status.
    jira.setRoutes(withRoute(siteRoutes(), get(u"/rest/api/2/status"_s, "not json", 200)));
    load(fresh);
    EXPECT_EQ(fresh.stateMap().value(u"statusField"_s).value<fields::FieldModelHandle *>(), nullptr);
    EXPECT_NE(fresh.stateMap().value(u"typeField"_s).value<fields::FieldModelHandle *>(), nullptr);
}

TEST_F(AdvanceSearchBlocTest, savedFurtherFieldsBelongToTheirAccount)
{
    load(*bloc);
    // An entry with auto "true" becomes a field with suggestions, while the next one, without
    // auto, becomes a plain field. Each tap is awaited before the next, which fixes the order of
    // the two in the form.
    bloc->otherFieldTap(advanceSearchEntry(u"labels"_s, u"labels"_s, u"true"_s, {u"java.lang.String"_s}));
    ASSERT_TRUE(waitOtherCount(1));
    bloc->otherFieldTap(advanceSearchEntry(u"summary"_s, u"summary"_s, {}, {u"java.lang.String"_s}));
    ASSERT_TRUE(waitOtherCount(2));
    bloc->otherFieldTap(advanceSearchEntry(u"priority"_s, u"priority"_s, u"false"_s, {u"com.atlassian.jira.issue.priority.Priority"_s}));
    // Nothing in the state is expected to change, so there is no condition to wait for; the short
    // spin gives a wrongly added field time to show up.
    spin(50);
    EXPECT_EQ(otherCount(), 2) << "an entry whose auto is neither true nor absent adds no field";
    const QList<ListSaveModel> stored = ListSaveModel::decode(saved().value_or(QString()));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].key, AdvanceSearchBloc::currentAccountKey());
    ASSERT_EQ(stored[0].saveFieldModel->size(), 3) << "but it is stored";
    // The absent cfid is stored as nullopt and the one-element type list as its single string.
    EXPECT_EQ(stored[0].saveFieldModel->at(0),
              (SaveFieldModel{u"labels"_s, std::nullopt, u"java.lang.String"_s, u"true"_s, u"labels"_s}));

    // Restored by the next load: suggestions fetched, the "false" entry skipped but kept.
    const QString before = *saved();
    // A second bloc has no fields of its own in memory, so whatever it shows must come from the
    // preference store.
    AdvanceSearchBloc again;
    jira.clearRequests();
    load(again);
    const auto &restored = std::get<AdvancedSearchDataLoaded>(again.state()).otherFieldList;
    ASSERT_EQ(restored.size(), 2);
    // The stored name is "labels", and the label shown for the restored field is capitalised.
    EXPECT_EQ(restored[0]->getLabelText(), u"Labels"_s);
    EXPECT_EQ(restored[0]->items().size(), 2);
    EXPECT_EQ(restored[1]->fieldId(), u"summary"_s);
    EXPECT_TRUE(paths().contains(u"/rest/api/2/jql/autocompletedata/suggestions"_s));
    // Compares the stored text as a whole: a load must not rewrite it, or the skipped priority
    // entry would be lost.
    EXPECT_EQ(saved(), before);

    // Another account on the same site has none.
    useAccount(u"bob"_s);
    AdvanceSearchBloc other;
    load(other);
    EXPECT_TRUE(std::get<AdvancedSearchDataLoaded>(other.state()).otherFieldList.isEmpty());

    // Without suggestions the form has no further fields; the store is untouched.
    useAccount(u"ann"_s);
    // The same queryMatch as in siteRoutes is needed, otherwise withRoute would leave the working
    // suggestions in place and the test would check nothing.
    Route failing = get(u"/rest/api/2/jql/autocompletedata/suggestions"_s, "{}", 500);
    failing.queryMatch = {{u"fieldName"_s, u"labels"_s}};
    jira.setRoutes(withRoute(siteRoutes(), failing));
    AdvanceSearchBloc noSuggestions;
    load(noSuggestions);
    // One failed suggestions request empties the whole list, including summary, which needs no
    // suggestions itself.
    EXPECT_TRUE(std::get<AdvancedSearchDataLoaded>(noSuggestions.state()).otherFieldList.isEmpty());
    EXPECT_EQ(saved(), before);
}

TEST_F(AdvanceSearchBlocTest, removingOneOrAllSavedFields)
{
    load(*bloc);
    bloc->otherFieldTap(advanceSearchEntry(u"labels"_s, u"labels"_s, u"true"_s, {u"java.lang.String"_s}));
    ASSERT_TRUE(waitOtherCount(1));
    // Here the display name and the value differ, which shows below that the store keeps cf[10016]
    // as the value.
    bloc->otherFieldTap(advanceSearchEntry(u"Story Points"_s, u"cf[10016]"_s, {}, {u"java.lang.Number"_s}, u"cf[10016]"_s));
    ASSERT_TRUE(waitOtherCount(2));
    EXPECT_FALSE(offeredNames().contains(u"labels"_s)) << "a field in the form is not offered again";

    // The field's own remove action.
    loaded().otherFieldList[0]->removeAnotherFieldFunction()();
    // The getter returns a callable and the second pair of parentheses runs it. Its effect is
    // awaited here before the store is read.
    ASSERT_TRUE(waitOtherCount(1));
    const QList<ListSaveModel> left = ListSaveModel::decode(saved().value_or(QString()));
    ASSERT_EQ(left[0].saveFieldModel->size(), 1);
    EXPECT_EQ(left[0].saveFieldModel->at(0).value, u"cf[10016]"_s);
    EXPECT_TRUE(offeredNames().contains(u"labels"_s)) << "offered again after its removal";

    bloc->removeSaved();
    ASSERT_TRUE(waitOtherCount(0));
    // Removing everything deletes the preference entry itself; an empty list left under the key
    // would still have a value.
    EXPECT_FALSE(saved().has_value());
    // A load after the removal shows that the fields are gone from the store too, and not just
    // from the current state.
    load(*bloc);
    EXPECT_EQ(otherCount(), 0);

    // Choosing a field then starts a new single-entry list.
    bloc->otherFieldTap(advanceSearchEntry(u"summary"_s, u"summary"_s, {}, {u"java.lang.String"_s}));
    ASSERT_TRUE(waitOtherCount(1));
    const QList<ListSaveModel> fresh = ListSaveModel::decode(saved().value_or(QString()));
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_EQ(fresh[0].saveFieldModel->size(), 1);
}

TEST_F(AdvanceSearchBlocTest, offersLeaveOutAssigneeAndFieldsThatCannotBeSearched)
{
    load(*bloc);
    // Of the six fields in the reply, assignee and created are left out and the rest keep the
    // reply's order. Priority is offered although its auto is "false", the value for which a tap
    // adds no field.
    EXPECT_EQ(offeredNames(), (QStringList{u"summary"_s, u"labels"_s, u"priority"_s, u"Story Points"_s}));
}

TEST_F(AdvanceSearchBlocTest, searchDecisions)
{
    load(*bloc);
    const QString detailsPage = issue_list::IssueListScreenController::detailsPage().fileName();
    const QString listPage = issue_list::IssueListOpener::listPage().fileName();
    // Goes through loaded() at each call, so the text is written to the model of the current
    // state.
    auto setText = [&](const QString &t) { loaded().containTextModel->textEditingController->setText(t); };
    // Runs one search and waits until it is over. The logs are cleared first, so the expectations
    // after a call concern that search alone. The view in the bloc's state is not cleared, so
    // view() can still show an earlier result when a search opens nothing. Tab 0 is the form and
    // tab 1 the typed JQL; large selects in place over pushed.
    auto search = [&](int tab, const QString &typed, bool large) {
        shown.clear();
        pushed.clear();
        kinds.clear();
        jira.clearRequests();
        bloc->search(tab, typed, large, false);
        waitUntil([&] { return !bloc->searching(); });
        spin(30);
    };
    auto view = [&] { return bloc->stateMap().value(u"searchResultView"_s).toMap(); };

    // With nothing filled in, the form is refused before a request is sent. The two tabs use
    // different alert kinds as well as different texts.
    search(0, {}, true);
    EXPECT_EQ(shown, QStringList{u"advancedAlert:Alert|fill at least one field"_s});
    EXPECT_TRUE(jira.requests().isEmpty());
    search(1, {}, true);
    EXPECT_EQ(shown, QStringList{u"alert:Alert|Please, Enter JQL Statement"_s});

    // A key alone opens the issue in place, by the lookup's upper-cased key.
    setText(u"ex-1"_s);
    search(0, {}, true);
    ASSERT_EQ(jira.requests().size(), 1);
    EXPECT_EQ(jira.requests()[0].path, u"/rest/api/2/issue/EX-1"_s);
    // The values are compared fully decoded, so it does not matter whether commas and asterisks
    // were percent-encoded in the request.
    const QUrlQuery q(jira.requests()[0].query);
    EXPECT_EQ(q.queryItemValue(u"expand"_s, QUrl::FullyDecoded), u"renderedFields,names,schema,operations"_s);
    EXPECT_EQ(q.queryItemValue(u"fields"_s, QUrl::FullyDecoded), u"*all"_s);
    EXPECT_EQ(q.queryItemValue(u"properties"_s, QUrl::FullyDecoded), u"*all"_s);
    EXPECT_EQ(q.queryItemValue(u"updateHistory"_s), u"true"_s);
    EXPECT_EQ(view().value(u"source"_s).toUrl().fileName(), detailsPage);
    EXPECT_EQ(view().value(u"properties"_s).toMap().value(u"issue"_s).toMap().value(u"key"_s), u"EX-1"_s);
    // The form state returns after the loading state, so the form is usable again behind the
    // opened issue.
    EXPECT_EQ(kinds, (QStringList{u"LoadingSearchIssue"_s, u"AdvancedSearchDataLoaded"_s}));
    const auto firstKey = view().value(u"viewKey"_s);
    search(0, {}, true);
    EXPECT_NE(view().value(u"viewKey"_s), firstKey) << "every search builds a new view";

    // Narrow: pushed.
    search(0, {}, false);
    // Exactly one entry: an issue found by its key is pushed without a pop to the first page,
    // unlike the list below.
    EXPECT_EQ(shown, QStringList{u"push:"_s + detailsPage});

    // A missing issue: the form's list, after popping to the first page.
    setText(u"EX-404"_s);
    search(0, {}, false);
    // The 404 is not reported to the user. The search goes on as a text search for the typed key,
    // so pushed[0] belongs to the second entry of shown.
    EXPECT_EQ(shown, (QStringList{u"popToFirst"_s, u"push:"_s + listPage}));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0].value(u"title"_s), u"issueSearch"_s);
    EXPECT_EQ(pushed[0].value(u"skipHomePageSave"_s), true);
    EXPECT_EQ(pushed[0].value(u"jql"_s),
              u"(summary ~ \"EX-404\" OR description ~ \"EX-404\" OR text ~ \"EX-404\")"_s);

    // Another success status: the "Error " alert and nothing shown.
    setText(u"EX-201"_s);
    search(0, {}, true);
    // A single entry also proves that no pop or push followed the alert.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(u"alert:Alert|Error "_s)) << shown[0].toStdString();
    EXPECT_FALSE(bloc->searching());

    // A text that is no key is not looked up.
    setText(u"login page"_s);
    search(0, {}, true);
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_EQ(view().value(u"properties"_s).toMap().value(u"title"_s), u"issueSearch"_s);

    // A key with another criterion: the form's list, titled after the form.
    setText(u"EX-1"_s);
    // The item goes straight into the model's selection, as if the user had picked project EX.
    loaded().projectField->selectedItems->append(item(R"({"id":"10000","key":"EX","name":"Example"})"));
    search(0, {}, true);
    // One request goes out, yet the list is shown and not the issue, because the project narrows
    // the search beyond the key.
    EXPECT_EQ(jira.requests().size(), 1);
    EXPECT_EQ(view().value(u"properties"_s).toMap().value(u"title"_s), u"issueSearch"_s);
    EXPECT_EQ(view().value(u"properties"_s).toMap().value(u"jql"_s),
              u"(summary ~ \"EX-1\" OR description ~ \"EX-1\" OR text ~ \"EX-1\") AND project in (\"EX\")"_s);
    // Undone so that the project clause does not appear in the JQL of the steps that follow. The
    // text EX-1 stays in the form.
    loaded().projectField->selectedItems->clear();

    // Every further field counts, not only the last added one.
    bloc->otherFieldTap(advanceSearchEntry(u"labels"_s, u"labels"_s, u"true"_s, {u"java.lang.String"_s}));
    ASSERT_TRUE(waitOtherCount(1));
    bloc->otherFieldTap(advanceSearchEntry(u"summary"_s, u"summary"_s, {}, {u"java.lang.String"_s}));
    ASSERT_TRUE(waitOtherCount(2));
    // Labels was added first and is at index 0. The cast gives a null pointer if the field is not
    // a multi-select model.
    auto labels = std::dynamic_pointer_cast<fields::MultiSelectFieldModel>(loaded().otherFieldList[0]);
    labels->selectedItems->append(item(R"({"value":"ui design","displayName":"ui design"})"));
    // Summary, the last field added, is empty and labels holds the only value, so a check of the
    // last field alone would take the form for a bare key and open the issue.
    search(0, {}, true);
    EXPECT_EQ(view().value(u"properties"_s).toMap().value(u"title"_s), u"issueSearch"_s);
    EXPECT_TRUE(view().value(u"properties"_s).toMap().value(u"jql"_s).toString().endsWith(u" AND labels = \"ui design\""_s));

    // The JQL tab: the typed text as it is, in place or pushed; only empty is refused.
    search(1, u"  "_s, true);
    // Two blanks pass through untrimmed, and no request is made by the search itself.
    EXPECT_EQ(view().value(u"properties"_s).toMap().value(u"jql"_s), u"  "_s);
    EXPECT_TRUE(jira.requests().isEmpty());
    search(1, u"project = EX"_s, false);
    EXPECT_EQ(shown, QStringList{u"push:"_s + listPage});
    // The title tells the tabs apart: "advancedSearch" for typed JQL, "issueSearch" for a list
    // built from the form.
    EXPECT_EQ(pushed[0].value(u"title"_s), u"advancedSearch"_s);
}

} // namespace

} // namespace advance_search_bloc_test
