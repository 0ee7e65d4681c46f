#pragma once

// The forms that hold field models (issue create, issue edit, transition,
// Assets object create) answer this seam; editors reach the form they serve
// through the FieldFormScope the form hands down to its rows.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/enum/screens_enum.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <concepts>
#include <optional>

namespace orvane::fields {



class FieldForm
{
public:
    virtual ~FieldForm() = default;

    // Puts the model at `position` of the form's list (non-negative) or into
    // an entry of the form's own first section (negative), and shows the form again.
    virtual void updateField(int position, FieldModelPtr model) = 0;
    // The form's models in their order.
    virtual FieldModelList fieldList() const = 0;
    virtual std::optional<QString> projectId() const = 0;
    virtual std::optional<QString> issueTypeId() const = 0;
    // The key of the issue edited or transitioned; absent on the create form.
    virtual std::optional<QString> issueKey() const = 0;
    // Lays the form out again from its list (keeping its tabs).
    virtual void relayout() = 0;
    // Sends again the attachment field's files whose upload failed; only the
    // create form offers this.
    virtual void retryFailedAttachments(FieldModelPtr /*attachmentField*/) {}
};

// The forms an editor may post to, one per screen type. A form that goes away
// leaves its entry empty.
class FieldFormScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed down by the forms")

public:
    explicit FieldFormScope(QObject *parent = nullptr);

    template <class Form>
        requires std::derived_from<Form, QObject> && std::derived_from<Form, FieldForm>
    void setForm(ScreensEnum screen, Form *form)
    {
        m_forms[index(screen)] = Entry{static_cast<FieldForm *>(form), QPointer<QObject>(form)};
    }
    void clearForm(ScreensEnum screen) { m_forms[index(screen)] = Entry{}; }

    // The form serving `screen`, or null.
    FieldForm *form(ScreensEnum screen) const;

    // For editors in QML: posts the handle's model back to its form.
    Q_INVOKABLE void updateUi(orvane::fields::FieldModelHandle *model, int position) const;

    // Tells the rows that the form of `screen` took a changed model and shows
    // itself again (what rebuilds the rows' views).
    void notifyUpdated(ScreensEnum screen) const;

signals:
    void formUpdated(orvane::ScreensEnum screen);

private:
    struct Entry {
        FieldForm *form = nullptr;
        QPointer<QObject> alive;
    };
    static std::size_t index(ScreensEnum screen) { return static_cast<std::size_t>(screen); }

    std::array<Entry, 4> m_forms;
};

} // namespace orvane::fields
