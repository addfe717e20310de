#pragma once

#include <QDate>
#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class TFTarihDegistir;
}

// "Tarih Değiştir": the new validity of a ticket, no earlier than a given day (today).
class TFTarihDegistir : public QDialog
{
    Q_OBJECT

public:
    TFTarihDegistir(const QDate &eski, const QDate &enErken, QWidget *parent = nullptr);
    ~TFTarihDegistir() override;

    QDate tarih() const;
    // Shown modally: the date chosen, or nullopt when cancelled.
    static std::optional<QDate> sor(const QDate &eski, const QDate &enErken, QWidget *parent);

private:
    std::unique_ptr<Ui::TFTarihDegistir> m_ui;
    QDate m_bugun;
};
