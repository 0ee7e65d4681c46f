import QtQuick
import Orvane

// The "more" button at the end of the issue view's app bar, shown only while
// the issue is loaded. A press (not a release) opens the actions menu at the
// button's top-left corner; its free space sits on the trailing side.
Item {
    id: dial
    objectName: "detailsSpeedDial"

    property var detailsBloc
    // The list the issue view came from (null for none) and the view itself.
    property var issuesBloc: null
    property Item page: null
    readonly property bool shown: detailsBloc !== null && detailsBloc !== undefined && detailsBloc.state.kind === "loaded"
    readonly property bool rightToLeft: AppBlocValues.isRightToLeft

    visible: shown
    implicitWidth: shown ? button.width + 8 : 0
    implicitHeight: 40

    Item {
        id: button
        objectName: "detailsSpeedDialButton"
        function press() {
            const p = button.mapToItem(null, 0, 0)
            DetailsSpeedDialActions.pressed(p.x, p.y, dial.detailsBloc, dial.issuesBloc, dial.page)
        }
        TabStop.onActivated: press()
        width: 36
        height: 36
        anchors.verticalCenter: parent.verticalCenter
        x: dial.rightToLeft ? 8 : 0
        SvgPicture {
            anchors.centerIn: parent
            width: 22
            height: 22
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M6 10a2 2 0 1 0 0 4 2 2 0 0 0 0-4zm6 0a2 2 0 1 0 0 4 2 2 0 0 0 0-4zm6 0a2 2 0 1 0 0 4 2 2 0 0 0 0-4z"/></svg>'
        }
        MouseArea {
            objectName: "detailsSpeedDialTap"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onPressed: button.press()
        }
    }
}
