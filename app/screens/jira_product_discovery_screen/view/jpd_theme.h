#pragma once

// The Product Discovery text styles and sizes, shared by the field views,
// sheets and panels. Each style is made once, at the singleton's first use,
// and keeps the colour the theme gave then. Styles reach QML as maps:
// {family, weight, size (0: inherited), color}.

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::jpd_screen {

class JPDTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantMap jpdFieldsValuesStyle MEMBER m_values CONSTANT)
    Q_PROPERTY(QVariantMap jpdFieldsValuesDarkStyle MEMBER m_valuesDark CONSTANT)
    Q_PROPERTY(QVariantMap jpdFieldsBottomSheetTextStyle MEMBER m_sheetText CONSTANT)
    Q_PROPERTY(QVariantMap jpdFieldsBottomSheetSubTextStyle MEMBER m_sheetSubText CONSTANT)
    Q_PROPERTY(QVariantMap jpdFieldsBottomSheetStyle MEMBER m_sheet CONSTANT)
    Q_PROPERTY(QVariantMap jpdSortBottomSheetChosenSortersTextStyle MEMBER m_chosenSorters CONSTANT)
    Q_PROPERTY(QVariantMap overlayersTitleTextStyle MEMBER m_overlayTitle CONSTANT)
    Q_PROPERTY(QColor switchActiveColorFieldsBottomSheetColor MEMBER m_switchActive CONSTANT)

public:
    explicit JPDTheme(QObject *parent = nullptr);

    // The screen's wide layout: shortest side 600 or more, or not comparable.
    Q_INVOKABLE static bool isWideLayout(qreal width, qreal height);
    // The wide forms of groups, cards, field views and panels: over 600.
    Q_INVOKABLE static bool isWideForm(qreal width, qreal height);
    // The width of a field row: 150 on a grouped board of a wide form; -1 for
    // the row's natural width.
    Q_INVOKABLE static qreal getJpdFieldsWidth(bool grouped, qreal width, qreal height);
    // The field label: 0 (no label) on wide cards, else its width.
    Q_INVOKABLE static qreal fieldLabelWidth(bool details, qreal width, qreal height);
    Q_INVOKABLE static int fieldLabelWeight(qreal width, qreal height);
    // The field column of a card.
    Q_INVOKABLE static qreal cardColumnWidth(qreal width, qreal height);
    // The summary text: -1 for its natural width.
    Q_INVOKABLE static qreal summaryTextWidth(bool grouped, qreal width, qreal height);
    Q_INVOKABLE static int summaryMaxLines(qreal width, qreal height);
    // The largest width of an option chip, as a share of the window width.
    // kind: "labels", "multicheckboxes" or "select".
    Q_INVOKABLE static qreal chipMaxWidthShare(const QString &kind, int values, bool grouped, qreal width,
                                               qreal height);
    Q_INVOKABLE static qreal statusChipMaxWidth(qreal width, qreal height);
    // The group header's content box: 210 wide in the wide form, else 0.8 of the width.
    Q_INVOKABLE static qreal groupContentWidth(qreal width, qreal height);

private:
    QVariantMap m_values, m_valuesDark, m_sheetText, m_sheetSubText, m_sheet, m_chosenSorters, m_overlayTitle;
    QColor m_switchActive;
};

} // namespace orvane::jpd_screen
