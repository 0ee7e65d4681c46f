#include "app/app_util/common_functions_qml.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/app_util/qml_task_guard.h"

#include <QCoro/QCoroQml>

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QMarginsF marginsFrom(const QVariant &value, QMarginsF fallback)
{
    if (!value.isValid() || value.isNull())
        return fallback;
    if (value.canConvert<double>() && value.typeId() != QMetaType::QVariantMap) {
        const double v = value.toDouble();
        return QMarginsF(v, v, v, v);
    }
    const QVariantMap m = value.toMap();
    return QMarginsF(m.value(u"left"_s).toDouble(), m.value(u"top"_s).toDouble(), m.value(u"right"_s).toDouble(),
                     m.value(u"bottom"_s).toDouble());
}

std::function<void()> jsCallback(const QJSValue &callback)
{
    if (!callback.isCallable())
        return {};
    return [callback] {
        QJSValue f = callback;
        const QJSValue result = f.call();
        if (result.isError())
            qWarning().noquote() << "a dialog's callback failed:" << result.toString();
    };
}

} // namespace

CommonFunctionsQml *CommonFunctionsQml::create(QQmlEngine *, QJSEngine *engine)
{
    QCoro::Qml::registerTypes();
    return new CommonFunctionsQml(engine);
}

void CommonFunctionsQml::showToast(const QVariant &message)
{
    if (!message.isValid() || message.isNull())
        CommonFunctions::showToast(std::nullopt);
    else
        CommonFunctions::showToast(message.toString());
}

qreal CommonFunctionsQml::toastWidth(qreal windowWidth) const { return CommonFunctions::toastWidth(windowWidth); }

QCoro::QmlTask CommonFunctionsQml::showDialogOrBottomsheet(const QVariant &content, const QVariantMap &contentProperties,
                                                           const QString &title, const QVariantMap &options)
{
    CommonFunctions::DialogOptions o;
    o.dialogMinHeight = options.value(u"dialogMinHeight"_s, o.dialogMinHeight).toDouble();
    o.isScrollable = options.value(u"isScrollable"_s, o.isScrollable).toBool();
    if (options.contains(u"padding"_s) && !options.value(u"padding"_s).isNull())
        o.padding = marginsFrom(options.value(u"padding"_s), QMarginsF());
    o.showDialogOnTablet = options.value(u"showDialogOnTablet"_s, false).toBool();
    o.showTitleBar = options.value(u"showTitleBar"_s, o.showTitleBar).toBool();
    return qmlTaskFor(this, CommonFunctions::showDialogOrBottomsheet(content, contentProperties, title, o));
}

QCoro::QmlTask CommonFunctionsQml::openScreen(const QVariant &content, const QVariantMap &contentProperties,
                                              const QVariantMap &options)
{
    CommonFunctions::ScreenOptions o;
    o.barrierDismissible = options.value(u"barrierDismissible"_s, o.barrierDismissible).toBool();
    o.contentPadding = marginsFrom(options.value(u"contentPadding"_s), o.contentPadding);
    o.useAlertDialog = options.value(u"useAlertDialog"_s, o.useAlertDialog).toBool();
    return qmlTaskFor(this, CommonFunctions::openScreen(content, contentProperties, o));
}

void CommonFunctionsQml::alertDialog(const QString &title, const QString &message, const QJSValue &onSubmit,
                                     const QVariant &cancelText, const QVariant &submitText,
                                     const QString &cancelFallback, const QString &submitFallback)
{
    const QString cancel = cancelText.isValid() && !cancelText.isNull() ? cancelText.toString() : u"cancel"_s;
    const QString submit = submitText.isValid() && !submitText.isNull() ? submitText.toString() : u"ok"_s;
    labelledAlertDialog(title, message, jsCallback(onSubmit), cancel, cancelFallback, submit, submitFallback);
}

void CommonFunctionsQml::alertDialogForAdvanced(const QString &title, const QString &message,
                                                const QJSValue &callback)
{
    CommonFunctions::alertDialogForAdvanced(title, message, jsCallback(callback));
}

void CommonFunctionsQml::showTransparentLoadingIndicator() { CommonFunctions::showTransparentLoadingIndicator(); }

void CommonFunctionsQml::showWebView(const QString &url, const QString &title, bool isDocumentation)
{
    CommonFunctions().showWebView(url, title, isDocumentation);
}

void CommonFunctionsQml::navigateToDocumentation(const QString &title, const QString &url)
{
    CommonFunctions::navigateToDocumentation(title, url);
}

QCoro::QmlTask CommonFunctionsQml::switchToHalveryDialog(const QUrl &url)
{
    return qmlTaskFor(this, CommonFunctions().switchToHalveryDialog(url));
}

QCoro::QmlTask CommonFunctionsQml::contactSupportFunctionality(bool isLogin)
{
    return qmlTaskFor(this, CommonFunctions::contactSupportFunctionality(isLogin));
}

QString CommonFunctionsQml::getAppInfoForComment() const { return CommonFunctions::getAppInfoForComment(); }

QString CommonFunctionsQml::getDeviceSpecs() const { return CommonFunctions::getDeviceSpecs(); }

} // namespace orvane

#include "moc_common_functions_qml.cpp"
