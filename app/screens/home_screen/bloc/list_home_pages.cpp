#include "app/screens/home_screen/bloc/list_home_pages.h"

#include "app/screens/home_screen/bloc/home_page.h"

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace orvane::home {

namespace {

// Each build is a fresh page: the list reloads whenever it is put in place.
HomePage listPage(const QString &kind, const QString &file)
{
    static std::atomic<quint64> built{0};
    HomePage page;
    page.kind = kind;
    page.source = QUrl(u"qrc:/Orvane/screens/"_s + file);
    page.key = kind + u'|' + QString::number(++built);
    return page;
}

} // namespace

void registerListHomePages()
{
    HomePageBuilder::registerKind(u"filters"_s, [](const HomePageBuilder::Values &) {
        return listPage(u"filters"_s, u"filter_screen/view/FilterScreenList.qml"_s);
    });
    HomePageBuilder::registerKind(u"projects"_s, [](const HomePageBuilder::Values &) {
        return listPage(u"projects"_s, u"project_screen/view/ProjectScreen.qml"_s);
    });
    HomePageBuilder::registerKind(u"dashboards"_s, [](const HomePageBuilder::Values &) {
        return listPage(u"dashboards"_s, u"dashboard_list_screen/view/DashboardListScreen.qml"_s);
    });
    HomePageBuilder::registerKind(u"SingleDashboard"_s, [](const HomePageBuilder::Values &values) {
        HomePage page = listPage(u"SingleDashboard"_s, u"dashboard_web_view/view/DashboardWebView.qml"_s);
        page.properties = {{u"title"_s, values.title}, {u"viewUrl"_s, values.viewUrl}};
        return page;
    });
}

} // namespace orvane::home
