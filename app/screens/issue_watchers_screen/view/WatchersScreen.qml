import QtQuick
import QtQuick.Controls
import Orvane

// Who watches one issue, in a dialog of its own: the site's users with the
// issue's watchers first, an eye per row, a search in the app bar and more
// users paged in at the end of the list. However it closes (the back arrow,
// Escape), it hands back the watcher list last loaded during this opening
// (nothing before one came).
Rectangle {
    id: page
    objectName: "watchersScreen"

    property string issueKey

    readonly property var bloc: BlocRegistry.watchersBloc
    readonly property var blocState: bloc.state
    readonly property string kind: blocState.kind
    property bool backButtonVisible: true
    property var lastWatchers: undefined
    // What the navigator's ways out (Escape) close the dialog with.
    readonly property var closeValue: lastWatchers

    implicitWidth: 640
    implicitHeight: 660
    color: "white"

    function close() { AppNavigator.popRoute(page, page.lastWatchers) }
    function initialize() { bloc.initialize(page.issueKey) }

    Component.onCompleted: bloc.initialize(page.issueKey, "")

    Connections {
        target: page.bloc
        function onStateChanged() {
            if (page.bloc.state.kind === "loaded")
                page.lastWatchers = page.bloc.state.watchers
            list.fetchArmed = true
        }
    }

    // App bar.
    Item {
        id: bar
        objectName: "watchersAppBar"
        width: parent.width
        height: 56

        SVGButton {
            id: back
            objectName: "watchersBack"
            visible: page.backButtonVisible
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            onTap: () => page.close()
        }
        Text {
            objectName: "watchersTitle"
            visible: !searchBar.open
            anchors.left: back.visible ? back.right : parent.left
            anchors.leftMargin: back.visible ? 4 : 16
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("watchers", "Watchers")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        AnimSearchBar {
            id: searchBar
            objectName: "watchersSearch"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            // Closed, only the icon at the right: the back arrow stays free.
            width: open ? openWidth : 48
            openWidth: page.width - 16
            hintText: L.text("searchHere", "Search here...")
            hintColor: Theme.color(ColorKey.LightGrayText)
            iconColor: Theme.color(ColorKey.ScreenTitle)
            debounceChanges: true
            onOpened: page.backButtonVisible = false
            onChanged: text => page.bloc.search(text)
            onCloseIconTap: {
                searchBar.text = ""
                page.initialize()
            }
            onClosed: {
                page.backButtonVisible = true
                searchBar.text = ""
                page.initialize()
            }
            onEditingComplete: page.backButtonVisible = true
        }
    }

    // Loading: ten placeholder rows.
    Column {
        objectName: "watchersShimmer"
        anchors.top: bar.bottom
        anchors.topMargin: 8
        x: 16
        width: parent.width - 32
        visible: page.kind === "loading"
        spacing: 14
        Repeater {
            model: 10
            Row {
                spacing: 12
                Rectangle { width: 40; height: 40; radius: 20; color: "#E6E6E6" }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Rectangle { width: (page.width - 32) * 0.4; height: 12; radius: 4; color: "#E6E6E6" }
                    Rectangle { width: (page.width - 32) * 0.5; height: 10; radius: 4; color: "#EEEEEE" }
                }
            }
        }
        SequentialAnimation on opacity {
            running: page.kind === "loading"
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0.5; duration: 600 }
            NumberAnimation { from: 0.5; to: 1; duration: 600 }
        }
    }

    Text {
        objectName: "watchersInitial"
        anchors.centerIn: parent
        visible: page.kind === "initial"
        text: L.text("initialState", "Initial State")
    }

    FailureState {
        objectName: "watchersError"
        namePrefix: "watchersError"
        anchors.top: bar.bottom
        width: parent.width
        height: 400
        visible: page.kind === "error"
        title: L.text("errorPleaseTryAgain", "An error has occured")
        message: visible ? (page.bloc.state.message || "") : ""
        // The same list again, with the query typed.
        onRetry: page.bloc.initialize(undefined, undefined, true)
    }

    NoResults {
        objectName: "watchersEmpty"
        anchors.top: bar.bottom
        width: parent.width
        height: 400
        visible: page.kind === "empty"
        message: undefined
        MouseArea {
            // Pulling down starts again with the empty query; Enter or Space
            // on the empty list does the same. (The tab stop is this area: the
            // list would hand the keys on to its rows.)
            TabStop.onActivated: page.bloc.initialize(undefined)
            anchors.fill: parent
            property real startY: 0
            onPressed: mouse => startY = mouse.y
            onReleased: mouse => { if (mouse.y - startY > 40) page.bloc.initialize(undefined) }
        }
    }

    AppListView {
        id: list
        objectName: "watchersList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: page.kind === "loaded" || page.kind === "watcherLoading"
        model: page.bloc.rows
        boundsBehavior: Flickable.DragOverBounds
        property bool fetchArmed: true
        readonly property bool animate: page.blocState.animate === true

        function nearEnd() {
            if (fetchArmed && visible && contentHeight > 0 && contentY + height >= contentHeight - 100) {
                fetchArmed = false
                page.bloc.fetchMore()
            }
        }
        onContentYChanged: nearEnd()
        onDragEnded: {
            if (contentY < -64)
                page.bloc.initialize(undefined, undefined, true)
            else if (contentY + height > contentHeight + 40)
                nearEnd()
        }

        delegate: WatcherWidget {
            required property int index
            required property string displayName
            required property string email
            required property string avatar
            required property bool watching
            required property bool busy
            objectName: "watcherRow_" + index
            width: ListView.view.width
            rowIndex: index
            name: displayName
            mail: email
            avatarUrl: avatar
            isWatching: watching
            isBusy: busy
            fadeIn: list.animate
            onEyeTapped: page.bloc.toggleRow(index)
        }
    }
}
