#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFKasiyerBaglan;
}

// Asks for the cashier code and password of the Z report.
class TFKasiyerBaglan : public QDialog
{
    Q_OBJECT

public:
    explicit TFKasiyerBaglan(QWidget *parent = nullptr);
    ~TFKasiyerBaglan() override;

    QString kasiyerKodu() const;
    QString sifre() const;
    // Empties both boxes, so that a password typed for one report is not offered to the next.
    void temizle();

private:
    std::unique_ptr<Ui::TFKasiyerBaglan> m_ui;
};
