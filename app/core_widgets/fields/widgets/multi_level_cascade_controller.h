#pragma once

// What the multi-level cascade's editor does: one single-choice row per
// level, top level first. A pick (or a clear) at a level drops every deeper
// level and, when the picked option has children, adds a level for them; the
// model's value becomes the list of the levels' picked options, empty levels
// left out, and the change is posted to the form. The levels live in the
// model, so a rebuilt editor shows them as they were left.

#include "app/core_widgets/fields/widgets/field_rows_controller.h"
#include "app/core_widgets/fields/models/multi_level_cascade_field_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class MultiLevelCascadeController : public FieldRowsController
{
    Q_OBJECT
    QML_ELEMENT

    // One FieldModelHandle per level.
    Q_PROPERTY(QList<QObject *> levels READ levels NOTIFY levelsChanged)

public:
    explicit MultiLevelCascadeController(QObject *parent = nullptr);
    ~MultiLevelCascadeController() override;

    QList<QObject *> levels() const { return m_levels; }

    // The row at `level` reported `value` (a picked option, or the empty map when cleared).
    static void onSetSelectServerValue(const std::shared_ptr<MultiLevelCascadeFieldModel> &model, int level,
                                       const ServerValue &value, const std::function<void()> &changed);
    // The levels' values that are not empty, in level order.
    static void setSelectServerValue(MultiLevelCascadeFieldModel &model);

    struct State;

signals:
    void levelsChanged();

private:
    void build() override;

    std::shared_ptr<State> m_state;
    QList<QObject *> m_levels;
};

} // namespace orvane::fields
