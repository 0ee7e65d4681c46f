import QtQuick
import QtQuick.Controls
import Orvane

// One row of the object types tree: the expander (an arrow when the type has
// children, else a bullet), the type's icon, its name and its object count;
// under it, while expanded, its children indented. A tap on the row opens
// the type's objects.
Column {
    id: widget
    objectName: "objecttypeWidget_" + (row.id || "")

    // {id, name, iconUrl, objectCount, hasChildren, children, json}
    property var row: ({})
    property string workspaceId
    property string schemaJson
    property bool initiallyExpanded: true
    property bool expanded: initiallyExpanded
    property real indent: 30

    spacing: 0

    Item {
        TabStop.onActivated: AssetsHomePages.openObjectType(widget.row.json, widget.schemaJson, widget.workspaceId)
        id: line
        width: widget.width
        height: 44

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Item {
                TabStop.onActivated: widget.expanded = !widget.expanded
                TabStop.enabled: widget.row.hasChildren === true
                width: 32
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    textFormat: Text.PlainText
                    objectName: widget.row.hasChildren ? "objecttypeExpander_" + widget.row.id : "objecttypeBullet_" + widget.row.id
                    anchors.centerIn: parent
                    text: widget.row.hasChildren ? (widget.expanded ? "keyboard_arrow_down"
                                                                   : (AppBlocValues.isRightToLeft ? "keyboard_arrow_left" : "keyboard_arrow_right"))
                                                 : "•"
                    font.family: widget.row.hasChildren ? "Material Icons" : Theme.fontFamily
                    font.pixelSize: widget.row.hasChildren ? 22 : 18
                    color: "grey"
                }
                MouseArea {
                    objectName: "objecttypeExpanderTap_" + widget.row.id
                    enabled: widget.row.hasChildren === true
                    anchors.fill: parent
                    onClicked: widget.expanded = !widget.expanded
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                fillMode: Image.PreserveAspectFit
                source: widget.row.iconUrl ? SiteImages.source(widget.row.iconUrl, { circle: false }) : ""
                sourceSize: Qt.size(60, 60)
                asynchronous: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "objecttypeName_" + widget.row.id
                anchors.verticalCenter: parent.verticalCenter
                text: widget.row.name || ""
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.color(ColorKey.PrimaryText)
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: (widget.row.objectCount || "").length > 0
                width: Math.max(22, countText.implicitWidth + 10)
                height: 22
                radius: 11
                color: "#EEEEEE"
                Text {
                    textFormat: Text.PlainText
                    id: countText
                    anchors.centerIn: parent
                    text: widget.row.objectCount || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.color(ColorKey.GrayText)
                }
            }
        }
        // The row outside the expander: the type's objects.
        MouseArea {
            objectName: "objecttypeRowTap_" + widget.row.id
            x: 40
            width: parent.width - 40
            height: parent.height
            onClicked: AssetsHomePages.openObjectType(widget.row.json, widget.schemaJson, widget.workspaceId)
        }
    }

    Item {
        id: childrenBox
        width: widget.width
        clip: true
        height: widget.expanded ? childColumn.implicitHeight : 0
        visible: height > 0
        Behavior on height { NumberAnimation { duration: 300 } }
        Column {
            id: childColumn
            x: AppBlocValues.isRightToLeft ? 0 : widget.indent
            width: widget.width - widget.indent
            Repeater {
                model: widget.row.children || []
                Loader {
                    required property var modelData
                    width: childColumn.width
                    source: "ObjecttypeWidget.qml"
                    onLoaded: {
                        item.width = Qt.binding(function() { return width })
                        item.row = modelData
                        item.workspaceId = widget.workspaceId
                        item.schemaJson = widget.schemaJson
                        item.initiallyExpanded = widget.initiallyExpanded
                        item.expanded = widget.initiallyExpanded
                    }
                }
            }
        }
    }
}
