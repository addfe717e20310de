#pragma once

#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QWidget;

// The look the sale screen's pages share. Sizes are in pixels: a booth's touch screen needs
// them the same whatever its DPI, and a window file knows only points.
namespace SatisStili {

void yazi(QWidget *widget, int pixelSize, bool bold = false);
// A total that moves to a page when clicked.
void toplamEtiketi(QPushButton *label);
// Drop-down buttons of choosers and date fields 40 pixels wide, so that a finger finds them.
void genisOk(QWidget *widget);
// A lookup chooser: the first column shows, the others appear in the drop-down list.
void aramaListesi(QComboBox *combo, const QStringList &headers);
void tutarAlani(QDoubleSpinBox *field);

} // namespace SatisStili
