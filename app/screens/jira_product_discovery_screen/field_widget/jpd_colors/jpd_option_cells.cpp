/*
 * Resolves a field key coming from QML to a field of the bloc's board and hands that field to the
 * cell builders of jpd_colors.h. Every cell call takes the same path: look the field up, build the
 * cell for the row index, or answer a hidden cell when the key finds nothing. storeNumber uses the
 * same look-up but writes into the field and answers false when there is none.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_colors/jpd_option_cells.h"

#include "app/app_localization/app_localization.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

// The first match wins, and null entries of the list are stepped over. The key is an optional, so
// a field without a key does not match even an empty `key`.
ProjectField fieldOf(JiraProductDiscoveryBloc *bloc, const QString &key)
{
    if (!bloc)
        return nullptr;
    for (const ProjectField &f : bloc->board().projectFields)
        if (f && f->key == key)
            return f;
    return nullptr;
}

// Answering with a map instead of nothing lets QML test `visible` in one way for an unknown field
// and for a field of another kind.
const QVariantMap kHidden{{u"visible"_s, false}};

} // namespace

// Read from the current localization on every call, not cached. Without a localization the
// defaults stay and operatorText stays an empty function, which throws when called, so users of it
// must test it first.
JpdCellTexts JpdOptionCells::texts()
{
    JpdCellTexts t;
    const auto l = localization::AppLocalization::current();
    if (l) {
        t.unassigned = l->text(u"Unassigned"_s, t.unassigned);
        t.operatorText = [l](const QString &key) { return l->getTranslatedValues(key).value_or(QString()); };
    }
    return t;
}

QVariantMap JpdOptionCells::filterOption(JiraProductDiscoveryBloc *bloc, const QString &fieldKey, int index)
{
    const ProjectField f = fieldOf(bloc, fieldKey);
    return f ? getFilterOption(bloc->board(), *f, index, texts()) : kHidden;
}

QVariantMap JpdOptionCells::userAvatar(JiraProductDiscoveryBloc *bloc, const QString &fieldKey, int index)
{
    const ProjectField f = fieldOf(bloc, fieldKey);
    return f ? getUserAvatar(bloc->board(), *f, index) : kHidden;
}

QVariantMap JpdOptionCells::statusDecoration(JiraProductDiscoveryBloc *bloc, const QString &fieldKey, int index)
{
    const ProjectField f = fieldOf(bloc, fieldKey);
    return f ? getStatusDecoration(bloc->board(), *f, index) : kHidden;
}

QVariantMap JpdOptionCells::selectDecoration(JiraProductDiscoveryBloc *bloc, const QString &fieldKey, int index)
{
    const ProjectField f = fieldOf(bloc, fieldKey);
    return f ? getSelectDecoration(*f, index, texts()) : kHidden;
}

QVariantMap JpdOptionCells::multicheckboxesDecoration(JiraProductDiscoveryBloc *bloc, const QString &fieldKey, int index)
{
    const ProjectField f = fieldOf(bloc, fieldKey);
    return f ? getMutlicheckboxesDecoration(*f, index, texts()) : kHidden;
}

QVariantMap JpdOptionCells::hardCodedOptions(JiraProductDiscoveryBloc *bloc, const QString &fieldKey, int index,
                                             const QVariantList &chosen)
{
    const ProjectField f = fieldOf(bloc, fieldKey);
    if (!f)
        return kHidden;
    // Positions are kept: flag i belongs to entry i of `chosen`.
    QList<bool> flags;
    for (const QVariant &v : chosen)
        flags << v.toBool();
    return getFilterHardCodedOptions(*f, index, flags);
}

bool JpdOptionCells::storeNumber(JiraProductDiscoveryBloc *bloc, const QString &fieldKey, int box, const QString &text)
{
    const ProjectField f = fieldOf(bloc, fieldKey);
    // The && keeps the store from dereferencing a null field. The write goes through the pointer
    // taken from the board's list, not into a copy of the field.
    return f && storeHardCodedValue(*f, box, text);
}

} // namespace orvane::jpd_screen

#include "moc_jpd_option_cells.cpp"
