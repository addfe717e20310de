#pragma once

#include "data/NeskError.h"
#include "sale/KampanyaOrtagi.h"

#include <QStringList>

// Stands in for the partner services only to record what the sale hands them: each call is
// written as name(arguments) and answered from the fields below.
class KayitliOrtak : public KampanyaOrtagi
{
public:
    QStringList cagrilar;
    QString sipKontrolCevabi = QStringLiteral("1");
    int telekomCevabi = 16;
    QString milCevabi;
    // The call of this name fails with hataMetni.
    QString hataVeren;
    QString hataMetni;

    void setKod(const QString &code) override { kaydet(QStringLiteral("setKod"), {code}); }
    void SessionAl() override { kaydet(QStringLiteral("SessionAl"), {}); }
    QString SipKontrol2(const QString &code) override
    {
        kaydet(QStringLiteral("SipKontrol2"), {code});
        return sipKontrolCevabi;
    }
    QString SipTamamla(const QString &code) override
    {
        kaydet(QStringLiteral("SipTamamla"), {code});
        return QStringLiteral("1");
    }
    int TelekomTamamla(
        const QString &gsm, const QString &sifre, const QString &confirmSale) override
    {
        kaydet(QStringLiteral("TelekomTamamla"), {gsm, sifre, confirmSale});
        return telekomCevabi;
    }
    QString milKodu(const QString &code) override
    {
        kaydet(QStringLiteral("milKodu"), {code});
        return milCevabi;
    }

private:
    void kaydet(const QString &ad, const QStringList &argumanlar)
    {
        cagrilar << ad + u'(' + argumanlar.join(u',') + u')';
        if (ad == hataVeren)
            throw NeskError(hataMetni);
    }
};
