/*
 * Turns the state of a JiraProductDiscoveryBloc into rows, titles and counts that QML can show,
 * and passes the user's taps back to it. rebuild() runs on each state change: groupRow calls
 * cardRow, cardRow calls presentFieldEntry for its cells, and two JpdRowsModel objects take the
 * finished rows. The first load needs both a completed component and a bloc, whichever comes last;
 * refresh() loads again. Leaving the screen closes the bloc and hands a HomePage to the sink or,
 * without one, to the home screen's bloc.
 */
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_presenter.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_theme.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

// ---- rows ----

JpdRowsModel::JpdRowsModel(QStringList roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles)) {}

int JpdRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant JpdRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // A role's number is Qt::UserRole plus its place in m_roles, the same sum roleNames() hands to
    // QML, so Qt::UserRole + 1 is the second name. Built-in roles such as Qt::DisplayRole come out
    // negative here and get an empty value.
    const int at = role - Qt::UserRole;
    if (at < 0 || at >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(m_roles.at(at));
}

QHash<int, QByteArray> JpdRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles.at(i).toUtf8());
    return names;
}

// Each update is a full reset, so views rebuild their delegates instead of following single row
// changes. The sizes are compared before the move overwrites m_rows, and countChanged comes after
// the reset so that listeners read the new count.
void JpdRowsModel::setRows(QList<QVariantMap> rows)
{
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

// ---- texts ----

JpdScreenTexts JpdScreenTexts::localized()
{
    JpdScreenTexts t;
    const auto l = localization::AppLocalization::current();
    if (!l)
        return t;
    t.of = l->text(u"of"_s, t.of);
    t.idea = l->text(u"idea"_s, t.idea);
    t.ideas = l->text(u"ideas"_s, t.ideas);
    t.unassigned = l->text(u"Unassigned"_s, t.unassigned);
    return t;
}

// ---- decisions ----

QString emojiFromHex(const QString &hex)
{
    if (hex.isEmpty())
        return {};
    QString out;
    // Code points joined by "-" or by ", ".
    for (QString part : hex.split(QRegularExpression(u"-|,"_s))) {
        part = part.trimmed();
        bool ok = false;
        const uint cp = part.toUInt(&ok, 16);
        // One bad part empties the whole result instead of leaving half an emoji. Surrogates (D800
        // to DFFF) and numbers above 10FFFF are not characters. "1f469-1f4bb" gives two code
        // points in one string, while "1f469-" ends in an empty part and gives nothing.
        if (!ok || part.isEmpty() || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return {};
        const char32_t c = char32_t(cp);
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

int counterNumber(int lastVisibleIndex, int itemCount)
{
    // Makes a one-based number of a zero-based index unless that would pass the count: index 4 of
    // 10 gives 5, index 10 of 10 stays 10, and index 0 of an empty list stays 0.
    return lastVisibleIndex + 1 <= itemCount ? lastVisibleIndex + 1 : lastVisibleIndex;
}

std::optional<int> lastVisibleIndexOf(const QList<QPair<int, double>> &positions)
{
    std::optional<int> best;
    double bestEdge = 0;
    for (const auto &[index, leading] : positions) {
        // Written as a negation so that NaN is left out as well; an item whose leading edge is at
        // 1 or beyond does not count as visible.
        if (!(leading < 1))
            continue;
        // The largest leading edge wins, whatever the order of the list: (4, 0.7), (3, 0.2), (5,
        // 1.1) gives 4. Of two equal edges the earlier one stays.
        if (!best || leading > bestEdge) {
            best = index;
            bestEdge = leading;
        }
    }
    return best;
}

int pinnedFieldCount(int visibleFields, int count)
{
    const int p = std::max(0, count);
    // The smaller of the two numbers, with a negative count read as 0: a count of 5 gives 3 when 3
    // fields are visible and 5 when 8 are.
    return visibleFields >= p ? p : visibleFields;
}

namespace {

QString ideaKeyOf(const JpdCard &card)
{
    return card.entries.isEmpty() ? QString() : card.entries.first().ideaKey.value_or(QString());
}

} // namespace

// Goes from the card's key to its idea, reads the idea's option in the roadmap field and looks for
// that option in the rules of the field's value decorations. A step that finds nothing ends in a
// fully transparent white, which leaves the border invisible.
quint32 roadmapColour(const JpdBoardState &state, const JpdCard &card)
{
    constexpr quint32 none = 0x00FFFFFF;
    const QString key = ideaKeyOf(card);
    const auto idea = std::find_if(state.ideas.cbegin(), state.ideas.cend(),
                                   [&](const ideas::JiraProductDiscoveryIssues &i) { return i.key == key; });
    if (key.isEmpty() || idea == state.ideas.cend() || !state.roadmapField || !state.roadmapField->key)
        return none;
    const auto value = idea->fieldValue(state.roadmapField->key->toStdString());
    const auto id = optionIdOf(value);
    bool ok = false;
    // An id that is not a whole number is dropped here, and -1 doubles as "no option". The number
    // is written out again below to be compared with the rule's text.
    const qlonglong option = id ? id->toLongLong(&ok) : -1;
    if (!ok || option == -1)
        return none;
    // An exception while the rules are read costs only the colour; the card still gets its row.
    try {
        const auto &field = *state.roadmapField;
        if (!field.configuration || !field.configuration->valueDecorations)
            return none;
        const auto &decorations = *field.configuration->valueDecorations;
        const QString wanted = QString::number(option);
        for (qsizetype i = 0; i < decorations.size(); ++i) {
            const auto rule = decorations.at(i).ruleValue();
            if (!rule || jsonText(*rule) != wanted)
                continue;
            if (i != 0)
                return none;
            return colourFromText(decorations.at(0).backgroundColor.value_or(QString())).value_or(none);
        }
    } catch (const std::exception &) {
    }
    return none;
}

// Builds two lists of cells. `cells` follows the card's own entries and takes those in view;
// `tableCells` follows the view's fields and has one cell for each, with or without a value, so
// that the cells of all rows line up under the same columns.
QVariantMap cardRow(const JpdBoardState &state, const JpdCard &card, const JpdScreenTexts &texts)
{
    JpdPresentTexts present;
    present.unassigned = texts.unassigned;
    const QString key = ideaKeyOf(card);
    QVariantList cells;
    for (const JpdFieldEntry &entry : card.entries)
        if (entry.field && entry.field->isInView)
            cells.push_back(presentFieldEntry(state, entry, present));
    QVariantList tableCells;
    for (const ProjectField &field : state.viewFields) {
        if (!field)
            continue;
        const auto it = std::find_if(card.entries.cbegin(), card.entries.cend(), [&](const JpdFieldEntry &e) {
            return e.field && e.field->key == field->key;
        });
        if (it != card.entries.cend()) {
            tableCells.push_back(presentFieldEntry(state, *it, present));
            continue;
        }
        // The view lists a field the idea has no value of: its view with no value.
        JpdFieldEntry empty;
        empty.field = field;
        empty.fieldKind = jpdFieldfromStringToEnum(getField(state, field->key.value_or(QString())));
        empty.ideaKey = key;
        // The key is known without a value in the idea's fields.
        if (empty.fieldKind == JiraProductDiscoveryFieldFactoryType::issuekey && !key.isEmpty())
            empty.value = json::JsonValue::fromText(key);
        tableCells.push_back(presentFieldEntry(state, empty, present));
    }
    return {{u"ideaKey"_s, key},
            {u"identity"_s, card.identityKey},
            {u"borderColor"_s, QColor::fromRgba(roadmapColour(state, card))},
            {u"cells"_s, cells},
            {u"tableCells"_s, tableCells}};
}

QString groupCountText(qsizetype n, const JpdScreenTexts &texts)
{
    // Zero takes the singular word too: 0 and 1 go with texts.idea, 2 and more with texts.ideas.
    return QString::number(n) + u' ' + (n < 2 ? texts.idea : texts.ideas);
}

namespace {

QVariantMap headerRow(const GroupHeader &h)
{
    // The enumerator's value is the index, so the names must keep the order of the header types; a
    // new type without a name here would read past the end of the array.
    static const char *types[] = {"label", "statusChip", "user", "checkBox", "count", "ratingDots"};
    return {{u"type"_s, QString::fromLatin1(types[int(h.type)])},
            {u"emoji"_s, h.emoji},
            {u"text"_s, h.text},
            {u"background"_s, CommonFunctions::getStatusColorBackground(int(h.statusCategoryId))},
            {u"foreground"_s, CommonFunctions::getStatusColorForeground(int(h.statusCategoryId))},
            {u"avatarUrl"_s, h.avatarUrl},
            {u"checked"_s, h.checked},
            {u"filledDots"_s, h.filledDots},
            {u"dotColor"_s, QColor::fromRgba(h.dotColour)}};
}

} // namespace

QVariantMap groupRow(const JpdBoardState &state, const GroupByContainer &group, const JpdScreenTexts &texts)
{
    // A copy, so dropping nulls and sorting leave the group in the bloc's state as it is. The
    // nulls have to go before the sort, whose comparison reads through both pointers.
    QList<CardPtr> cards = group.cards;
    cards.removeAll(nullptr);
    // The group's ideas in rank order; equal ranks keep the board's order.
    std::stable_sort(cards.begin(), cards.end(), [](const CardPtr &a, const CardPtr &b) {
        return rankLess(a->rankText, b->rankText);
    });
    QVariantList rows;
    for (const CardPtr &card : cards)
        rows.push_back(cardRow(state, *card, texts));
    // hasTitle tells a missing title from an empty one, as both give "" in `title`. A group
    // without a header gets an invalid QVariant, which QML sees as undefined.
    return {{u"title"_s, group.title.value_or(QString())},
            {u"hasTitle"_s, group.title.has_value()},
            {u"header"_s, group.header ? QVariant(headerRow(*group.header)) : QVariant()},
            {u"color"_s, QColor::fromRgba(group.color)},
            {u"countText"_s, groupCountText(group.cards.size(), texts)},
            {u"countLight"_s, isLightColour(group.color)},
            {u"cards"_s, rows}};
}

// ---- the controller ----

namespace {

// One sink shared by all controllers, kept inside a function so that it is made on first use. It
// is empty until setHomeScreenSink fills it.
std::function<void(const home::HomePage &)> &homeSink()
{
    static std::function<void(const home::HomePage &)> sink;
    return sink;
}

QVariantMap iconRow(const JpdFieldIcon &icon)
{
    static const char *kinds[] = {"none", "material", "svg"};
    return {{u"kind"_s, QString::fromLatin1(kinds[int(icon.kind)])},
            {u"name"_s, icon.name},
            {u"style"_s, icon.style},
            {u"width"_s, icon.width},
            {u"height"_s, icon.height}};
}

} // namespace

// The role names are the keys that cardRow and groupRow write. A key renamed in one place only
// would reach QML as an empty value.
JpdScreenController::JpdScreenController(QObject *parent)
    : QObject(parent),
      m_cards(new JpdRowsModel({u"ideaKey"_s, u"identity"_s, u"borderColor"_s, u"cells"_s, u"tableCells"_s}, this)),
      m_groups(new JpdRowsModel({u"title"_s, u"hasTitle"_s, u"header"_s, u"color"_s, u"countText"_s, u"countLight"_s,
                                 u"cards"_s},
                                this)),
      m_searchController(new fields::TextEditingController(QString(), this)),
      m_texts(JpdScreenTexts::localized())
{
}

JpdScreenController::~JpdScreenController() = default;

void JpdScreenController::componentComplete()
{
    m_complete = true;
    start();
}

void JpdScreenController::setBloc(JiraProductDiscoveryBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    // The old bloc's connections go first; otherwise it would still call rebuild() here after
    // being replaced.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_bloc = bloc;
    if (m_bloc) {
        m_bloc->setShortestSide(std::min(m_width, m_height));
        m_connections << connect(m_bloc, &bloc::BlocBase::stateChanged, this, &JpdScreenController::rebuild);
        m_connections << connect(m_bloc, &JiraProductDiscoveryBloc::projectLoadedChanged, this,
                                 &JpdScreenController::boardChanged);
        m_connections << connect(m_bloc, &JiraProductDiscoveryBloc::searchTextChanged, this,
                                 &JpdScreenController::searchTextChanged);
        m_connections << connect(m_bloc, &JiraProductDiscoveryBloc::numberOfPinnedFieldsChanged, this, [this](int count) {
            m_pinnedCount = count;
            Q_EMIT pinnedCountChanged();
        });
        // The signal tells only of later changes, so the present count is read once here.
        m_pinnedCount = m_bloc->numberOfPinnedFields();
        Q_EMIT pinnedCountChanged();
    }
    Q_EMIT blocChanged();
    rebuild();
    start();
}

void JpdScreenController::setWindowWidth(qreal w)
{
    // qFuzzyCompare is of no use when one side is 0, which a window without a size yet can give;
    // adding 1 to both sides keeps the comparison meaningful.
    if (qFuzzyCompare(w + 1, m_width + 1))
        return;
    m_width = w;
    if (m_bloc)
        m_bloc->setShortestSide(std::min(m_width, m_height));
    Q_EMIT sizeChanged();
}

void JpdScreenController::setWindowHeight(qreal h)
{
    if (qFuzzyCompare(h + 1, m_height + 1))
        return;
    m_height = h;
    if (m_bloc)
        m_bloc->setShortestSide(std::min(m_width, m_height));
    Q_EMIT sizeChanged();
}

bool JpdScreenController::wide() const { return JPDTheme::isWideLayout(m_width, m_height); }
bool JpdScreenController::wideForm() const { return JPDTheme::isWideForm(m_width, m_height); }

QString JpdScreenController::wideTitle() const
{
    if (!loaded())
        return projectTitleText();
    return m_emoji.isEmpty() ? m_viewName : QString(m_emoji + u' ' + m_viewName);
}

QString JpdScreenController::narrowTitle() const
{
    if (!loaded())
        return projectTitleText();
    return m_emoji + u' ' + m_viewName;
}

QString JpdScreenController::counterText() const
{
    return QString::number(counterNumber(m_lastVisibleIndex, m_itemCount)) + u' ' + m_texts.of + u' ' +
           QString::number(m_itemCount);
}

bool JpdScreenController::canArchive() const
{
    if (!m_bloc)
        return false;
    const auto &p = m_bloc->board().archiveIdeasPermission;
    return p && p->havePermission.value_or(false);
}

// Reads the bloc's state once and replaces what QML sees of it. The signals come last, after the
// fields and both models are set, so that a listener finds them in step with each other.
void JpdScreenController::rebuild()
{
    if (!m_bloc) {
        m_stateKind = u"initial"_s;
        Q_EMIT boardChanged();
        return;
    }
    const JiraProductDiscoveryState &state = m_bloc->state();
    const JpdBoardState &board = m_bloc->board();
    m_stateKind = m_bloc->stateMap().value(u"kind"_s).toString();
    QVariantList chips;
    for (const JpdFilterChip &c : m_bloc->filterChips())
        chips.push_back(QVariantMap{{u"label"_s, c.label},
                                    {u"selected"_s, c.isSelected},
                                    {u"count"_s, c.count},
                                    {u"arrow"_s, c.showsArrow},
                                    {u"primary"_s, c.isPrimary},
                                    {u"disabled"_s, c.isDisabled},
                                    {u"maxWidth"_s, c.maxWidth ? QVariant(*c.maxWidth) : QVariant()},
                                    {u"icon"_s, c.icon}});
    m_chips = chips;
    // Rows, columns and the view's name are replaced in the loaded state only. In another state,
    // such as during a reload, those of the last load stay in place.
    if (const auto *s = std::get_if<JiraProductDiscoveryLoadedState>(&state)) {
        m_avatarUrl.clear();
        const auto &config = board.projectConfiguration;
        if (config && config->data && config->data->polarisProject && config->data->polarisProject->avatarUrls)
            m_avatarUrl = config->data->polarisProject->avatarUrls->x48.value_or(QString());
        m_viewName = s->viewTitle;
        m_emoji = emojiFromHex(s->viewEmoji);
        QList<QVariantMap> groups;
        for (const GroupByContainer &g : s->groupByContainers)
            groups.push_back(groupRow(board, g, m_texts));
        QList<QVariantMap> cards;
        for (const CardPtr &c : s->cards)
            if (c)
                cards.push_back(cardRow(board, *c, m_texts));
        // The counter counts groups on a grouped board and cards on one without groups: 3 groups
        // holding 20 cards give 3.
        m_itemCount = int(groups.isEmpty() ? cards.size() : groups.size());
        QVariantList columns;
        for (const ProjectField &f : board.viewFields)
            if (f)
                columns.push_back(QVariantMap{{u"key"_s, f->key.value_or(QString())},
                                              {u"name"_s, f->name.value_or(QString())},
                                              {u"icon"_s, iconRow(getIconOfField(*f))}});
        m_columns = columns;
        m_groups->setRows(groups);
        m_cards->setRows(cards);
    } else {
        m_emoji.clear();
    }
    ++m_revision;
    Q_EMIT boardChanged();
    Q_EMIT counterChanged();
}

void JpdScreenController::start()
{
    // componentComplete() and setBloc() both call this, in either order, and the later of the two
    // gets through. m_started then stops a further call from loading again.
    if (m_started || !m_complete || !m_bloc)
        return;
    m_started = true;
    m_bloc->load(m_projectId, projectTitleText());
}

void JpdScreenController::refresh()
{
    if (!m_bloc)
        return;
    // The text field and the bloc's search text are both emptied before the load, so that the two
    // agree when the board comes back.
    m_searchController->clear();
    m_bloc->setSearchText(QString());
    Q_EMIT searchFocusDropped();
    m_bloc->load(m_projectId, projectTitleText());
}

void JpdScreenController::searchChanged(const QString &text)
{
    if (m_bloc)
        m_bloc->search(text);
}

void JpdScreenController::setVisiblePositions(const QVariantList &positions)
{
    QList<QPair<int, double>> list;
    for (const QVariant &p : positions) {
        const QVariantMap m = p.toMap();
        list.push_back({m.value(u"index"_s).toInt(), m.value(u"leading"_s).toDouble()});
    }
    // When no item counts as visible, as with an empty list, the last index is kept and the
    // counter does not jump.
    if (const auto index = lastVisibleIndexOf(list))
        setLastVisibleIndex(*index);
}

void JpdScreenController::setLastVisibleIndex(int index)
{
    if (index == m_lastVisibleIndex)
        return;
    m_lastVisibleIndex = index;
    Q_EMIT counterChanged();
}

void JpdScreenController::tapChip(int index)
{
    if (m_bloc)
        m_bloc->tapChip(index);
}

void JpdScreenController::toggleAutoSave()
{
    if (m_bloc && canManageViews())
        m_bloc->toggleAutoSave();
}

void JpdScreenController::cardTapped(const QString &ideaKey)
{
    if (m_bloc && !ideaKey.isEmpty())
        m_bloc->openIssueDetails(ideaKey, false);
}

void JpdScreenController::cardOptionsTapped(const QString &ideaKey)
{
    // The options hold only the archive actions: the card hides its menu from
    // a user without the archive permission, and a long press on the summary
    // opens nothing for them either.
    if (m_bloc && !ideaKey.isEmpty() && canArchive())
        m_bloc->showCardOptions(ideaKey);
}

void JpdScreenController::editTapped(const QString &ideaKey, const QString &fieldKey)
{
    if (!m_bloc || m_bloc->isIdeaDetailsOpen())
        return;
    const JpdBoardState &board = m_bloc->board();
    EditJPDIssue event;
    event.ideaKey = ideaKey;
    for (const CardPtr &card : board.allCards) {
        if (!card || card->identityKey != ideaKey)
            continue;
        for (const JpdFieldEntry &entry : card->entries)
            if (entry.field && entry.field->key == fieldKey) {
                event.field = entry.field;
                event.value = entry.value;
            }
    }
    // A card may have no entry for a field its idea has no value of. The view's own field is taken
    // then, and the event carries no value from the card.
    if (!event.field)
        for (const ProjectField &f : board.viewFields)
            if (f && f->key == fieldKey)
                event.field = f;
    if (!event.field || !event.field->isEditable)
        return;
    m_bloc->add(event);
}

void JpdScreenController::statusTapped(const QString &ideaKey)
{
    if (m_bloc && !m_bloc->isIdeaDetailsOpen())
        m_bloc->editStatus(ideaKey);
}

void JpdScreenController::navigateToProjectsScreen()
{
    if (m_bloc) {
        m_bloc->setSidePanel(JpdSidePanel::None);
        m_bloc->setIdeaDetails(false);
        m_bloc->close();
    }
    // The project list, once its area registered it; until then the home
    // tab's default list.
    const home::HomePage page =
        home::HomePageBuilder::build(u"projects"_s).value_or(home::HomePageBuilder::fallback());
    // The page is built before this signal, and what follows uses only that local page and static
    // functions. No member is needed any more, so a handler of left() may drop the screen.
    Q_EMIT left();
    if (homeSink()) {
        homeSink()(page);
        return;
    }
    if (auto *registry = BlocRegistry::instance())
        registry->homeScreenBloc()->add(home::SetHomeScreen{page});
}

home::HomePage JpdScreenController::homePage(qint64 projectId, const QString &title)
{
    static std::atomic<quint64> opening{0};
    home::HomePage page;
    page.kind = home::HomePageBuilder::productDiscoveryKind();
    page.source = QUrl(u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JiraProductDiscoveryScreen.qml"_s);
    page.properties = {{u"projectId"_s, projectId}, {u"projectTitle"_s, title}};
    // The running number gives each opening its own key, even for the same project: "jpd|42|1",
    // then "jpd|42|2".
    page.key = u"jpd|"_s + QString::number(projectId) + u'|' + QString::number(++opening);
    return page;
}

void JpdScreenController::registerHomePage()
{
    // From here on HomePageBuilder can make this page from the kind, a project id and a title.
    home::HomePageBuilder::registerKind(home::HomePageBuilder::productDiscoveryKind(),
                                        [](const home::HomePageBuilder::Values &values) {
                                            return homePage(values.projectId, values.title);
                                        });
}

// A set sink takes the place of the home screen's bloc; an empty function brings back the way
// through BlocRegistry, since navigateToProjectsScreen() tests the sink first.
void JpdScreenController::setHomeScreenSink(std::function<void(const home::HomePage &)> sink)
{
    homeSink() = std::move(sink);
}

} // namespace orvane::jpd_screen

#include "moc_jpd_screen_controller.cpp"
