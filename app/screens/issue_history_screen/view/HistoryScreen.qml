import QtQuick
import QtQuick.Controls
import Orvane

// An issue's change log, newest change first, one card per change. Pulling
// the list down loads it again; the cards on screen stay until the new answer
// is in. A request that fails shows its error with Retry.
//
// Open it with AppNavigator.pushPage:
//   qrc:/Orvane/screens/issue_history_screen/view/HistoryScreen.qml { issueKey, title }
Rectangle {
    id: page
    objectName: "historyScreen"

    property string issueKey
    property string title

    readonly property alias bloc: historyBloc
    readonly property var blocState: historyBloc.state
    readonly property string kind: blocState.kind
    readonly property bool wide: Math.min(width, height) > 600

    implicitWidth: 640
    implicitHeight: 660
    color: "white"

    HistoryBloc { id: historyBloc }

    function close() { AppNavigator.popRoute(page) }
    function reload() { historyBloc.load(page.issueKey) }

    Component.onCompleted: {
        AnalyticsManager.logEvent("historyPage")
        reload()
    }

    Item {
        id: bar
        objectName: "historyAppBar"
        width: parent.width
        height: 56
        SVGButton {
            id: back
            objectName: "historyBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            onTap: () => page.close()
        }
        Text {
            objectName: "historyTitle"
            anchors.left: back.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: page.title.length > 0 ? page.title : page.issueKey
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // Until the first answer: shimmering rows.
        Column {
            id: shimmer
            objectName: "historyLoading"
            visible: page.kind === "initial"
            x: 8
            width: body.width - 16
            topPadding: 8
            spacing: 10
            clip: true
            height: body.height
            SequentialAnimation on opacity {
                running: shimmer.visible
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.45; duration: 700 }
                NumberAnimation { from: 0.45; to: 1; duration: 700 }
            }
            Repeater {
                model: 10
                Column {
                    width: shimmer.width
                    spacing: 8
                    Row {
                        spacing: 10
                        Rectangle { width: 40; height: 40; radius: 20; color: "#E0E0E0" }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            Rectangle { width: page.width * 0.5; height: 12; radius: 4; color: "#E0E0E0" }
                            Rectangle { width: page.width * 0.3; height: 12; radius: 4; color: "#E0E0E0" }
                        }
                    }
                    Rectangle { width: shimmer.width; height: 100; radius: 8; color: "#E0E0E0" }
                }
            }
        }

        // A headline saying what could not be loaded, the reason, and Retry.
        FailureState {
            objectName: "historyError"
            namePrefix: "historyError"
            visible: page.kind === "error"
            anchors.centerIn: parent
            width: Math.min(body.width - 32, 460)
            title: L.text("historyNotLoaded", "The history could not be loaded.")
            message: page.kind === "error" ? page.blocState.message : ""
            onRetry: page.reload()
        }

        NoResults {
            objectName: "historyEmpty"
            visible: page.kind === "loaded" && historyBloc.entries.count === 0
            anchors.fill: parent
            message: L.text("noHistoryYet", "This issue has no history yet: nothing has been changed since it was created.")
            onDragEnded: if (contentY < -64) historyBloc.refresh(page.issueKey)
        }

        AppListView {
            id: list
            objectName: "historyList"
            visible: historyBloc.entries.count > 0
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            model: historyBloc.entries
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < -64) historyBloc.refresh(page.issueKey)
            // Tab walks the changes as they read, top to bottom: rows made
            // again on the way back up are kept in the order of their places.
            function readingOrder() { CommonUtils.orderChildrenByPlace(contentItem) }
            onCountChanged: Qt.callLater(readingOrder)
            onContentYChanged: Qt.callLater(readingOrder)
            header: Item {
                width: list.width
                height: historyBloc.entries.loading ? 36 : 0
                BusyIndicator {
                    objectName: "historyRefreshing"
                    anchors.centerIn: parent
                    visible: historyBloc.entries.loading
                    running: visible
                    width: 28
                    height: 28
                }
            }
            delegate: Item {
                required property string authorName
                required property string age
                required property string avatarUrl
                required property var items
                width: list.width
                height: card.implicitHeight + 10
                HistoryWidget {
                    id: card
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(list.width, page.width * 0.9)
                    height: implicitHeight
                    authorName: parent.authorName
                    age: parent.age
                    avatarUrl: parent.avatarUrl
                    items: parent.items
                    wide: page.wide
                }
            }
        }
    }
}
