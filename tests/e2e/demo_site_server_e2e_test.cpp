// The demo sites ctest gives the journeys are children of one site server
// (tests/fake_jira/fake_jira_server.py): each begins from the seeds its test
// writes, whatever a site before it or beside it was told, keeps the day and
// zone of the program that starts it, and ends with its object.

#include "tests/e2e/support/demo_site.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// Whether this run has a site server (ctest starts one for the journeys).
bool serverRuns()
{
    const QString folder = qEnvironmentVariable("ORVANE_FAKE_JIRA_SERVER");
    return !folder.isEmpty() && QFileInfo::exists(folder + u"/socket"_s);
}

// What a Data Center site answers a POST of `body` to `path` (version 2).
QJsonObject post(const DemoSite &site, const QString &path, const QJsonObject &body)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(site.url() + u"/rest/api/2"_s + path)};
    request.setRawHeader("Authorization", site.authorization().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject out = QJsonDocument::fromJson(reply->readAll()).object();
    delete reply;
    return out;
}

// A comment posted to DEMO-1; the site's answer.
QJsonObject postComment(const DemoSite &site, const QString &text)
{
    return post(site, u"/issue/DEMO-1/comment"_s, QJsonObject{{u"body"_s, text}});
}

// The key of an issue created in DEMO.
QString createIssue(const DemoSite &site, const QString &summary)
{
    return post(site, u"/issue"_s,
                QJsonObject{{u"fields"_s, QJsonObject{{u"project"_s, QJsonObject{{u"key"_s, u"DEMO"_s}}},
                                                      {u"issuetype"_s, QJsonObject{{u"id"_s, u"10001"_s}}},
                                                      {u"summary"_s, summary}}}})
        .value(u"key"_s)
        .toString();
}

// The summaries of what DEMO's search lists.
QStringList summaries(const DemoSite &site)
{
    QStringList out;
    for (const auto &issue :
         site.read(u"/rest/api/2/search?jql=project%3DDEMO&fields=summary"_s).object().value(u"issues"_s).toArray())
        out << issue.toObject().value(u"fields"_s).toObject().value(u"summary"_s).toString();
    return out;
}

// A list as one line, for the messages.
std::string lines(const QStringList &list) { return list.join(u" | "_s).toStdString(); }

QStringList commentTexts(const DemoSite &site)
{
    QStringList out;
    for (const auto &c : site.read(u"/rest/api/2/issue/DEMO-1/comment"_s).object().value(u"comments"_s).toArray())
        out << c.toObject().value(u"body"_s).toString();
    return out;
}

} // namespace

TEST(DemoSiteServerTest, eachSiteBeginsFromItsSeedsWhateverASiteBeforeOrBesideItWasTold)
{
    PictureOrigin pictures;
    std::unique_ptr<DemoSite> first = std::make_unique<DemoSite>(DemoShape::DataCenter, pictures);
    if (serverRuns()) {
        EXPECT_TRUE(first->jira().startedByServer()) << "ctest started the site server, but the site started on its own";
    }
    const QStringList seeded = commentTexts(*first);
    const QStringList listed = summaries(*first);
    ASSERT_FALSE(seeded.isEmpty()) << "DEMO-1 has the seed's comments";
    ASSERT_FALSE(listed.isEmpty()) << "DEMO's search lists the seed's issues";

    // The first site is told a comment and a new issue.
    ASSERT_FALSE(postComment(*first, u"Only the first site heard this"_s).value(u"id"_s).toString().isEmpty());
    const QString created = createIssue(*first, u"Only the first site holds this"_s);
    ASSERT_FALSE(created.isEmpty());
    ASSERT_EQ(lines(commentTexts(*first)), lines(seeded + QStringList{u"Only the first site heard this"_s}));
    ASSERT_TRUE(summaries(*first).contains(u"Only the first site holds this"_s));

    // A site beside it holds the seeds alone, has been asked nothing, and gives the same key to its
    // first new issue.
    DemoSite beside{DemoShape::DataCenter, pictures};
    EXPECT_TRUE(beside.jira().requests().isEmpty());
    EXPECT_EQ(lines(commentTexts(beside)), lines(seeded));
    EXPECT_EQ(lines(summaries(beside)), lines(listed));
    EXPECT_EQ(createIssue(beside, u"Beside"_s).toStdString(), created.toStdString());

    // The next site, once the first has ended, too.
    first.reset();
    DemoSite next{DemoShape::DataCenter, pictures};
    EXPECT_TRUE(next.jira().requests().isEmpty());
    EXPECT_EQ(lines(commentTexts(next)), lines(seeded));
    EXPECT_EQ(lines(summaries(next)), lines(listed));
    EXPECT_EQ(next.jira().requests().size(), 2) << "the site records the two reads it was asked";
    EXPECT_EQ(createIssue(next, u"Next"_s).toStdString(), created.toStdString());
}

TEST(DemoSiteServerTest, aSiteStampsItsWritesByTheDayOfTheProgramThatStartedIt)
{
    const QByteArray now = qgetenv("ORVANE_NOW");
    const QByteArray zone = qgetenv("TZ");
    qputenv("ORVANE_NOW", "2031-05-06T10:00:00Z");
    qputenv("TZ", "UTC");
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    // The program's own day back before anything else reads it.
    now.isNull() ? qunsetenv("ORVANE_NOW") : qputenv("ORVANE_NOW", now);
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);

    const QJsonObject comment = postComment(site, u"Stamped"_s);
    EXPECT_TRUE(comment.value(u"created"_s).toString().startsWith(u"2031-05-06T10:"_s))
        << QJsonDocument(comment).toJson().toStdString();
}

TEST(DemoSiteServerTest, aSiteEndsWithItsObject)
{
    PictureOrigin pictures;
    quint16 port = 0;
    {
        DemoSite site{DemoShape::DataCenter, pictures};
        port = quint16(QUrl(site.url()).port());
        ASSERT_FALSE(site.read(u"/rest/api/2/serverInfo"_s).isNull());
    }
    QTcpSocket socket;
    socket.connectToHost(u"127.0.0.1"_s, port);
    EXPECT_FALSE(socket.waitForConnected(2000)) << "something still listens on the ended site's port " << port;
}
