#pragma once

// The multi-choice search sheet: a search input over the candidates, each with
// a tick box, and a select-all row. The candidates are the field's own items,
// filtered here (local search), or the answers of the lookup kind's source
// (remote search, sources/multi_choice_sources.h), searched again 900 ms after
// the last keystroke. Every change of the ticks goes at once to the opener's
// onClick with the list of chosen objects, which is the field model's own
// list, changed in place. Closing hands nothing back.
//
// Three layouts: versions (unreleased, then released), labels ("Selected
// Items", "Other" and an action that adds a new label) and one flat list.

#include "app/app_util/debouncer.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet_params.h"
#include "app/core_widgets/seach_bottom_sheet/sources/multi_choice_sources.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane::fields {

// A row is one object shared by the lists that show it, so a tick made in one
// section shows in every other.
using SearchRow = std::shared_ptr<MultiSelectSearchModel>;
using SearchRows = QList<SearchRow>;

struct MultiSheetEntry {
    enum class Kind { SelectAll, Header, Candidate };
    Kind kind = Kind::Candidate;
    QString text;
    QString iconUrl;
    bool updateUrl = true;
    SearchRow row; // candidates only
};

class MultiSheetRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the multi-choice sheet")

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "selectAll", "header" or "row"
        TextRole,
        IconUrlRole,
        UpdateUrlRole,
        TickedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<MultiSheetEntry> entries);
    const QList<MultiSheetEntry> &entries() const { return m_entries; }
    // The ticks changed, the rows did not.
    void refreshTicks();

private:
    QList<MultiSheetEntry> m_entries;
};

class MultiBoxSearchSheetController : public QObject, public MultiSearchSink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the multi-choice editor")

    Q_PROPERTY(orvane::fields::MultiSheetRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool showClear READ showClear NOTIFY changed)
    Q_PROPERTY(bool showAdd READ showAdd NOTIFY changed)
    Q_PROPERTY(bool isLabelLayout READ isLabelLayout CONSTANT)
    Q_PROPERTY(bool selectAllTicked READ selectAllTicked NOTIFY changed)
    Q_PROPERTY(QString selectAllLabel READ selectAllLabel NOTIFY changed)

public:
    static constexpr int kDebounceMs = 900;

    enum class Layout { Flat, Version, Label };

    // `versionFieldId`: given for version fields only.
    MultiBoxSearchSheetController(std::shared_ptr<ArraySearchBottomSheetParams> params,
                                  std::optional<QString> versionFieldId,
                                  std::shared_ptr<MultiSelectFieldModel> fieldModel,
                                  QPointer<FieldFormScope> bodyContext, QObject *parent = nullptr);
    ~MultiBoxSearchSheetController() override;

    // The opening lists, then the opening source of a remote lookup.
    void open();
    // Nothing runs any more and late answers are dropped.
    void markClosed();
    bool isClosed() const { return m_closed; }

    Q_INVOKABLE void attachView(QQuickItem *view);
    Q_INVOKABLE void onTextChanged(const QString &text);
    // Empties the search text and searches with it.
    Q_INVOKABLE void clearButton();
    // A tap on a candidate row or the select-all row.
    Q_INVOKABLE void tapRow(int row);
    Q_INVOKABLE void addLabel();
    // The back arrow and the panel's "done" button.
    Q_INVOKABLE void close();
    // Empties the selection and the search text (the opener's clear action runs first).
    void clearValue();

    MultiSheetRowsModel *rowsModel() { return &m_rows; }
    QString hintText() const;
    QString searchText() const { return m_searchText; }
    bool isLoading() const { return m_isLoading; }
    bool showClear() const;
    bool showAdd() const;
    bool isLabelLayout() const { return m_layout == Layout::Label; }
    bool selectAllTicked() const;
    QString selectAllLabel() const;
    Layout layout() const { return m_layout; }

    const SearchRows &searchList() const { return m_searchList; }
    const SearchRows &mainList() const { return m_mainList; }
    const SearchRows &selectedRows() const { return m_selectedRows; }
    const SharedFieldItems &selectedObjects() const { return m_selectedObjects; }

    // The local filter: once each, the candidates whose name, or whose
    // project key, holds the text in any case; all of them for the empty text.
    FieldItems searchListLocal(const QString &text, const FieldItems &list) const;
    // Not a map holding a "disabled" entry other than false.
    static bool isSelectable(const FieldItem &item);
    // {"label": text, "html": "<b>" first character "</b>" and the rest up
    // to the next occurrence of that character}.
    static json::JsonValue labelOf(const QString &text);

    // MultiSearchSink
    void showAnswer(quint64 generation, FieldItems answer) override;
    void endLoading(quint64 generation) override;

signals:
    void changed();

private:
    bool accepts(quint64 generation) const { return !m_closed && generation == m_generation; }
    bool isRemote() const { return !m_params->searchesLocally(); }
    MultiSourceCall makeCall();
    void runSource(MultiSourceFunction source, bool delayed);
    void setLoading(bool loading);
    const SearchRows &shownRows() const;
    void updateMainList();
    SearchRows buildListWithSelectedItems() const;
    void toggle(const SearchRow &row);
    void selectAllOrNone();
    void report();
    void rebuildRows();
    MultiSheetEntry candidate(const SearchRow &row) const;
    bool chosen(const FieldItem &item) const;

    std::shared_ptr<ArraySearchBottomSheetParams> m_params;
    std::shared_ptr<MultiSelectFieldModel> m_fieldModel;
    QPointer<FieldFormScope> m_bodyContext;
    Layout m_layout = Layout::Flat;
    MultiSheetRowsModel m_rows;
    MultiSearchSource m_source;
    Debouncer m_debouncer{kDebounceMs};
    QPointer<QQuickItem> m_view;

    SearchRows m_searchList;
    SharedFieldItems m_selectedObjects;
    SearchRows m_selectedRows;
    SearchRows m_mainList;
    QString m_searchText;
    bool m_isLoading = false;
    bool m_closed = false;
    quint64 m_generation = 0;
};

// The field ids whose sheet lists versions in two sections.
bool isVersionFieldId(const QString &fieldId);

} // namespace orvane::fields
