#include "tests/e2e/support/demo_site.h"
#include "app/app_util/app_clock.h"

#include "app/app_util/common_functions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

namespace {

// A call that is never answered: longer than any time-out of the client.
constexpr int kNeverAnswerMs = 10 * 60 * 1000;
// How long a busy switch asks the client to stay away when it names no time.
constexpr qint64 kBusySeconds = 3600;
// A slow write's answer, when its switch names no seconds.
constexpr int kStoreThenWaitSeconds = 30;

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

// The Cloud site the Product Discovery recordings were made on.
constexpr char kRecordedDiscoverySite[] = "https://orvane-demo.atlassian.net";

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
        // Timesheet bodies name the days of the current week (Monday first) and
        // today, by the app's clock (ORVANE_NOW sets both it and the site's).
        const QDate today = AppClock::today();
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        for (int day = 1; day <= 7; ++day)
            body.replace(QByteArray("{{weekday" + QByteArray::number(day) + "}}"),
                         monday.addDays(day - 1).toString(u"yyyy-MM-dd"_s).toUtf8());
        body.replace("{{today}}", today.toString(u"yyyy-MM-dd"_s).toUtf8());
        route.body = body;
        route.bodyFile.clear();
    }
    for (fake::Route &route : routes)
        route.seed = true;
    // Cloud sites carry Product Discovery: its projects, ideas and views.
    if (shape == DemoShape::Cloud) {
        QList<fake::Route> discovery =
            fake::Route::loadSet((orvane::test::sourceDir() + QStringLiteral("/tests/fixtures/jpd/routes.json")));
        for (fake::Route &route : discovery) {
            route.seed = true;
            // The recordings name the site they were made on; the demo serves
            // their pictures (avatars, icons) itself.
            if (!route.bodyFile.isEmpty() && isText(route)) {
                QFile f(route.bodyFile);
                if (!f.open(QIODevice::ReadOnly))
                    throw std::runtime_error("cannot read " + route.bodyFile.toStdString());
                route.body = f.readAll().replace(kRecordedDiscoverySite, siteUrl.toUtf8());
                route.bodyFile.clear();
            } else {
                route.body.replace(kRecordedDiscoverySite, siteUrl.toUtf8());
            }
        }
        routes += discovery;
    }
    return routes;
}

fake::FakeJiraOptions DemoSite::stateOptions(DemoShape shape)
{
    const QJsonObject all = readJsonFile(demoSiteFolder() + u"/credentials.json"_s);
    fake::FakeJiraOptions options;
    options.demoState = QJsonObject{
        {u"shape"_s, shape == DemoShape::Cloud ? u"cloud"_s : u"datacenter"_s},
        {u"credentials"_s, all.value(shape == DemoShape::Cloud ? u"cloud"_s : u"datacenter"_s).toObject()},
        {u"placeholderPicture"_s, QString(demoSiteFolder() + u"/images/project.png"_s)}};
    return options;
}

DemoSite::DemoSite(DemoShape shape, const PictureOrigin &pictures)
    : m_shape(shape), m_jira(std::make_unique<fake::FakeJira>(stateOptions(shape)))
{
    m_routes = loadRoutes(shape, url(), pictures.url());
    m_jira->setRoutes(m_routes);
}

fake::Route DemoSite::failure(const QString &method, const QString &path)
{
    fake::Route r;
    r.method = method.isEmpty() ? u"*"_s : method.toUpper();
    const qsizetype question = path.indexOf(u'?');
    r.path = path.left(question);
    if (question >= 0) {
        const QUrlQuery query(path.mid(question + 1));
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
            r.queryMatch.insert(name, value);
    }
    return r;
}

void DemoSite::refuse(const QString &method, const QString &path, int status, const QString &message)
{
    fake::Route r = failure(method, path);
    r.status = status;
    r.body = QJsonDocument(QJsonObject{{u"errorMessages"_s, QJsonArray{message}}, {u"errors"_s, QJsonObject{}}})
                 .toJson(QJsonDocument::Compact);
    addFailures({r});
}

void DemoSite::neverAnswer(const QString &method, const QString &path)
{
    fake::Route r = failure(method, path);
    r.delayMs = kNeverAnswerMs;
    addFailures({r});
}

void DemoSite::dropConnection(const QString &method, const QString &path)
{
    fake::Route r = failure(method, path);
    r.drop = true;
    addFailures({r});
}

void DemoSite::storeThenDrop(const QString &method, const QString &path)
{
    fake::Route r = failure(method, path);
    r.storeThenDrop = true;
    addFailures({r});
}

void DemoSite::storeThenWait(const QString &method, const QString &path, int seconds)
{
    fake::Route r = failure(method, path);
    r.storeThenDelayMs = seconds * 1000;
    addFailures({r});
}

void DemoSite::addFailures(const QList<fake::Route> &failures)
{
    m_failures = failures + m_failures;
    m_jira->setRoutes(m_failures + m_routes);
}

void DemoSite::clearFailures()
{
    m_failures.clear();
    m_jira->setRoutes(m_routes);
}

void DemoSite::setFailures(const QList<fake::Route> &failures)
{
    m_failures = failures;
    m_jira->setRoutes(m_failures + m_routes);
}

namespace {

// Where a switch's call ends and what it does begins: the first "=" after the path that is followed by
// a status or one of the named outcomes (a query's own "=" are followed by its values).
qsizetype switchSeparator(const QString &entry)
{
    static const QRegularExpression outcome(
        u"^\\s*(\\d{3}(\\s*:.*)?|timeout|drop|storeThenDrop|storeThenWait(\\s*:\\s*\\d+)?|busy(\\s*:\\s*\\d+)?|gatewayTimeout|noVersion|redirect\\s*:.+)\\s*$"_s,
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    for (qsizetype at = entry.indexOf(u'='); at >= 0; at = entry.indexOf(u'=', at + 1)) {
        if (outcome.match(entry.mid(at + 1)).hasMatch())
            return at;
    }
    return -1;
}

} // namespace

QList<fake::Route> DemoSite::failuresFrom(const QString &text)
{
    QList<fake::Route> out;
    QStringList entries;
    for (const QString &line : text.split(u'\n')) {
        const QString kept = line.section(u'#', 0, 0);
        entries += kept.split(u';', Qt::SkipEmptyParts);
    }
    for (const QString &entry : std::as_const(entries)) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = switchSeparator(entry);
        const QStringList call = entry.left(equals).simplified().split(u' ');
        if (equals < 0 || call.size() != 2 || !call.at(1).startsWith(u'/'))
            throw std::runtime_error("not a failure switch (METHOD /path[?query]=STATUS[:message], =timeout, =drop, "
                                     "=storeThenDrop, =storeThenWait[:seconds], =busy[:seconds], =gatewayTimeout, =noVersion or =redirect:URL): " +
                                     entry.trimmed().toStdString());
        const QString what = entry.mid(equals + 1).trimmed();
        fake::Route r = failure(call.at(0), call.at(1));
        if (what.compare(u"timeout"_s, Qt::CaseInsensitive) == 0) {
            r.delayMs = kNeverAnswerMs;
        } else if (what.compare(u"drop"_s, Qt::CaseInsensitive) == 0) {
            r.drop = true;
        } else if (what.compare(u"storeThenDrop"_s, Qt::CaseInsensitive) == 0) {
            r.storeThenDrop = true;
        } else if (what.startsWith(u"storeThenWait"_s, Qt::CaseInsensitive)) {
            // A slow write: kept at once, answered late.
            const QString after = what.section(u':', 1).trimmed();
            r.storeThenDelayMs = int(after.isEmpty() ? kStoreThenWaitSeconds : after.toInt()) * 1000;
        } else if (what.startsWith(u"busy"_s, Qt::CaseInsensitive)) {
            // A site or proxy that sheds load: 429 without a body, and the moment to come back as an HTTP date.
            const QString after = what.section(u':', 1).trimmed();
            const qint64 seconds = after.isEmpty() ? kBusySeconds : after.toLongLong();
            r.status = 429;
            r.headers.insert(u"Retry-After"_s, QLocale::c().toString(AppClock::nowUtc().addSecs(seconds),
                                                                     u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s));
            r.headers.insert(u"Content-Type"_s, u"text/plain"_s);
        } else if (what.compare(u"gatewayTimeout"_s, Qt::CaseInsensitive) == 0) {
            // The gateway in front of the site gave up waiting: its own page, not Jira's error body.
            r.status = 504;
            r.headers.insert(u"Content-Type"_s, u"text/html"_s);
            r.body = "<html><head><title>504 Gateway Time-out</title></head>"
                     "<body><center><h1>504 Gateway Time-out</h1></center><hr><center>nginx</center></body></html>";
        } else if (what.compare(u"noVersion"_s, Qt::CaseInsensitive) == 0) {
            // Something that answers a server information, but names no Jira version.
            r.body = R"({"serverTitle":"Intranet","deploymentType":"Server"})";
        } else if (what.startsWith(u"redirect"_s, Qt::CaseInsensitive)) {
            // A move to another address; one naming only an origin keeps the call's path.
            const QUrl to(what.section(u':', 1).trimmed());
            if (!to.isValid() || to.scheme().isEmpty() || to.host().isEmpty())
                throw std::runtime_error("not a failure switch's redirect address: " + entry.toStdString());
            r.status = 302;
            r.body.clear();
            r.headers.insert(u"Location"_s, (to.path().isEmpty() || to.path() == u"/"_s)
                                                ? to.adjusted(QUrl::StripTrailingSlash).toString() + call.at(1).section(u'?', 0, 0)
                                                : to.toString());
        } else {
            bool ok = false;
            r.status = what.section(u':', 0, 0).toInt(&ok);
            if (!ok || r.status < 100 || r.status > 599)
                throw std::runtime_error("not a failure switch's status: " + entry.toStdString());
            const QString message = what.section(u':', 1).trimmed();
            r.body = QJsonDocument(QJsonObject{{u"errorMessages"_s,
                                                QJsonArray{message.isEmpty() ? u"Refused by the demo site"_s : message}},
                                               {u"errors"_s, QJsonObject{}}})
                         .toJson(QJsonDocument::Compact);
        }
        out.push_back(r);
    }
    return out;
}

namespace {

// The members `member` of the objects of a seed's answer (an array, or the array under `list`).
QStringList seedMembers(const QList<fake::Route> &routes, const QString &path, const QString &list,
                        const QString &member)
{
    for (const fake::Route &route : routes) {
        if (!route.seed || route.path != path || !route.queryMatch.isEmpty() || !route.bodyMatch.isEmpty() ||
            route.query || route.status != 200)
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(route.body);
        const QJsonArray items = list.isEmpty() ? doc.array() : doc.object().value(list).toArray();
        QStringList out;
        for (const auto &item : items)
            out << item.toObject().value(member).toString();
        return out;
    }
    return {};
}

} // namespace

QStringList DemoSite::projectKeys() const
{
    return seedMembers(m_routes, m_shape == DemoShape::Cloud ? u"/rest/api/3/project"_s : u"/rest/api/2/project"_s,
                       QString(), u"key"_s);
}

QStringList DemoSite::issueKeys() const
{
    return seedMembers(m_routes, m_shape == DemoShape::Cloud ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s,
                       u"issues"_s, u"key"_s);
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

QJsonDocument DemoSite::read(const QString &path) const
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url() + path)};
    request.setRawHeader("Authorization", authorization().toUtf8());
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument out = QJsonDocument::fromJson(reply->readAll());
    delete reply;
    return out;
}

QJsonDocument DemoSite::post(const QString &path, const QByteArray &body) const
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url() + path)};
    request.setRawHeader("Authorization", authorization().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *reply = network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument out = QJsonDocument::fromJson(reply->readAll());
    delete reply;
    return out;
}

void FailureSwitchFile::write(const QString &text) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + m_path.toStdString());
    QByteArray out = "# The demo's failure switches, read again each time this file is saved: one per line or \";\",\n"
                     "#   METHOD /path[?query]=STATUS[:message]  (a refusal), =timeout (no answer), =drop, =storeThenDrop,\n"
                     "#   =storeThenWait[:seconds] (the write kept at once, its answer that late),\n"
                     "#   =busy[:seconds] (429 with Retry-After), =gatewayTimeout (504), =noVersion (a server information\n"
                     "#   without a version) or =redirect:URL (302 to another address),\n"
                     "# e.g. GET /rest/api/2/issue/DEMO-1?expand=changelog=503:History is down\n"
                     "# Delete a line (or empty the file) to clear its switch.\n";
    for (const QString &entry : text.split(u';', Qt::SkipEmptyParts))
        out += entry.trimmed().toUtf8() + '\n';
    f.write(out);
}

bool FailureSwitchFile::changed(QList<fake::Route> &switches, QString &text)
{
    QFile f(m_path);
    const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (m_last && *m_last == now)
        return false;
    m_last = now;
    const QString all = QString::fromUtf8(now);
    switches = DemoSite::failuresFrom(all);
    QStringList shown;
    for (const QString &line : all.split(u'\n')) {
        for (const QString &entry : line.section(u'#', 0, 0).split(u';', Qt::SkipEmptyParts))
            if (!entry.trimmed().isEmpty())
                shown << entry.trimmed();
    }
    text = shown.join(u"; "_s);
    return true;
}

QString DemoSite::authorization() const
{
    const DemoCredentials c = demoCredentials();
    if (m_shape == DemoShape::Cloud)
        return CommonFunctions::buildBasicWithEncodedString(c.cloudEmail + u':' + c.cloudApiToken);
    return u"Bearer "_s + c.dataCenterToken;
}

} // namespace orvane::e2e
