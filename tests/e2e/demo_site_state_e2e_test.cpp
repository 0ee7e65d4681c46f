// The demo sites remember what the calls change for as long as they run, and
// give it back through every read of the shape: an issue created gets the
// next key of its project and is found by key, by id and by a search; an edit,
// a transition, a comment, a worklog, a watch, a vote and a link read back as
// written, in REST version 2 (texts) and version 3 (documents) alike; a
// deleted issue is gone. Searches filter and sort by the query and refuse what
// a site refuses; credentials other than the demo ones get the site's 401;
// the error switches make a named call refuse, never answer or drop, or keep
// a write and drop its answer.

#include "app/network/app_service/api_service.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/support/test_support.h"

#include "app/app_util/app_clock.h"
#include "app/app_util/common_functions.h"

#include <QEventLoop>
#include <QJsonArray>
#include <functional>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace demo_site_state_test {

struct StateAnswer {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool finished = false;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

QJsonObject doc(const QString &text)
{
    return QJsonObject{{u"type"_s, u"doc"_s},
                       {u"version"_s, 1},
                       {u"content"_s, QJsonArray{QJsonObject{
                                          {u"type"_s, u"paragraph"_s},
                                          {u"content"_s, QJsonArray{QJsonObject{{u"type"_s, u"text"_s},
                                                                                {u"text"_s, text}}}}}}}};
}

QString docText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    const QJsonObject o = value.toObject();
    if (o.value(u"type"_s).toString() == u"text"_s)
        return o.value(u"text"_s).toString();
    QString out;
    for (const auto &child : o.value(u"content"_s).toArray())
        out += docText(child);
    return out;
}

QStringList keysOf(const StateAnswer &a)
{
    QStringList keys;
    for (const auto &issue : a.json().value(u"issues"_s).toArray())
        keys << issue.toObject().value(u"key"_s).toString();
    return keys;
}

class DemoSiteStateTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    bool cloud() const { return GetParam() == DemoShape::Cloud; }
    QString project() const { return cloud() ? u"ABC"_s : u"DEMO"_s; }
    QString first() const { return cloud() ? u"EX-1"_s : u"DEMO-1"_s; }
    QString other() const { return cloud() ? u"EX-2"_s : u"DEMO-2"_s; }
    // The version the shape reads issues through (Cloud: 3).
    QString api() const { return site.url() + (cloud() ? u"/rest/api/3"_s : u"/rest/api/2"_s); }
    QString v2() const { return site.url() + u"/rest/api/2"_s; }

    StateAnswer send(const QByteArray &method, const QString &url, const QJsonValue &body = {},
                const QString &authorization = {}, int waitMs = 10000)
    {
        QByteArray payload;
        if (body.isObject())
            payload = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
        else if (body.isString())
            payload = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        return sendRaw(method, url, payload, "application/json", authorization, waitMs);
    }

    StateAnswer sendRaw(const QByteArray &method, const QString &url, const QByteArray &payload, const QByteArray &type,
                        const QString &authorization = {}, int waitMs = 10000)
    {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Authorization", (authorization.isEmpty() ? site.authorization() : authorization).toUtf8());
        request.setRawHeader("X-Atlassian-Token", "no-check");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(type));
        QNetworkReply *reply = network.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
        StateAnswer a;
        a.finished = reply->isFinished();
        if (!a.finished)
            reply->abort();
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.error = reply->error();
        a.body = reply->readAll();
        reply->deleteLater();
        return a;
    }

    // A search for the issues' keys and summaries (Cloud's JQL search gives only ids unless asked).
    StateAnswer search(const QString &jql, const QStringList &fields = {u"summary"_s})
    {
        if (cloud()) {
            return send("POST", api() + u"/search/jql"_s,
                        QJsonObject{{u"jql"_s, jql}, {u"fields"_s, QJsonArray::fromStringList(fields)}});
        }
        QUrlQuery q;
        q.addQueryItem(u"jql"_s, QString::fromUtf8(QUrl::toPercentEncoding(jql)));
        q.addQueryItem(u"fields"_s, fields.join(u','));
        return send("GET", api() + u"/search?"_s + q.toString(QUrl::FullyEncoded));
    }

    QString create(const QString &summary, const QString &description)
    {
        const StateAnswer a = send("POST", api() + u"/issue"_s,
                              QJsonObject{{u"fields"_s, QJsonObject{{u"project"_s, QJsonObject{{u"key"_s, project()}}},
                                                                   {u"issuetype"_s, QJsonObject{{u"id"_s, u"10001"_s}}},
                                                                   {u"summary"_s, summary},
                                                                   {u"description"_s, cloud() ? QJsonValue(doc(description))
                                                                                              : QJsonValue(description)}}}});
        EXPECT_EQ(a.status, 201) << a.body.toStdString();
        return a.json().value(u"key"_s).toString();
    }

    // The highest number of a key of the create's project the board, the backlog and the searches show.
    int highestSeedNumber()
    {
        int highest = 0;
        for (const QString &url : QStringList{boardUrl(), backlogUrl(), api() + u"/search/jql"_s, api() + u"/search"_s}) {
            const QByteArray text =
                send(url.endsWith(u"/jql"_s) ? "POST" : "GET", url,
                     url.endsWith(u"/jql"_s) ? QJsonValue(QJsonObject{{u"jql"_s, QString()}, {u"fields"_s, QJsonArray{u"*all"_s}}})
                                             : QJsonValue())
                    .body;
            const QRegularExpression named(u"\\b"_s + project() + u"-(\\d+)"_s);
            for (auto m = named.globalMatch(QString::fromUtf8(text)); m.hasNext();)
                highest = qMax(highest, m.next().captured(1).toInt());
        }
        return highest;
    }
    QString boardUrl() const { return site.url() + u"/rest/greenhopper/1.0/xboard/work/allData.json?rapidViewId=1"_s; }
    QString backlogUrl() const { return site.url() + u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json?rapidViewId=1"_s; }
    // The cards of a board read (under issuesData) or of a backlog read (under issues), by key.
    QHash<QString, QJsonObject> cards(const QString &url)
    {
        const QJsonObject body = send("GET", url).json();
        const QJsonArray list = body.contains(u"issuesData"_s) ? body[u"issuesData"_s][u"issues"_s].toArray()
                                                               : body[u"issues"_s].toArray();
        QHash<QString, QJsonObject> out;
        for (const auto &card : list)
            out.insert(card[u"key"_s].toString(), card.toObject());
        return out;
    }

    QNetworkAccessManager network;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
};

TEST_P(DemoSiteStateTest, aCreatedIssueIsFoundEditedAndDeletedThroughEveryRead)
{
    const int shown = highestSeedNumber();
    const QString key = create(u"Quarterly report"_s, u"First words"_s);
    EXPECT_GT(key.section(u'-', 1).toInt(), shown) << "above every key the site already shows";

    StateAnswer issue = send("GET", api() + u"/issue/"_s + key);
    ASSERT_EQ(issue.status, 200);
    const QString id = issue.json().value(u"id"_s).toString();
    EXPECT_EQ(docText(issue.json()[u"fields"_s][u"description"_s]), u"First words"_s);
    EXPECT_EQ(issue.json()[u"fields"_s][u"status"_s][u"name"_s].toString(), u"To Do"_s);
    EXPECT_EQ(send("GET", api() + u"/issue/"_s + id).json().value(u"key"_s).toString(), key) << "by id";

    EXPECT_TRUE(keysOf(search(u"project = "_s + project())).contains(key));
    EXPECT_EQ(keysOf(search(u"text ~ \"quarterly\""_s)), QStringList{key});
    EXPECT_EQ(keysOf(search(u"key = "_s + key)), QStringList{key});

    // An edit through version 2 (a text) reads back through both versions.
    ASSERT_EQ(send("PUT", v2() + u"/issue/"_s + key,
                   QJsonObject{{u"fields"_s, QJsonObject{{u"description"_s, u"Second words"_s}}}})
                  .status,
              204);
    const QJsonValue v2Description = send("GET", v2() + u"/issue/"_s + key).json()[u"fields"_s][u"description"_s];
    EXPECT_TRUE(v2Description.isString());
    EXPECT_EQ(v2Description.toString(), u"Second words"_s);
    if (cloud()) {
        const QJsonValue v3Description = send("GET", api() + u"/issue/"_s + key).json()[u"fields"_s][u"description"_s];
        EXPECT_EQ(v3Description[u"type"_s].toString(), u"doc"_s);
        EXPECT_EQ(docText(v3Description), u"Second words"_s);
    }
    // A transition changes the status the issue and the search show.
    const QJsonArray transitions = send("GET", api() + u"/issue/"_s + key + u"/transitions"_s)
                                       .json()
                                       .value(u"transitions"_s)
                                       .toArray();
    ASSERT_FALSE(transitions.isEmpty());
    const QJsonObject last = transitions.last().toObject();
    ASSERT_EQ(send("POST", api() + u"/issue/"_s + key + u"/transitions"_s,
                   QJsonObject{{u"transition"_s, QJsonObject{{u"id"_s, last.value(u"id"_s)}}}})
                  .status,
              204);
    const QString status = last[u"to"_s][u"name"_s].toString();
    EXPECT_EQ(send("GET", api() + u"/issue/"_s + key).json()[u"fields"_s][u"status"_s][u"name"_s].toString(), status);
    EXPECT_EQ(keysOf(search(u"project = "_s + project() + u" AND status = \""_s + status + u"\""_s)).count(key), 1);

    EXPECT_EQ(send("DELETE", api() + u"/issue/"_s + key).status, 204);
    EXPECT_EQ(send("GET", api() + u"/issue/"_s + key).status, 404);
    EXPECT_FALSE(keysOf(search(u"project = "_s + project())).contains(key));
    const QString next = create(u"Another"_s, u"x"_s);
    EXPECT_GT(next.section(u'-', 1).toInt(), key.section(u'-', 1).toInt()) << "a deleted issue's key is not given again";
}

TEST_P(DemoSiteStateTest, commentsAndWorklogsReadBackInBothVersions)
{
    const QString comments = api() + u"/issue/"_s + first() + u"/comment"_s;
    const QJsonArray seeded = send("GET", v2() + u"/issue/"_s + first() + u"/comment"_s).json()[u"comments"_s].toArray();
    ASSERT_EQ(seeded.size(), 2);
    for (const auto &c : seeded)
        EXPECT_TRUE(c[u"body"_s].isString()) << "version 2 gives comments as text";

    const StateAnswer added = send("POST", comments,
                              QJsonObject{{u"body"_s, cloud() ? QJsonValue(doc(u"Looks good"_s)) : QJsonValue(u"Looks good"_s)}});
    ASSERT_EQ(added.status, 201) << added.body.toStdString();
    const QString id = added.json().value(u"id"_s).toString();
    ASSERT_EQ(send("PUT", comments + u'/' + id,
                   QJsonObject{{u"body"_s, cloud() ? QJsonValue(doc(u"Looks better"_s)) : QJsonValue(u"Looks better"_s)}})
                  .status,
              200);
    QJsonArray now = send("GET", comments).json()[u"comments"_s].toArray();
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(docText(now.last()[u"body"_s]), u"Looks better"_s);
    EXPECT_EQ(now.last()[u"body"_s].isObject(), cloud()) << "version 3 gives documents";
    EXPECT_EQ(send("GET", v2() + u"/issue/"_s + first() + u"/comment"_s).json()[u"comments"_s][2][u"body"_s].toString(),
              u"Looks better"_s);
    EXPECT_EQ(send("GET", api() + u"/issue/"_s + first()).json()[u"fields"_s][u"comment"_s][u"total"_s].toInt(), 3);
    // A restriction stays through an edit that leaves "visibility" out, and an
    // edit with the visibility that names no group or role lifts it, as on Jira.
    const auto visibilityOf = [&](const QString &commentId) {
        for (const auto &c : send("GET", comments).json()[u"comments"_s].toArray())
            if (c[u"id"_s].toString() == commentId)
                return c.toObject().value(u"visibility"_s);
        return QJsonValue(QJsonValue::Undefined);
    };
    const QJsonObject developers{{u"type"_s, u"role"_s}, {u"value"_s, u"Developers"_s}};
    ASSERT_EQ(send("PUT", comments + u'/' + id, QJsonObject{{u"body"_s, u"Hush"_s}, {u"visibility"_s, developers}}).status, 200);
    EXPECT_EQ(visibilityOf(id).toObject(), developers);
    ASSERT_EQ(send("PUT", comments + u'/' + id, QJsonObject{{u"body"_s, u"Still hush"_s}}).status, 200);
    EXPECT_EQ(visibilityOf(id).toObject(), developers);
    const QJsonObject allUsers{{u"role"_s, u"default"_s}, {u"value"_s, u"All Users"_s}};
    ASSERT_EQ(send("PUT", comments + u'/' + id, QJsonObject{{u"body"_s, u"For all"_s}, {u"visibility"_s, allUsers}}).status, 200);
    EXPECT_TRUE(visibilityOf(id).isUndefined()) << "the restriction is lifted";
    const StateAnswer open = send("POST", comments, QJsonObject{{u"body"_s, u"Open"_s}, {u"visibility"_s, allUsers}});
    ASSERT_EQ(open.status, 201);
    EXPECT_FALSE(open.json().contains(u"visibility"_s)) << "an unrestricted add";
    EXPECT_EQ(send("DELETE", comments + u'/' + open.json().value(u"id"_s).toString()).status, 204);

    EXPECT_EQ(send("DELETE", comments + u'/' + id).status, 204);
    EXPECT_EQ(send("GET", comments).json()[u"total"_s].toInt(), 2);

    const QString worklogs = v2() + u"/issue/"_s + first() + u"/worklog"_s;
    const StateAnswer logged = send("POST", worklogs, QJsonObject{{u"timeSpent"_s, u"1h 30m"_s}, {u"comment"_s, u"Pairing"_s}});
    ASSERT_EQ(logged.status, 201);
    EXPECT_EQ(logged.json().value(u"timeSpentSeconds"_s).toInt(), 5400);
    const QString worklogId = logged.json().value(u"id"_s).toString();
    ASSERT_EQ(send("PUT", worklogs + u'/' + worklogId, QJsonObject{{u"timeSpentSeconds"_s, 7200}}).status, 200);
    const QJsonArray history = send("GET", worklogs).json()[u"worklogs"_s].toArray();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.at(0)[u"timeSpent"_s].toString(), u"2h"_s);
    EXPECT_EQ(send("POST", worklogs, QJsonObject{{u"timeSpent"_s, u"soon"_s}}).status, 400) << "no time spent";
    EXPECT_EQ(send("DELETE", worklogs + u'/' + worklogId).status, 204);
    EXPECT_EQ(send("GET", worklogs).json()[u"total"_s].toInt(), 0);
}

TEST_P(DemoSiteStateTest, watchesVotesAndLinksAreRemembered)
{
    const QString issue = api() + u"/issue/"_s + other();
    const QString me = cloud() ? site.signedInAccount().accountId : site.signedInAccount().username;
    const bool watching = send("GET", issue + u"/watchers"_s).json().value(u"isWatching"_s).toBool();
    if (watching) {
        ASSERT_EQ(send("DELETE", issue + (cloud() ? u"/watchers?accountId="_s : u"/watchers?username="_s) + me).status, 204);
    }
    EXPECT_FALSE(send("GET", issue + u"/watchers"_s).json().value(u"isWatching"_s).toBool());
    ASSERT_EQ(send("POST", issue + u"/watchers"_s, QJsonValue(me)).status, 204);
    EXPECT_TRUE(send("GET", issue + u"/watchers"_s).json().value(u"isWatching"_s).toBool());
    EXPECT_TRUE(send("GET", issue).json()[u"fields"_s][u"watches"_s][u"isWatching"_s].toBool());

    // Votes are written through version 2 and read through both.
    const int votes = send("GET", v2() + u"/issue/"_s + other() + u"/votes"_s).json().value(u"votes"_s).toInt();
    send("DELETE", v2() + u"/issue/"_s + other() + u"/votes"_s);
    ASSERT_EQ(send("POST", v2() + u"/issue/"_s + other() + u"/votes"_s).status, 204);
    const QJsonObject read = send("GET", issue + u"/votes"_s).json();
    EXPECT_TRUE(read.value(u"hasVoted"_s).toBool());
    EXPECT_GE(read.value(u"votes"_s).toInt(), votes);

    const QJsonArray types = send("GET", v2() + u"/issueLinkType"_s).json()[u"issueLinkTypes"_s].toArray();
    ASSERT_FALSE(types.isEmpty());
    const QString type = types.at(0)[u"name"_s].toString();
    ASSERT_EQ(send("POST", v2() + u"/issueLink"_s,
                   QJsonObject{{u"type"_s, QJsonObject{{u"name"_s, type}}},
                               {u"inwardIssue"_s, QJsonObject{{u"key"_s, first()}}},
                               {u"outwardIssue"_s, QJsonObject{{u"key"_s, other()}}}})
                  .status,
              201);
    // The issue sent as inwardIssue is the link's source (see DemoSiteLinksTest for the meaning).
    const QJsonArray links = send("GET", issue).json()[u"fields"_s][u"issuelinks"_s].toArray();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0)[u"inwardIssue"_s][u"key"_s].toString(), first());
    EXPECT_EQ(send("GET", api() + u"/issue/"_s + first()).json()[u"fields"_s][u"issuelinks"_s][0][u"outwardIssue"_s][u"key"_s]
                  .toString(),
              other());
    EXPECT_EQ(send("DELETE", v2() + u"/issueLink/"_s + links.at(0)[u"id"_s].toString()).status, 204);
    EXPECT_TRUE(send("GET", issue).json()[u"fields"_s][u"issuelinks"_s].toArray().isEmpty());
    EXPECT_EQ(send("POST", v2() + u"/issueLink"_s,
                   QJsonObject{{u"type"_s, QJsonObject{{u"name"_s, type}}},
                               {u"inwardIssue"_s, QJsonObject{{u"key"_s, first()}}},
                               {u"outwardIssue"_s, QJsonObject{{u"key"_s, QString(project() + u"-999"_s)}}}})
                  .status,
              404);
}

TEST_P(DemoSiteStateTest, searchesFilterSortAndRefuseAsASiteDoes)
{
    const QStringList all = keysOf(search(QString()));
    ASSERT_GE(all.size(), 3);
    QStringList descending = keysOf(search(u"project = "_s + first().section(u'-', 0, 0) + u" ORDER BY key DESC"_s));
    ASSERT_GE(descending.size(), 2);
    EXPECT_TRUE(descending.first().endsWith(u"-3"_s)) << descending.join(u',').toStdString();
    EXPECT_TRUE(descending.last().endsWith(u"-1"_s));
    EXPECT_EQ(keysOf(search(u"key = "_s + first())), QStringList{first()});
    EXPECT_EQ(keysOf(search(u"issuekey in ("_s + first() + u", "_s + other() + u") ORDER BY key ASC"_s)),
              (QStringList{first(), other()}));
    EXPECT_EQ(keysOf(search(u"assignee = currentUser()"_s)), all) << "the demo's own issues are the signed-in user's";
    const QString someone = cloud() ? u"5b10ac8d82e05b22cc7d4ef5"_s : u"lee.okafor"_s;
    const QString third = first().section(u'-', 0, 0) + u"-3"_s;
    ASSERT_EQ(send("PUT", api() + u"/issue/"_s + third + u"/assignee"_s,
                   QJsonObject{{cloud() ? u"accountId"_s : u"name"_s, someone}})
                  .status,
              204);
    const QString unassigned = create(u"Nobody's yet"_s, u"x"_s);
    const QStringList mine = keysOf(search(u"assignee = currentUser()"_s));
    EXPECT_FALSE(mine.contains(third)) << "given to someone else";
    EXPECT_FALSE(mine.contains(unassigned)) << "created unassigned";
    EXPECT_TRUE(mine.contains(first()));
    const QStringList theirs = keysOf(search(u"assignee = "_s + someone));
    const QStringList others = keysOf(search(u"assignee != "_s + someone + u" OR assignee is EMPTY"_s));
    EXPECT_TRUE(theirs.contains(third));
    EXPECT_FALSE(theirs.contains(first()));
    EXPECT_TRUE(others.contains(first()));
    for (const QString &k : theirs)
        EXPECT_FALSE(others.contains(k)) << k.toStdString();
    const QStringList done = keysOf(search(u"status = Done"_s));
    EXPECT_TRUE(done.contains(third));
    EXPECT_FALSE(done.contains(first()));

    for (const QString &refused : QStringList{u"key = 'notakey'"_s, u"key = "_s + project() + u"-999"_s}) {
        const StateAnswer a = search(refused);
        EXPECT_EQ(a.status, 400) << refused.toStdString();
        EXPECT_FALSE(a.json().value(u"errorMessages"_s).toArray().isEmpty()) << a.body.toStdString();
    }
    EXPECT_EQ(search(u"key = 'notakey'"_s).json()[u"errorMessages"_s][0].toString(),
              u"The issue key 'notakey' for field 'key' is invalid."_s);
    EXPECT_EQ(keysOf(search(u"text ~ 'notakey'"_s)), QStringList{}) << "the list search's fallback is answered";
    const QString request = first().section(u'-', 0, 0) + u"-7"_s;
    EXPECT_EQ(keysOf(search(u"project = "_s + first().section(u'-', 0, 0) +
                            u" AND issuetype = \"Service Request\" ORDER BY created DESC"_s)),
              QStringList{request})
        << "a queue's query finds the service-desk request";
    EXPECT_EQ(keysOf(search(u"key = "_s + request)), QStringList{request});
}

// A search answers the fields it asks for, GET (fields=) and POST (a fields list) alike, from the issues as
// they are: the attachments and comments the issue lists, the time tracking; a field with no value comes as
// a site sends it, an unknown one is left out; *all, *navigable and a minus as a site reads them.
TEST_P(DemoSiteStateTest, aSearchAnswersTheFieldsItAsksFor)
{
    const QString added = send("POST", api() + u"/issue/"_s + first() + u"/comment"_s,
                               QJsonObject{{u"body"_s, cloud() ? QJsonValue(doc(u"Counted"_s)) : QJsonValue(u"Counted"_s)}})
                              .json()[u"id"_s].toString();
    ASSERT_FALSE(added.isEmpty());
    const QJsonObject whole = send("GET", api() + u"/issue/"_s + first()).json()[u"fields"_s].toObject();
    const int comments = send("GET", api() + u"/issue/"_s + first() + u"/comment"_s).json()[u"total"_s].toInt();
    ASSERT_EQ(comments, 3);
    const QString path = api() + (cloud() ? u"/search/jql"_s : u"/search"_s);
    const QString jql = u"key in ("_s + first() + u", "_s + other() + u")"_s;
    struct Case {
        QStringList fields; // none: the search's default
        QStringList present, absent;
    };
    const QStringList counts{u"attachment"_s, u"comment"_s, u"timetracking"_s};
    const QList<Case> cases = {
        {counts + QStringList{u"nosuchfield"_s}, counts, {u"summary"_s, u"nosuchfield"_s}},
        {{u"summary"_s, u"duedate"_s, u"fixVersions"_s}, {u"summary"_s, u"duedate"_s, u"fixVersions"_s}, {u"comment"_s}},
        {{u"*all"_s, u"-comment"_s}, {u"summary"_s, u"description"_s, u"attachment"_s, u"worklog"_s}, {u"comment"_s}},
        {{u"*navigable"_s}, {u"summary"_s, u"status"_s, u"attachment"_s}, {u"comment"_s, u"worklog"_s}},
        {{}, cloud() ? QStringList{} : QStringList{u"summary"_s, u"attachment"_s}, cloud() ? counts : QStringList{u"comment"_s}},
    };
    for (const Case &c : cases) {
        for (const QByteArray method : {"GET", "POST"}) {
            SCOPED_TRACE(method.toStdString() + " fields=" + c.fields.join(u',').toStdString());
            QJsonObject body{{u"jql"_s, jql}};
            QUrlQuery q;
            q.addQueryItem(u"jql"_s, QString::fromUtf8(QUrl::toPercentEncoding(jql)));
            if (!c.fields.isEmpty()) {
                body.insert(u"fields"_s, QJsonArray::fromStringList(c.fields));
                q.addQueryItem(u"fields"_s, c.fields.join(u','));
            }
            const StateAnswer a = method == "GET" ? send("GET", path + u'?' + q.toString(QUrl::FullyEncoded))
                                                  : send("POST", path, body);
            ASSERT_EQ(a.status, 200) << a.body.toStdString();
            const QJsonArray issues = a.json()[u"issues"_s].toArray();
            ASSERT_EQ(issues.size(), 2) << a.body.toStdString();
            for (const auto &entry : issues) {
                const QJsonObject fields = entry[u"fields"_s].toObject();
                for (const QString &f : c.present)
                    EXPECT_TRUE(fields.contains(f)) << f.toStdString();
                for (const QString &f : c.absent)
                    EXPECT_FALSE(fields.contains(f)) << f.toStdString();
                if (cloud() && c.fields.isEmpty()) {
                    EXPECT_EQ(entry.toObject().keys(), QStringList{u"id"_s}) << "Cloud's JQL search gives ids by default";
                }
            }
            QJsonObject mine;
            for (const auto &entry : issues)
                if (entry[u"key"_s].toString() == first())
                    mine = entry[u"fields"_s].toObject();
            if (c.fields.startsWith(u"attachment"_s)) {
                EXPECT_EQ(mine[u"attachment"_s].toArray().size(), whole[u"attachment"_s].toArray().size());
                EXPECT_GE(mine[u"attachment"_s].toArray().size(), 1);
                EXPECT_EQ(mine[u"comment"_s][u"total"_s].toInt(), comments);
                EXPECT_EQ(docText(mine[u"comment"_s][u"comments"_s].toArray().last()[u"body"_s]), u"Counted"_s);
                EXPECT_TRUE(mine[u"timetracking"_s].isObject());
            }
            if (c.fields.contains(u"duedate"_s)) {
                EXPECT_TRUE(mine[u"duedate"_s].isNull()) << "no value: null";
                EXPECT_TRUE(mine[u"fixVersions"_s].isArray());
            }
        }
    }
}

// A query naming a project the site does not hold, or an issue no project of it has, is refused with a
// site's words, every fault named; the site's own projects are searched.
TEST_P(DemoSiteStateTest, unknownProjectsAndKeysAreRefusedInTheSitesWords)
{
    const QString elsewhere = cloud() ? u"DEMO"_s : u"EX"_s; // the other demo's project
    const QString own = first().section(u'-', 0, 0);
    const auto noProject = [](const QString &p) { return u"The value '%1' does not exist for the field 'project'."_s.arg(p); };
    struct Case {
        QString jql;
        QStringList messages; // none: answered
    };
    const QList<Case> cases = {
        {u"project = "_s + elsewhere, {noProject(elsewhere)}},
        {u"project in ("_s + own + u", NOPE) ORDER BY key"_s, {noProject(u"NOPE"_s)}},
        {u"project != NOPE AND key = NOPE-1"_s, {noProject(u"NOPE"_s), u"An issue with key 'NOPE-1' does not exist for field 'key'."_s}},
        {u"key = "_s + elsewhere + u"-1"_s, {u"An issue with key '%1-1' does not exist for field 'key'."_s.arg(elsewhere)}},
        {u"project = "_s + own.toLower(), {}},
        {u"project = "_s + project() + u" OR project = "_s + own, {}},
        {u"project in projectsWhereUserHasPermission(\"Browse projects\")"_s, {}},
    };
    for (const Case &c : cases) {
        const StateAnswer a = search(c.jql);
        SCOPED_TRACE(c.jql.toStdString());
        if (c.messages.isEmpty()) {
            EXPECT_EQ(a.status, 200) << a.body.toStdString();
            EXPECT_FALSE(keysOf(a).isEmpty());
            continue;
        }
        EXPECT_EQ(a.status, 400);
        QStringList said;
        for (const auto &m : a.json()[u"errorMessages"_s].toArray())
            said << m.toString();
        EXPECT_EQ(said, c.messages) << a.body.toStdString();
    }
}

TEST_P(DemoSiteStateTest, writtenChoicesAreStoredAsTheSiteOffersThem)
{
    const QString key = create(u"Priorities"_s, u"x"_s);
    // What was sent for the priority, and what each version then reads: the offered value it names, or as sent.
    struct Case {
        QJsonObject sent;
        QString id, name;
        bool known;
    };
    const QList<Case> cases = {
        {QJsonObject{{u"id"_s, u"3"_s}}, u"3"_s, u"Medium"_s, true},
        {QJsonObject{{u"name"_s, u"High"_s}}, u"2"_s, u"High"_s, true},
        {QJsonObject{{u"id"_s, u"999"_s}}, u"999"_s, QString(), false},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(send("PUT", api() + u"/issue/"_s + key, QJsonObject{{u"fields"_s, QJsonObject{{u"priority"_s, c.sent}}}})
                      .status,
                  204);
        for (const QString &version : {api(), v2()}) {
            const QJsonValue priority = send("GET", version + u"/issue/"_s + key).json()[u"fields"_s][u"priority"_s];
            EXPECT_EQ(priority[u"id"_s].toString(), c.id) << version.toStdString();
            EXPECT_EQ(priority[u"name"_s].toString(), c.name) << version.toStdString();
            EXPECT_EQ(priority[u"iconUrl"_s].toString().isEmpty(), !c.known) << version.toStdString();
        }
    }
    // A create names it so too.
    const StateAnswer a = send("POST", api() + u"/issue"_s,
                               QJsonObject{{u"fields"_s, QJsonObject{{u"project"_s, QJsonObject{{u"key"_s, project()}}},
                                                                    {u"issuetype"_s, QJsonObject{{u"id"_s, u"10001"_s}}},
                                                                    {u"summary"_s, u"Medium one"_s},
                                                                    {u"priority"_s, QJsonObject{{u"id"_s, u"3"_s}}}}}});
    ASSERT_EQ(a.status, 201);
    const QJsonValue priority = send("GET", api() + u"/issue/"_s + a.json()[u"key"_s].toString()).json()[u"fields"_s][u"priority"_s];
    EXPECT_EQ(priority[u"name"_s].toString(), u"Medium"_s);
    EXPECT_FALSE(priority[u"iconUrl"_s].toString().isEmpty());
}

// A created issue names each field it was given and describes it (expand=names,schema), custom fields
// included, and its estimates, written as "2h", come back with their seconds.
TEST_P(DemoSiteStateTest, aCreatedIssueNamesItsFieldsAndCountsItsEstimates)
{
    const StateAnswer a = send("POST", api() + u"/issue"_s,
                               QJsonObject{{u"fields"_s, QJsonObject{{u"project"_s, QJsonObject{{u"key"_s, project()}}},
                                                                    {u"issuetype"_s, QJsonObject{{u"id"_s, u"10001"_s}}},
                                                                    {u"summary"_s, u"Estimated"_s},
                                                                    {u"customfield_10010"_s, 3.0},
                                                                    {u"timetracking"_s, QJsonObject{{u"originalEstimate"_s, u"2h"_s}}}}}});
    ASSERT_EQ(a.status, 201) << a.body.toStdString();
    const QString key = a.json()[u"key"_s].toString();
    for (const QString &version : {api(), v2()}) {
        SCOPED_TRACE(version.toStdString());
        const QJsonObject issue = send("GET", version + u"/issue/"_s + key + u"?expand=names,schema"_s).json();
        EXPECT_EQ(issue[u"names"_s][u"customfield_10010"_s].toString(), u"Story points"_s);
        EXPECT_EQ(issue[u"schema"_s][u"customfield_10010"_s][u"type"_s].toString(), u"number"_s);
        EXPECT_EQ(issue[u"fields"_s][u"customfield_10010"_s].toDouble(), 3.0);
        const QJsonValue tracking = issue[u"fields"_s][u"timetracking"_s];
        EXPECT_EQ(tracking[u"originalEstimate"_s].toString(), u"2h"_s);
        EXPECT_EQ(tracking[u"originalEstimateSeconds"_s].toInt(), 7200);
        EXPECT_EQ(tracking[u"remainingEstimate"_s].toString(), u"2h"_s);
        EXPECT_EQ(tracking[u"remainingEstimateSeconds"_s].toInt(), 7200);
    }
}

// A filter saved in the run gets the next id and is listed among the favourites and all filters; an edit
// changes it in every list; once deleted it is in none and reads as gone.
TEST_P(DemoSiteStateTest, aSavedFilterIsListedEditedAndDeleted)
{
    const QString filters = site.url() + u"/rest/api/2/filter"_s;
    const auto names = [](const QJsonArray &list) {
        QStringList out;
        for (const QJsonValue &f : list)
            out << f[u"name"_s].toString();
        return out;
    };
    const auto favourites = [&] { return names(send("GET", filters + u"/favourite"_s).array()); };
    const auto everyFilter = [&] {
        return names(send("GET", site.url() + u"/rest/gadget/1.0/pickers/filters"_s).json()[u"filters"_s].toArray());
    };
    const StateAnswer saved = send("POST", filters, QJsonObject{{u"name"_s, u"My open work"_s},
                                                                {u"jql"_s, u"assignee = currentUser()"_s},
                                                                {u"favourite"_s, true}});
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    const QString id = saved.json()[u"id"_s].toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(favourites().contains(u"My open work"_s));
    EXPECT_TRUE(everyFilter().contains(u"My open work"_s));
    EXPECT_EQ(send("GET", filters + u"/"_s + id).json()[u"jql"_s].toString(), u"assignee = currentUser()"_s);

    ASSERT_EQ(send("PUT", filters + u"/"_s + id, QJsonObject{{u"name"_s, u"My work"_s}}).status, 200);
    EXPECT_TRUE(favourites().contains(u"My work"_s));
    EXPECT_TRUE(everyFilter().contains(u"My work"_s));
    EXPECT_FALSE(everyFilter().contains(u"My open work"_s));
    EXPECT_EQ(send("GET", filters + u"/"_s + id).json()[u"name"_s].toString(), u"My work"_s);

    ASSERT_EQ(send("DELETE", filters + u"/"_s + id).status, 204);
    EXPECT_FALSE(favourites().contains(u"My work"_s));
    EXPECT_FALSE(everyFilter().contains(u"My work"_s));
    EXPECT_EQ(send("GET", filters + u"/"_s + id).status, 404);
    EXPECT_EQ(send("POST", filters, QJsonObject{{u"name"_s, u""_s}, {u"jql"_s, u"x"_s}}).status, 400) << "a filter needs a name";
}

// A comment written in wiki markup reads through version 3 as a document with
// the nodes and marks of what the editor writes.
TEST_P(DemoSiteStateTest, wikiMarkupReadsAsADocumentWithItsMarksForVersionThree)
{
    const QString wiki = u"Fix {*}{color:#172b4d}this{color}{*} now\n* first item\n** nested\n\n"
                         u"Run {{make}} [docs|https://example.org/d] {-}old{-} {+}u{+} {_}i{_}\n"
                         u"h2.Plan\n{quote}said{quote}\n{code:python}print(1)\n{code}\n----\n||a||b||\n|1|2|"_s;
    const StateAnswer added = send("POST", v2() + u"/issue/"_s + first() + u"/comment"_s, QJsonObject{{u"body"_s, wiki}});
    ASSERT_EQ(added.status, 201);
    const QString id = added.json()[u"id"_s].toString();
    const QJsonObject doc =
        send("GET", site.url() + u"/rest/api/3/issue/"_s + first() + u"/comment/"_s + id).json()[u"body"_s].toObject();
    ASSERT_EQ(doc[u"type"_s].toString(), u"doc"_s) << QJsonDocument(doc).toJson().toStdString();
    // Each node type with the marks of its texts, in document order.
    QStringList seen;
    std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        QString entry = node[u"type"_s].toString();
        QStringList marks;
        for (const auto &m : node[u"marks"_s].toArray())
            marks << m[u"type"_s].toString();
        if (!marks.isEmpty())
            entry += u'[' + marks.join(u',') + u']';
        if (entry != u"text"_s)
            seen << entry;
        for (const auto &child : node[u"content"_s].toArray())
            walk(child.toObject());
    };
    walk(doc);
    const QStringList expected = {
        u"doc"_s, u"paragraph"_s, u"text[strong,textColor]"_s, u"bulletList"_s, u"listItem"_s, u"paragraph"_s,
        u"bulletList"_s, u"listItem"_s, u"paragraph"_s, u"paragraph"_s, u"text[code]"_s, u"text[link]"_s,
        u"text[strike]"_s, u"text[underline]"_s, u"text[em]"_s, u"heading"_s, u"blockquote"_s, u"paragraph"_s,
        u"codeBlock"_s, u"rule"_s, u"table"_s, u"tableRow"_s, u"tableHeader"_s, u"paragraph"_s, u"tableHeader"_s,
        u"paragraph"_s, u"tableRow"_s, u"tableCell"_s, u"paragraph"_s, u"tableCell"_s, u"paragraph"_s};
    EXPECT_EQ(seen.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

TEST_P(DemoSiteStateTest, wikiMarkupIsRenderedToHtmlForVersionTwo)
{
    const QString comments = v2() + u"/issue/"_s + first() + u"/comment?expand=renderedBody"_s;
    const StateAnswer added =
        send("POST", comments, QJsonObject{{u"body"_s, u"{*}{color:#172b4d}Bold note{color}{*} and <plain>"_s}});
    ASSERT_EQ(added.status, 201);
    // What the site's renderer gives for the marks an editor writes.
    const QList<std::pair<QString, QString>> cases = {
        {u"{*}{color:#172b4d}Bold note{color}{*} and <plain>"_s,
         u"<p><b><font color=\"#172b4d\">Bold note</font></b> and &lt;plain&gt;</p>"_s},
        {u"*b* _i_ +u+ -s- {{a<b}} well-known"_s,
         u"<p><b>b</b> <em>i</em> <ins>u</ins> <del>s</del> <tt>a&lt;b</tt> well-known</p>"_s},
        {u"h2. Plan\nfirst\nsecond\n\nnext"_s, u"<h2>Plan</h2>\n<p>first<br/>\nsecond</p>\n<p>next</p>"_s},
        {u"* one\n** two\n# three"_s,
         u"<ul>\n<li>one\n<ul>\n<li>two\n</li></ul>\n</li></ul>\n<ol>\n<li>three\n</li></ol>"_s},
        {u"- dash\n----"_s, u"<ul class=\"alternate\" type=\"square\">\n<li>dash\n</li></ul>\n<hr />"_s},
        {u"{code}if (a < b){code}"_s,
         u"<div class=\"code panel\" style=\"border-width: 1px;\"><div class=\"codeContent panelContent\">"
         "<pre class=\"code-java\">if (a &lt; b)</pre></div></div>"_s},
        {u"Run {code:java}make\n{code} today"_s,
         u"<p>Run </p>\n<div class=\"code panel\" style=\"border-width: 1px;\"><div class=\"codeContent panelContent\">"
         "<pre class=\"code-java\">make</pre></div></div>\n<p> today</p>"_s},
        {u"{quote}said{quote}"_s, u"<blockquote><p>said</p></blockquote>"_s},
        {u"[Site|https://example.com/?a=1&b=2] [x|javascript:alert(1)]"_s,
         u"<p><a href=\"https://example.com/?a=1&amp;b=2\" class=\"external-link\" rel=\"nofollow\">Site</a> "
         "[x|javascript:alert(1)]</p>"_s},
    };
    const QString id = added.json()[u"id"_s].toString();
    EXPECT_EQ(added.json()[u"renderedBody"_s].toString(), cases.first().second);
    for (const auto &[wiki, html] : cases) {
        ASSERT_EQ(send("PUT", v2() + u"/issue/"_s + first() + u"/comment/"_s + id, QJsonObject{{u"body"_s, wiki}}).status, 200);
        const QJsonArray thread = send("GET", comments).json()[u"comments"_s].toArray();
        EXPECT_EQ(thread.last()[u"renderedBody"_s].toString(), html) << wiki.toStdString();
    }
    const StateAnswer mention = send("PUT", v2() + u"/issue/"_s + first() + u"/comment/"_s + id + u"?expand=renderedBody"_s,
                                     QJsonObject{{u"body"_s, QString(u"[~"_s + demoCredentials().dataCenterUser + u"] look"_s)}});
    if (!cloud()) {
        EXPECT_TRUE(mention.json()[u"renderedBody"_s].toString().contains(u">Dana Mercer</a> look"_s)) << mention.body.toStdString();
    }

    // A description written through version 2 is rendered for the issue's page too.
    ASSERT_EQ(send("PUT", v2() + u"/issue/"_s + first(),
                   QJsonObject{{u"fields"_s, QJsonObject{{u"description"_s, u"h3. Aim\n*soon*"_s}}}})
                  .status,
              204);
    const QString description = send("GET", v2() + u"/issue/"_s + first() + u"?expand=renderedFields"_s)
                                    .json()[u"renderedFields"_s][u"description"_s]
                                    .toString();
    EXPECT_EQ(description, u"<h3>Aim</h3>\n<p><b>soon</b></p>"_s);
}

TEST_P(DemoSiteStateTest, theQuickCreateFormWithoutAProjectBeginsWithTheProjectField)
{
    if (cloud())
        GTEST_SKIP() << "a Data Center form";
    const StateAnswer a = send("GET", site.url() + u"/secure/QuickCreateIssue!default.jspa?decorator=none"_s);
    ASSERT_EQ(a.status, 200);
    const QJsonArray fields = a.json()[u"fields"_s].toArray();
    ASSERT_GE(fields.size(), 3);
    EXPECT_EQ(fields.at(0)[u"id"_s].toString(), u"project"_s);
    EXPECT_EQ(fields.at(0)[u"label"_s].toString(), u"Project"_s);
    EXPECT_EQ(fields.at(1)[u"id"_s].toString(), u"issuetype"_s);
    EXPECT_EQ(fields.at(2)[u"id"_s].toString(), u"summary"_s);
    const QString html = fields.at(0)[u"editHtml"_s].toString();
    EXPECT_TRUE(html.startsWith(u"<div class=\"field-group\"><label for=\"project\">Project"
                                "<span class=\"aui-icon icon-required\">Required</span></label>"_s))
        << html.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(u"id=\"project-options\" data-suggestions=\"([^\"]*)\""_s).match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    QString suggestions = m.captured(1);
    suggestions.replace(u"&quot;"_s, u"\""_s).replace(u"&#x27;"_s, u"'"_s).replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
    const QJsonArray groups = QJsonDocument::fromJson(suggestions.toUtf8()).array();
    ASSERT_EQ(groups.size(), 2) << suggestions.toStdString();
    EXPECT_EQ(groups.at(0)[u"label"_s].toString(), u"Recent Projects"_s);
    EXPECT_EQ(groups.at(1)[u"label"_s].toString(), u"All Projects"_s);
    QStringList all;
    for (const auto &item : groups.at(1)[u"items"_s].toArray())
        all << item[u"label"_s].toString() + u'=' + item[u"value"_s].toString();
    EXPECT_EQ(all, (QStringList{u"Demo Project (DEMO)=10000"_s, u"Operations (OPS)=10001"_s}));
}

TEST_P(DemoSiteStateTest, boardsBacklogsAndSprintsShowWhatWasChanged)
{
    const QString key = create(u"On the board"_s, u"x"_s);
    ASSERT_FALSE(key.isEmpty());
    QHash<QString, QJsonObject> board = cards(boardUrl());
    ASSERT_TRUE(board.contains(key)) << "a created issue of the board's project";
    EXPECT_EQ(board[key][u"summary"_s].toString(), u"On the board"_s);
    EXPECT_TRUE(cards(backlogUrl()).contains(key));
    // The new card's type and priority (ids and icons) are the created issue's,
    // not those of the card it was drawn after.
    const QJsonObject created = send("GET", api() + u"/issue/"_s + key).json()[u"fields"_s].toObject();
    for (const QString &url : {boardUrl(), backlogUrl()}) {
        const QJsonObject card = cards(url)[key];
        for (const auto &[field, prefix] : {std::pair{u"issuetype"_s, u"type"_s}, std::pair{u"priority"_s, u"priority"_s}}) {
            const QJsonObject value = created[field].toObject();
            EXPECT_EQ(card[prefix + u"Id"_s].toString(), value[u"id"_s].toString()) << url.toStdString();
            if (card.contains(prefix + u"Url"_s) || value.contains(u"iconUrl"_s)) {
                EXPECT_EQ(card[prefix + u"Url"_s].toString(), value[u"iconUrl"_s].toString())
                    << url.toStdString() << " " << field.toStdString();
            }
        }
    }

    // A transition moves the card to its new status; an edited summary is on the card.
    const QJsonArray transitions =
        send("GET", api() + u"/issue/"_s + first() + u"/transitions"_s).json()[u"transitions"_s].toArray();
    ASSERT_FALSE(transitions.isEmpty());
    const QJsonObject last = transitions.last().toObject();
    ASSERT_EQ(send("POST", api() + u"/issue/"_s + first() + u"/transitions"_s,
                   QJsonObject{{u"transition"_s, QJsonObject{{u"id"_s, last[u"id"_s]}}}})
                  .status,
              204);
    ASSERT_EQ(send("PUT", api() + u"/issue/"_s + other(),
                   QJsonObject{{u"fields"_s, QJsonObject{{u"summary"_s, u"Renamed"_s}}}})
                  .status,
              204);
    for (const QString &url : {boardUrl(), backlogUrl()}) {
        const QHash<QString, QJsonObject> read = cards(url);
        EXPECT_EQ(read[first()][u"statusId"_s].toString(), last[u"to"_s][u"id"_s].toString()) << url.toStdString();
        EXPECT_EQ(read[other()][u"summary"_s].toString(), u"Renamed"_s) << url.toStdString();
    }
    const QJsonArray sprint = send("GET", site.url() + u"/rest/agile/1.0/sprint/1/issue"_s).json()[u"issues"_s].toArray();
    for (const auto &issue : sprint) {
        if (issue[u"key"_s].toString() == other()) {
            EXPECT_EQ(issue[u"fields"_s][u"summary"_s].toString(), u"Renamed"_s);
        }
    }

    // A deleted issue leaves the board, the backlog, its sprint's list and the sprint's issues.
    const QString gone = board[other()][u"id"_s].toVariant().toString();
    ASSERT_EQ(send("DELETE", api() + u"/issue/"_s + other()).status, 204);
    ASSERT_EQ(send("DELETE", api() + u"/issue/"_s + key).status, 204);
    EXPECT_FALSE(cards(boardUrl()).contains(other()));
    EXPECT_FALSE(cards(boardUrl()).contains(key));
    EXPECT_FALSE(cards(backlogUrl()).contains(other()));
    for (const auto &s : send("GET", backlogUrl()).json()[u"sprints"_s].toArray())
        for (const auto &id : s[u"issuesIds"_s].toArray())
            EXPECT_NE(id.toVariant().toString(), gone);
    for (const auto &issue : send("GET", site.url() + u"/rest/agile/1.0/sprint/1/issue"_s).json()[u"issues"_s].toArray())
        EXPECT_NE(issue[u"key"_s].toString(), other());
}

TEST_P(DemoSiteStateTest, onlyTheDemoCredentialsSignIn)
{
    const DemoCredentials c = demoCredentials();
    const auto basic = [](const QString &user, const QString &secret) {
        return CommonFunctions::buildBasicWithEncodedString(user + u':' + secret);
    };
    const QString myself = v2() + u"/myself"_s;
    QList<QString> accepted, refused;
    if (cloud()) {
        accepted = {basic(c.cloudEmail, c.cloudApiToken)};
        refused = {basic(c.cloudEmail, u"wrong"_s), basic(u"someone@example.com"_s, c.cloudApiToken),
                   u"Bearer "_s + c.cloudApiToken};
    } else {
        accepted = {u"Bearer "_s + c.dataCenterToken, basic(c.dataCenterUser, c.dataCenterPassword),
                    basic(c.dataCenterUser, c.dataCenterToken)};
        refused = {u"Bearer wrong"_s, basic(c.dataCenterUser, u"wrong"_s), basic(u"someone"_s, c.dataCenterPassword)};
    }
    for (const QString &authorization : accepted)
        EXPECT_EQ(send("GET", myself, {}, authorization).status, 200) << authorization.toStdString();
    for (const QString &authorization : refused) {
        const StateAnswer a = send("GET", myself, {}, authorization);
        EXPECT_EQ(a.status, 401) << authorization.toStdString();
        EXPECT_FALSE(a.json().value(u"errorMessages"_s).toArray().isEmpty());
    }
}

TEST_P(DemoSiteStateTest, aBoardsSprintsAreCreatedFilledStartedAndDeleted)
{
    const QString agile = site.url() + u"/rest/greenhopper/1.0/"_s;
    const auto sprints = [&] {
        QMap<QString, QJsonObject> out;
        for (const auto &v : send("GET", agile + u"xboard/plan/backlog/data.json?rapidViewId=1"_s).json()[u"sprints"_s].toArray())
            out.insert(v.toObject().value(u"name"_s).toString(), v.toObject());
        return out;
    };
    const StateAnswer created = send("POST", agile + u"sprint/1"_s, QJsonObject{{u"name"_s, u"Sprint 3"_s}, {u"goal"_s, u"More"_s}});
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    const QString id = QString::number(created.json().value(u"id"_s).toInt());
    EXPECT_EQ(sprints().value(u"Sprint 3"_s).value(u"state"_s).toString(), u"FUTURE"_s);

    // The issue moves from its sprint into the new one, then the new one starts.
    const QJsonObject rank{{u"idOrKeys"_s, QJsonArray{other()}}, {u"addToBacklog"_s, false}, {u"sprintId"_s, id}};
    EXPECT_EQ(send("PUT", agile + u"sprint/rank"_s, rank).status, 204);
    EXPECT_EQ(sprints().value(u"Sprint 3"_s).value(u"issuesIds"_s).toArray(), QJsonArray{10101});
    EXPECT_FALSE(sprints().value(u"Sprint 1"_s).value(u"issuesIds"_s).toArray().contains(10101));
    EXPECT_EQ(send("PUT", agile + u"sprint/"_s + id, QJsonObject{{u"goal"_s, u"Ship it"_s}}).status, 200);
    EXPECT_EQ(send("PUT", agile + u"sprint/"_s + id + u"/start"_s, QJsonObject{}).status, 200);
    EXPECT_EQ(sprints().value(u"Sprint 3"_s).value(u"state"_s).toString(), u"ACTIVE"_s);
    EXPECT_EQ(sprints().value(u"Sprint 3"_s).value(u"goal"_s).toString(), u"Ship it"_s);

    EXPECT_EQ(send("DELETE", agile + u"sprint/"_s + id).status, 204);
    EXPECT_FALSE(sprints().contains(u"Sprint 3"_s));
    EXPECT_EQ(send("DELETE", agile + u"sprint/"_s + id).status, 404);
}

TEST_P(DemoSiteStateTest, theAgileApisSprintsAreTheBacklogsAlsoAfterChanges)
{
    const QString greenhopper = site.url() + u"/rest/greenhopper/1.0/"_s;
    const QString agile = site.url() + u"/rest/agile/1.0/"_s;
    // Both reads side by side: each backlog sprint (name, state, goal, its issues by key) against the agile
    // API's list of the board's sprints, the sprint by id and its issues through both paths.
    const auto compare = [&](const char *when) {
        SCOPED_TRACE(when);
        const QJsonObject backlog = send("GET", backlogUrl()).json();
        QHash<QString, QString> keyOfId;
        for (const auto &card : backlog[u"issues"_s].toArray())
            keyOfId.insert(card[u"id"_s].toVariant().toString(), card[u"key"_s].toString());
        QMap<int, QJsonObject> listed;
        for (const auto &v : send("GET", agile + u"board/1/sprint"_s).json()[u"values"_s].toArray())
            listed.insert(v[u"id"_s].toInt(), v.toObject());
        const QJsonArray sprints = backlog[u"sprints"_s].toArray();
        ASSERT_FALSE(sprints.isEmpty());
        EXPECT_EQ(listed.size(), sprints.size());
        QStringList active;
        for (const auto &v : sprints) {
            const QJsonObject s = v.toObject();
            const QString id = QString::number(s[u"id"_s].toInt());
            SCOPED_TRACE(id.toStdString());
            const QJsonObject one = send("GET", agile + u"sprint/"_s + id).json();
            for (const QJsonObject &read : {listed.value(s[u"id"_s].toInt()), one}) {
                EXPECT_EQ(read[u"name"_s].toString(), s[u"name"_s].toString());
                EXPECT_EQ(read[u"state"_s].toString(), s[u"state"_s].toString().toLower());
                EXPECT_EQ(read[u"goal"_s].toString(), s[u"goal"_s].toString());
            }
            if (s[u"state"_s].toString() == u"ACTIVE"_s)
                active << s[u"name"_s].toString();
            QStringList inBacklog;
            for (const auto &issueId : s[u"issuesIds"_s].toArray())
                inBacklog << keyOfId.value(issueId.toVariant().toString());
            for (const QString &path : QStringList{u"sprint/"_s + id + u"/issue"_s, u"board/1/sprint/"_s + id + u"/issue"_s}) {
                const QJsonObject read = send("GET", agile + path).json();
                QStringList keys;
                for (const auto &issue : read[u"issues"_s].toArray())
                    keys << issue[u"key"_s].toString();
                EXPECT_EQ(keys, inBacklog) << path.toStdString();
                EXPECT_EQ(read[u"total"_s].toInt(), inBacklog.size()) << path.toStdString();
            }
        }
        // The board names the active sprints the backlog names.
        QStringList onBoard;
        for (const auto &v : send("GET", boardUrl()).json()[u"sprintsData"_s][u"sprints"_s].toArray())
            onBoard << v[u"name"_s].toString();
        EXPECT_EQ(onBoard, active);
    };
    compare("as seeded");
    EXPECT_EQ(send("GET", agile + u"sprint/99"_s).status, 404);

    // A new sprint, an issue ranked into it, a goal changed, then the sprint started: both reads follow.
    const StateAnswer created = send("POST", greenhopper + u"sprint/1"_s, QJsonObject{{u"name"_s, u"Sprint 3"_s}});
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    const QString id = QString::number(created.json().value(u"id"_s).toInt());
    ASSERT_EQ(send("PUT", greenhopper + u"sprint/rank"_s,
                   QJsonObject{{u"idOrKeys"_s, QJsonArray{other()}}, {u"addToBacklog"_s, false}, {u"sprintId"_s, id}})
                  .status,
              204);
    ASSERT_EQ(send("PUT", greenhopper + u"sprint/"_s + id, QJsonObject{{u"goal"_s, u"Ship it"_s}}).status, 200);
    compare("after a new sprint took an issue");
    ASSERT_EQ(send("PUT", greenhopper + u"sprint/"_s + id + u"/start"_s, QJsonObject{}).status, 200);
    compare("after it started");
    ASSERT_EQ(send("DELETE", api() + u"/issue/"_s + other()).status, 204);
    compare("after its issue was deleted");
}

TEST_P(DemoSiteStateTest, attachmentsAndEpicChildrenAreRemembered)
{
    const QString issue = api() + u"/issue/"_s + first();
    const QByteArray form = "--b1\r\nContent-Disposition: form-data; name=\"file\"; filename=\"minutes.txt\"\r\n"
                            "Content-Type: text/plain\r\n\r\nfirst line\r\n--b1--\r\n";
    const StateAnswer put = sendRaw("POST", v2() + u"/issue/"_s + first() + u"/attachments"_s, form,
                                    "multipart/form-data; boundary=b1");
    ASSERT_EQ(put.status, 200) << put.body.toStdString();
    const QJsonObject sent = QJsonDocument::fromJson(put.body).array().at(0).toObject();
    EXPECT_EQ(sent.value(u"filename"_s).toString(), u"minutes.txt"_s);
    EXPECT_EQ(sent.value(u"size"_s).toInt(), 10);
    const auto listed = [&] {
        QStringList names;
        for (const auto &a : send("GET", issue).json()[u"fields"_s][u"attachment"_s].toArray())
            names << a.toObject().value(u"filename"_s).toString();
        return names;
    };
    EXPECT_TRUE(listed().contains(u"minutes.txt"_s));
    EXPECT_EQ(send("GET", sent.value(u"content"_s).toString()).body, "first line");
    const QString attachment = v2() + u"/attachment/"_s + sent.value(u"id"_s).toString();
    EXPECT_EQ(send("DELETE", attachment).status, 204);
    EXPECT_FALSE(listed().contains(u"minutes.txt"_s));
    EXPECT_EQ(send("DELETE", attachment).status, 404);

    // An issue moved into an epic carries the epic's key in its epic link until it is moved out.
    const QString epic = cloud() ? u"EX-8"_s : u"DEMO-8"_s;
    const QString epics = site.url() + u"/rest/greenhopper/1.0/epics/"_s;
    const QJsonObject keys{{u"issueKeys"_s, QJsonArray{other()}}};
    EXPECT_EQ(send("PUT", epics + epic + u"/add"_s, keys).status, 204);
    const QString moved = api() + u"/issue/"_s + other();
    EXPECT_EQ(send("GET", moved).json()[u"fields"_s][u"customfield_10014"_s].toString(), epic);
    EXPECT_EQ(send("PUT", epics + u"remove"_s, keys).status, 204);
    EXPECT_TRUE(send("GET", moved).json()[u"fields"_s][u"customfield_10014"_s].isNull());
    EXPECT_EQ(send("PUT", epics + u"NOPE-1/add"_s, keys).status, 400);
}

// The profile page's calls on Data Center: the password confirms a change of name, and a changed
// password is the one that signs in from then on.
TEST(DemoSiteProfileTest, theNameChangesWithThePasswordAndTheNewPasswordSignsIn)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    QNetworkAccessManager network;
    const DemoCredentials c = demoCredentials();
    const auto basic = [](const QString &user, const QString &secret) {
        return CommonFunctions::buildBasicWithEncodedString(user + u':' + secret);
    };
    const auto put = [&](const QString &path, const QJsonObject &body, const QString &authorization) {
        QNetworkRequest request{QUrl(site.url() + path)};
        request.setRawHeader("Authorization", authorization.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        QNetworkReply *reply =
            network.sendCustomRequest(request, path.isEmpty() ? "GET" : "PUT", QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const std::pair<int, QJsonObject> out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                              QJsonDocument::fromJson(reply->readAll()).object()};
        reply->deleteLater();
        return out;
    };
    const QString signIn = basic(c.dataCenterUser, c.dataCenterPassword);
    const auto refused = put(u"/rest/api/2/myself"_s, {{u"displayName"_s, u"Renamed"_s}, {u"password"_s, u"wrong"_s}}, signIn);
    EXPECT_EQ(refused.first, 400);
    EXPECT_FALSE(refused.second[u"errors"_s][u"password"_s].toString().isEmpty());
    const auto renamed =
        put(u"/rest/api/2/myself"_s, {{u"displayName"_s, u"Renamed"_s}, {u"password"_s, c.dataCenterPassword}}, signIn);
    EXPECT_EQ(renamed.first, 200);
    EXPECT_EQ(renamed.second[u"displayName"_s].toString(), u"Renamed"_s);

    const QJsonObject change{{u"password"_s, u"new-secret"_s}, {u"currentPassword"_s, c.dataCenterPassword}};
    EXPECT_EQ(put(u"/rest/api/2/myself/password"_s, QJsonObject{{u"password"_s, u"x"_s}, {u"currentPassword"_s, u"wrong"_s}},
                  signIn).first,
              400);
    EXPECT_EQ(put(u"/rest/api/2/myself/password"_s, change, signIn).first, 204);
    EXPECT_EQ(put(u"/rest/api/2/myself"_s, {{u"password"_s, u"new-secret"_s}}, signIn).first, 401);
    EXPECT_EQ(put(u"/rest/api/2/myself"_s, {{u"password"_s, u"new-secret"_s}}, basic(c.dataCenterUser, u"new-secret"_s)).first,
              200);
}

TEST_P(DemoSiteStateTest, errorSwitchesRefuseHangOrDropANamedCall)
{
    const QString issue = api() + u"/issue/"_s + first();
    site.refuse(u"GET"_s, QUrl(issue).path(), 503, u"Down for maintenance"_s);
    StateAnswer a = send("GET", issue);
    EXPECT_EQ(a.status, 503);
    EXPECT_EQ(a.json()[u"errorMessages"_s][0].toString(), u"Down for maintenance"_s);
    EXPECT_EQ(send("GET", api() + u"/issue/"_s + other()).status, 200) << "other calls answer";

    site.clearFailures();
    site.dropConnection(u"*"_s, QUrl(issue).path());
    a = send("GET", issue);
    EXPECT_TRUE(a.finished);
    EXPECT_NE(a.error, QNetworkReply::NoError);
    EXPECT_EQ(a.status, 0);

    site.clearFailures();
    site.neverAnswer(u"GET"_s, QUrl(issue).path());
    EXPECT_FALSE(send("GET", issue, {}, {}, 1500).finished);

    site.clearFailures();
    EXPECT_EQ(send("GET", issue).status, 200);

    // The site keeps the write, then its answer is lost: one write holds one comment.
    const QString comments = v2() + u"/issue/"_s + first() + u"/comment"_s;
    const qsizetype held = send("GET", comments).json()[u"comments"_s].toArray().size();
    site.storeThenDrop(u"POST"_s, QUrl(comments).path());
    network::RequestOptions write;
    write.method = u"POST"_s;
    write.url = comments;
    write.body = u"{\"body\":\"Kept once\"}"_s;
    write.headers = {{u"Authorization"_s, site.authorization()}};
    const network::SendResult lost = orvane::test::runTask(network::ApiService::send(network::ApiService::sharedClient(), write));
    ASSERT_TRUE(std::holds_alternative<network::ApiFailure>(lost));
    EXPECT_TRUE(std::get<network::ApiFailure>(lost).answerLost);
    site.clearFailures();
    EXPECT_EQ(send("GET", comments).json()[u"comments"_s].toArray().size(), held + 1);

    // A slow site: the write is kept at once, and its answer comes later. A
    // client that stops waiting finds it on the site; one that waits gets
    // the answer.
    site.storeThenWait(u"POST"_s, QUrl(comments).path(), 3);
    EXPECT_FALSE(send("POST", comments, QJsonObject{{u"body"_s, u"Kept at once"_s}}, {}, 800).finished);
    EXPECT_EQ(send("GET", comments).json()[u"comments"_s].toArray().size(), held + 2);
    EXPECT_EQ(send("POST", comments, QJsonObject{{u"body"_s, u"Answered late"_s}}).status, 201);
    site.clearFailures();
    EXPECT_EQ(send("GET", comments).json()[u"comments"_s].toArray().size(), held + 3);

    const QList<fake::Route> parsed = DemoSite::failuresFrom(
        u"GET /rest/api/2/myself=500:Site is down; POST /rest/api/2/issue=timeout;* /x=drop;POST /y=storeThenDrop;"
        "POST /z=storeThenWait:20;PUT /z=storeThenWait"_s);
    ASSERT_EQ(parsed.size(), 6);
    EXPECT_TRUE(parsed.at(3).storeThenDrop);
    EXPECT_FALSE(parsed.at(3).drop);
    EXPECT_EQ(parsed.at(4).storeThenDelayMs, 20000);
    EXPECT_FALSE(parsed.at(4).storeThenDrop);
    EXPECT_EQ(parsed.at(4).delayMs, 0);
    EXPECT_EQ(parsed.at(5).storeThenDelayMs, 30000);
    EXPECT_EQ(parsed.at(0).status, 500);
    EXPECT_TRUE(parsed.at(0).body.contains("Site is down"));
    EXPECT_GT(parsed.at(1).delayMs, 60000);
    EXPECT_TRUE(parsed.at(2).drop);
    EXPECT_EQ(parsed.at(2).method, u"*"_s);
    // What a proxy or a server that is not Jira answers.
    const QList<fake::Route> fronted = DemoSite::failuresFrom(
        u"GET /a=busy:600;GET /b=gatewayTimeout;GET /c=noVersion;GET /d/e?x=1=redirect:http://other.example:8080;"
        "GET /f=redirect:http://other.example/g?h=i"_s);
    ASSERT_EQ(fronted.size(), 5);
    EXPECT_EQ(fronted.at(0).status, 429);
    QDateTime until = QLocale::c().toDateTime(fronted.at(0).headers.value(u"Retry-After"_s), u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
    until.setTimeZone(QTimeZone::utc());
    EXPECT_NEAR(AppClock::nowUtc().secsTo(until), 600, 5) << fronted.at(0).headers.value(u"Retry-After"_s).toStdString();
    EXPECT_EQ(fronted.at(1).status, 504);
    EXPECT_TRUE(fronted.at(1).body.startsWith("<html>"));
    EXPECT_EQ(fronted.at(2).status, 200);
    EXPECT_TRUE(QJsonDocument::fromJson(fronted.at(2).body).object().contains(u"serverTitle"_s));
    EXPECT_FALSE(QJsonDocument::fromJson(fronted.at(2).body).object().contains(u"version"_s));
    EXPECT_EQ(fronted.at(3).status, 302);
    EXPECT_EQ(fronted.at(3).path, u"/d/e"_s);
    EXPECT_EQ(fronted.at(3).headers.value(u"Location"_s), u"http://other.example:8080/d/e"_s) << "an origin keeps the path";
    EXPECT_EQ(fronted.at(4).headers.value(u"Location"_s), u"http://other.example/g?h=i"_s);
    for (const QString &bad : {u"GET /x"_s, u"GET /x=abc"_s, u"/x=500"_s, u"GET x=500"_s, u"GET /x=busy:soon"_s,
                               u"GET /x=redirect:"_s, u"GET /x=redirect:nowhere"_s})
        EXPECT_THROW(DemoSite::failuresFrom(bad), std::runtime_error) << bad.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteStateTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);

} // namespace demo_site_state_test
