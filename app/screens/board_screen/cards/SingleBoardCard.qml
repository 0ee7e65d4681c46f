import QtQuick
import QtQuick.Controls
import Orvane

// One issue on a board column or a backlog list: the summary, up to three
// extra-field lines, the epic lozenge, the type and priority icons, the key
// and the assignee's avatar, tinted by the flag, the selection and the hover.
// A click opens the issue; a right-click or the more button opens its menu.
Item {
    id: card
    objectName: "boardCard_" + issueKey

    // The card's roles from the board's cards model.
    property var cardData: ({})
    // The board items of the card's column, in display order (their keys).
    property var columnItems: []
    property bool isBacklog: false
    // Sub-tasks draw their inner card without tint and shadow of its own.
    property bool inner: false
    // Carries out the menu and the click (a BoardCardActions).
    property BoardCardActions actions: null
    property string selectedIssueKey: ""

    readonly property string issueKey: cardData.issueKey !== undefined ? cardData.issueKey : ""
    readonly property bool flagged: cardData.flagged === true
    readonly property bool selected: issueKey.length > 0 && issueKey === selectedIssueKey
    readonly property bool wide: Window.window ? CommonUtils.isTablet(Window.window.width, Window.window.height) : false
    readonly property bool hovered: hover.hovered
    readonly property bool cloud: BoardCardLook.isCloud()

    implicitWidth: 300
    implicitHeight: body.implicitHeight + 20
    // A tab stop: Enter and Space open the issue as a click does; the more
    // button comes next in the tab order for the menu.
    TabStop.onActivated: card.onCardTap()

    function showActions(windowX, windowY) {
        if (actions)
            actions.openMenu(Qt.point(windowX, windowY), cardData, columnItems)
    }
    // The card's tap handlers see the presses the more button takes as well:
    // a tap there is the button's, not the card's.
    function onMoreButton(position) {
        const p = card.mapToItem(moreButton, position.x, position.y)
        return moreButton.visible && moreButton.contains(p)
    }
    function onCardTap() {
        if (actions)
            actions.openIssue(issueKey, cardData.issueId !== undefined ? String(cardData.issueId) : "", wide)
    }

    Rectangle {
        id: shadow
        visible: !card.inner && !card.flagged
        anchors.fill: background
        anchors.topMargin: 2
        anchors.leftMargin: 1
        anchors.rightMargin: -1
        anchors.bottomMargin: -2
        radius: background.radius
        color: "#22000000"
    }
    Rectangle {
        id: background
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 4
        color: card.inner ? "transparent" : BoardCardLook.cardColor(card.flagged, card.selected, card.hovered)
        clip: true

        Rectangle {
            objectName: "cardBorderBar"
            visible: card.cardData.hasBorder === true
            width: 3
            height: parent.height
            color: card.cardData.borderColor !== undefined ? card.cardData.borderColor : "transparent"
        }
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler {
        objectName: "cardTap"
        acceptedButtons: Qt.LeftButton
        onTapped: (point) => { if (!card.onMoreButton(point.position)) card.onCardTap() }
    }
    // keyboard: the right-click menu is the more button's, a tab stop of its own
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            const p = card.mapToItem(null, point.position.x, point.position.y)
            card.showActions(p.x, p.y)
        }
    }

    Column {
        id: body
        x: 12
        y: 10
        width: card.width - 24
        spacing: 6

        Text {
            textFormat: Text.PlainText
            objectName: "cardSummary"
            width: parent.width - 15
            text: card.cardData.shownSummary !== undefined ? card.cardData.shownSummary : ""
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.GrayText)
        }
        Repeater {
            model: card.cardData.extraFields !== undefined ? card.cardData.extraFields : []
            Text {
                textFormat: Text.PlainText
                objectName: "cardExtraField" + index
                required property int index
                required property var modelData
                width: body.width
                text: modelData
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.color(ColorKey.LightGrayText)
            }
        }
        Rectangle {
            id: lozenge
            objectName: "cardEpic"
            readonly property var link: card.cardData.epicLink !== undefined ? card.cardData.epicLink : ({})
            visible: !card.isBacklog && (card.cardData.epicLabel || "").length > 0
            width: Math.min(body.width, epicText.implicitWidth + 12)
            height: epicText.implicitHeight + 6
            radius: 4
            color: link.color !== undefined && link.color !== null ? link.color : Theme.color(ColorKey.AccentColor)
            Text {
                textFormat: Text.PlainText
                id: epicText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, body.width - 12)
                text: card.cardData.epicLabel || ""
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.weight: card.cloud ? 600 : 400
                color: lozenge.link.textColor !== undefined && lozenge.link.textColor !== null ? lozenge.link.textColor : "white"
            }
            function openEpic() {
                const key = lozenge.link.epicKey !== undefined && lozenge.link.epicKey !== null ? String(lozenge.link.epicKey) : ""
                const id = lozenge.link.epicId !== undefined && lozenge.link.epicId !== null ? String(lozenge.link.epicId) : ""
                if (card.actions && key.length > 0)
                    card.actions.openIssue(key, id, card.wide)
            }
            TabStop.onActivated: openEpic()
            TapHandler {
                objectName: "cardEpicTap"
                onTapped: lozenge.openEpic()
            }
        }
        Item {
            width: body.width
            height: 24
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Item {
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    KestronaGlyph {
                        anchors.fill: parent
                        visible: typeIcon.status !== Image.Ready
                        code: 59392
                        color: "white"
                        size: 18
                    }
                    Image {
                        id: typeIcon
                        objectName: "cardTypeIcon"
                        property bool asSvg: (card.cardData.typeUrl || "").toLowerCase().split("?")[0].endsWith(".svg")
                        anchors.fill: parent
                        sourceSize: Qt.size(18, 18)
                        source: (card.cardData.typeUrl || "").length > 0
                                ? SiteImages.source(card.cardData.typeUrl, { circle: false, svg: asSvg, updateUrl: false }) : ""
                        onStatusChanged: if (status === Image.Error && !asSvg) asSvg = true
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "cardKey"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.issueKey
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.color(ColorKey.LightGrayText)
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Image {
                    objectName: "cardPriorityIcon"
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(18, 18)
                    source: (card.cardData.priorityUrl || "").length > 0
                            ? SiteImages.source(card.cardData.priorityUrl, { circle: false, svg: true, updateUrl: false }) : ""
                }
                Item {
                    width: 22
                    height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    KestronaGlyph {
                        anchors.fill: parent
                        visible: avatar.status !== Image.Ready
                        code: 59392
                        color: avatar.status === Image.Error ? Theme.color(ColorKey.PrimaryColor) : "white"
                        size: 22
                    }
                    Image {
                        id: avatar
                        objectName: "cardAvatar"
                        anchors.fill: parent
                        sourceSize: Qt.size(22, 22)
                        source: (card.cardData.avatarUrl || "").length > 0
                                ? SiteImages.source(card.cardData.avatarUrl, { circle: true, cover: true, updateUrl: false }) : ""
                    }
                }
            }
        }
    }

    ToolButton {
        id: moreButton
        objectName: "cardMoreButton"
        width: 28
        height: 28
        x: AppBlocValues.isRightToLeft ? 0 : card.width - width
        y: 0
        contentItem: SvgPicture {
            svg: BoardCardLook.moreVertical
            tint: Theme.color(ColorKey.PrimaryColor)
        }
        onClicked: {
            const p = mapToItem(null, width / 2, height / 2)
            card.showActions(p.x, p.y)
        }
    }
}
