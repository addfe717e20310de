#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TFKartOkut;
}

// "Yeni Kart Okut": one box for the new card number, typed or read with the ellipsis button
// from the card reader the creator passes in.
class TFKartOkut : public QDialog
{
    Q_OBJECT

public:
    TFKartOkut(std::function<QString()> okuyucu, QWidget *parent = nullptr);
    ~TFKartOkut() override;

    QString kartNo() const;
    // Created for one use, shown modally and released: the number, or nullopt when cancelled.
    static std::optional<QString> oku(const std::function<QString()> &okuyucu, QWidget *parent);

private:
    void kartOku();

    std::unique_ptr<Ui::TFKartOkut> m_ui;
    std::function<QString()> m_okuyucu;
};
