#pragma once

// The transition chooser of one issue: loads the issue's transitions, lists
// them with their target statuses, and on a choice either performs the
// transition or opens the transition screen. It closes its sheet with the
// new status in the shape of a Jira status.

#include "app/network/app_service/api_types.h"
#include "app/network/responses/transition_destination_response.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class NavigatorRoute;

class TransitionSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CommonFunctions::issueTransition")
    // "loading", "list" or "failed" (an empty list closes the sheet).
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // {transitionName, statusName, background, foreground}, names with no-break spaces.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Why the transitions could not be read, in words (phase "failed").
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
public:
    using Transitions = responses::transition_destination_response::Transitions;

    TransitionSheetModel(qint64 issueId, QString issueKey, std::function<void()> callback, QString projectTypeKey,
                         bool isJpd, QPointer<QQuickItem> issueDetailsScreenContext, QObject *parent = nullptr);

    QString phase() const { return m_phase; }
    QVariantList rows() const { return m_rows; }
    QString failure() const { return m_failure; }

    // The sheet's content item, which the model pops with its result.
    Q_INVOKABLE void attachView(QQuickItem *view);
    Q_INVOKABLE void choose(int index);
    // Reads the transitions again after a failed read.
    Q_INVOKABLE void retry();
    // Closes the sheet without a choice.
    Q_INVOKABLE void dismiss();
    // Handed to the transition screen: runs the caller's callback.
    Q_INVOKABLE void transitionDone();

    void start();
    // The sheet has closed; the model goes once no screen it opened is left.
    void sheetClosed();
    // The sheet closed to make way for the transition screen of a refused
    // transition: the chooser's answer is that screen's, once it is known.
    bool awaitsScreen() const { return m_awaitsScreen; }
    const std::optional<QVariant> &screenAnswer() const { return m_screenAnswer; }

    // The new-status map of a target (without "result" or "value").
    static QVariantMap statusMap(const Transitions &transition, const QString &baseUrl);
    // Blanks become no-break spaces.
    static QString unbreakable(const QString &text);

    // The page opened for transitions that need input; tests point it at their own.
    static QUrl transitionScreen();
    static void setTransitionScreen(QUrl page);

signals:
    void changed();
    // The transition screen opened after a refusal closed (a status map, or nothing).
    void screenAnswered(const QVariant &answer);

private:
    QCoro::Task<> load();
    QCoro::Task<> apply(Transitions transition);
    // Reads the issue's status back after a lost answer: whether it is
    // `statusId`. A failed read throws.
    static QCoro::Task<bool> issueHasStatus(QString issueKey, QString statusId);
    // `refusal`: the site's answer that refused the transition without its
    // screen, whose texts the screen then shows (at the fields it holds).
    QCoro::Task<> openTransitionScreen(Transitions transition, bool refused, bool passResult,
                                       std::optional<network::ApiResponse> refusal = std::nullopt);
    void close(const QVariant &result);
    // Hands the chooser's answer on: through the sheet, or after a refusal to the waiting caller.
    void answer(const QVariant &result);
    void closeLoadingIndicator();
    void releaseWhenDone();

    qint64 m_issueId;
    QString m_issueKey;
    std::function<void()> m_callback;
    QString m_projectTypeKey;
    bool m_isJpd;
    QPointer<QQuickItem> m_issueDetailsContext;

    QString m_phase = QStringLiteral("loading");
    QVariantList m_rows;
    QString m_failure;
    QList<Transitions> m_transitions;
    QPointer<QQuickItem> m_view;
    std::optional<QVariant> m_pendingClose;
    bool m_applying = false;
    bool m_screenOpen = false;
    bool m_sheetClosed = false;
    bool m_awaitsScreen = false;
    std::optional<QVariant> m_screenAnswer;
    // The wait shown while the transition is sent (none otherwise).
    QPointer<NavigatorRoute> m_indicator;
};

} // namespace orvane
