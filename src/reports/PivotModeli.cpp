/*
 * Turns fed records into a pivot of sums. A feed runs basla, then ekle per record, then bitir;
 * ekle replaces the grouping values by ids from per-field dictionaries and adds up the measures
 * under that list of ids. grupla folds these cells into totals per row prefix and column key, and
 * satirlariKur flattens the expanded part of the row tree into the visible rows. Expanding or
 * collapsing repeats just that last step; a new layout over fed fields repeats the folding too.
 */
#include "reports/PivotModeli.h"

#include "data/RecordSet.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The text returned here is a value's identity: degerKimligi looks values up by it, and filters
// and expanded paths store it. Changing a format therefore also changes which values merge.
QString gosterim(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return PivotModeli::BosDeger;
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(u"dd.MM.yyyy"_s)
                                        : dt.toString(u"dd.MM.yyyy HH:mm"_s);
    }
    default:
        return value.toString();
    }
}

void topla(QList<double> &into, const QList<double> &values)
{
    if (into.isEmpty())
        into.resize(values.size());
    for (int i = 0; i < values.size(); ++i)
        into[i] += values.at(i);
}

// Dictionary ids start at 0, so this key cannot collide with a real column combination.
const QList<int> ToplamSutunu {-1};

} // namespace

PivotModeli::PivotModeli(const QStringList &alanlar, const QStringList &olculer)
    : m_alanlar(alanlar)
    , m_olculer(olculer)
{
}

// Cell keys are ids of the current dictionaries, so both are dropped together. m_acik is kept: a
// path that turns up again after the new feed is still expanded.
void PivotModeli::basla(const PivotYerlesimi &yerlesim)
{
    m_yerlesim = yerlesim;
    m_tane = yerlesim.gruplayanlar();
    m_sozluk = QList<Sozluk>(m_tane.size());
    m_hucreler.clear();
    m_gruplar.clear();
    m_cocuklar.clear();
    m_sutunAnahtarlari.clear();
    m_satirlar.clear();
    m_satirAnahtarlari.clear();
}

// The id is the position in metinler and degerler, so both lists must grow together and keep their
// order. The first value seen for a text represents it when sirali sorts.
int PivotModeli::degerKimligi(int grainIndex, const QVariant &value)
{
    Sozluk &sozluk = m_sozluk[grainIndex];
    const QString text = gosterim(value);
    const auto found = sozluk.kimlik.constFind(text);
    if (found != sozluk.kimlik.cend())
        return *found;
    const int id = int(sozluk.metinler.size());
    sozluk.kimlik.insert(text, id);
    sozluk.metinler << text;
    sozluk.degerler << value;
    return id;
}

// Sums the measures of m_olculer, including those the layout does not show, so a later layout can
// pick other data fields without a new feed.
void PivotModeli::ekle(const RecordSet &set)
{
    const int grainCount = int(m_tane.size());
    Anahtar key(grainCount);
    for (int i = 0; i < grainCount; ++i)
        key[i] = degerKimligi(i, set.value(i));
    // Groups whose values show alike (date-times within one minute) share a cell.
    Toplamlar &sums = m_hucreler[key];
    if (sums.isEmpty())
        sums.resize(m_olculer.size());
    for (int i = 0; i < m_olculer.size(); ++i)
        sums[i] += set.value(grainCount + i).toDouble();
}

void PivotModeli::bitir()
{
    grupla();
}

// Order and surplus do not matter: a feed by A, B and C also serves a layout with just C and A,
// because grupla sums over B.
bool PivotModeli::ihtiyacVar(const PivotYerlesimi &yerlesim) const
{
    for (const QString &field : yerlesim.gruplayanlar()) {
        if (!m_tane.contains(field))
            return true;
    }
    return false;
}

void PivotModeli::yerlesimiUygula(const PivotYerlesimi &yerlesim)
{
    m_yerlesim = yerlesim;
    grupla();
}

QList<int> PivotModeli::sirali(int grainIndex, const QSet<int> &ids) const
{
    QList<int> list(ids.begin(), ids.end());
    const Sozluk &sozluk = m_sozluk.at(grainIndex);
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(list.begin(), list.end(), [&](int a, int b) {
        const QVariant &va = sozluk.degerler.at(a);
        const QVariant &vb = sozluk.degerler.at(b);
        // Empty values last; values of one kind in their own order, texts as the locale sorts.
        if (va.isNull() != vb.isNull())
            return vb.isNull();
        // Strings skip the typed comparison to reach the collator, whose numeric mode puts "Kat 2"
        // before "Kat 10".
        if (va.metaType() == vb.metaType() && va.metaType().id() != QMetaType::QString) {
            const QPartialOrdering order = QVariant::compare(va, vb);
            if (order != QPartialOrdering::Unordered)
                return order == QPartialOrdering::Less;
        }
        return collator.compare(sozluk.metinler.at(a), sozluk.metinler.at(b)) < 0;
    });
    return list;
}

void PivotModeli::grupla()
{
    m_gruplar.clear();
    m_cocuklar.clear();
    QList<int> rowAt, columnAt, filterAt;
    for (const QString &field : m_yerlesim.satirlar)
        rowAt << int(m_tane.indexOf(field));
    for (const QString &field : m_yerlesim.sutunlar)
        columnAt << int(m_tane.indexOf(field));
    // Filter values left out, as ids of the fields' dictionaries.
    QList<QPair<int, QSet<int>>> excluded;
    for (const QString &field : m_yerlesim.filtreler) {
        const int at = int(m_tane.indexOf(field));
        QSet<int> ids;
        for (const QString &text : m_yerlesim.disarida.value(field)) {
            // A left-out text that was not fed has no id and excludes nothing.
            const auto found = m_sozluk.at(at).kimlik.constFind(text);
            if (found != m_sozluk.at(at).kimlik.cend())
                ids.insert(*found);
        }
        if (!ids.isEmpty())
            excluded.append({at, ids});
    }

    // The measures of the layout's data fields, in its order.
    QList<int> measureAt;
    // With measures Adet and Tutar and a layout showing just Tutar, this holds {1}, so the sums
    // built below have one entry.
    for (const QString &field : m_yerlesim.veriler)
        measureAt << int(m_olculer.indexOf(field));

    QSet<Anahtar> columns;
    for (auto cell = m_hucreler.cbegin(); cell != m_hucreler.cend(); ++cell) {
        const Anahtar &key = cell.key();
        const bool left = std::any_of(excluded.cbegin(), excluded.cend(),
            [&key](const auto &filter) { return filter.second.contains(key.at(filter.first)); });
        if (left)
            continue;
        Toplamlar sums(measureAt.size());
        for (int i = 0; i < measureAt.size(); ++i)
            sums[i] = cell.value().at(measureAt.at(i));
        Anahtar column;
        for (int at : columnAt)
            column << key.at(at);
        columns.insert(column);
        Anahtar prefix;
        // Adds the cell to its own row and to its ancestors: row ids 4 and 7 reach the prefixes
        // {}, {4} and {4, 7}, while m_cocuklar learns 4 under {} and 7 under {4}. The empty prefix
        // collects the grand total.
        for (int level = 0; level <= rowAt.size(); ++level) {
            QHash<Anahtar, Toplamlar> &group = m_gruplar[prefix];
            if (!column.isEmpty())
                topla(group[column], sums);
            topla(group[ToplamSutunu], sums);
            if (level < rowAt.size()) {
                const int value = key.at(rowAt.at(level));
                m_cocuklar[prefix].insert(value);
                prefix << value;
            }
        }
    }

    // Columns ordered by their fields' values, outermost first.
    m_sutunAnahtarlari = QList<Anahtar>(columns.begin(), columns.end());
    // A layout without column fields inserted one empty key, which would otherwise show as a
    // column beside the total.
    m_sutunAnahtarlari.removeAll(Anahtar());
    QList<QHash<int, int>> rank;
    for (int at : columnAt) {
        QSet<int> ids;
        for (const Anahtar &column : m_sutunAnahtarlari)
            ids.insert(column.at(rank.size()));
        QHash<int, int> order;
        const QList<int> sorted = sirali(at, ids);
        for (int i = 0; i < sorted.size(); ++i)
            order.insert(sorted.at(i), i);
        rank << order;
    }
    // Ids follow the order of arrival, hence the ranks: if 2025 was fed first (id 0) and 2024 next
    // (id 1), their ranks are 1 and 0, and 2024 comes first.
    std::sort(m_sutunAnahtarlari.begin(), m_sutunAnahtarlari.end(),
        [&rank](const Anahtar &a, const Anahtar &b) {
            for (int i = 0; i < a.size(); ++i) {
                if (a.at(i) != b.at(i))
                    return rank.at(i).value(a.at(i)) < rank.at(i).value(b.at(i));
            }
            return false;
        });
    satirlariKur();
}

// m_satirlar and m_satirAnahtarlari must stay parallel, since deger finds a row's sums through its
// key. altlari reads the row field at its level, so it cannot be called without row fields.
void PivotModeli::satirlariKur()
{
    m_satirlar.clear();
    m_satirAnahtarlari.clear();
    if (!m_yerlesim.satirlar.isEmpty())
        altlari({}, 0, {});
    Satir total;
    total.yol = QStringList {GenelToplamBasligi};
    total.genelToplam = true;
    m_satirlar << total;
    m_satirAnahtarlari << Anahtar();
}

// Appends the children of prefix depth first, so an open row is directly followed by its
// descendants. Rows of the last field are not expandable, which ends the recursion.
void PivotModeli::altlari(const QStringList &yol, int level, const Anahtar &prefix)
{
    const int at = int(m_tane.indexOf(m_yerlesim.satirlar.at(level)));
    for (int id : sirali(at, m_cocuklar.value(prefix))) {
        Satir row;
        row.duzey = level;
        row.yol = yol;
        row.yol << m_sozluk.at(at).metinler.at(id);
        row.acilabilir = level + 1 < m_yerlesim.satirlar.size();
        row.acik = row.acilabilir && m_acik.contains(row.yol);
        Anahtar key = prefix;
        key << id;
        m_satirlar << row;
        m_satirAnahtarlari << key;
        if (row.acik)
            altlari(row.yol, level + 1, key);
    }
}

// With 2 data fields and 3 combinations, column 5 is the second field of the third combination,
// and columns 6 and 7 are the total. Without data fields degerSutunu is 0 and no column number is
// valid.
QString PivotModeli::sutunBasligi(int column) const
{
    const int perColumn = int(m_yerlesim.veriler.size());
    const int group = column / perColumn;
    QString caption = ToplamBasligi;
    if (group < m_sutunAnahtarlari.size()) {
        QStringList parts;
        for (int i = 0; i < m_yerlesim.sutunlar.size(); ++i) {
            const int at = int(m_tane.indexOf(m_yerlesim.sutunlar.at(i)));
            parts << m_sozluk.at(at).metinler.at(m_sutunAnahtarlari.at(group).at(i));
        }
        caption = parts.join(u" / "_s);
    }
    return caption + u" | "_s + m_yerlesim.veriler.at(column % perColumn);
}

QString PivotModeli::sutunVerisi(int column) const
{
    return m_yerlesim.veriler.at(column % int(m_yerlesim.veriler.size()));
}

double PivotModeli::deger(int row, int column) const
{
    const int perColumn = int(m_yerlesim.veriler.size());
    const int group = column / perColumn;
    const Anahtar &columnKey
        = group < m_sutunAnahtarlari.size() ? m_sutunAnahtarlari.at(group) : ToplamSutunu;
    // A combination without cells under this row is absent from the hash and reads as 0.
    const Toplamlar sums = m_gruplar.value(m_satirAnahtarlari.at(row)).value(columnKey);
    return sums.isEmpty() ? 0 : sums.at(column % perColumn);
}

void PivotModeli::ac(int row)
{
    if (!m_satirlar.at(row).acilabilir)
        return;
    m_acik.insert(m_satirlar.at(row).yol);
    satirlariKur();
}

// Removes just this row's path; expanded rows beneath it stay in m_acik and reappear expanded when
// it is reopened. As in ac, the rebuild makes earlier row numbers and Satir references stale.
void PivotModeli::kapat(int row)
{
    m_acik.remove(m_satirlar.at(row).yol);
    satirlariKur();
}

void PivotModeli::duzeyeKadarAc(int level)
{
    m_acik.clear();
    // Expanding is by path; the paths come from the tree as it unfolds level by level.
    for (int depth = 0; depth < level; ++depth) {
        bool added = false;
        // Rows of the next depth appear only once this depth is open, so the rows are rebuilt
        // after each pass, and outside this loop because rebuilding clears the list it walks.
        for (const Satir &row : std::as_const(m_satirlar)) {
            if (row.acilabilir && row.duzey == depth && !m_acik.contains(row.yol)) {
                m_acik.insert(row.yol);
                added = true;
            }
        }
        satirlariKur();
        if (!added)
            break;
    }
}

// Reads the dictionary rather than the cells, so values a filter currently leaves out are listed
// too.
QStringList PivotModeli::degerler(const QString &field) const
{
    const int at = int(m_tane.indexOf(field));
    if (at < 0)
        return {};
    QSet<int> ids;
    for (int i = 0; i < m_sozluk.at(at).metinler.size(); ++i)
        ids.insert(i);
    QStringList texts;
    for (int id : sirali(at, ids))
        texts << m_sozluk.at(at).metinler.at(id);
    return texts;
}
