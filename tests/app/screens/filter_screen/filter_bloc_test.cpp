// The filter list's bloc against the fake site: the picker and favourite lists
// merged without duplicates, the search, starring in the Cloud and Data Center
// forms with the moves, deleting on 204 only, an edit replacing its row, and
// an edit without an answer clearing the row's progress mark.

#include "app/screens/filter_screen/bloc/filter_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace filter_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::filters;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kPicker = R"({"filters":[{"id":"10","name":"Alpha bugs"},{"id":"11","name":"Beta"},
                               {"id":"10","name":"Alpha again"},{"id":"12","name":"Shared by Kai"}]})";
const QByteArray kFavourites = R"([{"id":"12","name":"Shared by Kai","jql":"project = OPS","editable":false,
                                    "owner":{"displayName":"Kai","avatarUrls":{"48x48":"https://a.example/kai.png"}}},
                                   {"id":"13","name":"Gamma"}])";

class FilterBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        bloc = std::make_unique<FilterBloc>();
        tester = std::make_unique<QAbstractItemModelTester>(bloc->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        tester.reset();
        bloc.reset();
        FakeSiteTest::TearDown();
    }
    QList<fake::Route> lists()
    {
        return {fake::Route::json(u"GET"_s, u"/rest/gadget/1.0/pickers/filters"_s, 200, kPicker),
                fake::Route::json(u"GET"_s, u"/rest/api/2/filter/favourite"_s, 200, kFavourites)};
    }
    // "section:name" for every row.
    QStringList shown() const
    {
        QStringList out;
        for (const auto &r : bloc->rows()->rows())
            out << r.section + u':' + r.name;
        return out;
    }
    QStringList siteRows() const
    {
        QStringList out = shown();
        out.removeIf([](const QString &s) { return s.startsWith(u"default:"_s); });
        return out;
    }
    bool settled()
    {
        return waitUntil([&] { return bloc->state().index() == 1; }, std::chrono::seconds(10));
    }
    void load()
    {
        bloc->requestFilter();
        ASSERT_TRUE(settled());
    }
    std::unique_ptr<FilterBloc> bloc;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(FilterBlocTest, listsMergeWithoutDuplicatesAndRowsCarryTheirMarks)
{
    jira.setRoutes(lists());
    load();
    EXPECT_EQ(siteRows(), (QStringList{u"favorites:Shared by Kai"_s, u"favorites:Gamma"_s, u"others:Alpha bugs"_s,
                                       u"others:Beta"_s}));
    const auto &rows = bloc->rows()->rows();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows.at(0).name, u"myOpenIssues"_s);
    EXPECT_FALSE(rows.at(0).isFavEnabled);
    EXPECT_FALSE(rows.at(0).isEditable);
    // A favourite that is not editable shows its owner and keeps its own JQL.
    EXPECT_EQ(rows.at(8).jql, u"project = OPS"_s);
    EXPECT_FALSE(rows.at(8).isEditable);
    EXPECT_FALSE(rows.at(8).ownerAvatar.isEmpty());
    // A favourite without editable value or JQL: editable, "filter = " and its id.
    EXPECT_TRUE(rows.at(9).isEditable);
    EXPECT_EQ(rows.at(9).jql, u"filter = 13"_s);
    EXPECT_EQ(rows.at(10).jql, u"filter = 10"_s);
    EXPECT_TRUE(rows.at(10).isFavEnabled && !rows.at(10).isFav && rows.at(10).isEditable);

    // Nothing on the site: the no-results view, without the built-in section.
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/gadget/1.0/pickers/filters"_s, 200, R"({"filters":[]})"),
                    fake::Route::json(u"GET"_s, u"/rest/api/2/filter/favourite"_s, 404, R"({})")});
    load();
    EXPECT_TRUE(shown().isEmpty());

    // A body of the wrong shape is an error.
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/gadget/1.0/pickers/filters"_s, 200, R"({"filters":[]})"),
                    fake::Route::json(u"GET"_s, u"/rest/api/2/filter/favourite"_s, 200, R"({"not":"a list"})")});
    bloc->requestFilter();
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<FilterError>(bloc->state()); }));
}

TEST_F(FilterBlocTest, searchNarrowsBothListsAndAnEmptyTextRestoresThem)
{
    jira.setRoutes(lists());
    load();
    bloc->searchFilterList(u"A"_s);
    ASSERT_TRUE(settled());
    // Names only, any case, anywhere; the built-in section is hidden while searching.
    EXPECT_EQ(shown(), (QStringList{u"favorites:Shared by Kai"_s, u"favorites:Gamma"_s, u"others:Alpha bugs"_s,
                                    u"others:Beta"_s}));
    bloc->searchFilterList(u"gAm"_s);
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown(), QStringList{u"favorites:Gamma"_s});
    bloc->searchFilterList(u"nothing"_s);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shown().isEmpty());
    // An empty search brings the full lists back.
    bloc->searchFilterList(QString());
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown().size(), 12);
}

TEST_F(FilterBlocTest, starringMovesTheFilterInBothFormsAndKeepsTheSearch)
{
    struct Case {
        bool cloud;
        QString addMethod, addPath, removePath;
    };
    for (const Case &c : {Case{true, u"POST"_s, u"/rest/internal/2/favourites"_s, u"/rest/internal/2/favourites/filters/13"_s},
                          Case{false, u"PUT"_s, u"/rest/api/1.0/filters/11/favourite"_s, u"/rest/api/1.0/filters/13/favourite"_s}}) {
        SCOPED_TRACE(c.cloud ? "Cloud" : "Data Center");
        useSite(c.cloud);
        jira.setRoutes(lists() + QList{fake::Route::json(c.addMethod, c.addPath, c.cloud ? 200 : 204, "{}"),
                                       fake::Route::json(u"DELETE"_s, c.removePath, 204, "")});
        load();
        bloc->searchFilterList(u"a"_s);
        ASSERT_TRUE(settled());
        jira.clearRequests();
        bloc->favorizeFilter(u"11"_s, true);
        ASSERT_TRUE(waitUntil([&] { return siteRows().value(0) == u"favorites:Beta"_s; }));
        const auto add = jira.requests().last();
        EXPECT_EQ(add.method, c.addMethod);
        EXPECT_EQ(add.path, c.addPath);
        if (c.cloud) {
            EXPECT_TRUE(sameJson(add.body, R"({"entity":{"id":"11","type":"filters"},"beforeEntityPosition":null})"));
        }
        EXPECT_EQ(shown(), (QStringList{u"favorites:Beta"_s, u"favorites:Shared by Kai"_s, u"favorites:Gamma"_s,
                                        u"others:Alpha bugs"_s}))
            << "the search stays: no built-in section";

        bloc->favorizeFilter(u"13"_s, false);
        ASSERT_TRUE(waitUntil([&] { return shown().contains(u"others:Gamma"_s); }));
        EXPECT_EQ(shown().last(), u"others:Alpha bugs"_s);
        EXPECT_EQ(shown().indexOf(u"others:Gamma"_s), 2) << "at the head of the others";
    }
}

TEST_F(FilterBlocTest, aRefusedStarChangesNothing)
{
    QSignalSpy toasts(bloc.get(), &FilterBloc::toastShown);
    jira.setRoutes(lists() + QList{fake::Route::json(u"PUT"_s, u"/rest/api/1.0/filters/11/favourite"_s, 403, "{}")});
    load();
    const QStringList before = shown();
    bloc->favorizeFilter(u"11"_s, true);
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() == 3 && bloc->state().index() == 1; }));
    EXPECT_EQ(shown(), before);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.at(0).at(0).toString(),
              u"The favourite was not changed: You do not have permission to do this on the site (status 403)."_s);
}

TEST_F(FilterBlocTest, deleteRemovesTheRowOnlyOn204)
{
    QSignalSpy toasts(bloc.get(), &FilterBloc::toastShown);
    jira.setRoutes(lists() + QList{fake::Route::json(u"DELETE"_s, u"/rest/api/2/filter/11"_s, 200, "{}"),
                                   fake::Route::json(u"DELETE"_s, u"/rest/api/2/filter/13"_s, 204, "")});
    load();
    bloc->deleteFilter(u"11"_s);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 1; }));
    EXPECT_TRUE(toasts.at(0).at(0).toString().startsWith(u"The filter was not deleted: "_s)) << toasts.at(0).at(0).toString().toStdString();
    EXPECT_TRUE(siteRows().contains(u"others:Beta"_s));
    bloc->deleteFilter(u"13"_s);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.at(1).at(0).toString(), u"Filter has been deleted successfully"_s);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(siteRows().contains(u"favorites:Gamma"_s));
    // A row without an id sends nothing.
    const auto sent = jira.requests().size();
    bloc->deleteFilter(QString());
    spin(100);
    EXPECT_EQ(jira.requests().size(), sent);
}

TEST_F(FilterBlocTest, editReplacesTheRowAndShowsTheSiteComplaint)
{
    QSignalSpy toasts(bloc.get(), &FilterBloc::toastShown);
    jira.setRoutes(lists() + QList{fake::Route::json(u"PUT"_s, u"/rest/api/2/filter/10"_s, 200,
                                                     R"({"id":"10","name":"Alpha renamed","jql":"project = A"})"),
                                   fake::Route::json(u"PUT"_s, u"/rest/api/2/filter/11"_s, 400,
                                                     R"({"errorMessages":["The JQL is wrong"]})")});
    load();
    const QVariantMap fields{{u"name"_s, u"Alpha renamed"_s}, {u"description"_s, u""_s}, {u"jql"_s, u"project = A"_s}};
    bloc->editFilter(u"10"_s, fields);
    ASSERT_TRUE(waitUntil([&] { return siteRows().contains(u"others:Alpha renamed"_s); }));
    EXPECT_TRUE(sameJson(jira.requests().last().body, R"({"name":"Alpha renamed","description":"","jql":"project = A"})"));
    bloc->editFilter(u"11"_s, fields);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 1; }));
    EXPECT_EQ(toasts.at(0).at(0).toString(), u"The filter was not updated: The JQL is wrong"_s);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(siteRows().contains(u"others:Beta"_s));
}

TEST_F(FilterBlocTest, anEditWithoutAnswerClearsTheProgressMark)
{
    jira.setRoutes(lists());
    load();
    activate(basicAccount(u"http://127.0.0.1:1"_s)); // nothing listens there: the edit gets no response
    QSignalSpy states(bloc.get(), &bloc::BlocBase::stateChanged);
    bloc->editFilter(u"10"_s, {{u"name"_s, u"x"_s}, {u"jql"_s, u"y"_s}});
    // The row's progress mark, then the lists again.
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }, std::chrono::seconds(20)));
    ASSERT_TRUE(settled());
    for (const auto &r : bloc->rows()->rows())
        EXPECT_FALSE(r.isLoading) << r.name.toStdString();
    EXPECT_TRUE(siteRows().contains(u"others:Alpha bugs"_s));
}


// A picker list the site refuses empties only "Others": the built-in and
// favourite filters stay, with the site's reason for the others; a reload
// that is answered takes the reason away.
TEST_F(FilterBlocTest, aRefusedPickerListKeepsTheBuiltInAndFavouriteFilters)
{
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/gadget/1.0/pickers/filters"_s, 500,
                                      R"({"errorMessages":["The filter service is being restarted."]})"),
                    fake::Route::json(u"GET"_s, u"/rest/api/2/filter/favourite"_s, 200, kFavourites)});
    load();
    EXPECT_EQ(siteRows(), (QStringList{u"favorites:Shared by Kai"_s, u"favorites:Gamma"_s}));
    EXPECT_TRUE(shown().first().startsWith(u"default:"_s)) << "the built-in filters stay";
    EXPECT_EQ(bloc->stateMap().value(u"othersFailure"_s).toString(), u"The filter service is being restarted."_s);

    jira.setRoutes(lists());
    load();
    EXPECT_TRUE(bloc->stateMap().value(u"othersFailure"_s).isNull());
    EXPECT_TRUE(siteRows().contains(u"others:Beta"_s));
}

} // namespace filter_bloc_test
