#pragma once

// What the text row of a text, number or location field shows, and what the
// row's inputs do to the model. The row never posts an update: every edit
// changes the shared model, and the form reads it when it submits.

#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/text_editing_controller.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class CreateTextFieldModel;

class TextInputFieldEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::TextEditingController *controller READ controller NOTIFY modelChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY modelChanged)
    // The summary is one line; other rows grow to five.
    Q_PROPERTY(int maxLines READ maxLines NOTIFY modelChanged)
    // Qt::InputMethodHints for the keyboard kind; nothing is filtered.
    Q_PROPERTY(int inputMethodHints READ inputMethodHints NOTIFY modelChanged)
    Q_PROPERTY(bool disableTextField READ disableTextField NOTIFY modelChanged)
    Q_PROPERTY(bool hasWidgetTap READ hasWidgetTap NOTIFY modelChanged)
    Q_PROPERTY(QString trailingIcon READ trailingIcon NOTIFY modelChanged)
    // The location fields' current-location and pick-on-map buttons.
    Q_PROPERTY(bool locationButtons READ locationButtons NOTIFY modelChanged)
    Q_PROPERTY(bool showClear READ showClear NOTIFY showClearChanged)
    // Text typed into a number field that is no number of its kind, or at
    // least one error message: the expected form, else the first message,
    // shows under the row.
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)

public:
    explicit TextInputFieldEditor(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);

    TextEditingController *controller() const;
    QString placeholder() const;
    int maxLines() const;
    int inputMethodHints() const;
    bool disableTextField() const;
    bool hasWidgetTap() const;
    QString trailingIcon() const;
    bool locationButtons() const;
    bool showClear() const { return m_showClear; }
    bool hasError() const;
    QString errorText() const;

    // The user changed the text and some remains.
    Q_INVOKABLE void textEdited(const QString &text);
    // The user emptied the input.
    Q_INVOKABLE void textEmptied();
    Q_INVOKABLE void clearTapped();
    Q_INVOKABLE void widgetTapped();
    Q_INVOKABLE void currentLocationTapped();
    Q_INVOKABLE void pickOnMapTapped();

signals:
    void modelChanged();
    void showClearChanged();
    void errorChanged();

private:
    void setShowClear(bool show);
    // Emits errorChanged when the shown error moved.
    void followError();
    void followController();

    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<CreateTextFieldModel> m_model;
    bool m_showClear = false;
    QString m_shownError;
    bool m_hasShownError = false;
    QMetaObject::Connection m_follow;
};

} // namespace orvane::fields
