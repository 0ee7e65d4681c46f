#pragma once

// The C++ side of JiraProductDiscoveryScreen: starts the load, picks the
// layout from the window, turns the bloc's loaded state into the rows the
// table and the card list draw (cards, groups, column titles, chips), keeps
// the position counter, refreshes, forwards taps as events, and leaves for
// the project list.

#include "app/core_widgets/fields/models/text_editing_controller.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane::jpd_screen {

// Rows of maps; a role per key of the first row's maps (the keys are fixed).
class JpdRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by JpdScreenController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit JpdRowsModel(QStringList roles, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }
    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    Q_INVOKABLE QVariantMap get(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap(); }
Q_SIGNALS:
    void countChanged();

private:
    QStringList m_roles;
    QList<QVariantMap> m_rows;
};

struct JpdScreenTexts {
    QString of = QStringLiteral("of");
    QString idea = QStringLiteral("idea");
    QString ideas = QStringLiteral("ideas");
    QString unassigned = QStringLiteral("Unassigned");
    static JpdScreenTexts localized();
};

// The emoji of a view: hexadecimal code points joined by "-" ("1f4cb",
// "1f5fa-fe0f"); "" when any part is no valid code point.
QString emojiFromHex(const QString &hex);

// The position counter's N for the last visible index and the item count.
int counterNumber(int lastVisibleIndex, int itemCount);

// The index whose leading edge (a fraction of the viewport) is the greatest
// below 1; ties keep the first; none for no positions.
std::optional<int> lastVisibleIndexOf(const QList<QPair<int, double>> &positions);

// The pinned part of a card: the first `count` visible fields, all of them
// when there are fewer.
int pinnedFieldCount(int visibleFields, int count);

// The card's roadmap colour (ARGB): the first decoration of the roadmap field
// when it is the first to hold the idea's roadmap option; 0x00FFFFFF else.
quint32 roadmapColour(const JpdBoardState &state, const JpdCard &card);

// The card as the views draw it: {ideaKey, borderColor, cells (the fields of
// the view the card holds, in its order), tableCells (one per field of the
// view, an absent value where the card has none)}.
QVariantMap cardRow(const JpdBoardState &state, const JpdCard &card, const JpdScreenTexts &texts = {});

// A group as the views draw it: {title, hasTitle, header, color, countText,
// countLight, cards (rows, by rank)}.
QVariantMap groupRow(const JpdBoardState &state, const GroupByContainer &group, const JpdScreenTexts &texts = {});

// The count text of a group of n ideas ("1 idea", "0 idea", "2 ideas").
QString groupCountText(qsizetype n, const JpdScreenTexts &texts = {});

class JpdScreenController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(orvane::jpd_screen::JiraProductDiscoveryBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(qint64 projectId MEMBER m_projectId NOTIFY paramsChanged)
    // A text, or absent (undefined / null).
    Q_PROPERTY(QVariant projectTitle MEMBER m_projectTitle NOTIFY paramsChanged)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY sizeChanged)
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY sizeChanged)
    // Shortest side 600 or more (or not comparable): the table layout.
    Q_PROPERTY(bool wide READ wide NOTIFY sizeChanged)
    // Shortest side over 600: the wide forms of groups, cards and fields.
    Q_PROPERTY(bool wideForm READ wideForm NOTIFY sizeChanged)
    Q_PROPERTY(QString stateKind READ stateKind NOTIFY boardChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY boardChanged)
    // Grows with every rebuild of the rows.
    Q_PROPERTY(int revision READ revision NOTIFY boardChanged)
    Q_PROPERTY(bool projectLoaded READ projectLoaded NOTIFY boardChanged)
    Q_PROPERTY(QString emoji READ emoji NOTIFY boardChanged)
    Q_PROPERTY(QString viewName READ viewName NOTIFY boardChanged)
    Q_PROPERTY(QString wideTitle READ wideTitle NOTIFY boardChanged)
    Q_PROPERTY(QString narrowTitle READ narrowTitle NOTIFY boardChanged)
    Q_PROPERTY(QString projectTitleText READ projectTitleText NOTIFY paramsChanged)
    Q_PROPERTY(QString projectAvatarUrl READ projectAvatarUrl NOTIFY boardChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY boardChanged)
    Q_PROPERTY(int lastVisibleIndex READ lastVisibleIndex NOTIFY counterChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY counterChanged)
    Q_PROPERTY(bool grouped READ grouped NOTIFY boardChanged)
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *cards READ cards CONSTANT)
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *groups READ groups CONSTANT)
    Q_PROPERTY(QVariantList columns READ columns NOTIFY boardChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY boardChanged)
    Q_PROPERTY(bool canManageViews READ canManageViews NOTIFY boardChanged)
    Q_PROPERTY(bool autoSaveEnabled READ autoSaveEnabled NOTIFY boardChanged)
    Q_PROPERTY(bool canArchive READ canArchive NOTIFY boardChanged)
    Q_PROPERTY(QString detailsIdeaKey READ detailsIdeaKey NOTIFY boardChanged)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY pinnedCountChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    // The search box's text, kept with the screen so refresh can empty it.
    Q_PROPERTY(orvane::fields::TextEditingController *searchController READ searchController CONSTANT)

public:
    explicit JpdScreenController(QObject *parent = nullptr);
    ~JpdScreenController() override;

    void classBegin() override {}
    void componentComplete() override;

    JiraProductDiscoveryBloc *bloc() const { return m_bloc; }
    void setBloc(JiraProductDiscoveryBloc *bloc);
    qreal windowWidth() const { return m_width; }
    qreal windowHeight() const { return m_height; }
    void setWindowWidth(qreal w);
    void setWindowHeight(qreal h);
    bool wide() const;
    bool wideForm() const;
    QString stateKind() const { return m_stateKind; }
    bool loaded() const { return m_stateKind == u"loaded"; }
    int revision() const { return m_revision; }
    bool projectLoaded() const { return m_bloc && m_bloc->isProjectLoaded(); }
    QString emoji() const { return m_emoji; }
    QString viewName() const { return m_viewName; }
    QString wideTitle() const;
    QString narrowTitle() const;
    QString projectTitleText() const { return m_projectTitle.isNull() ? QString() : m_projectTitle.toString(); }
    QString projectAvatarUrl() const { return m_avatarUrl; }
    int itemCount() const { return m_itemCount; }
    int lastVisibleIndex() const { return m_lastVisibleIndex; }
    QString counterText() const;
    bool grouped() const { return m_groups->count() > 0; }
    JpdRowsModel *cards() const { return m_cards; }
    JpdRowsModel *groups() const { return m_groups; }
    QVariantList columns() const { return m_columns; }
    QVariantList chips() const { return m_chips; }
    bool canManageViews() const { return m_bloc && m_bloc->canManageViews(); }
    bool autoSaveEnabled() const { return m_bloc && m_bloc->autoSaveEnabled(); }
    bool canArchive() const;
    QString detailsIdeaKey() const { return m_bloc ? m_bloc->openIdeaKey() : QString(); }
    int pinnedCount() const { return m_pinnedCount; }
    QString searchText() const { return m_bloc ? m_bloc->searchText() : QString(); }
    fields::TextEditingController *searchController() const { return m_searchController; }

    // The first load (sent once the screen is built).
    Q_INVOKABLE void start();
    // Pull to refresh: empties the search, drops the search box's focus, loads again.
    Q_INVOKABLE void refresh();
    // Every change of the search box.
    Q_INVOKABLE void searchChanged(const QString &text);
    // The narrow list's visible items: [{index, leading}] with the leading
    // edge as a fraction of the viewport height.
    Q_INVOKABLE void setVisiblePositions(const QVariantList &positions);
    Q_INVOKABLE void tapChip(int index);
    Q_INVOKABLE void toggleAutoSave();
    // Taps of cards and field views; ignored while the idea details are open
    // (the card and summary taps open details).
    Q_INVOKABLE void cardTapped(const QString &ideaKey);
    Q_INVOKABLE void cardOptionsTapped(const QString &ideaKey);
    Q_INVOKABLE void editTapped(const QString &ideaKey, const QString &fieldKey);
    Q_INVOKABLE void statusTapped(const QString &ideaKey);
    // The back arrow (and the system back of the wide layout): closes the
    // panels and the bloc and shows the project list.
    Q_INVOKABLE void navigateToProjectsScreen();
    Q_INVOKABLE static int pinnedPart(int visibleFields, int count) { return pinnedFieldCount(visibleFields, count); }

    // The page the home tab shows for a project (a new key every time, so
    // every opening gets a fresh screen and bloc).
    static home::HomePage homePage(qint64 projectId, const QString &title);
    // Registers the Product Discovery page of the home tab.
    static void registerHomePage();
    // Where leaving sends its page; the home bloc of the registry by default.
    static void setHomeScreenSink(std::function<void(const home::HomePage &)> sink);

Q_SIGNALS:
    void blocChanged();
    void paramsChanged();
    void sizeChanged();
    void boardChanged();
    void counterChanged();
    void pinnedCountChanged();
    void searchTextChanged();
    // The search box drops its focus (refresh).
    void searchFocusDropped();
    void left();

private:
    void rebuild();
    void setLastVisibleIndex(int index);

    QPointer<JiraProductDiscoveryBloc> m_bloc;
    QList<QMetaObject::Connection> m_connections;
    qint64 m_projectId = 0;
    QVariant m_projectTitle;
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_complete = false;
    bool m_started = false;
    QString m_stateKind = QStringLiteral("initial");
    QString m_emoji;
    QString m_viewName;
    QString m_avatarUrl;
    int m_itemCount = 0;
    int m_revision = 0;
    int m_lastVisibleIndex = 0;
    int m_pinnedCount = 3;
    JpdRowsModel *m_cards;
    JpdRowsModel *m_groups;
    fields::TextEditingController *m_searchController;
    QVariantList m_columns;
    QVariantList m_chips;
    JpdScreenTexts m_texts;
};

} // namespace orvane::jpd_screen
