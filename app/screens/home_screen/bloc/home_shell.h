#pragma once

// What the home shell decides in C++: the size class of the window, the
// order of its three pages, back navigation, and the create button.

#include <QObject>
#include <QUrl>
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

    // Back on a page: the page to show next; on Home the window's close path
    // runs instead and Home stays.
    Q_INVOKABLE static int back(int page);

    // The shell's start: the daily check of the Jira user's time zone (not
    // awaited; it never troubles the user).
    Q_INVOKABLE static void checkTimezone();

    // The create button: clears the app-wide create form and opens it in a
    // dialog.
    Q_INVOKABLE static void openCreateForm();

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
