/*
 * Saves a pivot layout to an INI file, reads it back and checks where its fields stand. yukle
 * accepts a file only when the format mark, the end mark and the field check of hata pass, in that
 * order, so a caller gets either a complete layout or an exception. Field lists are joined by
 * commas and filter values by tabs, so neither separator may occur inside an item.
 */
#include "reports/PivotYerlesimi.h"

#include "app/IniFile.h"
#include "data/NeskError.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Bolum = u"Nesk Pivot Yerlesimi"_s;
const QString FiltreBolumu = u"Filtre Disinda"_s;
const QString SonBolum = u"Son"_s;
// yukle demands exactly this value, so changing it makes layouts saved before the change
// unreadable.
const QString Bicim = u"1"_s;
// Filter values are kept on one line; a tab cannot occur in a shown value of the view.
constexpr QChar Ayrac = u'\t';

QString liste(const QStringList &fields)
{
    return fields.join(u',');
}

// Skipping empty parts turns an empty entry into an empty list; otherwise it would yield one field
// with an empty name.
QStringList liste(const QString &text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}

} // namespace

void PivotYerlesimi::kaydet(const QString &path) const
{
    QFile::remove(path);
    IniFile ini(path);
    ini.setValue(Bolum, u"Bicim"_s, Bicim);
    ini.setValue(Bolum, u"Satirlar"_s, liste(satirlar));
    ini.setValue(Bolum, u"Sutunlar"_s, liste(sutunlar));
    ini.setValue(Bolum, u"Veriler"_s, liste(veriler));
    ini.setValue(Bolum, u"Filtreler"_s, liste(filtreler));
    for (const QString &field : filtreler) {
        // A QSet has no stable order; sorting makes equal layouts write the same line. Only fields
        // still in filtreler are written, so exclusions of other fields are dropped.
        const QSet<QString> left = disarida.value(field);
        QStringList values(left.begin(), left.end());
        std::sort(values.begin(), values.end());
        ini.setValue(FiltreBolumu, field, values.join(Ayrac));
    }
    // Written last: a file cut short lacks it.
    ini.setValue(SonBolum, u"Tamam"_s, u"1"_s);
    ini.save();
}

PivotYerlesimi PivotYerlesimi::yukle(
    const QString &path, const QStringList &alanlar, const QStringList &olculer)
{
    const QString name = QFileInfo(path).fileName();
    IniFile ini(path);
    ini.load();
    // A missing entry compares unequal as well, so a file without this section is refused here
    // too.
    if (ini.value(Bolum, u"Bicim"_s) != Bicim)
        throw NeskError(u"%1 bir analiz tasarımı dosyası değil."_s.arg(name));
    if (ini.value(SonBolum, u"Tamam"_s) != u"1"_s)
        throw NeskError(u"%1 eksik; tasarım yüklenemedi."_s.arg(name));
    PivotYerlesimi y;
    y.satirlar = liste(ini.value(Bolum, u"Satirlar"_s).value_or(QString()));
    y.sutunlar = liste(ini.value(Bolum, u"Sutunlar"_s).value_or(QString()));
    y.veriler = liste(ini.value(Bolum, u"Veriler"_s).value_or(QString()));
    y.filtreler = liste(ini.value(Bolum, u"Filtreler"_s).value_or(QString()));
    for (const QString &field : y.filtreler) {
        const QString values = ini.value(FiltreBolumu, field).value_or(QString());
        // Splitting an empty text would give one empty value, and the filter would gain an entry
        // it never had.
        if (!values.isEmpty()) {
            const QStringList list = values.split(Ayrac);
            y.disarida.insert(field, QSet<QString>(list.begin(), list.end()));
        }
    }
    const QString fault = y.hata(alanlar, olculer);
    if (!fault.isEmpty())
        throw NeskError(u"%1: %2"_s.arg(name, fault));
    return y;
}

QString PivotYerlesimi::hata(const QStringList &alanlar, const QStringList &olculer) const
{
    QStringList seen;
    // Grouping and data fields go through one pass, so a field standing in both rows and data is
    // reported as a duplicate. Measures must be listed in alanlar too. The first problem found is
    // returned.
    for (const QString &field : gruplayanlar() + veriler) {
        if (!alanlar.contains(field))
            return u"%1 alanı analizde yok."_s.arg(field);
        if (seen.contains(field))
            return u"%1 alanı birden çok yerde."_s.arg(field);
        seen << field;
    }
    for (const QString &field : gruplayanlar()) {
        if (olculer.contains(field))
            return u"%1 yalnız veri alanında toplanabilir."_s.arg(field);
    }
    for (const QString &field : veriler) {
        if (!olculer.contains(field))
            return u"%1 veri alanında toplanamaz."_s.arg(field);
    }
    return {};
}
