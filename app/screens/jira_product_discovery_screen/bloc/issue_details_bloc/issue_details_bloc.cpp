#include "app/screens/jira_product_discovery_screen/bloc/issue_details_bloc/issue_details_bloc.h"
#include "app/app_util/app_clock.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/extensions/watches/watches_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_side_panels.h"
#include "app/screens/jira_product_discovery_screen/field_widget/description/jpd_description_renderer.h"
#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_details_rows.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_presenter.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;
namespace details = responses::jpd_issue_details_response;

// ---- decisions ----

JpdDetailsFieldViews detailsFieldViews(const QList<ProjectField> &ideaViewFields, const JpdCard &card,
                                       const QList<ProjectField> &viewFields)
{
    const auto inIdeaView = [&](const ProjectField &field) {
        if (!field)
            return false;
        for (const ProjectField &f : ideaViewFields)
            if (f && f->key == field->key)
                return true;
        return false;
    };
    JpdDetailsFieldViews views;
    for (const JpdFieldEntry &entry : card.entries) {
        JpdFieldEntry copy;
        copy.fieldKind = entry.fieldKind;
        copy.value = entry.value;
        copy.field = entry.field;
        copy.isInIdeaDetails = true;
        const bool pinned = inIdeaView(entry.field);
        const bool shown = entry.field && entry.field->isInView;
        if (pinned) {
            if (entry.fieldKind != Kind::summary)
                views.pinned.push_back(copy);
        } else if (shown) {
            if (entry.fieldKind != Kind::summary)
                views.inView.push_back(copy);
        } else if (entry.fieldKind != Kind::issuetype) {
            views.available.push_back(copy);
        }
    }
    const auto onCard = [&](const ProjectField &field) {
        for (const JpdFieldEntry &entry : card.entries)
            if (entry.field && entry.field->key == field->key)
                return true;
        return false;
    };
    for (const ProjectField &field : viewFields) {
        if (!field || !field->key || field->key->isEmpty() || inIdeaView(field) || onCard(field))
            continue;
        JpdFieldEntry entry;
        entry.fieldKind = jpdFieldfromStringToEnum(field->type);
        if (entry.fieldKind == Kind::summary || entry.fieldKind == Kind::issuetype)
            continue;
        entry.field = field;
        entry.isInIdeaDetails = true;
        if (entry.fieldKind == Kind::issuekey && !card.identityKey.isEmpty())
            entry.value = json::JsonValue::fromText(card.identityKey);
        views.inView.push_back(entry);
    }
    return views;
}

bool isWatchingIdea(const QList<responses::watchers::Watcher> &watchers, const QString &accountId)
{
    static const QString marker = u"accountId="_s;
    for (const auto &watcher : watchers) {
        if (!watcher.self)
            continue;
        const QStringList parts = watcher.self->split(marker);
        if (parts.size() >= 2 && parts.at(1) == accountId)
            return true;
    }
    return false;
}

JpdDetailsPanelGeometry detailsPanelGeometry(qreal windowWidth, qreal windowHeight, bool rightToLeft)
{
    JpdDetailsPanelGeometry g;
    const bool wide = qMin(windowWidth, windowHeight) > 600;
    g.width = wide ? qMin<qreal>(550, windowWidth) : windowWidth;
    g.x = rightToLeft ? 0 : windowWidth - g.width;
    g.backArrow = !wide;
    g.closeButton = wide;
    return g;
}

// ---- the panel ----

JpdIssueDetails::JpdIssueDetails(JiraProductDiscoveryBloc *bloc, Services services)
    : QObject(bloc), m_bloc(bloc), m_services(std::move(services))
{
    setObjectName(u"jpdIssueDetails"_s);
    if (!m_services.now)
        m_services.now = [] { return AppClock::now(); };
    if (!m_services.accountId)
        m_services.accountId = [] {
            const auto &user = AppBlocValues::currentUser();
            return user ? user->accountId.value_or(QString()) : QString();
        };
    if (!m_services.avatarUrl)
        m_services.avatarUrl = [] {
            const auto &user = AppBlocValues::currentUser();
            return user ? user->avatarURL.value_or(QString()) : QString();
        };
    if (!m_services.logOpened)
        m_services.logOpened = [] {
            if (auto *analytics = AnalyticsManager::instance())
                analytics->logEvent(AnalyticsEventKey::jpdIdeaDetails);
        };
}

JpdIssueDetails *JpdIssueDetails::of(JiraProductDiscoveryBloc *bloc)
{
    if (!bloc)
        return nullptr;
    if (auto *existing = bloc->findChild<JpdIssueDetails *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new JpdIssueDetails(bloc);
}

bool JpdIssueDetails::watched() const { return isWatchingIdea(m_watchers, m_services.accountId()); }

QString JpdIssueDetails::accountAvatarUrl() const { return m_services.avatarUrl(); }

void JpdIssueDetails::setContentIndex(int index)
{
    if (index < 0 || index > 4 || index == m_contentIndex)
        return;
    m_contentIndex = index;
    Q_EMIT changed();
}

void JpdIssueDetails::clear()
{
    m_watchers.clear();
    m_detailsResult.reset();
    m_historyResult.reset();
    m_insightsResult.reset();
    m_deliveryData.reset();
    m_descriptionBlocks.clear();
    m_comments.clear();
    m_insights.clear();
    m_history.clear();
    m_deliveryTickets.clear();
    m_deliverySegments.clear();
    m_inlineCards.clear();
}

QCoro::Task<> JpdIssueDetails::showIssueDetails(QString ideaKey, bool openInsights)
{
    if (!m_bloc)
        co_return;
    JiraProductDiscoveryBloc &bloc = *m_bloc;
    if (m_open && bloc.openIdeaKey() == ideaKey)
        co_return;
    m_services.logOpened();

    const JpdBoardState &board = bloc.board();
    const auto idea = std::find_if(board.ideas.cbegin(), board.ideas.cend(),
                                   [&](const ideas::JiraProductDiscoveryIssues &i) { return i.key == ideaKey; });
    CardPtr card;
    for (const CardPtr &c : board.shownCards)
        if (c && !c->entries.isEmpty() && c->entries.first().ideaKey == ideaKey) {
            card = c;
            break;
        }
    if (idea == board.ideas.cend() || !card) {
        qCInfo(lcJpd).noquote() << "no idea or card for the details of" << ideaKey;
        co_return;
    }

    // The state of this opening.
    const quint64 generation = ++m_generation;
    clear();
    m_ideaKey = ideaKey;
    m_ideaId = idea->id.value_or(0);
    m_contentIndex = openInsights ? int(JpdDetailsTab::Insights) : int(JpdDetailsTab::Overview);
    m_fieldViews = detailsFieldViews(board.ideaViewFields, *card, board.viewFields);
    m_summary.clear();
    m_issueTypeIconUrl.clear();
    for (const JpdFieldEntry &entry : card->entries) {
        if (entry.fieldKind == Kind::summary && entry.value && entry.value->node().isText())
            m_summary = entry.value->node().toText();
        if (entry.fieldKind == Kind::issuetype && m_issueTypeIconUrl.isEmpty()) {
            JpdFieldEntry icon;
            icon.fieldKind = Kind::issuetype;
            icon.isInIdeaDetails = true;
            icon.value = entry.value;
            m_issueTypeIconUrl = presentFieldEntry(board, icon).value(u"iconUrl"_s).toString();
        }
    }
    const JpdPresentTexts texts;
    const auto cells = [&](const QList<JpdFieldEntry> &entries) {
        QVariantList out;
        for (const JpdFieldEntry &e : entries)
            out.push_back(presentFieldEntry(board, e, texts));
        return out;
    };
    m_pinnedCells = cells(m_fieldViews.pinned);
    m_inViewCells = cells(m_fieldViews.inView);
    m_availableCells = cells(m_fieldViews.available);

    // One panel at a time; the fields, group-by and sort panels close, the filter stays.
    bloc.setIdeaDetails(true, ideaKey);
    if (JpdSidePanels *panels = bloc.panels();
        panels && panels->kind() != JpdSidePanel::None && panels->kind() != JpdSidePanel::Filter)
        panels->close();
    m_open = true;
    m_loading = true;
    ++m_revision;
    Q_EMIT changed();

    auto self = guard(this);
    auto loading = load(ideaKey, m_ideaId, board.projectId.value_or(0), board.siteAri, generation);
    co_await std::move(loading);
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    buildLoadedRows();
    ++m_revision;
    Q_EMIT changed();
}

QCoro::Task<> JpdIssueDetails::load(QString ideaKey, qint64 ideaId, qint64 projectId, QString siteAri,
                                    quint64 generation)
{
    auto self = guard(this);
    const QString id = QString::number(ideaId);
    // Every request starts before the first is awaited, so all five are in flight together.
    auto detailsTask = network::JpdApiCalls::getJPDIssue(ideaKey, projectId);
    auto historyTask = network::JpdApiCalls::getJPDIssueHistory(ideaKey);
    auto insightsTask = network::JpdApiCalls::getIssueInsights(id, siteAri, projectId);
    auto watchersTask = loadWatchers(ideaKey, generation);
    auto deliveryTask = loadDelivery(projectId, ideaId, generation);
    auto detailsResult = co_await std::move(detailsTask);
    auto historyResult = co_await std::move(historyTask);
    auto insightsResult = co_await std::move(insightsTask);
    co_await std::move(watchersTask);
    co_await std::move(deliveryTask);
    if (!self || generation != m_generation)
        co_return;
    m_detailsResult = std::move(detailsResult);
    m_historyResult = std::move(historyResult);
    m_insightsResult = std::move(insightsResult);
}

QCoro::Task<> JpdIssueDetails::loadWatchers(QString ideaKey, quint64 generation)
{
    auto self = guard(this);
    QList<responses::watchers::Watcher> watchers;
    try {
        auto request = network::WatchesApiCalls::fetchWatchers(ideaKey);
        auto result = co_await std::move(request);
        if (result.isRight())
            watchers = result.rightValue().watchers;
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "watchers of the idea:" << e.what();
    }
    if (self && generation == m_generation)
        m_watchers = watchers;
}

QCoro::Task<> JpdIssueDetails::loadDelivery(qint64 projectId, qint64 ideaId, quint64 generation)
{
    auto self = guard(this);
    std::optional<network::ApiResponse> reply;
    try {
        const std::optional<QStringList> ids = QStringList{QString::number(ideaId)};
        auto request = network::JpdApiCalls::getPolarisDeliveryData(projectId, ids);
        reply = co_await std::move(request);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "delivery data of the idea:" << e.what();
    }
    if (!self || generation != m_generation || !reply)
        co_return;
    const auto parsed = json::JsonValue::parse(reply->body);
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        co_return;
    try {
        m_deliveryData = responses::polaris_delivery_data::PolarisDeliveryData::fromJson(parsed.rightValue().node());
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "delivery data could not be read:" << e.what();
    }
}

void JpdIssueDetails::buildLoadedRows()
{
    const QDateTime now = m_services.now();
    const AdfRenderContext adf = currentAdfContext();
    const JpdDetailsRowTexts texts = JpdDetailsRowTexts::localized();
    if (m_detailsResult && m_detailsResult->issue.fields && m_detailsResult->issue.fields->node().isObject())
        m_descriptionBlocks = renderAdfValue(m_detailsResult->issue.fields->node().optValue("description"), adf);

    if (m_detailsResult && m_bloc) {
        const auto &users = m_bloc->board().users;
        const auto &comments = m_detailsResult->issue.meta.comments.comments;
        for (auto it = comments.crbegin(); it != comments.crend(); ++it) {
            std::optional<ideas::JPDUsers> author;
            for (const auto &u : users)
                if (u && it->author && u->accountId == it->author) {
                    author = u;
                    break;
                }
            m_comments.push_back(commentRow(*it, author, now, adf, texts));
        }
        for (const details::JPDIssueLink &link : m_detailsResult->issue.meta.issueLinks.links)
            m_deliveryTickets.push_back(deliveryTicketRow(link, m_detailsResult->issueTypes, m_detailsResult->statuses));
    }
    if (m_historyResult)
        for (const auto &node : m_historyResult->data.viewIssue.history.nodes)
            m_history.push_back(historyRow(node, now, texts));
    if (m_insightsResult && m_insightsResult->data)
        for (const auto &insight : m_insightsResult->data->polarisInsights)
            m_insights.push_back(insightRow(insight, now, adf, texts));

    QList<double> counts{0, 0, 0};
    if (m_deliveryData && m_deliveryData->ideaToProgressAggregation) {
        const auto it = m_deliveryData->ideaToProgressAggregation->constFind(QString::number(m_ideaId));
        if (it != m_deliveryData->ideaToProgressAggregation->cend())
            counts = it.value();
    }
    m_deliverySegments = deliveryProgressSegments(counts);
}

void JpdIssueDetails::close()
{
    if (!m_open)
        return;
    ++m_generation; // a load still running is dropped
    m_open = false;
    m_loading = false;
    if (m_bloc)
        m_bloc->setIdeaDetails(false);
    ++m_revision;
    Q_EMIT changed();
}

QVariantMap JpdIssueDetails::inlineCard(const QString &key)
{
    const auto it = m_inlineCards.constFind(key);
    if (it != m_inlineCards.cend())
        return it.value();
    QVariantMap loading{{u"state"_s, u"loading"_s}, {u"key"_s, key}};
    m_inlineCards.insert(key, loading);
    runDetached(loadInlineCard(key, m_generation), u"an inline issue card"_s);
    return loading;
}

QCoro::Task<> JpdIssueDetails::loadInlineCard(QString key, quint64 generation)
{
    auto self = guard(this);
    std::optional<responses::issue::Issue> issue;
    try {
        auto request = network::JpdApiCalls::getJPDTicket(key);
        issue = co_await std::move(request);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "inline issue card:" << e.what();
    }
    if (!self || generation != m_generation)
        co_return;
    QVariantMap card{{u"state"_s, issue ? u"ok"_s : u"none"_s}, {u"key"_s, key}};
    if (issue) {
        const auto &fields = issue->fields;
        card.insert(u"key"_s, issue->key.value_or(u"issueKey"_s));
        card.insert(u"summary"_s, fields && fields->summary ? *fields->summary : u"summary"_s);
        QString icon = fields && fields->issuetype ? fields->issuetype->iconUrl.value_or(QString()) : QString();
        if (!icon.isEmpty())
            icon = icon.replace(u"medium"_s, u"xxlarge"_s) + u"&format=png"_s;
        card.insert(u"iconUrl"_s, icon);
        const auto &status = fields ? fields->status : std::nullopt;
        const int category = status && status->statusCategory ? int(status->statusCategory->id.value_or(-1)) : -1;
        card.insert(u"statusText"_s, status ? status->name.value_or(QString()).toUpper() : QString());
        card.insert(u"foreground"_s, CommonFunctions::getStatusColorForeground(category));
        card.insert(u"background"_s, CommonFunctions::getStatusColorBackground(category));
    }
    m_inlineCards.insert(key, card);
    ++m_cardsRevision;
    Q_EMIT inlineCardsChanged();
}

QVariantMap JpdIssueDetails::geometry(qreal windowWidth, qreal windowHeight, bool rightToLeft)
{
    const JpdDetailsPanelGeometry g = detailsPanelGeometry(windowWidth, windowHeight, rightToLeft);
    return {{u"width"_s, g.width}, {u"x"_s, g.x}, {u"backArrow"_s, g.backArrow}, {u"closeButton"_s, g.closeButton}};
}

QObject *JpdIssueDetailsSource::bloc() const { return m_bloc; }

void JpdIssueDetailsSource::setBloc(QObject *bloc)
{
    auto *b = qobject_cast<JiraProductDiscoveryBloc *>(bloc);
    if (b == m_bloc)
        return;
    m_bloc = b;
    m_details = JpdIssueDetails::of(b);
    Q_EMIT detailsChanged();
}

// ---- the flow ----

namespace {

QCoro::Task<> ideaDetailsFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request)
{
    QPointer<JpdIssueDetails> panel(JpdIssueDetails::of(&bloc));
    if (!panel)
        co_return;
    auto opening = panel->showIssueDetails(request.ideaKey, request.openInsights);
    co_await std::move(opening);
}

} // namespace

void registerJpdIdeaDetailsFlow() { JpdFlowRegistry::registerFlow(JpdFlow::IdeaDetails, &ideaDetailsFlow); }

} // namespace orvane::jpd_screen

#include "moc_issue_details_bloc.cpp"
