// The demo sites' seed bodies say what a site says: a priority's icon is the
// icon of that priority, wherever a seed names one (create and edit forms,
// issues, boards), so a choice of "High" never shows Medium's arrow; and the
// pictures the sites draw themselves (the avatars the seeds name without
// serving them, the Product Discovery recordings' among them) arrive whole;
// a board rank moves the card where it was dropped, as a site's board does.

#include "tests/e2e/support/demo_site.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <QJsonValue>

#include <gtest/gtest.h>

using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every object that looks like a priority ("iconUrl" under
// /images/icons/priorities/ and a "name"), with where it was found.
void demoSeedPriorities(const QJsonValue &value, const QString &where, QStringList &faults, int &seen)
{
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            demoSeedPriorities(v, where, faults, seen);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject o = value.toObject();
    const QString icon = o.value(u"iconUrl"_s).toString();
    const QString name = o.value(u"name"_s).toString();
    if (icon.contains(u"/images/icons/priorities/"_s) && !name.isEmpty()) {
        ++seen;
        const QString file = icon.section(u'/', -1).section(u'.', 0, 0);
        if (file.compare(name, Qt::CaseInsensitive) != 0)
            faults << where + u": "_s + name + u" shows "_s + icon;
    }
    for (const QJsonValue &v : o)
        demoSeedPriorities(v, where, faults, seen);
}

struct DemoSeedAnswer {
    int status = 0;
    QByteArray body;
};

DemoSeedAnswer demoSeedSend(DemoSite &site, const QByteArray &method, const QString &path, const QByteArray &payload = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(site.url() + path)};
    request.setRawHeader("Authorization", site.authorization().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    QNetworkReply *reply = network.sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    DemoSeedAnswer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return a;
}

QStringList demoSeedBoardKeys(DemoSite &site)
{
    const DemoSeedAnswer a = demoSeedSend(site, "GET", u"/rest/greenhopper/1.0/xboard/work/allData.json?rapidViewId=1"_s);
    QStringList keys;
    for (const QJsonValue &card : QJsonDocument::fromJson(a.body)[u"issuesData"_s][u"issues"_s].toArray())
        keys << card[u"key"_s].toString();
    return keys;
}

} // namespace

TEST(DemoSiteSeeds, everyPriorityCarriesItsOwnIcon)
{
    QStringList faults;
    int seen = 0;
    QDirIterator files(demoSiteFolder(), {u"*.json"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        demoSeedPriorities(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()),
                           path.mid(demoSiteFolder().size() + 1), faults, seen);
    }
    EXPECT_GT(seen, 10) << "the seeds name priorities";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// An issue's "schema" describes each field by its type and its system or
// custom kind, as a site writes it; the forms choose how to read a value by
// that kind, so a value copied in its place (a user record where the
// assignee's description belongs) leaves the field unfilled on the edit form.
TEST(DemoSiteSeeds, everyIssuesSchemaDescribesItsFields)
{
    QStringList faults;
    int seen = 0;
    QDirIterator files(demoSiteFolder(), {u"*.json"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QJsonObject issue = QJsonDocument::fromJson(file.readAll()).object();
        if (!issue.value(u"schema"_s).isObject() || !issue.value(u"fields"_s).isObject())
            continue;
        const QJsonObject schema = issue.value(u"schema"_s).toObject();
        for (auto it = schema.begin(); it != schema.end(); ++it) {
            ++seen;
            const QJsonObject entry = it.value().toObject();
            if (entry.value(u"type"_s).toString().isEmpty()
                || (entry.value(u"system"_s).toString().isEmpty() && entry.value(u"custom"_s).toString().isEmpty()))
                faults << path.mid(demoSiteFolder().size() + 1) + u": "_s + it.key();
        }
    }
    EXPECT_GT(seen, 50) << "the seeds describe their issues' fields";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Each service-desk project of a demo site answers its canned responses, so
// the composer of its requests offers them instead of saying they could not
// be loaded.
TEST(DemoSiteSeeds, everyServiceDeskProjectHasCannedResponses)
{
    PictureOrigin pictures;
    int desks = 0;
    for (DemoShape shape : {DemoShape::DataCenter, DemoShape::Cloud}) {
        DemoSite site(shape, pictures);
        const DemoSeedAnswer projects = demoSeedSend(site, "GET", u"/rest/api/2/project"_s);
        ASSERT_EQ(projects.status, 200);
        for (const QJsonValue &project : QJsonDocument::fromJson(projects.body).array()) {
            if (project[u"projectTypeKey"_s].toString() != u"service_desk"_s)
                continue;
            const QString key = project[u"key"_s].toString();
            SCOPED_TRACE(key.toStdString());
            ++desks;
            const DemoSeedAnswer canned =
                demoSeedSend(site, "GET", u"/rest/servicedesk/canned-responses/1/search/"_s + key + u"?query=null"_s);
            EXPECT_EQ(canned.status, 200) << canned.body.toStdString();
            EXPECT_FALSE(QJsonDocument::fromJson(canned.body)[u"cannedResponses"_s].toArray().isEmpty());
        }
    }
    EXPECT_GT(desks, 0) << "the Data Center site has a service desk";
}

// The Product Discovery details of each idea are that idea's own: its key and
// the summary the ideas list gives it, and no other idea's description.
TEST(DemoSiteSeeds, eachIdeasDetailsAreItsOwn)
{
    PictureOrigin pictures;
    DemoSite site(DemoShape::Cloud, pictures);
    const DemoSeedAnswer list = demoSeedSend(site, "POST", u"/rest/polaris/issues/search"_s, R"({"projectId":"10100"})");
    ASSERT_EQ(list.status, 200);
    QHash<QString, QString> summaries;
    for (const QJsonValue &idea : QJsonDocument::fromJson(list.body)[u"issues"_s].toArray())
        summaries.insert(idea[u"key"_s].toString(), idea[u"fields"_s][u"summary"_s].toString());
    ASSERT_TRUE(summaries.contains(u"IDEA-3"_s) && summaries.contains(u"IDEA-7"_s));
    QHash<QString, QByteArray> descriptions;
    for (const QString &key : {u"IDEA-1"_s, u"IDEA-3"_s, u"IDEA-7"_s}) {
        SCOPED_TRACE(key.toStdString());
        const DemoSeedAnswer details = demoSeedSend(site, "POST", u"/rest/polaris/issues/get"_s,
                                                    QJsonDocument(QJsonObject{{u"issueIdOrKey"_s, key}}).toJson());
        ASSERT_EQ(details.status, 200);
        const QJsonObject issue = QJsonDocument::fromJson(details.body)[u"issue"_s].toObject();
        EXPECT_EQ(issue[u"key"_s].toString(), key);
        EXPECT_EQ(issue[u"fields"_s][u"summary"_s].toString(), summaries.value(key));
        descriptions.insert(key, QJsonDocument(QJsonArray{issue[u"fields"_s][u"description"_s]}).toJson());
    }
    EXPECT_NE(descriptions[u"IDEA-3"_s], descriptions[u"IDEA-7"_s]);
    EXPECT_NE(descriptions[u"IDEA-1"_s], descriptions[u"IDEA-7"_s]);
}

TEST(DemoSiteSeeds, thePicturesTheSitesDrawThemselvesArriveWhole)
{
    PictureOrigin pictures;
    DemoSite site(DemoShape::Cloud, pictures);
    QNetworkAccessManager network;
    for (const QString &path : {u"/secure/useravatar?size=large&avatarId=10120"_s,
                                u"/rest/api/3/universal_avatar/view/type/project/avatar/10420?size=large"_s}) {
        SCOPED_TRACE(path.toStdString());
        QNetworkRequest request{QUrl(site.url() + path)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        QNetworkReply *reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_TRUE(reply->isFinished());
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"image/png"_s);
        EXPECT_FALSE(QImage::fromData(reply->readAll()).isNull()) << "a picture, not an empty or cut body";
        reply->deleteLater();
    }
}

TEST(DemoSiteSeeds, aRankMovesTheCardBeforeOrAfterTheOneNamed)
{
    PictureOrigin pictures;
    DemoSite site(DemoShape::DataCenter, pictures);
    ASSERT_EQ(demoSeedBoardKeys(site), (QStringList{u"DEMO-2"_s, u"OPS-1"_s, u"DEMO-1"_s, u"DEMO-4"_s, u"DEMO-3"_s}));
    const auto rank = [&](const char *body) {
        return demoSeedSend(site, "PUT", u"/rest/greenhopper/1.0/rank"_s, QByteArray(body)).status;
    };
    EXPECT_EQ(rank(R"({"issueKeys":["DEMO-3"],"customFieldId":10019,"rankBeforeKey":"DEMO-2"})"), 204);
    EXPECT_EQ(demoSeedBoardKeys(site), (QStringList{u"DEMO-3"_s, u"DEMO-2"_s, u"OPS-1"_s, u"DEMO-1"_s, u"DEMO-4"_s}));
    // Both keys given: before the one named wins, as the board's drop sends them.
    EXPECT_EQ(rank(R"({"issueKeys":["DEMO-2"],"customFieldId":10019,"rankAfterKey":"DEMO-1","rankBeforeKey":"DEMO-4"})"), 204);
    EXPECT_EQ(demoSeedBoardKeys(site), (QStringList{u"DEMO-3"_s, u"OPS-1"_s, u"DEMO-1"_s, u"DEMO-2"_s, u"DEMO-4"_s}));
    EXPECT_EQ(rank(R"({"issueKeys":["DEMO-3"],"customFieldId":10019,"rankAfterKey":"DEMO-4"})"), 204);
    EXPECT_EQ(demoSeedBoardKeys(site).last(), u"DEMO-3"_s);
    EXPECT_EQ(rank(R"({"issueKeys":["DEMO-3"],"customFieldId":10019})"), 400) << "a rank names where";
}
