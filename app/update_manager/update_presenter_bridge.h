#pragma once

// Hands the update manager's toasts and pages to QML as signals, for the root
// view to show with the app's toast bar and navigator.

#include "app/update_manager/update_manager.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>

namespace orvane::updates {

class UpdatePresenterBridge : public QObject, public UpdatePresenter
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the root view is given one")

public:
    explicit UpdatePresenterBridge(QObject *parent = nullptr);

    void removeAllToasts() override;
    void showToast(const UpdateToast &toast) override;
    void showUpdateScreen(const UpdateScreenRequest &request, bool replaceAllPages) override;
    void showWhatsNew() override;

    // The toast's action button: the view has closed the toast; runs its action once.
    Q_INVOKABLE void triggerToastAction(int toastId);

Q_SIGNALS:
    void toastsCleared();
    // id, textKey, text, actionKey, actionText, showActionButton
    void toastRequested(const QVariantMap &toast);
    // the screen's properties (see UpdateScreenRequest::toVariantMap)
    void updateScreenRequested(const QVariantMap &screen, bool replaceAllPages);
    void whatsNewRequested();

private:
    int m_nextId = 1;
    std::map<int, std::function<void()>> m_actions;
};

} // namespace orvane::updates
