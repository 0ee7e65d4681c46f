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

// A PlainRowsModel whose rows are a list of `Row`, replaced as a whole.
template <class Row>
class PlainRowsOf : public PlainRowsModel
{
public:
    using PlainRowsModel::PlainRowsModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    void setRows(const QList<Row> &rows) { replaceRows(m_rows, rows); }
    const QList<Row> &rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

} // namespace orvane::app_util
