#pragma once

#include <QImage>
#include <optional>

class QWidget;

// The camera of the detail page's "Fotoğraf Çek". Built with Qt Multimedia when the build
// found it; without it, or without a camera, the page offers an image file instead.
namespace Kamera {
// A camera can be used now.
bool kullanilabilir();
// Shows the camera's picture in a dialog; the picture taken, or nullopt when cancelled.
std::optional<QImage> cek(QWidget *parent);
} // namespace Kamera
