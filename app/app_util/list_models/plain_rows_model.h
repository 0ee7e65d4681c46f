#pragma once

// A list of plain rows that the bloc behind it replaces as a whole, with the
// loading mark of the list it shows. The dashboard list's and the filter
// list's rows are such lists; each names its rows and roles.

#include <QAbstractListModel>
#include <QList>

namespace orvane::app_util {

class PlainRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    bool loading() const { return m_loading; }
    void setLoading(bool loading);

Q_SIGNALS:
    void countChanged();
    void loadingChanged();

protected:
    // Takes `rows` as the list; a list equal to the one shown changes nothing.
    template <class Row>
    void replaceRows(QList<Row> &shown, const QList<Row> &rows)
    {
        if (rows == shown)
            return;
        beginResetModel();
        shown = rows;
        endResetModel();
        Q_EMIT countChanged();
    }

private:
    bool m_loading = true;
};

} // namespace orvane::app_util
