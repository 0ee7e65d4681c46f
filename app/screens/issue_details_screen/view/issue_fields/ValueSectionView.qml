import QtQuick
import QtQuick.Controls
import Orvane

// The frame every value section shares: the header (title, spinner or text
// button) and the value drawn from the presenter's map. The files named after
// the section table set `viewName` and nothing else.
Item {
    id: section
    objectName: "valueSection"

    property string viewName
    property var field
    property bool loading: false
    property var issue
    property IssueDetailsScreenBloc detailsBloc: null

    readonly property alias presenter: presenter
    readonly property var m: presenter.model
    readonly property bool shown: m.hidden !== true
    readonly property string fieldId: field && field.id !== undefined && field.id !== null ? String(field.id) : ""

    visible: shown
    implicitHeight: shown ? column.implicitHeight : 0

    ValueSectionPresenter {
        id: presenter
        view: section.viewName
        field: section.field ? section.field : ({})
        issue: section.issue ? section.issue : ({})
        loading: section.loading
        detailsBloc: section.detailsBloc
    }

    Component {
        id: textButton
        Text {
            TabStop.onActivated: presenter.actionTapped()
            objectName: "sectionAction_" + section.fieldId
            text: section.m.action ? section.m.action.text : ""
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.AccentColor)
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            MouseArea {
                objectName: "sectionActionTap_" + section.fieldId
                anchors.fill: parent
                anchors.margins: -6
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.actionTapped()
            }
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        IssueFieldsWidgetHeader {
            width: parent.width
            field: section.field
            isLoading: section.m.busy === true ? true : (section.m.action ? false : undefined)
            txtBtnWidget: section.m.action ? textButton : null
        }

        // Plain text.
        IssueFieldsWidgetBody {
            visible: section.m.layout === "text"
            width: parent.width
            height: visible ? implicitHeight : 0
            text: visible ? section.m.text : ""
            color: section.m.light === true ? Theme.color(ColorKey.LightGrayText) : Theme.color(ColorKey.GrayText)
        }

        // An icon and a name (priority, issue type, project).
        Row {
            objectName: "iconRow_" + section.fieldId
            visible: section.m.layout === "icon"
            height: visible ? 28 : 0
            spacing: 10
            Image {
                id: itemIcon
                width: 26
                height: 26
                anchors.verticalCenter: parent.verticalCenter
                readonly property string url: section.m.icon ? section.m.icon : (section.m.avatar ? section.m.avatar : "")
                // Jira's icons are often SVG: an .svg address is drawn as SVG at once, and any
                // other whose bitmap form fails is tried as SVG once.
                readonly property bool svgAddress: /\.svg(\?|#|$)/i.test(url)
                property bool svgRetry: false
                onUrlChanged: svgRetry = false
                source: !url.length ? ""
                        : (svgAddress || svgRetry) ? SiteImages.source(url, { circle: !section.m.icon, cover: true, svg: true })
                                                   : SiteImages.source(url, { circle: !section.m.icon, cover: true })
                sourceSize: Qt.size(52, 52)
                onStatusChanged: if (status === Image.Error && !svgAddress && !svgRetry) svgRetry = true
            }
            Text {
                TabStop.onActivated: presenter.chipTapped(0)
                TabStop.enabled: section.m.opens === true
                objectName: "iconText_" + section.fieldId
                anchors.verticalCenter: parent.verticalCenter
                text: section.m.text !== undefined ? section.m.text : ""
                textFormat: Text.PlainText
                color: section.m.opens ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 16
                MouseArea {
                    anchors.fill: parent
                    enabled: section.m.opens === true
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: presenter.chipTapped(0)
                }
            }
        }

        // A date chip: a press opens the copy menu.
        DateChipView {
            objectName: "dateChip_" + section.fieldId
            textObjectName: "dateText_" + section.fieldId
            visible: section.m.layout === "date"
            height: visible ? implicitHeight : 0
            text: section.m.layout === "date" ? section.m.text : ""
            onPressedAt: (x, y) => presenter.dateTapped(x, y)
        }

        // Chips of texts.
        Flow {
            objectName: "chips_" + section.fieldId
            visible: section.m.layout === "chips"
            width: parent.width
            spacing: section.m.spacing !== undefined ? section.m.spacing : 8
            Repeater {
                model: section.m.layout === "chips" ? section.m.chips : []
                ChipView {
                    required property var modelData
                    required property int index
                    objectName: "chip_" + section.fieldId + "_" + index
                    maxWidth: column.width
                    title: modelData.title
                    opens: modelData.opens === true
                    onTapped: presenter.chipTapped(index)
                }
            }
        }

        // User chips (users, votes, watches); the empty text when none.
        IssueFieldsWidgetBody {
            objectName: "emptyText_" + section.fieldId
            visible: section.m.layout === "users" && section.m.chips.length === 0 && section.m.emptyText !== undefined
            width: parent.width
            height: visible ? implicitHeight : 0
            text: visible ? section.m.emptyText : ""
        }
        Flow {
            objectName: "users_" + section.fieldId
            visible: section.m.layout === "users" && section.m.chips.length > 0
            width: parent.width
            spacing: section.m.spacing !== undefined ? section.m.spacing : 8
            Repeater {
                model: section.m.layout === "users" ? section.m.chips : []
                UserChip {
                    required property var modelData
                    required property int index
                    objectName: "userChip_" + section.fieldId + "_" + index
                    nameObjectName: "userName_" + section.fieldId + "_" + index
                    tapObjectName: "userChipTap_" + section.fieldId + "_" + index
                    maxWidth: column.width
                    avatarUrl: modelData.avatar
                    displayName: modelData.title
                    subtitle: modelData.subtitle
                    arrow: section.m.arrow === true
                    opens: section.m.userTap === true
                    onTapped: presenter.userTapped()
                }
            }
        }

        // Time tracking: the measures, or "No time tracking".
        IssueFieldsWidgetBody {
            objectName: "noTimeTracking_" + section.fieldId
            visible: section.m.layout === "time" && section.m.measures.length === 0
            width: parent.width
            height: visible ? implicitHeight : 0
            text: visible ? section.m.emptyText : ""
        }
        Repeater {
            model: section.m.layout === "time" ? section.m.measures : []
            Column {
                required property var modelData
                required property int index
                objectName: "measure_" + index
                width: column.width
                spacing: 6
                Text {
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                LinearProgressBar {
                    width: parent.width
                    fillColor: modelData.color
                    value: modelData.fill
                }
            }
        }

        // The status chip: a tap starts the transition chooser.
        Rectangle {
            TabStop.onActivated: presenter.statusTapped()
            objectName: "statusChip"
            visible: section.m.layout === "status"
            width: statusRow.implicitWidth + 20
            height: visible ? 34 : 0
            radius: 6
            color: section.m.status ? section.m.status.background : "transparent"
            Row {
                id: statusRow
                anchors.centerIn: parent
                spacing: 8
                SvgPicture {
                    width: 14
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"/></svg>'
                    tint: section.m.status ? section.m.status.foreground : "black"
                }
                Text {
                    objectName: "statusName"
                    text: section.m.status ? section.m.status.name : ""
                    textFormat: Text.PlainText
                    color: section.m.status ? section.m.status.foreground : "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: "\u25BE"
                    color: section.m.status ? section.m.status.foreground : "black"
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            MouseArea {
                objectName: "statusChipTap"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.statusTapped()
            }
        }

        // An nFeed field: its rendered value inline, or behind "Click to preview".
        Repeater {
            model: section.m.layout === "html" ? section.m.blocks : []
            TextEdit {
                required property string modelData
                width: column.width
                readOnly: true
                selectByMouse: true
                // rich text: the field's HTML after renderedBlocks (pictures only through the site's image provider, no scripts or event attributes)
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 15
                text: modelData
            }
        }
        Text {
            TabStop.onActivated: presenter.previewTapped()
            objectName: "clickToPreview_" + section.fieldId
            visible: section.m.layout === "preview"
            text: L.text("clickToPreview", "Click to preview")
            color: Theme.color(ColorKey.AccentColor)
            font.family: Theme.fontFamily
            font.pixelSize: 14
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.previewTapped()
            }
        }

        Item { width: 1; height: 8 }
    }
}
