#pragma once

// A field model as QML sees it: the row's label line and its three views as
// properties, read afresh from the shared model on refresh().

#include "app/core_widgets/fields/models/main_fields_interface.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::fields {

class FieldModelHandle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the forms for their models")

    Q_PROPERTY(QString fieldId READ fieldId NOTIFY changed)
    Q_PROPERTY(QString labelText READ labelText NOTIFY changed)
    Q_PROPERTY(bool isRequired READ isRequired NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY changed)
    Q_PROPERTY(bool isCascade READ isCascade NOTIFY changed)
    Q_PROPERTY(bool isTextModel READ isTextModel CONSTANT)
    Q_PROPERTY(bool isDisabled READ isDisabled NOTIFY changed)
    Q_PROPERTY(bool removable READ removable NOTIFY changed)
    Q_PROPERTY(bool hasLeading READ hasLeading NOTIFY changed)
    Q_PROPERTY(QString leadingImageUrl READ leadingImageUrl NOTIFY changed)
    Q_PROPERTY(int leadingSize READ leadingSize NOTIFY changed)
    // "project", "issueType" or "glyph".
    Q_PROPERTY(QString leadingPlaceholder READ leadingPlaceholder NOTIFY changed)
    Q_PROPERTY(QString middleText READ middleText NOTIFY changed)
    Q_PROPERTY(bool middleIsHint READ middleIsHint NOTIFY changed)
    Q_PROPERTY(double middleMaxWidthShare READ middleMaxWidthShare NOTIFY changed)
    Q_PROPERTY(bool middleShowsChips READ middleShowsChips NOTIFY changed)
    Q_PROPERTY(QString trailingIcon READ trailingIcon NOTIFY changed)

public:
    explicit FieldModelHandle(FieldModelPtr model, QObject *parent = nullptr);

    const FieldModelPtr &model() const { return m_model; }

    QString fieldId() const { return m_model->fieldId(); }
    QString labelText() const { return m_model->getLabelText(); }
    bool isRequired() const { return m_model->getIsRequired(); }
    QString description() const { return m_model->description().value_or(QString()); }
    bool hasDescription() const { return m_model->description().has_value(); }
    bool isCascade() const { return m_model->fieldType() == FieldType::CascadeField; }
    bool isTextModel() const;
    bool isDisabled() const { return m_model->isDisabled().value_or(false); }
    bool removable() const { return bool(m_model->removeAnotherFieldFunction()); }
    bool hasLeading() const { return m_leading.has_value(); }
    QString leadingImageUrl() const { return m_leading ? m_leading->imageUrl : QString(); }
    int leadingSize() const { return m_leading ? m_leading->size : 0; }
    QString leadingPlaceholder() const;
    QString middleText() const { return m_middle.text; }
    bool middleIsHint() const { return m_middle.isHint; }
    double middleMaxWidthShare() const { return m_middle.maxWidthShare; }
    bool middleShowsChips() const { return m_middle.showsChips; }
    QString trailingIcon() const { return m_trailing ? m_trailing->icon : QString(); }

    // The row has been shown: a model without a disabled flag gets false.
    Q_INVOKABLE void markShown();
    // Runs the model's remove callback, when it has one.
    Q_INVOKABLE void removeField();
    // Reads the model again after a change.
    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    void readViews();

    FieldModelPtr m_model;
    std::optional<LeadingView> m_leading;
    MiddleView m_middle;
    std::optional<TrailingView> m_trailing;
};

} // namespace orvane::fields
