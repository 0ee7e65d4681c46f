#pragma once

// The bloc of the Tempo "Plan Time" form: the issue-picker groups, then the
// projects a plan can be made on (Cloud: the first 50 by name; Data Center:
// every project the user sees). It has no error state: a failed step leaves
// its list empty and the form loads. A pushed form makes a fresh one; the
// registry keeps one for a form the home shell shows.

#include "app/core/bloc/bloc.h"
#include "app/network/responses/all_projects_response.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane::tempo {

struct TempoPlanTimeRequest {
    friend bool operator==(const TempoPlanTimeRequest &, const TempoPlanTimeRequest &) = default;
};
using TempoPlantimeEvent = std::variant<TempoPlanTimeRequest>;

struct TempoPlantimeLoading {
    friend bool operator==(const TempoPlantimeLoading &, const TempoPlantimeLoading &) = default;
};
struct TempoPlantimeLoaded {
    QPointer<TempoIssueGroups> groups; // the groups and favourite keys of this load
    QList<responses::all_projects_response::AllProjects> projects;
    friend bool operator==(const TempoPlantimeLoaded &a, const TempoPlantimeLoaded &b)
    {
        return a.groups == b.groups && a.projects == b.projects;
    }
};
using TempoPlantimeState = std::variant<TempoPlantimeLoading, TempoPlantimeLoaded>;

class TempoPlantimeBloc : public bloc::Bloc<TempoPlantimeEvent, TempoPlantimeState>
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TempoPlantimeBloc(QObject *parent = nullptr);

    // For views: TempoPlanTimeRequest.
    Q_INVOKABLE void load();

    // A project as the project picker carries it: {"key", "summary" (the
    // name), "iconUrl" (the "48x48" avatar, left out when there is none), "id"}.
    static QVariantMap projectItem(const responses::all_projects_response::AllProjects &project);
    // The projects of the project list: the 200 answer's "values", else none.
    static QList<responses::all_projects_response::AllProjects> cloudProjects(const QVariant &reply);

protected:
    QVariantMap toMap(const TempoPlantimeState &state) const override;

private:
    QCoro::Task<> onLoad(TempoPlanTimeRequest event, bloc::Emitter<TempoPlantimeState> emitter);
};

} // namespace orvane::tempo

extern template class orvane::bloc::Bloc<orvane::tempo::TempoPlantimeBloc::EventType, orvane::tempo::TempoPlantimeBloc::StateType>;
