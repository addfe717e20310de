#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// What the cashier has chosen on the sale page. The window writes it as controls change; the
// basket reads it when a guest is added, and clearing the basket puts it back.
struct SatisSecimleri
{
    // rgUrunGrup: 1 "Bilet", 2 "Kart", 4 "Diğer".
    int urunGrubu = 1;
    // cbAcente
    std::optional<int> acenteId;
    QString acenteAdi;
    // tsMisafir: 1 domestic, 0 foreign, -1 nothing chosen.
    int misafir = -1;
    // txtKampanya and cbKampanya
    QString kampanyaKodu;
    std::optional<int> kampanyaId;
    QString kampanyaAdi;
    bool kampanyaEnabled = false;
    // cbWebServis: the index of the partner that checks the code first (2 = none).
    int cbWebServis = 2;
    // A code check refused because no origin was chosen; the next origin change runs it.
    bool KampanyaKontrolBekliyor = false;
    // The coupon box tePromoCode of the line dialog.
    QString tePromoCode;
    // cbBiletTipi
    std::optional<int> biletTipiId;
    QString biletTipi;
    QString biletTipiSecenekler;
    // dtPicker (dtTarih copies into it)
    QDateTime ziyaretTarihi;
    // cbKomisyonlu "Komisyonsuz Fiyat"
    bool komisyonsuz = false;
    bool komisyonsuzEnabled = false;
    // gbAdet: shown for authority level 10 and above.
    bool adetKutusu = false;
    int sbAdet = 1;
    int biletAdet = 1;
    bool cbPNR1 = true;
    // seKampanyaMinKisi / seKampanyaMaxKisi: the person limits are in force while shown.
    bool kampanyaLimitleri = false;
    int kampanyaMinKisi = 0;
    int kampanyaMaxKisi = 0;
    // btnYazdir, btnYeni and the page shown (0 sale, 1 tickets, 2 payment).
    bool yazdirEnabled = false;
    bool yeniEnabled = false;
    int sayfa = 0;
};
