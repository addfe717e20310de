#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class MainState;

// One expense slip of PORTAL_EXPENSERECEIPT.
struct GiderPusulasiKaydi
{
    int ID = 0;
    QString EXPLANATION;
    QVariant RESID; // 64-bit, NULL when the PNR names no sale
    QString PNR;
    QString NAME;
    QString SURNAME;
    QString VATNO;
    QString ADDRESS;
    QDate DATE;
    double AMOUNT = 0;
    QString CURRENCY = QStringLiteral("TRY");
    double VATPERCENT = 20;
    QDateTime CREATION_DATE;
    int CREATORID = 0;
    int BOOTHID = 0;
};

// The withholding of a slip, in kuruş: the deduction is rounded to the kuruş once and the
// payment is what remains of the amount, so the two always add up to the amount.
struct Kesinti
{
    qint64 CUTAMOUNT = 0;
    qint64 PAIDAMOUNT = 0;
};
Kesinti KesintiHesapla(double amount, double vatPercent);

// "Gider Pusulası": today's slips of the logged-in user and the entry of a new one.
class GiderPusulasi
{
public:
    explicit GiderPusulasi(MainState &state);

    // Reopens today's slips of this user ("Gider Pusulası Kayıtları").
    void ac();
    const QList<GiderPusulasiKaydi> &liste() const { return m_liste; }

    // "Y&eni Kayıt": a new slip with its defaults (today, 0 TRY at 20 %, this user and booth).
    GiderPusulasiKaydi yeniKayit() const;
    // "Kay&det": checks the slip and inserts it; a refusal is shown and false returned.
    // Database errors propagate and leave nothing written. The list is reopened after a save.
    bool Kaydet(GiderPusulasiKaydi &slip);

private:
    MainState &m_state;
    QList<GiderPusulasiKaydi> m_liste;
};
