#pragma once

// The Tempo pages of the home shell: the Tempo menu, the timesheets host
// (stored as "tempoTimesheets"), My Timesheet and the tracker start screen.
// Each page value is new, so every way into the host makes a fresh host
// with a fresh bloc.

#include "app/screens/home_screen/bloc/home_page.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::tempo {

class TempoHomePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static QString timesheetsKind() { return QStringLiteral("tempoTimesheets"); }
    static QString mySheetKind() { return QStringLiteral("tempoMyTimesheet"); }
    static QString trackerKind() { return QStringLiteral("tempoTracker"); }
    // Registers the four kinds (at start-up).
    static void registerPages();
    static home::HomePage build(const QString &kind);

    // The page map of "tempoMenu", "tempoTimesheets", "tempoMyTimesheet" or
    // "tempoTracker" for setHomeScreen.
    Q_INVOKABLE QVariantMap page(const QString &kind) const { return build(kind).toMap(); }
    // The menu records the timesheets as the user's home page.
    Q_INVOKABLE void recordHomePage() const;
    Q_INVOKABLE QUrl screen(const QString &name) const;
    // Opens Tempo's install page of the current site in the browser.
    Q_INVOKABLE void openInstallTempo() const;
};

} // namespace orvane::tempo
