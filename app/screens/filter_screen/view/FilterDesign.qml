import QtQuick
import QtQuick.Controls
import Orvane

// One filter row: its icon, its name and, for site filters, the star (a
// progress mark while its change is under way). An editable row swipes right
// to edit and left to delete after a confirmation; a tap elsewhere opens the
// filter's issues as the home page's list.
SwipeDelegate {
    id: row
    objectName: "filterRow_" + (filtterId.length ? filtterId : name)

    property string name
    property string jql
    property string filtterId
    property string svgIcon
    property string iconPath
    property string ownerAvatar
    property bool isEditable: false
    property bool isFav: false
    property bool isFavEnabled: false
    property bool isLoading: false
    property var bloc: BlocRegistry.filterBloc
    // A built-in filter (no id) is named by its translation key.
    readonly property string label: filtterId.length ? name : L.text(name, "")

    readonly property real windowWidth: Window.window ? Window.window.width : 800

    height: 52
    swipe.enabled: isEditable
    padding: 0

    function edit() {
        swipe.close()
        AppNavigator.pushPage(Qt.resolvedUrl("EditFilterScreen.qml"), { filterId: row.filtterId }).then(result => {
            if (result && result.name !== undefined)
                row.bloc.editFilter(row.filtterId, result)
        })
    }
    function remove() {
        swipe.close()
        CommonFunctions.alertDialog(L.text("deleted", "Delete"), L.text("areYouSureYouWantToDeleteThisFilter", "Are you sure you want to delete this filter?"),
                                    () => row.bloc.deleteFilter(row.filtterId.length ? row.filtterId : "-1"),
                                    "cancel", "yes", "Cancel", "Yes")
    }

    swipe.onCompleted: {
        if (swipe.position > 0)
            edit()
        else
            remove()
    }
    onClicked: row.bloc.openFilter(row.name, row.jql)

    background: Rectangle { color: row.down ? Qt.darker(Theme.color(ColorKey.Background), 1.05) : Theme.color(ColorKey.Background) }

    swipe.left: Rectangle {
        objectName: "filterEditBackground"
        width: parent.width
        height: parent.height
        color: Theme.color(ColorKey.AccentColor)
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: "\u270E  " + L.text("edit", "Edit")
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }
    swipe.right: Rectangle {
        objectName: "filterDeleteBackground"
        width: parent.width
        height: parent.height
        color: "#e53935"
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("delete", "Delete") + "  \u2715"
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }

    contentItem: Item {
        Item {
            id: icon
            width: 28; height: 28
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            SvgPicture {
                anchors.fill: parent
                visible: row.svgIcon.length > 0
                svg: row.svgIcon
            }
            Image {
                anchors.centerIn: parent
                width: 30; height: 30
                visible: row.svgIcon.length === 0 && row.ownerAvatar.length > 0
                source: visible ? SiteImages.source(row.ownerAvatar, { circle: true, cover: true }) : ""
            }
            Image {
                anchors.fill: parent
                visible: row.svgIcon.length === 0 && row.ownerAvatar.length === 0
                source: visible ? PageElements.assetUrl("assets/Icons/" + row.iconPath) : ""
                fillMode: Image.PreserveAspectFit
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "filterLabel"
            anchors.left: icon.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.windowWidth * 0.6)
            text: row.label
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.color(ColorKey.PrimaryText)
        }
        ToolButton {
            objectName: "filterStar_" + row.filtterId
            visible: row.isFavEnabled && !row.isLoading
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            contentItem: Text {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: row.isFav ? "\u2605" : "\u2606"
                font.pixelSize: 22
                color: Theme.color(ColorKey.YellowColor)
            }
            onClicked: row.bloc.favorizeFilter(row.filtterId, !row.isFav)
        }
        BusyIndicator {
            objectName: "filterBusy_" + row.filtterId
            visible: row.isLoading
            running: visible
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
        }
    }
}
