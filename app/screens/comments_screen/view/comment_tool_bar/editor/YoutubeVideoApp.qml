import QtQuick
import QtWebEngine

// The YouTube player of a video embed, 16:9, not starting by itself, English
// captions. The page gets no permission, and opens no window or other page.
Item {
    id: root
    property string videoId
    WebEngineView {
        objectName: "youtubePlayer"
        width: parent.width
        height: width * 9 / 16
        url: root.videoId.length ? "https://www.youtube.com/embed/" + root.videoId + "?autoplay=0&cc_load_policy=1&cc_lang_pref=en&controls=1" : "about:blank"
        onFeaturePermissionRequested: (securityOrigin, feature) => grantFeaturePermission(securityOrigin, feature, false)
        onNewWindowRequested: request => {}
        onNavigationRequested: (request) => {
            if (!request.url.toString().startsWith("https://www.youtube.com/embed/"))
                request.action = WebEngineNavigationRequest.IgnoreRequest
        }
    }
}
