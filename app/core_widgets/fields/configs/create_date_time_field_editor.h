#pragma once

// The row of a date or date-time field: it starts from the field's default,
// remembers the day and time last picked (for as long as the row lives),
// writes a pick or a clear into the model and posts the model to its form.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane::fields {

class DateTimeFieldModel;

class CreateDateTimeFieldEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    // Where the row posts its changes; none: the change stays in the model.
    Q_PROPERTY(orvane::fields::FieldFormScope *formScope READ formScope WRITE setFormScope NOTIFY formScopeChanged)
    Q_PROPERTY(int position MEMBER m_position NOTIFY positionChanged)
    Q_PROPERTY(bool isDateAndTime READ isDateAndTime NOTIFY modelChanged)
    Q_PROPERTY(bool showClear READ showClear NOTIFY valueChanged)
    // The date picker's range and first day: the remembered date, else today.
    // Local midnights: a QDate reaches JavaScript as UTC's midnight, which
    // west of UTC reads as the day before.
    Q_PROPERTY(QDateTime firstDate READ firstDateTime CONSTANT)
    Q_PROPERTY(QDateTime lastDate READ lastDateTime CONSTANT)
    Q_PROPERTY(int initialYear READ initialYear NOTIFY valueChanged)
    Q_PROPERTY(int initialMonth READ initialMonth NOTIFY valueChanged)
    Q_PROPERTY(int initialDay READ initialDay NOTIFY valueChanged)
    Q_PROPERTY(int initialHour READ initialHour NOTIFY valueChanged)
    Q_PROPERTY(int initialMinute READ initialMinute NOTIFY valueChanged)

public:
    explicit CreateDateTimeFieldEditor(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);

    FieldFormScope *formScope() const { return m_scope; }
    void setFormScope(FieldFormScope *scope)
    {
        if (scope == m_scope)
            return;
        m_scope = scope;
        emit formScopeChanged();
    }

    bool isDateAndTime() const;
    bool showClear() const;
    static QDate firstDate() { return QDate(2000, 1, 1); }
    static QDate lastDate() { return QDate(3000, 1, 1); }
    static QDateTime firstDateTime() { return firstDate().startOfDay(); }
    static QDateTime lastDateTime() { return lastDate().startOfDay(); }
    int initialYear() const { return initialDate().year(); }
    int initialMonth() const { return initialDate().month(); }
    int initialDay() const { return initialDate().day(); }
    int initialHour() const { return m_time.hour(); }
    int initialMinute() const { return m_time.minute(); }

    // A day was picked (month 1 to 12). For a date-time `hour` and `minute`
    // are the picked time, or -1 when the time picker was cancelled: the day
    // at 00:00, and the remembered time stays.
    Q_INVOKABLE void pick(int year, int month, int day, int hour = -1, int minute = -1);
    Q_INVOKABLE void clear();

signals:
    void modelChanged();
    void formScopeChanged();
    void positionChanged();
    void valueChanged();

private:
    QDate initialDate() const;
    void applyDefault();
    void show(const QDateTime &value);
    void post();

    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<DateTimeFieldModel> m_model;
    QPointer<FieldFormScope> m_scope;
    int m_position = 0;
    std::optional<QDate> m_date;
    QTime m_time{0, 0};
};

} // namespace orvane::fields
