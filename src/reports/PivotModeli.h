#pragma once

#include "reports/PivotYerlesimi.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class RecordSet;

// The aggregating model of an analysis. It is fed the records grouped by the database, one
// group at a time (from a forward-only record set), and keeps only the sums of the measures
// per combination of the grouping fields of its layout, never the records. A new layout whose grouping fields are among those it was
// fed with is regrouped from these sums; any other needs the records again (ihtiyacVar()).
//
// The rows are a tree over the row fields: a row of level n stands for the first n + 1 row
// values and holds their totals; it can be expanded to its next level. The columns are the
// combinations of the column-field values, then the total, each once per data field. The last
// row is the grand total.
class PivotModeli
{
public:
    struct Satir
    {
        int duzey = 0;
        QStringList yol; // the shown values from the outermost row field down
        bool acilabilir = false;
        bool acik = false;
        bool genelToplam = false;
    };

    static inline const QString BosDeger = QStringLiteral("(Boş)");
    static inline const QString ToplamBasligi = QStringLiteral("Toplam");
    static inline const QString GenelToplamBasligi = QStringLiteral("Genel Toplam");

    // alanlar: the fields of the records in their order; olculer: the fields that are summed.
    PivotModeli(const QStringList &alanlar, const QStringList &olculer);

    const QStringList &alanlar() const { return m_alanlar; }
    const QStringList &olculer() const { return m_olculer; }
    const PivotYerlesimi &yerlesim() const { return m_yerlesim; }

    // Forgets the sums and prepares to be fed under that layout.
    void basla(const PivotYerlesimi &yerlesim);
    // Adds the set's current record, one group: the values of the layout's grouping fields
    // (yerlesim().gruplayanlar(), in that order), then the sums of olculer() in their order.
    void ekle(const RecordSet &set);
    // Builds the rows and columns from the sums.
    void bitir();

    // Whether the records must be read again for that layout.
    bool ihtiyacVar(const PivotYerlesimi &yerlesim) const;
    // Takes a layout whose grouping fields were fed (see ihtiyacVar) and regroups.
    void yerlesimiUygula(const PivotYerlesimi &yerlesim);

    int satirSayisi() const { return int(m_satirlar.size()); }
    const Satir &satir(int row) const { return m_satirlar.at(row); }
    // Columns of values: (column combinations + total) x data fields.
    int degerSutunu() const
    {
        return int(m_sutunAnahtarlari.size() + 1) * int(m_yerlesim.veriler.size());
    }
    // "Kurumsal | Adet", "Toplam | Tutar".
    QString sutunBasligi(int column) const;
    QString sutunVerisi(int column) const;
    double deger(int row, int column) const;

    void ac(int row);
    void kapat(int row);
    // Expands every row down to that level (0: only the outermost values shown).
    void duzeyeKadarAc(int level);
    void hepsiniAc() { duzeyeKadarAc(int(m_yerlesim.satirlar.size())); }

    // The distinct shown values of a field the model groups by, sorted.
    QStringList degerler(const QString &field) const;
    // Number of value combinations kept (for the benchmark's report).
    int hucreSayisi() const { return int(m_hucreler.size()); }

private:
    using Anahtar = QList<int>;
    using Toplamlar = QList<double>;
    struct Sozluk
    {
        QHash<QString, int> kimlik;
        QStringList metinler;
        QList<QVariant> degerler;
    };

    int degerKimligi(int grainIndex, const QVariant &value);
    void grupla();
    void satirlariKur();
    void altlari(const QStringList &yol, int level, const Anahtar &prefix);
    QList<int> sirali(int grainIndex, const QSet<int> &ids) const;

    QStringList m_alanlar;
    QStringList m_olculer;
    PivotYerlesimi m_yerlesim;

    // The grouping fields the model was fed with and the sums per combination of their values.
    QStringList m_tane;
    QList<Sozluk> m_sozluk; // per grain field
    QHash<Anahtar, Toplamlar> m_hucreler;

    // Grouped under the current layout.
    QHash<Anahtar, QHash<Anahtar, Toplamlar>> m_gruplar; // row prefix -> column key -> sums
    QHash<Anahtar, QSet<int>> m_cocuklar; // row prefix -> next row values
    QList<Anahtar> m_sutunAnahtarlari;
    QList<Satir> m_satirlar;
    QList<Anahtar> m_satirAnahtarlari;
    QSet<QStringList> m_acik;
};
