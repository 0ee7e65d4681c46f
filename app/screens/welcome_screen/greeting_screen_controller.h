#pragma once

// What the greeting does when the user picks a first page: stores the choice
// as the new account's home page (the home-page row and the per-account
// preferences), then restarts the app shell, which now shows the home screen.

#include "app/enum/home_page_selection.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class GreetingScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The Assets row: a Cloud account and the flavour's Assets switch.
    Q_PROPERTY(bool showAssets READ showAssets CONSTANT)
    // The Tempo row: the flavour's Tempo switch.
    Q_PROPERTY(bool showTempo READ showTempo CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit GreetingScreenController(QObject *parent = nullptr) : QObject(parent) {}

    bool showAssets() const;
    bool showTempo() const;
    bool saving() const { return m_saving; }

    // Stores the selection for the current account, then shows AppHome alone.
    Q_INVOKABLE void saveAndGoToHomeScreen(orvane::HomePageSelectionNs::HomePageSelection selection);

    // The stored writes alone, for the controller and its tests; fails when
    // either write fails (nothing is shown then).
    static QCoro::Task<> saveHomePage(HomePageSelection selection);

Q_SIGNALS:
    void savingChanged();
    // A write failed: the user stays on the greeting.
    void saveFailed();

private:
    QCoro::Task<> run(HomePageSelection selection);
    bool m_saving = false;
};

} // namespace orvane
