#pragma once

// The Submit Timesheet page: the reviewers My Timesheet found for its week,
// the period to submit (the week, or its month when Tempo approves by month),
// an optional comment and the chosen reviewer; Submit sends the timesheet to
// Tempo and reports the outcome in a toast. The page stays open.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane::tempo {

class SubmitTempoTimesheetForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString periodStart READ periodStart NOTIFY changed)
    Q_PROPERTY(QString periodEnd READ periodEnd NOTIFY changed)
    Q_PROPERTY(QVariantList reviewers READ reviewers NOTIFY changed)
    Q_PROPERTY(QString chosenReviewerName READ chosenReviewerName NOTIFY changed)
    Q_PROPERTY(QString comment READ comment NOTIFY changed)

public:
    explicit SubmitTempoTimesheetForm(QObject *parent = nullptr);

    // Runs once when the page opens; on Cloud the reviewers' names are then
    // looked up one after another.
    Q_INVOKABLE void setUp(const QVariantList &reviewers, const QString &from, const QString &to,
                           const QString &approvalPeriod);
    Q_INVOKABLE void chooseReviewer(int index);
    // The first reviewer shown under that name (the list field reports names).
    Q_INVOKABLE void chooseReviewerNamed(const QString &name);
    Q_INVOKABLE void clearReviewer();
    Q_INVOKABLE void setComment(const QString &text);
    Q_INVOKABLE void clearComment();
    Q_INVOKABLE void submit();

    // The request body for the account kind (tests).
    QVariantMap body() const;
    QCoro::Task<> resolveNames();
    QCoro::Task<> send();

    bool loading() const { return m_loading; }
    bool submitting() const { return m_submitting; }
    QString periodStart() const { return m_periodStart; }
    QString periodEnd() const { return m_periodEnd; }
    QVariantList reviewers() const { return m_reviewers; }
    QString chosenReviewerName() const;
    QString comment() const { return m_comment.value_or(QString()); }
    std::optional<QString> chosenReviewerText() const { return m_chosenText; }
    std::optional<QString> commentValue() const { return m_comment; }

Q_SIGNALS:
    void changed();
    // Each toast the page shows.
    void message(const QString &text);

private:
    void toast(const QString &key, const QString &fallback);

    bool m_loading = true;
    bool m_submitting = false;
    QString m_periodStart;
    QString m_periodEnd;
    QVariantList m_reviewers;
    std::optional<QVariantMap> m_chosen;
    std::optional<QString> m_chosenText;
    std::optional<QString> m_comment;
};

} // namespace orvane::tempo
