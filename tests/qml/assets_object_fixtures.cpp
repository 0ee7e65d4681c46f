#include "tests/qml/assets_object_fixtures.h"

#include "app/network/app_service/active_account.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

namespace {

const QString kWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;

QByteArray readFixture(const QString &relative)
{
    QFile f(QDir(fixturesDir()).filePath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray activityJson(int n)
{
    const QByteArray id = QByteArray::number(n);
    if (n % 2 == 0)
        return R"({"activityType": "comment", "activity": {"id": "c)" + id +
               R"(", "created": "2024-05-02T09:15:30.120Z", "actor": {"displayName": "Mia Krystof"},
                  "body": {"version": 1, "type": "doc", "content": [{"type": "paragraph",
                  "content": [{"type": "text", "text": "Comment number )" + id + R"("}]}]}}})";
    return R"({"activityType": "history", "activity": {"id": "h)" + id +
           R"(", "created": "2024-05-02T09:15:30.120Z", "actor": {"displayName": "Mia Krystof"},
              "affectedAttribute": "Location", "oldValue": "A", "newValue": "B", "type": 2}})";
}

fake::Route page(int startAt, int count)
{
    QByteArray values;
    for (int i = 0; i < count; ++i)
        values += (i ? "," : "") + activityJson(startAt + i);
    fake::Route r = fake::Route::json("GET", kWs + u"/v1/object/88/activity"_s, 200,
                                      R"({"startAt": )" + QByteArray::number(startAt) +
                                          R"(, "maxResults": 20, "total": 45, "values": [)" + values + "]}");
    r.queryMatch = {{u"startAt"_s, QString::number(startAt)}};
    return r;
}

} // namespace

AssetsObjectFixtures::AssetsObjectFixtures() : m_jira(std::make_unique<fake::FakeJira>()) {}
AssetsObjectFixtures::~AssetsObjectFixtures() = default;

void AssetsObjectFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    static std::unique_ptr<AssetsObjectFixtures> fixtures(new AssetsObjectFixtures());
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "AssetsObjectFixtures", fixtures.get());
}

void AssetsObjectFixtures::start(bool refuseComments)
{
    QList<fake::Route> routes{
        fake::Route::json("GET", kWs + u"/v1/object/88"_s, 200, readFixture(u"asset_management/object_details.json"_s)),
        fake::Route::json("GET", kWs + u"/v1/object/88/referenceinfo"_s, 200, "[]"),
        fake::Route::json("GET", kWs + u"/v1/attachments/object/88/credentials"_s, 404, "{}"),
        fake::Route::json("GET", kWs + u"/v1/objectconnectedtickets/88/tickets"_s, 200, R"({"tickets": []})"),
        page(0, 20), page(20, 20), page(40, 5),
        refuseComments ? fake::Route::json("POST", kWs + u"/v1/objectcomment"_s, 400,
                                           R"({"errorMessages": ["a", "b"], "errors": {}})")
                       : fake::Route::json("POST", kWs + u"/v1/objectcomment"_s, 201,
                                           readFixture(u"asset_management/objectcomment.json"_s)),
    };
    m_jira->setRoutes(routes);
    m_jira->clearRequests();
    network::ActiveAccount account;
    account.baseUrl = m_jira->httpUrl();
    account.authentication = u"Basic dXNlcjpzM2NyZXQ="_s;
    account.authenticationType = u"Basic"_s;
    account.username = u"user"_s;
    account.isCloud = true;
    account.accountId = u"5b10ac8d82e05b22cc7d4ef5"_s;
    network::CurrentAccount::set(account);
}

QStringList AssetsObjectFixtures::activityStarts() const
{
    QStringList out;
    for (const auto &r : m_jira->requests())
        if (r.path.endsWith(u"/activity"_s))
            out << QUrlQuery(r.query).queryItemValue(u"startAt"_s);
    return out;
}

int AssetsObjectFixtures::commentPosts() const
{
    int n = 0;
    for (const auto &r : m_jira->requests())
        n += r.method == u"POST"_s && r.path.endsWith(u"/objectcomment"_s);
    return n;
}

void AssetsObjectFixtures::clearRequests() { m_jira->clearRequests(); }

QString AssetsObjectFixtures::objectJson() const
{
    return uR"({"workspaceId": "ws-1", "id": "88", "objectKey": "ITSM-88", "name": "Laptop 12", "label": "Laptop 12",
               "objectType": {"id": "23", "name": "Laptops", "objectSchemaId": "6"}})"_s;
}

QString AssetsObjectFixtures::pngPath(const QString &name) const
{
    const QString dir = qEnvironmentVariable("ORVANE_PNG_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

} // namespace orvane::test
