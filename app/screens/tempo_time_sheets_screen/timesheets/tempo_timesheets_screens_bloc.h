#pragma once

// The bloc of the timesheets host: whether the week shows as a list or as a
// board, remembered per account. The host makes one of its own and asks it
// for the stored choice at once; on a Data Center account without a stored
// user key it first fetches the key, and `keyReady` tells the views when
// their first Tempo load may name the user.

#include "app/core/bloc/bloc.h"

#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane::tempo {

struct ShowTimesheetsListViewScreen {};
struct ShowTimesheetsBoardViewScreen {};
struct GetInitialViewScreen {};
using TempoTimesheetsScreensEvent =
    std::variant<ShowTimesheetsListViewScreen, ShowTimesheetsBoardViewScreen, GetInitialViewScreen>;

struct TempoTimesheetsListViewState {
    friend bool operator==(const TempoTimesheetsListViewState &, const TempoTimesheetsListViewState &) = default;
};
struct TempoTimesheetsBoardViewState {
    friend bool operator==(const TempoTimesheetsBoardViewState &, const TempoTimesheetsBoardViewState &) = default;
};
using TempoTimesheetsScreensState = std::variant<TempoTimesheetsListViewState, TempoTimesheetsBoardViewState>;

class TempoTimesheetsScreensBloc : public bloc::Bloc<TempoTimesheetsScreensEvent, TempoTimesheetsScreensState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool keyReady READ keyReady NOTIFY keyReadyChanged)
    // Whether the stored choice of view (list or board) has been read and shown.
    Q_PROPERTY(bool viewChosen READ viewChosen NOTIFY viewChosenChanged)

public:
    explicit TempoTimesheetsScreensBloc(QObject *parent = nullptr);

    Q_INVOKABLE void showListView() { add(ShowTimesheetsListViewScreen{}); }
    Q_INVOKABLE void showBoardView() { add(ShowTimesheetsBoardViewScreen{}); }
    Q_INVOKABLE void getInitialViewScreen() { add(GetInitialViewScreen{}); }

    bool keyReady() const { return m_keyReady; }
    bool viewChosen() const { return m_viewChosen; }

Q_SIGNALS:
    void keyReadyChanged();
    void viewChosenChanged();

protected:
    QVariantMap toMap(const TempoTimesheetsScreensState &state) const override;

private:
    using Emit = bloc::Emitter<TempoTimesheetsScreensState>;
    QCoro::Task<> onShowList(ShowTimesheetsListViewScreen event, Emit emitter);
    QCoro::Task<> onShowBoard(ShowTimesheetsBoardViewScreen event, Emit emitter);
    QCoro::Task<> onGetInitial(GetInitialViewScreen event, Emit emitter);
    void setKeyReady();

    bool m_keyReady = false;
    bool m_viewChosen = false;
};

} // namespace orvane::tempo

extern template class orvane::bloc::Bloc<orvane::tempo::TempoTimesheetsScreensBloc::EventType, orvane::tempo::TempoTimesheetsScreensBloc::StateType>;
