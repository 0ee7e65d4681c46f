/*
 * Holds the editing state behind the filter sheet and writes it to the board's filteringFields
 * when a choice is confirmed. openField() and openFilter() both go through edit(), which copies
 * the tick flags and the field's numbers into members; tapRow() and setNumber() change those
 * members, and done() hands them to store(). filterRowKind() decides how a field's rows are
 * counted, shown and stored, so these steps have to agree on it. After a change to the filters the
 * order is recomputeFields(), publish(), apply(), so the row models already show the new list when
 * apply() runs.
 */
#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_sheet.h"

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_colors/jpd_colors.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

using Kind = JiraProductDiscoveryFieldFactoryType;

// Row positions within filterOperators, not operator ids: numberBoxCount() and store() compare the
// selected row with them, so they hold only while the operator lists keep this order.
constexpr int kBetween = 4;
constexpr int kEmpty = 5;

// An absent configuration and an absent decoration list both read as an empty list, so callers can
// count and index without checking the optionals.
QList<ideas::ValueDecoration> decorations(const JiraProductDiscoveryField &f)
{
    if (f.configuration && f.configuration->valueDecorations)
        return *f.configuration->valueDecorations;
    return {};
}

} // namespace

QList<ProjectField> filterableFields(const JpdBoardState &state, const QList<ProjectField> &chosen)
{
    QList<ProjectField> out;
    for (const ProjectField &f : state.projectFields) {
        // Null entries are dropped here, so code that later dereferences the shown fields needs no
        // check of its own.
        if (!f || fieldWithKey(chosen, f->key.value_or(QString())))
            continue;
        if (typeIsOneOf(*f, {u"jira.polaris:votes", u"jira.polaris:formula", u"jira.polaris:reactions",
                             u"com.atlassian.jira.plugin.system.customfieldtypes:url", u"issuetype", u"issuekey",
                             u"created", u"updated", u"comment", u"summary", u"project",
                             u"com.atlassian.jira.plugin.system.customfieldtypes:textfield"}))
            continue;
        if (clauseNamesContain(*f, u"Comments") || clauseNamesContain(*f, u"Idea archived"))
            continue;
        out.push_back(f);
    }
    return out;
}

// The order of the tests matters: labels and status win even when the field has operators, and
// operators win over people. Operators is returned only when filterOperators is set, which is what
// lets filterRowCount() dereference it.
FilterRowKind filterRowKind(const JiraProductDiscoveryField &field)
{
    const Kind kind = jpdFieldfromStringToEnum(field.type);
    if (kind == Kind::labels)
        return FilterRowKind::Labels;
    if (kind == Kind::status)
        return FilterRowKind::Status;
    if (field.filterOperators)
        return FilterRowKind::Operators;
    if (kind == Kind::people)
        return FilterRowKind::People;
    return FilterRowKind::Options;
}

qsizetype filterRowCount(const JpdBoardState &state, const JiraProductDiscoveryField &field)
{
    switch (filterRowKind(field)) {
    case FilterRowKind::Labels:
        return decorations(field).size();
    case FilterRowKind::Status:
        return state.statuses.size();
    case FilterRowKind::Operators:
        return field.filterOperators->size();
    case FilterRowKind::People:
        return state.users.size();
    case FilterRowKind::Options:
        return field.options ? field.options->size() : 0;
    }
    return 0;
}

int numberBoxCount(const JiraProductDiscoveryField &field, int row)
{
    const Kind kind = jpdFieldfromStringToEnum(field.type);
    if (kind == Kind::interval)
        return 1;
    // For a rating or slider, row 4 gives two boxes, row 5 none and row 2, for instance, one.
    if (kind == Kind::rating || kind == Kind::slider)
        return row == kBetween ? 2 : (row == kEmpty ? 0 : 1);
    return 0;
}

FilterSheetModel::FilterSheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent)
    : JpdSheet(bloc, parent),
      m_filters(new JpdRowsModel({u"key"_s, u"name"_s, u"icon"_s}, this)),
      m_fields(new JpdRowsModel({u"key"_s, u"name"_s, u"icon"_s}, this)),
      m_options(new JpdRowsModel({u"index"_s, u"radio"_s, u"checked"_s, u"boxes"_s}, this))
{
    recomputeFields(false);
    publish();
}

// Rebuilds m_shown, which openField() takes its row numbers from, so publish() must follow to keep
// the visible rows in step. Without a board the list stays empty. With withSearch false the search
// text is ignored, though not cleared.
void FilterSheetModel::recomputeFields(bool withSearch)
{
    const JpdBoardState *b = board();
    m_shown.clear();
    if (!b)
        return;
    for (const ProjectField &f : filterableFields(*b, b->filteringFields))
        if (!withSearch || nameContains(*f, m_searchText))
            m_shown.push_back(f);
    sortByName(m_shown);
}

void FilterSheetModel::publish()
{
    QList<QVariantMap> filters;
    if (const JpdBoardState *b = board())
        for (const ProjectField &f : b->filteringFields)
            filters.push_back(fieldRowMap(*f));
    m_filters->setRows(filters);
    QList<QVariantMap> fields;
    for (const ProjectField &f : std::as_const(m_shown))
        fields.push_back(fieldRowMap(*f));
    m_fields->setRows(fields);
    QList<QVariantMap> options;
    if (m_editing) {
        const bool radio = filterRowKind(*m_editing) == FilterRowKind::Operators;
        for (int i = 0; i < m_flags.size(); ++i) {
            QStringList boxes;
            // Box texts are filled in just for the selected operator row. An interval's single box
            // shows m_months, while the first box of a rating or slider shows m_number.
            if (radio && i == m_operator) {
                const int n = numberBoxCount(*m_editing, i);
                const bool interval = jpdFieldfromStringToEnum(m_editing->type) == Kind::interval;
                if (n >= 1)
                    boxes << numberBoxText(interval ? m_months : m_number);
                if (n >= 2)
                    boxes << numberBoxText(m_second);
            }
            options.push_back({{u"index"_s, i},
                               {u"radio"_s, radio},
                               {u"checked"_s, radio ? i == m_operator : m_flags.at(i)},
                               {u"boxes"_s, boxes}});
        }
    }
    m_options->setRows(options);
    Q_EMIT changed();
}

void FilterSheetModel::setSearch(const QString &text)
{
    m_searchText = text;
    recomputeFields(!text.isEmpty());
    publish();
}

// Puts the sheet in option mode. m_editing shares the field object with the board, but the ticks
// and numbers are copies, so the field stays untouched until store().
void FilterSheetModel::edit(const ProjectField &field, QList<bool> flags)
{
    m_editing = field;
    m_flags = std::move(flags);
    m_operator = -1;
    // With operators a single row is selected, the first flag that is set; indexOf() gives -1 when
    // none is, which done() reads as no filter.
    if (filterRowKind(*field) == FilterRowKind::Operators)
        m_operator = int(m_flags.indexOf(true));
    m_months = field->filterNumber;
    m_number = field->filterValue;
    m_second = field->filterUpperValue;
    publish();
}

void FilterSheetModel::openField(int row)
{
    const JpdBoardState *b = board();
    if (!b || row < 0 || row >= m_shown.size())
        return;
    const ProjectField f = m_shown.at(row);
    edit(f, QList<bool>(filterRowCount(*b, *f), false));
}

void FilterSheetModel::openFilter(int index)
{
    const JpdBoardState *b = board();
    if (!b || index < 0 || index >= b->filteringFields.size())
        return;
    const ProjectField f = b->filteringFields.at(index);
    QList<bool> flags = createChosenOptionsListOfChosenField(*b, *f);
    // publish() and tapRow() take the number of rows from the flags, so their length must fit: 3
    // flags for 5 rows gain two unticked ones, and surplus flags are cut off.
    flags.resize(filterRowCount(*b, *f), false);
    edit(f, flags);
}

void FilterSheetModel::tapRow(int row)
{
    if (!m_editing || row < 0 || row >= m_flags.size())
        return;
    // Selecting an operator moves m_operator and leaves m_flags alone; for operator fields the
    // flags then serve just as the row count. Tapping the selected operator again keeps it
    // selected.
    if (filterRowKind(*m_editing) == FilterRowKind::Operators)
        m_operator = row;
    else
        m_flags[row] = !m_flags.at(row);
    publish();
}

bool FilterSheetModel::setNumber(int box, const QString &text)
{
    if (!m_editing)
        return false;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    if (box == 0) {
        if (jpdFieldfromStringToEnum(m_editing->type) == Kind::interval)
            m_months = value;
        else
            m_number = value;
    } else if (box == 1) {
        m_second = value;
    } else {
        return false;
    }
    return true;
}

// Touches just the members that belong to the field's row kind. The board must not be null here,
// which done() has checked before the call.
void FilterSheetModel::store(JiraProductDiscoveryField &field) const
{
    const JpdBoardState &b = *board();
    auto ticked = [&](auto &&take) {
        for (int i = 0; i < m_flags.size(); ++i)
            if (m_flags.at(i))
                take(i);
    };
    switch (filterRowKind(field)) {
    case FilterRowKind::Status: {
        QList<ideas::JPDStatus> chosen;
        ticked([&](int i) {
            // The board's list is read again here, while the flags were sized when the field was
            // opened; the bounds check covers a list that has become shorter since.
            if (i < b.statuses.size())
                chosen.push_back(b.statuses.at(i));
        });
        field.chosenStatuses = chosen;
        break;
    }
    case FilterRowKind::People: {
        QList<std::optional<ideas::JPDUsers>> chosen;
        ticked([&](int i) {
            if (i < b.users.size())
                chosen.push_back(b.users.at(i));
        });
        field.chosenUsers = chosen;
        break;
    }
    case FilterRowKind::Labels: {
        const auto all = decorations(field);
        QList<ideas::ValueDecoration> chosen;
        ticked([&](int i) { chosen.push_back(i < all.size() ? all.at(i) : ideas::ValueDecoration{}); });
        field.chosenLabels = chosen;
        break;
    }
    case FilterRowKind::Operators: {
        field.filterOperatorIndex = m_operator;
        const Kind kind = jpdFieldfromStringToEnum(field.type);
        if (kind == Kind::interval) {
            field.filterNumber = m_months;
        } else if (kind == Kind::rating || kind == Kind::slider) {
            field.filterValue = m_number;
            // The upper value counts just for "between"; with another operator a number left in
            // the second box is replaced by 0.
            field.filterUpperValue = m_operator == kBetween ? m_second : 0;
        }
        break;
    }
    case FilterRowKind::Options: {
        QList<ideas::Option> chosen;
        ticked([&](int i) {
            if (field.options && i < field.options->size())
                chosen.push_back(field.options->at(i));
        });
        field.chosenOptions = chosen;
        break;
    }
    }
}

void FilterSheetModel::done()
{
    JpdBoardState *b = board();
    if (!b || !m_editing)
        return;
    const bool operators = filterRowKind(*m_editing) == FilterRowKind::Operators;
    // An operator filter qualifies once an operator is selected, whatever its number; the other
    // kinds need at least one ticked row.
    const bool qualifies = operators ? m_operator >= 0 : m_flags.contains(true);
    QList<ProjectField> &filters = b->filteringFields;
    // The position is sought before store() changes the field, because the comparison is between
    // field values, not pointers. Of several equal entries the last one is used.
    qsizetype at = -1;
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters.at(i) && *filters.at(i) == *m_editing)
            at = i;
    if (qualifies) {
        if (at >= 0)
            filters[at] = m_editing;
        else
            filters.push_back(m_editing);
        // The list now holds the same shared field as m_editing, so storing after the insertion
        // still reaches the filter in the list.
        store(*m_editing);
    } else if (at >= 0) {
        filters.removeAt(at);
    }
    // Leaving option mode before publish() empties the option rows. recomputeFields() comes after
    // the filter change, so that a field just added leaves the list of choices and one just
    // removed can return to it.
    m_editing.reset();
    m_flags.clear();
    m_operator = -1;
    m_searchText.clear();
    recomputeFields(false);
    publish();
    apply();
}

void FilterSheetModel::deleteFilter(int index)
{
    JpdBoardState *b = board();
    if (!b || index < 0 || index >= b->filteringFields.size())
        return;
    b->filteringFields.removeAt(index);
    recomputeFields(false);
    publish();
    apply();
}

void FilterSheetModel::clearAll()
{
    JpdBoardState *b = board();
    if (!b)
        return;
    b->filteringFields.clear();
    recomputeFields(false);
    publish();
    apply();
}

} // namespace orvane::jpd_screen

#include "moc_filter_sheet.cpp"
