// The Tempo worklogs the demo sites remember, through the timesheet on both
// shapes: a worklog logged from the "+" sheet shows in the week once the week
// is loaded again, an edit from its card comes back as written, and a deleted
// one stays gone after the next load.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/home_steps.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class DemoSiteTempoStateE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        // The desktop flavour offers no Tempo; the branded flavours do.
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    DemoSite &own() { return isCloud() ? cloud : dataCenter; }
    QString worklogsPath() const { return isCloud() ? u"/tempo-api/4/worklogs"_s : u"/rest/tempo-timesheets/4/worklogs"_s; }
    // The week's worklogs as the timesheet reads them.
    QString listPath() const
    {
        return isCloud() ? u"/tempo-api/4/worklogs/user/5b10a2844c20165700ede21g"_s : u"/rest/tempo-timesheets/3/worklogs"_s;
    }
    int requestsTo(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : own().jira().requests())
            n += r.method == method && r.path == path;
        return n;
    }

    // The list card of the shown day whose entry reads `description`, "" when none.
    QString cardReading(const QString &description)
    {
        for (int i = 0; i < 12; ++i) {
            const QString name = u"tempoCard_%1"_s.arg(i);
            QQuickItem *card = app.driver().find(name);
            if (card && card->property("entry").toMap().value(u"description"_s).toString() == description)
                return name;
        }
        return {};
    }
    QVariantMap entryOf(const QString &card)
    {
        QQuickItem *item = app.driver().find(card);
        return item ? item->property("entry").toMap() : QVariantMap();
    }
    // Loads the week again as a person does: "Today", then the week's worklogs are read once more.
    void reloadWeek()
    {
        E2eDriver &d = app.driver();
        const int before = requestsTo(u"GET"_s, listPath());
        d.click(u"tempoToday"_s);
        ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"GET"_s, listPath()) > before; }, 20000));
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"tempoCard_0"_s) != nullptr; }, 20000)) << "the week did not load";
        // The list has settled once its first card keeps its place.
        d.centreOf(u"tempoCard_0"_s);
    }
    // The first worklog card sways once, to show that it can be swiped; the
    // journey goes on once it has come to rest.
    void waitForTheSway()
    {
        E2eDriver &d = app.driver();
        bool swayed = false;
        ASSERT_TRUE(d.waitUntil([&] {
            QQuickItem *first = d.find(u"tempoCard_0"_s);
            if (!first)
                return false;
            if (first->property("entry").toMap().value(u"kind"_s).toString() != u"worklog"_s)
                return true;
            const double sway = first->property("sway").toDouble();
            swayed = swayed || sway != 0;
            return swayed && sway == 0;
        }, 10000)) << "the first card's sway did not come to rest";
    }
    // Swipes a list card to the right (delete) or to the left (edit).
    void swipe(const QString &card, bool right)
    {
        const int step = right ? 20 : -20;
        const QPointF start = app.driver().centreOf(card) - QPointF(step * 3, 0);
        app.driver().drag(start, start + QPointF(step * 12, 0), 12);
    }
    // Empties a text field and types `text` into it.
    void retype(const QString &field, const QString &text)
    {
        E2eDriver &d = app.driver();
        d.typeText(field, QString());
        QTest::keyClick(app.view(), Qt::Key_A, Qt::ControlModifier);
        d.pressKey(Qt::Key_Backspace);
        d.typeText(field, text);
    }
    // Whether a popup (a sheet, also one still sliding out) is in the window.
    bool popupShown()
    {
        for (QQuickItem *top : app.view()->contentItem()->childItems()) {
            if (!top->inherits("QQuickOverlay"))
                continue;
            for (QQuickItem *child : top->childItems())
                if (child->isVisible() && child->inherits("QQuickPopupItem"))
                    return true;
        }
        return false;
    }
    bool formBusy()
    {
        QQuickItem *screen = app.driver().find(u"logTempoTimeScreen"_s);
        QObject *form = screen ? screen->property("form").value<QObject *>() : nullptr;
        return form && form->property("busy").toBool();
    }
    // Leaves the saved form by its back arrow.
    void leaveForm()
    {
        E2eDriver &d = app.driver();
        QQuickItem *screen = d.waitFor(u"logTempoTimeScreen"_s);
        QQuickItem *back = screen->findChild<QQuickItem *>(u"backButton"_s);
        ASSERT_NE(back, nullptr);
        const QPoint at = back->mapRectToScene(QRectF(0, 0, back->width(), back->height())).center().toPoint();
        QTest::mouseClick(app.view(), Qt::LeftButton, Qt::NoModifier, at);
        if (!d.waitGone(u"logTempoTimeScreen"_s, 10000)) {
            d.saveScreenshot(u"tempo_state_form_stays"_s);
            FAIL() << "the saved form did not close";
        }
        d.waitFor(u"tempoListView"_s);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(DemoSiteTempoStateE2eTest, aWorklogLoggedEditedAndDeletedReadsBackSoAfterTheWeekLoadsAgain)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    network::TempoHosts::setCloudApiHost(own().url() + u"/tempo-api"_s);
    network::TempoHosts::setCloudAppHost(own().url() + u"/tempo-app"_s);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    chooseQuickAction(d, u"quickActionsPage_tempoTimesheets"_s);
    d.waitFor(u"tempoListView"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"tempoCard_0"_s) != nullptr; }, 30000)) << "the week did not load";
    waitForTheSway();
    if (HasFatalFailure())
        return;

    // Logged from "+": 2 hours on the first issue.
    const QString key = isCloud() ? u"EX-1"_s : u"DEMO-1"_s;
    const QString written = u"Checked the remembered worklogs"_s;
    d.click(u"tempoAddButton"_s);
    d.click(u"tempoSheetLogTime"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"logTempoTimeForm"_s) != nullptr; }, 30000)) << "the form did not load";
    d.click(u"issuePickerOpen"_s);
    d.waitFor(u"issuePickerRow_"_s + key, 20000);
    d.click(u"issuePickerRow_"_s + key);
    ASSERT_TRUE(d.waitUntil([&] { return !popupShown(); }, 10000)) << "the picker sheet did not close";
    EXPECT_EQ(d.text(u"issuePickerShownKey"_s), key);
    d.typeText(u"logTempoTimeWorked"_s, u"2"_s);
    d.pressKey(Qt::Key_Return);
    d.typeText(u"logTempoTimeDescription"_s, written);
    d.saveScreenshot(u"tempo_state_log_filled"_s);
    d.click(u"pageAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"POST"_s, worklogsPath()) == 1; }, 20000));
    EXPECT_EQ(postedBodies(own(), worklogsPath()).first().value(isCloud() ? "description" : "comment").toString(), written);
    ASSERT_TRUE(d.waitUntil([&] { return !formBusy(); }, 10000));
    leaveForm();

    // The week read again holds it, as written.
    reloadWeek();
    QString card;
    ASSERT_TRUE(d.waitUntil([&] { return !(card = cardReading(written)).isEmpty(); }, 10000))
        << "the logged worklog is not in the week";
    EXPECT_EQ(entryOf(card).value(u"key"_s).toString(), key);
    EXPECT_EQ(entryOf(card).value(u"duration"_s).toString(), u"2h"_s);
    const QString id = entryOf(card).value(u"id"_s).toString();
    d.saveScreenshot(u"tempo_state_logged"_s);

    // Edited from its card: another text and 3 hours.
    const QString edited = u"Checked the remembered worklogs twice"_s;
    swipe(card, false);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"logTempoTimeForm"_s) != nullptr; }, 30000)) << "the edit did not open";
    d.waitFor(u"logTempoTimeDescription"_s);
    retype(u"logTempoTimeDescription"_s, edited);
    retype(u"logTempoTimeWorked"_s, u"3"_s);
    d.pressKey(Qt::Key_Return);
    const QString worklogPath = worklogsPath() + u"/"_s + id + (isCloud() ? u""_s : u"/"_s);
    d.click(u"pageAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"PUT"_s, worklogPath) == 1; }, 20000))
        << "no edit of worklog " << id.toStdString();
    const QJsonObject put = sentBodies(own(), u"PUT"_s, worklogPath).first();
    EXPECT_EQ(put.value(isCloud() ? "description" : "comment").toString(), edited);
    EXPECT_EQ(put.value("timeSpentSeconds").toInt(), 3 * 3600);
    ASSERT_TRUE(d.waitUntil([&] { return !formBusy(); }, 10000));
    leaveForm();
    reloadWeek();
    ASSERT_TRUE(d.waitUntil([&] { return !(card = cardReading(edited)).isEmpty(); }, 10000)) << "the edit did not come back";
    EXPECT_EQ(entryOf(card).value(u"id"_s).toString(), id);
    EXPECT_EQ(entryOf(card).value(u"duration"_s).toString(), u"3h"_s);
    EXPECT_TRUE(cardReading(written).isEmpty());
    d.saveScreenshot(u"tempo_state_edited"_s);

    // Deleted: gone, and still gone once the week is read again.
    swipe(card, true);
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"DELETE"_s, worklogsPath() + u"/"_s + id) == 1; }, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return cardReading(edited).isEmpty(); }, 10000));
    d.waitGone(u"loadingIndicator"_s);
    reloadWeek();
    EXPECT_TRUE(cardReading(edited).isEmpty()) << "the deleted worklog came back";
    d.saveScreenshot(u"tempo_state_deleted"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteTempoStateE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);

namespace {

struct TempoAnswer {
    int status = 0;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

// What the Tempo state answers over REST, in weeks of their own (March 2027) so that the seeds stay out of the
// way: plans and worklogs are listed by worker and dates, a plan moved to another week leaves the first, and on
// Data Center a worklog over several days is one a working day and a move takes it to another issue.
class DemoSiteTempoRestTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    bool cloud() const { return GetParam() == DemoShape::Cloud; }
    static constexpr const char *kMe = "5b10a2844c20165700ede21g";

    TempoAnswer send(const QByteArray &method, const QString &path, const QJsonValue &body = {})
    {
        QNetworkRequest request{QUrl(site.url() + path)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        const QByteArray payload = body.isObject()  ? QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact)
                                   : body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                                                    : QByteArray();
        QNetworkReply *reply = network.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        TempoAnswer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        reply->deleteLater();
        return a;
    }
    static QStringList idsOf(const QJsonArray &items, const char *member)
    {
        QStringList out;
        for (const auto &item : items)
            out << QString::number(item[QLatin1String(member)].toInteger());
        return out;
    }
    QStringList plans(const QString &from, const QString &to)
    {
        if (cloud())
            return idsOf(send("GET", u"/tempo-api/4/plans/user/%1?from=%2&to=%3"_s.arg(QLatin1String(kMe), from, to))
                             .json()[u"results"_s].toArray(), "id");
        return idsOf(send("POST", u"/rest/tempo-planning/1/plan/search"_s,
                          QJsonObject{{u"from"_s, from}, {u"to"_s, to}, {u"worker"_s, QJsonArray{u"JIRAUSER10000"_s}}})
                         .array(), "id");
    }
    QJsonArray worklogs(const QString &from, const QString &to)
    {
        if (cloud())
            return send("GET", u"/tempo-api/4/worklogs/user/%1?from=%2&to=%3"_s.arg(QLatin1String(kMe), from, to))
                .json()[u"results"_s].toArray();
        return send("GET", u"/rest/tempo-timesheets/3/worklogs?username=demo.admin&dateFrom=%1&dateTo=%2"_s.arg(from, to))
            .array();
    }
    // A worklog of 1h on the first issue, by `worker` (the signed-in user when empty), from `day` to `last`.
    TempoAnswer logWork(const QString &day, const QString &worker = {}, const QString &last = {})
    {
        if (cloud())
            return send("POST", u"/tempo-api/4/worklogs"_s,
                        QJsonObject{{u"issueId"_s, u"10100"_s},
                                    {u"authorAccountId"_s, worker.isEmpty() ? QString::fromLatin1(kMe) : worker},
                                    {u"startDate"_s, day}, {u"startTime"_s, u"09:00:00"_s}, {u"timeSpentSeconds"_s, 3600},
                                    {u"description"_s, u"Release review"_s}});
        QJsonObject body{{u"originTaskId"_s, u"10100"_s}, {u"originId"_s, -1},
                         {u"worker"_s, worker.isEmpty() ? u"JIRAUSER10000"_s : worker},
                         {u"started"_s, QString(day + u"T09:00:00.000"_s)}, {u"timeSpentSeconds"_s, 3600},
                         {u"comment"_s, u"Release review"_s}};
        if (!last.isEmpty())
            body.insert(u"endDate"_s, QString(last + u"T00:00:00.000"_s));
        return send("POST", u"/rest/tempo-timesheets/4/worklogs"_s, body);
    }

    QNetworkAccessManager network;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
};

} // namespace

TEST_P(DemoSiteTempoRestTest, plansAndWorklogsAreListedByWorkerAndDatesAndFollowTheirEdits)
{
    const QString week1 = u"2027-03-01"_s, sunday1 = u"2027-03-07"_s, week2 = u"2027-03-08"_s, sunday2 = u"2027-03-14"_s;

    // A plan: created, moved a week on, deleted (and unknown after).
    const QString plansPath = cloud() ? u"/tempo-api/4/plans"_s : u"/rest/tempo-planning/1/plan"_s;
    QJsonObject plan = cloud() ? QJsonObject{{u"assigneeId"_s, QString::fromLatin1(kMe)}, {u"assigneeType"_s, u"USER"_s},
                                             {u"planItemId"_s, u"10100"_s}, {u"planItemType"_s, u"ISSUE"_s},
                                             {u"plannedSecondsPerDay"_s, 7200}, {u"startDate"_s, u"2027-03-02"_s},
                                             {u"endDate"_s, u"2027-03-03"_s}, {u"description"_s, u"Release"_s}}
                               : QJsonObject{{u"assigneeKey"_s, u"JIRAUSER10000"_s}, {u"planItemId"_s, u"10100"_s},
                                             {u"planItemType"_s, u"ISSUE"_s}, {u"secondsPerDay"_s, 7200},
                                             {u"start"_s, u"2027-03-02"_s}, {u"end"_s, u"2027-03-03"_s},
                                             {u"description"_s, u"Release"_s}};
    const TempoAnswer made = send("POST", plansPath, plan);
    ASSERT_EQ(made.status, 200) << made.body.toStdString();
    const QString planId = QString::number(made.json()[u"id"_s].toInteger());
    EXPECT_EQ(plans(week1, sunday1), QStringList{planId});
    EXPECT_EQ(plans(u"2027-03-03"_s, u"2027-03-03"_s), QStringList{planId}) << "a day the plan spans";
    EXPECT_TRUE(plans(week2, sunday2).isEmpty());

    plan.insert(cloud() ? u"startDate"_s : u"start"_s, u"2027-03-09"_s);
    plan.insert(cloud() ? u"endDate"_s : u"end"_s, u"2027-03-09"_s);
    if (!cloud())
        plan.insert(u"allocationId"_s, planId.toInt());
    const QString onePlan = cloud() ? QString(plansPath + u"/"_s + planId) : plansPath;
    ASSERT_EQ(send("PUT", onePlan, plan).status, 200);
    EXPECT_TRUE(plans(week1, sunday1).isEmpty());
    EXPECT_EQ(plans(week2, sunday2), QStringList{planId});
    EXPECT_EQ(send("DELETE", plansPath + u"/"_s + planId).status, 204);
    EXPECT_TRUE(plans(week2, sunday2).isEmpty());
    EXPECT_EQ(send("PUT", onePlan, plan).status, 404) << "a deleted plan is no longer there";

    // Worklogs: the signed-in user's in the dates asked for, not another user's.
    const TempoAnswer mine = logWork(u"2027-03-02"_s);
    ASSERT_EQ(mine.status, 200) << mine.body.toStdString();
    ASSERT_EQ(logWork(u"2027-03-02"_s, cloud() ? u"5b10ac8d82e05b22cc7d4ef5"_s : u"JIRAUSER10001"_s).status, 200);
    const QJsonObject written = cloud() ? mine.json() : mine.array().first().toObject();
    const QString worklogId = QString::number(written[u"tempoWorklogId"_s].toInteger());
    EXPECT_EQ(idsOf(worklogs(week1, sunday1), "tempoWorklogId"), QStringList{worklogId});
    EXPECT_TRUE(worklogs(week2, sunday2).isEmpty());
    EXPECT_EQ(send("POST", cloud() ? u"/tempo-api/4/worklogs"_s : u"/rest/tempo-timesheets/4/worklogs"_s,
                   QJsonObject{{cloud() ? u"issueId"_s : u"originTaskId"_s, u"99999"_s}, {u"timeSpentSeconds"_s, 60},
                               {cloud() ? u"startDate"_s : u"started"_s, u"2027-03-02"_s}})
                  .status,
              400)
        << "no such issue";
    if (cloud())
        return;
    // Tempo Server names the worker by the user key; the user's name in its place names no one.
    EXPECT_EQ(logWork(u"2027-03-02"_s, u"demo.admin"_s).status, 400);

    // Data Center: Friday to Monday is a worklog on each working day.
    const TempoAnswer span = logWork(u"2027-03-05"_s, {}, u"2027-03-08"_s);
    ASSERT_EQ(span.status, 200) << span.body.toStdString();
    EXPECT_EQ(span.array().size(), 2);
    EXPECT_EQ(worklogs(u"2027-03-06"_s, u"2027-03-07"_s).size(), 0);
    EXPECT_EQ(worklogs(week2, sunday2).size(), 1);

    // The move to another issue: the list and the worklog's own read name DEMO-3.
    const TempoAnswer moved = send("PUT", u"/rest/tempo-timesheets/4/worklogs/%1/issue/10102"_s.arg(worklogId),
                                   QJsonObject{{u"originTaskId"_s, 10100}, {u"timeSpentSeconds"_s, 3600},
                                               {u"started"_s, u"2027-03-02 09:00:00.000"_s},
                                               {u"worker"_s, u"JIRAUSER10000"_s}});
    ASSERT_EQ(moved.status, 200) << moved.body.toStdString();
    EXPECT_EQ(moved.json()[u"issue"_s][u"key"_s].toString(), u"DEMO-3"_s);
    const QJsonArray listed = worklogs(u"2027-03-02"_s, u"2027-03-02"_s);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()[u"issue"_s][u"key"_s].toString(), u"DEMO-3"_s);
    EXPECT_EQ(listed.first()[u"originTaskId"_s].toInteger(), 10102);
    EXPECT_EQ(send("GET", u"/rest/tempo-timesheets/4/worklogs/"_s + worklogId).json()[u"issue"_s][u"id"_s].toInteger(), 10102);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteTempoRestTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
