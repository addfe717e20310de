#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFOzellestir;
}
class Ozellestir;

// "Kart Özelleştir": the line dialog a click on a basket line's description opens. The
// window only shows and collects the fields; Ozellestir decides and applies them.
class TFOzellestir : public QDialog
{
    Q_OBJECT

public:
    TFOzellestir(Ozellestir &ozellestir, QWidget *parent = nullptr);
    ~TFOzellestir() override;

    // Fills the dialog from the basket line and shows it modally; nothing without the line.
    void goster(int row);
    // The fields as the dialog shows them after filling, without showing it.
    bool doldur(int row);

private:
    void btnTamamClick();

    std::unique_ptr<Ui::TFOzellestir> m_ui;
    Ozellestir &m_ozellestir;
};
