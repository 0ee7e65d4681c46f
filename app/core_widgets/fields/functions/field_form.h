#pragma once

// The forms that hold field models (issue create, issue edit, transition,
// Assets object create) answer this seam; editors reach the form they serve
// through the FieldFormScope the form hands down to its rows.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/enum/screens_enum.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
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

// Every edit of a field on any form (a chosen value, a typed text), told by
// the editors so that what the site said about the field's old value goes.
class FieldEdits : public QObject
{
    Q_OBJECT

public:
    static FieldEdits *instance();
    void tell(const MainFieldsInterface &model);

signals:
    void edited(const orvane::fields::MainFieldsInterface *model);
};

// The forms an editor may post to, one per screen type. A form that goes away
// leaves its entry empty.
class FieldFormScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed down by the forms")
    // The site's texts for the fields it refused, by field id; each stays at
    // its row until that field changes.
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)

public:
    explicit FieldFormScope(QObject *parent = nullptr);

    QVariantMap fieldErrors() const { return m_fieldErrors; }
    // Shows `errors` (field id → text) at the rows of `fields` that hold them
    // and answers "Label: text" for each field the form has no row for (the
    // id when no field names it). The rows scroll to the first shown.
    QStringList showFieldErrors(const FieldModelList &fields, const QList<QPair<QString, QString>> &errors);
    // The field changed: its text goes.
    void clearFieldError(const QString &fieldId);
    void clearFieldErrors();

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
    void fieldErrorsChanged();
    // Field errors were just shown; the rows bring `fieldId`'s row into view.
    void fieldErrorsShown(const QString &fieldId);

private:
    void edited(const MainFieldsInterface *model);
    QVariantMap m_fieldErrors;

    struct Entry {
        FieldForm *form = nullptr;
        QPointer<QObject> alive;
    };
    static std::size_t index(ScreensEnum screen) { return static_cast<std::size_t>(screen); }

    std::array<Entry, 4> m_forms;
};

} // namespace orvane::fields
