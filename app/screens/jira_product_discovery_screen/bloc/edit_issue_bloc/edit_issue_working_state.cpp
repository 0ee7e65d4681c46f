#include "app/screens/jira_product_discovery_screen/bloc/edit_issue_bloc/edit_issue_working_state.h"

#include "app/app_util/common_functions.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_colors/jpd_colors.h"

#include <QColor>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

namespace {

// The text of a value: a text as it is, a number as its digits, an object by
// its `member` ("id", "accountId"); none for null or anything else.
std::optional<QString> idOf(const json::JsonValue &value, std::string_view member = "id")
{
    const json::Node n = value.node();
    if (n.isNull())
        return std::nullopt;
    if (n.isText())
        return n.toText();
    if (n.isInteger())
        return QString::number(n.toInt());
    if (n.isNumber())
        return QString::fromUtf8(value.serialize());
    if (n.isObject()) {
        std::optional<QString> id;
        n.with(member, [&](const json::Node &m) {
            if (!m.isNull())
                id = idOf(m.toValue(), member);
        });
        return id;
    }
    return std::nullopt;
}

QList<json::JsonValue> itemsOf(const std::optional<json::JsonValue> &value)
{
    if (!value || !value->node().isList())
        return {};
    return value->node().items([](const json::Node &item) { return item.toValue(); });
}

bool sameId(const ideas::Option &a, const ideas::Option &b) { return a.idText() == b.idText(); }

bool containsOption(const QList<ideas::Option> &list, const ideas::Option &option)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const ideas::Option &o) { return sameId(o, option); });
}

ideas::Option optionOfText(const std::optional<QString> &text)
{
    ideas::Option o;
    if (text) {
        o.id = json::JsonValue::fromText(*text);
        o.value = *text;
    }
    return o;
}

bool lowerContains(const std::optional<QString> &text, const QString &needle)
{
    return text.value_or(QString()).toLower().contains(needle);
}

QVariantMap chipMap(const QString &text, quint32 argb)
{
    return {{u"text"_s, text},
            {u"background"_s, QColor::fromRgba(argb)},
            {u"light"_s, isLightColour(argb)}};
}

std::optional<double> numberOf(const QVariant &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

quint32 decorationArgb(const std::optional<QString> &backgroundColor)
{
    const QString colour = backgroundColor.value_or(u"FFFFF"_s);
    const QString hex = u"FF"_s + colour.mid(1);
    bool ok = false;
    const quint32 value = hex.toUInt(&ok, 16);
    return ok && hex.size() <= 8 ? value : 0xFFFFFFu;
}

ideas::ValueDecoration decorationForId(const JiraProductDiscoveryField &field, const std::optional<QString> &id)
{
    if (!id || !field.configuration || !field.configuration->valueDecorations)
        return {};
    for (const ideas::ValueDecoration &d : *field.configuration->valueDecorations) {
        const auto rule = d.ruleValue();
        if (rule && jsonText(*rule) == *id)
            return d;
    }
    return {};
}

EditIssueWorkingState EditIssueWorkingState::start(const ProjectField &field, const std::optional<json::JsonValue> &current,
                                                   const QList<std::optional<ideas::JPDUsers>> &users,
                                                   const QList<ideas::JPDStatus> &statuses)
{
    EditIssueWorkingState s;
    s.m_field = field;
    s.m_kind = field ? jpdFieldfromStringToEnum(field->type) : Kind::nullField;
    s.m_current = current && !current->isNull() ? current : std::nullopt;
    s.m_newValue = s.m_current;
    const QList<ideas::Option> fieldOptions = field && field->options ? *field->options : QList<ideas::Option>{};

    switch (s.m_kind) {
    case Kind::multicheckboxes: {
        QStringList currentIds;
        for (const json::JsonValue &item : itemsOf(s.m_current))
            if (auto id = idOf(item))
                currentIds << *id;
        QList<ideas::Option> others;
        for (const ideas::Option &o : fieldOptions) {
            const auto id = o.idText();
            if (id && currentIds.contains(*id)) {
                s.m_allOptions << o;
                s.m_chosenOptions << o;
            } else {
                others << o;
            }
        }
        s.m_allOptions += others;
        break;
    }
    case Kind::labels: {
        for (const json::JsonValue &item : itemsOf(s.m_current))
            s.m_chosenOptions << optionOfText(idOf(item));
        s.m_allOptions = s.m_chosenOptions;
        if (field && field->configuration && field->configuration->valueDecorations) {
            const QList<ideas::ValueDecoration> decorations = *field->configuration->valueDecorations;
            for (qsizetype i = 0; i < decorations.size(); ++i) {
                const auto rule = decorations.at(i).ruleValue();
                const ideas::Option o = optionOfText(rule ? std::optional(jsonText(*rule)) : std::nullopt);
                // The last entry is the one the field model adds for ideas without a label.
                if (i == decorations.size() - 1 && o.value == u"no value"_s)
                    continue;
                if (!containsOption(s.m_allOptions, o))
                    s.m_allOptions << o;
            }
        }
        break;
    }
    case Kind::select: {
        s.m_allOptions = fieldOptions;
        const auto id = s.m_current ? idOf(*s.m_current) : std::nullopt;
        if (id) {
            const auto it = std::find_if(s.m_allOptions.cbegin(), s.m_allOptions.cend(),
                                         [&](const ideas::Option &o) { return o.idText() == id; });
            if (it != s.m_allOptions.cend()) {
                s.m_chosenOption = *it;
                const ideas::Option chosen = *it;
                s.m_allOptions.erase(it);
                s.m_allOptions.prepend(chosen);
            }
        } else if (!s.m_allOptions.isEmpty()) {
            s.m_chosenOption = s.m_allOptions.last();
        }
        break;
    }
    case Kind::people: {
        s.m_allUsers = users;
        const auto id = s.m_current ? idOf(*s.m_current, "accountId") : std::nullopt;
        if (id) {
            for (qsizetype i = 0; i < s.m_allUsers.size(); ++i) {
                if (s.m_allUsers.at(i) && s.m_allUsers.at(i)->accountId == *id) {
                    s.m_chosenUser = s.m_allUsers.at(i);
                    s.m_allUsers.move(i, 0);
                    break;
                }
            }
        }
        break;
    }
    case Kind::status: {
        s.m_allStatuses = statuses;
        const auto id = s.m_current ? idOf(*s.m_current) : std::nullopt;
        if (id) {
            for (qsizetype i = 0; i < s.m_allStatuses.size(); ++i) {
                if (s.m_allStatuses.at(i).id == *id) {
                    s.m_chosenStatus = s.m_allStatuses.at(i);
                    s.m_allStatuses.move(i, 0);
                    break;
                }
            }
        }
        break;
    }
    case Kind::boolean: {
        const double ticked = s.m_current && s.m_current->node().isNumber() ? s.m_current->node().toReal() : 0;
        s.m_newValue = json::JsonValue::fromInt(qint64(ticked));
        break;
    }
    default:
        break;
    }
    s.m_shownOptions = s.m_allOptions;
    s.m_shownUsers = s.m_allUsers;
    s.m_shownStatuses = s.m_allStatuses;
    return s;
}

bool EditIssueWorkingState::hasOptionRows() const
{
    switch (m_kind) {
    case Kind::multicheckboxes:
    case Kind::labels:
    case Kind::select:
    case Kind::status:
    case Kind::people:
        return true;
    default:
        return false;
    }
}

QList<ideas::Option> EditIssueWorkingState::listedOptions() const
{
    if (m_kind != Kind::multicheckboxes)
        return m_shownOptions;
    QList<ideas::Option> out;
    for (const ideas::Option &o : m_shownOptions)
        if (o.id)
            out << o;
    return out;
}

int EditIssueWorkingState::rowCount() const
{
    if (!hasOptionRows())
        return 0;
    if (m_kind == Kind::status)
        return int(m_shownStatuses.size());
    if (m_kind == Kind::people)
        return int(m_shownUsers.size());
    return int(listedOptions().size());
}

QVariantMap EditIssueWorkingState::row(int index, const EditIssueTexts &texts) const
{
    QVariantMap r{{u"index"_s, index}};
    if (index < 0 || index >= rowCount())
        return r;
    static const JiraProductDiscoveryField noField;
    const JiraProductDiscoveryField &field = m_field ? *m_field : noField;
    switch (m_kind) {
    case Kind::people: {
        const auto &user = m_shownUsers.at(index);
        r.insert(u"radio"_s, true);
        r.insert(u"checked"_s, user ? (m_chosenUser && m_chosenUser->accountId == user->accountId) : !m_chosenUser);
        r.insert(u"label"_s, user ? user->displayName.value_or(QString()) : texts.unassigned);
        r.insert(u"user"_s, QVariantMap{{u"unassigned"_s, !user},
                                        {u"avatarUrl"_s, user ? user->avatarUrls.extraLarge.value_or(QString()) : QString()},
                                        {u"name"_s, user ? user->displayName.value_or(texts.username) : texts.unassigned}});
        break;
    }
    case Kind::status: {
        const ideas::JPDStatus &status = m_shownStatuses.at(index);
        r.insert(u"radio"_s, true);
        r.insert(u"checked"_s, m_chosenStatus && m_chosenStatus->id == status.id);
        r.insert(u"label"_s, status.name.value_or(QString()));
        const int category = status.statusCategory && status.statusCategory->id ? int(*status.statusCategory->id) : -1;
        r.insert(u"status"_s, chipMap(status.name.value_or(QString()),
                                      CommonFunctions::getStatusColorBackground(category).rgba()));
        break;
    }
    case Kind::select: {
        const ideas::Option &o = m_shownOptions.at(index);
        r.insert(u"radio"_s, true);
        r.insert(u"checked"_s, m_chosenOption && sameId(*m_chosenOption, o));
        r.insert(u"label"_s, o.value.value_or(QString()));
        const ideas::ValueDecoration d = decorationForId(field, o.idText());
        QVariantMap chip = chipMap(o.value.value_or(texts.error), decorationArgb(d.backgroundColor));
        chip.insert(u"centred"_s, true);
        r.insert(u"chip"_s, chip);
        break;
    }
    default: {
        const ideas::Option o = listedOptions().at(index);
        r.insert(u"radio"_s, false);
        r.insert(u"checked"_s, containsOption(m_chosenOptions, o));
        r.insert(u"label"_s, o.value.value_or(QString()));
        const ideas::ValueDecoration d = decorationForId(field, o.idText());
        r.insert(u"chip"_s, chipMap(emojiPrefix(d.emoji) + o.value.value_or(texts.noValue),
                                    decorationArgb(d.backgroundColor)));
        break;
    }
    }
    return r;
}

void EditIssueWorkingState::search(const QString &text)
{
    if (text.isEmpty()) {
        m_shownOptions = m_allOptions;
        m_shownUsers = m_allUsers;
        m_shownStatuses = m_allStatuses;
        return;
    }
    const QString needle = text.toLower();
    if (m_kind == Kind::people) {
        m_shownUsers.clear();
        for (const auto &u : std::as_const(m_allUsers))
            if (lowerContains(u ? u->displayName : std::nullopt, needle))
                m_shownUsers << u;
    } else if (m_kind == Kind::status) {
        m_shownStatuses.clear();
        for (const auto &s : std::as_const(m_allStatuses))
            if (lowerContains(s.name, needle))
                m_shownStatuses << s;
    } else {
        m_shownOptions.clear();
        for (const auto &o : std::as_const(m_allOptions))
            if (lowerContains(o.value, needle))
                m_shownOptions << o;
    }
}

void EditIssueWorkingState::tapRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    switch (m_kind) {
    case Kind::people:
        m_chosenUser = m_shownUsers.at(index);
        break;
    case Kind::status:
        m_chosenStatus = m_shownStatuses.at(index);
        break;
    case Kind::select:
        m_chosenOption = m_shownOptions.at(index);
        break;
    default: {
        const ideas::Option o = listedOptions().at(index);
        const auto it = std::find_if(m_chosenOptions.begin(), m_chosenOptions.end(),
                                     [&](const ideas::Option &c) { return sameId(c, o); });
        if (it != m_chosenOptions.end())
            m_chosenOptions.erase(it);
        else
            m_chosenOptions << o;
        break;
    }
    }
}

void EditIssueWorkingState::setNewValue(const QVariant &value)
{
    switch (m_kind) {
    case Kind::summary:
    case Kind::textfield:
        m_newValue = json::JsonValue::fromText(value.toString());
        break;
    case Kind::rating:
    case Kind::slider:
        // A whole value goes as a whole number, as the site keeps these fields.
        if (const auto d = numberOf(value))
            m_newValue = std::trunc(*d) == *d && std::abs(*d) < 1e15 ? json::JsonValue::fromInt(qint64(*d))
                                                                      : json::JsonValue::fromReal(*d);
        break;
    case Kind::boolean:
        m_newValue = json::JsonValue::fromInt(value.toBool() ? 1 : 0);
        break;
    default:
        break;
    }
}

bool EditIssueWorkingState::booleanTicked() const
{
    return m_newValue && m_newValue->node().isNumber() && m_newValue->node().toReal() == 1;
}

EditIssueOutcome EditIssueWorkingState::outcome() const
{
    EditIssueOutcome out;
    switch (m_kind) {
    case Kind::labels: {
        json::ArrayWriter labels;
        for (const ideas::Option &o : m_chosenOptions)
            labels.push(o.idText().value_or(QString()));
        out.sent = std::move(labels).build();
        out.kept = out.sent;
        break;
    }
    case Kind::multicheckboxes: {
        // The card keeps what the site will answer on the next load: the options.
        json::ArrayWriter options;
        for (const ideas::Option &o : m_chosenOptions)
            options.push(o.toJson());
        out.sent = std::move(options).build();
        out.kept = out.sent;
        break;
    }
    case Kind::select:
        if (m_chosenOption && m_chosenOption->id) {
            out.sent = m_chosenOption->toJson();
            out.kept = out.sent;
        }
        break;
    case Kind::people:
        if (m_chosenUser) {
            out.sent = m_chosenUser->toJson();
            if (m_chosenUser->accountId)
                out.kept = json::JsonValue::fromText(*m_chosenUser->accountId);
        }
        break;
    case Kind::rating:
    case Kind::slider:
    case Kind::summary:
    case Kind::textfield:
        if (m_newValue)
            out.sent = *m_newValue;
        out.kept = m_newValue;
        break;
    case Kind::boolean: {
        const bool ticked = booleanTicked();
        out.sent = json::JsonValue::fromInt(ticked ? 1 : 0);
        out.kept = json::JsonValue::fromReal(ticked ? 1.0 : 0.0);
        break;
    }
    default:
        out.kept = m_current;
        break;
    }
    return out;
}

json::JsonValue EditIssueWorkingState::updateBody() const
{
    json::ObjectWriter fields;
    fields.add((m_field ? m_field->key.value_or(QString()) : QString()).toStdString(), outcome().sent);
    json::ObjectWriter body;
    body.add("fields", std::move(fields));
    return std::move(body).build();
}

namespace {

void replaceCard(QList<CardPtr> &cards, const QString &ideaKey, const QString &fieldKey,
                 const std::optional<json::JsonValue> &value, QHash<const JpdCard *, CardPtr> &made)
{
    for (CardPtr &card : cards) {
        if (!card || card->entries.isEmpty() || card->entries.first().ideaKey != ideaKey)
            continue;
        if (CardPtr done = made.value(card.get())) {
            card = done;
            return;
        }
        auto fresh = std::make_shared<JpdCard>(*card);
        for (JpdFieldEntry &entry : fresh->entries) {
            if (!entry.field || entry.field->key != fieldKey)
                continue;
            JpdFieldEntry replaced;
            replaced.fieldKind = jpdFieldfromStringToEnum(entry.field->type);
            replaced.field = entry.field;
            replaced.ideaKey = ideaKey;
            replaced.isInIdeaDetails = false;
            replaced.value = value;
            entry = replaced;
            break;
        }
        made.insert(card.get(), fresh);
        card = fresh;
        return;
    }
}

} // namespace

void writeBackFieldValue(JpdBoardState &board, const QString &ideaKey, const ProjectField &field,
                         const std::optional<json::JsonValue> &value)
{
    if (!field || !field->key)
        return;
    const QString key = *field->key;
    const json::JsonValue written = value ? *value : json::JsonValue();
    for (auto *list : {&board.allIdeas, &board.ideas})
        for (auto &idea : *list)
            if (idea.key == ideaKey && idea.fields)
                idea.fields = json::withMember(*idea.fields, key.toStdString(), written);
    QHash<const JpdCard *, CardPtr> made;
    // A card built again from the idea shows the value also where the idea
    // had none before; the entry alone is replaced when that fails.
    for (const auto &idea : std::as_const(board.ideas)) {
        if (idea.key != ideaKey)
            continue;
        try {
            CardPtr fresh = buildCard(board, idea);
            for (const CardPtr &card : std::as_const(board.searchedCards))
                if (card && !card->entries.isEmpty() && card->entries.first().ideaKey == ideaKey)
                    made.insert(card.get(), fresh);
            for (const CardPtr &card : std::as_const(board.allCards))
                if (card && !card->entries.isEmpty() && card->entries.first().ideaKey == ideaKey)
                    made.insert(card.get(), fresh);
        } catch (const std::exception &) {
        }
        break;
    }
    replaceCard(board.searchedCards, ideaKey, key, value, made);
    replaceCard(board.allCards, ideaKey, key, value, made);
}

} // namespace orvane::jpd_screen
