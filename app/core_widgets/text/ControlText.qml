import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material

// What a control (a button, a row of a list, a menu item) draws inside: its
// icon and its text, the text always as plain text. A control's own content
// item reads markup in its text (a summary's `<img>` would be fetched), and
// offers no format to set, so every control whose text may come from a site
// draws it through this: `contentItem: ControlText {}`.
Item {
    id: root

    // The control drawn: the one this is the content item of.
    property Item control: parent
    // Where the icon and text sit: Qt.AlignCenter, or Qt.AlignLeft for a row.
    property int alignment: Qt.AlignCenter
    property color color: !root.control || !root.control.enabled ? Material.hintTextColor
                          : root.control.flat && root.control.highlighted ? Material.accentColor
                          : root.control.highlighted && root.control.flat === false ? Material.primaryHighlightedTextColor
                          : Material.foreground
    readonly property alias label: label

    readonly property bool showsIcon: !!root.control && root.control.display !== AbstractButton.TextOnly
                                      && (String(root.control.icon.name).length > 0
                                          || String(root.control.icon.source).length > 0)
    readonly property bool showsText: !!root.control && root.control.display !== AbstractButton.IconOnly
                                      && label.text.length > 0
    readonly property real gap: root.showsIcon && root.showsText ? root.control.spacing : 0

    implicitWidth: (root.showsIcon ? icon.width : 0) + root.gap + (root.showsText ? label.implicitWidth : 0)
    implicitHeight: Math.max(root.showsIcon ? icon.height : 0, root.showsText ? label.implicitHeight : 0)

    Row {
        id: row
        spacing: root.gap
        anchors.verticalCenter: parent.verticalCenter
        x: root.alignment & Qt.AlignLeft ? 0
           : root.alignment & Qt.AlignRight ? root.width - width
           : (root.width - width) / 2

        IconImage {
            id: icon
            visible: root.showsIcon
            anchors.verticalCenter: parent.verticalCenter
            name: root.control ? root.control.icon.name : ""
            source: root.control ? root.control.icon.source : ""
            sourceSize.width: root.control ? root.control.icon.width : 0
            sourceSize.height: root.control ? root.control.icon.height : 0
            color: root.control ? root.control.icon.color : "transparent"
        }
        Text {
            id: label
            visible: root.showsText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - (root.showsIcon ? icon.width : 0) - root.gap))
            text: root.control && root.control.text !== undefined && root.control.text !== null
                  ? String(root.control.text) : ""
            textFormat: Text.PlainText
            font: root.control ? root.control.font : Qt.application.font
            color: root.color
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }
}
