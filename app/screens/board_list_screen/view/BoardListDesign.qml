import QtQuick
import QtQuick.Controls
import Orvane

// One board of the list: its name; a click opens the board.
ItemDelegate {
    // A tab stop, pressed by Enter and Space as a click does.
    focusPolicy: Qt.StrongFocus
    id: row
    objectName: "boardRow_" + boardId

    property string name: ""
    property var boardId: 0
    property bool sprintSupportEnabled: false

    height: 40
    leftPadding: AppBlocValues.isRightToLeft ? 16 : 0
    rightPadding: AppBlocValues.isRightToLeft ? 0 : 16
    bottomPadding: 12
    background: Rectangle { color: row.down ? "#F0F0F0" : "white" }
    contentItem: Text {
        textFormat: Text.PlainText
        text: row.name
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.color(ColorKey.LightGrayText)
    }
    onClicked: BlocRegistry.boardListBloc.openBoard(Number(row.boardId), row.name, row.sprintSupportEnabled)
}
