import QtQuick
import QtQuick.Controls
import Orvane

// The quick-actions sheet: recent issues, the recently viewed items with the
// four built-in lists, and the list pages. A row's action closes the sheet
// unless it is not available (Assets off Jira Cloud).
Column {
    id: sheet
    objectName: "quickActionsSheet"
    spacing: 0
    width: parent ? parent.width : 400

    QuickActionsSheetModel { id: rowsModel; objectName: "quickActionsModel" }

    Component.onCompleted: rowsModel.start()

    function choose(index) {
        if (rowsModel.activate(index))
            AppNavigator.popRoute(sheet)
    }

    Repeater {
        model: rowsModel
        delegate: Loader {
            id: rowLoader
            required property int index
            required property string kind
            required property string titleKey
            required property string fallback
            required property string name
            required property string iconSvg
            required property string iconTint
            required property string iconUrl
            required property bool comingSoon
            required property string itemType
            width: sheet.width
            sourceComponent: kind === "header" ? headerRow : kind === "gap" ? gapRow
                           : kind === "predefined" ? predefinedRow : kind === "dynamic" ? dynamicRow : staticRow

            Component {
                id: headerRow
                Text {
                    textFormat: Text.PlainText
                    objectName: "quickActionsHeader_" + rowLoader.titleKey
                    topPadding: 12
                    bottomPadding: 6
                    text: L.text(rowLoader.titleKey, rowLoader.fallback)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                }
            }
            Component {
                id: gapRow
                Item { height: 10 }
            }
            Component {
                id: predefinedRow
                ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    objectName: "quickActionsList_" + rowLoader.titleKey
                    height: 40
                    onClicked: sheet.choose(rowLoader.index)
                    contentItem: Row {
                        spacing: 12
                        SvgPicture {
                            width: 20; height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            svg: "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='M12 2l3 6.5 7 .8-5.2 4.8 1.4 7L12 17.6 5.8 21l1.4-7L2 9.3l7-.8z'/></svg>"
                            tint: Theme.color(ColorKey.LoginScreenMain)
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: L.text(rowLoader.titleKey, rowLoader.fallback)
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Theme.color(ColorKey.SecondaryText)
                        }
                    }
                }
            }
            Component {
                id: dynamicRow
                ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    objectName: "quickActionsRecent_" + rowLoader.index
                    height: 40
                    onClicked: sheet.choose(rowLoader.index)
                    contentItem: Row {
                        spacing: 12
                        Item {
                            width: 25; height: 25
                            anchors.verticalCenter: parent.verticalCenter
                            SvgPicture {
                                anchors.centerIn: parent
                                width: 18; height: 18
                                visible: rowLoader.iconUrl.length === 0
                                svg: rowLoader.iconSvg
                                tint: rowLoader.iconSvg.startsWith("<") ? undefined : Theme.color(ColorKey.LoginScreenMain)
                            }
                            Image {
                                anchors.centerIn: parent
                                width: 18; height: 18
                                visible: rowLoader.iconUrl.length > 0
                                fillMode: Image.PreserveAspectCrop
                                source: rowLoader.iconUrl.length ? SiteImages.source(rowLoader.iconUrl, { cover: true, svg: rowLoader.iconUrl.indexOf(".svg") >= 0 }) : ""
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            width: sheet.width - 60
                            text: rowLoader.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Theme.color(ColorKey.SecondaryText)
                        }
                    }
                }
            }
            Component {
                id: staticRow
                ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    objectName: "quickActionsPage_" + rowLoader.titleKey
                    height: 40
                    onClicked: sheet.choose(rowLoader.index)
                    contentItem: Row {
                        spacing: 12
                        Item {
                            width: 25; height: 25
                            anchors.verticalCenter: parent.verticalCenter
                            opacity: rowLoader.comingSoon ? 0.6 : 1
                            SvgPicture {
                                anchors.centerIn: parent
                                width: 22; height: 22
                                visible: rowLoader.iconSvg.length > 0
                                svg: rowLoader.iconSvg
                                tint: Theme.color(ColorKey.LoginScreenMain)
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: L.text(rowLoader.titleKey, rowLoader.titleKey)
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Theme.color(ColorKey.SecondaryText)
                        }
                        Text {
                            objectName: "quickActionsComingSoon_" + rowLoader.titleKey
                            anchors.verticalCenter: parent.verticalCenter
                            visible: rowLoader.comingSoon
                            text: " (" + L.text("comingSoon", "Coming soon") + ")"
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.color(ColorKey.AccentColor)
                        }
                    }
                }
            }
        }
    }
}
