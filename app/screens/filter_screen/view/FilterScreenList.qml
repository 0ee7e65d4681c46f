import QtQuick
import QtQuick.Controls
import Orvane

// The filter list as the home page: the built-in lists ("Default"), the
// user's favourite filters and the site's other filters, narrowed by the
// search field. Every time the page is built it reloads the lists.
Rectangle {
    id: page
    objectName: "filterScreenList"

    readonly property var bloc: BlocRegistry.filterBloc
    readonly property string kind: bloc.state.kind
    property bool searchOpen: false

    color: Theme.color(ColorKey.Background)

    function reload() { bloc.requestFilter() }
    Component.onCompleted: {
        AnalyticsManager.logEvent("filterListPage")
        reload()
    }

    Item {
        id: appBar
        objectName: "filterAppBar"
        width: parent.width
        height: 56

        Item {
            TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
            id: titleBox
            objectName: "filterTitle"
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
                    text: L.text("filters", "Filters")
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                }
                HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea {
                objectName: "filterTitleTap"
                anchors.fill: parent
                onClicked: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
            }
        }
        AnimSearchBar {
            id: searchBar
            objectName: "filterSearch"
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
            onChanged: (text) => page.bloc.searchFilterList(text)
            onCloseIconTap: {
                searchBar.text = ""
                page.reload()
            }
            onClosed: {
                page.searchOpen = false
                searchBar.text = ""
                page.reload()
            }
        }
    }

    // Placeholder rows while loading.
    Column {
        objectName: "filterLoading"
        anchors.top: appBar.bottom
        anchors.topMargin: 8
        x: 16
        spacing: 14
        visible: page.kind === "FilterLoading"
        Repeater {
            model: 20
            Row {
                spacing: 12
                Rectangle { width: 40; height: 40; radius: 20; color: "#E6E8EC" }
                Rectangle {
                    width: page.width * 0.7; height: 14; radius: 7; color: "#E6E8EC"
                    anchors.verticalCenter: parent.verticalCenter
                    SequentialAnimation on opacity { loops: Animation.Infinite; running: page.kind === "FilterLoading"
                        NumberAnimation { to: 0.4; duration: 600 } NumberAnimation { to: 1; duration: 600 } }
                }
            }
        }
    }

    NoResults {
        objectName: "filterNoResults"
        anchors.top: appBar.bottom
        width: parent.width
        height: parent.height - appBar.height
        visible: page.kind === "FilterLoaded" && list.count === 0 && !page.bloc.state.othersFailure
        message: L.text("thereAreNoFiltersAtTheMoment", "There are no filters at the moment.")
        onDragEnded: if (contentY < -60) page.reload()
    }

    FailureState {
        objectName: "filterFailure"
        namePrefix: "filterFailure"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.kind === "FilterError"
        title: L.text("filtersNotLoaded", "The filters could not be loaded.")
        message: visible ? (page.bloc.state.message || "") : ""
        onRetry: page.reload()
    }

    AppListView {
        id: list
        objectName: "filterList"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: page.kind === "FilterLoaded" || page.kind === "AddRemoveFavorite"
        model: page.bloc.rows
        section.property: "section"
        section.delegate: Text {
            textFormat: Text.PlainText
            required property string section
            objectName: "filterSection_" + section
            leftPadding: 16
            topPadding: 14
            bottomPadding: 6
            text: section === "default" ? L.text("default", "Default")
                : section === "favorites" ? L.text("favorites", "Favorites") : L.text("others", "Others")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.SubtitleColor)
        }
        delegate: FilterDesign {
            required property string filterId
            required name
            required jql
            required svgIcon
            required iconPath
            required ownerAvatar
            required isEditable
            required isFav
            required isFavEnabled
            required isLoading
            width: ListView.view.width
            filtterId: filterId
        }
        // The other filters could not be read: their section says why and
        // offers Retry, under the built-in and favourite filters.
        footer: Column {
            readonly property string failure: page.bloc.state.othersFailure || ""
            width: ListView.view ? ListView.view.width : 0
            visible: failure !== ""
            height: visible ? implicitHeight : 0
            Text {
                leftPadding: 16
                topPadding: 14
                bottomPadding: 6
                text: L.text("others", "Others")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.SubtitleColor)
            }
            FailureState {
                objectName: "filterOthersFailure"
                namePrefix: "filterOthersFailure"
                width: parent.width
                height: implicitHeight
                title: L.text("otherFiltersNotLoaded", "The other filters could not be loaded.")
                message: parent.failure
                onRetry: page.reload()
            }
        }
        onDragEnded: if (contentY < -60) page.reload()
    }
}
