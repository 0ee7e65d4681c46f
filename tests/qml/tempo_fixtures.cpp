#include "tests/qml/tempo_fixtures.h"

#include "app/network/app_service/api_service.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"
#include "tests/fake_jira/fake_jira.h"

#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

void TempoFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    static auto *fixtures = new TempoFixtures();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "TempoFixtures", fixtures);
}

TempoFixtures::TempoFixtures() = default;
TempoFixtures::~TempoFixtures() = default;

void TempoFixtures::start(bool cloud)
{
    if (!m_jira)
        m_jira = std::make_unique<fake::FakeJira>();
    if (!m_started)
        m_previous = network::CurrentAccount::get();
    m_started = true;
    m_jira->setRoutes({});
    m_jira->clearRequests();
    network::ActiveAccount account;
    account.baseUrl = m_jira->httpUrl();
    account.authentication = u"Basic dXNlcjpzM2NyZXQ="_s;
    account.authenticationType = u"Basic"_s;
    account.username = u"user"_s;
    account.accountId = u"acc-1"_s;
    account.isCloud = cloud;
    network::CurrentAccount::set(account);
    network::ApiService service(account.baseUrl);
}

void TempoFixtures::stop()
{
    if (!m_started)
        return;
    m_started = false;
    network::CurrentAccount::set(m_previous);
    if (m_previous)
        network::ApiService service(m_previous->baseUrl);
}

void TempoFixtures::route(const QString &method, const QString &path, const QString &body, int status)
{
    m_jira->addRoute(fake::Route::json(method, path, status, body.toUtf8()));
}

QStringList TempoFixtures::requests() const
{
    QStringList out;
    if (m_jira) {
        for (const auto &r : m_jira->requests())
            out << r.method + u' ' + r.path + u'?' + r.query;
        out.removeDuplicates(); // a request sent again on a closed kept-alive connection
    }
    return out;
}

QString TempoFixtures::siteUrl() const { return m_jira ? m_jira->httpUrl() : QString(); }

QObject *TempoFixtures::groups(const QVariantList &groups, const QStringList &favoriteKeys, int favoritesGroup)
{
    QList<tempo::TempoLogTimeFilter> filters;
    for (const QVariant &g : groups) {
        const QVariantMap group = g.toMap();
        tempo::TempoLogTimeFilter filter;
        filter.filterName = group.value(u"name"_s).toString();
        for (const QVariant &i : group.value(u"issues"_s).toList()) {
            if (auto issue = tempo::TempoLogTimeIssue::fromMap(i.toMap()))
                filter.issues << *issue;
        }
        filters << filter;
    }
    auto *made = new tempo::TempoIssueGroups(filters, favoriteKeys, favoritesGroup, this);
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    m_made << made;
    return made;
}

} // namespace orvane::test
