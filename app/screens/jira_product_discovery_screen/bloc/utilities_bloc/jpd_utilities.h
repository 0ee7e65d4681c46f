#pragma once

// Small operations on the board state: the kind key of a field, an idea's
// number of insights, the order of rank texts, the header chips, the icon of
// a field, the chosen-value flags of the filter sheet and the filter values
// that are saved into a view.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

namespace orvane::jpd_screen {

// The type key that picks the kind of the project field `key`: the clause
// names "Linked issues", "Insights", "Comments", "Delivery progress" and
// "Delivery status" give their own keys, any other field its type.
std::optional<QString> getField(const JpdBoardState &state, const QString &key);

// The number of the project's insights whose container names the idea.
int getNumberOfInsightsOfAnIssue(const JpdBoardState &state, qint64 ideaId);

// Rank order of rank texts ("0|i0000f:"): the bucket as a number, then the
// later parts by UTF-16 code units. A strict weak order: equal ranks are
// equivalent; an empty or non-numeric bucket sorts after every numeric one,
// then by its text.
bool rankLess(const QString &a, const QString &b);
// -1, 0 or 1 by the same order.
int rankCompare(const QString &a, const QString &b);

// ---- header chips ----

// What a tap on a chip starts; the bloc runs the flow of that id.
enum class JpdChipAction { CreateIdea, Filter, Sort, Fields, GroupBy, Settings };

// One chip of the board header.
struct JpdFilterChip {
    QString label;
    JpdChipAction onTap = JpdChipAction::Filter;
    bool isSelected = false;
    int count = 0; // 0: no badge
    bool showsArrow = false;
    bool isPrimary = false;
    bool isDisabled = false;
    std::optional<double> maxWidth;
    QString icon; // a Material glyph name; "" for none

    friend bool operator==(const JpdFilterChip &, const JpdFilterChip &) = default;
};

// The chip labels, translated by the caller.
struct JpdChipTexts {
    QString createAnIdea = QStringLiteral("Create an idea");
    QString filter = QStringLiteral("Filter");
    QString sort = QStringLiteral("Sort");
    QString fields = QStringLiteral("Fields");
    QString groupBy = QStringLiteral("Group by");
};

// The chips in header order. `wide`: the window's shortest side is over 600.
QList<JpdFilterChip> getChips(const JpdBoardState &state, bool wide, const JpdChipTexts &texts = {},
                              bool isLoading = false);

// ---- field icons ----

// The icon of a field: a glyph of the Material Icons font (drawn at 18) or a
// vector icon under assets/icons/jpd/ drawn at its own size; both tinted in
// the theme's grey text colour.
struct JpdFieldIcon {
    enum class Kind { None, Material, Svg };
    Kind kind = Kind::None;
    QString name;  // glyph name ("check_box") or file ("icons/jpd/formula.svg")
    QString style; // Material style: "", "outlined" or "rounded"
    int width = 0;
    int height = 0;

    friend bool operator==(const JpdFieldIcon &, const JpdFieldIcon &) = default;
};

JpdFieldIcon getIconOfField(const JiraProductDiscoveryField &field);

// ---- the filter sheet's choices ----

// One flag per choice of the field, all false. The number of choices of the
// labels, status, operator and people kinds comes from `field`, that of an
// option field from the entry of `list` at `index`.
QList<bool> createChosenOptionsList(const JpdBoardState &state, const JiraProductDiscoveryField &field,
                                    const QList<ProjectField> &list, qsizetype index);
// The same flags, each true when that choice is chosen in the field's filter.
QList<bool> createChosenOptionsListOfChosenField(const JpdBoardState &state, const JiraProductDiscoveryField &field);

// The values of the view's "filter" entry for a filtering field; none for a
// kind that does not filter, and for an option, labels or people field
// without its chosen list.
QList<polaris::Values> getFilteringFieldsValues(const JiraProductDiscoveryField &field);

} // namespace orvane::jpd_screen
