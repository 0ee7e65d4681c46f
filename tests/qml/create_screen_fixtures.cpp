/*
 * Signs the process in to a fake Jira site and makes create-screen blocs that load their forms
 * from its canned answers. start chooses the Cloud or the Data Center routes and swaps in a test
 * account and user; stop deletes the blocs and puts the earlier account back. The site itself
 * survives stop and is used again by the next start. Between the two, tests read the blocs' field
 * lists and the site's request log, or post models through a bloc's form scope as an editor would.
 */
#include "tests/qml/create_screen_fixtures.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/api_service.h"
#include "tests/fake_jira/fake_jira.h"

#include <QDir>
#include <QQmlEngine>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

namespace {

fake::Route get(const QString &path, const QByteArray &body, int delayMs = 0)
{
    fake::Route r = fake::Route::json(u"GET"_s, path, 200, body);
    r.delayMs = delayMs;
    return r;
}

// The ids appear again in fieldOrder, so a field added here needs an entry there to get a place on
// a tab. The Cloud metadata in start is a separate text with only the summary and the story
// points.
const QByteArray kFields = R"([
  {"fieldId":"summary","name":"Summary","required":true,"schema":{"type":"string","system":"summary"}},
  {"fieldId":"priority","name":"Priority","required":false,"schema":{"type":"priority","system":"priority"},
   "allowedValues":[{"id":"2","name":"High"},{"id":"3","name":"Medium"}]},
  {"fieldId":"customfield_10010","name":"Story points","required":false,
   "schema":{"type":"number","custom":"com.atlassian.jira.plugin.system.customfieldtypes:float","customId":10010}},
  {"fieldId":"timetracking","name":"Time tracking","required":false,"schema":{"type":"timetracking","system":"timetracking"}}])";

// Writes the same layout twice: a flat field list in which each entry names its tab, and
// sortedTabs, which groups the ids under their tabs.
QByteArray fieldOrder(int tabs)
{
    const char *ids[] = {"summary", "priority", "customfield_10010", "timetracking"};
    QByteArray fields, sorted;
    // Zero tabs still takes one pass, because the flat list has to be filled; only sortedTabs is
    // left empty at the end.
    const int tabCount = std::max(tabs, 1);
    for (int t = 0; t < tabCount; ++t) {
        const QByteArray label = t == 0 ? "Field Tab" : "Planning";
        QByteArray tabFields;
        for (int i = 0; i < 4; ++i) {
            // With two tabs, indexes 0 and 1 go to tab 0 and indexes 2 and 3 to tab 1, so
            // "Planning" gets customfield_10010 and timetracking. With any other count all four
            // fields land on tab 0.
            if ((tabCount == 2 ? (i < 2 ? 0 : 1) : 0) != t)
                continue;
            // The flat list runs on across tabs, so its comma test must too, whereas tabFields
            // starts empty for each tab.
            if (!fields.isEmpty())
                fields += ',';
            fields += QByteArray("{\"id\":\"") + ids[i] + "\",\"label\":\"" + ids[i] +
                      "\",\"editHtml\":\"<div class=\\\"description\\\">About " + ids[i] +
                      "</div>\",\"tab\":{\"label\":\"" + label + "\",\"position\":" + QByteArray::number(t) + "}}";
            if (!tabFields.isEmpty())
                tabFields += ',';
            tabFields += QByteArray("{\"id\":\"") + ids[i] + "\",\"label\":\"" + ids[i] + "\"}";
        }
        if (!sorted.isEmpty())
            sorted += ',';
        sorted += "{\"label\":\"" + label + "\",\"fields\":[" + tabFields + "]}";
    }
    if (tabs == 0)
        return "{\"fields\":[" + fields + "],\"sortedTabs\":[]}";
    return "{\"fields\":[" + fields + "],\"sortedTabs\":[" + sorted + "]}";
}

} // namespace

void CreateScreenFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    static auto *fixtures = new CreateScreenFixtures();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "CreateFixtures", fixtures);
}

CreateScreenFixtures::CreateScreenFixtures() = default;
CreateScreenFixtures::~CreateScreenFixtures() = default;

void CreateScreenFixtures::start(const QVariantMap &settings)
{
    // Made on the first start and then kept, so later starts only exchange its routes.
    if (!m_jira)
        m_jira = std::make_unique<fake::FakeJira>();
    // A second start without a stop must not overwrite the saved account with the test account.
    if (!m_started)
        m_previous = network::CurrentAccount::get();
    m_started = true;
    const bool cloud = settings.value(u"cloud"_s).toBool();
    const int tabs = settings.value(u"tabs"_s, 0).toInt();
    const int delay = settings.value(u"delayMs"_s, 0).toInt();

    QList<fake::Route> routes;
    routes << get(u"/secure/QuickCreateIssue!default.jspa"_s, fieldOrder(tabs));
    if (cloud) {
        routes << get(u"/rest/api/2/serverInfo"_s, R"({"versionNumbers":[1001,0,0]})", delay)
               << get(u"/rest/api/2/project"_s,
                      R"([{"id":"10000","key":"OPS","name":"Operations","projectTypeKey":"service_desk"}])")
               << get(u"/rest/servicedeskapi/servicedesk"_s, R"({"values":[{"id":"1","projectId":"10000"}]})")
               << get(u"/rest/servicedeskapi/requesttype"_s, R"({"values":[
                     {"id":"11","name":"Get IT help","issueTypeId":"10001","serviceDeskId":"1","description":"Help"}]})");
        QByteArray meta = R"({"projects":[{"id":"10000","key":"OPS","name":"Operations","issuetypes":[
                              {"id":"10001","name":"Task","subtask":false,"fields":{)";
        meta += R"("summary":{"required":true,"name":"Summary","key":"summary","schema":{"type":"string","system":"summary"}},)"
                R"("customfield_10010":{"required":false,"name":"Story points","key":"customfield_10010","schema":{"type":"number","custom":"com.atlassian.jira.plugin.system.customfieldtypes:float","customId":10010}}}},)"
                R"({"id":"10005","name":"Sub-task","subtask":true}]}]})";
        // Both routes share one path and one body and differ only in the expand query. Keeping
        // them apart lets fail break the request for fields while the project request still
        // answers 200.
        fake::Route projects = get(u"/rest/api/2/issue/createmeta"_s, meta);
        projects.queryMatch = {{u"expand"_s, u"projects.issuetypes"_s}};
        fake::Route fields = get(u"/rest/api/2/issue/createmeta"_s, meta);
        fields.queryMatch = {{u"expand"_s, u"projects.issuetypes.fields"_s}};
        if (settings.value(u"fail"_s).toBool())
            fields.status = 500;
        routes << projects << fields;
    } else {
        // Here delayMs slows the server information and the issue types; in the Cloud branch it
        // slows the server information only.
        routes << get(u"/rest/api/2/serverInfo"_s, R"({"versionNumbers":[9,12,0]})", delay)
               << get(u"/rest/api/2/project"_s, R"([{"id":"10000","key":"OPS","name":"Operations"}])")
               << get(u"/rest/api/2/issue/createmeta/10000/issuetypes"_s,
                      R"({"values":[{"id":"10001","name":"Task","subtask":false},{"id":"10005","name":"Sub-task","subtask":true}]})",
                      delay);
        // The issue types are served under the project's id 10000, but the fields under its key
        // OPS. With fail set, only Task (10001) answers 500, and Sub-task (10005) keeps working.
        fake::Route meta = get(u"/rest/api/2/issue/createmeta/OPS/issuetypes/10001"_s, "{\"values\":" + kFields + "}");
        if (settings.value(u"fail"_s).toBool())
            meta.status = 500;
        routes << meta
               << get(u"/rest/api/2/issue/createmeta/OPS/issuetypes/10005"_s, "{\"values\":" + kFields + "}");
    }
    m_jira->setRoutes(routes);
    // Drops the log of earlier tests, so requestCount counts from this start.
    m_jira->clearRequests();

    network::ActiveAccount account;
    account.baseUrl = m_jira->httpUrl();
    account.authentication = u"Basic dXNlcjpzM2NyZXQ="_s;
    account.authenticationType = u"Basic"_s;
    account.username = u"user"_s;
    account.isCloud = cloud;
    network::CurrentAccount::set(account);
    network::ApiService service(account.baseUrl);
    auto user = std::make_shared<User>();
    user->baseUrl = account.baseUrl;
    user->username = u"user"_s;
    user->isCloud = cloud;
    AppBlocValues::setCurrentUser(user);
    local_data::SharedPreferenceWrapper::Context context;
    // Looks the user up at each call and returns a copy, so it follows later changes in
    // AppBlocValues and gives nullopt when no user is set.
    context.currentUser = []() -> std::optional<User> {
        const auto &current = AppBlocValues::currentUser();
        return current ? std::optional<User>(*current) : std::nullopt;
    };
    local_data::SharedPreferenceWrapper::setContext(context);
    // Forgets the project and issue type an earlier test may have left, so that each start begins
    // from the same state.
    local_data::SharedPreferenceWrapper::setRecentProject(QString());
    local_data::SharedPreferenceWrapper::setRecentIssueType(QString());
}

void CreateScreenFixtures::stop()
{
    // Runs even if start was never called, since makeBloc does not depend on it. Nothing else may
    // delete these blocs, or they would be deleted twice, and a page must not use one after stop.
    qDeleteAll(m_blocs);
    m_blocs.clear();
    if (!m_started)
        return;
    m_started = false;
    local_data::SharedPreferenceWrapper::setContext({});
    AppBlocValues::setCurrentUser(nullptr);
    // The saved value may be empty, when no account was current before start.
    network::CurrentAccount::set(m_previous);
}

create_screen::CreateScreenBloc *CreateScreenFixtures::makeBloc()
{
    create_screen::CreateScreenServices services;
    // Does nothing, so forms made in tests leave no entries among the recent items.
    services.storeRecentItem = [](local_data::RecentlyViewed) {};
    // Read from the source tree, so the test does not depend on the working directory.
    services.fieldServices.location.configPath =
        (orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json"));
    auto *bloc = new create_screen::CreateScreenBloc(services);
    QQmlEngine::setObjectOwnership(bloc, QQmlEngine::CppOwnership);
    m_blocs << bloc;
    return bloc;
}

QStringList CreateScreenFixtures::fieldIds(create_screen::CreateScreenBloc *bloc) const
{
    QStringList out;
    if (bloc)
        for (const auto &f : bloc->fieldList())
            out << f->fieldId();
    return out;
}

int CreateScreenFixtures::requestCount(const QString &path) const
{
    // Compares the path without its query, so on Cloud both createmeta requests count towards the
    // same number.
    int n = 0;
    if (m_jira)
        for (const auto &r : m_jira->requests())
            if (r.path == path)
                ++n;
    return n;
}

void CreateScreenFixtures::post(create_screen::CreateScreenBloc *bloc, fields::FieldModelHandle *handle,
                                int index) const
{
    if (bloc && handle)
        bloc->formScope()->updateUi(handle, index);
}

bool CreateScreenFixtures::holds(create_screen::CreateScreenBloc *bloc, fields::FieldModelHandle *handle,
                                 int index) const
{
    // The index is checked before at() is called, which does not accept one outside the list.
    if (!bloc || !handle || index < 0 || index >= bloc->fieldList().size())
        return false;
    // Compares the shared pointers and not their contents: an equal copy of the model gives false.
    return bloc->fieldList().at(index) == handle->model();
}

QString CreateScreenFixtures::pngPath(const QString &name) const
{
    // Without the variable the result is empty and no folder is made, which a test can take as a
    // sign to save nothing.
    const QString dir = qEnvironmentVariable("ORVANE_PNG_DIR");
    if (dir.isEmpty())
        return QString();
    QDir().mkpath(dir);
    return dir + u'/' + name + u".png"_s;
}

} // namespace orvane::test
