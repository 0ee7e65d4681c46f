#include "app/screens/home_screen/bloc/home_page.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHomePage, "orvane.home")

using namespace Qt::Literals::StringLiterals;

namespace orvane::home {

namespace {

QHash<QString, HomePageBuilder::Builder> &table()
{
    static QHash<QString, HomePageBuilder::Builder> builders;
    return builders;
}

const QString kAssignedJql = u"assignee = currentUser() order by created DESC"_s;

} // namespace

QVariantMap HomePage::toMap() const
{
    return {{u"kind"_s, kind}, {u"source"_s, source}, {u"properties"_s, properties}, {u"key"_s, key}};
}

std::optional<HomePage> HomePage::fromMap(const QVariantMap &map)
{
    HomePage page;
    page.kind = map.value(u"kind"_s).toString();
    page.source = map.value(u"source"_s).toUrl();
    page.properties = map.value(u"properties"_s).toMap();
    page.key = map.value(u"key"_s).toString();
    if (page.kind.isEmpty() || page.source.isEmpty())
        return std::nullopt;
    return page;
}

QString HomePageBuilder::issueListKind() { return u"issueList"_s; }
QString HomePageBuilder::productDiscoveryKind() { return u"productDiscovery"_s; }
QString HomePageBuilder::tempoMenuKind() { return u"tempoMenu"_s; }
QString HomePageBuilder::logTempoTimeKind() { return u"logTempoTime"_s; }

void HomePageBuilder::registerKind(const QString &kind, Builder builder) { table().insert(kind, std::move(builder)); }

bool HomePageBuilder::isRegistered(const QString &kind)
{
    return kind == issueListKind() || table().contains(kind);
}

void HomePageBuilder::unregisterKind(const QString &kind) { table().remove(kind); }

std::optional<HomePage> HomePageBuilder::build(const QString &kind, const Values &values)
{
    const auto it = table().constFind(kind);
    if (it == table().constEnd())
        return std::nullopt;
    return (*it)(values);
}

const QStringList &HomePageBuilder::registeredElsewhere()
{
    static const QStringList kinds{u"tempoTimesheets"_s, u"SingleBacklog"_s, u"SingleSchema"_s,   u"ObjectsList"_s,
                                   u"assets"_s,          u"SingleDashboard"_s, u"SingleBoard"_s,  u"projects"_s,
                                   u"filters"_s,         u"boards"_s,          u"dashboards"_s};
    return kinds;
}

HomePage HomePageBuilder::issueList(const QString &title, const QString &jql, const QString &key,
                                    bool skipHomePageSave)
{
    HomePage page;
    page.kind = issueListKind();
    page.source = QUrl(u"qrc:/Orvane/screens/issue_list_screen/view/IssueListScreen.qml"_s);
    page.properties = {{u"title"_s, title}, {u"jql"_s, jql}, {u"skipHomePageSave"_s, skipHomePageSave}};
    page.key = key;
    return page;
}

HomePage HomePageBuilder::fallback() { return issueList(u"assignedToMe"_s, kAssignedJql, kAssignedJql); }

std::optional<HomePage> HomePageBuilder::restore(const Values &values)
{
    const QString &stored = values.homePageSelection;
    QString kind = stored;
    const bool projectOrFilter = stored == u"SingleProject"_s || stored == u"SingleFilter"_s;
    if (projectOrFilter && values.projectTypeKey == u"product_discovery"_s)
        kind = productDiscoveryKind();

    if (kind == productDiscoveryKind() || registeredElsewhere().contains(kind)) {
        if (!table().contains(kind)) {
            qCWarning(lcHomePage).noquote() << u"no page is registered for the home page \""_s + kind +
                                                   u"\""_s;
            return std::nullopt;
        }
        try {
            return *build(kind, values);
        } catch (const std::exception &e) {
            qCWarning(lcHomePage) << "the stored home page could not be restored:" << e.what();
            return std::nullopt;
        }
    }
    if (projectOrFilter)
        return issueList(values.title, values.jql, values.title);
    return issueList(stored, values.jql, values.jql);
}

} // namespace orvane::home
