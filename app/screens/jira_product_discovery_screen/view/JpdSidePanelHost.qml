import QtQuick
import QtQuick.Controls
import Orvane

// Shows the open sheet of the page's bloc: on a wide window as a panel 300
// wide at the trailing edge (the left edge in right-to-left), raised above
// the board and closed by its cross; otherwise as the sliding bottom sheet
// (60 % and 100 %, 300 ms, dimmed behind, radius 16) with the drag handle.
Item {
    id: host
    objectName: "jpdSidePanelHost"
    property var bloc: null
    readonly property var panels: bloc ? bloc.panels : null
    readonly property string kind: panels ? panels.kind : ""
    readonly property bool asPanel: kind !== "" && panels.sidePanel
    readonly property bool asSheet: kind !== "" && !panels.sidePanel

    function titleOf(k) {
        if (k === "filter") return L.text("filter", "Filter")
        if (k === "sort") return L.text("sort", "Sort")
        if (k === "groupBy") return L.text("groupBy", "Group by")
        if (k === "fields") return L.text("fields", "Fields")
        return ""
    }

    Component {
        id: bodyOf
        Loader {
            id: bodyLoader
            property bool wideForm: true
            sourceComponent: host.kind === "filter" ? filterBody
                           : host.kind === "sort" ? sortBody
                           : host.kind === "groupBy" ? groupByBody
                           : host.kind === "fields" ? fieldsBody : null
            Component { id: filterBody; JpdFilterSheetBody { width: bodyLoader.width; sheet: host.panels.sheet; bloc: host.bloc } }
            Component { id: sortBody; JpdSortSheetBody { width: bodyLoader.width; sheet: host.panels.sheet } }
            Component { id: groupByBody; JpdGroupBySheetBody { width: bodyLoader.width; sheet: host.panels.sheet } }
            Component { id: fieldsBody; JpdFieldsSheetBody { width: bodyLoader.width; sheet: host.panels.sheet } }
        }
    }

    // ---- wide: the side panel ----
    Rectangle {
        id: panel
        objectName: "jpdSidePanel"
        visible: host.asPanel
        width: 300
        height: host.height
        x: AppBlocValues.isRightToLeft ? 0 : host.width - width
        color: "white"
        z: 10
        Rectangle { // the raised edge
            width: 6; height: parent.height
            x: AppBlocValues.isRightToLeft ? parent.width : -width
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppBlocValues.isRightToLeft ? "#33000000" : "transparent" }
                GradientStop { position: 1; color: AppBlocValues.isRightToLeft ? "transparent" : "#33000000" }
            }
        }
        MouseArea { anchors.fill: parent } // keeps taps off the board
        Flickable {
            anchors.fill: parent
            anchors.margins: 12
            contentHeight: panelColumn.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: panelColumn
                width: parent.width
                spacing: 6
                Item { width: 1; height: 60 - 12 }
                Item {
                    width: parent.width
                    height: 40
                    Text {
                        textFormat: Text.PlainText
                        objectName: "jpdSidePanelTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: host.titleOf(host.kind)
                        font.family: "Montserrat"
                        font.pixelSize: 18
                        font.weight: 600
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    JpdIconButton {
                        objectName: "jpdSidePanelClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "close"
                        onClicked: host.panels.close()
                    }
                }
                Loader {
                    width: parent.width
                    active: host.asPanel
                    sourceComponent: bodyOf
                    onLoaded: item.width = Qt.binding(() => width)
                }
            }
        }
    }

    // ---- narrow: the sliding bottom sheet ----
    SlidingSheet {
        id: sheet
        objectName: "jpdBottomSheet"
        snaps: [0.6, 1.0]
        duration: 300
        dimOpacity: 0.54
        cornerRadius: 16
        header: Component {
            Item {
                height: 40
                Rectangle { anchors.centerIn: parent; width: 40; height: 8; radius: 4; color: "black" }
            }
        }
        content: Component {
            Flickable {
                contentHeight: sheetColumn.height + 20
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: sheetColumn
                    x: 12
                    width: parent.width - 24
                    Item { width: 1; height: 40 }
                    Loader {
                        width: parent.width
                        active: host.asSheet
                        sourceComponent: bodyOf
                        onLoaded: item.width = Qt.binding(() => width)
                    }
                }
            }
        }
        onClosed: if (host.asSheet) host.panels.close()
    }
    onAsSheetChanged: if (asSheet) sheet.open(); else if (sheet.isOpen) sheet.close()
}
