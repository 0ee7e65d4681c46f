#pragma once

// The rows of the time-tracking field: the original estimate, and on a Data
// Center site the remaining estimate. Typed text goes straight into the
// model's server value; nothing is posted, the form reads the model when it
// submits.

#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/text_editing_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class TimeTrackingModel;

class TimeTrackingFieldEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::TextEditingController *originalController READ originalController NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::TextEditingController *remainingController READ remainingController NOTIFY modelChanged)
    // Decided when the rows are built.
    Q_PROPERTY(bool showsRemaining READ showsRemaining NOTIFY modelChanged)
    Q_PROPERTY(bool originalClear READ originalClear NOTIFY modelChanged)
    Q_PROPERTY(bool remainingClear READ remainingClear NOTIFY modelChanged)
    // The form expected under an estimate that holds text that is no
    // duration; empty otherwise.
    Q_PROPERTY(QString originalError READ originalError NOTIFY errorsChanged)
    Q_PROPERTY(QString remainingError READ remainingError NOTIFY errorsChanged)

public:
    explicit TimeTrackingFieldEditor(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);

    TextEditingController *originalController() const;
    TextEditingController *remainingController() const;
    bool showsRemaining() const { return m_showsRemaining; }
    bool originalClear() const { return m_originalClear; }
    bool remainingClear() const { return m_remainingClear; }
    QString originalError() const { return errorFor("originalEstimate"); }
    QString remainingError() const { return errorFor("remainingEstimate"); }

    // Any change of an input's text, emptying included.
    Q_INVOKABLE void originalEdited(const QString &text);
    Q_INVOKABLE void remainingEdited(const QString &text);
    // A row's cross: its input empty, and the empty text for that estimate.
    Q_INVOKABLE void clearOriginal();
    Q_INVOKABLE void clearRemaining();

signals:
    void modelChanged();
    void errorsChanged();

private:
    void prefill();
    std::optional<QString> currentEstimate(std::string_view key) const;
    QString errorFor(std::string_view key) const;

    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<TimeTrackingModel> m_model;
    bool m_showsRemaining = false;
    bool m_originalClear = false;
    bool m_remainingClear = false;
};

} // namespace orvane::fields
