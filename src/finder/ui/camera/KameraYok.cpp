#include "finder/ui/camera/Kamera.h"

// Built without Qt Multimedia: there is never a camera.
bool Kamera::kullanilabilir()
{
    return false;
}

std::optional<QImage> Kamera::cek(QWidget *)
{
    return std::nullopt;
}
