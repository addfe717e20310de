#pragma once

#include "finder/FinderList.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariantList>
#include <functional>
#include <optional>

class MainState;
class SqlDialect;

// The page "Bilet Toplu Değişiklik": the unused tickets of one seller and product with one
// validity (and optionally one sale date), and three changes on that set — a new validity,
// deletion and a new price. Used, disabled and deleted guest rows and rows of deleted or
// cancelled reservations are never touched. Every change is one transaction that also keeps
// the reservation rows' counts and TOTAL equal to what their live guests add up to.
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

private:
    static bool tamam(const Filtre &filtre);
    // Count, question, and the change in one transaction; returns the rows changed.
    int degistir(const Filtre &filtre, bool klonsuz, const QString &ipucu, const QString &set,
        const QVariantList &setParameters, bool fiyat);
    void sqlleriGoster(const SatirKumesi &kume);
    QList<QPair<qint64, QString>> secenekler(const QString &sql);

    MainState &m_state;
};
