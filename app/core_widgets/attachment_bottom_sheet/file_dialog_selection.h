#pragma once

// What the user chose in Qt's own file dialog, kept by us rather than read
// back from the dialog: the rows clicked (Ctrl adds or removes one, Shift
// takes the range from the last one clicked), the row a double click or
// Enter opened, or the path typed into its path field. Qt's dialog of this
// version knows one file at most and its notion of the selected file can
// drift from the row the user clicked (a refreshed folder listing moves it
// to the first row), so the rows shown as selected and the files handed
// back both come from here. The dialog's own selected file is kept on the
// last file chosen, so its Open button opens what is shown.
//
// The selected rows are drawn with the dialog's text colour on a light tint
// of its highlight, readable on light and dark palettes alike (Qt draws the
// highlighted text colour, white, on that light tint).
//
// With the desktop's own dialog (a portal) there is nothing of Qt's to
// follow: `chosen` then hands back what that dialog reports.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace orvane {

class FileDialogSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Several files may be chosen (Ctrl, Shift); else one.
    Q_PROPERTY(bool multiple READ multiple WRITE setMultiple NOTIFY multipleChanged)
    // The chosen files' URLs, in the order chosen.
    Q_PROPERTY(QVariantList files READ files NOTIFY filesChanged)
    // Whether Qt's own dialog was found and is followed.
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)

public:
    explicit FileDialogSelection(QObject *parent = nullptr);
    ~FileDialogSelection() override;

    bool multiple() const { return m_multiple; }
    void setMultiple(bool multiple);
    QVariantList files() const;
    bool following() const { return m_impl != nullptr; }

    // Starts following the dialog's own window (Qt's dialog drawn in
    // `window`), when `dialog` (a QML FileDialog) shows one.
    Q_INVOKABLE void follow(QObject *dialog, QQuickWindow *window);
    // The files to hand back when the dialog was accepted: the path typed
    // when that came last, else the rows chosen, else what the dialog says.
    Q_INVOKABLE QVariantList chosen(const QVariantList &dialogFiles) const;

    // The folder the dialog opens at: the one last picked from when it still
    // exists, else the user's home folder.
    Q_INVOKABLE static QUrl startFolder();
    // Remembers the folder of the first chosen file.
    Q_INVOKABLE static void rememberFolderOf(const QVariantList &files);

    // The contrast ratio (WCAG) of two colours, 1 to 21.
    static double contrast(const QColor &a, const QColor &b);

signals:
    void multipleChanged();
    void filesChanged();
    void followingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    // Followed signals of Qt's dialog and its list.
    void onFolderChanged();
    void onSelectedFileChanged();
    void onCurrentIndexChanged();

private:
    enum class Pick { Only, Toggle, Range };
    // The file list's row (its delegate) under a point of the window, or null.
    QQuickItem *rowAt(const QPointF &scenePosition) const;
    void pickRow(QQuickItem *row, Pick how);
    void setFiles(QList<QUrl> files);
    void syncDialog();
    void paintRows();
    void usePalette();
    QQuickItem *listView() const;

    bool m_multiple = true;
    bool m_typed = false;        // a path was typed into the path field and entered last
    bool m_keyboardMove = false; // the next current row is the user's, moved to by the keys
    int m_attempts = 0;          // looks for Qt's dialog while it is being made
    QList<QUrl> m_files;
    QUrl m_anchor;    // where a Shift range starts
    QUrl m_folderRow; // a folder clicked once: Open enters it
    QPointer<QObject> m_impl;
    QPointer<QQuickWindow> m_window;
};

} // namespace orvane
