#pragma once

// What the transition and edit form tests share: outcomes that record what
// the forms show, and a signed-in Data Center account on the fake site.

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/screens/transition_screen/bloc/issue_form_changes.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/fake_jira/fake_jira.h"

#include <QJsonDocument>
#include <QMap>

#include <functional>
#include <iterator>

namespace orvane::test {

class RecordingFormOutcomes : public issue_forms::IssueFormOutcomes
{
public:
    QStringList events;
    issue_forms::DialogHandle next = 0;

    issue_forms::DialogHandle showLoading() override
    {
        events << QStringLiteral("loading");
        return ++next;
    }
    // A wait with Cancel: "waiting:<handle>"; its Cancel is kept until it closes.
    issue_forms::DialogHandle showWaiting(std::function<void()> onCancel) override
    {
        events << QStringLiteral("waiting:") + QString::number(++next);
        cancels.insert(next, std::move(onCancel));
        return next;
    }
    void close(issue_forms::DialogHandle h) override
    {
        cancels.remove(h);
        events << QStringLiteral("close:") + QString::number(h);
    }
    // The Cancel of the wait shown last and still open, as a click on it:
    // the wait closes, then its Cancel runs. False when none is open.
    bool pressCancel()
    {
        if (cancels.isEmpty())
            return false;
        const auto last = std::prev(cancels.end());
        const std::function<void()> cancel = last.value();
        cancels.erase(last);
        if (cancel)
            cancel();
        return true;
    }
    bool waitShown() const { return !cancels.isEmpty(); }
    QMap<issue_forms::DialogHandle, std::function<void()>> cancels;
    void showToast(const QString &t) override { events << QStringLiteral("toast:") + t; }
    issue_forms::DialogHandle showAlert(const QString &title, const QString &message) override
    {
        events << QStringLiteral("alert:") + title + QStringLiteral("|") + message;
        return ++next;
    }
    void closePage(const QVariant &result) override
    {
        events << QStringLiteral("closePage:") +
                      QString::fromUtf8(QJsonDocument::fromVariant(result).toJson(QJsonDocument::Compact));
    }
    QStringList starting(const QString &prefix) const
    {
        QStringList out;
        for (const auto &e : events)
            if (e.startsWith(prefix))
                out << e;
        return out;
    }
};

class IssueFormTest : public RestTest
{
protected:
    fake::FakeJira jira;
    std::shared_ptr<RecordingFormOutcomes> outcomes = std::make_shared<RecordingFormOutcomes>();

    void SetUp() override
    {
        RestTest::SetUp();
        auto account = basicAccount(jira.httpUrl());
        account.isCloud = false;
        activate(account);
        auto user = std::make_shared<User>();
        user->baseUrl = jira.httpUrl();
        user->username = QStringLiteral("user");
        user->isCloud = false;
        user->signature = QStringLiteral("Sent from Orvane");
        AppBlocValues::setCurrentUser(user);
    }
    void TearDown() override
    {
        AppBlocValues::setCurrentUser(nullptr);
        RestTest::TearDown();
    }

    // The requests of one method and path, in order.
    QList<fake::RecordedRequest> sent(const QString &method, const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    static QVariant parsed(const QByteArray &body) { return QJsonDocument::fromJson(body).toVariant(); }
};

} // namespace orvane::test
