#pragma once

// What the create form shows the user beside its own state: the loading
// indicator, alerts, toasts, the success dialog and snack bar, the pick sheets
// and the pages it opens. Every dialog and the loading indicator is closed by
// the handle its open call returned, so closing one never closes another page.

#include "app/core_widgets/fields/models/field_item.h"
#include "app/core_widgets/fields/models/select_field_model.h"

#include <QString>

#include <functional>
#include <memory>

namespace orvane::create_screen {

using DialogHandle = quint64;

class CreateFormOutcomes
{
public:
    virtual ~CreateFormOutcomes() = default;

    // A modal indicator that a tap does not dismiss.
    virtual DialogHandle showLoading() = 0;
    // The same, which once the wait has lasted says so and offers Cancel;
    // Cancel closes it, then runs `onCancel`.
    virtual DialogHandle showWaiting(std::function<void()> onCancel) = 0;
    // Closes that one dialog or indicator; a handle already closed is ignored.
    virtual void close(DialogHandle handle) = 0;
    virtual void showToast(const QString &text) = 0;
    // An alert with one confirm button; the confirm closes it, then runs `onConfirm`.
    virtual DialogHandle showAlert(const QString &title, const QString &message, std::function<void()> onConfirm) = 0;
    virtual void showSnackBar(const QString &text) = 0;
    // Not dismissed by a tap outside; each button closes it, then runs its
    // action; Escape closes it, then runs `onDismissed`.
    virtual DialogHandle showSuccessDialog(const QString &title, const QString &openLabel,
                                           const QString &anotherLabel, std::function<void()> onOpen,
                                           std::function<void()> onAnother, std::function<void()> onDismissed) = 0;
    // The list sheet of a selector; `onPick` takes the chosen item.
    virtual void showPickSheet(const QString &hint, std::shared_ptr<fields::SelectFieldModel> selector,
                               fields::FieldItems items, std::function<void(const fields::FieldItem &)> onPick) = 0;
    virtual void openIssue(const QString &issueId, const QString &issueKey) = 0;
    // Closes the create page itself.
    virtual void closeForm() = 0;
};

} // namespace orvane::create_screen
