#pragma once
#include <QList>
#include <QString>
// The partner services the sale's code check and its redemption after the commit talk to.
class KampanyaOrtagi
{
public:
    virtual ~KampanyaOrtagi() = default;
    // The deal site: teCode, login, check against both deals, redemption.
    virtual void setKod(const QString &code) = 0;
    virtual void SessionAl() = 0;
    virtual QString SipKontrol2(const QString &code) = 0;
    virtual QString SipTamamla(const QString &code) = 0;
    // The park campaigns the deal site's codes are registered under (first deal, second deal).
    virtual QList<int> firsatKampanyalari() const = 0;
    // The mobile operator; confirmSale "1" checks, "2" confirms the use.
    virtual int TelekomTamamla(const QString &gsm, const QString &sifre, const QString &confirmSale)
        = 0;
    // The airline-miles request; returns the text to show.
    virtual QString milKodu(const QString &code) = 0;
};
