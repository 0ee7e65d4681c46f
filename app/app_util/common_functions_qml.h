#pragma once

// The QML face of CommonFunctions' toasts, dialogs, pages and support entry:
// the singleton `CommonFunctions`. Calls that complete later return a QML
// task (`.then(value => …)`).

#include <QCoro/QCoroQmlTask>

#include <QJSValue>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class CommonFunctionsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonFunctions)
    QML_SINGLETON

public:
    static CommonFunctionsQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void showToast(const QVariant &message);
    Q_INVOKABLE qreal toastWidth(qreal windowWidth) const;

    // options: dialogMinHeight, isScrollable, padding (a number or
    // {left, top, right, bottom}), showDialogOnTablet, showTitleBar.
    Q_INVOKABLE QCoro::QmlTask showDialogOrBottomsheet(const QVariant &content, const QVariantMap &contentProperties,
                                                       const QString &title, const QVariantMap &options = {});
    // options: barrierDismissible, contentPadding (a number or an object as
    // above), useAlertDialog.
    Q_INVOKABLE QCoro::QmlTask openScreen(const QVariant &content, const QVariantMap &contentProperties,
                                          const QVariantMap &options = {});
    // Leave cancelText or submitText undefined for their defaults; the
    // fallbacks are the buttons' English labels.
    Q_INVOKABLE void alertDialog(const QString &title, const QString &message, const QJSValue &onSubmit,
                                 const QVariant &cancelText = {}, const QVariant &submitText = {},
                                 const QString &cancelFallback = {}, const QString &submitFallback = {});
    Q_INVOKABLE void alertDialogForAdvanced(const QString &title, const QString &message, const QJSValue &callback);
    Q_INVOKABLE void showTransparentLoadingIndicator();
    Q_INVOKABLE void showWebView(const QString &url, const QString &title, bool isDocumentation = true);
    Q_INVOKABLE void navigateToDocumentation(const QString &title, const QString &url);
    Q_INVOKABLE QCoro::QmlTask switchToHalveryDialog(const QUrl &url);
    Q_INVOKABLE QCoro::QmlTask contactSupportFunctionality(bool isLogin = false);
    Q_INVOKABLE QString getAppInfoForComment() const;
    Q_INVOKABLE QString getDeviceSpecs() const;

private:
    explicit CommonFunctionsQml(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace orvane
