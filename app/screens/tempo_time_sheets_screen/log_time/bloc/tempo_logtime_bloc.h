#pragma once

// The bloc of the Tempo "Log Time" form: loads Tempo's global configuration,
// the issue-picker groups, the work attributes and whether the user may log
// work for others, in that order. A pushed form makes a fresh one; the form
// the home shell shows uses the app-wide one.

#include "app/core/bloc/bloc.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane::tempo {

struct LoadTempoLogtimeRequest {
    QString issueKey; // the project of this issue decides the log-for-others permission
};
using TempoLogtimeBlocEvent = std::variant<LoadTempoLogtimeRequest>;

struct TempoLogtimeBlocLoading {
    friend bool operator==(const TempoLogtimeBlocLoading &, const TempoLogtimeBlocLoading &) = default;
};
struct TempoLogtimeBlocLoaded {
    QPointer<TempoIssueGroups> groups; // the groups and favourite keys of this load
    QVariantList workAttributes;
    QVariantMap configuration; // Tempo's global configuration plus "userPermissionToLogWorkOnOthers"
    friend bool operator==(const TempoLogtimeBlocLoaded &a, const TempoLogtimeBlocLoaded &b)
    {
        return a.groups == b.groups && a.workAttributes == b.workAttributes && a.configuration == b.configuration;
    }
};
struct TempoLogtimeBlocError {
    friend bool operator==(const TempoLogtimeBlocError &, const TempoLogtimeBlocError &) = default;
};
using TempoLogtimeBlocState = std::variant<TempoLogtimeBlocLoading, TempoLogtimeBlocLoaded, TempoLogtimeBlocError>;

class TempoLogtimeBloc : public bloc::Bloc<TempoLogtimeBlocEvent, TempoLogtimeBlocState>
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TempoLogtimeBloc(QObject *parent = nullptr);

    // For views: LoadTempoLogtimeRequest with the key (may be empty).
    Q_INVOKABLE void load(const QString &issueKey);

protected:
    QVariantMap toMap(const TempoLogtimeBlocState &state) const override;

private:
    QCoro::Task<> onLoad(LoadTempoLogtimeRequest event, bloc::Emitter<TempoLogtimeBlocState> emitter);
    QCoro::Task<> getTempoTimeSheetsWorkAttribute(QString issueKey, QVariantMap configuration,
                                                  QPointer<TempoIssueGroups> groups,
                                                  bloc::Emitter<TempoLogtimeBlocState> emitter);
};

} // namespace orvane::tempo

extern template class orvane::bloc::Bloc<orvane::tempo::TempoLogtimeBloc::EventType, orvane::tempo::TempoLogtimeBloc::StateType>;
