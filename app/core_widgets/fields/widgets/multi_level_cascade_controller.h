#pragma once

// What the multi-level cascade's editor does: one single-choice row per
// level, top level first. A pick (or a clear) at a level drops every deeper
// level and, when the picked option has children, adds a level for them; the
// model's value becomes the list of the levels' picked options, empty levels
// left out, and the change is posted to the form. The levels live in the
// model, so a rebuilt editor shows them as they were left.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/multi_level_cascade_field_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class MultiLevelCascadeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY modelChanged)
    // One FieldModelHandle per level.
    Q_PROPERTY(QList<QObject *> levels READ levels NOTIFY levelsChanged)

public:
    explicit MultiLevelCascadeController(QObject *parent = nullptr);
    ~MultiLevelCascadeController() override;

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    int index() const { return m_index; }
    void setIndex(int index);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope);
    QList<QObject *> levels() const { return m_levels; }

    // The row at `level` reported `value` (a picked option, or the empty map when cleared).
    static void onSetSelectServerValue(const std::shared_ptr<MultiLevelCascadeFieldModel> &model, int level,
                                       const ServerValue &value, const std::function<void()> &changed);
    // The levels' values that are not empty, in level order.
    static void setSelectServerValue(MultiLevelCascadeFieldModel &model);

    struct State;

signals:
    void modelChanged();
    void levelsChanged();

private:
    void build();

    QPointer<FieldModelHandle> m_handle;
    int m_index = 0;
    QPointer<FieldFormScope> m_scope;
    std::shared_ptr<State> m_state;
    QList<QObject *> m_levels;
};

} // namespace orvane::fields
