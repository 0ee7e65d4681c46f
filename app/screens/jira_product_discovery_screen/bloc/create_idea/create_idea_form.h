#pragma once

// The create-idea form of the board header's create chip: one summary input
// and Create, which creates the idea in the project with its level-0 idea
// type. A created idea closes the form and the board loads again.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane::jpd_screen {

// The id of the first idea type of level 0, as a number; 0 without one.
// Throws when the id is not a whole number.
qint64 ideaTypeIdOf(const QList<ideas::JPDIssueType> &types);

class JpdCreateIdeaForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the create flow")
    Q_PROPERTY(bool creating READ creating NOTIFY changed)
public:
    using ShowFailure = std::function<void(QString title, QString text)>;

    JpdCreateIdeaForm(QList<ideas::JPDIssueType> types, qint64 projectId, QObject *parent = nullptr);

    bool creating() const { return m_creating; }
    void setShowFailure(ShowFailure show) { m_showFailure = std::move(show); }

    // Create pressed: ignored while creating; `created` follows a 2xx reply.
    Q_INVOKABLE void create(const QString &summary);
    // True when the site created the idea; otherwise the failure dialog
    // shows why and the form stays as it is.
    QCoro::Task<bool> submit(QString summary);

Q_SIGNALS:
    void changed();
    void created();

private:
    QCoro::Task<> createTask(QString summary);

    QList<ideas::JPDIssueType> m_types;
    qint64 m_projectId = 0;
    bool m_creating = false;
    ShowFailure m_showFailure;
};

QCoro::Task<> createIdeaFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request);

} // namespace orvane::jpd_screen
