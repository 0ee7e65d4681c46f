import QtQuick
import Orvane

// The toolbar page of a project type: the page CommentToolbarManager picks,
// given what every page takes, with its signals passed on.
Loader {
    id: root
    objectName: "commentToolbar"

    property RichTextController controller
    property var document
    property FieldModelHandle fieldData: null
    property FieldFormScope formScope: null
    property bool fieldOnTransition: false
    property bool fieldInternal: false
    property string issueKey: ""
    property var visibilityValue
    property bool isEdit: false
    // A project type key ("service_desk", "software", …); absent: "description".
    property var projectType
    // A composer that posts comments never takes the description page, which
    // cannot send.
    property bool sends: false
    readonly property int option: sends ? CommentToolbarManager.composerOptionFor(projectType)
                                        : CommentToolbarManager.optionFor(projectType)

    signal sendData(string text, string visibility, bool isServiceDesk, bool replyToCustomer)
    signal visibilityChanged(string value)
    signal cancelled()
    signal replyToCustomerChanged(bool replyToCustomer)

    function focusEditor() { if (item) item.focusEditor() }

    // The editor view takes its controller while it is made, so the page
    // gets it as an initial property.
    function loadPage() {
        setSource(CommentToolbarManager.getToolbar(option), {
            controller: root.controller, fieldData: root.fieldData, formScope: root.formScope,
            fieldOnTransition: root.fieldOnTransition, fieldInternal: root.fieldInternal,
            issueKey: root.issueKey, visibilityValue: root.visibilityValue, isEdit: root.isEdit })
    }
    Component.onCompleted: loadPage()
    onOptionChanged: loadPage()
    onLoaded: {
        item.controller = Qt.binding(() => root.controller)
        item.fieldData = Qt.binding(() => root.fieldData)
        item.formScope = Qt.binding(() => root.formScope)
        item.fieldOnTransition = Qt.binding(() => root.fieldOnTransition)
        item.fieldInternal = Qt.binding(() => root.fieldInternal)
        item.issueKey = Qt.binding(() => root.issueKey)
        item.visibilityValue = Qt.binding(() => root.visibilityValue)
        item.isEdit = Qt.binding(() => root.isEdit)
        if (root.document !== undefined && root.document !== null && root.controller)
            root.controller.setDeltaJson(root.document)
    }
    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onSendData(text, visibility, isServiceDesk, replyToCustomer) { root.sendData(text, visibility, isServiceDesk, replyToCustomer) }
        function onVisibilityChanged(value) { root.visibilityChanged(value) }
        function onCancelled() { root.cancelled() }
        function onReplyToCustomerChanged(value) { root.replyToCustomerChanged(value) }
    }
}
