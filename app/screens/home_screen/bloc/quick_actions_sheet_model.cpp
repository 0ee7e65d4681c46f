#include "app/screens/home_screen/bloc/quick_actions_sheet_model.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/issues/issues_endpoints.h"
#include "app/network/extensions/jql/jql.h"
#include "app/screens/dashboard_web_view/bloc/dashboard_navigation.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_DECLARE_LOGGING_CATEGORY(lcHomePage)

using namespace Qt::Literals::StringLiterals;

namespace orvane::home {

namespace {

constexpr int kRecentRows = 5;

const QString kHeadphones =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"none\" stroke=\"#0fbed6\" "
    "stroke-width=\"2\" d=\"M4 14v-2a8 8 0 0 1 16 0v2\"/><rect x=\"3\" y=\"13\" width=\"4\" height=\"7\" rx=\"1.5\" "
    "fill=\"#0fbed6\"/><rect x=\"17\" y=\"13\" width=\"4\" height=\"7\" rx=\"1.5\" fill=\"#0fbed6\"/></svg>"_s;
const QString kCheckBadge =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><circle cx=\"12\" cy=\"12\" r=\"10\" "
    "fill=\"#0fbed6\"/><path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\" d=\"M7.5 12.3l3 3 6-6.3\"/></svg>"_s;

struct Predefined {
    const char *key;
    const char *fallback;
    const char *event;
    const char *jql;
};
const Predefined kPredefined[] = {
    {"assignedToMe", "Assigned To Me", "assignToMeBottomSheetButton", "assignee = currentUser() order by created DESC"},
    {"reportedByMe", "Reported By Me", "reportedByMeBottomSheetButton", "reporter = currentUser() order by created DESC"},
    {"recentlyViewed", "Recently Viewed", "recentlyViewedByMeBottomSheetButton",
     "issuekey in issueHistory() order by lastViewed DESC"},
    {"watchedByMe", "Watched By Me", "watchedByMeBottomSheetButton", "watcher = currentUser()  order by created DESC"},
};

QuickActionsSheetModel::Row header(const QString &key, const QString &fallback)
{
    QuickActionsSheetModel::Row r;
    r.kind = u"header"_s;
    r.titleKey = key;
    r.fallback = fallback;
    return r;
}

QuickActionsSheetModel::Row gap()
{
    QuickActionsSheetModel::Row r;
    r.kind = u"gap"_s;
    return r;
}

QuickActionsSheetModel::Row dynamicRow(const local_data::RecentlyViewed &item)
{
    QuickActionsSheetModel::Row r;
    r.kind = u"dynamic"_s;
    r.item = item;
    r.name = item.itemName.value_or(QString());
    const QString type = item.itemType.value_or(QString());
    if (type == u"filter"_s) {
        r.iconSvg = u"filtersSVG"_s;
    } else if (type == u"support"_s) {
        r.iconSvg = kHeadphones;
    } else if (type == u"issue"_s) {
        const QString url = item.itemIconURL.value_or(QString());
        if (url.isEmpty())
            r.iconSvg = kCheckBadge;
        else
            r.iconUrl = url;
    } else if (type == u"board"_s) {
        r.iconSvg = u"boardSVG"_s;
    } else if (type == u"project"_s) {
        r.iconSvg = u"projectsSVG"_s;
    } else if (type == u"dashboard"_s) {
        r.iconSvg = u"dashboardSVG"_s;
    } else {
        r.iconSvg = kCheckBadge;
    }
    return r;
}

QString pageIcon(const QString &stored)
{
    if (stored == u"dashboards"_s)
        return u"dashboardSVG"_s;
    if (stored == u"boards"_s)
        return u"boardSVG"_s;
    if (stored == u"projects"_s)
        return u"projectsSVG"_s;
    if (stored == u"filters"_s)
        return u"filtersSVG"_s;
    if (stored == u"assets"_s)
        return u"bottomsheetAssets"_s;
    if (stored == u"tempoTimesheets"_s)
        return u"tempoSVGIcon"_s;
    return QString();
}

bool isCloudAccount()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

QuickActionsSheetModel::QuickActionsSheetModel(QObject *parent) : QAbstractListModel(parent)
{
    m_rows = buildRows({}, {}, displayPages(), isCloudAccount());
}

QuickActionsSheetModel::~QuickActionsSheetModel() = default;

QVariant QuickActionsSheetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case KindRole: return r.kind;
    case TitleKeyRole: return r.titleKey;
    case FallbackRole: return r.fallback;
    case NameRole: return r.name;
    case IconSvgRole: return r.iconSvg;
    case IconTintRole: return r.iconTint;
    case IconUrlRole: return r.iconUrl.isEmpty() ? QString() : CommonFunctions::getImageUrl(r.iconUrl);
    case ComingSoonRole: return r.comingSoon;
    case ItemTypeRole: return r.item.itemType.value_or(QString());
    default: return {};
    }
}

QHash<int, QByteArray> QuickActionsSheetModel::roleNames() const
{
    return {{KindRole, "kind"},         {TitleKeyRole, "titleKey"}, {FallbackRole, "fallback"},
            {NameRole, "name"},         {IconSvgRole, "iconSvg"},   {IconTintRole, "iconTint"},
            {IconUrlRole, "iconUrl"},   {ComingSoonRole, "comingSoon"}, {ItemTypeRole, "itemType"}};
}

QStringList QuickActionsSheetModel::displayPages()
{
    QStringList pages{u"dashboards"_s, u"boards"_s, u"projects"_s, u"filters"_s};
    if (const auto &config = AppBlocValues::activeConfig()) {
        if (config->isAssetsEnabled)
            pages << u"assets"_s;
        if (config->isTempoEnabled)
            pages << u"tempoTimesheets"_s;
    }
    return pages;
}

QList<QuickActionsSheetModel::Row> QuickActionsSheetModel::buildRows(const QList<local_data::RecentlyViewed> &issues,
                                                                     const QList<local_data::RecentlyViewed> &items,
                                                                     const QStringList &pages, bool isCloud)
{
    QList<Row> rows;
    if (!issues.isEmpty()) {
        rows << header(u"recentIssues"_s, u"Recent Issues"_s);
        for (qsizetype i = 0; i < issues.size() && i < kRecentRows; ++i)
            rows << dynamicRow(issues.at(i));
    }
    // The four built-in filters are not things the user viewed: they have a
    // heading of their own, and "Recently Viewed" heads only the boards,
    // filters, projects and dashboards opened lately, when there are any.
    rows << header(u"predefinedFilters"_s, u"Quick Filters"_s) << gap();
    for (const Predefined &p : kPredefined) {
        Row r;
        r.kind = u"predefined"_s;
        r.titleKey = QString::fromLatin1(p.key);
        r.fallback = QString::fromLatin1(p.fallback);
        r.jql = QString::fromLatin1(p.jql);
        rows << r;
    }
    if (!items.isEmpty())
        rows << header(u"viewedRecently"_s, u"Recently Viewed"_s) << gap();
    for (qsizetype i = 0; i < items.size() && i < kRecentRows; ++i)
        rows << dynamicRow(items.at(i));
    rows << header(u"others"_s, u"Others"_s) << gap();
    for (const QString &stored : pages) {
        Row r;
        r.kind = u"static"_s;
        r.titleKey = stored;
        r.fallback = stored;
        r.iconSvg = pageIcon(stored);
        r.iconTint = r.iconSvg.isEmpty() ? QString() : u"LoginScreenMain"_s;
        r.comingSoon = !isCloud && stored == u"assets"_s;
        rows << r;
    }
    return rows;
}

void QuickActionsSheetModel::start()
{
    const auto user = AppBlocValues::currentUserId();
    m_issues.reset();
    m_items.reset();
    if (user) {
        auto &db = AppBlocValues::appDatabase();
        m_issues = db.getAllRecentIssues(*user);
        m_items = db.getAllRecentItems(*user);
        connect(m_issues.get(), &local_data::WatchStreamBase::changed, this, &QuickActionsSheetModel::rebuild);
        connect(m_items.get(), &local_data::WatchStreamBase::changed, this, &QuickActionsSheetModel::rebuild);
    } else {
        m_loading = false;
        Q_EMIT loadingChanged();
    }
    rebuild();
}

void QuickActionsSheetModel::rebuild()
{
    const QList<local_data::RecentlyViewed> none;
    const QList<Row> rows = buildRows(m_issues ? m_issues->latest() : none, m_items ? m_items->latest() : none,
                                      displayPages(), isCloudAccount());
    const bool loading = (m_issues && !m_issues->hasValue()) || (m_items && !m_items->hasValue());
    if (loading != m_loading) {
        m_loading = loading;
        Q_EMIT loadingChanged();
    }
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
    Q_EMIT countChanged();
}

QuickAction QuickActionsSheetModel::actionFor(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return actionForRow(m_rows.at(row), isCloudAccount());
}

QuickAction QuickActionsSheetModel::actionForRow(const Row &row, bool isCloud)
{
    using Kind = QuickAction::Kind;
    QuickAction a;
    if (row.kind == u"predefined"_s) {
        a.kind = Kind::SetHome;
        a.page = HomePageBuilder::issueList(row.titleKey, row.jql, row.jql);
        for (const Predefined &p : kPredefined)
            if (row.titleKey == QLatin1String(p.key))
                a.analyticsEvent = QString::fromLatin1(p.event);
        return a;
    }
    if (row.kind == u"static"_s) {
        const QString &stored = row.titleKey;
        if (stored == u"assets"_s && !isCloud) {
            a.closeSheet = false; // coming soon: the sheet stays
            return a;
        }
        static const QHash<QString, QString> events{
            {u"dashboards"_s, u"dashboardsBottomSheetButton"_s}, {u"boards"_s, u"boardsBottomSheetButton"_s},
            {u"projects"_s, u"projectBottomSheetButton"_s},      {u"filters"_s, u"filterBottomSheetButton"_s},
            {u"assets"_s, u"assetsBottomSheetButton"_s},         {u"tempoTimesheets"_s, u"tempo"_s}};
        if (!events.contains(stored)) {
            a.closeSheet = false;
            return a;
        }
        a.analyticsEvent = events.value(stored);
        // Stored only when its area built the page: a selection no area can
        // restore would fall back at the next start.
        if (const auto page = HomePageBuilder::build(stored)) {
            a.kind = Kind::SetHome;
            a.page = *page;
            a.storeSelection = stored;
        }
        return a;
    }
    if (row.kind != u"dynamic"_s) {
        a.closeSheet = false;
        return a;
    }
    const auto &item = row.item;
    const QString type = item.itemType.value_or(QString());
    const QString keys = item.itemKeys.value_or(QString());
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    if (type == u"filter"_s) {
        // Only a filter id goes into the JQL.
        if (digits.match(keys).hasMatch()) {
            const QString jql = u"filter = "_s + keys;
            a.kind = Kind::SetHome;
            a.page = HomePageBuilder::issueList(row.name, jql, jql);
        }
    } else if (type == u"project"_s) {
        if (item.projectType == u"product_discovery"_s) {
            a.kind = Kind::SetHome;
            a.page = jpd_screen::JpdScreenController::homePage(item.projectID.value_or(0), row.name);
        } else if (keys.startsWith(u"project="_s) && keys.size() > 8) {
            const QString jql = u"project = "_s + network::Jql::quote(keys.mid(8));
            a.kind = Kind::SetHome;
            a.page = HomePageBuilder::issueList(row.name, jql, jql);
        }
    } else if (type == u"jql"_s) {
        a.kind = Kind::SetHome;
        a.page = HomePageBuilder::issueList(item.itemName.value_or(QString()), keys, keys);
    } else if (type == u"issue"_s || type == u"support"_s) {
        if (network::isIssueKeyOrId(keys)) {
            a.kind = Kind::Push;
            a.pushPage = QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
            a.pushProperties = {{u"issue"_s, QVariantMap{{u"key"_s, keys}}}};
        }
    } else if (type == u"board"_s) {
        bool ok = false;
        const qint64 boardId = keys.toLongLong(&ok);
        HomePageBuilder::Values values;
        values.homePageSelection = u"SingleBoard"_s;
        values.boardId = boardId;
        values.title = item.itemName.value_or(QString());
        values.sprintSupportEnabled = item.sprintSupportEnabled.value_or(false);
        if (ok) {
            try {
                if (const auto page = HomePageBuilder::build(u"SingleBoard"_s, values)) {
                    a.kind = Kind::SetHome;
                    a.page = *page;
                }
            } catch (const std::exception &e) {
                qCWarning(lcHomePage) << "the board page could not be built:" << e.what();
            }
        }
    } else if (type == u"dashboard"_s) {
        a.kind = Kind::Browser;
        a.browserUrl = item.itemURL.value_or(QString());
    }
    return a;
}

bool QuickActionsSheetModel::activate(int row)
{
    const QuickAction a = actionFor(row);
    if (!a.closeSheet)
        return false;
    if (!a.analyticsEvent.isEmpty())
        AnalyticsManager::instance()->logEvent(a.analyticsEvent);
    if (!a.storeSelection.isEmpty()) {
        try {
            local_data::SharedPreferenceWrapper::setHomePageSelections(a.storeSelection);
        } catch (const std::exception &e) {
            qCWarning(lcHomePage) << "the home page was not stored:" << e.what();
        }
    }
    switch (a.kind) {
    case QuickAction::Kind::SetHome:
        if (auto *registry = BlocRegistry::instance())
            registry->homeScreenBloc()->add(SetHomeScreen{a.page});
        break;
    case QuickAction::Kind::Push:
        if (auto *navigator = AppNavigator::instance())
            navigator->pushRoute(a.pushPage, a.pushProperties);
        break;
    case QuickAction::Kind::Browser:
        dashboards::DashboardNavigation::navigateToDashboardWebView(a.browserUrl);
        break;
    case QuickAction::Kind::None:
        // A list page whose area is not built.
        if (!a.analyticsEvent.isEmpty())
            CommonFunctions::showToast(localization::AppLocalization::current()->text(
                u"screenNotAvailable"_s, u"This action is not available in this version yet."_s));
        break;
    }
    return true;
}

QUrl QuickActionsSheet::sheetPage() { return QUrl(u"qrc:/Orvane/screens/home_screen/view/QuickActionsSheet.qml"_s); }

QCoro::Task<> QuickActionsSheet::show(QPointer<QObject> context)
{
    Q_UNUSED(context);
    CommonFunctions::DialogOptions options;
    options.dialogMinHeight = 300;
    options.isScrollable = false; // the sheet sizes itself to its rows and scrolls when taller
    const QVariant content(sheetPage());
    const QVariantMap properties;
    const QString title = u"Quick Actions"_s;
    co_await CommonFunctions::showDialogOrBottomsheet(content, properties, title, options);
}

void QuickActionsSheet::wire(HomeScreenBloc *bloc)
{
    QObject::connect(bloc, &HomeScreenBloc::homeBottomSheetRequested, bloc,
                     [](QObject *context) { runDetached(show(context), u"the quick-actions sheet"_s); });
}

} // namespace orvane::home

#include "moc_quick_actions_sheet_model.cpp"
