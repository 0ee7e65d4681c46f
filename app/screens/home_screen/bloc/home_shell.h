#pragma once

// What the home shell decides in C++: the size class of the window, the
// order of its three pages, back navigation, and the create button.

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane::home {

class HomeShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The shell's pages, in their order.
    enum Page { Home = 0, AdvancedSearch = 1, Settings = 2 };
    Q_ENUM(Page)

    explicit HomeShell(QObject *parent = nullptr) : QObject(parent) {}

    // Wide: the window's shortest side is more than 600 logical pixels.
    Q_INVOKABLE static bool isWide(qreal width, qreal height);
    Q_INVOKABLE static int fromPageToIndex(int page);
    // 0 Home, 1 AdvancedSearch, 2 to 4 Settings, anything else Home.
    Q_INVOKABLE static int fromIndexToPage(int index);
    // A tap on the rail or the bottom bar: logs the page event of the page the
    // position shows ("homepage", "SearchPage", "settingsPage") and returns that page.
    Q_INVOKABLE static int itemTapped(int index);

    // Home tapped while the home tab shows another page (a board, a project, a
    // filter): the app's first page, the list of issues assigned to the user.
    Q_INVOKABLE static void showHomePage();

    // Back on a page: the page to show next; on Home the window's close path
    // runs instead and Home stays.
    Q_INVOKABLE static int back(int page);

    // The shell's start: the daily check of the Jira user's time zone (not
    // awaited; it never troubles the user).
    Q_INVOKABLE static void checkTimezone();

    // The create button: clears the app-wide create form and opens it in a
    // dialog, with the project in view (a key; empty for none) chosen.
    Q_INVOKABLE static void openCreateForm(const QString &projectInView = QString());

    // The project a page shows: that of an issue key ("DEMO-12" → "DEMO"),
    // that of a JQL all of whose issues belong to one project (a top-level
    // `project = X` or `project in (X)` joined by AND, no OR or NOT outside
    // parentheses, the project named by key); empty otherwise.
    Q_INVOKABLE static QString projectOfIssueKey(const QString &issueKey);
    Q_INVOKABLE static QString projectOfJql(const QVariant &jql);

    // Whether a page file is part of the build (pages other areas add).
    Q_INVOKABLE static bool pageExists(const QUrl &page);

    // The list of Tempo trackers (the tracker strip's tap).
    Q_INVOKABLE static void openTrackers();

    Q_INVOKABLE static QUrl advancedSearchPage();
    Q_INVOKABLE static QUrl settingsPage();
    static QUrl createFormPage();
    static QUrl trackersPage();

    // The close path back on Home runs (tests replace it).
    static void setLeaveHandler(std::function<void()> handler);
};

} // namespace orvane::home
