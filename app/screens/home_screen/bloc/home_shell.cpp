#include "app/screens/home_screen/bloc/home_shell.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/core/coro.h"
#include "app/network/extensions/jql/jql.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/window_manager/desktop_window_manager.h"

#include <QFile>

#include <algorithm>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHomePage)

using namespace Qt::Literals::StringLiterals;

namespace orvane::home {

namespace {

std::function<void()> &leaveHandler()
{
    static std::function<void()> handler = [] { window_manager::DesktopWindowManager::requestClose(); };
    return handler;
}

QCoro::Task<> showCreateForm(QUrl page, QVariantMap properties)
{
    CommonFunctions::ScreenOptions options;
    co_await CommonFunctions::openScreen(QVariant(page), properties, options);
}

} // namespace

bool HomeShell::isWide(qreal width, qreal height) { return std::min(width, height) > 600; }

int HomeShell::fromPageToIndex(int page)
{
    switch (page) {
    case AdvancedSearch:
        return 1;
    case Settings:
        return 2;
    default:
        return 0;
    }
}

int HomeShell::itemTapped(int index)
{
    const int page = fromIndexToPage(index);
    switch (page) {
    case AdvancedSearch:
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::SearchPage);
        break;
    case Settings:
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::settingsPage);
        break;
    default:
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::homepage);
        break;
    }
    return page;
}

int HomeShell::fromIndexToPage(int index)
{
    switch (index) {
    case 0:
        return Home;
    case 1:
        return AdvancedSearch;
    case 2:
    case 3:
    case 4:
        return Settings;
    default:
        return Home;
    }
}

int HomeShell::back(int page)
{
    if (page != Home)
        return Home;
    if (leaveHandler())
        leaveHandler()();
    return Home;
}

void HomeShell::showHomePage()
{
    auto *registry = BlocRegistry::instance();
    if (!registry)
        return;
    // Every page the home tab shows is stored as the page to restore, so the
    // stored one is the page on screen: Home leads to the app's own first page.
    HomeScreenBloc *bloc = registry->homeScreenBloc();
    const HomePage home = HomePageBuilder::fallback();
    if (!(home == bloc->currentHomePage()))
        bloc->add(SetHomeScreen{home});
}

void HomeShell::checkTimezone()
{
    runDetached(AppBloc::checkTimezone(), u"the time-zone check"_s);
}

void HomeShell::openCreateForm(const QString &projectInView)
{
    const QUrl page = createFormPage();
    if (!pageExists(page)) {
        qCWarning(lcHomePage) << "the create form is not part of this build";
        return;
    }
    auto *bloc = BlocRegistry::instance()->createScreenBloc();
    bloc->add(create_screen::InitCall{});
    QVariantMap properties{{u"bloc"_s, QVariant::fromValue<QObject *>(bloc)}};
    if (!projectInView.isEmpty())
        properties.insert(u"selectedProjectId"_s, projectInView);
    runDetached(showCreateForm(page, properties), u"create form"_s);
}

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

struct JqlToken {
    QString text;
    bool quoted = false;
};

// Words, string literals (unescaped) and single punctuation marks; `!=`, `<=`
// and the like stay one mark of two characters.
QList<JqlToken> jqlTokens(const QString &jql)
{
    QList<JqlToken> tokens;
    for (qsizetype i = 0; i < jql.size();) {
        const QChar c = jql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'"' || c == u'\'') {
            JqlToken t{QString(), true};
            for (++i; i < jql.size() && jql.at(i) != c; ++i) {
                if (jql.at(i) == u'\\' && i + 1 < jql.size())
                    ++i;
                t.text += jql.at(i);
            }
            ++i;
            tokens << t;
        } else if (isWordChar(c) || c == u'-' || c == u'.') {
            const qsizetype start = i;
            while (i < jql.size() && (isWordChar(jql.at(i)) || jql.at(i) == u'-' || jql.at(i) == u'.'))
                ++i;
            tokens << JqlToken{jql.mid(start, i - start)};
        } else {
            const bool pair = i + 1 < jql.size() && jql.at(i + 1) == u'=' && QStringView(u"!<>~").contains(c);
            tokens << JqlToken{jql.mid(i, pair ? 2 : 1)};
            i += pair ? 2 : 1;
        }
    }
    return tokens;
}

bool isWord(const JqlToken &t, QStringView word)
{
    return !t.quoted && t.text.compare(word, Qt::CaseInsensitive) == 0;
}

// The key of the one project the JQL's issues all belong to: a top-level
// clause `project = X` or `project in (X)` joined to the rest by AND. Empty
// when the JQL may reach more than one project (no such clause, an OR or NOT
// outside parentheses, another form of the clause, two clauses naming
// different projects) or names the project by its numeric id.
QString singleProject(const QString &jql)
{
    const qsizetype order = network::Jql::orderByPosition(jql);
    const QList<JqlToken> tokens = jqlTokens(order < 0 ? jql : jql.left(order));
    // The top-level clauses between ANDs.
    QList<QList<JqlToken>> clauses(1);
    int depth = 0;
    for (const JqlToken &t : tokens) {
        if (!t.quoted && t.text == u"(")
            ++depth;
        else if (!t.quoted && t.text == u")")
            --depth;
        if (depth == 0 && (isWord(t, u"or") || isWord(t, u"not") || (!t.quoted && t.text == u"!")))
            return {};
        if (depth == 0 && isWord(t, u"and"))
            clauses.append(QList<JqlToken>());
        else
            clauses.last() << t;
    }
    QString found;
    for (const QList<JqlToken> &clause : std::as_const(clauses)) {
        if (clause.isEmpty() || !isWord(clause.first(), u"project"))
            continue;
        QString value;
        if (clause.size() == 3 && clause.at(1).text == u"=" && !clause.at(1).quoted)
            value = clause.at(2).text;
        else if (clause.size() == 5 && isWord(clause.at(1), u"in") && clause.at(2).text == u"(" &&
                 clause.at(4).text == u")")
            value = clause.at(3).text;
        else
            return {};
        bool numeric = false;
        value.toLongLong(&numeric);
        if (value.isEmpty() || numeric || (!found.isEmpty() && found.compare(value, Qt::CaseInsensitive) != 0))
            return {};
        found = value;
    }
    return found;
}

} // namespace

QString HomeShell::projectOfIssueKey(const QString &issueKey)
{
    const qsizetype dash = issueKey.lastIndexOf(u'-');
    if (dash <= 0)
        return {};
    bool number = false;
    issueKey.mid(dash + 1).toLongLong(&number);
    return number ? issueKey.left(dash) : QString();
}

QString HomeShell::projectOfJql(const QVariant &jql)
{
    return jql.typeId() == QMetaType::QString ? singleProject(jql.toString()) : QString();
}

bool HomeShell::pageExists(const QUrl &page)
{
    if (page.scheme() == u"qrc"_s)
        return QFile::exists(u":"_s + page.path());
    if (page.isLocalFile())
        return QFile::exists(page.toLocalFile());
    return false;
}

QUrl HomeShell::advancedSearchPage()
{
    return QUrl(u"qrc:/Orvane/screens/advance_search_screen/view/AdvancedSearchScreen.qml"_s);
}

QUrl HomeShell::settingsPage() { return QUrl(u"qrc:/Orvane/screens/settings_screen/view/SettingsScreen.qml"_s); }

void HomeShell::openTrackers()
{
    const QUrl page = trackersPage();
    if (!pageExists(page)) {
        qCWarning(lcHomePage) << "the tracker list is not part of this build";
        return;
    }
    if (AppNavigator *navigator = AppNavigator::instance())
        navigator->pushRoute(page);
}

QUrl HomeShell::trackersPage() { return QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/tracker/TempoTrackersListScreen.qml"_s); }

QUrl HomeShell::createFormPage() { return QUrl(u"qrc:/Orvane/screens/create_screen/view/CreateScreenHome.qml"_s); }

void HomeShell::setLeaveHandler(std::function<void()> handler) { leaveHandler() = std::move(handler); }

} // namespace orvane::home

#include "moc_home_shell.cpp"
