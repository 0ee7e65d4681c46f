// The create form against the local fake Jira: which metadata paths each site
// kind reads, the quick-create project list, the request body and what the
// create does after it (links, uploads, recently viewed, the outcome), and
// the service-desk request types.

#include "app/screens/create_screen/bloc/create_screen_bloc.h"

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace create_screen_bloc_test {

using namespace orvane;
using namespace orvane::create_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;

namespace {

QString decodedQuery(const QString &query)
{
    QStringList out;
    for (const auto &item : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        out << item.first + u'=' + item.second;
    return out.join(u'&');
}

class RecordingOutcomes : public CreateFormOutcomes
{
public:
    QStringList events;
    DialogHandle nextHandle = 0;
    QList<DialogHandle> open;
    std::function<void()> onOpen, onAnother, onDismissed, onCancel;

    DialogHandle showLoading() override { return opened(u"loading"_s); }
    DialogHandle showWaiting(std::function<void()> c) override
    {
        onCancel = std::move(c);
        return opened(u"loading"_s);
    }
    void close(DialogHandle h) override
    {
        events << u"close:"_s + QString::number(h);
        open.removeAll(h);
    }
    void showToast(const QString &t) override { events << u"toast:"_s + t; }
    DialogHandle showAlert(const QString &, const QString &m, std::function<void()>) override
    {
        return opened(u"alert:"_s + m);
    }
    void showSnackBar(const QString &t) override { events << u"snack:"_s + t; }
    DialogHandle showSuccessDialog(const QString &title, const QString &, const QString &, std::function<void()> o,
                                   std::function<void()> a, std::function<void()> d) override
    {
        onOpen = std::move(o);
        onAnother = std::move(a);
        onDismissed = std::move(d);
        return opened(u"success:"_s + title);
    }
    void showPickSheet(const QString &, std::shared_ptr<fields::SelectFieldModel>, fields::FieldItems,
                       std::function<void(const fields::FieldItem &)>) override
    {
    }
    void openIssue(const QString &id, const QString &key) override { events << u"open:"_s + id + u'/' + key; }
    void closeForm() override { events << u"closeForm"_s; }

    bool has(const QString &prefix) const
    {
        return std::any_of(events.begin(), events.end(), [&](const QString &e) { return e.startsWith(prefix); });
    }

private:
    DialogHandle opened(const QString &what)
    {
        events << what;
        open << ++nextHandle;
        return nextHandle;
    }
};

const char *kCreateProjects = R"({"projects":[
  {"id":"10000","key":"OPS","name":"Operations","avatarUrls":{"48x48":"https://x/ops.png"},
   "issuetypes":[{"id":"10001","name":"Task","subtask":false,"fields":{
                   "summary":{"required":true,"name":"Summary","key":"summary","schema":{"type":"string","system":"summary"}}}},
                 {"id":"10002","name":"Bug","subtask":false,"fields":{
                   "summary":{"required":true,"name":"Summary","key":"summary","schema":{"type":"string","system":"summary"}}}},
                 {"id":"10003","name":"Sub-task","subtask":true,"fields":{
                   "summary":{"required":true,"name":"Summary","key":"summary","schema":{"type":"string","system":"summary"}}}}]},
  {"id":"10010","key":"WEB","name":"Web","issuetypes":[{"id":"10001","name":"Task","subtask":false}]}]})";

class CreateScreenBlocTest : public RestTest
{
protected:
    fake::FakeJira jira;
    std::shared_ptr<RecordingOutcomes> outcomes = std::make_shared<RecordingOutcomes>();
    QList<local_data::RecentlyViewed> recent;
    std::unique_ptr<CreateScreenBloc> bloc;

    void SetUp() override
    {
        RestTest::SetUp();
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = []() -> std::optional<User> {
            const auto &user = AppBlocValues::currentUser();
            return user ? std::optional<User>(*user) : std::nullopt;
        };
        local_data::SharedPreferenceWrapper::setContext(context);
    }
    void TearDown() override
    {
        bloc.reset();
        AppBlocValues::setCurrentUser(nullptr);
        local_data::SharedPreferenceWrapper::setContext({});
        RestTest::TearDown();
    }

    void useSite(bool cloud, const QByteArray &versions)
    {
        auto account = basicAccount(jira.httpUrl());
        account.isCloud = cloud;
        activate(account);
        auto user = std::make_shared<User>();
        user->baseUrl = jira.httpUrl();
        user->username = u"user"_s;
        user->isCloud = cloud;
        AppBlocValues::setCurrentUser(user);
        routes = {Route::json("GET", "/rest/api/2/serverInfo", 200, "{\"versionNumbers\":" + versions + "}"),
                  Route::json("GET", "/rest/api/2/issue/createmeta", 200, kCreateProjects)};
    }
    QList<Route> routes;

    void start(GetProjectsFromServer e)
    {
        jira.setRoutes(routes);
        CreateScreenServices s;
        s.outcomes = outcomes;
        s.storeRecentItem = [this](local_data::RecentlyViewed r) { recent << r; };
        s.fieldServices.location.configPath =
            (orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json"));
        bloc = std::make_unique<CreateScreenBloc>(s);
        bloc->add(e);
    }
    static GetProjectsFromServer preselect(QString project, QString issueType)
    {
        GetProjectsFromServer e;
        e.selectedProjectId = project;
        e.selectedIssueTypeId = issueType;
        return e;
    }
    bool fieldsArrived()
    {
        return waitUntil([&] { return !bloc->fieldList().isEmpty(); }, std::chrono::seconds(10));
    }
    QStringList paths() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.path + (r.query.isEmpty() ? QString() : u"?"_s + decodedQuery(r.query));
        return out;
    }
};

TEST_F(CreateScreenBlocTest, eachSiteKindReadsItsOwnMetadataPaths)
{
    const char *editHtml = R"(<div class=\"field-group\"><label>Project<span class=\"aui-icon\">*</span></label>)"
                           R"(<div id=\"project-options\" data-suggestions=\"[{&quot;label&quot;:&quot;Recent&quot;,)"
                           R"(&quot;items&quot;:[{&quot;label&quot;:&quot;Operations (OPS)&quot;,&quot;value&quot;:&quot;10000&quot;}]}]\"></div></div>)";
    const QByteArray quickCreate = QByteArray(R"({"fields":[{"id":"project","label":"Project","editHtml":")") +
                                   editHtml + R"("},{"id":"summary","label":"Summary","editHtml":""}]})";
    struct Case {
        const char *name;
        bool cloud;
        QByteArray versions;
        QStringList read, notRead;
    } cases[] = {
        {"Data Center 7", false, "[7,6,0]", {"/rest/api/2/issue/createmeta?expand=projects.issuetypes"},
         {"/secure/QuickCreateIssue!default.jspa?decorator=none", "/rest/api/2/project"}},
        {"Data Center 8", false, "[8,20,1]",
         {"/rest/api/2/issue/createmeta?expand=projects.issuetypes",
          "/secure/QuickCreateIssue!default.jspa?decorator=none",
          "/rest/api/2/issue/createmeta?projectKeys=OPS&issuetypeIds=10002&expand=projects.issuetypes.fields"},
         {"/rest/api/2/project"}},
        {"Data Center 9", false, "[9,12,0]",
         {"/rest/api/2/project", "/secure/QuickCreateIssue!default.jspa?decorator=none",
          "/rest/api/2/issue/createmeta/10000/issuetypes?maxResults=1000",
          "/rest/api/2/issue/createmeta/OPS/issuetypes/10002"},
         {"/rest/api/2/issue/createmeta?expand=projects.issuetypes"}},
        {"Cloud", true, "[1001,0,0]",
         {"/rest/api/2/issue/createmeta?expand=projects.issuetypes",
          "/rest/api/2/project?expand=description,lead,url,projectKeys", "/rest/servicedeskapi/requesttype",
          "/rest/servicedeskapi/servicedesk"},
         {"/secure/QuickCreateIssue!default.jspa?decorator=none"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(c.cloud, c.versions);
        routes << Route::json("GET", "/secure/QuickCreateIssue!default.jspa", 200, quickCreate)
               << Route::json("GET", "/rest/api/2/project", 200,
                              R"([{"id":"10000","key":"OPS","name":"Operations","projectTypeKey":"software"}])")
               << Route::json("GET", "/rest/api/2/issue/createmeta/10000/issuetypes", 200,
                              R"({"values":[{"id":"10002","name":"Bug","subtask":false}]})")
               << Route::json("GET", "/rest/api/2/issue/createmeta/OPS/issuetypes/10002", 200,
                              R"({"values":[{"fieldId":"summary","name":"Summary","required":true,"schema":{"type":"string","system":"summary"}}]})")
               << Route::json("GET", "/rest/servicedeskapi/requesttype", 200, R"({"values":[]})")
               << Route::json("GET", "/rest/servicedeskapi/servicedesk", 200, R"({"values":[]})");
        jira.clearRequests();
        start(preselect(u"OPS"_s, u"10002"_s));
        ASSERT_TRUE(fieldsArrived());
        const QStringList seen = paths();
        for (const auto &p : c.read)
            EXPECT_TRUE(seen.contains(p)) << p.toStdString() << " not read; read: " << seen.join(u' ').toStdString();
        for (const auto &p : c.notRead)
            EXPECT_FALSE(seen.contains(p)) << p.toStdString() << " read";
        EXPECT_EQ(bloc->issueTypeSelector()->getServerValue(), json::JsonValue::fromText(u"10002"_s));
        if (c.versions.startsWith("[8") || c.versions.startsWith("[9")) {
            EXPECT_EQ(bloc->projectLabel(), u"Project"_s);
            EXPECT_EQ(bloc->projectSections(), QStringList{u"Recent"_s});
        }
        bloc.reset();
    }
}

TEST(CreateQuickCreateProjects, readsLabelSectionsAndEntriesInOrder)
{
    ProjectMetaData ops, web, old;
    ops.id = u"1"_s;
    ops.key = u"OPS"_s;
    web.id = u"2"_s;
    web.key = u"WEB"_s;
    old.id = u"3"_s;
    const QString html =
        uR"(<div class="field-group"><label for="project">Pick a project<span class="icon">Required</span></label>)"
        uR"(<div id="project-options" data-suggestions='[{"label":"Recent","items":[{"label":"Web","value":"2"},)"
        uR"({"label":"Gone","value":"99"}]},{"label":"All","items":[{"label":"Ops","value":"1"},{"label":"Web","value":"2"}]}]'></div></div>)"_s;
    const auto read = CreateScreenBloc::readQuickCreateProjects(html, {ops, web, old});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->label, u"Pick a project"_s);
    EXPECT_EQ(read->sections, (QStringList{u"Recent"_s, u"All"_s}));
    QStringList keys;
    for (const auto &p : read->projects)
        keys << p.key.value_or(QString()) + u'/' + p.label.value_or(QString());
    // Each project carries the group it is listed under: the project sheet shows it in that section.
    EXPECT_EQ(keys, (QStringList{u"WEB/Recent"_s, u"OPS/All"_s, u"WEB/All"_s}));
    EXPECT_FALSE(CreateScreenBloc::readQuickCreateProjects(u"<p>no form</p>"_s, {ops}));
}

TEST_F(CreateScreenBlocTest, preselectionFollowsStoredAndGivenChoices)
{
    struct Case {
        const char *name;
        QString storedProject, storedType;
        GetProjectsFromServer event;
        QString chosenType; // "" : none chosen
        bool closesForm;
    };
    GetProjectsFromServer subTask;
    subTask.isSubTask = true;
    subTask.subTaskProjectId = u"10000"_s;
    subTask.subTaskIssueKey = u"OPS-1"_s;
    subTask.subTaskIssueId = u"500"_s;
    const Case cases[] = {
        {"first issue type", "", "", preselect(u"OPS"_s, u"firstIssueType"_s), "10001", false},
        {"stored name", "OPS", "Bug", GetProjectsFromServer{}, "10002", false},
        {"given id", "", "", preselect(u"OPS"_s, u"10002"_s), "10002", false},
        {"sub-task with one type", "", "", subTask, "10003", false},
        {"stored project gone", "GONE", "Bug", GetProjectsFromServer{}, "", false},
        {"given project gone", "", "", preselect(u"GONE"_s, u"10002"_s), "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(false, "[7,0,0]");
        local_data::SharedPreferenceWrapper::setRecentProject(c.storedProject);
        local_data::SharedPreferenceWrapper::setRecentIssueType(c.storedType);
        outcomes->events.clear();
        start(c.event);
        ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<CreateScreenLoaded>(bloc->state()); }));
        if (!c.chosenType.isEmpty()) {
            ASSERT_TRUE(fieldsArrived());
            EXPECT_EQ(bloc->issueTypeId(), c.chosenType);
        } else {
            EXPECT_FALSE(bloc->issueTypeId());
        }
        EXPECT_EQ(bloc->firstSection().size(), c.event.isSubTask ? 1 : 2);
        EXPECT_EQ(outcomes->has(u"closeForm"_s), c.closesForm);
        // A stored project that is gone closes nothing and is forgotten, or
        // the form would close again at every opening.
        EXPECT_EQ(outcomes->has(u"toast:You don't have the needed permission"_s), c.closesForm);
        if (QString(c.name) == u"stored project gone"_s) {
            EXPECT_EQ(local_data::SharedPreferenceWrapper::getRecentProject(), QString());
        }
        bloc.reset();
    }
}

TEST_F(CreateScreenBlocTest, theLoadingErrorFollowsAFailedIssueTypeCallNotAnEmptyList)
{
    const QList<std::pair<Route, bool>> cases{
        {Route::json("GET", "/rest/api/2/issue/createmeta/10000/issuetypes", 200, R"({"values":[]})"), false},
        {Route::json("GET", "/rest/api/2/issue/createmeta/10000/issuetypes", 500, R"({"errorMessages":["down"]})"),
         true}};
    for (const auto &[issueTypes, failed] : cases) {
        SCOPED_TRACE(failed ? "failed call" : "empty list");
        useSite(false, "[9,12,0]");
        routes << Route::json("GET", "/secure/QuickCreateIssue!default.jspa", 200, R"({"fields":[]})")
               << Route::json("GET", "/rest/api/2/project", 200,
                              R"([{"id":"10000","key":"OPS","name":"Operations","projectTypeKey":"software"}])")
               << issueTypes;
        start(preselect(u"OPS"_s, u"10002"_s));
        bool sawError = false;
        QObject::connect(bloc.get(), &CreateScreenBloc::stateChanged, bloc.get(), [&] {
            sawError = sawError || std::holds_alternative<CreateScreenLoadingError>(bloc->state());
        });
        ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<CreateScreenLoaded>(bloc->state()); }));
        EXPECT_EQ(sawError, failed);
        EXPECT_TRUE(bloc->issueTypeSelector()->items().isEmpty());
        bloc.reset();
    }
}

// A form already showing the fields of OPS / Task, with the given models.
class CreateRequestTest : public CreateScreenBlocTest
{
protected:
    void openForm(fields::FieldModelList models)
    {
        useSite(false, "[7,0,0]");
        routes << Route::json("GET", "/rest/api/2/issue/OPS-7", 200,
                              R"({"fields":{"issuetype":{"iconUrl":"https://x/task.png"}}})")
               << Route::json("POST", "/rest/api/2/issue", 201, R"({"id":"700","key":"OPS-7"})")
               << Route::json("POST", "/rest/api/2/issueLink", 201, "")
               << Route::json("POST", "/rest/api/2/issue/OPS-7/attachments", 200, "[]");
        start(preselect(u"OPS"_s, u"10001"_s));
        ASSERT_TRUE(fieldsArrived());
        BuildFields build;
        build.fields = models;
        build.projectId = u"10000"_s;
        build.issueTypeId = u"10001"_s;
        bloc->add(build);
        ASSERT_TRUE(waitUntil([&] { return bloc->fieldList() == models; }));
        jira.clearRequests();
    }
    static std::shared_ptr<fields::CreateTextFieldModel> text(QString id, QString value, bool required = false,
                                                              bool number = false)
    {
        fields::CreateTextFieldSettings s;
        s.labelText = id;
        s.isRequired = required;
        s.isNumber = number;
        s.isFloat = number;
        auto m = std::make_shared<fields::CreateTextFieldModel>(id, s);
        if (!value.isNull())
            m->setServerValue(json::JsonValue::fromText(value));
        return m;
    }
    static json::JsonValue parsed(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }
    std::optional<json::JsonValue> sentBody(const QString &path)
    {
        for (const auto &r : jira.requests())
            if (r.method == u"POST"_s && r.path == path)
                return json::JsonValue::parse(r.body).rightValue();
        return std::nullopt;
    }
};

TEST_F(CreateRequestTest, bodyFollowsTheFieldRules)
{
    auto labels = std::make_shared<fields::MultiSelectFieldModel>(u"labels"_s, u"Labels"_s, std::nullopt);
    labels->setFieldType(FieldType::LabelField);
    labels->setServerValue(parsed(R"([{"label":"red"},"blue"])"));
    auto assets = std::make_shared<fields::SelectFieldModel>(u"customfield_30"_s);
    assets->setApiType(FieldApiTypeEnum::GetInsightCloud);
    assets->setServerValue(parsed(R"({"objectKey":"A-1"})"));
    auto untouched = std::make_shared<fields::SelectFieldModel>(u"priority"_s);
    untouched->setServerValue(parsed(R"({"value":"Select a Value"})"));
    auto description = std::make_shared<fields::MarkdownFieldModel>(u"description"_s, u"Description"_s);
    description->setServerValue(json::JsonValue::fromText(u"*bold*"_s));
    openForm({text(u"summary"_s, u"Printer on fire"_s, true), text(u"customfield_10"_s, u"0.0"_s, true, true), labels,
              assets, untouched, description});
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"success:"_s); }, std::chrono::seconds(10)));
    EXPECT_EQ(sentBody(u"/rest/api/2/issue"_s),
              parsed(R"({"fields":{"project":{"key":"OPS"},"issuetype":{"id":"10001"},"summary":"Printer on fire",
                         "customfield_10":0.0,"labels":["red","blue"],"customfield_30":[{"objectKey":"A-1"}],
                         "description":"*bold*"},"update":{}})"));
    EXPECT_TRUE(outcomes->open.size() == 1) << "only the success dialog stays open";
}

// What the user left empty stays out of the new issue, and an estimate given
// goes without its empty partner.
TEST_F(CreateRequestTest, fieldsLeftEmptyAreLeftOut)
{
    auto untouchedEstimate = std::make_shared<fields::TimeTrackingModel>(std::nullopt, u"timetracking"_s, u"Time"_s);
    auto estimate = std::make_shared<fields::TimeTrackingModel>(std::nullopt, u"customfield_40"_s, u"Estimate"_s);
    estimate->setEstimates(u"2h"_s, std::nullopt);
    auto blankDescription = std::make_shared<fields::MarkdownFieldModel>(u"description"_s, u"Description"_s);
    blankDescription->setServerValue(json::JsonValue::fromText(QString()));
    openForm({text(u"summary"_s, u"Printer on fire"_s, true), untouchedEstimate, estimate,
              text(u"environment"_s, u""_s), blankDescription});
    ASSERT_EQ(untouchedEstimate->getServerValue(), parsed(R"({"originalEstimate":"","remainingEstimate":""})"));
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"success:"_s); }, std::chrono::seconds(10)));
    EXPECT_EQ(sentBody(u"/rest/api/2/issue"_s),
              parsed(R"({"fields":{"project":{"key":"OPS"},"issuetype":{"id":"10001"},"summary":"Printer on fire",
                         "customfield_40":{"originalEstimate":"2h"}},"update":{}})"));
}

TEST_F(CreateRequestTest, missingRequiredFieldsGiveOneAlert)
{
    auto attachment = std::make_shared<fields::AttachmentFieldModel>(
        u"attachment"_s, fields::AttachmentFieldSettings{u"Attachment"_s, true, std::nullopt});
    auto nan = text(u"customfield_11"_s, QString(), true, true);
    nan->setServerValue(json::JsonValue::fromReal(std::nan("")));
    openForm({text(u"summary"_s, u""_s, true), attachment, nan, text(u"environment"_s, QString(), false)});
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"alert:"_s); }));
    EXPECT_TRUE(outcomes->has(u"alert:Fields : summary, Attachment, customfield_11 are required"_s))
        << outcomes->events.join(u" | "_s).toStdString();
    EXPECT_EQ(outcomes->open.size(), 1) << "the loading indicator closed by its own handle";
    EXPECT_FALSE(sentBody(u"/rest/api/2/issue"_s));
}

TEST_F(CreateRequestTest, createLinksUploadsAndRecordsTheIssue)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(u"a.txt"_s), missing = dir.filePath(u"b.txt"_s);
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    auto attachment = std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s);
    attachment->setItems({json::JsonValue::fromText(good), json::JsonValue::fromText(missing)});
    auto links = std::make_shared<fields::SelectFieldModel>(u"issuelinks"_s);
    links->setFieldType(FieldType::LinkedIssues);
    links->setServerValue(parsed(R"({"id":"10100","inward":false,"issues":["OPS-1","OPS-2"]})"));
    openForm({text(u"summary"_s, QString(150, u'x'), true), links, attachment});
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"snack:"_s); }, std::chrono::seconds(10)));

    QStringList linkBodies;
    int uploads = 0;
    for (const auto &r : jira.requests()) {
        if (r.path == u"/rest/api/2/issueLink"_s)
            linkBodies << QString::fromUtf8(json::JsonValue::parse(r.body).rightValue().serialize());
        if (r.path == u"/rest/api/2/issue/OPS-7/attachments"_s)
            ++uploads;
    }
    EXPECT_EQ(linkBodies, (QStringList{
                              uR"({"type":{"id":"10100"},"inwardIssue":{"key":"OPS-7"},"outwardIssue":{"key":"OPS-1"}})"_s,
                              uR"({"type":{"id":"10100"},"inwardIssue":{"key":"OPS-7"},"outwardIssue":{"key":"OPS-2"}})"_s}));
    EXPECT_EQ(uploads, 1);
    EXPECT_TRUE(outcomes->has(u"snack:issue OPS-7 issueCreatedSuccessfully, attachmentsErrorMessage"_s));
    EXPECT_TRUE(attachment->uploadFailed);
    ASSERT_EQ(attachment->items().size(), 1) << "only the failed file stays";

    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0].itemName, QString(90, u'x'));
    EXPECT_EQ(recent[0].itemURL, jira.httpUrl() + u"/browse/OPS-7"_s);
    EXPECT_FALSE(recent[0].itemIconURL);
    EXPECT_EQ(recent[1].itemIconURL, u"https://x/task.png"_s);

    // The retry sends only the file that failed.
    QFile g(missing);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("later");
    g.close();
    jira.clearRequests();
    bloc->add(RetryUploadingFailedAttachments{attachment});
    ASSERT_TRUE(waitUntil([&] { return !attachment->uploading && !attachment->uploadFailed; }));
    int retried = 0;
    for (const auto &r : jira.requests())
        retried += r.method == u"POST"_s;
    EXPECT_EQ(retried, 1);
}

TEST_F(CreateRequestTest, aRefusedLinkStillUploadsAndNamesTheLink)
{
    auto links = std::make_shared<fields::SelectFieldModel>(u"issuelinks"_s);
    links->setFieldType(FieldType::LinkedIssues);
    links->setServerValue(parsed(R"({"id":"10100","inward":true,"issues":["OPS-1"]})"));
    openForm({text(u"summary"_s, QString(100, u'y')), links});
    for (auto &r : routes)
        if (r.path == u"/rest/api/2/issueLink"_s)
            r = Route::json("POST", "/rest/api/2/issueLink", 404, R"({"errorMessages":["No issue OPS-1"]})");
    jira.setRoutes(routes);
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"snack:"_s); }, std::chrono::seconds(10)));
    EXPECT_TRUE(outcomes->has(u"snack:issue OPS-7 issueCreatedSuccessfully, not linked with OPS-1"_s))
        << outcomes->events.join(u" | "_s).toStdString();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent[0].itemName, QString(100, u'y'));
}

// A link whose answer was lost is not told as refused out of hand: the new
// issue's links, read back, decide. One link request each time.
TEST_F(CreateRequestTest, aLinkWhoseAnswerWasLostIsToldByTheIssuesLinksReadBack)
{
    struct Case {
        const char *name;
        const char *links;
        QString told;
    };
    const Case cases[] = {
        {"held", R"({"key":"OPS-7","fields":{"issuelinks":[{"id":"1","type":{"id":"10100"},"inwardIssue":{"key":"OPS-1"}}]}})",
         u"success:issue OPS-7 issueCreatedSuccessfully"_s},
        {"not held", R"({"key":"OPS-7","fields":{"issuelinks":[]}})",
         u"snack:issue OPS-7 issueCreatedSuccessfully, not linked with OPS-1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        routes.clear();
        outcomes->events.clear();
        auto links = std::make_shared<fields::SelectFieldModel>(u"issuelinks"_s);
        links->setFieldType(FieldType::LinkedIssues);
        links->setServerValue(parsed(R"({"id":"10100","inward":true,"issues":["OPS-1"]})"));
        openForm({text(u"summary"_s, QString(100, u'y')), links});
        for (auto &r : routes)
            if (r.path == u"/rest/api/2/issueLink"_s)
                r.drop = true;
        Route read = Route::json("GET", "/rest/api/2/issue/OPS-7", 200, c.links);
        read.queryMatch = {{u"fields"_s, u"issuelinks"_s}};
        routes.prepend(read);
        jira.setRoutes(routes);
        jira.clearRequests();
        bloc->add(OnCreateIssue{});
        ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"snack:"_s) || outcomes->has(u"success:"_s); },
                              std::chrono::seconds(10)));
        // Held, the create is told as done; else the link is named.
        QStringList told;
        for (const QString &e : outcomes->events)
            if (e.startsWith(u"snack:"_s) || e.startsWith(u"success:"_s))
                told << e;
        EXPECT_EQ(told.join(u" | "_s).toStdString(), c.told.toStdString());
        int posts = 0;
        for (const auto &r : jira.requests())
            posts += r.method == u"POST"_s && r.path == u"/rest/api/2/issueLink"_s;
        EXPECT_EQ(posts, 1);
    }
}

// Cancel while the create call runs: the form stays with its values and the
// words do not claim nothing was created. The late answer neither closes the
// form nor goes on (nothing is stored as created), and the created issue is
// told; a press of
// Create after the Cancel is answered as usual.
TEST_F(CreateRequestTest, aStoppedWaitKeepsTheFormAndTellsALateCreation)
{
    auto summary = text(u"summary"_s, u"Printer on fire"_s, true);
    openForm({summary});
    for (auto &r : routes)
        if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue"_s)
            r.delayMs = 1500;
    jira.setRoutes(routes);
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->onCancel && jira.requests().size() > 0; }));
    outcomes->onCancel();
    EXPECT_TRUE(outcomes->has(
        u"alert:Stopped waiting. The site may still create the issue: look for it before you create it again."_s))
        << outcomes->events.join(u" | "_s).toStdString();
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"alert:The site created"_s); }, std::chrono::seconds(10)));
    EXPECT_TRUE(outcomes->has(u"alert:The site created OPS-7 after you stopped waiting."_s))
        << outcomes->events.join(u" | "_s).toStdString();
    EXPECT_FALSE(outcomes->has(u"success:"_s));
    EXPECT_FALSE(outcomes->has(u"closeForm"_s));
    EXPECT_EQ(summary->getServerValue(), json::JsonValue::fromText(u"Printer on fire"_s));
    EXPECT_TRUE(recent.isEmpty());

    // Create again, answered in time: the usual success.
    for (auto &r : routes)
        r.delayMs = 0;
    jira.setRoutes(routes);
    outcomes->onCancel = nullptr;
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"success:issue OPS-7 issueCreatedSuccessfully"_s); },
                          std::chrono::seconds(10)));
    int posts = 0;
    for (const auto &r : jira.requests())
        posts += r.method == u"POST"_s && r.path == u"/rest/api/2/issue"_s;
    EXPECT_EQ(posts, 2);
}

// The site's texts for refused fields belong to the form they were sent
// from: a form closed and the next one opened (on this account or another)
// starts without them.
TEST_F(CreateRequestTest, aRefusedFieldsTextStaysWithItsFormOnly)
{
    openForm({text(u"summary"_s, u"Printer on fire"_s, true)});
    for (auto &r : routes)
        if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue"_s) {
            r.status = 400;
            r.body = R"({"errorMessages":[],"errors":{"summary":"Summary is too long."}})";
        }
    jira.setRoutes(routes);
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return !bloc->formScope()->fieldErrors().isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(bloc->formScope()->fieldErrors().value(u"summary"_s).toString(), u"Summary is too long."_s);

    bloc->add(InitCall{}); // the form closes; the home screen's create button opens it again
    ASSERT_TRUE(waitUntil([&] { return bloc->fieldList().isEmpty(); }));
    bloc->add(preselect(u"OPS"_s, u"10001"_s));
    ASSERT_TRUE(fieldsArrived());
    EXPECT_TRUE(bloc->formScope()->fieldErrors().isEmpty());
}

TEST_F(CreateRequestTest, successDialogActions)
{
    auto description = std::make_shared<fields::MarkdownFieldModel>(u"description"_s, u"Description"_s);
    description->setServerValue(json::JsonValue::fromText(u"text"_s));
    description->editorController()->replaceTextAt(0, 0, u"text"_s);
    description->storedDelta = description->editorController()->document().toJson();
    auto summary = text(u"summary"_s, u"One"_s, true);
    auto env = text(u"environment"_s, u"lab"_s);
    openForm({summary, description, env});
    for (auto &r : routes)
        if (r.path == u"/rest/api/2/issue/OPS-7"_s)
            r = Route::json("GET", "/rest/api/2/issue/OPS-7", 404, R"({"errorMessages":["gone"]})");
    jira.setRoutes(routes);
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"success:issue OPS-7 issueCreatedSuccessfully"_s); },
                          std::chrono::seconds(10)))
        << "a failed icon read still reports the created issue";
    EXPECT_EQ(recent.size(), 1);
    ASSERT_TRUE(outcomes->onAnother);
    outcomes->onAnother();
    EXPECT_FALSE(summary->getServerValue());
    EXPECT_FALSE(description->getServerValue());
    // The editor's document goes too, so what it shows is what is sent.
    EXPECT_TRUE(description->editorController()->isBlank());
    EXPECT_FALSE(description->storedDelta);
    EXPECT_EQ(env->getServerValue(), json::JsonValue::fromText(u"lab"_s));
    outcomes->events.clear();
    outcomes->onOpen();
    // The form closes, then the created issue opens.
    EXPECT_EQ(outcomes->events.mid(0, 2), (QStringList{u"closeForm"_s, u"open:700/OPS-7"_s}));
    EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<CreateScreenInitial>(bloc->state()); }));

    // Escape: the form starts afresh where it is; nothing closes or opens.
    outcomes->events.clear();
    ASSERT_TRUE(outcomes->onDismissed);
    outcomes->onDismissed();
    EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<CreateScreenInitial>(bloc->state()); }));
    EXPECT_FALSE(outcomes->has(u"closeForm"_s)) << outcomes->events.join(u" | "_s).toStdString();
    EXPECT_FALSE(outcomes->has(u"open:"_s)) << outcomes->events.join(u" | "_s).toStdString();
}

TEST_F(CreateScreenBlocTest, requestTypesComeFromTheProjectsOwnDesk)
{
    useSite(true, "[1001]");
    routes << Route::json("GET", "/rest/api/2/project", 200,
                          R"([{"id":"10000","key":"OPS","name":"Operations","projectTypeKey":"service_desk"}])")
           << Route::json("GET", "/rest/servicedeskapi/servicedesk", 200,
                          R"({"values":[{"id":"2","projectId":"10010"},{"id":"1","projectId":"10000"}]})")
           << Route::json("GET", "/rest/servicedeskapi/requesttype", 200, R"({"values":[
                 {"id":"31","name":"Other desk","issueTypeId":"10002","serviceDeskId":"2"},
                 {"id":"11","name":"Report a bug","issueTypeId":"10002","serviceDeskId":"1",
                  "icon":{"_links":{"iconUrls":{"24x24":"https://x/24.png"}}}}]})")
           << Route::json("GET", "/rest/servicedeskapi/servicedesk/1/requesttype/11/field", 200,
                          R"({"canRaiseOnBehalfOf":true,"requestTypeFields":[
                 {"fieldId":"summary","name":"Summary","required":true,"jiraSchema":{"type":"string","system":"summary"}}]})")
           << Route::json("POST", "/rest/servicedeskapi/request", 201, R"({"issueKey":"OPS-9","issueId":"900"})");
    start(preselect(u"OPS"_s, u"10002"_s));
    ASSERT_TRUE(fieldsArrived());
    ASSERT_EQ(bloc->firstSection().size(), 3);
    EXPECT_EQ(bloc->requestTypeSelector()->getServerValue(),
              json::JsonValue::parse(R"({"serviceDeskId":"1","requestTypeId":"11","issueTypeId":"10002",
                                         "icon":"https://x/24.png","description":""})")
                  .rightValue());
    EXPECT_EQ(bloc->requestTypeSelector()->items().size(), 1);

    bloc->add(UseRequestTypeFields{true});
    ASSERT_TRUE(waitUntil([&] {
        return !bloc->fieldList().isEmpty() && bloc->fieldList().first()->fieldId() == u"raiseOnBehalfOf"_s;
    }, std::chrono::seconds(10)));
    EXPECT_TRUE(bloc->fieldList().first()->getIsRequired());
    for (const auto &f : bloc->fieldList())
        if (f->fieldId() == u"summary"_s)
            f->setServerValue(json::JsonValue::fromText(u"Help"_s));
    for (const auto &f : bloc->fieldList())
        if (f->fieldId() == u"raiseOnBehalfOf"_s)
            f->setServerValue(json::JsonValue::parse(R"({"accountId":"abc"})").rightValue());
    bloc->add(OnCreateIssue{});
    ASSERT_TRUE(waitUntil([&] { return bloc->createdIssueKey() == u"OPS-9"_s; }, std::chrono::seconds(10)));
    EXPECT_EQ(bloc->createdIssueId(), u"900"_s);
    std::optional<json::JsonValue> body;
    for (const auto &r : jira.requests())
        if (r.path == u"/rest/servicedeskapi/request"_s)
            body = json::JsonValue::parse(r.body).rightValue();
    EXPECT_EQ(body, json::JsonValue::parse(R"({"requestFieldValues":{"summary":"Help"},"serviceDeskId":"1",
                                              "requestTypeId":"11","raiseOnBehalfOf":"abc"})")
                        .rightValue());

    // Clearing the request type goes back to the issue's own fields.
    bloc->requestTypeSelector()->clearValue();
    EXPECT_FALSE(bloc->useRequestTypeFieldsMode());
    EXPECT_TRUE(waitUntil([&] {
        return !bloc->fieldList().isEmpty() && bloc->fieldList().first()->fieldId() != u"raiseOnBehalfOf"_s;
    }, std::chrono::seconds(10)));
}

} // namespace

// Once the issue exists, the create's wait is over: a file gone out in full
// whose answer is awaited shows its own wait, and its Cancel stops that wait
// (not the upload) without telling of an issue the site may still create; the
// issue's attachments read back decide the file's words, and the answer that
// comes later has the issue's views read again. One upload.
TEST_F(CreateRequestTest, cancelWhileAFileWaitsAfterTheCreateTellsWhatTheSiteHoldsOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.txt"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    auto attachment = std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s);
    attachment->setItems({json::JsonValue::fromText(path)});
    openForm({text(u"summary"_s, u"Printer on fire"_s, true), attachment});
    for (auto &r : routes)
        if (r.path == u"/rest/api/2/issue/OPS-7/attachments"_s)
            r.delayMs = 1500;
    jira.setRoutes(routes);
    const auto uploads = [&] {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"POST"_s && r.path == u"/rest/api/2/issue/OPS-7/attachments"_s;
        return n;
    };
    bloc->add(OnCreateIssue{});
    // The create's wait, the plain indicator after it, then the file's wait.
    ASSERT_TRUE(waitUntil([&] { return outcomes->events.count(u"loading"_s) == 3 && uploads() == 1; },
                          std::chrono::seconds(10)))
        << outcomes->events.join(u" | "_s).toStdString();
    EXPECT_TRUE(outcomes->events.contains(u"close:1"_s)) << "the create's wait closed once it was answered";
    QSignalSpy changes(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
    outcomes->onCancel();
    ASSERT_TRUE(waitUntil([&] { return outcomes->has(u"snack:"_s); }, std::chrono::seconds(10)));
    EXPECT_FALSE(outcomes->has(u"alert:Stopped waiting"_s)) << outcomes->events.join(u" | "_s).toStdString();
    ASSERT_EQ(attachment->entries().size(), 1);
    EXPECT_EQ(attachment->entries().first().attachment->uploadStatus.toString(),
              u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a "
              u"moment before you try again."_s);
    const int told = changes.count();
    EXPECT_TRUE(waitUntil([&] { return changes.count() > told; }, std::chrono::seconds(5)));
    EXPECT_EQ(uploads(), 1);
}

} // namespace create_screen_bloc_test
