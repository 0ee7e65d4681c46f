// The objects list against the fake Jira site: which query each start asks
// for, further pages, the filters a chip applies, the search with the
// workspace's hits, superseded replies, the chip rules, the value sheet and
// the Advanced AQL sheet's two modes.

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/analytics/analytics_manager.h"
#include "app/analytics/analytics_types.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/asset_management/objects_list_screen/bloc/objects_list_bloc.h"
#include "app/screens/asset_management/objects_list_screen/view/objects_list_pages.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/support/print_qstring.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace objects_list_bloc_test {

using namespace orvane;
using namespace orvane::objects_list;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the objects list bloc through a fake site and checks both the requests it sends and the
// state it shows. The JSON builders make the replies, and a test hands them to the fixture's
// serve(), starts or pages the list, waits until the state settles and then reads the recorded
// requests, the chips and the rows. The fixture owns the bloc, its database and a scripted answer
// to the value sheet, and swaps process-wide settings in and out around a test. The chip rules and
// the sheet controller are tested without the site, and the last tests watch the navigation
// signals and the stored home page.
const QString kObjectsListWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;
// Must stay below the workspace path it is built from: globals of one translation unit are
// initialised in the order they are defined.
const QString kNavlist = kObjectsListWs + u"/v1/object/navlist"_s;
const QString kAqlNavlist = kObjectsListWs + u"/v1/object/navlist/aql"_s;
const QString kObjectsListAql = kObjectsListWs + u"/v1/object/aql"_s;
const QString kFilterList = kObjectsListWs + u"/v1/objectattributefilter/filterlist"_s;
const QString kObjectsListSchemas = kObjectsListWs + u"/v1/objectschema/list"_s;
const QString kObjectsListRapidObjects = kObjectsListWs + u"/v1/rapidsearch/object"_s;
const QString kObjectsListRapidTypes = kObjectsListWs + u"/v1/rapidsearch/objecttype"_s;

const QString kSchema = uR"({"id":"6","name":"IT assets","objectSchemaKey":"ITA"})"_s;
const QString kType = uR"({"id":"23","name":"Laptops","objectSchemaId":"6"})"_s;

// The type and schema ids match kType and kSchema. The key is derived from the id, so object(902,
// "Fast") gets the key ITA-902, which a search test later expects in a title.
QJsonObject object(int id, const QString &name)
{
    return {{u"id"_s, QString::number(id)},
            {u"objectKey"_s, QString(u"ITA-"_s + QString::number(id))},
            {u"name"_s, name},
            {u"label"_s, name},
            {u"objectType"_s, QJsonObject{{u"id"_s, u"23"_s}, {u"objectSchemaId"_s, u"6"_s}}}};
}

// Ids and names run on from first: objects(26, 25) gives ids 26 to 50, "Laptop 26" to "Laptop 50",
// so pages made this way never overlap.
QJsonArray objects(int first, int count, const QString &prefix = u"Laptop "_s)
{
    QJsonArray out;
    for (int i = first; i < first + count; ++i)
        out.append(object(i, QString(prefix + QString::number(i))));
    return out;
}

// One attribute of the type.
QJsonObject objectsListAttribute(const QString &id, const QString &name, std::optional<int> position, std::optional<bool> hidden,
                      const QString &type = u"Text"_s)
{
    // The position and the hidden flag are left out of the JSON altogether when not given, which
    // is a different input from 0 or false.
    QJsonObject a{{u"id"_s, id}, {u"name"_s, name}, {u"defaultType"_s, QJsonObject{{u"id"_s, 0}, {u"name"_s, type}}}};
    if (position)
        a.insert(u"position"_s, *position);
    if (hidden)
        a.insert(u"hidden"_s, *hidden);
    return a;
}

// Location comes before Name although its position is 2 against 1, so chips in the order Name,
// Location prove a sort by position. Bought has the type Date and must give no chip.
const QJsonArray kAttributes{objectsListAttribute(u"141"_s, u"Location"_s, 2, false), objectsListAttribute(u"140"_s, u"Name"_s, 1, false),
                             objectsListAttribute(u"142"_s, u"Bought"_s, 3, false, u"Date"_s)};

// total is the size of the whole result, not of this page: 25 entries with a total of 30 tell the
// list that another page is due.
QByteArray objectsListPage(const QJsonArray &entries, int total, const QJsonArray &attributes = kAttributes)
{
    return QJsonDocument(QJsonObject{{u"objectEntries"_s, entries},
                                     {u"objectTypeAttributes"_s, attributes},
                                     {u"totalFilterCount"_s, total}})
        .toJson(QJsonDocument::Compact);
}

// The reply shape of the plain lists, which carries neither a total nor attributes.
QByteArray values(const QJsonArray &entries)
{
    return QJsonDocument(QJsonObject{{u"values"_s, entries}}).toJson(QJsonDocument::Compact);
}

// Ties a route to requests whose body holds these fields, so that one path can answer page 1, page
// 2 and page 3 differently.
Route withBody(Route r, QJsonObject match)
{
    r.bodyMatch = std::move(match);
    return r;
}

// Holds a reply back so that a test can act while the request is still under way.
Route delayed(Route r, int ms)
{
    r.delayMs = ms;
    return r;
}

// A body that is not JSON reads as an empty object, so a wrong body shows up as a failed
// comparison and not as a crash.
QJsonObject body(const fake::RecordedRequest &r) { return QJsonDocument::fromJson(r.body).object(); }

// Gives a test a signed-in user, a database and a bloc with its row model under watch. GoogleTest
// builds a new fixture for each test, so the members start afresh, but the settings made in SetUp
// are process-wide and must be undone in TearDown.
class ObjectsListBlocTest : public FakeSiteTest
{
protected:
    // The base class goes first because the user's address comes from the fake site. The database,
    // the user id and the context are in place before freshBloc() makes the bloc. The context's
    // callback captures this fixture, so it must not outlive it.
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        useSite(true);
        local_data::PreferenceStore::reload();
        AppBlocValues::setAppDatabaseForTests(database.get());
        AppBlocValues::setCurrentUserId(1);
        user.baseUrl = jira.httpUrl();
        user.username = u"ann"_s;
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = [this]() -> std::optional<User> { return user; };
        local_data::SharedPreferenceWrapper::setContext(context);
        freshBloc();
    }
    // Replaces the bloc in the middle of a test as well as in SetUp, so a test can run several
    // cases from a clean start. In Fatal mode the tester aborts the run as soon as the row model
    // breaks the item model contract.
    void freshBloc()
    {
        // The tester watches the old bloc's rows, so it goes before the bloc that owns them.
        tester.reset();
        bloc = std::make_unique<ObjectsListBloc>();
        tester = std::make_unique<QAbstractItemModelTester>(bloc->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Stands in for the sheet's window: a chip click gets its answer from answerSheet() with
        // no view involved.
        bloc->setSheetOpener([this](AttributeValuesSheetController *c) { return answerSheet(c); });
    }
    // Undoes SetUp in reverse. The event loop runs for a moment after the bloc is gone but before
    // the context, the user id and the database are taken away, so work still queued finds them
    // there.
    void TearDown() override
    {
        tester.reset();
        bloc.reset();
        BlocRegistry::instance()->resetForTests();
        spin(20);
        local_data::SharedPreferenceWrapper::setContext({});
        AppBlocValues::setCurrentUserId(std::nullopt);
        // The fixture's database is freed only after TearDown, so the global pointer is cleared
        // while it is still valid.
        AppBlocValues::setAppDatabaseForTests(nullptr);
        local_data::PreferenceStore::reload();
        FakeSiteTest::TearDown();
    }

    // The sheet "closes" with what the test ticks.
    QCoro::Task<QVariant> answerSheet(AttributeValuesSheetController *controller)
    {
        // A guarded pointer: it stays null when no sheet was opened, which is how a test checks
        // that none was.
        lastSheet = controller;
        // This only adds ticks. A row the controller opened as ticked stays so even when tick is
        // empty.
        for (int row = 0; row < controller->rows()->rowCount(); ++row)
            if (tick.contains(controller->rows()->rows().at(row).filterValue))
                controller->setTicked(row, true);
        // An invalid QVariant stands for a sheet closed without a result, as opposed to a result
        // with nothing ticked.
        co_return sheetCloses ? QVariant(controller->doneResult()) : QVariant();
    }

    // Also empties the request log, so later checks on requests see only what was sent after this
    // call.
    void serve(QList<Route> routes)
    {
        jira.clearRequests();
        jira.setRoutes(routes);
    }
    QString kind() const { return bloc->stateMap().value(u"kind"_s).toString(); }
    // True on an error, or on a loaded list that is not fetching a further page. It can still be
    // true from the earlier load just after a reload or search was asked for, so such waits add a
    // second condition, such as a recorded request or the new search text.
    bool settled() const
    {
        const QVariantMap s = bloc->stateMap();
        return s.value(u"kind"_s) == u"ObjectsListLoadingError"_s ||
               (s.value(u"kind"_s) == u"ObjectsListLoaded"_s && !s.value(u"isLoadingMore"_s).toBool());
    }
    // The order of arguments differs from getInitialObjects(), with the AQL first and the schema
    // last. A failed ASSERT leaves only this helper, and the calling test goes on.
    void start(const QString &aql = {}, const QString &type = kType, const QString &schema = kSchema)
    {
        bloc->getInitialObjects(u"ws-1"_s, schema, aql, type);
        ASSERT_TRUE(waitUntil([&] { return settled(); })) << kind().toStdString();
    }
    // Relies on pagination() marking the list as loading before it returns; otherwise the wait
    // would end at once on the old state. When there is nothing to fetch, the wait does end at
    // once.
    void nextPage()
    {
        bloc->pagination();
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
    }
    // Keeps the order of the log, so first() is the earliest request to that path since the log
    // was last cleared.
    QList<fake::RecordedRequest> requestsTo(const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.path == path)
                out << r;
        return out;
    }
    // A trailing star marks a selected chip, so one string list checks the order, the text and the
    // selection together.
    QStringList chipLabels() const
    {
        QStringList out;
        for (const auto &c : bloc->filterChips())
            out << c.label + (c.selected ? u"*"_s : u""_s);
        return out;
    }
    // An object without a name gives an empty string and is not skipped, so positions still match
    // the bloc's list.
    QStringList names() const
    {
        QStringList out;
        for (const auto &o : bloc->objects())
            out << o.name.value_or(QString());
        return out;
    }
    QStringList shownNames() const
    {
        QStringList out;
        for (int i = 0; i < bloc->rows()->rowCount(); ++i)
            out << bloc->rows()->get(i).value(u"title"_s).toString();
        return out;
    }

    // Declared before the bloc so that it is destroyed after it.
    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    User user;
    std::unique_ptr<ObjectsListBloc> bloc;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Filter values, not display texts: "20" ticks Sydney.
    QStringList tick;
    bool sheetCloses = true;
    QPointer<AttributeValuesSheetController> lastSheet;
};

// ---- which query a start asks for ----

struct StartCase {
    const char *name;
    QString aql;
    bool withType;
    QString path;
    // Whether asking for more after the first 25 objects sends another request.
    bool pagesFurther;
};

// Schema and type are what decide between the two AQL paths: with a type the search goes to the
// navigation variant, without one to the plain list, which is loaded once and not paged.
TEST_F(ObjectsListBlocTest, aStartAsksForTheQueryItsInputsName)
{
    const QList<StartCase> cases = {
        {"no AQL: the navigation list", u""_s, true, kNavlist, true},
        {"AQL with schema and type: the AQL navigation list", u"Name = A"_s, true, kAqlNavlist, true},
        {"AQL without a type: the plain AQL list", u"Name = A"_s, false, kObjectsListAql, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        freshBloc();
        // All three paths are served in every case, so a wrong choice gets a normal reply and
        // shows up as a path mismatch.
        serve({Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 25), 30)),
               Route::json(u"POST"_s, kAqlNavlist, 200, objectsListPage(objects(1, 25), 30)),
               Route::json(u"POST"_s, kObjectsListAql, 200, values(objects(1, 25)))});
        start(c.aql, c.withType ? kType : QString());
        ASSERT_EQ(kind(), u"ObjectsListLoaded"_s);
        // Stops here if nothing was sent, since first() needs a non-empty list.
        ASSERT_EQ(jira.requests().size(), 1);
        const auto sent = jira.requests().first();
        EXPECT_EQ(sent.path, c.path);
        if (c.path != kObjectsListAql) {
            EXPECT_EQ(body(sent).value(u"page"_s).toInt(), 1);
        }
        EXPECT_EQ(bloc->objects().size(), 25);

        // The navigation lists hold 25 of 30 objects, so one more request must follow. The plain
        // reply names no total, and none may follow.
        jira.clearRequests();
        nextPage();
        EXPECT_EQ(jira.requests().size(), c.pagesFurther ? 1 : 0);
    }
}

// No routes are served: the bloc must reach the loaded state by itself, without a request and
// without an error.
TEST_F(ObjectsListBlocTest, aNavigationListWithoutAnObjectTypeAsksNothingAndShowsTheEmptyList)
{
    serve({});
    start(u""_s, QString(), QString());
    EXPECT_EQ(kind(), u"ObjectsListLoaded"_s);
    EXPECT_EQ(bloc->rows()->rowCount(), 0);
    EXPECT_TRUE(jira.requests().isEmpty());
}

// ---- further pages ----

TEST_F(ObjectsListBlocTest, furtherPagesAppendUntilTheTotalAndAFailedPageIsGivenBack)
{
    // 25 and then 50 objects stay below the total of 60, so a third page is asked for, and that
    // one fails.
    serve({withBody(Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 25), 60)), {{u"page"_s, 1}}),
           withBody(Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(26, 25), 60)), {{u"page"_s, 2}}),
           withBody(Route::json(u"POST"_s, kNavlist, 500, R"({"errorMessages":["down"]})"), {{u"page"_s, 3}})});
    start();
    const QJsonObject first = body(requestsTo(kNavlist).first());
    EXPECT_EQ(first.value(u"objectSchemaId"_s).toString(), u"6"_s);

    nextPage();
    ASSERT_EQ(bloc->objects().size(), 50);
    EXPECT_EQ(bloc->page(), 2);
    EXPECT_EQ(bloc->rows()->rowCount(), 50);
    const QJsonObject second = body(requestsTo(kNavlist).at(1));
    // For a missing key value() is undefined and isNull() is false, so this requires the key to be
    // sent with an explicit null.
    EXPECT_TRUE(second.value(u"objectSchemaId"_s).isNull()) << "further pages send no schema id";

    // Unlike a failed first page, a failed further page keeps the loaded state and its 50 objects.
    // The page counter goes back from 3 to 2.
    nextPage();
    EXPECT_EQ(bloc->page(), 2) << "the failed page is asked again next time";
    EXPECT_EQ(kind(), u"ObjectsListLoaded"_s);
    EXPECT_EQ(bloc->objects().size(), 50);
}

TEST_F(ObjectsListBlocTest, aListHoldingItsTotalAsksForNothingMore)
{
    serve({Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 25), 25))});
    start();
    jira.clearRequests();
    nextPage();
    bloc->pagination();
    // A request that must not happen cannot be waited for, so the loop runs a little to let a
    // wrong one show up in the log.
    spin(100);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(ObjectsListBlocTest, onePageIsAskedAtATime)
{
    // Page 2 takes 300 ms, so all five calls fall while it is under way. Its route is not tied to
    // a page number, so a surplus request for page 3 would be answered and counted too.
    serve({withBody(Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 25), 100)), {{u"page"_s, 1}}),
           delayed(Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(26, 25), 100)), 300)});
    start();
    jira.clearRequests();
    for (int i = 0; i < 5; ++i)
        bloc->pagination();
    ASSERT_TRUE(waitUntil([&] { return bloc->objects().size() == 50 && settled(); }));
    spin(100);
    EXPECT_EQ(requestsTo(kNavlist).size(), 1);
}

// ---- filters from chips ----

TEST_F(ObjectsListBlocTest, aChipFilterReloadsPageOneWithTheValuesAndFurtherPagesSendWholeEntries)
{
    const QByteArray entries = R"({"attributeValueEntries":[
        {"value":"20","displayValue":"Sydney"},{"value":"21","displayValue":"Melbourne"},
        {"value":"22","displayValue":"Perth"}]})";
    // Three pages of 25 make 75 of 80, so the list is well past page 1 when the filter arrives and
    // the reset to page 1 can be seen.
    serve({withBody(Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 25), 80)), {{u"page"_s, 1}}),
           withBody(Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(26, 25), 80)), {{u"page"_s, 2}}),
           withBody(Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(51, 25), 80)), {{u"page"_s, 3}}),
           Route::json(u"POST"_s, kFilterList, 200, entries)});
    start();
    nextPage();
    nextPage();
    ASSERT_EQ(bloc->objects().size(), 75);
    EXPECT_EQ(chipLabels(), (QStringList{u"Name"_s, u"Location"_s}));

    tick = {u"20"_s, u"22"_s};
    jira.clearRequests();
    // The second argument carries the values already applied to the chip, and nullopt says there
    // are none.
    runTask(bloc->onChipClick(u"141"_s, std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return settled() && !requestsTo(kNavlist).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));

    const QJsonObject filterAsk = body(requestsTo(kFilterList).first());
    EXPECT_EQ(filterAsk.value(u"objectTypeAttributeId"_s).toString(), u"141"_s);
    EXPECT_EQ(filterAsk.value(u"objectTypeId"_s).toString(), u"23"_s);

    const QJsonObject reload = body(requestsTo(kNavlist).first());
    EXPECT_EQ(reload.value(u"page"_s).toInt(), 1);
    EXPECT_EQ(reload.value(u"objectSchemaId"_s).toString(), u"6"_s);
    const QJsonObject sentFilter = reload.value(u"filters"_s).toArray().first().toObject();
    // keys() returns the names sorted, so the comparison does not depend on the order in which
    // they were written. A reload of page 1 sends the ids only, without display texts.
    EXPECT_EQ(sentFilter.keys(), (QStringList{u"objectTypeAttributeId"_s, u"selectedValues"_s}));
    EXPECT_EQ(sentFilter.value(u"selectedValues"_s).toArray(), (QJsonArray{u"20"_s, u"22"_s}));
    EXPECT_EQ(bloc->objects().size(), 25) << "page 1 replaces the list";
    // The label is the first display value plus the number of the others: Sydney and Perth give
    // "Sydney +1".
    EXPECT_EQ(chipLabels(), (QStringList{u"Name"_s, u"Sydney +1*"_s}));

    jira.clearRequests();
    nextPage();
    const QJsonObject further = body(requestsTo(kNavlist).first());
    const QJsonObject whole = further.value(u"filters"_s).toArray().first().toObject();
    // A further page sends the stored filter whole, so the display texts, absent from the reload
    // above, appear here in the same order as their values.
    EXPECT_EQ(whole.value(u"selectedDisplayValues"_s).toArray(), (QJsonArray{u"Sydney"_s, u"Perth"_s}));
    EXPECT_TRUE(further.value(u"objectSchemaId"_s).isNull());
}

TEST_F(ObjectsListBlocTest, doneWithNothingTickedAddsAnEmptyFilterAndRemovesAnAppliedOne)
{
    const QByteArray entries = R"({"attributeValueEntries":[{"value":"20","displayValue":"Sydney"}]})";
    // The list is complete with 5 of 5, so the requests that follow come from the filter and not
    // from paging.
    serve({Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 5), 5)),
           Route::json(u"POST"_s, kFilterList, 200, entries)});
    start();
    // Nothing ticked on an attribute without a filter: an empty entry, sent
    // with the next list, its chip unselected.
    tick = {};
    jira.clearRequests();
    runTask(bloc->onChipClick(u"141"_s, std::nullopt));
    // The filter is stored by the time the click's task ends; only the reload it causes has to be
    // waited for.
    ASSERT_EQ(bloc->navFilters().size(), 1);
    EXPECT_TRUE(bloc->navFilters().first().selectedValues.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return settled() && !requestsTo(kNavlist).isEmpty(); }));
    const QJsonObject sentEmpty = body(requestsTo(kNavlist).last()).value(u"filters"_s).toArray().first().toObject();
    EXPECT_EQ(sentEmpty.value(u"objectTypeAttributeId"_s).toString(), u"141"_s);
    EXPECT_TRUE(sentEmpty.value(u"selectedValues"_s).toArray().isEmpty());
    EXPECT_FALSE(chipLabels().join(u',').contains(u'*')) << chipLabels().join(u',').toStdString();

    tick = {u"20"_s};
    runTask(bloc->onChipClick(u"141"_s, std::nullopt));
    // Still one entry: the new result takes the place of the empty one for the same attribute and
    // is not added beside it.
    ASSERT_EQ(bloc->navFilters().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return settled() && chipLabels().contains(u"Sydney*"_s); }));

    // Opening the filtered chip shows its value ticked; nothing ticked removes it.
    tick = {};
    sheetCloses = false;
    // The applied value "20" is handed in, so the controller ticks it by itself although tick is
    // empty.
    runTask(bloc->onChipClick(u"141"_s, QStringList{u"20"_s}));
    ASSERT_TRUE(lastSheet);
    EXPECT_EQ(lastSheet->tickedValues(), QStringList{u"20"_s});
    EXPECT_EQ(bloc->navFilters().size(), 1) << "a sheet closed without a result changes nothing";
}

TEST_F(ObjectsListBlocTest, aFailedOrEmptyValueListOpensNoSheet)
{
    serve({Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 5), 5)),
           Route::json(u"POST"_s, kFilterList, 500, R"({"errorMessages":["x"]})")});
    start();
    runTask(bloc->onChipClick(u"141"_s, std::nullopt));
    EXPECT_FALSE(lastSheet);
    // An empty value list is a successful reply, yet it is treated like the failure above: there
    // would be nothing to tick.
    serve({Route::json(u"POST"_s, kFilterList, 200, R"({"attributeValueEntries":[]})")});
    runTask(bloc->onChipClick(u"141"_s, std::nullopt));
    EXPECT_FALSE(lastSheet);
    // The log was cleared by the second serve(), so this covers the requests after the empty list.
    EXPECT_TRUE(requestsTo(kNavlist).isEmpty());
}

// ---- AQL and chips ----

TEST_F(ObjectsListBlocTest, anAqlSearchKeepsTheChipsOfTheLastNavigationList)
{
    const QByteArray entries = R"({"attributeValueEntries":[{"value":"20","displayValue":"Sydney"}]})";
    // The AQL reply brings an attribute of its own, "Other". If the chips were rebuilt from it,
    // the labels would show that name.
    serve({Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 5), 5)),
           Route::json(u"POST"_s, kAqlNavlist, 200, objectsListPage(objects(1, 2), 2, QJsonArray{objectsListAttribute(u"9"_s, u"Other"_s, 0, false)})),
           Route::json(u"POST"_s, kFilterList, 200, entries)});
    start();
    tick = {u"20"_s};
    runTask(bloc->onChipClick(u"141"_s, std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return settled() && chipLabels().contains(u"Sydney*"_s); }));

    bloc->getObjectsByAql(u"Name like Lap"_s);
    // Two objects instead of five show that the AQL reply has replaced the filtered list.
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->objects().size() == 2; }));
    EXPECT_TRUE(bloc->isAqlSearch());
    EXPECT_TRUE(bloc->showFilterChips());
    EXPECT_EQ(chipLabels(), (QStringList{u"Name"_s, u"Sydney*"_s}));

    // The sheet's Cancel starts the list again with its own AQL (none here): the navigation list, filter kept.
    jira.clearRequests();
    ObjectsListPages::instance()->aqlCancel(false, bloc.get(), u"ws-1"_s, kSchema, QString(), kType);
    ASSERT_TRUE(waitUntil([&] { return settled() && !requestsTo(kNavlist).isEmpty(); }));
    EXPECT_FALSE(bloc->isAqlSearch());
    // The filter outlived the AQL search and goes out again with the navigation list.
    EXPECT_EQ(body(requestsTo(kNavlist).first()).value(u"filters"_s).toArray().size(), 1);
}

// The reply carries kAttributes, yet no chips come of it: they are taken from navigation lists,
// and this bloc has not loaded one. The bar is shown all the same.
TEST_F(ObjectsListBlocTest, aListStartedWithAqlOnATypeShowsAnEmptyChipBar)
{
    serve({Route::json(u"POST"_s, kAqlNavlist, 200, objectsListPage(objects(1, 2), 2))});
    start(u"Name = A"_s);
    EXPECT_TRUE(bloc->showFilterChips());
    EXPECT_TRUE(bloc->filterChips().isEmpty());
}

// ---- search ----

TEST_F(ObjectsListBlocTest, aSearchShowsLocalMatchesAndTheWorkspaceHits)
{
    const QByteArray foundObjects = values(QJsonArray{object(900, u"Dock"_s)});
    const QByteArray foundTypes = values(QJsonArray{QJsonObject{{u"id"_s, u"31"_s}, {u"name"_s, u"Docks"_s},
                                                                {u"objectSchemaId"_s, u"6"_s}}});
    // The two rapid search routes tied to "dock" stand ahead of the open ones for the same paths,
    // which answer the other search terms with nothing.
    serve({Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 12), 12)),
           Route::json(u"GET"_s, kObjectsListSchemas, 200, values(QJsonArray{QJsonObject{{u"id"_s, u"6"_s}, {u"name"_s, u"IT"_s}}})),
           [&] { Route r = Route::json(u"GET"_s, kObjectsListRapidObjects, 200, foundObjects); r.queryMatch = {{u"searchTerm"_s, u"dock"_s}}; return r; }(),
           [&] { Route r = Route::json(u"GET"_s, kObjectsListRapidTypes, 200, foundTypes); r.queryMatch = {{u"searchTerm"_s, u"dock"_s}}; return r; }(),
           Route::json(u"GET"_s, kObjectsListRapidObjects, 200, values({})),
           Route::json(u"GET"_s, kObjectsListRapidTypes, 200, values({}))});
    start();

    // The names are written "Laptop", so a match on this text also shows that case is ignored.
    bloc->searchText(u"laptop 1"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->currentSearchText() == u"laptop 1"_s; }));
    // "Laptop 1", "Laptop 10".."Laptop 12" match; the workspace finds nothing, so the section lists no hits.
    EXPECT_EQ(bloc->rows()->rowCount(), 4);
    const QVariantMap empty = bloc->stateMap().value(u"searchSection"_s).toMap();
    EXPECT_TRUE(empty.value(u"objects"_s).toList().isEmpty());
    EXPECT_TRUE(empty.value(u"objecttypes"_s).toList().isEmpty());
    // One search costs one request to each of the three workspace lists.
    EXPECT_EQ(requestsTo(kObjectsListSchemas).size(), 1);
    EXPECT_EQ(requestsTo(kObjectsListRapidObjects).size(), 1);
    EXPECT_EQ(requestsTo(kObjectsListRapidTypes).size(), 1);

    bloc->searchText(u"dock"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->stateMap().value(u"hasSearchSection"_s).toBool(); }));
    // None of the 12 laptops matches "dock". The workspace's hits live in the section and are not
    // mixed into the rows.
    EXPECT_EQ(bloc->rows()->rowCount(), 0);
    const QVariantMap section = bloc->stateMap().value(u"searchSection"_s).toMap();
    ASSERT_EQ(section.value(u"objects"_s).toList().size(), 1);
    ASSERT_EQ(section.value(u"objecttypes"_s).toList().size(), 1);
    // The quoted name "IT" comes from the served schema list. The schema the list was started with
    // is named "IT assets" and would not match, so the hit's schema was looked up by its id.
    EXPECT_TRUE(section.value(u"objects"_s).toList().first().toMap().value(u"schemaJson"_s).toString().contains(u"\"IT\""_s));

    bloc->searchText(u"nothing"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->currentSearchText() == u"nothing"_s; }));
    EXPECT_EQ(bloc->rows()->rowCount(), 0);
    // With no hits at all the section is not merely empty but reported as absent.
    EXPECT_FALSE(bloc->stateMap().value(u"hasSearchSection"_s).toBool());

    bloc->clearSearchText();
    // Clearing the text brings back all 12 rows.
    ASSERT_TRUE(waitUntil([&] { return bloc->rows()->rowCount() == 12; }));
    EXPECT_FALSE(bloc->stateMap().value(u"hasSearchSection"_s).toBool());
}

TEST_F(ObjectsListBlocTest, inAqlModeTheSearchSectionListsNoObjectTypes)
{
    // The schema list fails here, and the object hit must still be shown. A matching type is
    // served as well, so its absence below is due to the AQL mode and not to an empty reply.
    serve({Route::json(u"POST"_s, kObjectsListAql, 200, values(objects(1, 3))),
           Route::json(u"GET"_s, kObjectsListSchemas, 500, R"({"errorMessages":["x"]})"),
           Route::json(u"GET"_s, kObjectsListRapidObjects, 200, values(QJsonArray{object(900, u"Dock"_s)})),
           Route::json(u"GET"_s, kObjectsListRapidTypes, 200, values(QJsonArray{QJsonObject{{u"id"_s, u"31"_s}, {u"name"_s, u"Docks"_s}}}))});
    start(u"Name = A"_s, QString());
    bloc->searchText(u"dock"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->stateMap().value(u"hasSearchSection"_s).toBool(); }));
    const QVariantMap section = bloc->stateMap().value(u"searchSection"_s).toMap();
    EXPECT_EQ(section.value(u"objects"_s).toList().size(), 1);
    EXPECT_TRUE(section.value(u"objecttypes"_s).toList().isEmpty());
}

// ---- superseded replies ----

TEST_F(ObjectsListBlocTest, aNewerLoadOrSearchDropsTheRepliesOfTheOlderOne)
{
    // The older load answers after 600 ms with objects named "Old", the newer one at once with
    // four laptops, so the replies arrive in the opposite order to the requests.
    serve({delayed(Route::json(u"POST"_s, kAqlNavlist, 200, objectsListPage(objects(500, 3, u"Old "_s), 3)), 600),
           Route::json(u"POST"_s, kNavlist, 200, objectsListPage(objects(1, 4), 4)),
           Route::json(u"GET"_s, kObjectsListSchemas, 200, values({})),
           [] { Route r = delayed(Route::json(u"GET"_s, kObjectsListRapidObjects, 200, values(QJsonArray{object(901, u"Slow"_s)})), 600); r.queryMatch = {{u"searchTerm"_s, u"l"_s}}; return r; }(),
           Route::json(u"GET"_s, kObjectsListRapidObjects, 200, values(QJsonArray{object(902, u"Fast"_s)})),
           Route::json(u"GET"_s, kObjectsListRapidTypes, 200, values({}))});
    // Called directly because start() would wait for this load to finish, and the point is to
    // overtake it.
    bloc->getInitialObjects(u"ws-1"_s, kSchema, u"Name = Old"_s, kType);
    spin(50);
    bloc->getInitialObjects(u"ws-1"_s, kSchema, QString(), kType);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    // Longer than the 600 ms delay: the old reply has arrived by now and had its chance to
    // overwrite the list.
    spin(900);
    EXPECT_EQ(names(), (QStringList{u"Laptop 1"_s, u"Laptop 2"_s, u"Laptop 3"_s, u"Laptop 4"_s}));
    EXPECT_FALSE(bloc->isAqlSearch());

    bloc->searchText(u"l"_s);
    spin(50);
    // Typed while the search for "l" is still waiting for its slow reply.
    bloc->searchText(u"la"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->stateMap().value(u"hasSearchSection"_s).toBool(); }));
    spin(900);
    const QVariantList found = bloc->stateMap().value(u"searchSection"_s).toMap().value(u"objects"_s).toList();
    ASSERT_EQ(found.size(), 1);
    // The title joins key and name. Had the older reply won, it would read "ITA-901 - Slow".
    EXPECT_EQ(found.first().toMap().value(u"title"_s).toString(), u"ITA-902 - Fast"_s);
}

// A failure on page 1 leaves no list to fall back on, so the whole state becomes the error. Only
// the presence of a message is checked, not its wording.
TEST_F(ObjectsListBlocTest, aFailedFirstPageShowsTheFailure)
{
    serve({Route::json(u"POST"_s, kNavlist, 403, R"({"errorMessages":["No access"]})")});
    start();
    EXPECT_EQ(kind(), u"ObjectsListLoadingError"_s);
    EXPECT_FALSE(bloc->stateMap().value(u"message"_s).toString().isEmpty());
}

// ---- chip rules ----

TEST(ObjectsListChips, chipsFollowPositionsSkipDatesAndHiddenAndNameTheirValues)
{
    // Builds the attributes directly, so buildChips() is tested without JSON, a bloc or the site.
    const auto attr = [](const char *id, const char *name, std::optional<qint64> position, std::optional<bool> hidden,
                         const char *type = "Text") {
        ObjectSchemaAttribute a;
        a.id = QString::fromUtf8(id);
        a.name = QString::fromUtf8(name);
        a.position = position;
        a.hidden = hidden;
        a.defaultType = asset_management::object_schema_attribute::DefaultType{0, QString::fromUtf8(type)};
        return a;
    };
    // Bought and Seen drop out by type and Secret because it is hidden. Unflagged drops out too: a
    // missing hidden flag does not count as visible. Left are Name at 1, Site at 3, Owner at 5 and
    // Loose, which has no position and goes last.
    QList<ObjectSchemaAttribute> attributes{
        attr("5", "Owner", 5, false),          attr("1", "Name", 1, false),
        attr("7", "Bought", 0, false, "Date"), attr("8", "Seen", 2, false, "DateTime"),
        attr("9", "Secret", 3, true),          attr("10", "Unflagged", 4, std::nullopt),
        attr("11", "Loose", std::nullopt, false), attr("3", "Site", 3, false)};
    // The fields are the values, their display texts and the attribute id, so these filters belong
    // to Owner and Site.
    NavFilter one{{u"u1"_s}, {u"Ann"_s}, u"5"_s};
    NavFilter three{{u"a"_s, u"b"_s, u"c"_s}, {u"Sydney"_s, u"Perth"_s, u"Hobart"_s}, u"3"_s};
    const QList<FilterChip> chips = buildChips(attributes, {one, three});
    QStringList labels;
    for (const auto &c : chips)
        labels << c.label + (c.selected ? u"*"_s : u""_s);
    // Site has three values and shows the first plus two more; Owner has one and shows it alone.
    // The filters are given in the other order, so the chips follow the attributes' positions.
    EXPECT_EQ(labels, (QStringList{u"Name"_s, u"Sydney +2*"_s, u"Ann*"_s, u"Loose"_s}));
    EXPECT_EQ(chips.at(1).values, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // A chip without a filter has no value list at all, as opposed to an empty one.
    EXPECT_FALSE(chips.at(0).values.has_value());
}

// ---- the value sheet ----

QCoro::Task<std::optional<QList<AttributeEntrie>>> cannedSearch(QList<AttributeEntrie> reply, int delayMs, bool fail)
{
    // The parameters are taken by value, so the waiting coroutine holds its own copy of the reply
    // and is untouched when the test changes its variables for the next search.
    if (delayMs > 0) {
        QTimer timer;
        timer.start(delayMs);
        co_await timer;
    }
    // The exception is stored in the task and reaches whoever awaits it, which here is the sheet's
    // search.
    if (fail)
        throw std::runtime_error("search failed");
    co_return reply;
}

// Takes the parsed result without checking for an error, so it is meant for valid literals only.
// The value stays in a local while fromJson() reads its node.
AttributeEntrie entryFrom(const char *jsonText)
{
    const auto v = json::JsonValue::parse(QByteArray(jsonText)).rightValue();
    return AttributeEntrie::fromJson(v.node());
}

TEST(AttributeValuesSheet, entriesAreMatchedByTheirIdsAndASearchStartsTheTicksAfresh)
{
    // Three shapes of entry: a referenced object is identified by its id and shown by its name, a
    // user by key and display name, and a plain entry by its value and display value.
    const AttributeEntrie reference = entryFrom(
        R"({"referencedType":true,"referencedObject":{"id":"77","name":"Rack 7","avatar":{"url72":"https://x.example/a.png"}}})");
    const AttributeEntrie person = entryFrom(R"({"user":{"key":"JIRAUSER1","displayName":"Ann Lee"}})");
    const AttributeEntrie plain = entryFrom(R"({"value":"20","displayValue":"Sydney"})");
    EXPECT_EQ(entryFilterValue(reference), u"77"_s);
    EXPECT_EQ(entryDisplayText(reference), u"Rack 7"_s);
    EXPECT_EQ(entryFilterValue(person), u"JIRAUSER1"_s);
    EXPECT_EQ(entryDisplayText(person), u"Ann Lee"_s);

    // The search callback captures these three by reference and reads them when it is called, so
    // the test sets up a reply just before it changes the search text.
    QList<AttributeEntrie> nextReply{plain};
    int delay = 50;
    bool fail = false;
    // Two of the three entries are applied from the start; Sydney, "20", is not, and serves as the
    // tick that gets lost.
    AttributeValuesSheetController sheet(
        u"141"_s, {reference, person, plain}, {u"77"_s, u"JIRAUSER1"_s},
        [&](QString) { return cannedSearch(nextReply, delay, fail); });
    QAbstractItemModelTester tester(sheet.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(sheet.tickedValues(), (QStringList{u"77"_s, u"JIRAUSER1"_s})) << "applied values start ticked";

    // A search's reply starts the ticks afresh: the tick set before it is gone.
    sheet.setTicked(2, true);
    EXPECT_EQ(sheet.tickedValues(), (QStringList{u"77"_s, u"JIRAUSER1"_s, u"20"_s}));
    sheet.setSearchText(u"syd"_s);
    // The flag is up before setSearchText() returns, so the wait that follows cannot end too
    // early.
    EXPECT_TRUE(sheet.searching());
    ASSERT_TRUE(waitUntil([&] { return !sheet.searching(); }));
    ASSERT_EQ(sheet.rows()->rowCount(), 1);
    EXPECT_FALSE(sheet.rows()->rows().first().ticked) << "ticks set before the search are dropped";
    EXPECT_TRUE(sheet.tickedValues().isEmpty());
    sheet.setTicked(0, true);
    EXPECT_EQ(sheet.tickedValues(), QStringList{u"20"_s});

    // A slow reply to an older text is dropped; the newer reply ticks the applied values.
    nextReply = {reference};
    // The reply for "ra" is held for 300 ms, so the one for "an" overtakes it.
    delay = 300;
    sheet.setSearchText(u"ra"_s);
    nextReply = {person};
    delay = 0;
    sheet.setSearchText(u"an"_s);
    ASSERT_TRUE(waitUntil([&] { return !sheet.searching(); }));
    // Outlasts the 300 ms, so the older reply has come in before the list is checked.
    spin(400);
    ASSERT_EQ(sheet.rows()->rowCount(), 1);
    EXPECT_EQ(sheet.rows()->rows().first().filterValue, u"JIRAUSER1"_s);
    EXPECT_TRUE(sheet.rows()->rows().first().ticked) << "an applied value starts ticked in the reply";
    EXPECT_EQ(sheet.tickedValues(), QStringList{u"JIRAUSER1"_s});

    // A failed search keeps the list and the ticks and ends the search.
    fail = true;
    sheet.setSearchText(u"ann"_s);
    ASSERT_TRUE(waitUntil([&] { return !sheet.searching(); }));
    EXPECT_EQ(sheet.rows()->rowCount(), 1);
    EXPECT_EQ(sheet.tickedValues(), QStringList{u"JIRAUSER1"_s});

    // The full list again: its rows are not among the reply's ticks, so they
    // show unticked; one ticked there joins after the reply's.
    sheet.setSearchText(QString());
    // Checked without a wait: an empty text puts the full list back at once. fail is still set, so
    // a search could not have produced these rows.
    ASSERT_EQ(sheet.rows()->rowCount(), 3);
    for (const auto &row : sheet.rows()->rows())
        EXPECT_FALSE(row.ticked) << row.filterValue.toStdString();
    // Row 0 of the full list is the rack, with the value "77".
    sheet.setTicked(0, true);

    const QVariantMap done = sheet.doneResult();
    // The order is that of ticking, not of the list: the reply's tick comes first although the
    // rack stands above the person. The display texts keep the same order, so both lists pair up
    // by index.
    EXPECT_EQ(done.value(u"values"_s).toStringList(), (QStringList{u"JIRAUSER1"_s, u"77"_s}));
    EXPECT_EQ(done.value(u"displayValues"_s).toStringList(), (QStringList{u"Ann Lee"_s, u"Rack 7"_s}));
    EXPECT_EQ(done.value(u"attributeId"_s).toString(), u"141"_s);
}

// ---- pages and the home page ----

TEST_F(ObjectsListBlocTest, theListIsStoredAsTheHomePageAndRestoresTheSame)
{
    ObjectsListPages::registerPages();
    ObjectsListPages::instance()->saveAsHomePage(kSchema, u"ws-1"_s, kType, QString(), true);
    const auto stored = local_data::SharedPreferenceWrapper::getHomePageSelection();
    EXPECT_EQ(stored.homePageSelection, u"ObjectsList"_s);
    // The schema is already JSON text and is encoded once more as a string for storage. Restoring
    // must undo exactly that layer to give back kSchema unchanged.
    EXPECT_TRUE(stored.schema.startsWith(u'"')) << "kept as a JSON string";
    const auto objectsListPage = home::HomePageBuilder::restore(stored);
    ASSERT_TRUE(objectsListPage);
    EXPECT_EQ(objectsListPage->properties.value(u"schemaJson"_s).toString(), kSchema);
    EXPECT_EQ(objectsListPage->properties.value(u"objecttypeJson"_s).toString(), kType);
    EXPECT_TRUE(objectsListPage->properties.value(u"showBackButton"_s).toBool());
    EXPECT_FALSE(objectsListPage->properties.value(u"pushedPage"_s).toBool());

    // Without a schema or a type those keys stay empty and restore empty.
    ObjectsListPages::instance()->saveAsHomePage(QString(), u"ws-1"_s, QString(), u"Name = A"_s, false);
    const auto bare = local_data::SharedPreferenceWrapper::getHomePageSelection();
    // Truly empty, not a pair of quotes: a missing schema or type is not encoded.
    EXPECT_TRUE(bare.schema.isEmpty());
    EXPECT_TRUE(bare.objecttype.isEmpty());
    const auto restored = home::HomePageBuilder::restore(bare);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->properties.value(u"aql"_s).toString(), u"Name = A"_s);
    EXPECT_TRUE(restored->properties.value(u"schemaJson"_s).toString().isEmpty());
}

TEST_F(ObjectsListBlocTest, theHomeModeSheetOpensANewListEvenWithNothingTyped)
{
    // The spy is made before the calls, since it records only what is emitted afterwards. Argument
    // 0 is the kind of navigation, 1 the target and 2 its properties.
    QSignalSpy asked(ObjectsListPages::instance(), &ObjectsListPages::navigationRequested);
    // In home mode there is no list to search in, so no bloc is passed and a new page is requested
    // even for an empty text.
    EXPECT_TRUE(ObjectsListPages::instance()->aqlSearch(true, nullptr, QString(), false, kSchema, u"ws-1"_s));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().at(0).toString(), u"home"_s);
    EXPECT_EQ(asked.first().at(1).toUrl(), ObjectsListPages::screen());
    const QVariantMap props = asked.first().at(2).toMap();
    EXPECT_EQ(props.value(u"aql"_s).toString(), QString());
    EXPECT_TRUE(props.value(u"objecttypeJson"_s).toString().isEmpty());
    EXPECT_FALSE(props.value(u"showBackButton"_s).toBool());

    // On an objects list nothing typed yet does nothing.
    serve({});
    // The result false tells the sheet that nothing was done, and no request may follow.
    EXPECT_FALSE(ObjectsListPages::instance()->aqlSearch(false, bloc.get(), QString(), false, kSchema, u"ws-1"_s));
    spin(50);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(ObjectsListBlocTest, rowsAndTypesAskForTheirPages)
{
    QSignalSpy asked(ObjectsListPages::instance(), &ObjectsListPages::navigationRequested);
    ObjectsListPages::instance()->openObject(u"{\"id\":\"1\"}"_s, kSchema, u"ws-1"_s);
    ObjectsListPages::instance()->openObjectType(kType, kSchema, u"ws-1"_s);
    ObjectsListPages::instance()->openQrScanner();
    ObjectsListPages::instance()->back(nullptr, false, QString(), u"ws-1"_s);
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.at(0).at(1).toUrl(), ObjectsListPages::objectDetailsScreen());
    EXPECT_EQ(asked.at(1).at(1).toUrl(), ObjectsListPages::screen());
    // Opening a type leads to another objects list on top of this one, which the pushedPage flag
    // tells apart from a home page.
    EXPECT_TRUE(asked.at(1).at(2).toMap().value(u"pushedPage"_s).toBool());
    EXPECT_EQ(asked.at(2).at(0).toString(), u"pushFullScreen"_s);
    EXPECT_EQ(asked.at(3).at(0).toString(), u"home"_s);
    EXPECT_TRUE(asked.at(3).at(1).toString().contains(u"assets"_s)) << "without a schema: the schemas list";
}

// The objects list's create action is the Assets form's way in like the
// schemas and types lists' own: it logs the form's screen event.
TEST_F(ObjectsListBlocTest, theCreateActionLogsTheFormsScreenEvent)
{
    // Records event names in order and ignores the parameters, so the check below also fails on an
    // extra event.
    struct Names : AnalyticsTypes {
        QStringList seen;
        void logEvent(const QString &eventName, QVariantMap &) override { seen << eventName; }
    };
    auto names = std::make_shared<Names>();
    AnalyticsManager::instance()->addSink(names);
    QSignalSpy asked(ObjectsListPages::instance(), &ObjectsListPages::navigationRequested);
    ObjectsListPages::instance()->openObjectCreate(u"ws-1"_s, kSchema, kType);
    // The manager is a singleton that outlives the test, so its sinks are cleared before an ASSERT
    // can leave early. The test keeps its own shared pointer, so the names can still be read.
    AnalyticsManager::instance()->clearSinks();
    EXPECT_EQ(names->seen, QStringList{u"vlm_assets_create_screen"_s});
    ASSERT_EQ(asked.size(), 1);
    // Compared as a QVariant because toBool() would give false for a missing key as well; here the
    // key has to be present.
    EXPECT_EQ(asked.first().at(2).toMap().value(u"isEdit"_s), QVariant(false));
    EXPECT_EQ(asked.first().at(2).toMap().value(u"objecttypeJson"_s).toString(), kType);
}

} // namespace

} // namespace objects_list_bloc_test
