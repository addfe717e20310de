#pragma once

#include "finder/FinderList.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QVariantList>
#include <functional>
#include <optional>

class Connection;
class MainState;
class SqlDialect;

// The page "Bilet Toplu Değişiklik": the unused tickets of one seller and product with one
// validity (and optionally one sale date), and three changes on that set — a new validity,
// deletion and a new price. Used, disabled and deleted guest rows and rows of deleted or
// cancelled reservations are never touched. Every change is one transaction.
//
// Money: a sale's payments always equal its totals plus its refunds. The validity and delete
// changes never change money (deletion recounts the rows' guests, their TOTAL stays what was
// sold). A price change moves each sale's difference to its open account (PAYMENTOPEN on its
// operation row), which only an agency's sale has and which never goes below 0: a sale whose
// operation row has no agency, or whose open account cannot take a price cut, keeps its prices
// and is listed to the person.
class TopluDegisiklik
{
public:
    struct Filtre
    {
        qint64 saticiId = 0;
        qint64 urunId = 0;
        QDate skTarihi;
        std::optional<QDate> satisTarihi;
    };

    // The common set of rows, in two pieces so that it serves a SELECT and an UPDATE alike.
    struct SatirKumesi
    {
        QString from;
        QString where;
        QVariantList parameters;
        QString text() const;
    };

    explicit TopluDegisiklik(MainState &state);

    FinderList tBiletToplu;
    // The hidden "Sql" box: the statements are shown (and the set copied) before they run.
    bool sqlGoster = false;
    std::function<void(const QString &)> panoya;

    // The choices of the seller and product boxes: id and name.
    QList<QPair<qint64, QString>> saticilar();
    QList<QPair<qint64, QString>> urunler();

    // "Kullanılmamış Biletleri Bul".
    void Bul(const Filtre &filtre);
    // The changes; each returns the number of rows changed (0 when it did not run).
    int SKTarihiDegistir(const Filtre &filtre, const QDate &yeniTarih);
    int BiletleriSil(const Filtre &filtre);
    int FiyatDegistir(const Filtre &filtre, double fiyat);

    static QString listeKosulu(const Filtre &filtre);
    // klonsuz: only rows never cloned from another reservation (the validity and delete
    // changes).
    static SatirKumesi satirKumesi(const SqlDialect &dialect, const Filtre &filtre, bool klonsuz);
    // The UPDATE over the set; `set` binds its own values before the set's.
    static QString guncelleme(
        const SqlDialect &dialect, const SatirKumesi &kume, const QString &set);
    // A price change's difference on a reservation row's TOTAL and on its sale's open account
    // (bind the difference, the user's id and the row id).
    static QString toplamFarkiSorgusu(const SqlDialect &dialect);
    static QString acikHesapFarkiSorgusu(const SqlDialect &dialect);

private:
    // A price change worked out per sale, amounts in kuruş.
    struct FiyatPlani
    {
        struct Misafir
        {
            qint64 id;
            qint64 eskiFiyat;
        };
        // The guests of the sales that take the change.
        QList<Misafir> misafirler;
        // The difference per reservation row and per sale (operation row).
        QMap<qint64, qint64> satirFarklari;
        QMap<qint64, qint64> satisFarklari;
        // The sales that keep their prices: operation row id and the line that tells why.
        QMap<qint64, QString> reddedilenler;
    };

    static bool tamam(const Filtre &filtre);
    // Count, question, and the change in one transaction; returns the rows changed.
    int degistir(const Filtre &filtre, bool klonsuz, const QString &ipucu, const QString &set,
        const QVariantList &setParameters);
    // With `kilitle` the sales' operation rows are locked before their open accounts are read.
    FiyatPlani fiyatPlani(Connection &db, const SatirKumesi &kume, qint64 yeniFiyat, bool kilitle);
    static QString reddedilenMesaji(const QStringList &satirlar, bool yapildi);
    void sqlleriGoster(const SatirKumesi &kume);
    QList<QPair<qint64, QString>> secenekler(const QString &sql);

    MainState &m_state;
};
