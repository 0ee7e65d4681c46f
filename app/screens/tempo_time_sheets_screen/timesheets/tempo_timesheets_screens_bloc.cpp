#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_timesheets_screens_bloc.h"

#include "app/core/coro.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_user_key.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTempoUserKey)

namespace orvane::tempo {

using local_data::SharedPreferenceWrapper;

TempoTimesheetsScreensBloc::TempoTimesheetsScreensBloc(QObject *parent)
    : Bloc(TempoTimesheetsListViewState{}, parent)
{
    on<ShowTimesheetsListViewScreen>(&TempoTimesheetsScreensBloc::onShowList);
    on<ShowTimesheetsBoardViewScreen>(&TempoTimesheetsScreensBloc::onShowBoard);
    on<GetInitialViewScreen>(&TempoTimesheetsScreensBloc::onGetInitial);
    publishInitial();
    m_keyReady = !TempoUserKey::needed();
}

void TempoTimesheetsScreensBloc::setKeyReady()
{
    if (m_keyReady)
        return;
    m_keyReady = true;
    Q_EMIT keyReadyChanged();
}

QCoro::Task<> TempoTimesheetsScreensBloc::onShowList(ShowTimesheetsListViewScreen, Emit emitter)
{
    emitter(TempoTimesheetsListViewState{});
    try {
        SharedPreferenceWrapper::setLastTempoScreen(0);
    } catch (const std::exception &e) {
        qCWarning(lcTempoUserKey) << "the view choice was not stored:" << e.what();
    }
    co_return;
}

QCoro::Task<> TempoTimesheetsScreensBloc::onShowBoard(ShowTimesheetsBoardViewScreen, Emit emitter)
{
    emitter(TempoTimesheetsBoardViewState{});
    try {
        SharedPreferenceWrapper::setLastTempoScreen(1);
    } catch (const std::exception &e) {
        qCWarning(lcTempoUserKey) << "the view choice was not stored:" << e.what();
    }
    co_return;
}

QCoro::Task<> TempoTimesheetsScreensBloc::onGetInitial(GetInitialViewScreen, Emit emitter)
{
    auto self = guard(this);
    co_await TempoUserKey::ensure();
    if (!self)
        co_return;
    setKeyReady();
    qint64 stored = 0;
    try {
        stored = SharedPreferenceWrapper::getLastTempoScreen();
    } catch (const std::exception &e) {
        qCWarning(lcTempoUserKey) << "the view choice could not be read:" << e.what();
        stored = 0;
    }
    if (emitter.isDone())
        co_return;
    if (stored != 0)
        emitter(TempoTimesheetsBoardViewState{});
    else
        emitter(TempoTimesheetsListViewState{});
    if (!m_viewChosen) {
        m_viewChosen = true;
        Q_EMIT viewChosenChanged();
    }
}

QVariantMap TempoTimesheetsScreensBloc::toMap(const TempoTimesheetsScreensState &state) const
{
    return {{u"kind"_s, std::holds_alternative<TempoTimesheetsBoardViewState>(state) ? u"board"_s : u"list"_s}};
}

} // namespace orvane::tempo

#include "moc_tempo_timesheets_screens_bloc.cpp"

template class orvane::bloc::Bloc<orvane::tempo::TempoTimesheetsScreensBloc::EventType, orvane::tempo::TempoTimesheetsScreensBloc::StateType>;
