import QtQuick
import QtQuick.Controls
import Orvane

// The sheet that asks for a view's or a section's new name, filled with the
// current one. Update closes with {updated: true, name: the text} (neither
// trimmed nor checked); a drag down or a tap on the dimmed area closes
// without a result.
Item {
    id: frame
    objectName: "jpdRenameViewSheet"
    anchors.fill: parent
    property string name: ""
    property bool closing: false
    // What the name field holds now.
    property string typed: name
    // The navigator asks this before a way out drops a typed name.
    function holdsChanges() { return !frame.closing && frame.typed !== frame.name }

    SlidingSheet {
        id: slider
        changesHolder: frame
        snaps: [0.6, 1.0]
        duration: 300
        dimOpacity: 0.54
        cornerRadius: 16
        maxWidth: Math.min(frame.width, frame.height) > 600 ? 640 : Number.POSITIVE_INFINITY
        header: Component {
            Item {
                height: 40
                Rectangle { anchors.centerIn: parent; width: 40; height: 8; radius: 4; color: "black" }
            }
        }
        content: Component {
            // The sheet sizes this frame to its width; the column keeps its margins inside it.
            Item {
                height: 200
                Column {
                    x: 12
                    width: parent.width - 24
                    height: 200
                    spacing: 0
                    JpdText {
                        objectName: "jpdRenameViewTitle"
                        text: L.text("updateViewName", "Update view's name")
                        textStyle: JPDTheme.jpdFieldsBottomSheetTextStyle
                        fallbackSize: 13
                    }
                    Item { width: 1; height: 10 }
                    CreateTextInput {
                        id: input
                        objectName: "jpdRenameViewInput"
                        width: parent.width
                        height: 50
                        maxLines: 1
                        bodyText: frame.name
                        isFocused: true
                        onChanged: (text) => frame.typed = text
                        onEmptyValue: (text) => frame.typed = ""
                    }
                    Item {
                        width: parent.width
                        height: 50
                        Button {
                            objectName: "jpdRenameViewUpdate"
                            anchors.verticalCenter: parent.verticalCenter
                            x: AppBlocValues.isRightToLeft ? 0 : parent.width - width
                            flat: true
                            contentItem: Text {
                                text: L.text("update", "Update")
                                font.family: "Montserrat"
                                font.bold: true
                                color: Theme.color(ColorKey.AccentColor)
                            }
                            onClicked: {
                                frame.closing = true
                                AppNavigator.popRoute(frame, { updated: true, name: input.text })
                            }
                        }
                    }
                }
            }
        }
        onClosed: if (!frame.closing) { frame.closing = true; AppNavigator.popRoute(frame) }
    }
    Component.onCompleted: slider.open()
}
