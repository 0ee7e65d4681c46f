#pragma once

// What the create form shows beside its own state, on the app's navigator:
// the blocking indicator and the alerts as overlay routes (each closed by its
// own route), toasts and snack bars in the toast bar, the success dialog,
// the selectors' single-choice sheet, the issue page and the form's own
// closing.

#include "app/screens/create_screen/bloc/create_form_outcomes.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>

namespace orvane {
class NavigatorRoute;
}
namespace orvane::fields {
class FieldFormScope;
}

namespace orvane::create_screen {

class AppCreateFormOutcomes : public CreateFormOutcomes
{
public:
    // `page` is the create page (or an item inside it); `scope` the form's
    // field scope the sheets read.
    AppCreateFormOutcomes(QPointer<QQuickItem> page, QPointer<fields::FieldFormScope> scope);
    ~AppCreateFormOutcomes() override;

    DialogHandle showLoading() override;
    DialogHandle showWaiting(std::function<void()> onCancel) override;
    void close(DialogHandle handle) override;
    void showToast(const QString &text) override;
    DialogHandle showAlert(const QString &title, const QString &message, std::function<void()> onConfirm) override;
    void showSnackBar(const QString &text) override;
    DialogHandle showSuccessDialog(const QString &title, const QString &openLabel, const QString &anotherLabel,
                                   std::function<void()> onOpen, std::function<void()> onAnother,
                                   std::function<void()> onDismissed) override;
    void showPickSheet(const QString &hint, std::shared_ptr<fields::SelectFieldModel> selector,
                       fields::FieldItems items, std::function<void(const fields::FieldItem &)> onPick) override;
    void openIssue(const QString &issueId, const QString &issueKey) override;
    void closeForm() override;

    // The page's items once it is gone: the form then closes nothing.
    void detachPage() { m_page = nullptr; }
    // Routes still open (for tests).
    int openCount() const;

    static QUrl successDialogPage();
    static QUrl issueDetailsPage();

private:
    DialogHandle keep(NavigatorRoute *route);

    QPointer<QQuickItem> m_page;
    QPointer<fields::FieldFormScope> m_scope;
    QHash<DialogHandle, QPointer<NavigatorRoute>> m_routes;
    DialogHandle m_next = 0;
};

} // namespace orvane::create_screen
