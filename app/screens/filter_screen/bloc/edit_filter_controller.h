#pragma once

// The edit-filter page's form: the filter's name, description and JQL read
// from the site into three text fields, and the map the page completes with.

#include <QCoro/QCoroTask>

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {
class FieldModelHandle;
class CreateTextFieldModel;
} // namespace orvane::fields

namespace orvane::filters {

class EditFilterController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filterId READ filterId WRITE setFilterId NOTIFY filterIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(orvane::fields::FieldModelHandle *nameField READ nameField CONSTANT)
    Q_PROPERTY(orvane::fields::FieldModelHandle *descriptionField READ descriptionField CONSTANT)
    Q_PROPERTY(orvane::fields::FieldModelHandle *jqlField READ jqlField CONSTANT)
public:
    explicit EditFilterController(QObject *parent = nullptr);
    ~EditFilterController() override;

    QString filterId() const { return m_filterId; }
    void setFilterId(const QString &id);
    bool loading() const { return m_loading; }
    fields::FieldModelHandle *nameField() const { return m_nameHandle; }
    fields::FieldModelHandle *descriptionField() const { return m_descriptionHandle; }
    fields::FieldModelHandle *jqlField() const { return m_jqlHandle; }

    // Reads the filter again; the three fields take the site's values.
    Q_INVOKABLE void loadData();
    // The map to complete the page with: empty while loading, or when the
    // name or the JQL is empty.
    Q_INVOKABLE QVariantMap takeEdits() const;

Q_SIGNALS:
    void filterIdChanged();
    void loadingChanged();

private:
    QCoro::Task<> load(quint64 generation);
    void setLoading(bool loading);

    QString m_filterId;
    bool m_loading = true;
    quint64 m_generation = 0;
    std::shared_ptr<fields::CreateTextFieldModel> m_name;
    std::shared_ptr<fields::CreateTextFieldModel> m_description;
    std::shared_ptr<fields::CreateTextFieldModel> m_jql;
    fields::FieldModelHandle *m_nameHandle = nullptr;
    fields::FieldModelHandle *m_descriptionHandle = nullptr;
    fields::FieldModelHandle *m_jqlHandle = nullptr;
};

} // namespace orvane::filters
