/*
 * Keeps a chain of single-choice rows in step with a tree of nested options. build() ties each
 * level's onSetServerValue to a shared State; a report passes through State::picked to
 * onSetSelectServerValue, which trims and extends the levels and rewrites the model's value. Its
 * changed callback then posts to the form and queues a new build(). Rows reach the State only
 * through weak pointers, so callbacks from an earlier build do nothing.
 */
#include "app/core_widgets/fields/widgets/multi_level_cascade_controller.h"

#include "app/core_widgets/fields/functions/field_functions.h"

namespace orvane::fields {

namespace {

// Missing, null, "", {} and [] are empty. Numbers and booleans are not, so 0 counts as a pick.
bool isEmptyValue(const ServerValue &value)
{
    if (!value || value->node().isNull())
        return true;
    const json::Node n = value->node();
    if (n.isText())
        return n.toText().isEmpty();
    if (n.isObject() || n.isList())
        return n.size() == 0;
    return false;
}

// An absent, non-list or empty "children" all give nullopt, so a leaf option adds no further
// level.
std::optional<FieldItems> multiLevelCascadeChildrenOf(const ServerValue &value)
{
    if (!value || !value->node().isObject())
        return std::nullopt;
    const auto children = value->node().optValue("children");
    if (!children || !children->node().isList() || children->node().size() == 0)
        return std::nullopt;
    FieldItems out;
    for (auto &child : children->node().items([](const json::Node &n) { return n.toValue(); }))
        out.append(FieldItem(std::move(child)));
    return out;
}

} // namespace

struct MultiLevelCascadeController::State : Place {
    std::weak_ptr<MultiLevelCascadeFieldModel> model;
    QPointer<MultiLevelCascadeController> editor;

    void wire(int level, const std::shared_ptr<SelectFieldModel> &row, const std::shared_ptr<State> &self)
    {
        // The row belongs to the model and can outlive this State; a strong pointer in its
        // callback would keep an old State alive and reporting.
        std::weak_ptr<State> weak = self;
        row->onSetServerValue = [weak, level](const ServerValue &value) {
            if (auto s = weak.lock())
                s->picked(level, value);
        };
    }

    void picked(int level, const ServerValue &value)
    {
        const auto m = model.lock();
        if (!m)
            return;
        std::weak_ptr<State> weak = self;
        onSetSelectServerValue(m, level, value, [weak] {
            const auto s = weak.lock();
            if (!s)
                return;
            if (const auto m2 = s->model.lock())
                FieldFunctions::updateUi(s->scope, m2, s->index);
            // Queued because build() discards the State and handles that this very call is running
            // through.
            if (s->editor)
                QMetaObject::invokeMethod(s->editor, [e = s->editor] { if (e) e->build(); }, Qt::QueuedConnection);
        });
    }

    // Weak, since a State holding itself strongly would never be freed.
    std::weak_ptr<State> self;
};

MultiLevelCascadeController::MultiLevelCascadeController(QObject *parent) : FieldRowsController(parent) {}

MultiLevelCascadeController::~MultiLevelCascadeController() = default;

void MultiLevelCascadeController::onSetSelectServerValue(const std::shared_ptr<MultiLevelCascadeFieldModel> &model,
                                                         int level, const ServerValue &value,
                                                         const std::function<void()> &changed)
{
    if (!model || level < 0 || level >= model->levels.size())
        return;
    // Keeps levels 0 to level: a pick at level 1 of four leaves levels 0 and 1.
    model->levels = model->levels.mid(0, level + 1);
    if (std::optional<FieldItems> children = multiLevelCascadeChildrenOf(value)) {
        SelectFieldSettings s;
        // The new row's pick then does not post by itself; the changed callback does it once the
        // whole value is rewritten.
        s.updateBlock = false;
        s.items = std::move(*children);
        s.fieldType = FieldType::MultiLevelCascade;
        auto next = std::make_shared<SelectFieldModel>(QString(), std::move(s));
        next->setScreensType(model->screensType());
        // The deeper level reports to the same editor, one level down.
        const std::weak_ptr<MultiLevelCascadeFieldModel> weakModel = model;
        // The model owns this row, so capturing the model strongly would make a cycle.
        const int nextLevel = level + 1;
        next->onSetServerValue = [weakModel, nextLevel, changed](const ServerValue &picked) {
            if (auto m = weakModel.lock())
                onSetSelectServerValue(m, nextLevel, picked, changed);
        };
        model->levels.append(next);
    }
    setSelectServerValue(*model);
    if (changed)
        changed();
}

void MultiLevelCascadeController::setSelectServerValue(MultiLevelCascadeFieldModel &model)
{
    json::ArrayWriter list;
    for (const auto &level : std::as_const(model.levels)) {
        const ServerValue value = level->getServerValue();
        if (!isEmptyValue(value))
            list.push(*value);
    }
    // With no picks at all the value is an empty list, not null.
    model.setServerValue(std::move(list).build());
}

void MultiLevelCascadeController::build()
{
    const QList<QObject *> old = m_levels;
    m_levels.clear();
    m_state.reset();
    setPlace(nullptr);
    FieldModelHandle *handle = FieldRowsController::model();
    auto model = handle ? std::dynamic_pointer_cast<MultiLevelCascadeFieldModel>(handle->model()) : nullptr;
    if (model) {
        auto state = std::make_shared<State>();
        state->model = model;
        setPlace(state);
        state->editor = this;
        state->self = state;
        m_state = state;
        for (int i = 0; i < model->levels.size(); ++i) {
            state->wire(i, model->levels.at(i), state);
            m_levels.append(new FieldModelHandle(model->levels.at(i), this));
        }
    }
    emit levelsChanged();
    // The old handles go only after levelsChanged, when the view has been given the new list.
    for (QObject *o : old)
        o->deleteLater();
}

} // namespace orvane::fields

#include "moc_multi_level_cascade_controller.cpp"
