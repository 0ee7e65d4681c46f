#include "app/core_widgets/fields/configs/attachment_field_controller.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_functions.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/core_widgets/attachments/attachments_screen_model.h"

#include <QDebug>
#include <QFile>
#include <QUrl>

#include <exception>
#include <stdexcept>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

AttachmentFieldController::AttachmentFieldController(QObject *parent) : QObject(parent) {}

void AttachmentFieldController::setModel(FieldModelHandle *handle)
{
    if (m_handle)
        disconnect(m_handle, nullptr, this, nullptr);
    m_handle = handle;
    m_field = handle ? std::dynamic_pointer_cast<AttachmentFieldModel>(handle->model()) : nullptr;
    if (m_handle)
        connect(m_handle, &FieldModelHandle::changed, this, &AttachmentFieldController::changed);
    emit changed();
}

void AttachmentFieldController::setPosition(int position)
{
    if (m_position == position)
        return;
    m_position = position;
    emit changed();
}

void AttachmentFieldController::setScope(FieldFormScope *scope)
{
    if (m_scope == scope)
        return;
    m_scope = scope;
    emit changed();
}

std::shared_ptr<AttachmentFieldModel> AttachmentFieldController::field() const
{
    return m_field;
}

QVariantList AttachmentFieldController::tiles() const
{
    QVariantList out;
    if (!m_field)
        return out;
    const auto &entries = m_field->entries();
    const int shown = tilesShown(int(entries.size()));
    for (int i = 0; i < shown; ++i) {
        AttachmentWidget entry = entries.at(i);
        entry.isNotBottomSheet = true;
        QVariantMap map = entry.toViewMap();
        map.insert(u"index"_s, i);
        out.append(map);
    }
    return out;
}

int AttachmentFieldController::moreCount() const
{
    return m_field ? moreCountFor(int(m_field->entries().size())) : 0;
}

int AttachmentFieldController::count() const
{
    return m_field ? int(m_field->entries().size()) : 0;
}

QString AttachmentFieldController::actionStateOf(const AttachmentFieldModel &model)
{
    if (model.entries().isEmpty())
        return u"none"_s;
    if (model.uploadFailed)
        return u"failed"_s;
    if (model.uploading)
        return u"uploading"_s;
    // A file that was not uploaded, and that Retry cannot help (refused for its
    // size), is not told as done.
    if (std::any_of(model.entries().cbegin(), model.entries().cend(), uploadFailed))
        return u"notUploaded"_s;
    if (model.uploaded)
        return u"uploaded"_s;
    return u"add"_s;
}

QString AttachmentFieldController::actionState() const
{
    return m_field ? actionStateOf(*m_field) : u"none"_s;
}

void AttachmentFieldController::post(FieldFormScope *scope, const std::shared_ptr<AttachmentFieldModel> &model,
                                     int position)
{
    FieldFunctions::updateUi(scope, model, position);
}

void AttachmentFieldController::report()
{
    post(m_scope, m_field, m_position);
    if (m_handle)
        m_handle->refresh();
    emit changed();
}

void AttachmentFieldController::refresh()
{
    emit changed();
}

QCoro::QmlTask AttachmentFieldController::add()
{
    return qmlTaskFor(this, addTask());
}

QCoro::Task<> AttachmentFieldController::addTask()
{
    auto self = guard(this);
    const std::shared_ptr<AttachmentFieldModel> model = m_field;
    if (!model)
        co_return;
    AttachmentSheetOptions options;
    options.returnAttachments = true;
    options.uploadText = u"add"_s;
    auto task = CommonFunctions::attachmentBottomSheet(QString(), options);
    const QList<AttachmentWidget> picked = co_await std::move(task);
    if (!self || picked.isEmpty())
        co_return;
    model->appendEntries(picked);
    if (m_field == model)
        report();
    else
        post(m_scope, model, m_position);
}

void AttachmentFieldController::remove(int index)
{
    if (!m_field || !m_field->removeAt(index))
        return;
    report();
}

QCoro::QmlTask AttachmentFieldController::edit(int index)
{
    return qmlTaskFor(this, editAt(index));
}

QCoro::Task<> AttachmentFieldController::editAt(int index)
{
    const bool valid = m_field && index >= 0 && index < m_field->entries().size();
    // Keys start at 1: 0 finds no entry.
    auto task = editTask(valid ? m_field->entries().at(index).key : 0);
    co_await std::move(task);
}

QCoro::Task<bool> AttachmentFieldController::editEntry(std::shared_ptr<AttachmentFieldModel> model, quint64 key)
{
    if (!model)
        co_return false;
    const qsizetype at = model->indexOfKey(key);
    if (at < 0)
        co_return false;
    const std::shared_ptr<AttachmentModel> record = model->entries().at(at).attachment;
    if (record->fileType != u"image"_s)
        co_return false;
    try {
        QFile file(record->file);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + QFile::encodeName(QUrl::fromLocalFile(record->file).fileName()).toStdString());
        const QByteArray bytes = file.readAll();
        file.close();
        auto task = AttachmentSheetModel::runImageEditor(bytes);
        const std::optional<QByteArray> edited = co_await std::move(task);
        if (!edited)
            co_return false;
        const QString stored = storeEditedImage(*edited);
        if (stored.isEmpty())
            throw std::runtime_error("cannot write the edited picture");
        const qsizetype now = model->indexOfKey(key);
        if (now < 0)
            co_return false;
        record->file = stored;
        AttachmentWidget fresh;
        fresh.attachment = record;
        model->replaceAt(now, fresh);
        co_return true;
    } catch (const std::exception &e) {
        qDebug().noquote().nospace() << "E in editing an image in create screen : " << e.what();
        co_return false;
    }
}

QCoro::Task<> AttachmentFieldController::editTask(quint64 key)
{
    auto self = guard(this);
    const std::shared_ptr<AttachmentFieldModel> model = m_field;
    auto task = editEntry(model, key);
    const bool changed = co_await std::move(task);
    if (!self || !changed)
        co_return;
    if (m_field == model)
        report();
    else
        post(m_scope, model, m_position);
}

void AttachmentFieldController::retry()
{
    if (!m_field || !m_scope)
        return;
    if (FieldForm *form = m_scope->form(ScreensEnum::CreateScreen))
        form->retryFailedAttachments(m_field);
}

QCoro::QmlTask AttachmentFieldController::openGallery()
{
    return qmlTaskFor(this, galleryTask());
}

QCoro::Task<> AttachmentFieldController::galleryTask()
{
    if (!m_field)
        co_return;
    auto *screen = new attachments::AttachmentsScreenModel();
    screen->setFieldMode(m_field, m_position, m_scope);
    QPointer<attachments::AttachmentsScreenModel> guarded(screen);
    auto self = guard(this);
    auto task = attachments::AttachmentsScreenModel::push(screen);
    co_await std::move(task);
    if (guarded)
        guarded->deleteLater();
    if (self)
        refresh();
}

} // namespace orvane::fields

#include "moc_attachment_field_controller.cpp"
