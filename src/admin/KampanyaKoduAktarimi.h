#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Connection;
class Prompt;

// A campaign the single-use codes can be added to.
struct KampanyaSecenegi
{
    int id = 0;
    QString name;
    QString code;
};

// "Txt Dosyadan Ekle": single-use campaign codes from a text file, one code a line, into
// PACKAGETOUR_CAMPAIGN_CODE, where the sale's campaign check finds them by their exact text.
//
// A file is stored in one transaction: the lines that are refused (empty, too long, a code
// already present, or refused by the database) are reported line by line and skipped, the
// others are stored together at the end; a cancel or a lost connection stores nothing.
// Codes are trimmed, since on PostgreSQL a trailing blank would never match what a cashier
// types. The file may be UTF-8 (with or without mark), UTF-16 or Windows-1254, with Windows,
// Unix or old Mac line ends.
class KampanyaKoduAktarimi
{
public:
    // The code column's width; a longer code is refused, never cut.
    static constexpr int KodUzunlugu = 50;
    // A code file of a campaign is a few megabytes at most; anything far larger is not one.
    static constexpr qint64 AzamiDosyaBoyu = 64 * 1024 * 1024;
    // Lines checked and written by one statement each.
    static constexpr int ParcaBoyu = 200;

    enum class Durum {
        Eklendi,
        BosSatir,
        CokUzun,
        ZatenVar, // in the database, or on an earlier line of the file
        Reddedildi, // the database refused the row
    };

    struct Satir
    {
        int no = 0; // line number in the file, from 1
        QString kod; // trimmed
        Durum durum = Durum::Eklendi;
        QString hata; // what refused it, for ZatenVar and Reddedildi
    };

    struct Rapor
    {
        QList<Satir> satirlar;
        int eklenen = 0;
        bool iptal = false;
    };

    // Called after every part of the file with the report so far and the number of lines;
    // false cancels the import.
    using Ilerleme = std::function<bool(const Rapor &rapor, int satirSayisi)>;

    KampanyaKoduAktarimi(Connection &db, Prompt &prompt, int portalId);

    // The portal's campaigns that are not deleted, by name.
    QList<KampanyaSecenegi> Kampanya();

    // The whole action: the question, the file choice, the import and its summary. nullopt
    // when the person gave up, no campaign is chosen (campaignId 0) or the file was refused.
    std::optional<Rapor> TxtDosyadanEkle(int campaignId, const Ilerleme &ilerleme = {});

    // The lines of a code file; a line end at the very end adds no line. Throws NeskError
    // when the bytes are not text.
    static QStringList satirlar(const QByteArray &bytes);

    // Stores the lines as codes of the campaign. Database errors other than a refused row
    // propagate, with nothing stored.
    Rapor aktar(int campaignId, const QStringList &lines, const Ilerleme &ilerleme = {});

    // One line of the list under the button.
    static QString satirMetni(const Satir &satir);
    // What the person reads when the import ended.
    static QString ozet(const Rapor &rapor);

    static const QString VazgecSorusu;

private:
    // Marks the candidates whose code is stored already.
    void kayitlilariIsaretle(QList<Satir> &satirlar, QList<int> &adaylar);
    // Inserts the candidates, all in one statement; when the database refuses that, one by one
    // so that only the refused rows stay out.
    int ekle(int campaignId, QList<Satir> &satirlar, const QList<int> &adaylar);
    QString insertSql(int rows) const;

    Connection &m_db;
    Prompt &m_prompt;
    int m_portalId;
};
