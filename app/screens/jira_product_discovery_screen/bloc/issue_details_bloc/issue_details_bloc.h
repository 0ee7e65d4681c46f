#pragma once

// The idea details panel of a Product Discovery page: opened from a card (or
// from a card's insights count, on the insights tab), it shows the idea's type,
// key and watchers, its summary, and one of five tabs: the overview (the
// description and the card's fields in three sections), comments, insights,
// delivery and history. Each opening loads the idea's details, history,
// insights, watchers and delivery data once, all at once; a later opening of
// another idea replaces the panel, one of the same idea does nothing.
//
// The panel belongs to its bloc (one per page), and the screen draws it.

#include "app/network/jira_product_discovery_responses/jpd_history_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_details_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"
#include "app/network/jira_product_discovery_responses/polaris_delivery_data.h"
#include "app/network/responses/watchers.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane::jpd_screen {

class JiraProductDiscoveryBloc;

// The card's entries in the three overview sections, copied with the details
// flag and without the idea key, in the card's order: pinned (in the idea
// view, not the summary), in this view (shown in the view, not pinned, not the
// summary), available (neither, not the issue type).
struct JpdDetailsFieldViews {
    QList<JpdFieldEntry> pinned;
    QList<JpdFieldEntry> inView;
    QList<JpdFieldEntry> available;
};
// A field of the current view (`viewFields`) that the idea holds no value of
// (its key, a formula the site did not send) is listed in this view too, with
// no value, the key with the idea's key: the section names every field of the view.
JpdDetailsFieldViews detailsFieldViews(const QList<ProjectField> &ideaViewFields, const JpdCard &card,
                                       const QList<ProjectField> &viewFields = {});

// Whether the account watches: a watcher's `self` holds "accountId=" followed
// by exactly the account id.
bool isWatchingIdea(const QList<responses::watchers::Watcher> &watchers, const QString &accountId);

// Where the panel stands: 550 wide at the trailing edge on a window whose
// shortest side is over 600 (with a close button), else the window's width
// (with a back arrow). The trailing edge is the left one in right-to-left.
struct JpdDetailsPanelGeometry {
    qreal width = 0;
    qreal x = 0;
    bool backArrow = false;
    bool closeButton = false;
};
JpdDetailsPanelGeometry detailsPanelGeometry(qreal windowWidth, qreal windowHeight, bool rightToLeft);

// The contents of the panel's tab row, in their order.
enum class JpdDetailsTab { Overview = 0, Comments = 1, Insights = 2, Delivery = 3, History = 4 };

class JpdIssueDetails : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the Product Discovery bloc")
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString ideaKey READ ideaKey NOTIFY changed)
    Q_PROPERTY(int contentIndex READ contentIndex WRITE setContentIndex NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString issueTypeIconUrl READ issueTypeIconUrl NOTIFY changed)
    Q_PROPERTY(int watcherCount READ watcherCount NOTIFY changed)
    Q_PROPERTY(bool watched READ watched NOTIFY changed)
    Q_PROPERTY(QVariantList descriptionBlocks READ descriptionBlocks NOTIFY changed)
    Q_PROPERTY(QVariantList pinnedCells READ pinnedCells NOTIFY changed)
    Q_PROPERTY(QVariantList inViewCells READ inViewCells NOTIFY changed)
    Q_PROPERTY(QVariantList availableCells READ availableCells NOTIFY changed)
    Q_PROPERTY(QVariantList comments READ comments NOTIFY changed)
    Q_PROPERTY(QVariantList insights READ insights NOTIFY changed)
    Q_PROPERTY(bool insightsLoaded READ insightsLoaded NOTIFY changed)
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)
    Q_PROPERTY(QVariantList deliveryTickets READ deliveryTickets NOTIFY changed)
    Q_PROPERTY(QVariantList deliverySegments READ deliverySegments NOTIFY changed)
    Q_PROPERTY(QString accountAvatarUrl READ accountAvatarUrl NOTIFY changed)
    // Grows when an inline card's issue arrives.
    Q_PROPERTY(int cardsRevision READ cardsRevision NOTIFY inlineCardsChanged)

public:
    // What the panel reaches outside itself; each member has a working default.
    struct Services {
        std::function<QDateTime()> now;       // the clock of dates and relative times
        std::function<QString()> accountId;   // the current account's id
        std::function<QString()> avatarUrl;   // the current account's picture
        std::function<void()> logOpened;      // the analytics event of an opening
    };

    explicit JpdIssueDetails(JiraProductDiscoveryBloc *bloc, Services services = {});

    // The panel of a bloc, made at its first use.
    static JpdIssueDetails *of(JiraProductDiscoveryBloc *bloc);

    // Opens the panel of the idea (see the top of this file). Completes once the
    // panel is shown and its load has ended, or at once when nothing is done.
    QCoro::Task<> showIssueDetails(QString ideaKey, bool openInsights);
    // The back arrow and the close button.
    Q_INVOKABLE void close();
    // An inline issue card of a description: {state: "loading" | "none" | "ok",
    // key, summary, iconUrl, statusText, foreground, background}. The issue is
    // asked for once per opening and key.
    Q_INVOKABLE QVariantMap inlineCard(const QString &key);
    // {width, x, backArrow, closeButton} of the panel in the window.
    Q_INVOKABLE static QVariantMap geometry(qreal windowWidth, qreal windowHeight, bool rightToLeft);

    bool isOpen() const { return m_open; }
    bool isLoading() const { return m_loading; }
    QString ideaKey() const { return m_ideaKey; }
    int contentIndex() const { return m_contentIndex; }
    void setContentIndex(int index);
    int revision() const { return m_revision; }
    QString summary() const { return m_summary; }
    QString issueTypeIconUrl() const { return m_issueTypeIconUrl; }
    int watcherCount() const { return int(m_watchers.size()); }
    bool watched() const;
    QVariantList descriptionBlocks() const { return m_descriptionBlocks; }
    QVariantList pinnedCells() const { return m_pinnedCells; }
    QVariantList inViewCells() const { return m_inViewCells; }
    QVariantList availableCells() const { return m_availableCells; }
    QVariantList comments() const { return m_comments; }
    QVariantList insights() const { return m_insights; }
    bool insightsLoaded() const { return m_insightsResult.has_value(); }
    QVariantList history() const { return m_history; }
    QVariantList deliveryTickets() const { return m_deliveryTickets; }
    QVariantList deliverySegments() const { return m_deliverySegments; }
    QString accountAvatarUrl() const;
    int cardsRevision() const { return m_cardsRevision; }

    // The loaded results (none until the load has them).
    const std::optional<responses::jpd_issue_details_response::JPDIssueDetailsResponse> &ideaDetails() const
    {
        return m_detailsResult;
    }
    const std::optional<responses::polaris_delivery_data::PolarisDeliveryData> &deliveryData() const
    {
        return m_deliveryData;
    }
    const JpdDetailsFieldViews &fieldViews() const { return m_fieldViews; }

Q_SIGNALS:
    void changed();
    void inlineCardsChanged();

private:
    QCoro::Task<> load(QString ideaKey, qint64 ideaId, qint64 projectId, QString siteAri, quint64 generation);
    QCoro::Task<> loadWatchers(QString ideaKey, quint64 generation);
    QCoro::Task<> loadDelivery(qint64 projectId, qint64 ideaId, quint64 generation);
    QCoro::Task<> loadInlineCard(QString key, quint64 generation);
    void buildLoadedRows();
    void clear();

    QPointer<JiraProductDiscoveryBloc> m_bloc;
    Services m_services;
    quint64 m_generation = 0;
    bool m_open = false;
    bool m_loading = false;
    QString m_ideaKey;
    qint64 m_ideaId = 0;
    int m_contentIndex = 0;
    int m_revision = 0;
    int m_cardsRevision = 0;
    QString m_summary;
    QString m_issueTypeIconUrl;
    JpdDetailsFieldViews m_fieldViews;
    QVariantList m_pinnedCells;
    QVariantList m_inViewCells;
    QVariantList m_availableCells;
    QList<responses::watchers::Watcher> m_watchers;
    std::optional<responses::jpd_issue_details_response::JPDIssueDetailsResponse> m_detailsResult;
    std::optional<responses::jpd_history_response::JPDHistoryResponse> m_historyResult;
    std::optional<responses::jpd_issue_insights::JPDIssueInsights> m_insightsResult;
    std::optional<responses::polaris_delivery_data::PolarisDeliveryData> m_deliveryData;
    QVariantList m_descriptionBlocks;
    QVariantList m_comments;
    QVariantList m_insights;
    QVariantList m_history;
    QVariantList m_deliveryTickets;
    QVariantList m_deliverySegments;
    QHash<QString, QVariantMap> m_inlineCards;
};

// The panel of a page's bloc, for the views.
class JpdIssueDetailsSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *bloc READ bloc WRITE setBloc NOTIFY detailsChanged)
    Q_PROPERTY(orvane::jpd_screen::JpdIssueDetails *details READ details NOTIFY detailsChanged)
public:
    using QObject::QObject;
    QObject *bloc() const;
    void setBloc(QObject *bloc);
    JpdIssueDetails *details() const { return m_details; }
Q_SIGNALS:
    void detailsChanged();

private:
    QPointer<JiraProductDiscoveryBloc> m_bloc;
    QPointer<JpdIssueDetails> m_details;
};

// Registers the idea details flow with the app's flows.
void registerJpdIdeaDetailsFlow();

} // namespace orvane::jpd_screen
