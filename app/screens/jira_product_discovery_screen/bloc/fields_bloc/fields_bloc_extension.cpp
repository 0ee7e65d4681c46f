/*
 * Lets the user choose, order and search the fields a view shows. FieldsSheetModel keeps the
 * available fields and a search-filtered copy of both lists; a row number from the sheet refers to
 * those copies and is traced back to the full list before anything changes. The field objects are
 * shared between the lists, so flipping isInView on one is what updateFields reads to move it
 * across. updateFields then stores the view's fields, rebuilds the cards and raises the event, and
 * refresh must follow to renew the copies.
 */
#include "app/screens/jira_product_discovery_screen/bloc/fields_bloc/fields_bloc_extension.h"

#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

// Compares the fields themselves rather than their pointers, so two objects for the same field
// match; null entries never do.
qsizetype indexOfKey(const QList<ProjectField> &fields, const ProjectField &field)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i) && field && *fields.at(i) == *field)
            return i;
    return -1;
}

// An empty text returns the list as it is; any other text also drops null and nameless fields.
QList<ProjectField> matching(const QList<ProjectField> &fields, const QString &text)
{
    if (text.isEmpty())
        return fields;
    QList<ProjectField> out;
    for (const ProjectField &f : fields)
        if (f && f->name && nameContains(*f, text))
            out.push_back(f);
    return out;
}

} // namespace

QList<ProjectField> availableFieldsOf(const JpdBoardState &state)
{
    QList<ProjectField> out;
    for (const ProjectField &f : state.projectFields) {
        if (!f || indexOfKey(state.viewFields, f) >= 0)
            continue;
        const QString key = f->key.value_or(QString());
        // The emptiness test matters for fields without a key: their key reads as empty here and
        // would otherwise equal an unset archivedFieldKey.
        if (key == u"issuetype" || key == u"project" || (!state.archivedFieldKey.isEmpty() && key == state.archivedFieldKey))
            continue;
        out.push_back(f);
    }
    return out;
}

bool isComingSoon(const JiraProductDiscoveryField &field)
{
    if (jpdFieldfromStringToEnum(field.type) != JiraProductDiscoveryFieldFactoryType::formula)
        return false;
    // One matching clause name is enough: a formula naming "Insights" is not coming soon, one
    // naming none of these four is.
    for (const char16_t *clause : {u"Comments", u"Insights", u"Delivery progress", u"Delivery status"})
        if (clauseNamesContain(field, clause))
            return false;
    return true;
}

bool reorderViewFields(QList<ProjectField> &viewFields, const QList<ProjectField> &shown, int oldIndex, int newIndex)
{
    if (oldIndex == 0 || newIndex == 0)
        return false;
    // The drop position still counts the dragged row, so a move down is one too high: dragging row
    // 1 to position 3 means row 2, and 1 to 2 means no move.
    if (oldIndex < newIndex)
        --newIndex;
    if (oldIndex < 0 || oldIndex >= shown.size() || newIndex < 0 || newIndex >= shown.size() || oldIndex == newIndex)
        return false;
    // The rows are translated into positions of the full list, since a search may hide fields
    // between them.
    const qsizetype a = indexOfKey(viewFields, shown.at(oldIndex));
    const qsizetype b = indexOfKey(viewFields, shown.at(newIndex));
    if (a < 0 || b < 0)
        return false;
    const ProjectField moved = viewFields.takeAt(a);
    // `b` was found before the removal, so a field moved down lands behind its target and one
    // moved up lands before it. With view A B C D E and shown A B D, moving row 1 to position 3
    // gives a = 1, b = 3 and the order A C D B E.
    viewFields.insert(b, moved);
    return true;
}

// Takes `viewList` by value, since callers pass the board's own viewFields, which is overwritten
// below; `available` is changed in place.
bool updateFields(JiraProductDiscoveryBloc &bloc, QList<ProjectField> &available, QList<ProjectField> viewList)
{
    JpdBoardState &b = bloc.board();
    try {
        QList<ProjectField> switchedOff;
        for (auto it = viewList.begin(); it != viewList.end();) {
            if (*it && !(*it)->isInView) {
                switchedOff.push_back(*it);
                it = viewList.erase(it);
            } else {
                ++it;
            }
        }
        // Fields just switched off have isInView false, so the next loop leaves them here and does
        // not move them back.
        available = switchedOff + available;
        for (auto it = available.begin(); it != available.end();) {
            if (*it && (*it)->isInView) {
                viewList.push_back(*it);
                it = available.erase(it);
            } else {
                ++it;
            }
        }
        QList<polaris::PolarisField> descriptors;
        for (const ProjectField &f : std::as_const(viewList)) {
            polaris::PolarisField d;
            d.id = f->key;
            d.typename_ = u"PolarisJiraField"_s;
            descriptors.push_back(d);
        }
        b.viewPolarisFields = descriptors;
        b.viewFields = viewList;
        // The descriptors go to the current view as well as the board, so both name the same
        // fields in the same order.
        if (b.currentView)
            b.currentView->fields = descriptors;
        // The cards carry the view's fields in its new order.
        QList<CardPtr> cards;
        for (const auto &idea : std::as_const(b.ideas)) {
            // Caught per idea, so one that cannot be built loses only its own card.
            try {
                cards.push_back(buildCard(b, idea));
            } catch (const std::exception &e) {
                qCWarning(lcJpd).noquote() << "skipped the card of" << idea.key.value_or(QString()) << ":" << e.what();
            }
        }
        b.allCards = cards;
        // This is the board's search text, not the one typed in the fields sheet.
        b.searchedCards = searchCards(cards, bloc.searchText());
    } catch (const std::exception &e) {
        qCWarning(lcJpd).noquote() << "EEEE 2: " << e.what();
        // What was stored before the exception stays stored; only the event is left out.
        return false;
    }
    bloc.add(FilterFieldsJiraProductDiscovery{});
    return true;
}

FieldsSheetModel::FieldsSheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent)
    : JpdSheet(bloc, parent),
      m_viewRows(new JpdRowsModel({u"key"_s, u"name"_s, u"icon"_s, u"comingSoon"_s, u"on"_s, u"first"_s}, this)),
      m_availableRows(new JpdRowsModel({u"key"_s, u"name"_s, u"icon"_s, u"comingSoon"_s, u"on"_s, u"first"_s}, this))
{
    // Computed once on opening; from then on updateFields keeps the list current, so fields
    // switched off stay at its top.
    if (const JpdBoardState *b = board())
        m_available = availableFieldsOf(*b);
    refresh();
}

void FieldsSheetModel::refresh()
{
    const JpdBoardState *b = board();
    m_shownView = matching(b ? b->viewFields : QList<ProjectField>(), m_searchText);
    m_shownAvailable = matching(m_available, m_searchText);
    auto rowsOf = [](const QList<ProjectField> &fields, bool isView) {
        QList<QVariantMap> rows;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const JiraProductDiscoveryField &f = *fields.at(i);
            QVariantMap row = fieldRowMap(f);
            row.insert(u"comingSoon"_s, isComingSoon(f));
            row.insert(u"first"_s, isView && i == 0);
            // The first shown view row reads as on whatever its flag says, matching
            // toggleViewField, which refuses row 0. During a search that is the first match.
            row.insert(u"on"_s, (isView && i == 0) || f.isInView);
            rows.push_back(row);
        }
        return rows;
    };
    m_viewRows->setRows(rowsOf(m_shownView, true));
    m_availableRows->setRows(rowsOf(m_shownAvailable, false));
    Q_EMIT changed();
}

void FieldsSheetModel::setSearch(const QString &text)
{
    m_searchText = text;
    refresh();
}

void FieldsSheetModel::toggleViewField(int row)
{
    if (!m_bloc || row <= 0 || row >= m_shownView.size())
        return;
    // Looks the field up by key in the board's full list, because the row number counts only the
    // shown fields.
    const ProjectField f = fieldWithKey(m_bloc->board().viewFields, m_shownView.at(row)->key.value_or(QString()));
    if (!f)
        return;
    f->isInView = !f->isInView;
    updateFields(*m_bloc, m_available, m_bloc->board().viewFields);
    refresh();
}

void FieldsSheetModel::toggleAvailableField(int row)
{
    // Unlike in the view, row 0 may be switched here, but a field still marked coming soon may
    // not.
    if (!m_bloc || row < 0 || row >= m_shownAvailable.size() || isComingSoon(*m_shownAvailable.at(row)))
        return;
    const ProjectField f = fieldWithKey(m_available, m_shownAvailable.at(row)->key.value_or(QString()));
    if (!f)
        return;
    f->isInView = !f->isInView;
    updateFields(*m_bloc, m_available, m_bloc->board().viewFields);
    refresh();
}

void FieldsSheetModel::reorder(int oldIndex, int newIndex)
{
    if (!m_bloc)
        return;
    // Works on a copy, so a refused move leaves the board's list alone.
    QList<ProjectField> fields = m_bloc->board().viewFields;
    if (!reorderViewFields(fields, m_shownView, oldIndex, newIndex))
        return;
    m_bloc->board().viewFields = fields;
    // No flag has changed, so nothing crosses between the lists; the call is needed for the
    // descriptors, the cards and the event.
    updateFields(*m_bloc, m_available, fields);
    refresh();
}

} // namespace orvane::jpd_screen

#include "moc_fields_bloc_extension.cpp"
