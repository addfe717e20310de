/*
 * Takes a still picture from the default camera in a modal dialog with a live view. The capture
 * session joins the camera, the image capture and the view. A picture that arrives is stored and
 * closes the dialog, while errors are written under the view and leave it open.
 */
#include "finder/ui/camera/Kamera.h"

#include <QCamera>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

using namespace Qt::StringLiterals;

bool Kamera::kullanilabilir()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

std::optional<QImage> Kamera::cek(QWidget *parent)
{
    if (!kullanilabilir())
        return std::nullopt;
    QDialog dialog(parent);
    dialog.setWindowTitle(u"Fotoğraf Çek"_s);
    auto *layout = new QVBoxLayout(&dialog);
    auto *view = new QVideoWidget(&dialog);
    view->setMinimumSize(480, 360);
    layout->addWidget(view);
    auto *durum = new QLabel(&dialog);
    layout->addWidget(durum);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QPushButton *cekButonu = buttons->addButton(u"Çek"_s, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    // Declared after the dialog, these are destroyed before it, and the session goes first, while
    // the camera, capture and view it links still exist.
    QCamera camera(QMediaDevices::defaultVideoInput());
    QImageCapture capture;
    QMediaCaptureSession session;
    session.setCamera(&camera);
    session.setImageCapture(&capture);
    session.setVideoOutput(view);

    std::optional<QImage> resim;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The click only requests a picture; it arrives later through imageCaptured, which is what
    // ends the dialog.
    QObject::connect(cekButonu, &QPushButton::clicked, &capture, [&capture] { capture.capture(); });
    QObject::connect(
        &capture, &QImageCapture::readyForCaptureChanged, cekButonu, &QPushButton::setEnabled);
    QObject::connect(&capture, &QImageCapture::imageCaptured, &dialog,
        [&resim, &dialog](int, const QImage &image) {
            resim = image;
            dialog.accept();
        });
    QObject::connect(&capture, &QImageCapture::errorOccurred, durum,
        [durum](int, QImageCapture::Error, const QString &text) { durum->setText(text); });
    QObject::connect(&camera, &QCamera::errorOccurred, durum,
        [durum](QCamera::Error, const QString &text) { durum->setText(text); });
    // The signal reports changes only, so the button's first state has to be read directly.
    cekButonu->setEnabled(capture.isReadyForCapture());
    camera.start();
    dialog.exec();
    camera.stop();
    // Still empty when the dialog was closed without a picture.
    return resim;
}
