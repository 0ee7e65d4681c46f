import QtQuick
import QtQuick.Controls
import Orvane

// Every child of an epic, paged in as the list scrolls; the cards behave as
// in the issues-in-epic section.
Rectangle {
    id: page
    objectName: "issuesInEpicPage"

    property IssuesInEpicPresenter presenter: null

    implicitWidth: 640
    implicitHeight: 660
    color: "white"

    function close() { AppNavigator.popRoute(page) }

    Item {
        id: bar
        width: parent.width
        height: 56
        SVGButton {
            id: back
            objectName: "issuesInEpicBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            onTap: () => page.close()
        }
        Text {
            objectName: "issuesInEpicTitle"
            anchors.left: back.right
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("issuesInEpic", "Issues in Epic")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }

    AppListView {
        id: list
        objectName: "issuesInEpicList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        clip: true
        spacing: 8
        model: page.presenter ? page.presenter.rows : []
        delegate: LinkedIssueRow {
            required property var modelData
            objectName: "epicPageChild_" + modelData.key
            width: list.width
            height: implicitHeight
            row: modelData
            onOpen: page.presenter.openIssue(row)
            onStatusTapped: page.presenter.transition(row)
        }
        footer: Item {
            width: list.width
            height: page.presenter && page.presenter.fetching ? 40 : (pageFailure.visible ? pageFailure.implicitHeight : 0)
            // A further page that could not be read: why, and Retry.
            FailureState {
                id: pageFailure
                objectName: "issuesInEpicPageFailure"
                namePrefix: "issuesInEpicPageFailure"
                visible: !!page.presenter && !page.presenter.fetching && page.presenter.failure.length > 0
                width: parent.width
                height: implicitHeight
                title: L.text("epicChildrenNotLoaded", "The issues in this epic could not be loaded.")
                message: page.presenter ? page.presenter.failure : ""
                onRetry: page.presenter.retry()
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: page.presenter && page.presenter.fetching
                running: visible
                width: 24
                height: 24
            }
        }
        onAtYEndChanged: if (atYEnd && page.presenter) page.presenter.fetchMore()
        onCountChanged: if (atYEnd && page.presenter) Qt.callLater(() => { if (page.presenter) page.presenter.fetchMore() })
    }
}
