#pragma once

// The working state of one opening of the edit sheet of an idea's field: the
// offered options, users or statuses (the sheet's own copies), the chosen
// ones, the search, the value the scalar editors report, and what Done sends
// and writes back into the board.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QColor>
#include <QVariantMap>

namespace orvane::jpd_screen {

// A value decoration's background as an ARGB number: "0xFF" followed by the
// colour text without its first character ("FFFFF" when absent); 0xFFFFFF
// when that does not read as a number.
quint32 decorationArgb(const std::optional<QString> &backgroundColor);

// The first value decoration of the field whose "==" first entry, as text,
// equals `id`; an empty decoration for none (or an absent id).
ideas::ValueDecoration decorationForId(const JiraProductDiscoveryField &field, const std::optional<QString> &id);

struct EditIssueTexts {
    QString unassigned = QStringLiteral("Unassigned");
    QString noValue = QStringLiteral("no value");
    QString error = QStringLiteral("error");
    QString username = QStringLiteral("username");
};

// What Done sends under the field's key and what the card keeps.
struct EditIssueOutcome {
    json::JsonValue sent;                // null clears the field
    std::optional<json::JsonValue> kept; // the card's new value; none when cleared
};

class EditIssueWorkingState
{
public:
    using Kind = JiraProductDiscoveryFieldFactoryType;

    // Fills the lists and the chosen items of the field's kind from the
    // current value. `users` and `statuses` are the board's (copied).
    static EditIssueWorkingState start(const ProjectField &field, const std::optional<json::JsonValue> &current,
                                       const QList<std::optional<ideas::JPDUsers>> &users,
                                       const QList<ideas::JPDStatus> &statuses);

    Kind kind() const { return m_kind; }
    const ProjectField &field() const { return m_field; }
    bool hasOptionRows() const;
    bool hasSearch() const { return hasOptionRows(); }

    // The rows the sheet lists, in order ("no value" of a multi-checkbox
    // field left out).
    int rowCount() const;
    // {index, radio, checked, label, chip: {text, background, light} or
    // absent, user: {unassigned, avatarUrl, name} or absent, status: {text,
    // background, light} or absent}.
    QVariantMap row(int index, const EditIssueTexts &texts = {}) const;

    // A non-empty text filters the offered items by name (lower case); the
    // empty text offers them all again. Chosen items stay chosen.
    void search(const QString &text);
    // A tap on a row: a radio row chooses its item, a checkbox row is ticked
    // (appended at the end) or unticked.
    void tapRow(int index);

    // The value a scalar editor reported (text, number, or true/false).
    void setNewValue(const QVariant &value);
    const std::optional<json::JsonValue> &newValue() const { return m_newValue; }
    bool booleanTicked() const;

    // Done: the value sent and the value kept, per kind.
    EditIssueOutcome outcome() const;
    // {"fields": {field key: sent}}.
    json::JsonValue updateBody() const;

    // The lists, for tests.
    const QList<ideas::Option> &allOptions() const { return m_allOptions; }
    const QList<ideas::Option> &shownOptions() const { return m_shownOptions; }
    const QList<ideas::Option> &chosenOptions() const { return m_chosenOptions; }
    const std::optional<ideas::Option> &chosenOption() const { return m_chosenOption; }
    const QList<std::optional<ideas::JPDUsers>> &shownUsers() const { return m_shownUsers; }
    const std::optional<ideas::JPDUsers> &chosenUser() const { return m_chosenUser; }
    const QList<ideas::JPDStatus> &shownStatuses() const { return m_shownStatuses; }
    const std::optional<ideas::JPDStatus> &chosenStatus() const { return m_chosenStatus; }

private:
    // The shown options without the multi-checkbox "no value" option.
    QList<ideas::Option> listedOptions() const;

    Kind m_kind = Kind::nullField;
    ProjectField m_field;
    std::optional<json::JsonValue> m_current;
    std::optional<json::JsonValue> m_newValue;
    QList<ideas::Option> m_allOptions, m_shownOptions, m_chosenOptions;
    std::optional<ideas::Option> m_chosenOption;
    QList<std::optional<ideas::JPDUsers>> m_allUsers, m_shownUsers;
    std::optional<ideas::JPDUsers> m_chosenUser;
    QList<ideas::JPDStatus> m_allStatuses, m_shownStatuses;
    std::optional<ideas::JPDStatus> m_chosenStatus;
};

// After a save: the idea's value under the field's key becomes `value` (in
// allIdeas and ideas), and the idea's card in searchedCards and allCards is
// replaced, at its place, by a new card whose entry for the field holds the
// value. Steps whose idea, card or entry is missing are skipped.
void writeBackFieldValue(JpdBoardState &board, const QString &ideaKey, const ProjectField &field,
                         const std::optional<json::JsonValue> &value);

} // namespace orvane::jpd_screen
