#pragma once

#include <QString>
#include <optional>

// The payment page: amounts as entered, the cash currency, the instalment choice and the texts
// of the total labels. Amounts in lira except txtCurrNakit and txtParaUstu, which are in the
// cash currency.
struct OdemeDurumu
{
    // cbDovizKodu; empty stands for no choice.
    QString dovizKodu = QStringLiteral("TRY");
    double txtCurrNakit = 0;
    double txtNakit = 0;
    double txtKKarti = 0;
    double txtDiger = 0;
    double txtParaUstu = 0;
    bool kKartiEnabled = true;
    // gbTaksit / cbTaksitSayisi: 0 or 2 to 12; nullopt when nothing is chosen.
    bool taksitEnabled = false;
    std::optional<int> taksitSayisi;
    QString lblToplam;
    QString lblTotal;
    QString lblTotal2;
    QString lblDovizToplam;
    bool dovizToplamVisible = false;
    QString lblParaUstuDoviz;
};
