/*
 * Runs the load behind the move screen as one coroutine with three reads in a fixed order: the
 * worklog, the work attributes, then the picker groups. A read that gives nothing usable emits an
 * error state with its reason and ends the load, so later reads are not sent. The attributes and
 * the groups object are kept as members beside the state, and both are set before the loaded state
 * goes out.
 */
#include "app/screens/tempo_time_sheets_screen/move_worklog/bloc/tempo_move_worklog_bloc.h"

#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/issue_picker_groups.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoMove, "orvane.tempo.move")

namespace orvane::tempo {

using network::TempoApiCalls;

namespace {

// Only status 200 with a body that parses as JSON gives a value; no reply, another status and
// broken JSON all come back as nullopt, and failureOf then finds the words for them.
std::optional<QVariant> okBody(const TempoApiCalls::Reply &reply)
{
    if (!reply || reply->statusCode != 200)
        return std::nullopt;
    auto parsed = json::JsonValue::parse(reply->body);
    if (parsed.isLeft())
        return std::nullopt;
    return parsed.rightValue().toVariant();
}

// Why a read gave no usable body: the site's refusal, the failure caught, or
// a reply of another shape.
QString failureOf(const TempoApiCalls::Reply &reply, const QString &caught)
{
    if (reply && reply->statusCode != 200)
        return network::replyWords(reply->statusCode, reply->body);
    // A 200 reply that reaches this line had an unusable body, so an empty reason is passed
    // instead of the exception text.
    return network::failureWords(reply ? QString() : caught);
}

} // namespace

TempoMoveWorklogBloc::TempoMoveWorklogBloc(QObject *parent) : Bloc(TempoMoveWorklogInitial{}, parent)
{
    on<RequestMoveWorkLog>(&TempoMoveWorklogBloc::onRequest);
    publishInitial();
}

QVariantMap TempoMoveWorklogBloc::toMap(const TempoMoveWorklogState &state) const
{
    // The filters and the favourites group index are left out of the map; QML gets the picker
    // groups through the groups property.
    if (const auto *loaded = std::get_if<TempoMoveWorklogLoaded>(&state))
        return {{u"kind"_s, u"loaded"_s}, {u"worklog"_s, loaded->worklog}, {u"favoriteIssues"_s, loaded->favoriteIssues}};
    if (const auto *error = std::get_if<TempoMoveWorklogError>(&state))
        return {{u"kind"_s, u"error"_s}, {u"message"_s, error->message}};
    return {{u"kind"_s, u"initial"_s}};
}

QCoro::Task<> TempoMoveWorklogBloc::onRequest(RequestMoveWorkLog event, Emit emitter)
{
    // The bloc can be destroyed while a request is awaited, so self is checked after each
    // co_await, before any member or the emitter is touched.
    QPointer<TempoMoveWorklogBloc> self(this);
    emitter(TempoMoveWorklogInitial{});
    const bool cloud = network::CurrentAccount::get().value_or(network::ActiveAccount{}).isCloud;

    // 1. The worklog. A refused sign-in (401) ends the load too: the screen
    // would otherwise wait on its spinner.
    TempoApiCalls::Reply worklogReply;
    QString caught;
    try {
        worklogReply = co_await TempoApiCalls::getTempoLogTime(event.worklogId);
    } catch (const std::exception &e) {
        qCDebug(lcTempoMove) << "the worklog request failed:" << e.what();
        caught = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    const auto worklogBody = okBody(worklogReply);
    // The body must be a JSON object: a 200 reply holding a list, say, also ends in the error
    // state.
    if (!worklogBody || worklogBody->typeId() != QMetaType::QVariantMap) {
        emitter(TempoMoveWorklogError{failureOf(worklogReply, caught)});
        co_return;
    }
    const QVariantMap worklog = worklogBody->toMap();

    // 2. The work attributes: a gate.
    TempoApiCalls::Reply attributesReply;
    try {
        attributesReply = co_await TempoApiCalls::getTempoTimeSheetsWorkAttribute();
    } catch (const std::exception &e) {
        qCDebug(lcTempoMove) << "the work-attribute request failed:" << e.what();
        caught = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    const auto attributesBody = okBody(attributesReply);
    // Cloud wraps the list, as in {"results": [...]}, while otherwise the body is the list itself.
    // A Cloud body without "results" gives an invalid QVariant and fails the type check below; an
    // empty list passes.
    const QVariant attributes =
        !attributesBody ? QVariant() : cloud ? attributesBody->toMap().value(u"results"_s) : *attributesBody;
    if (attributes.typeId() != QMetaType::QVariantList) {
        // Drops the list of an earlier load, so workAttributes() does not offer it after this
        // failure.
        m_workAttributes.clear();
        emitter(TempoMoveWorklogError{failureOf(attributesReply, caught)});
        co_return;
    }
    m_workAttributes = attributes.toList();

    // 3. Favourites and picker groups.
    IssuePickerGroupsOutcome outcome = co_await IssuePickerGroupBuilder::getIssuePickerFilters();
    if (!self)
        co_return;
    if (!outcome.stoppedBecause.isEmpty()) {
        qCDebug(lcTempoMove).noquote() << u"the picker groups did not load: "_s + outcome.stoppedBecause;
        emitter(TempoMoveWorklogError{network::failureWords(outcome.stoppedBecause)});
        co_return;
    }
    // A failed default favourites group stands as an empty "FAVORITE" group;
    // a failed saved favourites section is left out.
    IssuePickerGroupBuilder::applyPlanTimeFallbacks(outcome);
    // Deletion waits for the event loop, so QML still bound to the old groups can move to the new
    // object on groupsChanged first.
    if (m_groups)
        m_groups->deleteLater();
    m_groups = new TempoIssueGroups(outcome.filters, outcome.favoriteIssueKeys, outcome.favoritesGroup, this);
    Q_EMIT groupsChanged();
    emitter(TempoMoveWorklogLoaded{outcome.filters, outcome.favoriteIssueKeys, worklog, outcome.favoritesGroup});
}

} // namespace orvane::tempo

#include "moc_tempo_move_worklog_bloc.cpp"

// Pairs with the extern template declaration in the header: the base class's code is instantiated
// here, once, and other users of the header link to it.
template class orvane::bloc::Bloc<orvane::tempo::TempoMoveWorklogBloc::EventType, orvane::tempo::TempoMoveWorklogBloc::StateType>;
