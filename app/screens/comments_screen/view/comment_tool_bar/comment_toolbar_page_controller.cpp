#include "app/screens/comments_screen/view/comment_tool_bar/comment_toolbar_page_controller.h"

#include "app/network/app_service/active_account.h"
#include "app/screens/comments_screen/rich_text/wiki_markup_converter.h"
#include "app/screens/comments_screen/view/comment_tool_bar/editor/rich_text_controller.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

namespace {

rich_text::ConvertContext accountContext()
{
    rich_text::ConvertContext context;
    if (const auto account = network::CurrentAccount::get()) {
        context.isCloud = account->isCloud;
        context.baseUrl = account->baseUrl;
    }
    return context;
}

const QString kAllUsers = u"All Users"_s;

} // namespace

CommentToolbarPageController::CommentToolbarPageController(QObject *parent)
    : QObject(parent)
    , m_clock(makeTimerDebounceClock())
{
}

CommentToolbarPageController::~CommentToolbarPageController()
{
    if (m_clock)
        m_clock->cancel();
}

void CommentToolbarPageController::setController(rich_text::editor::RichTextController *controller)
{
    if (m_controller == controller)
        return;
    disconnect(m_changed);
    m_clock->cancel();
    m_controller = controller;
    if (controller)
        m_changed = connect(controller, &rich_text::editor::RichTextController::changed, this,
                            &CommentToolbarPageController::onDocumentChanged);
    emit controllerChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setOption(int option)
{
    const auto value = option > 1 ? ToolBarOption::Description
                       : option > 0 ? ToolBarOption::Software
                                    : ToolBarOption::ServiceDesk;
    if (value == m_option)
        return;
    m_option = value;
    emit optionChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setHasField(bool hasField)
{
    if (hasField == m_hasField)
        return;
    m_hasField = hasField;
    emit fieldChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setFieldOnTransition(bool onTransition)
{
    if (onTransition == m_fieldOnTransition)
        return;
    m_fieldOnTransition = onTransition;
    emit fieldChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setFieldInternal(bool internal)
{
    if (internal == m_fieldInternal)
        return;
    m_fieldInternal = internal;
    emit fieldChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setIsEdit(bool isEdit)
{
    if (isEdit == m_isEdit)
        return;
    m_isEdit = isEdit;
    emit isEditChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setVisibilityValue(const QVariant &value)
{
    if (value == m_visibility)
        return;
    m_visibility = value;
    emit visibilityChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
    emit stateChanged();
}

bool CommentToolbarPageController::canSend() const
{
    if (!m_controller)
        return false;
    if (m_option != ToolBarOption::ServiceDesk)
        return true;
    // The document's own emptiness: nothing but its final line break.
    const auto &ops = m_controller->document().ops();
    return !(ops.isEmpty() || (ops.size() == 1 && ops.first().isText() && ops.first().text() == u"\n"_s &&
                               ops.first().attributes.isEmpty()));
}

bool CommentToolbarPageController::showSendButton() const
{
    if (m_option == ToolBarOption::Description || m_isEdit)
        return false;
    return m_option == ToolBarOption::Software || !m_hasField;
}

bool CommentToolbarPageController::showCancelSave() const
{
    return m_option != ToolBarOption::Description && m_isEdit;
}

bool CommentToolbarPageController::showReplySwitch() const
{
    return m_option == ToolBarOption::ServiceDesk && m_hasField && m_fieldOnTransition;
}

QString CommentToolbarPageController::sentVisibility() const
{
    const bool absent = !m_visibility.isValid() || m_visibility.isNull();
    if (absent)
        return m_option == ToolBarOption::Software ? kAllUsers : QString();
    return m_visibility.toString();
}

QString CommentToolbarPageController::restrictedTo() const
{
    if (m_option != ToolBarOption::Software || !m_focused)
        return {};
    const QString role = sentVisibility();
    return role.isEmpty() || role == kAllUsers ? QString() : role;
}

QString CommentToolbarPageController::convertedText() const
{
    if (!m_controller)
        return {};
    const rich_text::WikiMarkupConverter converter(accountContext(), rich_text::WikiMarkupConverter::Flavour::Comment);
    return converter.convert(m_controller->document());
}

void CommentToolbarPageController::send(bool replyToCustomer)
{
    if (!m_controller || m_option == ToolBarOption::Description)
        return;
    if (m_option == ToolBarOption::Software) {
        emit sendData(convertedText(), sentVisibility(), false, false);
        return;
    }
    if (!canSend())
        return;
    emit sendData(convertedText(), sentVisibility(), true, replyToCustomer);
}

void CommentToolbarPageController::chooseReplyToCustomer(bool replyToCustomer)
{
    emit replyToCustomerChanged(replyToCustomer);
}

void CommentToolbarPageController::setClock(std::unique_ptr<DebounceClock> clock)
{
    if (m_clock)
        m_clock->cancel();
    m_clock = std::move(clock);
}

void CommentToolbarPageController::onDocumentChanged()
{
    emit stateChanged();
    if (m_option != ToolBarOption::ServiceDesk || !m_hasField)
        return;
    QPointer<CommentToolbarPageController> self(this);
    m_clock->schedule(kFieldDebounceMs, [self] {
        if (self)
            self->sendField();
    });
}

void CommentToolbarPageController::sendField()
{
    if (!m_controller)
        return;
    emit sendData(convertedText(), sentVisibility(), true, !m_fieldInternal);
}

} // namespace orvane::comments
