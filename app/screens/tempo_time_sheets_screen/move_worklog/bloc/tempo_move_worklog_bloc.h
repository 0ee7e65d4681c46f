#pragma once

// Loads what moving one Tempo worklog to another issue needs: the worklog,
// Tempo's work attributes (the screen opens only when they load), the user's
// favourite issues and the issue-picker groups. Each move screen has a bloc
// of its own.

#include "app/core/bloc/bloc.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane::tempo {

struct RequestMoveWorkLog {
    QString worklogId;
};
using TempoMoveWorklogEvent = std::variant<RequestMoveWorkLog>;

struct TempoMoveWorklogInitial {
    friend bool operator==(const TempoMoveWorklogInitial &, const TempoMoveWorklogInitial &) = default;
};
struct TempoMoveWorklogLoaded {
    QList<TempoLogTimeFilter> filters;
    QStringList favoriteIssues;
    QVariantMap worklog; // Tempo's worklog as read
    int favoritesGroup = -1;
    friend bool operator==(const TempoMoveWorklogLoaded &a, const TempoMoveWorklogLoaded &b)
    {
        if (a.favoriteIssues != b.favoriteIssues || a.worklog != b.worklog || a.favoritesGroup != b.favoritesGroup ||
            a.filters.size() != b.filters.size())
            return false;
        for (qsizetype i = 0; i < a.filters.size(); ++i) {
            if (a.filters[i].filterName != b.filters[i].filterName || a.filters[i].issues != b.filters[i].issues)
                return false;
        }
        return true;
    }
};
// The worklog or what its form needs could not be read; `message` says why in words.
struct TempoMoveWorklogError {
    QString message;
    friend bool operator==(const TempoMoveWorklogError &, const TempoMoveWorklogError &) = default;
};
using TempoMoveWorklogState = std::variant<TempoMoveWorklogInitial, TempoMoveWorklogLoaded, TempoMoveWorklogError>;

class TempoMoveWorklogBloc : public bloc::Bloc<TempoMoveWorklogEvent, TempoMoveWorklogState>
{
    Q_OBJECT
    QML_ELEMENT
    // The loaded picker groups, shared with the screen's issue picker.
    Q_PROPERTY(orvane::tempo::TempoIssueGroups *groups READ groups NOTIFY groupsChanged)

public:
    explicit TempoMoveWorklogBloc(QObject *parent = nullptr);

    Q_INVOKABLE void requestMoveWorkLog(const QString &worklogId) { add(RequestMoveWorkLog{worklogId}); }

    TempoIssueGroups *groups() const { return m_groups; }
    // The work attributes last loaded (not part of the loaded state).
    QVariantList workAttributes() const { return m_workAttributes; }

Q_SIGNALS:
    void groupsChanged();

protected:
    QVariantMap toMap(const TempoMoveWorklogState &state) const override;

private:
    using Emit = bloc::Emitter<TempoMoveWorklogState>;
    QCoro::Task<> onRequest(RequestMoveWorkLog event, Emit emitter);

    QVariantList m_workAttributes;
    QPointer<TempoIssueGroups> m_groups;
};

} // namespace orvane::tempo

extern template class orvane::bloc::Bloc<orvane::tempo::TempoMoveWorklogBloc::EventType, orvane::tempo::TempoMoveWorklogBloc::StateType>;
