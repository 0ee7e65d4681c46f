import QtQuick
import QtQuick.Controls
import Orvane

// The card configuration sheet: how many fields a card shows. Done closes
// with {value: n} for a whole number over 0 and does nothing otherwise; a
// drag down or a tap on the dimmed area closes without a result.
Item {
    id: frame
    objectName: "jpdCardConfigurationSheet"
    anchors.fill: parent
    property JpdCardConfigurationForm form: null
    property bool closing: false

    SlidingSheet {
        id: slider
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
            Column {
                x: 12
                width: parent ? parent.width - 24 : 0
                spacing: 0
                JpdText {
                    objectName: "jpdCardConfigurationTitle"
                    text: L.text("projectConfiguration", "Project Configuration")
                    textStyle: JPDTheme.jpdFieldsBottomSheetTextStyle
                    fallbackSize: 13
                }
                Item { width: 1; height: 10 }
                Row {
                    spacing: 12
                    layoutDirection: AppBlocValues.isRightToLeft ? Qt.RightToLeft : Qt.LeftToRight
                    JpdText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: L.text("visibleFieldsInACard", "Visible fields in a card")
                        textStyle: JPDTheme.jpdFieldsBottomSheetSubTextStyle
                        fallbackSize: 12
                    }
                    CreateTextInput {
                        id: count
                        objectName: "jpdCardConfigurationInput"
                        width: 100
                        height: 50
                        maxLines: 1
                        bodyText: frame.form ? frame.form.startText : ""
                        isFocused: true
                    }
                }
                Item { width: 1; height: 20 }
                Item {
                    width: parent.width
                    height: 44
                    BottomSheetsClearChosenFieldsButton {
                        objectName: "jpdCardConfigurationDone"
                        anchors.verticalCenter: parent.verticalCenter
                        x: AppBlocValues.isRightToLeft ? 0 : parent.width - width
                        text: L.text("done", "Done")
                        onTapped: {
                            const value = frame.form.accept(count.text)
                            if (value === undefined || value === null)
                                return
                            frame.closing = true
                            AppNavigator.popRoute(frame, { value: value })
                        }
                    }
                }
            }
        }
        onClosed: if (!frame.closing) { frame.closing = true; AppNavigator.popRoute(frame) }
    }
    Component.onCompleted: slider.open()
}
