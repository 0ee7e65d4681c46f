#pragma once

// The single-choice search sheet: a search input over one list of candidates.
// The candidates are the opener's own, filtered here (local search), or the
// answers of the lookup kind's source (remote search, sources/). Choosing a
// row closes the sheet first, then hands the candidate to the opener's
// onClick, then empties the search text; closing without a choice calls
// nothing and keeps the text. The sheet never sets the field's value.

#include "app/app_util/debouncer.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet_params.h"
#include "app/core_widgets/seach_bottom_sheet/search_sheet_rows.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane::fields {

class BaseSearchSheetController : public QObject, public SingleSearchSink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ArraySearchBottomSheet")

    Q_PROPERTY(orvane::fields::SearchSheetRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(orvane::fields::TextEditingController *controller READ controller CONSTANT)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool showClear READ showClear NOTIFY changed)

public:
    static constexpr int kDebounceMs = 500;

    BaseSearchSheetController(std::shared_ptr<ArraySearchBottomSheetParams> params, FieldModelPtr fieldData,
                              QPointer<FieldFormScope> bodyContext, QObject *parent = nullptr);
    ~BaseSearchSheetController() override;

    // Runs the opening source of the lookup kind (none for local search).
    void open();
    // The sheet went away without a choice (back arrow, dismissal): nothing
    // more runs and late answers are dropped.
    void markClosed();
    bool isClosed() const { return m_closed; }

    Q_INVOKABLE void attachView(QQuickItem *view);
    // Every change of the search input.
    Q_INVOKABLE void onTextChanged(const QString &text);
    // The clear button: empties the input and searches with the empty text.
    Q_INVOKABLE void clearButton();
    Q_INVOKABLE void tapRow(int row);
    // The back arrow.
    Q_INVOKABLE void back();

    SearchSheetRowsModel *rowsModel() { return &m_rows; }
    TextEditingController *controller() const { return m_params->textEditingController.get(); }
    QString hintText() const;
    bool isLoading() const { return m_isLoading; }
    bool showClear() const { return !m_isLoading && !controller()->text().isEmpty(); }

    const std::optional<FieldItems> &searchList() const { return m_searchList; }
    const FieldItems &epicNames() const { return m_epicNames; }
    const std::shared_ptr<ArraySearchBottomSheetParams> &params() const { return m_params; }

    // The local filter: all of `list` for the empty text; else, once each, the
    // candidates whose name, or whose project key, holds the text (any case).
    static FieldItems searchListLocal(const QString &text, const FieldItems &list);

    // SingleSearchSink
    void showResults(quint64 generation, FieldItems items) override;
    void endLoading(quint64 generation) override;
    void showEpics(quint64 generation, FieldItems epics) override;
    void showSprints(quint64 generation, json::JsonValue groups) override;

signals:
    void changed();
    // The sheet asks its view to close (after a choice or the back arrow).
    void closeRequested();

private:
    bool accepts(quint64 generation) const { return !m_closed && generation == m_generation; }
    bool remoteWithSource() const;
    SourceCall makeCall();
    void runTyped();
    void setLoading(bool loading);
    void rebuildRows();
    void closeView();
    QList<SearchSheetRow> candidateRows(const FieldItems &items, bool isLinkedIssue) const;
    QList<SearchSheetRow> sprintRows() const;
    QList<SearchSheetRow> openerRows() const;

    std::shared_ptr<ArraySearchBottomSheetParams> m_params;
    FieldModelPtr m_fieldData;
    QPointer<FieldFormScope> m_bodyContext;
    SearchSheetRowsModel m_rows;
    SearchSource m_source;
    Debouncer m_debouncer{kDebounceMs};
    QPointer<QQuickItem> m_view;

    std::optional<FieldItems> m_searchList;
    FieldItems m_epicNames;
    json::JsonValue m_sprintGroups;
    bool m_isLoading = false;
    bool m_closed = false;
    quint64 m_generation = 0;
    QMetaObject::Connection m_textFollow;
};

} // namespace orvane::fields
