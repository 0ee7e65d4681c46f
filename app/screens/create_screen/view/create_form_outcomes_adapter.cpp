#include "app/screens/create_screen/view/create_form_outcomes_adapter.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet.h"
#include "app/app_util/navigation/app_navigator.h"



using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

AppCreateFormOutcomes::AppCreateFormOutcomes(QPointer<QQuickItem> page, QPointer<fields::FieldFormScope> scope)
    : m_page(std::move(page)), m_scope(std::move(scope))
{
}

AppCreateFormOutcomes::~AppCreateFormOutcomes() = default;

QUrl AppCreateFormOutcomes::successDialogPage()
{
    return QUrl(u"qrc:/Orvane/screens/create_screen/widgets/CreateSuccessDialog.qml"_s);
}

QUrl AppCreateFormOutcomes::issueDetailsPage()
{
    return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
}

DialogHandle AppCreateFormOutcomes::keep(NavigatorRoute *route)
{
    if (!route)
        return 0;
    const DialogHandle handle = ++m_next;
    m_routes.insert(handle, route);
    return handle;
}

int AppCreateFormOutcomes::openCount() const
{
    int n = 0;
    for (const auto &route : m_routes)
        if (route && !route->isCompleted())
            ++n;
    return n;
}

DialogHandle AppCreateFormOutcomes::showLoading()
{
    return keep(CommonFunctions::showTransparentLoadingIndicator());
}

DialogHandle AppCreateFormOutcomes::showWaiting(std::function<void()> onCancel)
{
    NavigatorRoute *route = CommonFunctions::showTransparentLoadingIndicator(true);
    if (route)
        QObject::connect(route, &NavigatorRoute::finished, route,
                         [onCancel = std::move(onCancel)](const QVariant &value) {
                             if (value.toString() == u"cancel"_s && onCancel)
                                 onCancel();
                         });
    return keep(route);
}

void AppCreateFormOutcomes::close(DialogHandle handle)
{
    const QPointer<NavigatorRoute> route = m_routes.take(handle);
    if (!route || route->isCompleted())
        return;
    if (AppNavigator *navigator = CommonFunctions::context())
        navigator->popRoute(route);
}

void AppCreateFormOutcomes::showToast(const QString &text) { CommonFunctions::showToast(text); }

DialogHandle AppCreateFormOutcomes::showAlert(const QString &title, const QString &message,
                                              std::function<void()> onConfirm)
{
    return keep(CommonFunctions::alertDialog(title, message, std::move(onConfirm), QString(), u"ok"_s));
}

void AppCreateFormOutcomes::showSnackBar(const QString &text) { CommonFunctions::showToast(text); }

DialogHandle AppCreateFormOutcomes::showSuccessDialog(const QString &title, const QString &openLabel,
                                                      const QString &anotherLabel, std::function<void()> onOpen,
                                                      std::function<void()> onAnother,
                                                      std::function<void()> onDismissed)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return 0;
    const QVariantMap properties{{u"title"_s, title}, {u"openLabel"_s, openLabel}, {u"anotherLabel"_s, anotherLabel}};
    NavigatorRoute *route = navigator->showOverlayRoute(successDialogPage(), properties);
    if (!route)
        return 0;
    QObject::connect(route, &NavigatorRoute::finished, route,
                     [onOpen = std::move(onOpen), onAnother = std::move(onAnother),
                      onDismissed = std::move(onDismissed)](const QVariant &value) {
                         const QString chosen = value.toString();
                         if (chosen == u"open"_s) {
                             if (onOpen)
                                 onOpen();
                         } else if (chosen == u"another"_s) {
                             if (onAnother)
                                 onAnother();
                         } else if (onDismissed) {
                             onDismissed();
                         }
                     });
    return keep(route);
}

void AppCreateFormOutcomes::showPickSheet(const QString &hint, std::shared_ptr<fields::SelectFieldModel> selector,
                                          fields::FieldItems items,
                                          std::function<void(const fields::FieldItem &)> onPick)
{
    auto params = std::make_shared<fields::ArraySearchBottomSheetParams>();
    params->hintText = hint;
    params->searchArray = items;
    params->isLocalSearch = true;
    params->onClick = [onPick = std::move(onPick)](const fields::SheetChoice &choice) {
        if (const auto *item = std::get_if<fields::FieldItem>(&choice); item && onPick)
            onPick(*item);
    };
    runDetached(fields::ArraySearchBottomSheet::showSearchArrayBottomSheet(params, m_scope, selector),
                u"create form selector sheet"_s);
}

void AppCreateFormOutcomes::openIssue(const QString &issueId, const QString &issueKey)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return;
    const QVariantMap issue{{u"id"_s, issueId}, {u"key"_s, issueKey}, {u"isCreateScreen"_s, true}};
    navigator->pushRoute(issueDetailsPage(), {{u"issue"_s, issue}});
}

void AppCreateFormOutcomes::closeForm()
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator || !m_page)
        return;
    if (NavigatorRoute *route = navigator->routeOf(m_page))
        navigator->popRoute(route);
}

} // namespace orvane::create_screen
