/*
 * Lets QML ask for one cell of an option row at a time without ever holding a field object. The
 * class keeps no state: each answer is computed from the bloc passed in, at the moment of the
 * call. It declares no signals either, so after storeNumber a caller has to ask again to see cells
 * that depend on the number.
 */
#pragma once

// The QML face of the option-row cells: each call names the sheet's field by
// its key among the board's project fields, and the row index.

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_colors/jpd_colors.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::jpd_screen {

class JpdOptionCells : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The default argument lets the QML engine create the singleton by itself.
    explicit JpdOptionCells(QObject *parent = nullptr) : QObject(parent) {}

    // The bloc's type is written with its full namespace because moc records parameter types as
    // they are spelled, and QML resolves them by that name.
    Q_INVOKABLE static QVariantMap filterOption(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc,
                                                const QString &fieldKey, int index);
    Q_INVOKABLE static QVariantMap userAvatar(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc,
                                              const QString &fieldKey, int index);
    Q_INVOKABLE static QVariantMap statusDecoration(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc,
                                                    const QString &fieldKey, int index);
    Q_INVOKABLE static QVariantMap selectDecoration(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc,
                                                    const QString &fieldKey, int index);
    Q_INVOKABLE static QVariantMap multicheckboxesDecoration(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc,
                                                             const QString &fieldKey, int index);
    Q_INVOKABLE static QVariantMap hardCodedOptions(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc,
                                                    const QString &fieldKey, int index, const QVariantList &chosen);
    // A number box changed; true when the text was stored.
    Q_INVOKABLE static bool storeNumber(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc, const QString &fieldKey,
                                        int box, const QString &text);

    // Not invokable, so out of reach for QML; it supplies the words for the filter, select and
    // multi-checkbox cells.
    static JpdCellTexts texts();
};

} // namespace orvane::jpd_screen
