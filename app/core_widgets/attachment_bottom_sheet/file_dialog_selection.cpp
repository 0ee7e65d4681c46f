#include "app/core_widgets/attachment_bottom_sheet/file_dialog_selection.h"

#include "app/local_data/shared_preference_wrapper.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <exception>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcFileDialogSelection, "orvane.files.selection")

namespace orvane {

namespace {

// The delegates of Qt's file list carry the file they show and whether it is a folder.
bool isFileRow(const QQuickItem *item)
{
    return item && item->metaObject()->indexOfProperty("fileIsDir") >= 0 &&
           item->metaObject()->indexOfProperty("file") >= 0;
}

QUrl fileOf(const QQuickItem *row) { return row->property("file").toUrl(); }

QVariant modelValue(QObject *model, int row, const QString &role)
{
    QVariant value;
    if (model)
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariant, value), Q_ARG(int, row), Q_ARG(QString, role));
    return value;
}

bool isNavigationKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

FileDialogSelection::FileDialogSelection(QObject *parent) : QObject(parent) {}

FileDialogSelection::~FileDialogSelection()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void FileDialogSelection::setMultiple(bool multiple)
{
    if (m_multiple == multiple)
        return;
    m_multiple = multiple;
    emit multipleChanged();
}

QVariantList FileDialogSelection::files() const
{
    QVariantList out;
    for (const QUrl &url : m_files)
        out.append(url);
    return out;
}

QQuickItem *FileDialogSelection::listView() const
{
    if (!m_impl)
        return nullptr;
    auto *view = m_impl->property("contentItem").value<QQuickItem *>();
    return view && view->objectName() == u"fileDialogListView"_s ? view : nullptr;
}

namespace {

QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

// Qt's own dialog of the QML dialog: an object of its helper, or the popup
// whose file list is drawn in the window. None with the desktop's dialog.
QObject *qtDialogOf(QObject *dialog, QQuickWindow *window)
{
    const QList<QObject *> children = dialog->findChildren<QObject *>();
    for (QObject *child : children)
        if (child->inherits("QQuickFileDialogImpl"))
            return child;
    for (QQuickItem *item = itemNamed(window->contentItem(), u"fileDialogListView"_s); item; item = item->parentItem())
        if (item->parent() && item->parent()->inherits("QQuickFileDialogImpl"))
            return item->parent();
    return nullptr;
}

} // namespace

void FileDialogSelection::follow(QObject *dialog, QQuickWindow *window)
{
    if (!dialog || !window || m_impl)
        return;
    QObject *impl = qtDialogOf(dialog, window);
    if (!impl) {
        // Qt's dialog is made as it opens, and drawn a moment later; the
        // desktop's dialog never shows one.
        if (m_attempts++ < 40) {
            QPointer<QObject> guardedDialog(dialog);
            QPointer<QQuickWindow> guardedWindow(window);
            QTimer::singleShot(50, this, [this, guardedDialog, guardedWindow] {
                if (guardedDialog && guardedWindow)
                    follow(guardedDialog, guardedWindow);
            });
        } else {
            qCDebug(lcFileDialogSelection) << "no dialog of Qt's own to follow: the desktop's dialog is shown";
        }
        return;
    }
    m_impl = impl;
    QQuickItem *view = listView();
    if (!view) {
        qCWarning(lcFileDialogSelection) << "Qt's file dialog has no file list to follow";
        m_impl = nullptr;
        return;
    }
    m_window = window;
    window->installEventFilter(this);
    // Qt's own changes of its selected file (a folder's first file, a listing
    // refreshed under the pointer) are put back to what the user chose.
    QObject::connect(impl, &QObject::destroyed, this, [this] { m_impl = nullptr; });
    const int folderSignal = impl->metaObject()->indexOfSignal("currentFolderChanged(QUrl)");
    const int fileSignal = impl->metaObject()->indexOfSignal("selectedFileChanged(QUrl)");
    if (folderSignal >= 0)
        QObject::connect(impl, impl->metaObject()->method(folderSignal), this,
                         metaObject()->method(metaObject()->indexOfMethod("onFolderChanged()")));
    if (fileSignal >= 0)
        QObject::connect(impl, impl->metaObject()->method(fileSignal), this,
                         metaObject()->method(metaObject()->indexOfMethod("onSelectedFileChanged()")));
    const int indexSignal = view->metaObject()->indexOfSignal("currentIndexChanged()");
    if (indexSignal >= 0)
        QObject::connect(view, view->metaObject()->method(indexSignal), this,
                         metaObject()->method(metaObject()->indexOfMethod("onCurrentIndexChanged()")));
    connect(window, &QQuickWindow::afterAnimating, this, &FileDialogSelection::paintRows);
    usePalette();
    syncDialog();
    emit followingChanged();
}

QVariantList FileDialogSelection::chosen(const QVariantList &dialogFiles) const
{
    if (!m_impl || m_typed || m_files.isEmpty())
        return dialogFiles;
    return files();
}

QUrl FileDialogSelection::startFolder()
{
    const QString last = local_data::SharedPreferenceWrapper::getLastFileDialogFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return QUrl::fromLocalFile(last);
    return QUrl::fromLocalFile(QDir::homePath());
}

void FileDialogSelection::rememberFolderOf(const QVariantList &files)
{
    if (files.isEmpty())
        return;
    const QVariant first = files.first();
    const QUrl url = first.typeId() == QMetaType::QUrl ? first.toUrl() : QUrl(first.toString());
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    try {
        local_data::SharedPreferenceWrapper::setLastFileDialogFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    } catch (const std::exception &e) {
        qCWarning(lcFileDialogSelection) << "the folder last picked from is not kept:" << e.what();
    }
}

double FileDialogSelection::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QQuickItem *FileDialogSelection::rowAt(const QPointF &scenePosition) const
{
    QQuickItem *view = listView();
    if (!view || !view->isVisible() || !view->contains(view->mapFromScene(scenePosition)))
        return nullptr;
    auto *content = view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return nullptr;
    const QList<QQuickItem *> rows = content->childItems();
    for (QQuickItem *row : rows) {
        if (isFileRow(row) && row->isVisible() && row->contains(row->mapFromScene(scenePosition)))
            return row;
    }
    return nullptr;
}

void FileDialogSelection::pickRow(QQuickItem *row, Pick how)
{
    if (!row)
        return;
    const QUrl file = fileOf(row);
    const bool folder = row->property("fileIsDir").toBool();
    if (!m_multiple)
        how = Pick::Only;
    m_typed = false;
    if (folder) {
        // A folder is opened, not chosen: a plain click leaves it for Open to enter.
        if (how == Pick::Only) {
            m_folderRow = file;
            setFiles({});
            m_anchor = QUrl();
        }
        return;
    }
    m_folderRow = QUrl();
    if (how == Pick::Toggle) {
        QList<QUrl> files = m_files;
        if (files.contains(file))
            files.removeAll(file);
        else
            files.append(file);
        m_anchor = file;
        setFiles(files);
        return;
    }
    if (how == Pick::Range && !m_anchor.isEmpty()) {
        // The rows from the anchor to this one, in the order listed; folders left out.
        QObject *model = listView() ? listView()->property("model").value<QObject *>() : nullptr;
        const int count = model ? model->property("count").toInt() : 0;
        int from = -1;
        int to = -1;
        for (int i = 0; i < count; ++i) {
            const QUrl at = modelValue(model, i, u"fileUrl"_s).toUrl();
            if (at == m_anchor)
                from = i;
            if (at == file)
                to = i;
        }
        if (from >= 0 && to >= 0) {
            QList<QUrl> files;
            const int step = from <= to ? 1 : -1;
            for (int i = from;; i += step) {
                if (!modelValue(model, i, u"fileIsDir"_s).toBool())
                    files.append(modelValue(model, i, u"fileUrl"_s).toUrl());
                if (i == to)
                    break;
            }
            setFiles(files);
            return;
        }
    }
    m_anchor = file;
    setFiles({file});
}

void FileDialogSelection::setFiles(QList<QUrl> files)
{
    const bool changed = files != m_files;
    m_files = std::move(files);
    paintRows();
    QTimer::singleShot(0, this, &FileDialogSelection::syncDialog);
    if (changed)
        emit filesChanged();
}

void FileDialogSelection::onFolderChanged()
{
    m_typed = false;
    m_folderRow = QUrl();
    m_anchor = QUrl();
    setFiles({});
}

void FileDialogSelection::onSelectedFileChanged()
{
    QTimer::singleShot(0, this, &FileDialogSelection::syncDialog);
}

void FileDialogSelection::onCurrentIndexChanged()
{
    if (!m_keyboardMove)
        return;
    m_keyboardMove = false;
    QQuickItem *view = listView();
    pickRow(view ? view->property("currentItem").value<QQuickItem *>() : nullptr, Pick::Only);
}

void FileDialogSelection::syncDialog()
{
    if (!m_impl || m_typed)
        return;
    // Open acts on the dialog's one file: the last one chosen, the folder
    // clicked, or nothing (Open stays disabled until a row is chosen).
    const QUrl target = !m_files.isEmpty() ? m_files.last() : m_folderRow;
    if (m_impl->property("selectedFile").toUrl() != target)
        m_impl->setProperty("selectedFile", target);
}

void FileDialogSelection::paintRows()
{
    QQuickItem *view = listView();
    auto *content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!content)
        return;
    const QList<QQuickItem *> rows = content->childItems();
    for (QQuickItem *row : rows) {
        if (!isFileRow(row))
            continue;
        const QUrl file = fileOf(row);
        const bool selected = m_files.contains(file) || (m_files.isEmpty() && !m_folderRow.isEmpty() && file == m_folderRow);
        if (row->property("highlighted").toBool() != selected)
            row->setProperty("highlighted", selected);
        // A selected row is a light tint of the highlight colour: its text
        // takes the row's own text colour, not the highlighted text's white.
        if (auto *palette = row->property("palette").value<QObject *>()) {
            const QColor text = palette->property("text").value<QColor>();
            if (text.isValid() && palette->property("highlightedText").value<QColor>() != text)
                palette->setProperty("highlightedText", text);
        }
    }
}

void FileDialogSelection::usePalette()
{
    auto *palette = m_impl ? m_impl->property("palette").value<QObject *>() : nullptr;
    if (!palette)
        return;
    // A selected row is a light tint of the highlight colour under the
    // highlighted text: that text takes the dialog's own text colour.
    const QColor text = palette->property("text").value<QColor>();
    if (text.isValid())
        palette->setProperty("highlightedText", text);
}

bool FileDialogSelection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !m_impl || !m_impl->property("visible").toBool())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        QQuickItem *row = rowAt(mouse->scenePosition());
        if (!row)
            break;
        Pick how = Pick::Only;
        if (event->type() == QEvent::MouseButtonPress) {
            if (mouse->modifiers() & Qt::ControlModifier)
                how = Pick::Toggle;
            else if (mouse->modifiers() & Qt::ShiftModifier)
                how = Pick::Range;
        }
        pickRow(row, how);
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        QQuickItem *focus = m_window->activeFocusItem();
        QQuickItem *view = listView();
        if (!focus || !view)
            break;
        const bool inList = focus == view || view->isAncestorOf(focus);
        if (inList && isNavigationKey(key->key())) {
            m_keyboardMove = true;
        } else if (inList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            pickRow(view->property("currentItem").value<QQuickItem *>(), Pick::Only);
        } else if (!inList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                   focus->inherits("QQuickTextInput")) {
            // The path field: what was typed is the choice.
            m_typed = true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace orvane

#include "moc_file_dialog_selection.cpp"
