/*
 * Runs the dialogs of an issue list as coroutines and carries out the list menu's action. The sort
 * and queues routines build a model, lend it to a QML sheet and read it again once the sheet has
 * closed, so the model stays in the coroutine frame for the whole wait. Sorting works on a copy of
 * the fields, and nothing reaches the bloc until that sheet closes with true. The menu routine
 * returns a key that handleIssueListBottomSheet compares with its own literals, so both places
 * have to change together.
 */
#include "app/screens/issue_list_screen/sheets/issue_list_sheets.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/app_util/issue_actions/issue_action_icons.h"
#include "app/app_util/issue_actions/single_issue_action.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/screens/home_screen/bloc/home_shell.h"
#include "app/screens/issue_list_screen/bloc/issues_bloc.h"
#include "app/screens/issue_list_screen/issue_actions/share_sheet.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcListSheets, "orvane.list_sheets")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

namespace {

QString issueListSheetsText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// The translation of a key, or the key itself when the table has none.
QString translatedOrSelf(const QString &key)
{
    return localization::AppLocalization::current()->getTranslatedValues(key).value_or(key);
}

const QUrl kSortSheet(u"qrc:/Orvane/screens/issue_list_screen/sheets/SortersBottomSheet.qml"_s);
const QUrl kFilterSheet(u"qrc:/Orvane/screens/issue_list_screen/sheets/CreateFilterBottomSheet.qml"_s);
const QUrl kQueuesSheet(u"qrc:/Orvane/screens/issue_list_screen/sheets/QueuesBottomSheet.qml"_s);

// Returns a reference to a static, so setQrPageForTests changes what qrPage gives from then on.
QUrl &qrPageSlot()
{
    static QUrl page(u"qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml"_s);
    return page;
}

} // namespace

// ---- SortersChoiceModel ----

SortersChoiceModel::SortersChoiceModel(QList<SortField> fields, QObject *parent)
    : QAbstractListModel(parent), m_fields(std::move(fields)), m_filtered(m_fields)
{
}

QVariant SortersChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SortField &f = m_filtered.at(index.row());
    switch (role) {
    case NameRole:
        return f.name.value_or(QString());
    case ChosenRole:
        return f.chosen;
    case AscRole:
        return f.asc;
    default:
        return {};
    }
}

QHash<int, QByteArray> SortersChoiceModel::roleNames() const
{
    return {{NameRole, "name"}, {ChosenRole, "chosen"}, {AscRole, "asc"}};
}

// Rebuilds the shown rows as a model reset, so row numbers held from before no longer apply. An
// empty search text matches every field; a field without a name counts as "" and shows only then.
// With "da", both "Updated" and "Due Date" stay.
void SortersChoiceModel::refilter()
{
    beginResetModel();
    const QString needle = m_search.toLower();
    m_filtered.clear();
    for (const SortField &f : std::as_const(m_fields))
        if (f.name.value_or(QString()).toLower().contains(needle))
            m_filtered.push_back(f);
    endResetModel();
}

// Takes a shown row but also writes to m_fields, the list chosen() reads. The field is found there
// by equality, because its position differs once a search hides rows.
void SortersChoiceModel::tapRow(int row)
{
    if (row < 0 || row >= m_filtered.size())
        return;
    const SortField tapped = m_filtered.at(row);
    if (tapped.chosen) {
        // Un-chosen in both lists, direction kept; the rows stay as they are.
        for (auto &f : m_fields)
            if (f == tapped)
                f = f.copyWith(std::nullopt, false);
        // The shown copy is changed by hand, because this path skips refilter() and reports just
        // the one changed row.
        m_filtered[row] = m_filtered[row].copyWith(std::nullopt, false);
        Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    // The old choice is cleared before the new one is set; in the other order this loop could stop
    // at the field just tapped. With A chosen and B tapped, A ends not chosen and descending, B
    // chosen and ascending.
    for (auto &f : m_fields) {
        if (f.chosen) {
            f = f.copyWith(false, false);
            break;
        }
    }
    for (auto &f : m_fields) {
        if (f == tapped) {
            f = f.copyWith(true, true);
            break;
        }
    }
    refilter();
}

void SortersChoiceModel::flipArrow(int row)
{
    if (row < 0 || row >= m_filtered.size() || !m_filtered.at(row).chosen)
        return;
    const SortField tapped = m_filtered.at(row);
    for (auto &f : m_fields)
        if (f == tapped)
            f = f.copyWith(!f.asc);
    refilter();
}

void SortersChoiceModel::setSearchText(const QString &issueListSheetsText)
{
    m_search = issueListSheetsText;
    refilter();
}

// Searches m_fields rather than the shown rows, so a choice that the search text hides still
// counts.
std::optional<SortField> SortersChoiceModel::chosen() const
{
    for (const SortField &f : m_fields)
        if (f.chosen)
            return f;
    return std::nullopt;
}

// ---- QueueChoiceModel ----

QueueChoiceModel::QueueChoiceModel(QList<ServiceDeskQueue> queues, QObject *parent)
    : QAbstractListModel(parent), m_queues(std::move(queues))
{
}

QVariant QueueChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ServiceDeskQueue &q = m_queues.at(index.row());
    switch (role) {
    case TitleRole:
        return translatedOrSelf(q.name.value_or(QString()));
    case CountRole:
        // A queue without a count gives an empty text, while a count of 0 gives "0"; HasCountRole
        // tells the two apart as a bool.
        return q.count ? QString::number(*q.count) : QString();
    case HasCountRole:
        return q.count.has_value();
    case SelectedRole:
        return q.isSelected.value_or(false);
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueChoiceModel::roleNames() const
{
    return {{TitleRole, "title"}, {CountRole, "count"}, {HasCountRole, "hasCount"}, {SelectedRole, "selected"}};
}

// ---- CreateFilterSheetController ----

CreateFilterSheetController::CreateFilterSheetController(QObject *parent) : QObject(parent)
{
    fields::CreateTextFieldSettings settings;
    settings.labelText = issueListSheetsText(u"filterName"_s, u"Filter Name"_s);
    settings.isRequired = true;
    settings.defaultSelectFieldParam = fields::SelectFieldParam(issueListSheetsText(u"startTypingHere"_s, u"Start typing here"_s), std::nullopt);
    m_model = std::make_shared<fields::CreateTextFieldModel>(u"filterName"_s, settings);
    m_handle = new fields::FieldModelHandle(m_model, this);
    // The handle is a child of this controller and goes with it; C++ ownership keeps the QML
    // engine from collecting it.
    QJSEngine::setObjectOwnership(m_handle, QJSEngine::CppOwnership);
}

CreateFilterSheetController::~CreateFilterSheetController() = default;

QString CreateFilterSheetController::takeName() const
{
    const QString name = m_model->textEditingController->text();
    if (name.isEmpty())
        CommonFunctions::showToast(issueListSheetsText(u"createFilterBottomSheetTitle"_s, u"Enter a name for the new filter"_s));
    return name;
}

// ---- the routines ----

QCoro::Task<> IssueListSheets::showSortersBottomSheet(QPointer<IssuesBloc> bloc, QList<SortField> fields)
{
    auto model = std::make_unique<SortersChoiceModel>(fields);
    // The QML sheet only borrows the model. The unique_ptr deletes it when the coroutine ends, so
    // the QML engine must not do so as well.
    QJSEngine::setObjectOwnership(model.get(), QJSEngine::CppOwnership);
    CommonFunctions::DialogOptions options;
    options.showDialogOnTablet = true;
    options.padding = QMarginsF(16, 0, 16, 16);
    const QVariant content(kSortSheet);
    const QVariantMap properties{{u"choices"_s, QVariant::fromValue<QObject *>(model.get())}};
    const QString title = u"Sort by"_s;
    const QVariant done = co_await CommonFunctions::showDialogOrBottomsheet(content, properties, title, options);
    // Dismissing the sheet changes nothing; the type test also keeps out values that are no bool
    // but would convert to true.
    if (done.typeId() != QMetaType::Bool || !done.toBool())
        co_return;
    const auto chosen = model->chosen();
    // The bloc may have been destroyed while the sheet was open, which the QPointer shows as null.
    // A sheet that ends with no field chosen posts nothing either.
    if (chosen && bloc)
        bloc->add(SortIssues{*chosen});
}

QCoro::Task<std::optional<QString>> IssueListSheets::showCreateFilterBottomSheet()
{
    CommonFunctions::DialogOptions options;
    options.dialogMinHeight = 150;
    const QVariant content(kFilterSheet);
    const QVariantMap properties;
    const QString title = issueListSheetsText(u"createFilter"_s, u"Create Filter"_s);
    const QVariant name = co_await CommonFunctions::showDialogOrBottomsheet(content, properties, title, options);
    // An invalid result and an empty name both come out as nullopt, so the caller has a single
    // case for "do not save".
    if (name.typeId() != QMetaType::QString || name.toString().isEmpty())
        co_return std::nullopt;
    co_return name.toString();
}

QCoro::Task<std::optional<ServiceDeskQueue>> IssueListSheets::showQueuesBottomSheet(QList<ServiceDeskQueue> queues)
{
    auto model = std::make_unique<QueueChoiceModel>(queues);
    QJSEngine::setObjectOwnership(model.get(), QJSEngine::CppOwnership);
    CommonFunctions::DialogOptions options;
    options.showTitleBar = true;
    const QVariant content(kQueuesSheet);
    const QVariantMap properties{{u"queues"_s, QVariant::fromValue<QObject *>(model.get())}};
    const QString title = u"Queues"_s;
    const QVariant row = co_await CommonFunctions::showDialogOrBottomsheet(content, properties, title, options);
    bool ok = false;
    // The sheet answers with a row number into the model. With 3 queues, 0 to 2 return a queue,
    // while 3, -1 or a result that is no number return nothing.
    const int at = row.toInt(&ok);
    if (!row.isValid() || !ok || at < 0 || at >= model->queues().size())
        co_return std::nullopt;
    co_return model->queues().at(at);
}

QCoro::Task<std::optional<QString>> IssueListSheets::showIssueListBottomSheet(QPointF globalPosition)
{
    using namespace issue_icons;
    // Builds one menu row whose result map carries the action key under "result". A null icon
    // selects the QR scanner picture as stockIcon instead of an svgIcon.
    auto item = [](const QString &action, const QString &labelKey, const char *icon) {
        SingleIssueAction a;
        a.title = translatedOrSelf(labelKey);
        if (icon)
            a.svgIcon = svg(icon);
        else
            a.stockIcon = svg(qrScanner);
        a.result = QVariantMap{{u"result"_s, action}};
        return a;
    };
    QList<SingleIssueAction> items{item(u"copyJql"_s, u"copyJQL"_s, copy), item(u"shareJql"_s, u"shareJQL"_s, share),
                                   item(u"generateQrCode"_s, u"generateQrCode"_s, nullptr)};
    const QString style = u"line"_s;
    const auto chosen = co_await CommonFunctions::showActionMenu(items, globalPosition, style);
    if (!chosen)
        co_return std::nullopt;
    co_return chosen->value(u"result"_s).toString();
}

// For a title missing from the table, "My open bugs" keeps its words but gets U+00A0 between them,
// so a line does not break there.
QString IssueListSheets::qrTitle(const QString &title)
{
    if (const auto translated = localization::AppLocalization::current()->getTranslatedValues(title))
        return *translated;
    QString out = title;
    out.replace(u' ', QChar(0x00A0));
    return out;
}

void IssueListSheets::handleIssueListBottomSheet(const QString &jql, const QString &action, const QString &title)
{
    if (action == u"copyJql"_s) {
        ClipboardWriter::current().setText(jql);
    } else if (action == u"shareJql"_s) {
        ShareSheet::current().share(jql);
    } else if (action == u"generateQrCode"_s) {
        const QUrl page = qrPage();
        // Checked before pushing, so a build without the page answers with a toast instead of a
        // route to nothing.
        if (!home::HomeShell::pageExists(page)) {
            qCWarning(lcListSheets) << "the QR page is not part of this build";
            CommonFunctions::showToast(issueListSheetsText(u"screenNotAvailable"_s, u"This screen is not available in this version."_s));
            return;
        }
        // The page gets the query with a "jql=" prefix: project = ABC arrives as the link
        // "jql=project = ABC". Without a navigator nothing is pushed.
        if (AppNavigator *navigator = CommonFunctions::context())
            navigator->pushRoute(page, QVariantMap{{u"link"_s, QString(u"jql="_s + jql)}, {u"title"_s, qrTitle(title)}});
    }
}

QUrl IssueListSheets::qrPage() { return qrPageSlot(); }
void IssueListSheets::setQrPageForTests(const QUrl &page) { qrPageSlot() = page; }

} // namespace orvane::issue_list

#include "moc_issue_list_sheets.cpp"
