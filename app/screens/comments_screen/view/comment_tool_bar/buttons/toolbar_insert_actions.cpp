#include "app/screens/comments_screen/view/comment_tool_bar/buttons/toolbar_insert_actions.h"

#include "app/app_util/common_functions.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/rich_text_editor/account_context.h"
#include "app/app_util/rich_text/editor_embeds.h"
#include "app/app_util/rich_text/html_to_delta.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

using rich_text::Delta;
using rich_text::Embed;
namespace embed_type = rich_text::embed_type;

namespace {

void caretToEnd(RichTextController &controller)
{
    const int end = std::max(0, controller.documentLength() - 1);
    controller.updateSelection(end, end);
}

// The embed at `position`, or null.
const rich_text::DeltaOp *embedAt(const Delta &delta, int position)
{
    int at = 0;
    for (const auto &op : delta.ops()) {
        const int length = int(op.length());
        if (position < at + length)
            return op.isEmbed() ? &op : nullptr;
        at += length;
    }
    return nullptr;
}

} // namespace

AttachmentKind attachmentKind(const QString &path)
{
    for (const auto *ending : {".jpg", ".jpeg", ".png", ".gif", ".svg"})
        if (path.endsWith(QLatin1StringView(ending), Qt::CaseSensitive))
            return AttachmentKind::Image;
    if (path.endsWith(u".mp4"_s, Qt::CaseSensitive))
        return AttachmentKind::Video;
    if (path.endsWith(u".aac"_s, Qt::CaseSensitive))
        return AttachmentKind::Voice;
    return AttachmentKind::Document;
}

std::optional<double> attachmentSizeStyle(AttachmentKind kind, bool inForm)
{
    switch (kind) {
    case AttachmentKind::Video:
        return 200;
    case AttachmentKind::Voice:
        return 100;
    case AttachmentKind::Image:
        return inForm ? std::optional<double>(200) : std::nullopt;
    case AttachmentKind::Document:
        return std::nullopt;
    }
    return std::nullopt;
}

QString embedPathOf(const QString &fileOrUrl)
{
    QString path = fileOrUrl;
    if (fileOrUrl.startsWith(u"file:"_s, Qt::CaseInsensitive))
        path = QUrl(fileOrUrl).path(QUrl::FullyDecoded);
    path.replace(u'\\', u'/');
    static const QRegularExpression windowsDrive(u"^/[A-Za-z]:/"_s);
    if (windowsDrive.match(path).hasMatch())
        path.remove(0, 1);
    return path;
}

void setEmbedSize(RichTextController &controller, double size)
{
    const int start = controller.selectionStart();
    int position = start;
    const rich_text::DeltaOp *op = embedAt(controller.document(), position);
    if (!op && start > 0) {
        position = start - 1;
        op = embedAt(controller.document(), position);
    }
    if (!op)
        return;
    // The embed is put back with the new style; the selection stays.
    const Embed embed = op->embed();
    QVariantMap attributes = op->attributes;
    attributes.insert(u"style"_s,
                      rich_text::replaceStyleStringWithSize(attributes.value(u"style"_s).toString(), size, size));
    const std::pair<int, int> selection{controller.baseOffset(), controller.extentOffset()};
    controller.setSkipRequestKeyboard(true);
    controller.replaceEmbed(position, 1, embed, attributes, selection);
}

void insertAttachment(RichTextController &controller, const QString &file, bool inForm)
{
    const QString path = embedPathOf(file);
    const AttachmentKind kind = attachmentKind(path);
    const int start = controller.selectionStart();
    const int length = controller.selectionEnd() - start;
    switch (kind) {
    case AttachmentKind::Image:
        controller.insertImageBlock(path);
        if (const auto size = attachmentSizeStyle(kind, inForm))
            setEmbedSize(controller, *size);
        caretToEnd(controller);
        return;
    case AttachmentKind::Video:
        controller.insertVideoBlock(path);
        setEmbedSize(controller, *attachmentSizeStyle(kind, inForm));
        caretToEnd(controller);
        return;
    case AttachmentKind::Voice:
        controller.setSkipRequestKeyboard(true);
        controller.replaceEmbed(start, length, Embed{embed_type::kVoice, path}, {}, std::pair{start, start});
        setEmbedSize(controller, *attachmentSizeStyle(kind, inForm));
        return;
    case AttachmentKind::Document:
        controller.replaceEmbed(start, length, Embed{embed_type::kDocument, path});
        caretToEnd(controller);
        return;
    }
}

std::shared_ptr<fields::AttachmentFieldModel> formAttachmentField(const fields::FieldForm &form)
{
    const fields::FieldModelList list = form.fieldList();
    for (const auto &model : list) {
        if (model && model->fieldId() == u"attachment"_s)
            return std::dynamic_pointer_cast<fields::AttachmentFieldModel>(model);
    }
    return nullptr;
}

bool appendToFormAttachments(fields::FieldForm &form, const QStringList &paths)
{
    const fields::FieldModelList list = form.fieldList();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto &model = list.at(i);
        if (!model || model->fieldId() != u"attachment"_s)
            continue;
        auto field = std::dynamic_pointer_cast<fields::AttachmentFieldModel>(model);
        if (!field)
            return false;
        fields::FieldItems items = field->items();
        for (const QString &path : paths) {
            json::ObjectWriter w;
            w.add("data", path);
            items.append(std::move(w).build());
        }
        field->setItems(items);
        form.updateField(int(i), model);
        return true;
    }
    return false;
}

void insertAtSign(RichTextController &controller)
{
    const int start = controller.selectionStart();
    controller.replaceText(start, controller.selectionEnd() - start, u"@"_s);
    caretToEnd(controller);
}

QString fillCannedTemplate(const QString &html, const CannedIssueValues &values, const QString &issueKey)
{
    const QString reporter = values.reporterName.trimmed();
    const QString reporterLink = u"<a href=\"/secure/ViewProfile.jspa?name="_s +
                                 QString::fromLatin1(QUrl::toPercentEncoding(reporter)) + u"\" >"_s +
                                 reporter.toHtmlEscaped() + u"</a>"_s;
    const std::pair<QString, QString> table[] = {
        {u"${issue.reporter.name}"_s, reporterLink},
        {u"${issue.summary}"_s, values.summary.toHtmlEscaped()},
        {u"${issue.description}"_s, values.description.toHtmlEscaped()},
        {u"${issue.key}"_s, issueKey.toHtmlEscaped()},
        {u"${request.status}"_s, values.status.toHtmlEscaped()},
        {u"${issue.resolution}"_s, values.resolution.toHtmlEscaped()},
        {u"${request.url}"_s, values.requestUrl.toHtmlEscaped()},
        {u"${request.details}"_s, values.requestDetails.toHtmlEscaped()},
    };
    QString out = html;
    for (const auto &[variable, value] : table)
        out.replace(variable, value);
    return out;
}

void insertCannedResponse(RichTextController &controller, const QString &html)
{
    Delta delta = rich_text::HtmlToDelta(rich_text::editor::accountContext()).convert(html);
    if (delta.isEmpty())
        delta.insert(u"\n"_s);
    const int start = controller.selectionStart();
    controller.replace(start, controller.selectionEnd() - start, delta);
    caretToEnd(controller);
}

// ---- DeviceSpecsToggle ----

DeviceSpecsToggle::DeviceSpecsToggle(QObject *parent) : QObject(parent), m_block(CommonFunctions::getAppInfoForComment())
{
}

void DeviceSpecsToggle::setController(RichTextController *controller)
{
    if (controller == m_controller)
        return;
    disconnect(m_connection);
    m_controller = controller;
    m_offset.reset();
    m_length.reset();
    if (controller)
        m_connection = connect(controller, &RichTextController::changed, this, &DeviceSpecsToggle::changed);
    emit controllerChanged();
    emit changed();
}

void DeviceSpecsToggle::setBlock(const QString &block)
{
    if (block == m_block)
        return;
    m_block = block;
    emit changed();
}

bool DeviceSpecsToggle::checked() const
{
    return m_controller && !m_block.isEmpty() && m_controller->plainText().contains(m_block);
}

void DeviceSpecsToggle::setChecked(bool checked)
{
    if (!m_controller)
        return;
    RichTextController &c = *m_controller;
    if (checked) {
        QString text = m_block;
        if (!c.plainText().trimmed().isEmpty())
            text.prepend(u"\n\n"_s);
        const int start = c.selectionStart();
        m_length = int(text.size());
        m_inserted = text;
        c.replaceText(start, c.selectionEnd() - start, text, std::pair{start + int(text.size()), start + int(text.size())});
        m_offset = start;
        caretToEnd(c);
    } else {
        if (!m_offset || !m_length)
            return;
        const QString plain = c.plainText();
        // Only while the remembered range still holds what was put in.
        if (*m_offset + *m_length <= plain.size() && plain.mid(*m_offset, *m_length) == m_inserted)
            c.replaceText(*m_offset, *m_length, QString(), std::pair{*m_offset, *m_offset});
        m_offset.reset();
        m_length.reset();
        m_inserted.clear();
    }
    emit changed();
}

// ---- ToolbarInsertActions ----

void ToolbarInsertActions::insertAtSign(RichTextController *controller) const
{
    if (controller)
        comments::insertAtSign(*controller);
}

void ToolbarInsertActions::insertCanned(RichTextController *controller, CannedBloc *bloc, int index,
                                        const QString &issueKey) const
{
    if (!controller || !bloc || index < 0 || index >= bloc->responses().size())
        return;
    const auto &response = bloc->responses().at(index);
    QString html;
    if (response.content && response.content->html)
        html = *response.content->html;
    else if (response.content && response.content->text)
        html = response.content->text->toHtmlEscaped();
    insertCannedResponse(*controller, fillCannedTemplate(html, bloc->values(), issueKey));
}

namespace {

QCoro::Task<> pickInto(QPointer<RichTextController> controller, QString issueKey,
                       QPointer<fields::FieldModelHandle> field, QPointer<fields::FieldFormScope> scope)
{
    std::optional<ScreensEnum> screen;
    if (field)
        screen = field->model()->screensType();
    const bool inForm = screen && (*screen == ScreensEnum::CreateScreen || *screen == ScreensEnum::EditScreen);
    AttachmentSheetOptions options;
    if (!inForm) {
        options.updateToolbar = [controller](const AttachmentWidget &tile) {
            if (controller && tile.attachment)
                insertAttachment(*controller, tile.attachment->file, false);
        };
        co_await CommonFunctions::attachmentBottomSheet(issueKey, options);
        if (controller)
            controller->returnFocus();
        co_return;
    }
    options.returnAttachments = true;
    const QList<AttachmentWidget> tiles = co_await CommonFunctions::attachmentBottomSheet(issueKey, options);
    if (controller)
        controller->returnFocus();
    if (!controller || tiles.isEmpty())
        co_return;
    QStringList paths;
    for (const auto &tile : tiles)
        if (tile.attachment)
            paths.append(tile.attachment->file);
    if (scope && field) {
        if (fields::FieldForm *form = scope->form(*screen))
            appendToFormAttachments(*form, paths);
    }
    for (const QString &path : std::as_const(paths))
        insertAttachment(*controller, path, true);
}

} // namespace

void ToolbarInsertActions::pickAttachments(RichTextController *controller, const QString &issueKey,
                                           fields::FieldModelHandle *field, fields::FieldFormScope *scope) const
{
    if (!controller)
        return;
    pickInto(controller, issueKey, field, scope);
}

bool ToolbarInsertActions::attachToForm(RichTextController *controller, fields::FieldModelHandle *field,
                                        fields::FieldFormScope *scope, const QStringList &paths) const
{
    if (!controller || !field || !scope || !field->model()->screensType())
        return false;
    fields::FieldForm *form = scope->form(*field->model()->screensType());
    const bool added = form && appendToFormAttachments(*form, paths);
    for (const QString &path : paths)
        insertAttachment(*controller, path, true);
    return added;
}

} // namespace orvane::comments

#include "moc_toolbar_insert_actions.cpp"
