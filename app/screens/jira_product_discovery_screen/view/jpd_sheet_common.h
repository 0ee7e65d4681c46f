#pragma once

// What the fields, group-by, sort and filter sheets share: the row of a
// field (key, name and icon), name order and search by name, and the base of
// a sheet's state, which hands every change to the page's bloc.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::jpd_screen {

class JiraProductDiscoveryBloc;

// {kind, name, style, width, height} of the field's icon.
QVariantMap fieldIconMap(const JiraProductDiscoveryField &field);
// {key, name, icon} of a field; "" for a missing key or name.
QVariantMap fieldRowMap(const JiraProductDiscoveryField &field);

// Name order by UTF-16 code unit (capitals before small letters); a missing
// name counts as the empty text.
bool nameLess(const ProjectField &a, const ProjectField &b);
void sortByName(QList<ProjectField> &fields);
// Whether the lower-cased name holds the lower-cased text.
bool nameContains(const JiraProductDiscoveryField &field, const QString &text);
bool clauseNamesContain(const JiraProductDiscoveryField &field, QStringView name);
bool typeIsOneOf(const JiraProductDiscoveryField &field, std::initializer_list<const char16_t *> types);
// The first field of the list with that key; null for none.
ProjectField fieldWithKey(const QList<ProjectField> &fields, const QString &key);

// The state of one opening of a sheet. Every action changes the bloc's
// working state, then raises FilterFieldsJiraProductDiscovery.
class JpdSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sheet flows")
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
public:
    explicit JpdSheet(JiraProductDiscoveryBloc *bloc, QObject *parent = nullptr);
    QString searchText() const { return m_searchText; }
    JiraProductDiscoveryBloc *bloc() const { return m_bloc; }

Q_SIGNALS:
    // The body is to be drawn again.
    void changed();

protected:
    // Raises FilterFieldsJiraProductDiscovery on the bloc.
    void apply();
    JpdBoardState *board() const;
    QPointer<JiraProductDiscoveryBloc> m_bloc;
    QString m_searchText;
};

} // namespace orvane::jpd_screen
