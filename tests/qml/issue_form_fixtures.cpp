/*
 * Backs the edit and transition form tests with one canned issue, DEMO-7, answered by a local fake
 * Jira. A test calls start, which loads the routes and swaps the current account and user for ones
 * on that site, then makes forms and checks them through indexOf and requestCount. stop deletes
 * the forms and gives the previous account back. The fake site outlives stop and is reused by the
 * next start, so its request log stays readable in between.
 */
#include "tests/qml/issue_form_fixtures.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/app_service/api_service.h"
#include "tests/fake_jira/fake_jira.h"

#include <QDir>
#include <QQmlEngine>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

namespace {

// The priority here, id 3, is also one of the two allowedValues in kEditMeta. Keep them in step,
// or the issue holds a value that its own choices lack.
const QByteArray kIssue = R"({"id":"10007","key":"DEMO-7",
  "fields":{"summary":"Old summary","priority":{"id":"3","name":"Medium"},"environment":"Lab",
            "project":{"id":"10000","key":"DEMO","projectTypeKey":"software"},"issuetype":{"id":"10001","name":"Task"}},
  "schema":{"summary":{"type":"string","system":"summary"},"priority":{"type":"priority","system":"priority"},
            "environment":{"type":"string","system":"environment"}},
  "renderedFields":{}})";

const QByteArray kEditMeta = R"({"fields":{
  "summary":{"required":true,"schema":{"type":"string","system":"summary"},"name":"Summary","key":"summary"},
  "priority":{"required":false,"schema":{"type":"priority","system":"priority"},"name":"Priority","key":"priority",
              "allowedValues":[{"id":"2","name":"High"},{"id":"3","name":"Medium"}]},
  "environment":{"required":false,"schema":{"type":"string","system":"environment"},"name":"Environment","key":"environment"}}})";

// Any count below 2 gives the single tab and anything else gives three, so 2 yields three tabs as
// well. In the three-tab answer Details puts environment before priority, the reverse of
// kEditMeta, which lets a test tell which of the two orders a form followed.
QByteArray quickEdit(int tabs)
{
    if (tabs < 2)
        return R"({"fields":[{"id":"summary","label":"Summary","editHtml":"","tab":{"label":"Field Tab","position":0}},
                   {"id":"priority","label":"Priority","editHtml":"","tab":{"label":"Field Tab","position":0}},
                   {"id":"environment","label":"Environment","editHtml":"","tab":{"label":"Field Tab","position":0}}],
                   "sortedTabs":[{"label":"Field Tab","fields":[{"id":"summary"},{"id":"priority"},{"id":"environment"}]}]})";
    // The third tab lists a field the form has no model for.
    return R"({"fields":[{"id":"summary","label":"Summary","editHtml":"","tab":{"label":"Main","position":0}},
               {"id":"environment","label":"Environment","editHtml":"","tab":{"label":"Details","position":1}},
               {"id":"priority","label":"Priority","editHtml":"","tab":{"label":"Details","position":1}},
               {"id":"customfield_99","label":"Unsupported","editHtml":"","tab":{"label":"Other","position":2}}],
               "sortedTabs":[{"label":"Main","fields":[{"id":"summary"}]},
                             {"label":"Details","fields":[{"id":"environment"},{"id":"priority"}]},
                             {"label":"Other","fields":[{"id":"customfield_99"}]}]})";
}

} // namespace

void IssueFormFixtures::install()
{
    // One object per process: a second call registers the same one again. It has to outlive the
    // engines that use it, since the registration does not own it.
    static auto *fixtures = new IssueFormFixtures();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "IssueFormFixtures", fixtures);
}

IssueFormFixtures::IssueFormFixtures() = default;
// Defaulted here, where fake_jira.h is included, because unique_ptr needs the complete FakeJira to
// delete it and the header has just a forward declaration.
IssueFormFixtures::~IssueFormFixtures() = default;

void IssueFormFixtures::start(const QVariantMap &settings)
{
    if (!m_jira)
        m_jira = std::make_unique<fake::FakeJira>();
    // Saved on the first start after a stop. A second start in a row must not save again, or
    // m_previous would hold the fake account and stop would restore that.
    if (!m_started)
        m_previous = network::CurrentAccount::get();
    m_started = true;
    // With failMeta the editmeta body stays the same and just the status turns to 403; the other
    // routes still succeed.
    QList<fake::Route> routes{
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-7/editmeta"_s,
                          settings.value(u"failMeta"_s).toBool() ? 403 : 200, kEditMeta),
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-7"_s, 200, kIssue),
        fake::Route::json(u"GET"_s, u"/secure/QuickEditIssue!default.jspa"_s, 200,
                          quickEdit(settings.value(u"tabs"_s, 1).toInt())),
        fake::Route::json(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s, 204, ""),
        fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s, 204, ""),
    };
    m_jira->setRoutes(routes);
    m_jira->clearRequests();
    network::ActiveAccount account;
    account.baseUrl = m_jira->httpUrl();
    account.authentication = u"Basic dXNlcjpzM2NyZXQ="_s;
    account.authenticationType = u"Basic"_s;
    account.username = u"user"_s;
    account.isCloud = false;
    network::CurrentAccount::set(account);
    network::ApiService service(account.baseUrl);
    auto user = std::make_shared<User>();
    user->baseUrl = account.baseUrl;
    user->username = u"user"_s;
    AppBlocValues::setCurrentUser(user);
}

void IssueFormFixtures::stop()
{
    // Runs even without a start, so forms made on their own are freed too. They go before the
    // account is restored, so their destructors still run with the fake account current.
    qDeleteAll(m_blocs);
    m_blocs.clear();
    if (!m_started)
        return;
    m_started = false;
    AppBlocValues::setCurrentUser(nullptr);
    network::CurrentAccount::set(m_previous);
}

edit_screen::EditScreenBloc *IssueFormFixtures::makeEditBloc()
{
    edit_screen::EditScreenServices s;
    s.fieldServices.location.configPath = (orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json"));
    auto *bloc = new edit_screen::EditScreenBloc(s);
    // A parentless object returned from an invokable would otherwise belong to the JavaScript
    // engine, which could collect it while m_blocs still lists it, and stop would then delete it a
    // second time.
    QQmlEngine::setObjectOwnership(bloc, QQmlEngine::CppOwnership);
    m_blocs << bloc;
    return bloc;
}

transition_screen::TransitionBloc *IssueFormFixtures::makeTransitionBloc()
{
    transition_screen::TransitionServices s;
    s.fieldServices.location.configPath = (orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json"));
    auto *bloc = new transition_screen::TransitionBloc(s);
    QQmlEngine::setObjectOwnership(bloc, QQmlEngine::CppOwnership);
    m_blocs << bloc;
    return bloc;
}

QString IssueFormFixtures::transitionFields() const
{
    return uR"({"summary":{"required":true,"schema":{"type":"string","system":"summary"},"name":"Summary","key":"summary"},
               "environment":{"required":false,"schema":{"type":"string","system":"environment"},"name":"Environment","key":"environment"}})"_s;
}

int IssueFormFixtures::indexOf(edit_screen::EditScreenBloc *bloc, const QString &fieldId) const
{
    if (!bloc)
        return -1;
    const auto list = bloc->fieldList();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i)->fieldId() == fieldId)
            return int(i);
    return -1;
}

// Method and path must match exactly: a GET of /rest/api/2/issue/DEMO-7/editmeta does not count
// towards /rest/api/2/issue/DEMO-7. Before the first start the count is 0.
int IssueFormFixtures::requestCount(const QString &method, const QString &path) const
{
    int n = 0;
    if (m_jira)
        for (const auto &r : m_jira->requests())
            if (r.method == method && r.path == path)
                ++n;
    return n;
}

QString IssueFormFixtures::pngPath(const QString &name) const
{
    const QString dir = qEnvironmentVariable("ORVANE_PNG_DIR");
    if (dir.isEmpty())
        return QString();
    QDir().mkpath(dir);
    return dir + u'/' + name + u".png"_s;
}

} // namespace orvane::test
