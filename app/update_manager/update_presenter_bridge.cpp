#include "app/update_manager/update_presenter_bridge.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::updates {

UpdatePresenterBridge::UpdatePresenterBridge(QObject *parent) : QObject(parent) {}

void UpdatePresenterBridge::removeAllToasts()
{
    m_actions.clear();
    Q_EMIT toastsCleared();
}

void UpdatePresenterBridge::showToast(const UpdateToast &toast)
{
    const int id = m_nextId++;
    if (toast.onActionClick)
        m_actions[id] = toast.onActionClick;
    Q_EMIT toastRequested(QVariantMap{{u"id"_s, id},
                                      {u"textKey"_s, toast.textKey},
                                      {u"text"_s, toast.text},
                                      {u"actionKey"_s, toast.actionKey},
                                      {u"actionText"_s, toast.actionText},
                                      {u"showActionButton"_s, toast.showActionButton}});
}

void UpdatePresenterBridge::showUpdateScreen(const UpdateScreenRequest &request, bool replaceAllPages)
{
    Q_EMIT updateScreenRequested(request.toVariantMap(), replaceAllPages);
}

void UpdatePresenterBridge::showWhatsNew() { Q_EMIT whatsNewRequested(); }

void UpdatePresenterBridge::triggerToastAction(int toastId)
{
    auto it = m_actions.find(toastId);
    if (it == m_actions.end())
        return;
    auto action = std::move(it->second);
    m_actions.erase(it);
    action();
}

} // namespace orvane::updates

#include "moc_update_presenter_bridge.cpp"
