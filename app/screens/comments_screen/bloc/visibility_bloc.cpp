/*
 * Runs the reading of roles and shapes the result for QML. A request passes from requestVisibility
 * through the Bloc base to onRequest, which emits loading, waits on the service and emits either
 * the roles or an error text. toMap turns a state into a map with its kind and revision, the menu
 * rows already laid out by the editor's rules. Requests may overlap, since the handler is
 * registered as concurrent.
 */
#include "app/screens/comments_screen/bloc/visibility_bloc.h"

#include "app/network/app_service/api_types.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/repositories/jira_repositories.h"
#include "app/core_widgets/rich_text_editor/editor_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

namespace {

// The key and the repositories object both live in the coroutine's frame, so they last until the
// awaited call has answered.
QCoro::Task<QList<RolesModel>> readRoles(QString key)
{
    network::JiraRepositories repositories;
    co_return co_await repositories.getAllVisibility(key);
}

} // namespace

VisibilityBloc::VisibilityBloc(VisibilityServices services, QObject *parent)
    : Bloc(VisibilityInitial{}, parent), m_services(std::move(services))
{
    if (!m_services.getAllVisibility)
        m_services.getAllVisibility = &readRoles;
    on<RequestVisibilty>(&VisibilityBloc::onRequest, bloc::Transformer::Concurrent);
    publishInitial();
}

QCoro::Task<> VisibilityBloc::onRequest(RequestVisibilty event, bloc::Emitter<VisibilityState> emitter)
{
    emitter(VisibilityLoading{++m_revision});
    // The bloc can be destroyed during the wait. The guard is taken before it and checked after
    // it, in the handlers too, before m_roles, m_revision or the emitter is touched.
    auto self = guard(this);
    try {
        auto roles = co_await m_services.getAllVisibility(event.key);
        if (!self)
            co_return;
        m_roles = std::move(roles);
        emitter(VisibilityLoaded{m_roles, ++m_revision});
    } catch (const network::CallbackError &e) {
        if (self)
            emitter(ErrorLoadingVisibility{network::failureWords(e.text()), ++m_revision});
    } catch (const std::exception &e) {
        if (self)
            emitter(ErrorLoadingVisibility{network::failureWords(QString::fromStdString(e.what())), ++m_revision});
    }
}

QVariantMap VisibilityBloc::toMap(const VisibilityState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, VisibilityInitial>) {
                return {{u"kind"_s, u"VisibilityInitial"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, VisibilityLoading>) {
                return {{u"kind"_s, u"VisibilityLoading"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, VisibilityLoaded>) {
                // The menu's rows, in order: {kind, text}.
                QList<rich_text::editor::VisibilityRole> roles;
                // A missing list of users or groups counts the same as an empty one, and a missing
                // name becomes an empty text.
                for (const auto &r : s.roles)
                    roles.append({r.name.value_or(QString()), r.users && !r.users->isEmpty(),
                                  r.groups && !r.groups->isEmpty()});
                QVariantList rows;
                // Indexed by row.kind, so the names must stand in the order of that field's
                // values.
                static const char *kinds[] = {"allUsers", "divider", "heading", "role"};
                for (const auto &row : rich_text::editor::visibilityMenuRows(roles))
                    rows.append(QVariantMap{{u"kind"_s, QString::fromLatin1(kinds[row.kind])}, {u"text"_s, row.text}});
                return {{u"kind"_s, u"VisibilityLoaded"_s}, {u"rows"_s, rows}, {u"revision"_s, s.revision}};
            } else {
                return {{u"kind"_s, u"ErrorLoadingVisibility"_s}, {u"message"_s, s.message},
                        {u"revision"_s, s.revision}};
            }
        },
        state);
}

} // namespace orvane::comments

#include "moc_visibility_bloc.cpp"

// The instantiation that the header's extern template declaration refers to.
template class orvane::bloc::Bloc<orvane::comments::VisibilityBloc::EventType, orvane::comments::VisibilityBloc::StateType>;
