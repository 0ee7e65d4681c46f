#pragma once

// The rich-text field's panel logic: which toolbar the field gets (by the
// form it is on), and how the document goes back into the model. On the
// create and edit forms, on other screens, and on a transition whose toolbar
// is the description toolbar, the panel writes back once, a second after the
// last change: the plain text (delta → HTML → Markdown), the server value
// (the field's wiki markup; "" for a document of only blanks and line
// breaks, so a required field left empty is caught), the stored delta, and
// one update to the form; the caret is put back afterwards. On a transition
// with the service-desk or software toolbar the text is stored only when the
// toolbar hands it over.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/app_util/debounce_clock.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class MarkdownFieldModel;

class MarkdownFieldEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *formScope READ formScope WRITE setFormScope NOTIFY formScopeChanged)
    // The project type key of the transition and other screens; absent: "description".
    Q_PROPERTY(QVariant projectType READ projectType WRITE setProjectType NOTIFY modelChanged)
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY modelChanged)

    // The model's editor controller (its document outlives the panel).
    Q_PROPERTY(orvane::rich_text::editor::RichTextController *controller READ controller NOTIFY modelChanged)
    // The project type key the toolbar is chosen by.
    Q_PROPERTY(QString toolbarProjectType READ toolbarProjectType NOTIFY modelChanged)
    Q_PROPERTY(bool onTransition READ onTransition NOTIFY modelChanged)
    Q_PROPERTY(bool fieldInternal READ fieldInternal NOTIFY stateChanged)
    Q_PROPERTY(QVariant visibilityValue READ visibilityValue NOTIFY stateChanged)
    // The stored delta as JSON text, or undefined when there is none.
    Q_PROPERTY(QVariant documentJson READ documentJson NOTIFY modelChanged)
    // The issue the attachment button uploads to.
    Q_PROPERTY(QString attachIssueKey READ attachIssueKey NOTIFY modelChanged)

public:
    explicit MarkdownFieldEditor(QObject *parent = nullptr);
    ~MarkdownFieldEditor() override;

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    int position() const { return m_position; }
    void setPosition(int position);
    FieldFormScope *formScope() const { return m_scope; }
    void setFormScope(FieldFormScope *scope);
    QVariant projectType() const { return m_projectType; }
    void setProjectType(const QVariant &type);
    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);

    rich_text::editor::RichTextController *controller() const;
    QString toolbarProjectType() const;
    bool onTransition() const;
    bool fieldInternal() const;
    QVariant visibilityValue() const;
    QVariant documentJson() const;
    QString attachIssueKey() const;
    // The panel writes back on change (else only the toolbar's send stores).
    bool writesBackOnChange() const;

    // The debounced write-back, run now.
    Q_INVOKABLE void writeBack();
    // The service-desk or software toolbar handed the text over.
    Q_INVOKABLE void sendData(const QString &text, const QString &visibility, bool isServiceDesk,
                              bool replyToCustomer);
    Q_INVOKABLE void replyToCustomerChanged(bool replyToCustomer);
    Q_INVOKABLE void visibilityPicked(const QString &value);

    void setClock(std::unique_ptr<comments::DebounceClock> clock);
    static constexpr int kWriteBackDelayMs = 1000;

    // The wiki markup a document is stored as; "" for a blank document.
    static QString serverTextOf(const rich_text::editor::RichTextController &controller);
    // The plain text of the field: delta → HTML (e-mail preset) → Markdown.
    static QString plainTextOf(const rich_text::editor::RichTextController &controller);

Q_SIGNALS:
    void modelChanged();
    void positionChanged();
    void formScopeChanged();
    void stateChanged();

private:
    void onDocumentChanged();
    void storeDocument();
    void post();
    void restoreCaret(int offset);

    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<MarkdownFieldModel> m_model;
    int m_position = 0;
    QPointer<FieldFormScope> m_scope;
    QVariant m_projectType;
    QString m_issueKey;
    QVariant m_panelVisibility;
    QMetaObject::Connection m_changed;
    std::unique_ptr<comments::DebounceClock> m_clock;
};

} // namespace orvane::fields
