#pragma once

// The card configuration sheet (the settings chip): how many fields a card
// shows in its pinned part.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane::jpd_screen {

// A whole number over 0 written in decimal; none for anything else.
std::optional<int> pinnedCountOf(const QString &text);

// The sheet's state: the count it starts with and Done's check.
class JpdCardConfigurationForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card configuration flow")
    Q_PROPERTY(QString startText READ startText CONSTANT)
public:
    explicit JpdCardConfigurationForm(int count, QObject *parent = nullptr) : QObject(parent), m_count(count) {}
    QString startText() const { return QString::number(m_count); }
    // The count to close with, or undefined when the text is no count.
    Q_INVOKABLE QVariant accept(const QString &text) const;

private:
    int m_count;
};

// Applies the sheet's result: a new count is published and saved.
void applyPinnedCount(JiraProductDiscoveryBloc &bloc, const QVariant &result);

QCoro::Task<> projectConfigurationFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request);

} // namespace orvane::jpd_screen
