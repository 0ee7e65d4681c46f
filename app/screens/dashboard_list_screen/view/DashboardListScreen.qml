import QtQuick
import QtQuick.Controls
import Orvane

// The dashboard list as the home page: the favourite dashboards, then all
// others, filtered by name by the search box.
Rectangle {
    id: page
    objectName: "dashboardListScreen"

    readonly property var bloc: BlocRegistry.dashboardListBloc
    readonly property string kind: bloc.state.kind
    readonly property real windowWidth: Window.window ? Window.window.width : width
    property bool searchOpen: false

    color: Theme.color(ColorKey.Background)

    function getData() { bloc.requestDashboardList() }
    Component.onCompleted: {
        AnalyticsManager.logEvent("dashboardListPage")
        getData()
    }

    Item {
        id: appBar
        objectName: "dashboardAppBar"
        width: parent.width
        height: 56
        Item {
            TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
            objectName: "dashboardTitle"
            visible: !page.searchOpen
            x: 16
            width: titleRow.width
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            Row {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("dashboards", "Dashboards")
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                }
                HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea {
                objectName: "dashboardTitleTap"
                anchors.fill: parent
                onClicked: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
            }
        }
        AnimSearchBar {
            id: searchBar
            objectName: "dashboardSearch"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            openWidth: Math.max(200, (page.width - 16) * 0.97)
            width: open ? openWidth : 48
            hintText: L.text("searchHere", "Search here...")
            hintColor: Theme.color(ColorKey.Hint)
            debounceChanges: true
            onOpened: {
                AnalyticsManager.logEvent("topNavigationSearchButton")
                page.searchOpen = true
            }
            onChanged: (text) => page.bloc.searchDashboardList(text)
            onCloseIconTap: {
                searchBar.text = ""
                page.bloc.searchDashboardList("")
            }
            onClosed: {
                page.searchOpen = false
                searchBar.text = ""
                page.bloc.searchDashboardList("")
            }
        }
    }

    Column {
        objectName: "dashboardLoading"
        anchors.top: appBar.bottom
        x: 16
        spacing: 12
        visible: page.kind === "DashboardListLoading"
        Text { topPadding: 12; text: L.text("favorites", "Favorites"); font.family: Theme.fontFamily; font.pixelSize: 15; color: Theme.color(ColorKey.SubtitleColor) }
        Repeater {
            model: [0.5, 0.6, 0.7, 0.5, 0.6, 0.7, 0.8]
            Rectangle { required property var modelData; width: page.windowWidth * modelData; height: 14; radius: 7; color: "#E6E8EC" }
        }
        Text { topPadding: 12; text: L.text("allDashboards", "All Dashboards"); font.family: Theme.fontFamily; font.pixelSize: 15; color: Theme.color(ColorKey.SubtitleColor) }
        Repeater {
            model: [0.5, 0.6, 0.7, 0.5, 0.6, 0.7, 0.8]
            Rectangle { required property var modelData; width: page.windowWidth * modelData; height: 14; radius: 7; color: "#E6E8EC" }
        }
    }

    NoResults {
        objectName: "dashboardNoResults"
        anchors.top: appBar.bottom
        width: parent.width
        height: parent.height - appBar.height
        visible: page.kind !== "DashboardListError" && page.kind !== "DashboardListLoading" && list.count === 0
        message: L.text("thereAreNoDashboardsStTheMoment", "There are no dashboards at the moment.")
        onDragEnded: if (contentY < -60) page.getData()
    }

    FailureState {
        objectName: "dashboardFailure"
        namePrefix: "dashboardFailure"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.kind === "DashboardListError"
        title: L.text("dashboardsNotLoaded", "The dashboards could not be loaded.")
        message: visible ? (page.bloc.state.message || "") : ""
        onRetry: page.getData()
    }

    // The items of the reply that could not be read, named under the list.
    UnreadableItemsLine {
        id: unreadableLine
        objectName: "dashboardUnreadable"
        anchors.bottom: parent.bottom
        names: page.bloc ? page.bloc.unreadable : []
        oneKey: "oneDashboardNotShown"
        oneFallback: "1 dashboard could not be shown: %1"
        manyKey: "dashboardsNotShown"
        manyFallback: "%1 dashboards could not be shown: %2"
    }

    AppListView {
        id: list
        objectName: "dashboardList"
        anchors.top: appBar.bottom
        anchors.bottom: unreadableLine.top
        width: parent.width
        clip: true
        visible: page.kind === "DashboardListLoaded" || page.kind === "AddRemoveFavorite"
        model: page.bloc.rows
        section.property: "section"
        section.delegate: Text {
            textFormat: Text.PlainText
            required property string section
            objectName: "dashboardSection_" + section
            width: ListView.view ? ListView.view.width : 0
            leftPadding: 16; rightPadding: 16; topPadding: 14; bottomPadding: 6
            horizontalAlignment: AppBlocValues.isRightToLeft ? Text.AlignRight : Text.AlignLeft
            text: section === "favorites" ? L.text("favorites", "Favorites") : L.text("allDashboards", "All Dashboards")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.SubtitleColor)
        }
        delegate: DashboardListDesign {
            required dashboardId
            required name
            required viewUrl
            required isFavourite
            required isBusy
            width: ListView.view.width
        }
        onDragEnded: if (contentY < -60) page.getData()
    }
}
