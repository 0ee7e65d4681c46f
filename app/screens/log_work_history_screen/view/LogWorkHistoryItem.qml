import QtQuick
import QtQuick.Controls
import Orvane

// One worklog: the author's picture, name and e-mail address, the time spent
// and a menu to edit or delete it. The list reloads after either closes.
Item {
    id: row
    objectName: "worklogRow_" + (worklog ? worklog.id : "")
    // The row is the tab stop, so that Tab shows each worklog whole; Enter
    // and Space open its menu as the menu button does.
    TabStop.onActivated: row.openMenu()

    // A worklog as LogWorkHistoryBloc publishes it.
    property var worklog
    property string issueKey
    signal reloadRequested()

    implicitHeight: 60

    function edit() {
        CommonFunctions.openScreen(
                    "qrc:/Orvane/screens/log_work_history_screen/view/UpdateWorkLogHistoryScreen.qml",
                    { timeSpent: worklog.timeSpent, started: worklog.startedTimestamp, issueKey: row.issueKey,
                      worklogId: worklog.id, comment: worklog.comment })
            .then(() => row.reloadRequested())
    }
    function openMenu() {
        const p = more.mapToItem(row, more.width / 2, more.height / 2)
        menu.popup(row, p.x - menu.width, p.y)
    }
    function remove() {
        CommonFunctions.openScreen(
                    "qrc:/Orvane/screens/log_work_history_screen/view/DeleteWorkLogHistoryScreen.qml",
                    { worklogId: worklog.id, issueKey: row.issueKey })
            .then(() => row.reloadRequested())
    }

    Image {
        id: avatar
        objectName: "worklogAvatar"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        sourceSize: Qt.size(60, 60)
        source: row.worklog && row.worklog.avatarUrl ? SiteImages.source(row.worklog.avatarUrl, { updateUrl: false }) : ""
        Rectangle {
            anchors.fill: parent
            radius: 15
            visible: avatar.status !== Image.Ready
            color: Theme.color(ColorKey.SelectedChip)
        }
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: spent.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            objectName: "worklogAuthor"
            width: parent.width
            text: row.worklog ? row.worklog.authorName : ""
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: 500
            color: "grey"
        }
        Text {
            textFormat: Text.PlainText
            objectName: "worklogEmail"
            width: parent.width
            text: row.worklog ? row.worklog.authorEmail : ""
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: "grey"
        }
    }
    Text {
        textFormat: Text.PlainText
        id: spent
        objectName: "worklogTimeSpent"
        anchors.right: more.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: row.worklog ? row.worklog.timeSpent : ""
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: 500
        color: Theme.color(ColorKey.SecondaryColor)
    }
    ToolButton {
        id: more
        objectName: "worklogMenuButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        text: "⋮"
        font.pixelSize: 20
        // Reached with its row: the row's Enter opens the menu.
        focusPolicy: Qt.NoFocus
        onClicked: row.openMenu()
    }

    Menu {
        id: menu
        objectName: "worklogMenu"
        background: Rectangle { implicitWidth: 160; radius: 10; color: "white"; border.color: "#DFE1E6" }
        MenuItem {
            objectName: "worklogEdit"
            height: 48
            contentItem: Row {
                spacing: 10
                SvgPicture {
                    width: 20; height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#434343" d="M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"/></svg>'
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: L.text("edit", "Edit"); font.family: Theme.fontFamily; font.pixelSize: 14 }
            }
            onTriggered: row.edit()
        }
        MenuItem {
            objectName: "worklogDelete"
            height: 48
            contentItem: Row {
                spacing: 10
                SvgPicture {
                    width: 20; height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#434343" d="M6 19a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"/></svg>'
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: L.text("delete", "Delete"); font.family: Theme.fontFamily; font.pixelSize: 14 }
            }
            onTriggered: row.remove()
        }
    }
}
