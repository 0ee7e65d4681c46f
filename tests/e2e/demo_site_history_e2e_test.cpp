// What the demo sites answer for links, the change history, the issue picker and the canned responses,
// read back over REST on both shapes, and the failure switches a person sets while a demo runs:
// a link created with inwardIssue A and outwardIssue B reads "A blocks B" from both issues, as on Jira;
// every write is in the issue's change history (expand=changelog, and Cloud's changelog reads) with
// Jira's members; the picker lists the site's issues as they are now; a switch can name a query, and
// the switch file sets and clears switches without a restart; a fault of the site is answered, never a
// dropped connection.

#include "tests/e2e/support/demo_site.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace demo_site_history_test {

struct Answer {
    int status = 0;
    QByteArray body;
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class DemoSiteHistoryTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    bool cloud() const { return GetParam() == DemoShape::Cloud; }
    QString first() const { return cloud() ? u"EX-1"_s : u"DEMO-1"_s; }
    QString third() const { return cloud() ? u"EX-3"_s : u"DEMO-3"_s; }
    QString project() const { return cloud() ? u"EX"_s : u"DEMO"_s; }
    QString api() const { return site.url() + (cloud() ? u"/rest/api/3"_s : u"/rest/api/2"_s); }
    QString v2() const { return site.url() + u"/rest/api/2"_s; }

    Answer send(const QByteArray &method, const QString &url, const QJsonObject &body = {}, int waitMs = 10000)
    {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        const QByteArray payload = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QNetworkReply *reply = network.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
        Answer a;
        a.finished = reply->isFinished();
        if (!a.finished)
            reply->abort();
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.error = reply->error();
        a.body = reply->readAll();
        reply->deleteLater();
        return a;
    }

    // The issue's issuelinks as "<type> <inward|outward> <other key>".
    QStringList linksOf(const QString &key)
    {
        QStringList out;
        for (const auto &v : send("GET", api() + u"/issue/"_s + key).json()[u"fields"_s][u"issuelinks"_s].toArray()) {
            const QJsonObject link = v.toObject();
            const bool outward = link.contains(u"outwardIssue"_s);
            out << link[u"type"_s][u"name"_s].toString() + (outward ? u" outward "_s : u" inward "_s) +
                       link[outward ? u"outwardIssue"_s : u"inwardIssue"_s][u"key"_s].toString();
        }
        return out;
    }

    // The items of the issue's change history, each "field: fromString -> toString", oldest first.
    QJsonArray histories(const QString &key)
    {
        return send("GET", v2() + u"/issue/"_s + key + u"?expand=changelog&updateHistory=true"_s)
            .json()[u"changelog"_s][u"histories"_s]
            .toArray();
    }

    QNetworkAccessManager network;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
};

// Jira's meaning of a link, from its public description of the model: on an issue's page an entry with
// "outwardIssue" X reads "<this issue> <the type's outward text> X" and one with "inwardIssue" X
// "<this issue> <inward text> X"; a link created with inwardIssue A and outwardIssue B has A as its
// source, so with Blocks (outward "blocks", inward "is blocked by") A blocks B. This is what the app
// sends for "A blocks B" from A's link form, and how its issue view titles the entries.
TEST_P(DemoSiteHistoryTest, aLinkSentWithInwardIssueAAndOutwardIssueBReadsABlocksB)
{
    const QString a = first();
    const QString b = third();
    ASSERT_EQ(send("POST", v2() + u"/issueLink"_s,
                   QJsonObject{{u"type"_s, QJsonObject{{u"id"_s, u"10000"_s}}},
                               {u"inwardIssue"_s, QJsonObject{{u"key"_s, a}}},
                               {u"outwardIssue"_s, QJsonObject{{u"key"_s, b}}}})
                  .status,
              201);
    EXPECT_EQ(linksOf(a), QStringList{u"Blocks outward "_s + b}) << "A blocks B";
    EXPECT_EQ(linksOf(b), QStringList{u"Blocks inward "_s + a}) << "B is blocked by A";
    const QJsonObject entry = send("GET", api() + u"/issue/"_s + a).json()[u"fields"_s][u"issuelinks"_s][0].toObject();
    EXPECT_EQ(entry[u"type"_s][u"outward"_s].toString(), u"blocks"_s);
    // The link itself reads as it was sent.
    const QJsonObject link = send("GET", v2() + u"/issueLink/"_s + entry[u"id"_s].toString()).json();
    EXPECT_EQ(link[u"inwardIssue"_s][u"key"_s].toString(), a);
    EXPECT_EQ(link[u"outwardIssue"_s][u"key"_s].toString(), b);
    // Each issue's history names the other by the text it reads the link with.
    EXPECT_EQ(histories(a).last()[u"items"_s][0][u"toString"_s].toString(), u"This issue blocks "_s + b);
    EXPECT_EQ(histories(b).last()[u"items"_s][0][u"toString"_s].toString(), u"This issue is blocked by "_s + a);

    ASSERT_EQ(send("DELETE", v2() + u"/issueLink/"_s + entry[u"id"_s].toString()).status, 204);
    EXPECT_TRUE(linksOf(a).isEmpty());
    EXPECT_TRUE(linksOf(b).isEmpty());
    const QJsonObject removed = histories(a).last()[u"items"_s][0].toObject();
    EXPECT_EQ(removed[u"fromString"_s].toString(), u"This issue blocks "_s + b);
    EXPECT_TRUE(removed[u"to"_s].isNull());
}

// Edits, a transition, an assignment and logged work each add one entry to the issue's history, with the
// members a site gives (field, fieldtype, from, to, fromString, toString; fieldId on Cloud), by the
// signed-in user, at the time of the write; on Cloud the changelog reads page the same entries.
TEST_P(DemoSiteHistoryTest, everyWriteIsInTheIssuesHistoryAsASiteLogsIt)
{
    const QString key = first();
    const QString issue = api() + u"/issue/"_s + key;
    const int before = histories(key).size();
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-5);

    ASSERT_EQ(send("PUT", issue, QJsonObject{{u"fields"_s, QJsonObject{{u"summary"_s, u"Set up the demo sites"_s}}}})
                  .status,
              204);
    ASSERT_EQ(send("PUT", issue, QJsonObject{{u"update"_s,
                                             QJsonObject{{u"labels"_s, QJsonArray{QJsonObject{{u"add"_s, u"later"_s}}}}}}})
                  .status,
              204);
    const QJsonArray transitions = send("GET", issue + u"/transitions"_s).json()[u"transitions"_s].toArray();
    ASSERT_FALSE(transitions.isEmpty());
    const QJsonObject done = transitions.last().toObject();
    const QString statusBefore = send("GET", issue).json()[u"fields"_s][u"status"_s][u"name"_s].toString();
    ASSERT_EQ(send("POST", issue + u"/transitions"_s, QJsonObject{{u"transition"_s, QJsonObject{{u"id"_s, done[u"id"_s]}}}})
                  .status,
              204);
    ASSERT_EQ(send("POST", issue + u"/worklog"_s, QJsonObject{{u"timeSpent"_s, u"1h"_s}}).status, 201);
    // A write that changes nothing adds nothing.
    ASSERT_EQ(send("PUT", issue, QJsonObject{{u"fields"_s, QJsonObject{{u"summary"_s, u"Set up the demo sites"_s}}}})
                  .status,
              204);

    const QJsonArray all = histories(key);
    ASSERT_EQ(all.size(), before + 4) << QJsonDocument(all).toJson().toStdString();
    struct Expected {
        QString field;
        QString fromString;
        QString toString;
    };
    const QList<Expected> expected{
        {u"summary"_s, u"Set up the demo site"_s, u"Set up the demo sites"_s},
        {u"labels"_s, QString(), QString()}, // checked below: the words before and after
        {u"status"_s, statusBefore, done[u"to"_s][u"name"_s].toString()},
        {u"timespent"_s, QString(), u"3600"_s},
    };
    const QJsonObject me = send("GET", v2() + u"/myself"_s).json();
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject entry = all.at(before + i).toObject();
        SCOPED_TRACE(expected.at(i).field.toStdString());
        ASSERT_EQ(entry[u"items"_s].toArray().size(), 1) << QJsonDocument(entry).toJson().toStdString();
        const QJsonObject item = entry[u"items"_s][0].toObject();
        EXPECT_EQ(item[u"field"_s].toString(), expected.at(i).field);
        EXPECT_EQ(item[u"fieldtype"_s].toString(), u"jira"_s);
        for (const char *member : {"from", "to", "fromString", "toString"})
            EXPECT_TRUE(item.contains(QLatin1String(member))) << member;
        EXPECT_EQ(item.contains(u"fieldId"_s), cloud());
        if (i != 1) {
            EXPECT_EQ(item[u"fromString"_s].toString(), expected.at(i).fromString);
            EXPECT_EQ(item[u"toString"_s].toString(), expected.at(i).toString);
        } else {
            EXPECT_TRUE(item[u"toString"_s].toString().split(u' ').contains(u"later"_s));
            EXPECT_FALSE(item[u"fromString"_s].toString().split(u' ').contains(u"later"_s));
        }
        if (i == 2) {
            EXPECT_EQ(item[u"to"_s].toString(), done[u"to"_s][u"id"_s].toString()) << "a status by its id";
        }
        EXPECT_EQ(entry[u"author"_s][u"displayName"_s].toString(), me[u"displayName"_s].toString());
        const QDateTime at = QDateTime::fromString(entry[u"created"_s].toString().left(19), u"yyyy-MM-ddTHH:mm:ss"_s);
        EXPECT_GE(at.toSecsSinceEpoch() + 1, start.toSecsSinceEpoch()) << entry[u"created"_s].toString().toStdString();
    }

    if (cloud()) {
        const QJsonObject page = send("GET", api() + u"/issue/"_s + key + u"/changelog?startAt=0&maxResults=2"_s).json();
        EXPECT_EQ(page[u"total"_s].toInt(), all.size());
        EXPECT_EQ(page[u"values"_s].toArray().size(), std::min<qsizetype>(2, all.size()));
        EXPECT_EQ(page[u"isLast"_s].toBool(), all.size() <= 2);
        const QString last = all.last()[u"id"_s].toString();
        const QJsonObject named = send("POST", api() + u"/issue/"_s + key + u"/changelog/list"_s,
                                       QJsonObject{{u"changelogIds"_s, QJsonArray{last.toLongLong()}}})
                                      .json();
        ASSERT_EQ(named[u"histories"_s].toArray().size(), 1);
        EXPECT_EQ(named[u"histories"_s][0][u"id"_s].toString(), last);
    }
    // The issue page's own read (the history among what it expands) carries the same entries.
    const QJsonObject details =
        send("GET", issue + u"?expand=renderedFields,names,schema,operations,changelog&fields=*all"_s).json();
    EXPECT_EQ(details[u"changelog"_s][u"histories"_s].toArray().size(), all.size());
}

// The picker lists the site's issues with their own summaries: one created in the run among them, one
// deleted gone, the typed text choosing by key or summary, the issue being linked left out.
TEST_P(DemoSiteHistoryTest, theIssuePickerListsTheSitesIssuesAsTheyAre)
{
    const QString created = send("POST", api() + u"/issue"_s,
                                 QJsonObject{{u"fields"_s, QJsonObject{{u"project"_s, QJsonObject{{u"key"_s, project()}}},
                                                                      {u"issuetype"_s, QJsonObject{{u"name"_s, u"Task"_s}}},
                                                                      {u"summary"_s, u"Order the lanyards"_s}}}})
                                .json()[u"key"_s]
                                .toString();
    ASSERT_FALSE(created.isEmpty());
    ASSERT_EQ(send("DELETE", api() + u"/issue/"_s + third()).status, 204);
    const auto picked = [&](const QString &query) {
        QMap<QString, QString> out;
        const QJsonObject body = send("GET", v2() + u"/issue/picker?currentIssueKey="_s + first() +
                                                 u"&showSubTasks=true&query="_s + QString::fromLatin1(QUrl::toPercentEncoding(query)))
                                     .json();
        for (const auto &section : body[u"sections"_s].toArray())
            for (const auto &entry : section[u"issues"_s].toArray())
                out.insert(entry[u"key"_s].toString(), entry[u"summaryText"_s].toString());
        return out;
    };
    const QMap<QString, QString> all = picked(QString());
    EXPECT_EQ(all.value(created), u"Order the lanyards"_s) << "a created issue";
    EXPECT_FALSE(all.contains(third())) << "a deleted issue";
    EXPECT_FALSE(all.contains(first())) << "the issue being linked";
    for (auto it = all.begin(); it != all.end(); ++it)
        EXPECT_EQ(it.value(), send("GET", api() + u"/issue/"_s + it.key()).json()[u"fields"_s][u"summary"_s].toString())
            << it.key().toStdString();
    EXPECT_EQ(picked(u"LANYARD"_s).keys(), QStringList{created}) << "by summary, any case";
    EXPECT_TRUE(picked(created).contains(created)) << "by key";
}

// The service desk's canned responses are answered and searched by title or text.
TEST_P(DemoSiteHistoryTest, cannedResponsesAreSearchedByTheTypedText)
{
    const QString url = site.url() + u"/rest/servicedesk/canned-responses/1/search/"_s + project() + u"?query="_s;
    const QJsonObject all = send("GET", url + u"null"_s).json();
    ASSERT_GE(all[u"cannedResponses"_s].toArray().size(), 2);
    const QJsonArray vpn = send("GET", url + u"vpn"_s).json()[u"cannedResponses"_s].toArray();
    ASSERT_EQ(vpn.size(), 1);
    EXPECT_TRUE(vpn.at(0)[u"content"_s][u"text"_s].toString().contains(u"VPN"_s));
    EXPECT_TRUE(send("GET", url + u"nothing-like-it"_s).json()[u"cannedResponses"_s].toArray().isEmpty());
}

// A switch naming a query fails only the calls with those parameters: the history read fails while the
// issue page's read of the same path answers.
TEST_P(DemoSiteHistoryTest, aSwitchWithAQueryFailsOnlyTheCallsCarryingIt)
{
    const QString path = u"/rest/api/2/issue/"_s + first();
    site.addFailures(DemoSite::failuresFrom(u"GET "_s + path + u"?expand=changelog=503:History is down"_s));
    const Answer history = send("GET", site.url() + path + u"?expand=changelog&updateHistory=true"_s);
    EXPECT_EQ(history.status, 503);
    EXPECT_EQ(history.json()[u"errorMessages"_s][0].toString(), u"History is down"_s);
    EXPECT_EQ(send("GET", site.url() + path).status, 200);
    EXPECT_EQ(send("GET", site.url() + path + u"?expand=renderedFields,names,schema,operations,changelog"_s).status, 200);

    const QList<fake::Route> parsed = DemoSite::failuresFrom(
        u"GET /rest/api/2/issue/DEMO-1?expand=changelog&fields=a,b=404:No: not here\nPOST /rest/api/2/issue?x=1=drop # a comment"_s);
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed.at(0).path, u"/rest/api/2/issue/DEMO-1"_s);
    EXPECT_EQ(parsed.at(0).queryMatch.value(u"expand"_s), u"changelog"_s);
    EXPECT_EQ(parsed.at(0).queryMatch.value(u"fields"_s), u"a,b"_s);
    EXPECT_EQ(parsed.at(0).status, 404);
    EXPECT_TRUE(parsed.at(0).body.contains("No: not here"));
    EXPECT_TRUE(parsed.at(1).drop);
    EXPECT_EQ(parsed.at(1).queryMatch.value(u"x"_s), u"1"_s);
}

// The switch file of a running demo: saving it sets its switches in place of the ones before, an
// unchanged file changes nothing, a malformed one is refused, an empty one clears them.
TEST_P(DemoSiteHistoryTest, theSwitchFileSetsAndClearsSwitchesWhileTheSiteRuns)
{
    QTemporaryDir dir;
    FailureSwitchFile file(dir.filePath(u"switches.txt"_s));
    const QString issue = site.url() + u"/rest/api/2/issue/"_s + first();
    QList<fake::Route> switches;
    QString text;
    const auto apply = [&] {
        if (file.changed(switches, text))
            site.setFailures(switches);
    };

    file.write(u"GET /rest/api/2/issue/"_s + first() + u"=503:Down for maintenance"_s);
    apply();
    EXPECT_EQ(send("GET", issue).status, 503);
    EXPECT_EQ(text, u"GET /rest/api/2/issue/"_s + first() + u"=503:Down for maintenance"_s);
    EXPECT_FALSE(file.changed(switches, text)) << "the same text again";

    file.write(u"GET /rest/api/2/myself=500:Gone"_s);
    apply();
    EXPECT_EQ(send("GET", issue).status, 200) << "the switch removed from the file no longer holds";
    EXPECT_EQ(send("GET", v2() + u"/myself"_s).status, 500);

    file.write(u"GET /rest/api/2/myself=lots"_s);
    EXPECT_THROW(file.changed(switches, text), std::runtime_error);
    EXPECT_EQ(send("GET", v2() + u"/myself"_s).status, 500) << "a malformed file keeps the switches";

    file.write(QString());
    apply();
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(send("GET", v2() + u"/myself"_s).status, 200);
}

// A call the site's state cannot serve gets an answer in Jira's words, and a binary one its bytes: never a
// dropped connection.
TEST_P(DemoSiteHistoryTest, aFaultOfTheSiteIsAnsweredNotDropped)
{
    const QString comments = api() + u"/issue/"_s + first() + u"/comment"_s;
    for (const QString &url : QStringList{comments + u"?startAt=abc"_s, comments + u"?maxResults=x&expand=renderedBody"_s}) {
        const Answer a = send("GET", url);
        ASSERT_TRUE(a.finished) << url.toStdString();
        EXPECT_GE(a.status, 200) << url.toStdString() << " " << a.error;
        if (a.status >= 400) {
            EXPECT_FALSE(a.json()[u"errorMessages"_s].toArray().isEmpty()) << a.body.toStdString();
        }
    }
    // A picture the state serves (an avatar no seed names) is sent as the bytes it is.
    const Answer picture = send("GET", site.url() + u"/rest/api/2/universal_avatar/view/type/project/avatar/1"_s);
    ASSERT_TRUE(picture.finished);
    EXPECT_EQ(picture.status, 200) << picture.error;
    EXPECT_TRUE(picture.body.startsWith("\x89PNG")) << picture.body.left(16).toHex().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteHistoryTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);

} // namespace demo_site_history_test
