#pragma once

// The edit and transition pages' Qt Quick Tests: a fake Data Center site on
// 127.0.0.1 made the current account, with one issue, its edit metadata and a
// quick-edit order of one or three tabs, and forms of their own for the pages.

#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/edit_screen/bloc/edit_screen_bloc.h"
#include "app/screens/transition_screen/bloc/transition_bloc.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace orvane::fake {
class FakeJira;
}

namespace orvane::test {

class IssueFormFixtures : public QObject
{
    Q_OBJECT

public:
    static void install();
    IssueFormFixtures();
    ~IssueFormFixtures() override;

    // Settings: tabs (1 or 3), failMeta (the edit metadata answers 403).
    Q_INVOKABLE void start(const QVariantMap &settings);
    Q_INVOKABLE void stop();
    Q_INVOKABLE orvane::edit_screen::EditScreenBloc *makeEditBloc();
    Q_INVOKABLE orvane::transition_screen::TransitionBloc *makeTransitionBloc();
    // The transition's screen fields as the transition list gives them.
    Q_INVOKABLE QString transitionFields() const;
    // The position of a field's model in the edit form's list, -1 without one.
    Q_INVOKABLE int indexOf(orvane::edit_screen::EditScreenBloc *bloc, const QString &fieldId) const;
    Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
    Q_INVOKABLE QString pngPath(const QString &name) const;

private:
    std::unique_ptr<fake::FakeJira> m_jira;
    std::optional<network::ActiveAccount> m_previous;
    bool m_started = false;
    QList<QObject *> m_blocs;
};

} // namespace orvane::test
