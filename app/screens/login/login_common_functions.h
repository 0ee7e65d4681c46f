#pragma once

// The common end of every sign-in and the shared help sheet of the sign-in
// screens. handleMainNavigation is called only once AppBloc has stored the new
// account and made it current: the greeting writes the home page for it.
// Views reach it as the QML singleton `LoginCommonFunctions`.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class LoginCommonFunctions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static LoginCommonFunctions *instance();
    static LoginCommonFunctions *create(QQmlEngine *, QJSEngine *);

    static QUrl greetingScreen();
    static QUrl homeScreen();
    static QUrl appHome();

    // Clears the page stack and shows the greeting, or the home screen alone
    // after a renewed login (`isApiService` on the root navigator). The app has
    // one navigator: without `isRootNavigator` the greeting is shown whatever
    // `isApiService` says.
    Q_INVOKABLE static void handleMainNavigation(const QString &displayName = QString(), bool isApiService = false,
                                                 bool isRootNavigator = true);
    // The sign-in help page in a sheet.
    Q_INVOKABLE static void showLoginStepsWebView();
    // The captcha help page as a pushed page, titled "Resolve Captcha".
    Q_INVOKABLE static void showCaptchaHelp();
    // Opens the page where a token is made in the system browser: the site's
    // personal-access-token page, or the Atlassian account's API-token page.
    Q_INVOKABLE static bool openTokenPage(const QString &siteUrl, bool isPAT);
    // Whether the sign-in screens start the onboarding highlights of their
    // fields (the onboarding-tips preference they share with the home list).
    Q_INVOKABLE static bool showOnboardingTips();

private:
    explicit LoginCommonFunctions(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace orvane
