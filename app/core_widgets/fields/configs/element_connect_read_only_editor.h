#pragma once

// The view state of a read-only Elements Connect field. Without parent
// fields it shows the display the builder fetched; with parents it fetches
// the display again, with the parents' current values, every time the form
// builds it, and the model's value follows the latest answer. An HTML
// display is offered as a preview page.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/element_connect_read_only_model.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class ElementConnectReadOnlyEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY modelChanged)
    // The request for the parents' display runs and nothing is shown yet.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The card offers the preview instead of the text.
    Q_PROPERTY(bool isHtml READ isHtml NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
    Q_PROPERTY(QString viewText READ viewText NOTIFY changed)

public:
    explicit ElementConnectReadOnlyEditor(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope);

    bool loading() const { return m_loading && m_display.isEmpty(); }
    bool isHtml() const;
    QString text() const;
    QString previewText() const;
    QString viewText() const;

    // Pushes the preview page of the display.
    Q_INVOKABLE void openPreview();

    // The document the preview page shows: the site's stylesheet and scripts
    // and the display in a "read-only-component" block.
    static QString htmlDocument(const QString &readonlyDisplay);
    // The request body of a field with parents, from the form's models and ids.
    static json::JsonValue parentsBody(const ElementConnectReadOnlyModel &model, const SearchFormValues &form);
    // The texts a parent's value gives: a map's "name", else "id", else
    // "key"; each text of a list, and each map of it read so; none for a text.
    static QStringList parentValues(const ServerValue &value);

signals:
    void modelChanged();
    void changed();

private:
    void start();
    void refetch();
    QCoro::Task<> fetch(json::JsonValue body, quint64 generation);

    QPointer<FieldModelHandle> m_handle;
    QPointer<FieldFormScope> m_scope;
    std::shared_ptr<ElementConnectReadOnlyModel> m_model;
    QString m_display;
    bool m_html = false;
    bool m_loading = false;
    bool m_started = false;
    // Counts the requests sent; only the answer to the latest is shown.
    quint64 m_generation = 0;
    QMetaObject::Connection m_updates;
};

} // namespace orvane::fields
