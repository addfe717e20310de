/*
 * Binds two lists to the park and two to the ERP, then narrows all four to one date on request.
 * The constructor sets only names, tables and connections; nothing is opened before yenile().
 */
#include "erp/AktarimListeleri.h"

#include "data/SqlText.h"
#include "erp/AktarimTablosu.h"

using namespace Qt::StringLiterals;

namespace {

void hazirla(TDDSet &set, Connection &connection, const QString &tablo)
{
    set.setConnection(&connection);
    set.eTableName = tablo;
    // No kind of update is allowed: the lists are for looking at, and GunKopyasi does the writing.
    set.eAllowedUpdateKinds = {};
}

} // namespace

AktarimListeleri::AktarimListeleri(Connection &park, Connection &erp)
{
    tNeskOrv.setName(u"tNeskOrv"_s);
    tWebORV.setName(u"tWebORV"_s);
    tNeskNetsis.setName(u"tNeskNetsis"_s);
    tWebNetsis.setName(u"tWebNetsis"_s);
    hazirla(tNeskOrv, park, AktarimTablosu::nesk().kaynak);
    hazirla(tWebORV, park, AktarimTablosu::web().kaynak);
    hazirla(tNeskNetsis, erp, AktarimTablosu::nesk().hedef);
    hazirla(tWebNetsis, erp, AktarimTablosu::web().hedef);
}

void AktarimListeleri::yenile(const QDate &tarih)
{
    const QString gun = u"TARIH="_s + SqlDateLiteral(tarih);
    tNeskOrv.eFilter = gun;
    tWebORV.eFilter = gun;
    tNeskNetsis.eFilter
        = gun + u" AND UYGULAMA_ADI="_s + QuotedStr(AktarimTablosu::nesk().uygulamaAdi);
    tWebNetsis.eFilter = gun;
    // When one raises, the lists after it are not reopened, although their filters already name
    // the new date.
    for (TDDSet *set : {&tNeskOrv, &tWebORV, &tNeskNetsis, &tWebNetsis})
        set->CloseOpen();
}
