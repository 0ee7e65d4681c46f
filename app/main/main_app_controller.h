#pragma once

// The C++ side of MainApp, the root of the view tree: when it starts it takes
// the app bloc and asks it to read the stored accounts with the flavour, and
// it runs the application's own update check on every app state other than
// FirstTime and whenever the application becomes active again (unless the
// app bloc is in FirstTime, or has no state yet).

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane {

class AppBloc;

class MainAppController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString flavor READ flavor WRITE setFlavor NOTIFY flavorChanged)
    Q_PROPERTY(QString savedLocale READ savedLocale WRITE setSavedLocale NOTIFY savedLocaleChanged)
    Q_PROPERTY(orvane::AppBloc *appBloc READ appBloc NOTIFY started)

public:
    explicit MainAppController(QObject *parent = nullptr);
    ~MainAppController() override;

    QString flavor() const { return m_flavor; }
    void setFlavor(const QString &flavor);
    QString savedLocale() const { return m_savedLocale; }
    void setSavedLocale(const QString &locale);
    AppBloc *appBloc() const { return m_appBloc; }

    void classBegin() override {}
    void componentComplete() override;

    // What an update check runs; the default starts UpdateManager::checkForUpdate.
    using UpdateCheck = std::function<void()>;
    static void setUpdateCheck(UpdateCheck check);

    // A change of the application's lifecycle state.
    void onApplicationStateChanged(Qt::ApplicationState state);

Q_SIGNALS:
    void flavorChanged();
    void savedLocaleChanged();
    void started();

private:
    void start();
    void onAppStateChanged();
    bool inFirstTime() const;

    QString m_flavor;
    QString m_savedLocale;
    QPointer<AppBloc> m_appBloc;
    bool m_started = false;
};

} // namespace orvane
