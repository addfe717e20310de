#pragma once

#include "report/ReportRunner.h"
#include "report/ReportTable.h"

#include <QString>

class BiletKartKayitlari;
class MainState;
class ReportOutput;
class ReportTemplate;
class PreparedReport;

// Printing the sale's tickets and cards through the templates of the template folder: the
// datasets "frBilet" and "frKart" over every field of the records, "Yazdır", "Önizle",
// "Tasarla", the card templates of the drop-down menu, and which records are still unprinted.
// A record counts as printed once its pages went to the printer.
class BiletKartBaskisi
{
public:
    // The templates come from the folder "NeskFr3" beside the program.
    BiletKartBaskisi(MainState &state, BiletKartKayitlari &kayitlar, ReportOutput &output);

    // The page list for sayi cards: empty when the second card page is not printed (every page
    // in the template's order), else each card's front followed by its back: 1,4,2,5,3,6.
    static QString KartSayfa(int sayi, const QString &kartFotoYaz);
    QString KartSayfa(int sayi) const;

    // Drops the ticket records that are not printed as tickets (PLU above 1).
    void BiletPluTemizle();
    // True when a ticket or card record is not printed yet.
    bool yazdirilmamisVar() const;

    // "Yazdır": tickets straight to the printer, cards into the preview.
    void Yazdir();
    // "Önizle": tickets and cards into the preview.
    void Onizle();
    // "Tasarla": the designer on the ticket template when the tickets tab is active, else on
    // the card template. Throws NeskError below the authority level.
    void Tasarla(bool biletlerAktif);
    // Cards with the given template, into the preview with the print dialog.
    void KartYazdir(const QString &fr3Name);

    ReportTable frBilet() const;
    ReportTable frKart() const;

private:
    // The template by name, with the connections, the user and the booth of the moment.
    ReportTemplate load(const QString &fileName);
    PreparedReport prepare(const ReportTemplate &report) const;
    PreparedReport kartRaporu(const ReportTemplate &report) const;
    QList<int> kartSayfalari(const PreparedReport &report) const;

    MainState &m_state;
    BiletKartKayitlari &m_kayitlar;
    ReportRunner m_runner;
    ReportOutput &m_output;
};
