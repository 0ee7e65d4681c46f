import QtQuick
import QtQuick.Controls
import Orvane

// The project list as the home page: this account's recently opened projects,
// then every project of the site, narrowed by name or key by the search field.
Rectangle {
    id: page
    objectName: "projectScreen"

    readonly property var bloc: BlocRegistry.projectBloc
    readonly property string kind: bloc.state.kind
    property bool searchOpen: false

    color: Theme.color(ColorKey.Background)

    function reload() { bloc.requestProject() }
    Component.onCompleted: {
        AnalyticsManager.logEvent("projectPage")
        bloc.watchRecentProjects()
        reload()
    }

    Item {
        id: appBar
        objectName: "projectAppBar"
        width: parent.width
        height: 56
        Item {
            TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
            objectName: "projectTitle"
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
                    text: L.text("projects", "Projects")
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                }
                HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea {
                objectName: "projectTitleTap"
                anchors.fill: parent
                onClicked: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
            }
        }
        AnimSearchBar {
            id: searchBar
            objectName: "projectSearch"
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
            onChanged: (text) => page.bloc.searchProjectList(text)
            onCloseIconTap: {
                searchBar.text = ""
                page.bloc.searchProjectList("")
            }
            onClosed: {
                page.searchOpen = false
                searchBar.text = ""
                page.bloc.searchProjectList("")
            }
        }
    }

    Column {
        objectName: "projectLoading"
        anchors.top: appBar.bottom
        anchors.topMargin: 8
        x: 16
        spacing: 14
        visible: page.kind === "ProjectsLoading"
        Repeater {
            model: 10
            Row {
                spacing: 12
                Rectangle { width: 40; height: 40; radius: 20; color: "#E6E8EC" }
                Column {
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle { width: page.width * 0.7; height: 12; radius: 6; color: "#E6E8EC" }
                    Rectangle { width: page.width * 0.5; height: 10; radius: 5; color: "#E6E8EC" }
                }
            }
        }
    }

    NoResults {
        objectName: "projectNoResults"
        anchors.top: appBar.bottom
        width: parent.width
        height: parent.height - appBar.height
        visible: page.kind === "ProjectsLoaded" && page.bloc.state.count === 0
        message: L.text("noProjectsToShow", "There are no projects to show.")
        onDragEnded: if (contentY < -60) page.reload()
    }

    FailureState {
        objectName: "projectFailure"
        namePrefix: "projectFailure"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.kind === "ProjectsError"
        title: L.text("projectsNotLoaded", "The projects could not be loaded.")
        message: visible ? (page.bloc.state.message || "") : ""
        onRetry: page.reload()
    }

    // The items of the reply that could not be read, named under the list.
    UnreadableItemsLine {
        id: unreadableLine
        objectName: "projectUnreadable"
        anchors.bottom: parent.bottom
        names: page.bloc ? page.bloc.unreadable : []
        oneKey: "oneProjectNotShown"
        oneFallback: "1 project could not be shown: %1"
        manyKey: "projectsNotShown"
        manyFallback: "%1 projects could not be shown: %2"
    }

    AppListView {
        id: list
        objectName: "projectList"
        anchors.top: appBar.bottom
        anchors.bottom: unreadableLine.top
        width: parent.width
        clip: true
        visible: page.kind === "ProjectsLoaded"
        model: page.bloc.projects
        header: Column {
            width: list.width
            Text {
                objectName: "projectRecentHeader"
                visible: recentRepeater.count > 0
                leftPadding: 16; topPadding: 14; bottomPadding: 6
                text: L.text("recentProjects", "Recent Projects")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.SubtitleColor)
            }
            Repeater {
                id: recentRepeater
                model: page.bloc.recentProjects
                delegate: ProjectListDesign {
                    required property int index
                    required typeMark
                    required key
                    required avatarUrl
                    required name
                    required leadName
                    width: list.width
                    recent: true
                    onClicked: page.bloc.openProject(index, true)
                }
            }
            Text {
                objectName: "projectOthersHeader"
                leftPadding: 16; topPadding: 14; bottomPadding: 6
                text: L.text("others", "Others")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.SubtitleColor)
            }
        }
        delegate: ProjectListDesign {
            required property int index
            required typeMark
            required key
            required avatarUrl
            required name
            required leadName
            width: ListView.view.width
            onClicked: page.bloc.openProject(index, false)
        }
        onDragEnded: if (contentY < -60) page.reload()
    }
}
