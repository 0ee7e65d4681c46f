#pragma once

// The quick-actions sheet of the home tab: the account's recent issues and
// recently viewed items (five of each, followed live), the four built-in
// issue lists and the list pages the configuration offers. Choosing a row
// puts its page into the home tab, opens the issue, or hands a dashboard to
// the browser.

#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/local_data/local_database/watch_stream.h"
#include "app/screens/home_screen/bloc/home_page.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::home {

// What a chosen row does.
struct QuickAction {
    enum class Kind { None, SetHome, Push, Browser };
    Kind kind = Kind::None;
    bool closeSheet = true;
    HomePage page;            // SetHome
    QUrl pushPage;            // Push
    QVariantMap pushProperties;
    QString browserUrl;       // Browser: the dashboard's view URL
    QString storeSelection;   // the home-page selection to store first (list pages)
    QString analyticsEvent;
};

class QuickActionsSheetModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    struct Row {
        QString kind;     // "header", "gap", "predefined", "dynamic", "static"
        QString titleKey; // translation key (headers, built-in lists, list pages)
        QString fallback; // English text of the key
        QString name;     // dynamic rows: the item's name
        QString iconSvg;  // SVG markup or a KestronaSVGIcons name
        QString iconTint; // a colour for the SVG, or empty
        QString iconUrl;  // dynamic issue rows with a picture
        bool comingSoon = false;
        local_data::RecentlyViewed item; // dynamic rows
        QString jql;                     // built-in lists
        friend bool operator==(const Row &a, const Row &b)
        {
            return a.kind == b.kind && a.titleKey == b.titleKey && a.name == b.name && a.iconSvg == b.iconSvg &&
                   a.iconUrl == b.iconUrl && a.comingSoon == b.comingSoon && a.item == b.item && a.jql == b.jql;
        }
    };
    enum Role {
        KindRole = Qt::UserRole + 1,
        TitleKeyRole,
        FallbackRole,
        NameRole,
        IconSvgRole,
        IconTintRole,
        IconUrlRole,
        ComingSoonRole,
        ItemTypeRole,
    };

    explicit QuickActionsSheetModel(QObject *parent = nullptr);
    ~QuickActionsSheetModel() override;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool loading() const { return m_loading; }
    const QList<Row> &rows() const { return m_rows; }

    // Follows the current account's recent items (the sheet calls it when built).
    Q_INVOKABLE void start();
    // Carries out the row's action; true when the sheet is to close.
    Q_INVOKABLE bool activate(int row);

    // What the row does, without doing it.
    QuickAction actionFor(int row) const;

    // The rows for the given recents and list pages.
    static QList<Row> buildRows(const QList<local_data::RecentlyViewed> &issues,
                                const QList<local_data::RecentlyViewed> &items, const QStringList &pages, bool isCloud);
    // The stored texts of the list pages the configuration offers.
    static QStringList displayPages();
    static QuickAction actionForRow(const Row &row, bool isCloud);

Q_SIGNALS:
    void countChanged();
    void loadingChanged();

private:
    void rebuild();

    QList<Row> m_rows;
    bool m_loading = true;
    std::unique_ptr<local_data::WatchStream<local_data::RecentlyViewed>> m_issues;
    std::unique_ptr<local_data::WatchStream<local_data::RecentlyViewed>> m_items;
};

// Shows the sheet over a context (the home bloc's ShowHomeBottomSheet).
class QuickActionsSheet
{
public:
    static QUrl sheetPage();
    static QCoro::Task<> show(QPointer<QObject> context);
    // Connects the home bloc's requests to the sheet.
    static void wire(class HomeScreenBloc *bloc);
};

} // namespace orvane::home
