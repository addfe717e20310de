#pragma once

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The register behind the service: cashier login, one receipt at a time, payments, X and Z
// reports, with the rules a fiscal register enforces. Amounts are kept in kuruş, as a
// register's fiscal memory keeps them. Every closed or cancelled receipt and every report is
// one JSON line of the journal; the journal is read back at start, so the Z numbering and the
// open day survive a restart.
class SimulatedRegister
{
public:
    // Result codes of the answers; 0 is success.
    enum Kod {
        Tamam = 0,
        BilinmeyenIslem = 1,
        HataliParametre = 2,
        TerminalUyusmuyor = 3,
        BaglanYapilmadi = 4,
        KasiyerYok = 10,
        KasiyerHatali = 11,
        AcikFisVar = 20,
        FisYok = 21,
        GecersizTutar = 22,
        OdemeBasladi = 23,
        GecersizOdemeTipi = 24,
        OdemeKalaniAsiyor = 25,
        OdemeYetersiz = 26,
        FisBos = 27,
        FisBaskaBaglantida = 28,
        MaliHafizaDolu = 30,
    };

    struct Answer
    {
        int kod = Tamam;
        bool basarili = true;
        QString mesaj;
        // Fields of the answer beside the three (DurumKontrol's state).
        QJsonObject ek;
    };

    SimulatedRegister(
        const QString &journalPath, const QHash<int, QString> &cashiers, const QString &terminalNo);

    // Reads the journal written so far and opens it for appending; false with the reason
    // when it cannot be read or written.
    bool openJournal(QString *error);

    // One request of the connection `connection`.
    Answer handle(int connection, const QString &op, const QJsonObject &args);
    // The connection is gone: a receipt it left open is cancelled, as the register would
    // void a receipt whose terminal went away.
    void connectionClosed(int connection);

    bool receiptOpen() const { return m_fis.has_value(); }
    // The open receipt is voided as a register voids one it could not print.
    void voidOpenReceipt(const QString &neden);

private:
    struct Satir
    {
        int plu;
        float adet;
        float fiyat;
        qint64 tutar;
    };
    struct Odeme
    {
        int tip;
        qint64 tutar;
    };
    struct Fis
    {
        int sahibi;
        QString terminal;
        int fisNo;
        int kasiyer;
        QDateTime baslangic;
        QList<Satir> satirlar;
        QList<Odeme> odemeler;
        qint64 toplam = 0;
        qint64 odenen = 0;
    };
    struct Gun
    {
        int fisSayisi = 0;
        int iptalSayisi = 0;
        qint64 toplam = 0;
        qint64 odemeler[3] = {0, 0, 0};
        qint64 paraUstu = 0;
    };

    Answer baglan(int connection, const QJsonObject &args);
    Answer kasiyerGiris(const QJsonObject &args);
    Answer durumKontrol() const;
    Answer fisBaslat(int connection);
    Answer satisYap(int connection, const QJsonObject &args);
    Answer odeme(int connection, const QJsonObject &args);
    Answer fisiKapat(int connection);
    Answer fisiIptalEt(int connection, const QString &neden);
    Answer rapor(int connection, const QString &tur);
    Answer eBelge(int connection, const QJsonObject &args);

    std::optional<Answer> fisKontrol(int connection) const;
    static QJsonArray satirlarJson(const Fis &fis);
    QJsonObject gunOzeti() const;
    void journal(const QJsonObject &entry);
    // Takes one journal line into the register's state; the reason when the line holds a
    // value no register could have written (a total above the limit, a Z number out of range).
    std::optional<QString> replay(const QJsonObject &entry);

    QString m_journalPath;
    QFile m_journal;
    QHash<int, QString> m_cashiers;
    QString m_terminalNo;
    // The connections that sent Baglan, with the terminal number they gave.
    QHash<int, QString> m_baglananlar;
    std::optional<int> m_kasiyer;
    std::optional<Fis> m_fis;
    int m_sonZ = 0;
    int m_sonFisNo = 0;
    Gun m_gun;
};
