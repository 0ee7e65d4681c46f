/*
 * Loads what the log-time form needs through a chain of requests and publishes the progress as
 * loading, error or loaded states. onLoad fetches the global configuration and the picker groups,
 * then hands both to getTempoTimeSheetsWorkAttribute, which adds the work attributes and the
 * permission and emits the loaded state. A failed configuration or attribute request ends in the
 * error state, whereas missing groups or a failed permission check do not. After each wait the run
 * ends silently if the bloc is gone or its emitter is done.
 */
#include "app/screens/tempo_time_sheets_screen/log_time/bloc/tempo_logtime_bloc.h"

#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/issue_picker_groups.h"

#include <QJSEngine>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoLogtime, "orvane.tempo.logtime")

namespace orvane::tempo {

using network::TempoApiCalls;

namespace {

// Without a current account the Data Center path is taken.
bool isCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

TempoLogtimeBloc::TempoLogtimeBloc(QObject *parent) : Bloc(TempoLogtimeBlocLoading{}, parent)
{
    // Restartable lets a new load replace one still running, which is why the steps below test
    // emitter.isDone() after each wait.
    on<LoadTempoLogtimeRequest>(&TempoLogtimeBloc::onLoad, bloc::Transformer::Restartable);
    publishInitial();
}

void TempoLogtimeBloc::load(const QString &issueKey) { add(LoadTempoLogtimeRequest{issueKey}); }

QCoro::Task<> TempoLogtimeBloc::onLoad(LoadTempoLogtimeRequest event, bloc::Emitter<TempoLogtimeBlocState> emitter)
{
    emitter(TempoLogtimeBlocLoading{});
    QVariantMap configuration;

    // 1. Tempo's global configuration.
    auto self = guard(this);
    TempoApiCalls::Reply reply;
    try {
        reply = co_await TempoApiCalls::getTempoGlobalConfiguration();
    } catch (const std::exception &e) {
        if (!self || emitter.isDone())
            co_return;
        qCDebug(lcTempoLogtime) << "the Tempo configuration request failed:" << e.what();
        emitter(TempoLogtimeBlocError{});
        co_return;
    }
    if (!self || emitter.isDone())
        co_return;
    // Only a missing reply or a 401 stops the load at this point. A 200 must carry a JSON object,
    // and any other status, such as 404, goes on with an empty configuration.
    if (!reply || reply->statusCode == 401) {
        emitter(TempoLogtimeBlocError{});
        co_return;
    }
    if (reply->statusCode == 200) {
        try {
            const json::JsonValue body = network::mapping::bodyJson(*reply);
            if (!body.node().isObject())
                throw std::runtime_error("the configuration is no object");
            configuration = body.toVariant().toMap();
        } catch (const std::exception &e) {
            qCDebug(lcTempoLogtime) << "the Tempo configuration could not be read:" << e.what();
            emitter(TempoLogtimeBlocError{});
            co_return;
        }
    }

    // 2. The issue-picker groups (never fail).
    IssuePickerGroupsOutcome outcome;
    if (isCloud())
        outcome = co_await IssuePickerGroupBuilder::getCloudInitialIssues();
    else
        outcome = co_await IssuePickerGroupBuilder::getIssuePickerFilters();
    if (!self || emitter.isDone())
        co_return;
    if (!outcome.stoppedBecause.isEmpty())
        qCDebug(lcTempoLogtime).noquote() << "no picker groups:" << outcome.stoppedBecause;
    // Must run before the move below, because it changes the groups inside outcome.
    IssuePickerGroupBuilder::applyLogTimeFallbacks(outcome);
    // The bloc is the parent, so the groups live no longer than it does. Each load that gets this
    // far creates a new object instead of refilling the old one.
    auto *groups = new TempoIssueGroups(std::move(outcome.filters), std::move(outcome.favoriteIssueKeys),
                                        outcome.favoritesGroup, this);
    // Keeps the QML garbage collector from deleting an object that the bloc owns.
    QJSEngine::setObjectOwnership(groups, QJSEngine::CppOwnership);

    // 3. The work attributes, then the permission.
    co_await getTempoTimeSheetsWorkAttribute(event.issueKey, configuration, groups, emitter);
}

// Arguments come by value because they are used after waits. The groups come as a QPointer, which
// turns null if the object is destroyed meanwhile.
QCoro::Task<> TempoLogtimeBloc::getTempoTimeSheetsWorkAttribute(QString issueKey, QVariantMap configuration,
                                                                QPointer<TempoIssueGroups> groups,
                                                                bloc::Emitter<TempoLogtimeBlocState> emitter)
{
    auto self = guard(this);
    TempoApiCalls::Reply reply;
    try {
        reply = co_await TempoApiCalls::getTempoTimeSheetsWorkAttribute();
    } catch (const std::exception &) {
        reply.reset();
    }
    if (!self || emitter.isDone())
        co_return;
    if (!reply || reply->statusCode != 200) {
        emitter(TempoLogtimeBlocError{});
        co_return;
    }
    QVariantList attributes;
    try {
        const json::JsonValue body = network::mapping::bodyJson(*reply);
        const bool cloud = isCloud();
        const QVariant value = body.toVariant();
        // Cloud wraps the list in an object under "results", Data Center sends the bare array. A
        // Cloud object without that entry gives an invalid variant and fails the type test below.
        const QVariant list = cloud ? value.toMap().value(u"results"_s) : value;
        // toList() would quietly turn an object into an empty list, and the form would then load
        // as if there were no work attributes.
        if (list.typeId() != QMetaType::QVariantList)
            throw std::runtime_error("the work attributes are no list");
        attributes = list.toList();
    } catch (const std::exception &e) {
        qCDebug(lcTempoLogtime) << "the work attributes could not be read:" << e.what();
        emitter(TempoLogtimeBlocError{});
        co_return;
    }
    // A failed permission check means no permission; the form still loads.
    bool permitted = false;
    try {
        // An absent answer counts as no permission, just like a thrown error.
        permitted = (co_await TempoApiCalls::getUerPermissionToLogWorkOnOthers(issueKey)).value_or(false);
    } catch (const std::exception &e) {
        qCDebug(lcTempoLogtime) << "the log-for-others permission could not be read:" << e.what();
    }
    if (!self || emitter.isDone())
        co_return;
    // The permission travels inside the configuration map, so this entry is present even when the
    // configuration request delivered nothing.
    configuration.insert(u"userPermissionToLogWorkOnOthers"_s, permitted);
    TempoLogtimeBlocLoaded loaded;
    loaded.groups = groups;
    loaded.workAttributes = attributes;
    loaded.configuration = configuration;
    emitter(loaded);
}

// The last branch handles whatever is neither loading nor error. A further state type would land
// there and fail to compile unless it had the same three members.
QVariantMap TempoLogtimeBloc::toMap(const TempoLogtimeBlocState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, TempoLogtimeBlocLoading>) {
                return {{u"kind"_s, u"loading"_s}};
            } else if constexpr (std::is_same_v<S, TempoLogtimeBlocError>) {
                return {{u"kind"_s, u"error"_s}};
            } else {
                // The pointer is stored as a plain QObject pointer, and it is null if the groups
                // no longer exist.
                return {{u"kind"_s, u"loaded"_s},
                        {u"groups"_s, QVariant::fromValue(static_cast<QObject *>(s.groups.data()))},
                        {u"workAttributes"_s, s.workAttributes},
                        {u"configuration"_s, s.configuration}};
            }
        },
        state);
}

} // namespace orvane::tempo

#include "moc_tempo_logtime_bloc.cpp"

// Compiles the Bloc template for these two types in this translation unit. It stands outside
// orvane::tempo because an explicit instantiation must be placed in a namespace enclosing the
// template.
template class orvane::bloc::Bloc<orvane::tempo::TempoLogtimeBloc::EventType, orvane::tempo::TempoLogtimeBloc::StateType>;
