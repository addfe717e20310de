#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The invoice details of a sale (TFatura): who the invoice is for and which electronic
// document the invoicing side is to make. The completion copies them into every basket
// profile of the sale.
struct TFaturaKaydi
{
    QString ADI;
    QString SOYADI;
    QString TELEFON;
    QString ADRES1;
    QString ADRES2;
    QString IL;
    QString ILCE;
    QString TCKIMLIK;
    QString EMAIL;
    QString VERGIDAIRESI;
    QString VERGINO;
    QString FIRMAUNVANI;
    QString FAKS;
    // 0 institution ("Kurum"), 1 private person ("Şahıs").
    int KISITIPI = 0;
    // 2 "E-Fatura", 3 "E-Arşiv".
    int FATURATIPI = 3;

    bool operator==(const TFaturaKaydi &) const = default;

    // The BASKET_PROFILE columns the details fill, by column name, in a fixed order. ILCE and
    // FAKS have no column.
    QList<QPair<QString, QVariant>> sepetProfiliAlanlari() const;
};
