#pragma once

// What a board card does with the entry chosen in its actions menu, and what
// a click on it opens. planCardAction maps an entry to a plan (an event for the
// card's host, a dialog or page to open, a text to copy, share or launch);
// BoardCardActions carries the plan out through a CardActionNavigator, which
// tests replace.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/network/responses/jira_user.h"
#include "app/screens/board_screen/bloc/board_card_host.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::board {

// The card an action works on.
struct CardActionContext {
    QString issueKey;
    QString issueId;
    QString typeId;
    QString projectId;
    QString summary;
    QString typeUrl;
    bool flagged = false;
    QStringList columnKeys; // the card's column, in display order
    QString baseUrl;        // the current account's

    // From a card map of the cards model (issueKey, issueId, typeId, ...).
    static CardActionContext fromCard(const QVariantMap &card, const QStringList &columnKeys, const QString &baseUrl);
};

struct CardActionPlan {
    enum class Kind {
        Nothing,
        Flag,     // addFlag
        Rank,     // rankAfterKey, rankBeforeKey
        Delete,
        Dialog,   // page, properties; reload after it closes
        Page,     // page, properties
        Assign,
        Attach,
        Share,    // text: the issue link
        Copy,     // text: the key
        Launch,   // text: the issue link
    };
    Kind kind = Kind::Nothing;
    bool addFlag = false;
    QString rankAfterKey;
    QString rankBeforeKey;
    QUrl page;
    QVariantMap properties;
    bool reload = false;
    QString text;
};

CardActionPlan planCardAction(const QString &result, const CardActionContext &card);

// The pages the actions open.
struct CardActionPages {
    static QUrl edit();
    static QUrl create();
    static QUrl watchers();
    static QUrl issueLink();
    static QUrl history();
    static QUrl qrCode();
    static QUrl logWork();
    static QUrl logWorkHistory();
    static QUrl logTempoTime();
    static QUrl planTempoTime();
    static QUrl assigneePicker();
    static QUrl issueDetails();
    static QUrl remoteLink();
};

// How the actions reach the rest of the application.
class CardActionNavigator
{
public:
    virtual ~CardActionNavigator() = default;
    virtual QCoro::Task<QVariant> openDialog(QUrl page, QVariantMap properties);
    virtual void pushPage(const QUrl &page, const QVariantMap &properties);
    virtual bool copy(const QString &text);
    virtual void toast(const QString &text);
    virtual void launch(const QUrl &url);
    virtual void attach(const QString &issueKey);
    // The chosen user, nothing when the picker closed without one.
    virtual QCoro::Task<std::optional<responses::jira_user::JiraUser>> pickAssignee(QString issueKey, QString projectKey);
    // Nothing on success, else the error text. Awaited until the site answers
    // or `wait` is stopped; then what the site holds is told.
    virtual QCoro::Task<std::optional<QString>> assign(responses::jira_user::JiraUser user, QString issueKey,
                                                       std::shared_ptr<lost_answer::WriteWait> wait);
    // The loading indicator (a handle the caller closes).
    virtual quint64 openIndicator();
    // The same shown as cancellable: a wait that lasts 3 s says so and offers
    // Cancel, which closes it and runs `cancelled`.
    virtual quint64 openCancellableIndicator(std::function<void()> cancelled);
    virtual void closeIndicator(quint64 handle);
};

class BoardCardActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The bloc the card sits on (a BoardCardHost).
    Q_PROPERTY(QObject *host READ host WRITE setHost NOTIFY hostChanged)
    // What shows the issue in the second pane: while it holds input the user
    // has not saved (`holdsChanges`), a click on a card asks with the discard
    // dialog before the pane shows the card's issue.
    Q_PROPERTY(QQuickItem *selectionHolder MEMBER m_selectionHolder NOTIFY selectionHolderChanged)
public:
    explicit BoardCardActions(QObject *parent = nullptr);
    ~BoardCardActions() override;

    QObject *host() const { return m_hostObject; }
    void setHost(QObject *host);

    // The menu at a window position for the card; the chosen entry is carried out.
    Q_INVOKABLE void openMenu(QPointF windowPosition, const QVariantMap &card, const QStringList &columnKeys);
    // A click on the card: the second pane on wide windows, else a page.
    Q_INVOKABLE void openIssue(const QString &issueKey, const QString &issueId, bool wide);

    QCoro::Task<> dispatch(QString result, CardActionContext card);

    // Tests put their own navigator in place (null: the application's).
    static void setNavigatorForTests(CardActionNavigator *navigator);

Q_SIGNALS:
    void hostChanged();
    void selectionHolderChanged();

private:
    QCoro::Task<> showAfterAsking(QString issueKey, QString issueId);
    QCoro::Task<> runMenu(QPointF windowPosition, CardActionContext card);
    QCoro::Task<> runDialog(CardActionPlan plan);
    QCoro::Task<> runAssign(CardActionContext card);
    BoardCardHost *boardHost() const;
    static CardActionNavigator &navigator();

    QPointer<QObject> m_hostObject;
    QPointer<QQuickItem> m_selectionHolder;
};

} // namespace orvane::board
