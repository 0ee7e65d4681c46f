import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The assignee picker: a search row and the assignable users ("Unassigned"
// first while nothing is searched). Tapping a user closes the picker with it.
Item {
    id: sheet
    objectName: "assigneeBottomSheet"

    property string issueKey
    property string projectKey

    readonly property var bloc: picker.bloc
    readonly property string kind: bloc ? bloc.state.kind : ""
    readonly property real windowHeight: Window.height > 0 ? Window.height : 720

    implicitWidth: 600
    implicitHeight: Math.max(300, windowHeight - 160)
    height: implicitHeight

    AssigneePickerController {
        id: picker
        issueKey: sheet.issueKey
        projectKey: sheet.projectKey
    }

    // The close icon shows with each state, not with each keystroke.
    property bool hasText: false
    Connections {
        target: sheet.bloc
        function onStateChanged() { sheet.hasText = input.text.length > 0 }
    }

    Item {
        id: searchRow
        width: parent.width
        height: 48
        SvgPicture {
            id: searchIcon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M15.5 14h-.8l-.3-.3A6.5 6.5 0 1 0 14 15.5l.3.3v.8l5 5 1.5-1.5zm-6 0a4.5 4.5 0 1 1 0-9 4.5 4.5 0 0 1 0 9z"/></svg>'
            tint: Theme.color(ColorKey.LightGrayText)
        }
        TextField {
            id: input
            objectName: "assigneeSearch"
            anchors.left: searchIcon.right
            anchors.leftMargin: 6
            anchors.right: clearButton.visible ? clearButton.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            background: Item {}
            placeholderText: L.text("searchAssignee", "Search assignee")
            placeholderTextColor: Theme.color(ColorKey.Hint)
            color: Theme.color(ColorKey.PrimaryText)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            focus: true
            onTextEdited: picker.searchChanged(text)
            // Enter runs the search at once with the text as it stands.
            onAccepted: picker.searchChanged(text)
        }
        ToolButton {
            id: clearButton
            objectName: "assigneeSearchClear"
            visible: sheet.hasText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            contentItem: Item { CloseCrossIcon { anchors.centerIn: parent; size: 18; color: Theme.color(ColorKey.LightGrayText) } }
            onClicked: {
                input.text = ""
                picker.searchChanged("")
            }
        }
    }

    Column {
        objectName: "assigneeShimmer"
        anchors.top: searchRow.bottom
        anchors.topMargin: 8
        width: parent.width
        visible: sheet.kind === "AssigneesLoading"
        spacing: 10
        Repeater {
            model: 18
            Row {
                spacing: 10
                Rectangle { width: 35; height: 35; radius: 17.5; color: "#E6E6E6" }
                Rectangle { width: 180; height: 14; radius: 4; color: "#E6E6E6"; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    AppListView {
        id: list
        objectName: "assigneeList"
        anchors.top: searchRow.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: sheet.kind === "AssigneesLoaded"
        model: sheet.bloc ? sheet.bloc.users : null
        delegate: Item {
            TabStop.onActivated: AppNavigator.popRoute(sheet, sheet.bloc.userAt(userRow.index))
            TabStop.arrows: true
            id: userRow
            required property int index
            required property string displayName
            required property string secondLine
            required property string avatarUrl
            objectName: "assigneeRow_" + index
            width: ListView.view.width
            height: 52
            Rectangle {
                id: avatarFrame
                anchors.verticalCenter: parent.verticalCenter
                width: 35
                height: 35
                radius: 17.5
                color: "#EEEEEE"
                Image {
                    id: avatar
                    anchors.fill: parent
                    source: userRow.avatarUrl.length ? SiteImages.source(userRow.avatarUrl, { circle: true, cover: true }) : ""
                    sourceSize: Qt.size(70, 70)
                }
                SvgPicture {
                    anchors.fill: parent
                    anchors.margins: 4
                    visible: !userRow.avatarUrl.length || avatar.status === Image.Error
                    svg: ShellIcons.svg("person")
                    tint: "#9E9E9E"
                }
            }
            Column {
                anchors.left: avatarFrame.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    objectName: "assigneeName"
                    width: parent.width
                    text: userRow.displayName
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.color(ColorKey.GrayText)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "assigneeSecondLine"
                    width: parent.width
                    text: userRow.secondLine
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.color(ColorKey.LightGrayText)
                }
            }
            MouseArea {
                objectName: "assigneeRowTap_" + userRow.index
                anchors.fill: parent
                onClicked: AppNavigator.popRoute(sheet, sheet.bloc.userAt(userRow.index))
            }
        }
    }
}
