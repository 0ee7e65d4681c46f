#include "tests/qml/attachment_fixtures.h"

#include <QFile>
#include <QQmlEngine>
#include <QtQml>

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

AttachmentFixtures::AttachmentFixtures()
{
    m_scope.setForm(ScreensEnum::CreateScreen, this);
}

void AttachmentFixtures::install(QQmlEngine *)
{
    static AttachmentFixtures *fixtures = new AttachmentFixtures();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "AttachmentFixtures", fixtures);
}

fields::FieldModelHandle *AttachmentFixtures::field(int count)
{
    auto model = std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s,
                                                                fields::AttachmentFieldSettings{u"Attachment"_s});
    model->setScreensType(ScreensEnum::CreateScreen);
    QList<AttachmentWidget> entries;
    for (int i = 0; i < count; ++i) {
        const QString path = m_dir.path() + u"/file%1.txt"_s.arg(i);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(100 * (i + 1), 'x'));
        entries << AttachmentWidget::forFile(path);
    }
    model->appendEntries(entries);
    auto *handle = new fields::FieldModelHandle(model, this);
    QQmlEngine::setObjectOwnership(handle, QQmlEngine::CppOwnership);
    return handle;
}

void AttachmentFixtures::setUploadState(fields::FieldModelHandle *handle, bool uploading, bool uploaded, bool failed)
{
    auto model = handle ? std::dynamic_pointer_cast<fields::AttachmentFieldModel>(handle->model()) : nullptr;
    if (!model)
        return;
    model->uploading = uploading;
    model->uploaded = uploaded;
    model->uploadFailed = failed;
    handle->refresh();
}

int AttachmentFixtures::entries(fields::FieldModelHandle *handle) const
{
    auto model = handle ? std::dynamic_pointer_cast<fields::AttachmentFieldModel>(handle->model()) : nullptr;
    return model ? int(model->entries().size()) : -1;
}

attachments::AttachmentsScreenModel *AttachmentFixtures::fieldGallery(fields::FieldModelHandle *handle)
{
    auto model = handle ? std::dynamic_pointer_cast<fields::AttachmentFieldModel>(handle->model()) : nullptr;
    auto *gallery = new attachments::AttachmentsScreenModel(this);
    gallery->setFieldMode(model, 0, &m_scope);
    return gallery;
}

attachments::AttachmentsScreenModel *AttachmentFixtures::issueGallery(int count)
{
    QList<responses::issue_parts::Attachment> list;
    for (int i = 0; i < count; ++i) {
        responses::issue_parts::Attachment a;
        a.id = QString::number(40000 + i);
        a.filename = u"log-%1.txt"_s.arg(i);
        a.mimeType = u"text/plain"_s;
        a.size = 1024 * (i + 1);
        a.content = u"http://127.0.0.1:9/secure/attachment/"_s + a.id + u'/' + a.filename;
        list << a;
    }
    auto *gallery = new attachments::AttachmentsScreenModel(this);
    gallery->setIssueMode(list);
    return gallery;
}

QString AttachmentFixtures::pngPath(const QString &name) const
{
    const QString folder = qEnvironmentVariable("ORVANE_PNG_DIR");
    return folder.isEmpty() ? QString() : folder + u'/' + name + u".png"_s;
}

void AttachmentFixtures::updateField(int, fields::FieldModelPtr)
{
    ++m_posts;
    emit postsChanged();
}

void AttachmentFixtures::retryFailedAttachments(fields::FieldModelPtr)
{
    ++m_retries;
    emit postsChanged();
}

} // namespace orvane::test
