#pragma once

// How a form row shows a field model: the editor chosen by the model's exact
// class (a subclass is not its base: it gets no editor), what that editor is
// given, which model a tab row shows, and the field description read from
// the quick-create form's edit HTML. The create, edit and transition forms
// share it.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/network/responses/create_field_order_response.h"

#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace orvane::fields {
class FieldFormScope;
class FieldModelHandle;
} // namespace orvane::fields

namespace orvane::create_screen {

using FieldOrder = responses::create_field_order_response::ScreenFieldOrderResponse;

class FieldRowResolver
{
public:
    // Whether the editor's state is made anew from the model at every build
    // of the form.
    enum class Fresh { Never, Always, WithTabsOnly };

    struct Editor {
        QUrl view;
        // Names of the editor's properties; empty when it takes none of that kind.
        QString modelProperty;
        QString indexProperty;
        QString scopeProperty;
        Fresh fresh = Fresh::Never;
    };

    // The editor of a model's class; absent for any other class (and for no
    // model): the row is then an empty box.
    static std::optional<Editor> editorFor(const fields::MainFieldsInterface *model);

    // What an editor is given: the model's handle, the index it posts with and
    // the form's scope, under the editor's own property names.
    static QVariantMap editorProperties(const Editor &editor, fields::FieldModelHandle *handle, int index,
                                        fields::FieldFormScope *scope);
    static bool freshOnBuild(const Editor &editor, bool tabbed);

    // Row `row` of tab `tab`: the field order's fields on that tab (by the
    // tab's label, in order), the row-th of them, and the last model of
    // `fields` with its id; -1 when there is none.
    static int tabRowModel(const FieldOrder &order, int tab, int row, const fields::FieldModelList &fields);

    // The description the quick-create form gives a field: the inner HTML of
    // the first element of class "description", character references
    // decoded, narrowed to the inner HTML of its first "p" when it holds one;
    // absent when no element has that class.
    static std::optional<QString> descriptionFromEditHtml(const QString &editHtml);

    // Readies a model for its row of the create form: the create screen's
    // type and, when the form has a field order (and shows the issue's own
    // fields), the description of its field there.
    static void prepareCreateRow(fields::MainFieldsInterface &model, const std::optional<FieldOrder> &order,
                                 bool useRequestTypeFields);
};

} // namespace orvane::create_screen
