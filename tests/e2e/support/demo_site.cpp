#include "tests/e2e/support/demo_site.h"

#include "app/app_util/common_functions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <stdexcept>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

namespace {

QJsonObject readJsonFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(path.toStdString() + ": " + error.errorString().toStdString());
    return doc.object();
}

bool isText(const fake::Route &route)
{
    const QString type = route.headers.value(u"Content-Type"_s).toLower();
    return type.isEmpty() || type.contains(u"json"_s) || type.startsWith(u"text/"_s);
}

QString shapeFolder(DemoShape shape)
{
    return demoSiteFolder() + (shape == DemoShape::Cloud ? u"/cloud"_s : u"/datacenter"_s);
}

} // namespace

QString demoSiteFolder() { return (orvane::test::sourceDir() + QStringLiteral("/tests/e2e/demo_site")); }

DemoCredentials demoCredentials()
{
    const QJsonObject all = readJsonFile(demoSiteFolder() + u"/credentials.json"_s);
    const QJsonObject dc = all.value(u"datacenter"_s).toObject();
    const QJsonObject cloud = all.value(u"cloud"_s).toObject();
    return DemoCredentials{dc.value(u"user"_s).toString(), dc.value(u"password"_s).toString(),
                           dc.value(u"personalAccessToken"_s).toString(), cloud.value(u"email"_s).toString(),
                           cloud.value(u"apiToken"_s).toString()};
}

PictureOrigin::PictureOrigin()
{
    m_jira.setRoutes(fake::Route::loadSet(demoSiteFolder() + u"/pictures/routes.json"_s));
}

QList<fake::Route> DemoSite::loadRoutes(DemoShape shape, const QString &siteUrl, const QString &picturesUrl)
{
    // Each area's routes live in a file of their own, "routes_<area>.json", ahead of the shared
    // "routes.json", so a specific route of an area answers before a general one of the site.
    QList<fake::Route> routes;
    const QDir folder(shapeFolder(shape));
    const QStringList areaFiles =
        folder.entryList(QStringList{u"routes_*.json"_s}, QDir::Files, QDir::Name);
    for (const QString &name : areaFiles)
        routes += fake::Route::loadSet(folder.absoluteFilePath(name));
    routes += fake::Route::loadSet(folder.absoluteFilePath(u"routes.json"_s));
    for (fake::Route &route : routes) {
        if (route.bodyFile.isEmpty() || !isText(route))
            continue;
        QFile f(route.bodyFile);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + route.bodyFile.toStdString());
        QByteArray body = f.readAll();
        body.replace("{{site}}", siteUrl.toUtf8());
        body.replace("{{pictures}}", picturesUrl.toUtf8());
        // Timesheet bodies name the days of the current week (Monday first) and today.
        const QDate today = QDate::currentDate();
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        for (int day = 1; day <= 7; ++day)
            body.replace(QByteArray("{{weekday" + QByteArray::number(day) + "}}"),
                         monday.addDays(day - 1).toString(u"yyyy-MM-dd"_s).toUtf8());
        body.replace("{{today}}", today.toString(u"yyyy-MM-dd"_s).toUtf8());
        route.body = body;
        route.bodyFile.clear();
    }
    // Cloud sites carry Product Discovery: its projects, ideas and views.
    if (shape == DemoShape::Cloud)
        routes += fake::Route::loadSet((orvane::test::sourceDir() + QStringLiteral("/tests/fixtures/jpd/routes.json")));
    return routes;
}

DemoSite::DemoSite(DemoShape shape, const PictureOrigin &pictures)
    : m_shape(shape), m_jira(std::make_unique<fake::FakeJira>())
{
    m_routes = loadRoutes(shape, url(), pictures.url());
    m_jira->setRoutes(m_routes);
}

QString DemoSite::url() const
{
    QUrl u(m_jira->httpUrl());
    if (m_shape == DemoShape::Cloud)
        u.setHost(u"localhost"_s);
    return u.toString();
}

QString DemoSite::host() const { return QUrl(url()).host(); }

NewAccountValues DemoSite::signedInAccount() const
{
    const QJsonObject me = readJsonFile(shapeFolder(m_shape) + u"/myself.json"_s);
    const QString avatar =
        me.value(u"avatarUrls"_s).toObject().value(u"48x48"_s).toString().replace(u"{{site}}"_s, url());
    NewAccountValues values;
    values.baseUrl = url();
    values.authentication = authorization();
    values.emailAddress = me.value(u"emailAddress"_s).toString();
    values.accountId = me.value(u"accountId"_s).toString();
    values.displayName = me.value(u"displayName"_s).toString();
    values.timeZone = me.value(u"timeZone"_s).toString();
    values.avatarURL = avatar;
    if (m_shape == DemoShape::Cloud) {
        values.username = values.accountId;
        values.authenticationType = AccountAuthenticationType::Token;
        values.isCloud = true;
        values.cloudCustomDomainUrl = url();
    } else {
        values.username = me.value(u"name"_s).toString();
        values.authenticationType = AccountAuthenticationType::PAT;
        values.isCloud = false;
    }
    return values;
}

QString DemoSite::authorization() const
{
    const DemoCredentials c = demoCredentials();
    if (m_shape == DemoShape::Cloud)
        return CommonFunctions::buildBasicWithEncodedString(c.cloudEmail + u':' + c.cloudApiToken);
    return u"Bearer "_s + c.dataCenterToken;
}

} // namespace orvane::e2e
