/*
 * Sends the opposite of a box's current value to Jira and mirrors an accepted change into the
 * loaded board. A tap runs through toggle and toggleTask to send, which fixes the idea, field and
 * new value, waits for sendIdeaEdit, then shows a toast, moves the tick and calls
 * replaceCardValue. The busy flag spans the wait, holding off further taps and keeping incoming
 * values from moving the tick.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_boolean_toggle.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/idea_edit/idea_edit_write.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

int tickValueOf(const QVariant &value)
{
    // The fraction is cut off, not rounded: 1.9 gives 1, while 0.9 and 2 give 0. Null and text
    // that is no number give 0 as well.
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return std::trunc(d) == 1 ? 1 : 0;
}

void replaceCardValue(JpdBoardState &board, const QString &ideaKey, const ProjectField &field,
                      const json::JsonValue &value)
{
    if (!field || !field->key)
        return;
    const QString key = *field->key;
    for (auto *list : {&board.allIdeas, &board.ideas})
        for (auto &idea : *list)
            if (idea.key == ideaKey && idea.fields)
                idea.fields = json::withMember(*idea.fields, key.toStdString(), value);
    CardPtr old, fresh;
    // A card is known by the idea key of its first entry, so a card without entries can't match.
    for (const CardPtr &card : std::as_const(board.searchedCards))
        if (card && !card->entries.isEmpty() && card->entries.first().ideaKey == ideaKey) {
            old = card;
            break;
        }
    if (!old)
        return;
    // Cards are shared by pointer between the lists. The change goes into a copy, and comparing
    // with the old pointer then finds every place where the copy must go.
    fresh = std::make_shared<JpdCard>(*old);
    bool found = false;
    for (JpdFieldEntry &entry : fresh->entries)
        if (entry.field && entry.field->key == key) {
            // Built from scratch, so nothing but the field is carried over from the entry that
            // held the old value.
            JpdFieldEntry next;
            next.fieldKind = jpdFieldfromStringToEnum(entry.field->type);
            next.field = entry.field;
            next.ideaKey = ideaKey;
            next.value = value;
            entry = next;
            found = true;
            break;
        }
    if (!found)
        return;
    for (auto *cards : {&board.searchedCards, &board.allCards, &board.shownCards})
        for (CardPtr &card : *cards)
            if (card == old)
                card = fresh;
    for (GroupByContainer &group : board.groupByContainers)
        for (CardPtr &card : group.cards)
            if (card == old)
                card = fresh;
}

JpdBooleanToggle::JpdBooleanToggle(QObject *parent) : QObject(parent)
{
    m_showToast = [](QString text) { CommonFunctions::showToast(text); };
}

QObject *JpdBooleanToggle::blocObject() const { return m_bloc; }

// An object of another type casts to null, which clears the bloc and makes taps do nothing.
void JpdBooleanToggle::setBlocObject(QObject *bloc) { setBloc(qobject_cast<JiraProductDiscoveryBloc *>(bloc)); }

void JpdBooleanToggle::setBloc(JiraProductDiscoveryBloc *bloc)
{
    if (m_bloc == bloc)
        return;
    m_bloc = bloc;
    Q_EMIT changed();
}

void JpdBooleanToggle::setValue(const QVariant &value)
{
    m_value = value;
    // During a write the new value is stored but the tick stays, since send sets it once the write
    // is accepted.
    if (!m_busy)
        m_tickValue = tickValueOf(value);
    Q_EMIT changed();
}

void JpdBooleanToggle::toggle()
{
    if (m_busy || !m_bloc || m_bloc->isIdeaDetailsOpen())
        return;
    runDetached(toggleTask(), u"toggling a boolean field"_s);
}

QCoro::Task<> JpdBooleanToggle::toggleTask()
{
    co_await send();
}

QCoro::Task<bool> JpdBooleanToggle::send()
{
    if (m_busy || !m_bloc || m_bloc->isIdeaDetailsOpen())
        co_return false;
    // The toggle and the bloc can each be destroyed during the wait, so each has its own guard,
    // and no member may be touched until self has been tested.
    auto self = guard(this);
    QPointer<JiraProductDiscoveryBloc> bloc = m_bloc;
    // Field, idea key and new value are fixed before the wait, because the bound properties may
    // change while the write is under way.
    const ProjectField field = fieldWithKey(bloc->board().projectFields, m_fieldKey);
    const QString ideaKey = m_ideaKey;
    const int next = m_tickValue == 0 ? 1 : 0;
    // Set before the first suspension, so a second tap already finds it.
    m_busy = true;
    Q_EMIT changed();
    json::ObjectWriter fields;
    // Ticking a field with key "f" builds {"fields": {"f": 1}}.
    fields.add(m_fieldKey.toStdString(), qint64(next));
    json::ObjectWriter body;
    body.add("fields", std::move(fields));
    const json::JsonValue update = std::move(body).build();
    const QString label = u"Edit Jira Product Discovery Ticket"_s;
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto sending = sendIdeaEdit(ideaKey, update, label);
    const IdeaEditOutcome outcome = co_await std::move(sending);
    if (!self)
        co_return false;
    m_busy = false;
    if (!outcome.held) {
        // The box keeps the value the site holds; the toast says why.
        Q_EMIT changed();
        // Words in told are shown as they are; otherwise the reason, or general failure words when
        // it is empty, goes into the field message.
        if (m_showToast)
            m_showToast(outcome.told ? *outcome.told : network::ideaFieldNotChanged(outcome.reason.isEmpty() ? network::failureWords(QVariant()) : outcome.reason));
        co_return false;
    }
    const auto l = localization::AppLocalization::current();
    const QString of = l ? l->text(u"jpdOf"_s, u" of "_s) : u" of "_s;
    const QString changedText =
        l ? l->text(u"hasBeenChangedSuccessfully"_s, u" has been changed successfully"_s) : u" has been changed successfully"_s;
    // Without a localization the English parts give, for example, "Approved of ABC-7 has been
    // changed successfully".
    const QString name = field ? field->name.value_or(QString()) : QString();
    // After a lost answer the words say what the idea read back holds.
    if (m_showToast)
        m_showToast(outcome.told ? *outcome.told : name + of + ideaKey + changedText);
    m_tickValue = next;
    Q_EMIT changed();
    // The result stays true even if the bloc has gone or the field was not found; only the local
    // copy is then skipped.
    if (bloc && field)
        replaceCardValue(bloc->board(), ideaKey, field, json::JsonValue::fromReal(next));
    co_return true;
}

} // namespace orvane::jpd_screen

#include "moc_jpd_boolean_toggle.cpp"
