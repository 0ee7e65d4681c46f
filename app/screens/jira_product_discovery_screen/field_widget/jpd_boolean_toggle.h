#pragma once

// The tick box of a boolean field on a card or in the idea details: one tap
// sends the other value to Jira and, once Jira took it, shows a toast and
// writes the value into the idea and its card, which keeps its place (the
// board is not filtered again).

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane::jpd_screen {

class JiraProductDiscoveryBloc;

// The value's whole part is 1: ticked.
int tickValueOf(const QVariant &value);

// Writes the value into the idea (ideas and allIdeas) and replaces the entry
// of the field in the idea's card, at the card's place in every card list.
void replaceCardValue(JpdBoardState &board, const QString &ideaKey, const ProjectField &field,
                      const json::JsonValue &value);

class JpdBooleanToggle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *bloc READ blocObject WRITE setBlocObject NOTIFY changed)
    Q_PROPERTY(QString ideaKey MEMBER m_ideaKey NOTIFY changed)
    Q_PROPERTY(QString fieldKey MEMBER m_fieldKey NOTIFY changed)
    // The card's value; sets tickValue while no toggle has been made.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(int tickValue READ tickValue NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    using ShowToast = std::function<void(QString)>;
    explicit JpdBooleanToggle(QObject *parent = nullptr);

    QObject *blocObject() const;
    void setBlocObject(QObject *bloc);
    void setBloc(JiraProductDiscoveryBloc *bloc);
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);
    int tickValue() const { return m_tickValue; }
    bool busy() const { return m_busy; }
    void setShowToast(ShowToast show) { m_showToast = std::move(show); }

    // A tap on the box: ignored while busy or while the idea details are open.
    Q_INVOKABLE void toggle();
    // The same, awaitable: true when Jira took the new value.
    QCoro::Task<bool> send();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> toggleTask();

    QPointer<JiraProductDiscoveryBloc> m_bloc;
    QString m_ideaKey;
    QString m_fieldKey;
    QVariant m_value;
    int m_tickValue = 0;
    bool m_busy = false;
    ShowToast m_showToast;
};

} // namespace orvane::jpd_screen
