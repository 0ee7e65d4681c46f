#pragma once

// The decisions behind MyQuillEditor.qml: the mention trigger on every change
// of the document, the search it sends, where the suggestion list goes and
// what its rows show, and the choice of a user.

#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::comments {
class AssigneeBloc;
}

namespace orvane::fields {
class FieldFormScope;
class FieldModelHandle;
class FieldForm;
}

namespace orvane::rich_text::editor {

class MyQuillEditorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::rich_text::editor::RichTextController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(orvane::comments::AssigneeBloc *assigneeBloc READ assigneeBloc WRITE setAssigneeBloc NOTIFY
                   assigneeBlocChanged)
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY settingsChanged)
    Q_PROPERTY(bool inCreate READ inCreate WRITE setInCreate NOTIFY settingsChanged)
    // The create form (a CreateScreenBloc) the mention search takes its project from.
    Q_PROPERTY(QObject *createForm READ createForm WRITE setCreateForm NOTIFY settingsChanged)
    // Or: the form of the field the editor edits (create, edit or transition),
    // found through the form's scope; its project is the mention search's.
    Q_PROPERTY(orvane::fields::FieldFormScope *formScope READ formScope WRITE setFormScope NOTIFY settingsChanged)
    Q_PROPERTY(orvane::fields::FieldModelHandle *fieldData READ fieldData WRITE setFieldData NOTIFY settingsChanged)
    Q_PROPERTY(QString projectKey READ projectKey NOTIFY projectKeyChanged)
    // The suggestion list is on screen.
    Q_PROPERTY(bool suggestionsShown READ suggestionsShown NOTIFY suggestionsShownChanged)
    Q_MOC_INCLUDE("app/screens/comments_screen/bloc/assignee_bloc.h")
    Q_MOC_INCLUDE("app/core_widgets/fields/functions/field_form.h")

public:
    explicit MyQuillEditorState(QObject *parent = nullptr);

    RichTextController *controller() const { return m_controller; }
    void setController(RichTextController *controller);
    comments::AssigneeBloc *assigneeBloc() const { return m_bloc; }
    void setAssigneeBloc(comments::AssigneeBloc *bloc);
    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);
    bool inCreate() const { return m_inCreate; }
    void setInCreate(bool inCreate);
    QObject *createForm() const { return m_createForm; }
    void setCreateForm(QObject *form);
    fields::FieldFormScope *formScope() const;
    void setFormScope(fields::FieldFormScope *scope);
    fields::FieldModelHandle *fieldData() const;
    void setFieldData(fields::FieldModelHandle *handle);
    // The project key of a form: the create form's chosen project, else the
    // project of the issue it edits or transitions.
    static std::optional<QString> projectKeyOf(fields::FieldForm *form);
    // The project the create form has chosen now; absent while none is.
    void setProjectKeySource(std::function<std::optional<QString>()> source);
    QString projectKey() const { return m_projectKey; }
    bool suggestionsShown() const { return m_shown; }

    // Pastes the clipboard (pastePicture for a picture, else its text).
    Q_INVOKABLE void paste();
    // A pasted picture. In a comment it enters the text at once (the comment
    // page uploads it before the comment goes); in a field of a form with an
    // attachment field it also joins the form's attachments, which the form
    // uploads once it has saved. In any other field (an issue link's or a
    // remote link's comment, a transition comment without an attachment
    // field) it is uploaded to the issue first and enters the text once it is
    // there, named as its attachment; without an issue it is refused with a
    // message saying why.
    void pastePicture(const QImage &image);
    // Where the messages of a refused or failed paste go instead of a toast.
    static void setMessageSinkForTests(std::function<void(const QString &)> sink);
    // Runs the trigger (the controller calls it on every change of the document).
    Q_INVOKABLE void documentChanged();
    // Closes the list (focus lost, editor gone); a search still waiting is dropped.
    Q_INVOKABLE void closeSuggestions();
    // Where the list goes for a caret at (x, y) of the laid-out plain text.
    Q_INVOKABLE QPointF suggestionOffset(qreal caretX, qreal caretY, qreal editorHeight) const;
    // The rows of a loaded user list: at most four {title, subtitle, avatarUrl, user}.
    Q_INVOKABLE QVariantList suggestionRows(const QVariantList &users) const;
    // Inserts the chosen user's mention and closes the list.
    Q_INVOKABLE bool chooseUser(const QVariantMap &user);

Q_SIGNALS:
    void controllerChanged();
    void assigneeBlocChanged();
    void settingsChanged();
    void projectKeyChanged();
    void suggestionsShownChanged();

private:
    void setShown(bool shown);
    QCoro::Task<> uploadPicture(QString path, QString issueKey, int at);
    void tell(const QString &key, const QString &fallback, const QString &detail = {});
    void useFormScope();

    QPointer<RichTextController> m_controller;
    QPointer<comments::AssigneeBloc> m_bloc;
    QString m_issueKey;
    bool m_inCreate = false;
    QPointer<QObject> m_createForm;
    QPointer<fields::FieldFormScope> m_formScope;
    QPointer<fields::FieldModelHandle> m_fieldData;
    std::function<std::optional<QString>()> m_projectSource;
    QString m_projectKey;
    bool m_shown = false;
};

} // namespace orvane::rich_text::editor
